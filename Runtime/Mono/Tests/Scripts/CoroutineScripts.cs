using System;
using System.Collections;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace MonoTests
{
    // The frame point the test's loop is at ("S1" frame start, "F1" fixed step, "U1" after
    // update, "L1" after late update, "E1" end of frame; "-" between frames), set by the test.
    public static class Phase
    {
        public static string Now = "-";
        public static void Set(string phase) { Now = phase; }
    }

    public class Steps : MonoBehaviour
    {
        IEnumerator Start()
        {
            CallLog.Add("a");
            yield return null;
            CallLog.Add("b");
            yield return null;
            CallLog.Add("c");
        }
    }

    // Coroutines started by the tests through the managed API.
    public class Yielder : MonoBehaviour
    {
        public Coroutine kept;
        public int fixedSteps;

        void FixedUpdate() { fixedSteps++; }

        static object MakeYield(string kind)
        {
            switch (kind)
            {
                case "null": return null;
                case "int": return 5;
                case "seconds0": return new WaitForSeconds(0f);
                case "seconds": return new WaitForSeconds(0.05f);
                case "fixed": return new WaitForFixedUpdate();
                case "end": return new WaitForEndOfFrame();
                case "string": return "text";
            }
            throw new ArgumentException(kind);
        }

        IEnumerator Wait(string kind)
        {
            CallLog.Add(kind + ":start@" + Phase.Now);
            yield return MakeYield(kind);
            CallLog.Add(kind + ":resumed@" + Phase.Now);
        }

        IEnumerator Inner()
        {
            CallLog.Add("inner:start@" + Phase.Now);
            yield return null;
            CallLog.Add("inner:done@" + Phase.Now);
        }

        IEnumerator Outer()
        {
            CallLog.Add("outer:start@" + Phase.Now);
            yield return StartCoroutine("Inner");
            CallLog.Add("outer:resumed@" + Phase.Now);
        }

        internal IEnumerator Forever(string name)
        {
            for (int i = 0; ; i++)
            {
                CallLog.Add(name + i);
                yield return null;
            }
        }

        IEnumerator Loop() { return Forever("loop"); }

        IEnumerator Immediate()
        {
            CallLog.Add("immediate");
            yield break;
        }

        IEnumerator WaitFor(Coroutine other)
        {
            yield return other;
            CallLog.Add("waited@" + Phase.Now);
        }

        IEnumerator Throws()
        {
            CallLog.Add("throws:start");
            yield return null;
            throw new InvalidOperationException("coroutine failed");
        }

        IEnumerator DestroysItself()
        {
            yield return null;
            CallLog.Add("destroying");
            BehaviourNatives.DestroyImmediately(this);
            yield return null;
            CallLog.Add("never");
        }

        IEnumerator WaitForOperation(AsyncOperation operation)
        {
            CallLog.Add("operation:start");
            yield return operation;
            CallLog.Add("operation:resumed@" + Phase.Now);
        }

        IEnumerator WaitForDownload(WWW download)
        {
            CallLog.Add("download:start");
            yield return download;
            CallLog.Add("download:resumed@" + Phase.Now + ":" + download.isDone);
        }

        public void NotACoroutine() { }
    }

    public static class CoroutineCalls
    {
        public static string Caught(Action action)
        {
            try { action(); return "none"; }
            catch (Exception e) { return e.GetType().Name + ": " + e.Message; }
        }
        public static bool StartByName(Yielder y, string name, object argument)
        {
            return y.StartCoroutine(name, argument) != null;
        }
        // Started from its enumerator; the enumerator comes back for stopping.
        public static object StartRoutine(Yielder y, string name)
        {
            IEnumerator routine = y.Forever(name);
            y.StartCoroutine(routine);
            return routine;
        }
        // A coroutine waiting for a new download of the address.
        public static void StartDownloadWait(Yielder y, string url)
        {
            y.StartCoroutine("WaitForDownload", new WWW(url));
        }
        public static void StopRoutine(Yielder y, object routine) { y.StopCoroutine((IEnumerator)routine); }
        public static void StopByName(Yielder y, string name) { y.StopCoroutine(name); }
        public static void StopAll(Yielder y) { y.StopAllCoroutines(); }
        public static void Keep(Yielder y, string name) { y.kept = y.StartCoroutine(name); }
        public static void WaitForKept(Yielder y) { y.StartCoroutine("WaitFor", y.kept); }
        public static void Forget(Yielder y) { y.kept = null; }
        public static void Collect()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }
        public static string Refusals(Yielder y)
        {
            return Caught(() => y.StartCoroutine((string)null)) + " | " +
                   Caught(() => y.StartCoroutine((IEnumerator)null)) + " | " +
                   Caught(() => y.StopCoroutine((IEnumerator)null)) + " | " +
                   Caught(() => y.StopCoroutine((string)null));
        }
        public static string StartOnDestroyed(Yielder y)
        {
            Object.DestroyImmediate(y);
            return Caught(() => y.StartCoroutine("Loop")) + " | " + Caught(() => y.StartCoroutine(y.Forever("x")));
        }
        public static void StartOperationWait(Yielder y, AsyncOperation operation) { y.StartCoroutine("WaitForOperation", operation); }
    }

    public class Invoker : MonoBehaviour
    {
        public static int staticCalls;
        void F() { CallLog.Add("F@" + Phase.Now); }
        void Tick() { CallLog.Add("Tick@" + Phase.Now); }
        void Fail() { CallLog.Add("Fail"); throw new InvalidOperationException("invoke failed"); }
        void Take(int value) { CallLog.Add("Take"); }
        static void Counted() { staticCalls++; }
    }

    public static class InvokeCalls
    {
        public static string Caught(Action action) { return CoroutineCalls.Caught(action); }
        public static void Invoke(Invoker i, string name, float time) { i.Invoke(name, time); }
        public static string Repeat(Invoker i, string name, float time, float rate)
        {
            return Caught(() => i.InvokeRepeating(name, time, rate));
        }
        public static void Cancel(Invoker i, string name) { i.CancelInvoke(name); }
        public static void CancelAll(Invoker i) { i.CancelInvoke(); }
        public static string Invoking(Invoker i, string name) { return i.IsInvoking(name) + " " + i.IsInvoking(); }
        public static int StaticCalls() { return Invoker.staticCalls; }
    }

    // Engine messages with typed arguments.
    public class MessageReceiver : MonoBehaviour
    {
        void OnApplicationPause(bool paused) { CallLog.Add("pause " + paused); }
        void OnLevelWasLoaded(int level) { CallLog.Add("level " + level); }
        void OnJointBreak(float force) { CallLog.Add("joint " + force.ToString(System.Globalization.CultureInfo.InvariantCulture)); }
        void OnParticleCollision(GameObject other) { CallLog.Add("particle " + other.name); }
        // The engine's collision classes come with the physics modules: the tests' physics
        // interfaces hand over plain managed objects.
        void OnCollisionEnter(object collision) { CallLog.Add("collision " + (collision ?? "null")); }
        void OnCollisionEnter2D(object collision) { CallLog.Add("collision2D " + (collision ?? "null")); }
        void OnControllerColliderHit(GameObject hit) { CallLog.Add("hit " + hit.name); }
        void OnWillRenderObject() { CallLog.Add("render"); }
        IEnumerator OnApplicationFocus(bool focus)
        {
            CallLog.Add("focus " + focus);
            yield return null;
            CallLog.Add("focus later");
        }
    }

    public class ObjectMessageReceiver : MonoBehaviour
    {
        void OnCollisionStay(object collision) { CallLog.Add("stay " + collision); }
        void OnLevelWasLoaded() { CallLog.Add("level"); }
    }

    public class WrongMessageParameter : MonoBehaviour
    {
        void OnCollisionEnter(int wrong) { CallLog.Add("wrong"); }
    }

    // Calls by name with an argument that the direct call does not take.
    public class NamedCalls : MonoBehaviour
    {
        void G(float value) { CallLog.Add("G " + value.ToString("0.0", System.Globalization.CultureInfo.InvariantCulture)); }
        void H(int value) { CallLog.Add("H " + value); }
        void Wide(long value) { CallLog.Add("Wide " + value); }
        void Boom(string text) { throw new InvalidOperationException("boom " + text); }
        void Two(int a, int b) { }
    }

    public static class NamedCallers
    {
        public static void Send(Component c, string name, object value) { c.SendMessage(name, value); }
    }
}


