using System;
using System.Reflection;

namespace OrbelEngine.Events
{
    // An event whose listeners take no arguments. Invoke reuses one argument array per event.
    [Serializable]
    public class OrbelEvent : BaseOrbelEvent
    {
        readonly object[] m_InvokeArgs = new object[0];

        public OrbelEvent()
        {
        }

        public void Subscribe(EventAction action)
        {
            AddRuntimeCall(CreateCall(action));
        }

        public void Unsubscribe(EventAction action)
        {
            RemoveRuntimeCall(action.Target, action.Method);
        }

        public void AddListener(EventAction listener)
        {
            AddCall(CreateListenerCall(listener));
        }

        // Removes every run-time call bound to the listener's target and method.
        public void RemoveListener(EventAction listener)
        {
            RemoveCalls(listener.Target, listener.Method);
        }

        protected override Type[] ParameterTypes
        {
            get { return kParameterTypes; }
        }

        public override BaseInvokableCall CreateEventCall(object target, MethodInfo method)
        {
            return new DelegateInvokableCall(target, method);
        }

        public static BaseInvokableCall CreateCall(EventAction action)
        {
            return new DelegateInvokableCall(action);
        }

        public static BaseInvokableCall CreateListenerCall(EventAction listener)
        {
            return CreateCall(listener);
        }

        public void Invoke()
        {
            Invoke(m_InvokeArgs);
        }

        static readonly Type[] kParameterTypes = Type.EmptyTypes;
    }

    // An event whose listeners take 1 argument. Invoke reuses one argument per event: listeners of
    // its type take it unboxed, others its one argument array.
    [Serializable]
    public class OrbelEvent<T0> : BaseOrbelEvent
    {
        readonly EventArgument<T0> m_Argument = new EventArgument<T0>();

        public OrbelEvent()
        {
        }

        public void Subscribe(EventAction<T0> action)
        {
            AddRuntimeCall(CreateCall(action));
        }

        public void Unsubscribe(EventAction<T0> action)
        {
            RemoveRuntimeCall(action.Target, action.Method);
        }

        public void AddListener(EventAction<T0> listener)
        {
            AddCall(CreateListenerCall(listener));
        }

        // Removes every run-time call bound to the listener's target and method.
        public void RemoveListener(EventAction<T0> listener)
        {
            RemoveCalls(listener.Target, listener.Method);
        }

        protected override Type[] ParameterTypes
        {
            get { return kParameterTypes; }
        }

        public override BaseInvokableCall CreateEventCall(object target, MethodInfo method)
        {
            return new DelegateInvokableCall<T0>(target, method);
        }

        public static BaseInvokableCall CreateCall(EventAction<T0> action)
        {
            return new DelegateInvokableCall<T0>(action);
        }

        public static BaseInvokableCall CreateListenerCall(EventAction<T0> listener)
        {
            return CreateCall(listener);
        }

        public void Invoke(T0 arg0)
        {
            m_Argument.Invoke(arg0, Calls);
        }

        static readonly Type[] kParameterTypes = new[] {typeof(T0)};
    }

    // An event whose listeners take 2 arguments. Invoke reuses one set of arguments per event:
    // listeners of its type take them unboxed, others its one argument array.
    [Serializable]
    public class OrbelEvent<T0, T1> : BaseOrbelEvent
    {
        readonly EventArguments<T0, T1> m_Arguments = new EventArguments<T0, T1>();

        public OrbelEvent()
        {
        }

        public void Subscribe(EventAction<T0, T1> action)
        {
            AddRuntimeCall(CreateCall(action));
        }

        public void Unsubscribe(EventAction<T0, T1> action)
        {
            RemoveRuntimeCall(action.Target, action.Method);
        }

        public void AddListener(EventAction<T0, T1> listener)
        {
            AddCall(CreateListenerCall(listener));
        }

        // Removes every run-time call bound to the listener's target and method.
        public void RemoveListener(EventAction<T0, T1> listener)
        {
            RemoveCalls(listener.Target, listener.Method);
        }

        protected override Type[] ParameterTypes
        {
            get { return kParameterTypes; }
        }

        public override BaseInvokableCall CreateEventCall(object target, MethodInfo method)
        {
            return new DelegateInvokableCall<T0, T1>(target, method);
        }

