using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // The base of script objects that stand for a native record rather than an engine object:
    // its one field is the record's address, which the engine sets to zero when the record goes
    // away. Such a wrapper then equals null, converts to false and equals every other such wrapper.
    [StructLayout(LayoutKind.Sequential)]
    public class NativeHandleReference
    {
#pragma warning disable 0649
        internal IntPtr m_Ptr;
#pragma warning restore 0649

        public override bool Equals(object o)
        {
            return (o as NativeHandleReference) == this;
        }

        public override int GetHashCode()
        {
            return unchecked((int)m_Ptr.ToInt64());
        }

        public static bool operator ==(NativeHandleReference a, NativeHandleReference b)
        {
            object left = a, right = b;
            if (left == null && right == null)
                return true;
            if (right == null)
                return a.m_Ptr == IntPtr.Zero;
            if (left == null)
                return b.m_Ptr == IntPtr.Zero;
            return a.m_Ptr == b.m_Ptr;
        }

        public static bool operator !=(NativeHandleReference a, NativeHandleReference b)
        {
            return !(a == b);
        }

        public static implicit operator bool(NativeHandleReference exists)
        {
            return exists != null;
        }
    }
}
