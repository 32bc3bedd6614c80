using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using OrbelEngine;

namespace MonoTests
{
    // Every callback of the life-cycle scripts appends its name here; the tests take the record.
    public static class CallLog
    {
        static List<string> s_Entries = new List<string>();
        public static void Add(string entry) { s_Entries.Add(entry); }
        public static string Take()
        {
            string all = string.Join(" ", s_Entries.ToArray());
            s_Entries.Clear();
            return all;
        }
    }

    public class LifeCycle : MonoBehaviour
    {
        public LifeCycle() { CallLog.Add("ctor"); }
        void Awake() { CallLog.Add("Awake"); }
        void OnEnable() { CallLog.Add("OnEnable"); }
        void Main() { CallLog.Add("Main"); }
        void Start() { CallLog.Add("Start"); }
        void FixedUpdate() { CallLog.Add("FixedUpdate"); }
        void Update() { CallLog.Add("Update"); }
        void LateUpdate() { CallLog.Add("LateUpdate"); }
        void OnDisable() { CallLog.Add("OnDisable"); }
        void OnDestroy() { CallLog.Add("OnDestroy"); }
    }

    public class OnlyStart : MonoBehaviour
    {
        void Start() { CallLog.Add("OnlyStart.Start"); }
    }

    public class CountsUpdates : MonoBehaviour
    {
        public static int count;
        void Update() { count++; }
    }

    public class ThrowsInUpdate : MonoBehaviour
    {
        void Update() { Fail(); }
        [MethodImpl(MethodImplOptions.NoInlining)]
        void Fail() { throw new InvalidOperationException("update failed"); }
    }

    public class ThrowsInAwake : MonoBehaviour
    {
        void Awake() { CallLog.Add("Awake"); throw new InvalidOperationException("awake failed"); }
        void OnEnable() { CallLog.Add("OnEnable"); }
        void OnDisable() { CallLog.Add("OnDisable"); }
        void Update() { CallLog.Add("Update"); }
    }

    public class DestroysSelfOnDisable : MonoBehaviour
    {
        void Update() { }
        void OnDisable() { CallLog.Add("OnDisable"); BehaviourNatives.DestroyImmediately(this); }
        void OnDisableINTERNAL() { CallLog.Add("OnDisableINTERNAL"); }
        void OnDestroy() { CallLog.Add("OnDestroy"); }
    }

    public class DestroysSelfInUpdate : MonoBehaviour
    {
        void Update() { CallLog.Add("Update"); BehaviourNatives.DestroyImmediately(this); }
        void OnDestroy() { CallLog.Add("OnDestroy"); }
    }

    public class Preferences : ScriptableObject
    {
        public int volume = 3;
        void Awake() { CallLog.Add("Preferences.Awake"); }
        void OnEnable() { CallLog.Add("Preferences.OnEnable"); }
        void OnDisable() { CallLog.Add("Preferences.OnDisable"); }
        void OnDestroy() { CallLog.Add("Preferences.OnDestroy"); }
    }

    public static class ScriptableMaker
    {
        public static ScriptableObject MakeWithNew() { return new Preferences(); }
        public static ScriptableObject MakeByType() { return ScriptableObject.CreateInstance<Preferences>(); }
        public static ScriptableObject MakeByName(string name) { return ScriptableObject.CreateInstance(name); }
        public static int VolumeOf(ScriptableObject o) { return ((Preferences)o).volume; }
    }
}
