namespace MonoBenchmarks
{
    public class Target
    {
        public void Empty() { }
        public static void EmptyStatic() { }
    }
}
