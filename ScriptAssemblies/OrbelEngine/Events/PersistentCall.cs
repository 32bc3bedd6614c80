using System;
using System.Collections.Generic;
using System.Reflection;

namespace OrbelEngine.Events
{
    // How a stored listener gets its argument.
    public enum PersistentCallMode
    {
        UseEventArguments = 0,
        NoArgument = 1,
        ObjectArgument = 2,
        IntArgument = 3,
        FloatArgument = 4,
        StringArgument = 5,
    }

    // The fixed argument of one stored listener.
    [Serializable]
    public class PersistentCallArguments
    {
        [SerializeField] Object m_ObjectArgument;
        [SerializeField] string m_ObjectArgumentTypeName;
        [SerializeField] int m_IntArgument;
        [SerializeField] float m_FloatArgument;
        [SerializeField] string m_StringArgument;
        // Stored with the record for a boolean argument; no call mode reads it.
#pragma warning disable 169
        [SerializeField] int m_BoolArgument;
#pragma warning restore 169

        // Setting an object also stores its type's assembly-qualified name (empty for none).
        public Object objectArgument
        {
            get { return m_ObjectArgument; }
            set
            {
                m_ObjectArgument = value;
                m_ObjectArgumentTypeName = value != null ? value.GetType().AssemblyQualifiedName : string.Empty;
            }
        }

        public string objectArgumentTypeName
        {
            get { return m_ObjectArgumentTypeName; }
        }

        public int intArgument
        {
            get { return m_IntArgument; }
            set { m_IntArgument = value; }
        }

        public float floatArgument
        {
            get { return m_FloatArgument; }
            set { m_FloatArgument = value; }
        }

        public string stringArgument
        {
            get { return m_StringArgument; }
            set { m_StringArgument = value; }
        }

        // The engine object class the stored type name names, or null. The name comes from scene or
        // bundle data, so it is looked up only among the assemblies already loaded, and only classes
        // deriving from the engine's Object count; an assembly the name mentions is never loaded.
        internal Type FindObjectArgumentType()
        {
            string name = m_ObjectArgumentTypeName;
            // Constructed, array and pointer names are refused: their parts could name further assemblies.
            if (string.IsNullOrEmpty(name) || name.IndexOfAny(kRefusedNameCharacters) >= 0)
                return null;
            int comma = name.IndexOf(',');
            string typeName = (comma < 0 ? name : name.Substring(0, comma)).Trim();
            string assemblyName = null;
            if (comma >= 0)
            {
                string rest = name.Substring(comma + 1);
                int next = rest.IndexOf(',');
                assemblyName = (next < 0 ? rest : rest.Substring(0, next)).Trim();
            }
            if (typeName.Length == 0)
                return null;
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                if (assemblyName != null && assembly.GetName().Name != assemblyName)
                    continue;
                Type type = assembly.GetType(typeName, false);
                if (type != null && typeof(Object).IsAssignableFrom(type))
                    return type;
            }
            return null;
        }