        public static BaseInvokableCall CreateCall(EventAction<T0, T1> action)
        {
            return new DelegateInvokableCall<T0, T1>(action);
        }

        public static BaseInvokableCall CreateListenerCall(EventAction<T0, T1> listener)
        {
            return CreateCall(listener);
        }

        public void Invoke(T0 arg0, T1 arg1)
        {
            m_Arguments.Invoke(arg0, arg1, Calls);
        }

        static readonly Type[] kParameterTypes = new[] {typeof(T0), typeof(T1)};
    }

    // An event whose listeners take 3 arguments. Invoke reuses one set of arguments per event:
    // listeners of its type take them unboxed, others its one argument array.
    [Serializable]
    public class OrbelEvent<T0, T1, T2> : BaseOrbelEvent
    {
        readonly EventArguments<T0, T1, T2> m_Arguments = new EventArguments<T0, T1, T2>();

        public OrbelEvent()
        {
        }

        public void Subscribe(EventAction<T0, T1, T2> action)
        {
            AddRuntimeCall(CreateCall(action));
        }

        public void Unsubscribe(EventAction<T0, T1, T2> action)
        {
            RemoveRuntimeCall(action.Target, action.Method);
        }

        public void AddListener(EventAction<T0, T1, T2> listener)
        {
            AddCall(CreateListenerCall(listener));
        }

        // Removes every run-time call bound to the listener's target and method.
        public void RemoveListener(EventAction<T0, T1, T2> listener)
        {
            RemoveCalls(listener.Target, listener.Method);
        }

        protected override Type[] ParameterTypes
        {
            get { return kParameterTypes; }
        }

        public override BaseInvokableCall CreateEventCall(object target, MethodInfo method)
        {
            return new DelegateInvokableCall<T0, T1, T2>(target, method);
        }

        public static BaseInvokableCall CreateCall(EventAction<T0, T1, T2> action)
        {
            return new DelegateInvokableCall<T0, T1, T2>(action);
        }

        public static BaseInvokableCall CreateListenerCall(EventAction<T0, T1, T2> listener)
        {
            return CreateCall(listener);
        }

        public void Invoke(T0 arg0, T1 arg1, T2 arg2)
        {
            m_Arguments.Invoke(arg0, arg1, arg2, Calls);
        }

        static readonly Type[] kParameterTypes = new[] {typeof(T0), typeof(T1), typeof(T2)};
    }

    // An event whose listeners take 4 arguments. Invoke reuses one set of arguments per event:
    // listeners of its type take them unboxed, others its one argument array.
    [Serializable]
    public class OrbelEvent<T0, T1, T2, T3> : BaseOrbelEvent
    {
        readonly EventArguments<T0, T1, T2, T3> m_Arguments = new EventArguments<T0, T1, T2, T3>();

        public OrbelEvent()
        {
        }

        public void Subscribe(EventAction<T0, T1, T2, T3> action)
        {
            AddRuntimeCall(CreateCall(action));
        }

        public void Unsubscribe(EventAction<T0, T1, T2, T3> action)
        {
            RemoveRuntimeCall(action.Target, action.Method);
        }

        public void AddListener(EventAction<T0, T1, T2, T3> listener)
        {
            AddCall(CreateListenerCall(listener));
        }

        // Removes every run-time call bound to the listener's target and method.
        public void RemoveListener(EventAction<T0, T1, T2, T3> listener)
        {
            RemoveCalls(listener.Target, listener.Method);
        }

        protected override Type[] ParameterTypes
        {
            get { return kParameterTypes; }
        }

        public override BaseInvokableCall CreateEventCall(object target, MethodInfo method)
        {
            return new DelegateInvokableCall<T0, T1, T2, T3>(target, method);
        }

        public static BaseInvokableCall CreateCall(EventAction<T0, T1, T2, T3> action)
        {
            return new DelegateInvokableCall<T0, T1, T2, T3>(action);
        }

        public static BaseInvokableCall CreateListenerCall(EventAction<T0, T1, T2, T3> listener)
        {
            return CreateCall(listener);
        }

        public void Invoke(T0 arg0, T1 arg1, T2 arg2, T3 arg3)
        {
            m_Arguments.Invoke(arg0, arg1, arg2, arg3, Calls);
        }

        static readonly Type[] kParameterTypes = new[] {typeof(T0), typeof(T1), typeof(T2), typeof(T3)};
    }
}
