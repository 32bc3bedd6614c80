using System.Runtime.InteropServices;
using OrbelEngine;

namespace MonoTests
{
    // Native functions of the test program that the scripts import from it.
    public static class ImportedNatives
    {
        [DllImport("__Internal")]
        static extern int MonoTestNative_Multiply(int a, int b);

        [DllImport("__Internal", EntryPoint = "MonoTestNative_QueueMessage")]
        public static extern void QueueMessage(string objectName, string methodName, string text);

        public static int Multiply(int a, int b) { return MonoTestNative_Multiply(a, b); }
    }

    // Receivers of the messages native code queues for scripts.
    public class NativeListener : MonoBehaviour
    {
        void LateUpdate() { CallLog.Add(name + ".LateUpdate"); }
        void OnNative(string text)
        {
            CallLog.Add(name + ".OnNative(" + text + ")");
            if (text == "echo, please")
                ImportedNatives.QueueMessage(name, "OnEcho", "echoed");
        }
        void OnEcho(string text) { CallLog.Add(name + ".OnEcho(" + text + ")"); }
        void OnPlain() { CallLog.Add(name + ".OnPlain"); }
    }

    public class SecondListener : MonoBehaviour
    {
        void OnNative(string text) { CallLog.Add(name + ".Second(" + text + ")"); }
    }
}
