using System;

namespace OrbelEngine
{
    public partial class ScriptableObject
    {
        // Made with new, the object gets its native half here (with a warning); made by the
        // engine, it already has one and nothing happens.
        public ScriptableObject()
        {
            Internal_CreateScriptableObject(this);
        }

        public static ScriptableObject CreateInstance(Type type)
        {
            return CreateInstanceFromType(type);
        }

        public static T CreateInstance<T>() where T : ScriptableObject
        {
            return (T)CreateInstance(typeof(T));
        }
    }
}