        static readonly char[] kRefusedNameCharacters = {'[', ']', '*', '&'};
    }

    // One stored listener: the object whose method is called, the method's name, how the argument
    // is given and whether the listener is on.
    [Serializable]
    public class PersistentCall
    {
        [SerializeField] Object m_Target;
        [SerializeField] string m_MethodName;
        [SerializeField] PersistentCallMode m_Mode = PersistentCallMode.UseEventArguments;
        [SerializeField] PersistentCallArguments m_Arguments = new PersistentCallArguments();
        [SerializeField] bool m_Enabled = true;

        public Object target
        {
            get { return m_Target; }
        }

        public string methodName
        {
            get { return m_MethodName; }
        }

        public PersistentCallMode mode
        {
            get { return m_Mode; }
            set { m_Mode = value; }
        }

        public PersistentCallArguments arguments
        {
            get { return m_Arguments; }
        }

        public bool enabled
        {
            get { return m_Enabled; }
            set { m_Enabled = value; }
        }

        public void SetTarget(Object target, string methodName)
        {
            m_Target = target;
            m_MethodName = methodName;
        }

        // Mode and arguments stay.
        public void ClearTarget()
        {
            m_MethodName = string.Empty;
            m_Target = null;
        }

        // The call this listener makes on the event, or null when it is off, its method is not found,
        // its mode is unknown or its method's signature does not fit the call.
        public BaseInvokableCall BuildRuntimeCall(BaseOrbelEvent theEvent)
        {
            if (!m_Enabled || theEvent == null)
                return null;
            MethodInfo method = theEvent.ResolveMethod(this);
            if (method == null)
                return null;
            try
            {
                switch (m_Mode)
                {
                case PersistentCallMode.UseEventArguments: return theEvent.CreateEventCall(m_Target, method);
                case PersistentCallMode.NoArgument: return new DelegateInvokableCall(m_Target, method);
                case PersistentCallMode.ObjectArgument: return BuildObjectArgumentCall(m_Target, method, m_Arguments);
                case PersistentCallMode.IntArgument:
                    return new ArgumentInvokableCall<int>(m_Target, method, m_Arguments.intArgument);
                case PersistentCallMode.FloatArgument:
                    return new ArgumentInvokableCall<float>(m_Target, method, m_Arguments.floatArgument);
                case PersistentCallMode.StringArgument:
                    return new ArgumentInvokableCall<string>(m_Target, method, m_Arguments.stringArgument);
                default: return null;
                }
            }
            catch (ArgumentException)
            {
                // The method was found by a compatible signature the call's delegate cannot bind.
                return null;
            }
            catch (TargetInvocationException e) when (e.InnerException is ArgumentException)
            {
                return null;
            }
        }

        // An ArgumentInvokableCall<T> for the stored object argument, T its stored type (the engine's
        // Object when the name does not resolve); an argument that is not a T is passed as null.
        public static BaseInvokableCall BuildObjectArgumentCall(Object target, MethodInfo method,
                                                                PersistentCallArguments arguments)
        {
            Type argumentType = arguments.FindObjectArgumentType() ?? typeof(Object);
            Type callType = typeof(ArgumentInvokableCall<>).MakeGenericType(argumentType);
            ConstructorInfo constructor = callType.GetConstructor(new[] {typeof(Object), typeof(MethodInfo), argumentType});
            MethodInfo convert = typeof(PersistentCall)
                                     .GetMethod(nameof(ConvertObjectArgument), BindingFlags.Static | BindingFlags.NonPublic)
                                     .MakeGenericMethod(argumentType);
            object argument = convert.Invoke(null, new object[] {arguments.objectArgument});
            return (BaseInvokableCall)constructor.Invoke(new object[] {target, method, argument});
        }

        static T ConvertObjectArgument<T>(object value)
        {
            return value is T ? (T)value : default(T);
        }
    }

    // The stored listeners of one event, in order.
    [Serializable]
    public class PersistentCallList
    {
        [SerializeField] List<PersistentCall> m_Calls = new List<PersistentCall>();

        public int Count
        {
            get { return m_Calls.Count; }
        }

        public List<PersistentCall> Calls
        {
            get { return m_Calls; }
        }

        public PersistentCall GetCall(int index)
        {
            if (index < 0 || index >= m_Calls.Count)
                throw new ArgumentOutOfRangeException("index", index,
                                                      "The event has " + m_Calls.Count + " stored listener(s).");
            return m_Calls[index];
        }

        public void AppendNew()
        {
            m_Calls.Add(new PersistentCall());
        }

        public void Append(PersistentCall call)
        {
            m_Calls.Add(call);
        }

        public void RemoveAt(int index)
        {
            m_Calls.RemoveAt(index);
        }

        public void Clear()
        {
            m_Calls.Clear();
        }

        public void SetEventCall(int index, Object target, string methodName)
        {
            Set(index, target, methodName, PersistentCallMode.UseEventArguments);
        }

        public void SetNoArgumentCall(int index, Object target, string methodName)
        {
            Set(index, target, methodName, PersistentCallMode.NoArgument);
        }

        public void SetObjectCall(int index, Object target, Object argument, string methodName)
        {
            Set(index, target, methodName, PersistentCallMode.ObjectArgument).arguments.objectArgument = argument;
        }

        public void SetIntCall(int index, Object target, int argument, string methodName)
        {
            Set(index, target, methodName, PersistentCallMode.IntArgument).arguments.intArgument = argument;
        }

        public void SetFloatCall(int index, Object target, float argument, string methodName)
        {
            Set(index, target, methodName, PersistentCallMode.FloatArgument).arguments.floatArgument = argument;
        }

        public void SetStringCall(int index, Object target, string argument, string methodName)
        {
            Set(index, target, methodName, PersistentCallMode.StringArgument).arguments.stringArgument = argument;
        }

        public void ClearCall(int index)
        {
            GetCall(index).ClearTarget();
        }

        // Removes every listener of that target (engine-object equality) and method name (ordinal).
        public void RemoveMatching(Object target, string methodName)
        {
            m_Calls.RemoveAll(call => call != null && call.target == target &&
                                      string.Equals(call.methodName, methodName, StringComparison.Ordinal));
        }

        // Adds the calls of the listeners that resolve, in order; the others are skipped silently.
        public void BuildInto(InvokableCallCollection calls, BaseOrbelEvent theEvent)
        {
            foreach (PersistentCall call in m_Calls)
            {
                BaseInvokableCall built = call != null ? call.BuildRuntimeCall(theEvent) : null;
                if (built != null)
                    calls.AddPersistent(built);
            }
        }

        PersistentCall Set(int index, Object target, string methodName, PersistentCallMode mode)
        {
            PersistentCall call = GetCall(index);
            call.SetTarget(target, methodName);
            call.mode = mode;
            return call;
        }
    }
}
