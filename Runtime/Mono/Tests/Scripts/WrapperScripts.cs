using System;
using OrbelEngine;

namespace MonoTests
{
    // What scripts see of wrappers: the engine comparison behind ==, != and the bool conversion.
    public static class WrapperChecks
    {
        public static bool IsNull(OrbelEngine.Object o) { return o == null; }
        public static bool IsTrue(OrbelEngine.Object o) { return o ? true : false; }
        public static bool Same(OrbelEngine.Object a, OrbelEngine.Object b) { return a == b; }
        public static bool Differ(OrbelEngine.Object a, OrbelEngine.Object b) { return a != b; }
        public static int IdOf(OrbelEngine.Object o) { return o.GetInstanceID(); }
    }

    // A managed stand-in for a native record: its first field holds the record's address.
    public class RecordWrapper
    {
        public IntPtr m_Ptr;
    }
}
