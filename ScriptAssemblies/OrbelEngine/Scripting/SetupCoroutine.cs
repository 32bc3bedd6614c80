using System;
using System.Reflection;

namespace OrbelEngine
{
    // Late-bound calls of script methods by name, for the engine's calls whose argument does not
    // match the method's parameter directly: the runtime's reflection finds and converts.
    public class SetupCoroutine
    {
        const BindingFlags InstanceCall = BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
        const BindingFlags StaticCall = BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] args = variable != null ? new object[] { variable } : null;
            return behaviour.GetType().InvokeMember(name, InstanceCall, null, behaviour, args, null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            object[] args = variable != null ? new object[] { variable } : null;
            return klass.InvokeMember(name, StaticCall, null, null, args, null, null, null);
        }
    }
}
