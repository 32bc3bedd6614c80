using System;
using System.Collections.Generic;
using System.Reflection;

namespace OrbelEngine.Events
{
    // One listener of an event: invoked with the event's argument array, and matched against the
    // (target, method) pair it calls.
    public abstract class BaseInvokableCall
    {
        // Counts every change to any event's list of calls and to any call's delegate: an event's
        // arguments that found their listeners at one count need not look again until it changes.
        internal static int s_ListenerChanges;

        protected BaseInvokableCall()
        {
        }

        protected BaseInvokableCall(object target, MethodInfo function)
        {
            if (target == null)
                throw new ArgumentNullException("target");
            if (function == null)
                throw new ArgumentNullException("function");
        }

        public abstract void Invoke(object[] args);

        public abstract bool Matches(object targetObj, MethodInfo method);

        // Passes null and instances of T; anything else is refused naming both types.
        protected static void ThrowOnInvalidArg<T>(object arg)
        {
            if (arg != null && !(arg is T))
                throw new ArgumentException(string.Format("An argument of type {0} cannot be passed as {1}.",
                                                          arg.GetType(), typeof(T)));
        }

        // A plain reference test of the target: a destroyed engine object still referenced passes.
        protected static bool AllowInvoke(Delegate d)
        {
            if ((object)d == null)
                return false;
            // The target first: reading the method is the slower test and only a static listener
            // needs it.
            return !ReferenceEquals(d.Target, null) || d.Method.IsStatic;
        }

        protected static void CheckArgumentCount(object[] args, int count)
        {
            int given = args == null ? 0 : args.Length;
            if (args == null || given != count)
                throw new ArgumentException(string.Format("The call takes {0} argument(s), {1} were given.", count,
                                                          args == null ? "none" : given.ToString()));
        }

        // The argument cast to the listener's parameter type; null passes as the type's default, so a
        // value-type parameter never unboxes null.
        protected static T Arg<T>(object arg)
        {
            return arg == null ? default(T) : (T)arg;
        }

        protected static bool DelegateMatches(Delegate d, object targetObj, MethodInfo method)
        {
            return (object)d != null && ReferenceEquals(d.Target, targetObj) && d.Method == method;
        }

        protected static Delegate Bind(Type delegateType, object target, MethodInfo function)
        {
            // Binding failures (a signature that does not fit) raise the argument exception; the
            // runtime reports a parameter count that does not fit as an exception of its own.
            try
            {
                return Delegate.CreateDelegate(delegateType, target, function, true);
            }
            catch (TargetParameterCountException e)
            {
                throw new ArgumentException(string.Format("{0} does not fit the listener type {1}.", function, delegateType), e);
            }
        }
    }

    // A listener without arguments: the argument array is ignored.
    public class DelegateInvokableCall : BaseInvokableCall
    {
        EventAction m_Delegate;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            m_Delegate += (EventAction)Bind(typeof(EventAction), target, theFunction);
        }

        public DelegateInvokableCall(EventAction action)
        {
            m_Delegate += action;
        }

        public event EventAction Delegate
        {
            add { m_Delegate += value; }
            remove { m_Delegate -= value; }
        }

        public override void Invoke(object[] args)
        {
            if (AllowInvoke(m_Delegate))
                m_Delegate();
        }

