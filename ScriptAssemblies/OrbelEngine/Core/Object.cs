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

        // A wrapper whose engine object is gone compares equal to null. The engine clears a
        // wrapper's cached pointer when its object goes, so a wrapper that still holds one is
        // alive, and two live wrappers are equal when they stand for the same object: those cases
        // are answered here. Only a wrapper without a pointer (destroyed, or not yet connected to
        // an object the engine may still find by its id) asks the engine.
        private static bool CompareBaseObjects(Object lhs, Object rhs)
        {
            bool lhsLive = !ReferenceEquals(lhs, null) && lhs.m_CachedPtr != IntPtr.Zero;
            bool rhsLive = !ReferenceEquals(rhs, null) && rhs.m_CachedPtr != IntPtr.Zero;
            if (lhsLive && rhsLive)
                return lhs.m_InstanceID == rhs.m_InstanceID;
            if ((lhsLive && ReferenceEquals(rhs, null)) || (rhsLive && ReferenceEquals(lhs, null)))
                return false;
            if (ReferenceEquals(lhs, null) && ReferenceEquals(rhs, null))
                return true;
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

        public Object()
        {
        }

        public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
        {
            CheckNullArgument(original, "The object to instantiate is null.");
            return Internal_InstantiateSingle(original, position, rotation);
        }

        public static Object Instantiate(Object original)
        {
            CheckNullArgument(original, "The object to clone is null.");
            return Internal_CloneSingle(original);
        }

        private static Object Internal_InstantiateSingle(Object data, Vector3 pos, Quaternion rot)
        {
            return INTERNAL_CALL_Internal_InstantiateSingle(data, ref pos, ref rot);
        }

        // A plain reference test: a wrapper of a destroyed object passes and fails in the engine.
        private static void CheckNullArgument(object arg, string message)
        {
            if (arg == null)
                throw new ArgumentException(message);
        }

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0F);
        }

        public static void DestroyObject(Object obj)
        {
            DestroyObject(obj, 0.0F);
        }

        public static void DestroyImmediate(Object obj)
        {
            DestroyImmediate(obj, false);
        }

        public static T[] FindObjectsOfType<T>() where T : Object
        {
            Object[] found = FindObjectsOfType(typeof(T));
            if (found == null)
                return null;
            T[] typed = new T[found.Length];
            for (int i = 0; i < found.Length; ++i)
                typed[i] = found[i] as T;
            return typed;
        }

        public static Object FindObjectOfType(Type type)
        {
            Object[] found = FindObjectsOfType(type);
            return found != null && found.Length > 0 ? found[0] : null;
        }

        public static T FindObjectOfType<T>() where T : Object
        {
            return FindObjectOfType(typeof(T)) as T;
        }
    }
}
