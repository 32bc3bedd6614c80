using System;
using OrbelEngine;

namespace MonoTests
{
    // Callers of the managed Transform, invoked from the native tests with engine transforms.
    public static class TransformCallers
    {
        public static void Translate(Transform t, float x, float y, float z, int space) { t.Translate(new Vector3(x, y, z), (Space)space); }
        public static void TranslateDefault(Transform t, float x, float y, float z) { t.Translate(x, y, z); }
        public static void TranslateRelative(Transform t, float x, float y, float z, Transform relativeTo) { t.Translate(x, y, z, relativeTo); }
        public static void SetParent(Transform t, Transform parent) { t.parent = parent; }
        public static Transform GetParent(Transform t) { return t.parent; }
        public static void Rotate(Transform t, float x, float y, float z, int space) { t.Rotate(x, y, z, (Space)space); }
        public static void RotateAxis(Transform t, float x, float y, float z, float angle, int space) { t.Rotate(new Vector3(x, y, z), angle, (Space)space); }
        public static void RotateAroundPoint(Transform t, float px, float py, float pz, float ax, float ay, float az, float angle)
        {
            t.RotateAround(new Vector3(px, py, pz), new Vector3(ax, ay, az), angle);
        }
        public static void RotateAroundRadians(Transform t, float ax, float ay, float az, float angle) { t.RotateAround(new Vector3(ax, ay, az), angle); }
        public static void LookAtPoint(Transform t, float x, float y, float z) { t.LookAt(new Vector3(x, y, z)); }
        public static void LookAtTarget(Transform t, Transform target) { t.LookAt(target); }
        public static void SetLocalRotation(Transform t, float x, float y, float z, float w) { t.localRotation = new Quaternion(x, y, z, w); }
        public static void SetLocalEulerAngles(Transform t, float x, float y, float z) { t.localEulerAngles = new Vector3(x, y, z); }
        public static Vector3 LocalEulerAngles(Transform t) { return t.localEulerAngles; }
        public static Vector3 EulerAngles(Transform t) { return t.eulerAngles; }
        public static void SetForward(Transform t, float x, float y, float z) { t.forward = new Vector3(x, y, z); }
        public static Vector3 Forward(Transform t) { return t.forward; }
        public static Vector3 Up(Transform t) { return t.up; }
        public static Vector3 Right(Transform t) { return t.right; }
        public static Vector3 TransformPoint(Transform t, float x, float y, float z) { return t.TransformPoint(x, y, z); }
        public static Vector3 InverseTransformPoint(Transform t, float x, float y, float z) { return t.InverseTransformPoint(x, y, z); }
        public static Vector3 LossyScale(Transform t) { return t.lossyScale; }
        public static void SetSiblingIndex(Transform t, int index) { t.SetSiblingIndex(index); }
        public static int GetSiblingIndex(Transform t) { return t.GetSiblingIndex(); }
        public static void DetachChildren(Transform t) { t.DetachChildren(); }
        public static Transform Find(Transform t, string path) { return t.Find(path); }
        public static Transform Root(Transform t) { return t.root; }
        public static bool IsChildOf(Transform t, Transform parent) { return t.IsChildOf(parent); }

        // The instance IDs of the children, read through the enumerator.
        public static string ChildIDs(Transform t)
        {
            string ids = "";
            foreach (Transform child in t)
                ids += child.GetInstanceID() + ",";
            return ids;
        }

        // Detaches each child as the enumerator reaches it; answers the instance IDs it saw.
        public static string EnumerateWhileDetaching(Transform t)
        {
            string seen = "";
            foreach (Transform child in t)
            {
                seen += child.GetInstanceID() + ",";
                child.parent = null;
            }
            return seen;
        }

        // The exception type and message the call raises, or "none".
        public static string Raised(Transform t, string what)
        {
            try
            {
                switch (what)
                {
                case "position": Vector3 p = t.position; break;
                case "childAtCount": t.GetChild(t.childCount); break;
                case "childAtMinusOne": t.GetChild(-1); break;
                case "isChildOfNull": t.IsChildOf(null); break;
                case "findNull": t.Find(null); break;
                }
                return "none";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ":" + e.Message;
            }
        }
    }
}

namespace MonoTests
{
    public class PlainBehaviour : MonoBehaviour
    {
    }

    public static class BehaviourCallers
    {
        // Writes the GUI-layout flag when asked, then answers it, or the exception raised.
        public static string GuiLayout(MonoBehaviour behaviour, int write)
        {
            try
            {
                if (write >= 0)
                    behaviour.useGUILayout = write != 0;
                return behaviour.useGUILayout ? "on" : "off";
            }
            catch (Exception e)
            {
                return e.GetType().Name;
            }
        }

        public static string GuiLayoutOfUnattached()
        {
            return GuiLayout(new PlainBehaviour(), -1);
        }
    }
}