namespace MonoTests
{
    // Loads a level of the build in a coroutine and survives the load itself.
    public class LevelLoader : MonoBehaviour
    {
        IEnumerator Load(string level)
        {
            Application.DontDestroyOnLoad(gameObject);
            AsyncOperation operation = Application.LoadLevelAsync(level);
            operation.priority = -3;
            CallLog.Add("loading " + Application.isLoadingLevel + " " + operation.isDone + " " + operation.priority +
                        " " + operation.allowSceneActivation);
            yield return operation;
            CallLog.Add("loaded " + Application.loadedLevel + " " + Application.loadedLevelName + " " + operation.isDone + " " +
                        operation.progress);
        }

        void OnLevelWasLoaded(int level) { CallLog.Add("OnLevelWasLoaded " + level); }
    }

    public static class ApplicationCalls
    {
        public static void StartLoad(LevelLoader loader, string level) { loader.StartCoroutine("Load", level); }
        public static void Quit() { Application.Quit(); }
        public static void CancelQuit() { Application.CancelQuit(); }
        public static void CommitSuicide(int mode)
        {
            typeof(Application).GetMethod("CommitSuicide", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static)
                .Invoke(null, new object[] { mode });
        }
        // Drops the handle the test native made, so that the collector finalises it.
        public static void LoadAndForget(string path) { BehaviourNatives.LoadLevelAdditive(path); }
        public static void Collect()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }
        // The GC handle of the method array, as its number.
        public static void InvokeListeners(object target, int methods, object[] parameters)
        {
            WeakListenerBindings.InvokeCallbacks(target, new IntPtr(methods), parameters);
        }
    }

    public class Listener
    {
        public void First(int value, string text) { CallLog.Add("first " + value + " " + text); }
        public void Throws(int value, string text) { throw new InvalidOperationException("listener failed"); }
        public void Second(int value, string text) { CallLog.Add("second " + value + " " + text); }
    }
}
