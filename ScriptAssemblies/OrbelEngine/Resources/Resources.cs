using System;

namespace OrbelEngine
{
    // The handle of a resource loaded in the background; its asset is Resources.Load of the same
    // path and type once the load is done.
    public sealed partial class ResourceRequest : AsyncOperation
    {
        internal string m_Path;
        internal Type m_Type;

        public Object asset
        {
            get { return Resources.Load(m_Path, m_Type); }
        }
    }

    // The assets of the project's resources folders, found by path, and the engine's built-in ones.
    public sealed partial class Resources
    {
        internal static T[] ConvertObjects<T>(Object[] rawObjects) where T : Object
        {
            if (rawObjects == null)
                return null;
            T[] typed = new T[rawObjects.Length];
            for (int i = 0; i < typed.Length; i++)
                typed[i] = (T)rawObjects[i];
            return typed;
        }

        public static T[] FindObjectsOfTypeAll<T>() where T : Object
        {
            return ConvertObjects<T>(FindObjectsOfTypeAll(typeof(T)));
        }

        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }

        public static T Load<T>(string path) where T : Object
        {
            return (T)Load(path, typeof(T));
        }

        public static ResourceRequest LoadAsync(string path)
        {
            return LoadAsync(path, typeof(Object));
        }

        public static ResourceRequest LoadAsync<T>(string path) where T : Object
        {
            return LoadAsync(path, typeof(T));
        }

        public static Object[] LoadAll(string path)
        {
            return LoadAll(path, typeof(Object));
        }

        public static T[] LoadAll<T>(string path) where T : Object
        {
            return ConvertObjects<T>(LoadAll(path, typeof(T)));
        }

        public static T GetBuiltinResource<T>(string path) where T : Object
        {
            return (T)GetBuiltinResource(typeof(T), path);
        }

        public static T LoadAssetAtPath<T>(string assetPath) where T : Object
        {
            return (T)LoadAssetAtPath(assetPath, typeof(T));
        }
    }

    public partial class ScriptableObject
    {
        public void SetDirty()
        {
            INTERNAL_CALL_SetDirty(this);
        }
    }

    // The player has no profiler: it says so and answers nothing.
    public sealed partial class Profiler
    {
        public static string logFile
        {
            get { return null; }
            set { Internal_Refuse(); }
        }

        public static void BeginSample(string name)
        {
            BeginSampleOnly(name);
        }
    }
}

namespace OrbelEngineInternal
{
    public sealed partial class Reproduction
    {
    }
}
