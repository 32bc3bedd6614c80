namespace OrbelEngine
{
    // Base class of behaviour scripts; the engine calls their callbacks by name.
    public partial class MonoBehaviour : Behaviour
    {
        public static void Print(object message)
        {
            Debug.Log(message);
        }
    }

    // Base class of script-only assets.
    public partial class ScriptableObject : Object
    {
    }
}
