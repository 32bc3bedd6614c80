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

        public override bool Equals(object other)
        {
            return CompareBaseObjects(this, other as Object);
        }

        public override int GetHashCode()
        {
            return m_InstanceID;
        }

        public int GetInstanceID()
        {
            return m_InstanceID;
        }

        // A wrapper whose engine object is gone compares equal to null.
        private static bool CompareBaseObjects(Object lhs, Object rhs)
        {
            return CompareBaseObjectsInternal(lhs, rhs);
        }

        public static implicit operator bool(Object exists)
        {
            return !CompareBaseObjects(exists, null);
        }

        public static bool operator ==(Object x, Object y)
        {
            return CompareBaseObjects(x, y);
        }

        public static bool operator !=(Object x, Object y)
        {
            return !CompareBaseObjects(x, y);
        }
    }
}
