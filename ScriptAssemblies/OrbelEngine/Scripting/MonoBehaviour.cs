using System.Collections;

namespace OrbelEngine
{
    // Base class of behaviour scripts; the engine calls their callbacks by name.
    public partial class MonoBehaviour : Behaviour
    {
        public void CancelInvoke()
        {
            Internal_CancelInvokeAll();
        }

        public bool IsInvoking()
        {
            return Internal_IsInvokingAll();
        }

        public Coroutine StartCoroutine(IEnumerator routine)
        {
            return StartCoroutine_Auto(routine);
        }

        public Coroutine StartCoroutine(string methodName)
        {
            return StartCoroutine(methodName, null);
        }

        public void StopCoroutine(IEnumerator routine)
        {
            StopCoroutine_Auto(routine);
        }

        public static void Print(object message)
        {
            Debug.Log(message);
        }
    }

    // Base class of script-only assets.
    public partial class ScriptableObject : Object
    {
    }
}
