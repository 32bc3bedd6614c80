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

namespace MonoBenchmarks
{
    // A script behaviour whose coroutine yields null forever.
    public class Spinner : OrbelEngine.MonoBehaviour
    {
        public System.Collections.IEnumerator Spin()
        {
            for (;;)
                yield return null;
        }
    }
}
