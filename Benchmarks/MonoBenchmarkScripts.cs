namespace MonoBenchmarks
{
    public class Target
    {
        public void Empty() { }
        public static void EmptyStatic() { }
    }
}

namespace MonoBenchmarks
{
    // A script behaviour whose only callback is an empty Update.
    public class EmptyUpdate : OrbelEngine.MonoBehaviour
    {
        void Update() { }
    }
}
