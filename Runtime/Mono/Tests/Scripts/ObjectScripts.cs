using System;
using System.Collections.Generic;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace MonoTests
{
    // Callers of the managed Object, Component and GameObject, invoked from the native tests.
    public static class ObjectCallers
    {
        // "==null, bool, Equals(null), Equals(string), reference-null, id" of a wrapper.
        public static string NullState(Object o)
        {
            bool isNull = o == null;
            bool exists = o;
            return isNull + " " + exists + " " + o.Equals(null) + " " + o.Equals("text") + " " + ((object)o == null) + " " + o.GetInstanceID();
        }
        public static bool Same(Object a, Object b) { return a == b; }
        public static string Caught(Action action)
        {
            try { action(); return "none"; }
            catch (Exception e) { return e.GetType().Name + ": " + e.Message; }
        }
        public static string InstantiateNull() { return Caught(() => Object.Instantiate(null)); }
        public static string InstantiateNullPlaced() { return Caught(() => Object.Instantiate(null, Vector3.zero, Quaternion.identity)); }
        public static string InstantiateSource(Object o) { return Caught(() => Object.Instantiate(o)); }
        public static Object InstantiateAt(Object o, float x, float y, float z) { return Object.Instantiate(o, new Vector3(x, y, z), Quaternion.Euler(0, 90, 0)); }
        public static Vector3 PositionOf(GameObject g) { return g.transform.position; }
        public static Vector3 EulerOf(GameObject g) { return g.transform.eulerAngles; }
        public static string NameOf(Object o) { return o.name; }
        public static string Describe(Object o) { return o.ToString(); }
        public static GameObject NewGameObject() { return new GameObject(); }
        public static GameObject NewNamed(string name) { return new GameObject(name); }
        public static GameObject NewWithComponents(string name) { return new GameObject(name, typeof(Receiver), typeof(Behaviour), typeof(Other)); }
        public static string ComponentNames(GameObject g)
        {
            List<string> names = new List<string>();
            foreach (Component c in g.GetComponents(typeof(Component)))
                names.Add(c.GetType().Name);
            return string.Join(",", names.ToArray());
        }
        public static string Orphan(Component c)
        {
            return (c.gameObject == null) + " " + c.active + " " + Caught(() => { Transform t = c.transform; });
        }
        public static string Activity(GameObject g) { return g.active + " " + g.activeSelf + " " + g.activeInHierarchy; }
        public static void SetActive(GameObject g, bool value) { g.SetActive(value); }
        public static bool StaticAfterSet(GameObject g) { g.isStatic = true; return g.isStatic; }
        public static string FindTagged(string tag) { return Caught(() => { GameObject g = GameObject.FindWithTag(tag); CallLog.Add(g == null ? "null" : g.name); }); }
        public static int CountTagged(string tag) { return GameObject.FindGameObjectsWithTag(tag).Length; }
        public static string TagOf(GameObject g) { return Caught(() => CallLog.Add(g.tag)); }
        public static string SetTag(GameObject g, string tag) { return Caught(() => { g.tag = tag; }); }
        public static string CompareTag(GameObject g, string tag) { return Caught(() => CallLog.Add(g.CompareTag(tag).ToString())); }
        public static Component AddByName(GameObject g, string name) { return g.AddComponent(name); }
        public static Receiver AddReceiver(GameObject g) { return g.AddComponent<Receiver>(); }
        public static Component AddAbstract(GameObject g) { return g.AddComponent(typeof(AbstractReceiver)); }
        public static Component GetByType(GameObject g, Type t) { return g.GetComponent(t); }
        public static string GetByNullType(GameObject g) { return Caught(() => g.GetComponent((Type)null)); }
        public static Component GetByName(GameObject g, string name) { return g.GetComponent(name); }
        public static string InChildren(GameObject g) { Receiver r = g.GetComponentInChildren<Receiver>(); return r == null ? "null" : r.gameObject.name; }
        public static string InParent(GameObject g) { Receiver r = g.GetComponentInParent<Receiver>(); return r == null ? "null" : r.gameObject.name; }
        public static string Owners(Component[] found)
        {
            List<string> names = new List<string>();
            foreach (Component c in found)
                names.Add(c.gameObject.name);
            return string.Join(",", names.ToArray());
        }
        public static string AllInChildren(GameObject g, bool includeInactive) { return Owners(g.GetComponentsInChildren<Receiver>(includeInactive)); }
        public static string AllInParent(GameObject g) { return Owners(g.GetComponentsInParent(typeof(Receiver))); }
        public static string TypedArray(GameObject g) { Receiver[] all = g.GetComponents<Receiver>(); return all.GetType().Name + " " + all.Length; }
        public static string ScriptBase(GameObject g) { return Owners(g.GetComponents(typeof(Receiver))) + " " + g.GetComponents(typeof(MonoBehaviour)).Length; }
        public static void Send(GameObject g, string name, object value) { g.SendMessage(name, value); }
        public static void Broadcast(GameObject g, string name) { g.BroadcastMessage(name); }
        public static void Upwards(Component c, string name, object value) { c.SendMessageUpwards(name, value); }
        public static void Destroy(Object o) { Object.Destroy(o); }
        public static void DestroyNow(Object o) { Object.DestroyImmediate(o); }
        public static string FindTransforms() { return Owners(Object.FindObjectsOfType<Transform>()); }
        public static string FindReceivers() { return Owners(Object.FindObjectsOfType(typeof(Receiver)) as Component[]); }
        public static GameObject Find(string name) { return GameObject.Find(name); }
    }

    public class Receiver : MonoBehaviour
    {
        public void Hit(int amount) { CallLog.Add(name + ".Hit(" + amount + ")"); }
        public void Scale(float factor) { CallLog.Add(name + ".Scale(" + factor + ")"); }
        public void Ping() { CallLog.Add(name + ".Ping"); }
        public System.Collections.IEnumerator Count(int n) { CallLog.Add(name + ".Count(" + n + ")"); yield return n; }
        public void Vanish() { CallLog.Add(name + ".Vanish"); Object.DestroyImmediate(gameObject); }
    }

    public abstract class AbstractReceiver : MonoBehaviour
    {
    }

    public class SpecialReceiver : Receiver
    {
    }

    public class Other : MonoBehaviour
    {
        public void Ping() { CallLog.Add(name + ".OtherPing"); }
    }
}