        public override bool Matches(object targetObj, MethodInfo method)
        {
            return DelegateMatches(m_Delegate, targetObj, method);
        }
    }

    // The listeners of one to four arguments keep whether their delegate may be called, found
    // again whenever it changes (the hot path of an event reads no delegate properties).
    public class DelegateInvokableCall<T1> : BaseInvokableCall
    {
        EventAction<T1> m_Delegate;
        bool m_Allowed;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            m_Delegate += (EventAction<T1>)Bind(typeof(EventAction<T1>), target, theFunction);
            m_Allowed = AllowInvoke(m_Delegate);
        }

        public DelegateInvokableCall(EventAction<T1> action)
        {
            m_Delegate += action;
            m_Allowed = AllowInvoke(m_Delegate);
        }

        // The delegate to call for the event's own arguments when this is a plain listener that may
        // be called; null otherwise (a subclass's own Invoke then decides).
        internal EventAction<T1> PlainDelegate
        {
            get { return m_Allowed && GetType() == typeof(DelegateInvokableCall<T1>) ? m_Delegate : null; }
        }

        void Changed()
        {
            m_Allowed = AllowInvoke(m_Delegate);
            s_ListenerChanges++;
        }

        public event EventAction<T1> Delegate
        {
            add { m_Delegate += value; Changed(); }
            remove { m_Delegate -= value; Changed(); }
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 1);
            ThrowOnInvalidArg<T1>(args[0]);
            Invoke(Arg<T1>(args[0]));
        }

        // The event's own argument, unboxed: what an event of the listener's type calls.
        public virtual void Invoke(T1 arg)
        {
            if (m_Allowed)
                m_Delegate(arg);
        }

        public override bool Matches(object targetObj, MethodInfo method)
        {
            return DelegateMatches(m_Delegate, targetObj, method);
        }
    }

    public class DelegateInvokableCall<T1, T2> : BaseInvokableCall
    {
        EventAction<T1, T2> m_Delegate;
        bool m_Allowed;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            m_Delegate += (EventAction<T1, T2>)Bind(typeof(EventAction<T1, T2>), target, theFunction);
            m_Allowed = AllowInvoke(m_Delegate);
        }

        public DelegateInvokableCall(EventAction<T1, T2> action)
        {
            m_Delegate += action;
            m_Allowed = AllowInvoke(m_Delegate);
        }

        // The delegate to call for the event's own arguments when this is a plain listener that may
        // be called; null otherwise (a subclass's own Invoke then decides).
        internal EventAction<T1, T2> PlainDelegate
        {
            get { return m_Allowed && GetType() == typeof(DelegateInvokableCall<T1, T2>) ? m_Delegate : null; }
        }

        void Changed()
        {
            m_Allowed = AllowInvoke(m_Delegate);
            s_ListenerChanges++;
        }

        public event EventAction<T1, T2> Delegate
        {
            add { m_Delegate += value; Changed(); }
            remove { m_Delegate -= value; Changed(); }
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 2);
            ThrowOnInvalidArg<T1>(args[0]);
            ThrowOnInvalidArg<T2>(args[1]);
            Invoke(Arg<T1>(args[0]), Arg<T2>(args[1]));
        }

        // The event's own arguments, unboxed: what an event of the listener's type calls.
        public virtual void Invoke(T1 arg0, T2 arg1)
        {
            if (m_Allowed)
                m_Delegate(arg0, arg1);
        }

        public override bool Matches(object targetObj, MethodInfo method)
        {
            return DelegateMatches(m_Delegate, targetObj, method);
        }
    }

    public class DelegateInvokableCall<T1, T2, T3> : BaseInvokableCall
    {
        EventAction<T1, T2, T3> m_Delegate;
        bool m_Allowed;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            m_Delegate += (EventAction<T1, T2, T3>)Bind(typeof(EventAction<T1, T2, T3>), target, theFunction);
            m_Allowed = AllowInvoke(m_Delegate);
        }

        public DelegateInvokableCall(EventAction<T1, T2, T3> action)
        {
            m_Delegate += action;
            m_Allowed = AllowInvoke(m_Delegate);
        }

        // The delegate to call for the event's own arguments when this is a plain listener that may
        // be called; null otherwise (a subclass's own Invoke then decides).
        internal EventAction<T1, T2, T3> PlainDelegate
        {
            get { return m_Allowed && GetType() == typeof(DelegateInvokableCall<T1, T2, T3>) ? m_Delegate : null; }
        }

        void Changed()
        {
            m_Allowed = AllowInvoke(m_Delegate);
            s_ListenerChanges++;
        }

        public event EventAction<T1, T2, T3> Delegate
        {
            add { m_Delegate += value; Changed(); }
            remove { m_Delegate -= value; Changed(); }
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 3);
            ThrowOnInvalidArg<T1>(args[0]);
            ThrowOnInvalidArg<T2>(args[1]);
            ThrowOnInvalidArg<T3>(args[2]);
            Invoke(Arg<T1>(args[0]), Arg<T2>(args[1]), Arg<T3>(args[2]));
        }

        // The event's own arguments, unboxed: what an event of the listener's type calls.
        public virtual void Invoke(T1 arg0, T2 arg1, T3 arg2)
        {
            if (m_Allowed)
                m_Delegate(arg0, arg1, arg2);
        }

        public override bool Matches(object targetObj, MethodInfo method)
        {
            return DelegateMatches(m_Delegate, targetObj, method);
        }
    }

    public class DelegateInvokableCall<T1, T2, T3, T4> : BaseInvokableCall
    {
        EventAction<T1, T2, T3, T4> m_Delegate;
        bool m_Allowed;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            m_Delegate += (EventAction<T1, T2, T3, T4>)Bind(typeof(EventAction<T1, T2, T3, T4>), target, theFunction);
            m_Allowed = AllowInvoke(m_Delegate);
        }

        public DelegateInvokableCall(EventAction<T1, T2, T3, T4> action)
        {
            m_Delegate += action;
            m_Allowed = AllowInvoke(m_Delegate);
        }

        // The delegate to call for the event's own arguments when this is a plain listener that may
        // be called; null otherwise (a subclass's own Invoke then decides).
        internal EventAction<T1, T2, T3, T4> PlainDelegate
        {
            get { return m_Allowed && GetType() == typeof(DelegateInvokableCall<T1, T2, T3, T4>) ? m_Delegate : null; }
        }

        void Changed()
        {
            m_Allowed = AllowInvoke(m_Delegate);
            s_ListenerChanges++;
        }

        public event EventAction<T1, T2, T3, T4> Delegate
        {
            add { m_Delegate += value; Changed(); }
            remove { m_Delegate -= value; Changed(); }
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 4);
            ThrowOnInvalidArg<T1>(args[0]);
            ThrowOnInvalidArg<T2>(args[1]);
            ThrowOnInvalidArg<T3>(args[2]);
            ThrowOnInvalidArg<T4>(args[3]);
            Invoke(Arg<T1>(args[0]), Arg<T2>(args[1]), Arg<T3>(args[2]), Arg<T4>(args[3]));
        }

        // The event's own arguments, unboxed: what an event of the listener's type calls.
        public virtual void Invoke(T1 arg0, T2 arg1, T3 arg2, T4 arg3)
        {
            if (m_Allowed)
                m_Delegate(arg0, arg1, arg2, arg3);
        }

        public override bool Matches(object targetObj, MethodInfo method)
        {
            return DelegateMatches(m_Delegate, targetObj, method);
        }
    }

    // A one-argument listener that always receives the argument it was made with.
    public class ArgumentInvokableCall<T> : DelegateInvokableCall<T>
    {
        readonly T m_Argument;

        public ArgumentInvokableCall(Object target, MethodInfo theFunction, T argument) : base(target, theFunction)
        {
            m_Argument = argument;
        }

        public override void Invoke(object[] args)
        {
            base.Invoke(m_Argument);
        }

        public override void Invoke(T arg)
        {
            base.Invoke(m_Argument);
        }
    }

    // The calls of one event: the calls built from its stored listeners, then those added at run time,
    // each list in the order added.
    public class InvokableCallCollection
    {
        readonly List<BaseInvokableCall> m_PersistentCalls = new List<BaseInvokableCall>();
        readonly List<BaseInvokableCall> m_RuntimeCalls = new List<BaseInvokableCall>();

        public int Count
        {
            get { return m_PersistentCalls.Count + m_RuntimeCalls.Count; }
        }

        public int PersistentCount
        {
            get { return m_PersistentCalls.Count; }
        }

        // The calls in the order a pass makes them: the stored listeners', then the run-time ones.
        public BaseInvokableCall At(int index)
        {
            return index < m_PersistentCalls.Count ? m_PersistentCalls[index] : m_RuntimeCalls[index - m_PersistentCalls.Count];
        }

        public void AddPersistent(BaseInvokableCall call)
        {
            m_PersistentCalls.Add(call);
            BaseInvokableCall.s_ListenerChanges++;
        }

        public void AddRuntime(BaseInvokableCall call)
        {
            m_RuntimeCalls.Add(call);
            BaseInvokableCall.s_ListenerChanges++;
        }

        // Removes every runtime call of the pair; the calls built from stored listeners stay.
        public void RemoveRuntime(object targetObj, MethodInfo method)
        {
            var matching = new List<BaseInvokableCall>();
            foreach (BaseInvokableCall call in m_RuntimeCalls)
                if (call.Matches(targetObj, method))
                    matching.Add(call);
            if (matching.Count > 0)
            {
                m_RuntimeCalls.RemoveAll(matching.Contains);
                BaseInvokableCall.s_ListenerChanges++;
            }
        }

        public void ClearRuntime()
        {
            m_RuntimeCalls.Clear();
            BaseInvokableCall.s_ListenerChanges++;
        }

        public void ClearPersistent()
        {
            m_PersistentCalls.Clear();
            BaseInvokableCall.s_ListenerChanges++;
        }

        // The counts are read again at every step, so a call added during the pass runs in it.
        public void InvokeAll(object[] parameters)
        {
            for (int i = 0; i < m_PersistentCalls.Count; i++)
                m_PersistentCalls[i].Invoke(parameters);
            for (int i = 0; i < m_RuntimeCalls.Count; i++)
                m_RuntimeCalls[i].Invoke(parameters);
        }
    }
}
