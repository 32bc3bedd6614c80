using System;
using System.Reflection;

namespace OrbelEngine.Events
{
    // An event field of a script: listeners stored with the scene, resolved into calls when the event
    // is loaded, and listeners added by scripts at run time. Invoking it calls the stored listeners
    // first, then the run-time ones.
    [Serializable]
    public abstract class BaseOrbelEvent : ISerializationCallbackReceiver
    {
        [NonSerialized] InvokableCallCollection m_Calls;
        [SerializeField] PersistentCallList m_PersistentCalls;
        [SerializeField] string m_TypeName;

        protected BaseOrbelEvent()
        {
            m_Calls = new InvokableCallCollection();
            m_PersistentCalls = new PersistentCallList();
            m_TypeName = GetType().AssemblyQualifiedName;
        }

        // The stored listeners; changes to them take effect at the next rebuild or load.
        public PersistentCallList persistentCalls
        {
            get { return m_PersistentCalls; }
        }

        // The event's run-time type as an assembly-qualified name, as last stored or loaded.
        public string typeName
        {
            get { return m_TypeName; }
        }

        public override string ToString()
        {
            return base.ToString() + " " + GetType().FullName;
        }

        public virtual void OnBeforeSerialize()
        {
        }

        // The stored listeners were read again (a load, a remap, a clone): their calls are built from
        // empty, so each listener runs once however often the event is read.
        public virtual void OnAfterDeserialize()
        {
            RebuildPersistentCalls();
            m_TypeName = GetType().AssemblyQualifiedName;
        }

        // The call made for a listener that takes the event's own arguments.
        public abstract BaseInvokableCall CreateEventCall(object target, MethodInfo method);

        // The listener method that takes the event's own arguments.
        public virtual MethodInfo FindEventMethod(string name, object targetObj)
        {
            return FindListenerMethod(targetObj, name, ParameterTypes);
        }

        // The event's parameter types, those of its listeners.
        protected abstract Type[] ParameterTypes { get; }

        // A listener method with exactly the event's parameter types.
        public MethodInfo FindMethod(string name, object targetObj)
        {
            return FindMethodByTypes(targetObj, name, ParameterTypes);
        }

        public BaseInvokableCall CreateCall(object target, MethodInfo method)
        {
            return CreateEventCall(target, method);
        }

        public MethodInfo ResolveMethod(PersistentCall call)
        {
            Type argumentType = call.arguments.FindObjectArgumentType() ?? typeof(Object);
            return ResolveMethod(call.methodName, call.target, (int)call.mode, argumentType);
        }

        public MethodInfo ResolveMethod(string name, object listener, int mode, Type argumentType)
        {
            switch ((PersistentCallMode)mode)
            {
            case PersistentCallMode.UseEventArguments: return FindEventMethod(name, listener);
            case PersistentCallMode.NoArgument: return FindListenerMethod(listener, name, Type.EmptyTypes);
            case PersistentCallMode.ObjectArgument:
                return FindListenerMethod(listener, name, new[] {argumentType ?? typeof(Object)});
            case PersistentCallMode.IntArgument: return FindListenerMethod(listener, name, new[] {typeof(int)});
            case PersistentCallMode.FloatArgument: return FindListenerMethod(listener, name, new[] {typeof(float)});
            case PersistentCallMode.StringArgument: return FindListenerMethod(listener, name, new[] {typeof(string)});
            default: return null;
            }
        }

        // An instance method, public or not, of the object's class or the nearest base class that has
        // one for the argument types (chosen by the runtime's default binder); static methods are
        // never found.
        public static MethodInfo FindListenerMethod(object obj, string functionName, Type[] argumentTypes)
        {
            return FindMethod(obj, functionName, argumentTypes, false);
        }

        // The same search, for a method whose parameter types are exactly the given ones.
        public static MethodInfo FindMethodByTypes(object target, string name, Type[] argumentTypes)
        {
            return FindMethod(target, name, argumentTypes, true);
        }

        static MethodInfo FindMethod(object obj, string functionName, Type[] argumentTypes, bool exact)
        {
            if (obj == null || string.IsNullOrEmpty(functionName) || argumentTypes == null)
                return null;
            const BindingFlags kFlags = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
            for (Type type = obj.GetType(); type != null && type != typeof(object); type = type.BaseType)
            {
                MethodInfo method;
                try
                {
                    method = type.GetMethod(functionName, kFlags, null, argumentTypes, null);
                }
                catch (AmbiguousMatchException)
                {
                    method = null;
                }
                if (method != null && (!exact || HasParameterTypes(method, argumentTypes)))
                    return method;
            }
            return null;
        }

        static bool HasParameterTypes(MethodInfo method, Type[] types)
        {
            ParameterInfo[] parameters = method.GetParameters();
            if (parameters.Length != types.Length)
                return false;
            for (int i = 0; i < types.Length; i++)
                if (parameters[i].ParameterType != types[i])
                    return false;
            return true;
        }

        public int PersistentCount
        {
            get { return m_PersistentCalls.Count; }
        }

        public Object PersistentTargetAt(int index)
        {
            PersistentCall call = m_PersistentCalls.GetCall(index);
            return call != null ? call.target : null;
        }

        public string PersistentMethodNameAt(int index)
        {
            PersistentCall call = m_PersistentCalls.GetCall(index);
            return call != null ? call.methodName : string.Empty;
        }

        public void RebuildPersistentCalls()
        {
            m_Calls.ClearPersistent();
            m_PersistentCalls.BuildInto(m_Calls, this);
        }

        public void DisablePersistentCall(int index)
        {
            SetPersistentCallEnabled(index, false);
        }

        public void EnablePersistentCall(int index)
        {
            SetPersistentCallEnabled(index, true);
        }

        void SetPersistentCallEnabled(int index, bool enabled)
        {
            if (index >= 0 && index < m_PersistentCalls.Count && m_PersistentCalls.Calls[index] != null)
                m_PersistentCalls.Calls[index].enabled = enabled;
            RebuildPersistentCalls();
        }

        public void AddRuntimeCall(object targetObj, MethodInfo method)
        {
            m_Calls.AddRuntime(CreateEventCall(targetObj, method));
        }

        public void AddRuntimeCall(BaseInvokableCall call)
        {
            m_Calls.AddRuntime(call);
        }

        public void RemoveRuntimeCall(object targetObj, MethodInfo method)
        {
            m_Calls.RemoveRuntime(targetObj, method);
        }

        public void RemoveAllRuntimeCalls()
        {
            m_Calls.ClearRuntime();
        }

        // Appends a run-time call.
        public void AddCall(BaseInvokableCall call)
        {
            AddRuntimeCall(call);
        }

        // Removes every run-time call bound to the target and method.
        public void RemoveCalls(object target, MethodInfo method)
        {
            RemoveRuntimeCall(target, method);
        }

        // The event's calls, for its arguments to make a pass over.
        internal InvokableCallCollection Calls
        {
            get { return m_Calls; }
        }

        protected void Invoke(object[] parameters)
        {
            m_Calls.InvokeAll(parameters);
        }

        // An event's pass with its arguments held unboxed: listeners of its own type take them so.
        protected void Invoke(EventArguments current)
        {
            current.InvokeAll(m_Calls);
        }
    }
}
