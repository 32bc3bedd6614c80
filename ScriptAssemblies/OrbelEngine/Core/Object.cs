using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // The managed wrapper of an engine object. The engine reads and writes these two fields
    // directly: they must stay the first instance fields of the class.
    [StructLayout(LayoutKind.Sequential)]
    public partial class Object
    {
#pragma warning disable 0169, 0649
        private int m_InstanceID;
        private IntPtr m_CachedPtr;
#pragma warning restore 0169, 0649
    }
}
