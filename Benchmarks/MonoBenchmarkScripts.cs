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

namespace MonoBenchmarks
{
    // A script behaviour with ten stored fields of the common kinds.
    public class TenFields : OrbelEngine.MonoBehaviour
    {
        public int count = 3;
        public float speed = 0.5f;
        public bool running = true;
        public OrbelEngine.Vector3 position = new OrbelEngine.Vector3(1f, 2f, 3f);
        public string label = "rider";
        public int lives = 9;
        public float turn = 2f;
        public double distance = 1000.0;
        public OrbelEngine.Color tint = new OrbelEngine.Color(1f, 0.5f, 0.25f, 1f);
        public byte level = 4;
    }
}
