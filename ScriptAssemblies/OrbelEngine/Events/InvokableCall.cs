using System;
using System.Collections.Generic;
using System.Reflection;

namespace OrbelEngine.Events
{
    // One listener of an event: invoked with the event's argument array, and matched against the
    // (target, method) pair it calls.
    public abstract class BaseInvokableCall
    {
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

    public class DelegateInvokableCall<T1> : BaseInvokableCall
    {
        EventAction<T1> m_Delegate;
        // Whether the delegate may be called, found again whenever it changes (the hot path of
        // an event reads no delegate properties).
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

        public event EventAction<T1> Delegate
        {
            add { m_Delegate += value; m_Allowed = AllowInvoke(m_Delegate); }
            remove { m_Delegate -= value; m_Allowed = AllowInvoke(m_Delegate); }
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

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            m_Delegate += (EventAction<T1, T2>)Bind(typeof(EventAction<T1, T2>), target, theFunction);
        }

        public DelegateInvokableCall(EventAction<T1, T2> action)
        {
            m_Delegate += action;
        }

        public event EventAction<T1, T2> Delegate
        {
            add { m_Delegate += value; }
            remove { m_Delegate -= value; }
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 2);
            ThrowOnInvalidArg<T1>(args[0]);
            ThrowOnInvalidArg<T2>(args[1]);
            if (AllowInvoke(m_Delegate))
                m_Delegate(Arg<T1>(args[0]), Arg<T2>(args[1]));
        }

        public override bool Matches(object targetObj, MethodInfo method)
        {
            return DelegateMatches(m_Delegate, targetObj, method);
        }
    }

    public class DelegateInvokableCall<T1, T2, T3> : BaseInvokableCall
    {
        EventAction<T1, T2, T3> m_Delegate;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            m_Delegate += (EventAction<T1, T2, T3>)Bind(typeof(EventAction<T1, T2, T3>), target, theFunction);
        }

        public DelegateInvokableCall(EventAction<T1, T2, T3> action)
        {
            m_Delegate += action;
        }

        public event EventAction<T1, T2, T3> Delegate
        {
            add { m_Delegate += value; }
            remove { m_Delegate -= value; }
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 3);
            ThrowOnInvalidArg<T1>(args[0]);
            ThrowOnInvalidArg<T2>(args[1]);
            ThrowOnInvalidArg<T3>(args[2]);
            if (AllowInvoke(m_Delegate))
                m_Delegate(Arg<T1>(args[0]), Arg<T2>(args[1]), Arg<T3>(args[2]));
        }

        public override bool Matches(object targetObj, MethodInfo method)
        {
            return DelegateMatches(m_Delegate, targetObj, method);
        }
    }

    public class DelegateInvokableCall<T1, T2, T3, T4> : BaseInvokableCall
    {
        EventAction<T1, T2, T3, T4> m_Delegate;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            m_Delegate += (EventAction<T1, T2, T3, T4>)Bind(typeof(EventAction<T1, T2, T3, T4>), target, theFunction);
        }

        public DelegateInvokableCall(EventAction<T1, T2, T3, T4> action)
        {
            m_Delegate += action;
        }

        public event EventAction<T1, T2, T3, T4> Delegate
        {
            add { m_Delegate += value; }
            remove { m_Delegate -= value; }
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 4);
            ThrowOnInvalidArg<T1>(args[0]);
            ThrowOnInvalidArg<T2>(args[1]);
            ThrowOnInvalidArg<T3>(args[2]);
            ThrowOnInvalidArg<T4>(args[3]);
            if (AllowInvoke(m_Delegate))
                m_Delegate(Arg<T1>(args[0]), Arg<T2>(args[1]), Arg<T3>(args[2]), Arg<T4>(args[3]));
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

        public void AddPersistent(BaseInvokableCall call)
        {
            m_PersistentCalls.Add(call);
        }

        public void AddRuntime(BaseInvokableCall call)
        {
            m_RuntimeCalls.Add(call);
        }

        // Removes every runtime call of the pair; the calls built from stored listeners stay.
        public void RemoveRuntime(object targetObj, MethodInfo method)
        {
            var matching = new List<BaseInvokableCall>();
            foreach (BaseInvokableCall call in m_RuntimeCalls)
                if (call.Matches(targetObj, method))
                    matching.Add(call);
            if (matching.Count > 0)
                m_RuntimeCalls.RemoveAll(matching.Contains);
        }

        public void ClearRuntime()
        {
            m_RuntimeCalls.Clear();
        }

        public void ClearPersistent()
        {
            m_PersistentCalls.Clear();
        }

        // The counts are read again at every step, so a call added during the pass runs in it.
        public void InvokeAll(object[] parameters)
        {
            for (int i = 0; i < m_PersistentCalls.Count; i++)
                m_PersistentCalls[i].Invoke(parameters);
            for (int i = 0; i < m_RuntimeCalls.Count; i++)
                m_RuntimeCalls[i].Invoke(parameters);
        }

        // The same pass for a one-argument event. Every listener sees the event's current argument
        // when its turn comes (an invoke from inside a listener overwrites it, as it overwrites the
        // shared array): a listener of the event's own type gets it unboxed, any other the
        // argument array, filled (boxing a value) only when the argument changed since it was.
        public void InvokeAll<T0>(EventArgument<T0> current)
        {
            for (int pass = 0; pass < 2; pass++)
            {
                List<BaseInvokableCall> calls = pass == 0 ? m_PersistentCalls : m_RuntimeCalls;
                for (int i = 0; i < calls.Count; i++)
                {
                    BaseInvokableCall call = calls[i];
                    DelegateInvokableCall<T0> typed = call as DelegateInvokableCall<T0>;
                    if (typed != null)
                        typed.Invoke(current.value);
                    else
                        call.Invoke(current.Boxed());
                }
            }
        }
    }
}
