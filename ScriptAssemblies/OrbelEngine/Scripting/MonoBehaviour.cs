namespace OrbelEngine
{
    // Base class of behaviour scripts; the engine calls their callbacks by name.
    public partial class MonoBehaviour : Behaviour
    {
    }

    // Base class of script-only assets.
    public partial class ScriptableObject : Object
    {
    }
}
