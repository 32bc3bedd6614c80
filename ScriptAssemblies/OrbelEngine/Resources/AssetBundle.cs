using System;

namespace OrbelEngine
{
    // The handle of a bundle made from bytes in the background.
    public sealed partial class AssetBundleCreateRequest : AsyncOperation
    {
    }

    // The handle of an asset loaded from a bundle in the background; its asset is the bundle's
    // Load of the same name and type once the load is done.
    public sealed partial class AssetBundleRequest : AsyncOperation
    {
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal Type m_Type;

        public Object asset
        {
            get
            {
                if (m_AssetBundle == null)
                    throw new NullReferenceException();
                return m_AssetBundle.Load(m_Path, m_Type);
            }
        }
    }

    // A set of assets opened from a file or from bytes, read by name.
    public sealed partial class AssetBundle : Object
    {
        public static AssetBundleCreateRequest CreateFromMemory(byte[] binary)
        {
            return binary == null ? null : Internal_CreateFromMemory(binary);
        }

        public static AssetBundle CreateFromMemoryImmediate(byte[] binary)
        {
            return binary == null ? null : Internal_CreateFromMemoryImmediate(binary);
        }

        public Object Load(string name)
        {
            return Load(name, typeof(Object));
        }

        public Object[] LoadAll()
        {
            return LoadAll(typeof(Object));
        }
    }
}
