namespace OrbelEngine.Events
{
    // An event's arguments: the values of the latest invoke, the event's one argument array, refilled
    // from them only when a listener that takes the array comes after a change, and, for each of the
    // event's calls, whether it takes the values unboxed, found again only when a list of calls or a
    // call's delegate changed.
    public abstract class EventArguments
    {
        readonly object[] m_Boxed;
        int m_Version;
        int m_BoxedVersion = -1;
        // The collection and change count the calls were found at, and its counts then.
        protected InvokableCallCollection m_BoundTo;
        protected int m_BoundVersion = -1;
        protected int m_PersistentCount;
        protected int m_RuntimeCount;

        protected EventArguments(int count)
        {
            m_Boxed = new object[count];
        }

        protected void Changed()
        {
            m_Version++;
        }

        public object[] Boxed()
        {
            if (m_BoxedVersion != m_Version)
            {
                Fill(m_Boxed);
                m_BoxedVersion = m_Version;
            }
            return m_Boxed;
        }

        // One pass over the collection's calls, as InvokableCallCollection.InvokeAll makes it: the
        // stored listeners', then the run-time ones, the counts read again at every step, so a call
        // added during the pass runs in it. Every listener sees the current values when its turn
        // comes (an invoke from inside a listener overwrites them, as it overwrites the shared array).
        internal abstract void InvokeAll(InvokableCallCollection calls);

        protected void BindTo(InvokableCallCollection calls)
        {
            m_BoundTo = calls;
            m_BoundVersion = BaseInvokableCall.s_ListenerChanges;
            m_PersistentCount = calls.PersistentCount;
            m_RuntimeCount = calls.Count - m_PersistentCount;
            Bind(calls);
        }

        // A call not made through its delegate: a listener of the event's type unboxed, any other
        // with the argument array.
        protected void InvokeOther(InvokableCallCollection calls, int index)
        {
            if (!InvokeTypedCall(index))
                calls.At(index).Invoke(Boxed());
        }

        protected abstract void Fill(object[] boxed);

        // Finds, for each call of the collection in pass order, whether it takes the values unboxed.
        protected abstract void Bind(InvokableCallCollection calls);

        // Calls the call at the index with the values unboxed if it takes them so; false if not.
        protected abstract bool InvokeTypedCall(int index);

        // The calls of the collection that are of the listener type T, in pass order (null where
        // not), and for each the delegate to call directly.
        protected static void Typed<T, D>(InvokableCallCollection calls, ref T[] typed, ref D[] plain, System.Func<T, D> plainOf)
            where T : BaseInvokableCall where D : class
        {
            int count = calls.Count;
            if (typed == null || typed.Length != count)
            {
                typed = new T[count];
                plain = new D[count];
            }
            for (int i = 0; i < count; i++)
            {
                typed[i] = calls.At(i) as T;
                plain[i] = typed[i] != null ? plainOf(typed[i]) : null;
            }
        }
    }

    public sealed class EventArgument<T0> : EventArguments
    {
        public T0 value;
        // For each call in pass order: the call if it is a listener of the event's type, and its
        // delegate if that is called directly.
        DelegateInvokableCall<T0>[] m_Typed;
        EventAction<T0>[] m_Delegates;

        public EventArgument() : base(1)
        {
        }

        public void Set(T0 arg0)
        {
            value = arg0;
            Changed();
        }

        protected override void Fill(object[] boxed)
        {
            boxed[0] = value;
        }

        protected override void Bind(InvokableCallCollection calls)
        {
            Typed(calls, ref m_Typed, ref m_Delegates, call => call.PlainDelegate);
        }

        protected override bool InvokeTypedCall(int index)
        {
            if (m_Typed[index] == null)
                return false;
            m_Typed[index].Invoke(value);
            return true;
        }

        internal override void InvokeAll(InvokableCallCollection calls)
        {
            for (int pass = 0; pass < 2; pass++)
            {
                for (int i = 0;; i++)
                {
                    if (m_BoundVersion != BaseInvokableCall.s_ListenerChanges || !object.ReferenceEquals(m_BoundTo, calls))
                        BindTo(calls);
                    if (i >= (pass == 0 ? m_PersistentCount : m_RuntimeCount))
                        break;
                    int index = pass == 0 ? i : m_PersistentCount + i;
                    EventAction<T0> plain = m_Delegates[index];
                    if (plain != null)
                        plain(value);
                    else
                        InvokeOther(calls, index);
                }
            }
        }
    }

    public sealed class EventArguments<T0, T1> : EventArguments
    {
        T0 m_Arg0;
        T1 m_Arg1;
        // For each call in pass order: the call if it is a listener of the event's type, and its
        // delegate if that is called directly.
        DelegateInvokableCall<T0, T1>[] m_Typed;
        EventAction<T0, T1>[] m_Delegates;

        public EventArguments() : base(2)
        {
        }

        public void Set(T0 arg0, T1 arg1)
        {
            m_Arg0 = arg0;
            m_Arg1 = arg1;
            Changed();
        }

        protected override void Fill(object[] boxed)
        {
            boxed[0] = m_Arg0;
            boxed[1] = m_Arg1;
        }

        protected override void Bind(InvokableCallCollection calls)
        {
            Typed(calls, ref m_Typed, ref m_Delegates, call => call.PlainDelegate);
        }

        protected override bool InvokeTypedCall(int index)
        {
            if (m_Typed[index] == null)
                return false;
            m_Typed[index].Invoke(m_Arg0, m_Arg1);
            return true;
        }

        internal override void InvokeAll(InvokableCallCollection calls)
        {
            for (int pass = 0; pass < 2; pass++)
            {
                for (int i = 0;; i++)
                {
                    if (m_BoundVersion != BaseInvokableCall.s_ListenerChanges || !object.ReferenceEquals(m_BoundTo, calls))
                        BindTo(calls);
                    if (i >= (pass == 0 ? m_PersistentCount : m_RuntimeCount))
                        break;
                    int index = pass == 0 ? i : m_PersistentCount + i;
                    EventAction<T0, T1> plain = m_Delegates[index];
                    if (plain != null)
                        plain(m_Arg0, m_Arg1);
                    else
                        InvokeOther(calls, index);
                }
            }
        }
    }

    public sealed class EventArguments<T0, T1, T2> : EventArguments
    {
        T0 m_Arg0;
        T1 m_Arg1;
        T2 m_Arg2;
        // For each call in pass order: the call if it is a listener of the event's type, and its
        // delegate if that is called directly.
        DelegateInvokableCall<T0, T1, T2>[] m_Typed;
        EventAction<T0, T1, T2>[] m_Delegates;

        public EventArguments() : base(3)
        {
        }

        public void Set(T0 arg0, T1 arg1, T2 arg2)
        {
            m_Arg0 = arg0;
            m_Arg1 = arg1;
            m_Arg2 = arg2;
            Changed();
        }

        protected override void Fill(object[] boxed)
        {
            boxed[0] = m_Arg0;
            boxed[1] = m_Arg1;
            boxed[2] = m_Arg2;
        }

        protected override void Bind(InvokableCallCollection calls)
        {
            Typed(calls, ref m_Typed, ref m_Delegates, call => call.PlainDelegate);
        }

        protected override bool InvokeTypedCall(int index)
        {
            if (m_Typed[index] == null)
                return false;
            m_Typed[index].Invoke(m_Arg0, m_Arg1, m_Arg2);
            return true;
        }

        internal override void InvokeAll(InvokableCallCollection calls)
        {
            for (int pass = 0; pass < 2; pass++)
            {
                for (int i = 0;; i++)
                {
                    if (m_BoundVersion != BaseInvokableCall.s_ListenerChanges || !object.ReferenceEquals(m_BoundTo, calls))
                        BindTo(calls);
                    if (i >= (pass == 0 ? m_PersistentCount : m_RuntimeCount))
                        break;
                    int index = pass == 0 ? i : m_PersistentCount + i;
                    EventAction<T0, T1, T2> plain = m_Delegates[index];
                    if (plain != null)
                        plain(m_Arg0, m_Arg1, m_Arg2);
                    else
                        InvokeOther(calls, index);
                }
            }
        }
    }

    public sealed class EventArguments<T0, T1, T2, T3> : EventArguments
    {
        T0 m_Arg0;
        T1 m_Arg1;
        T2 m_Arg2;
        T3 m_Arg3;
        // For each call in pass order: the call if it is a listener of the event's type, and its
        // delegate if that is called directly.
        DelegateInvokableCall<T0, T1, T2, T3>[] m_Typed;
        EventAction<T0, T1, T2, T3>[] m_Delegates;

        public EventArguments() : base(4)
        {
        }

        public void Set(T0 arg0, T1 arg1, T2 arg2, T3 arg3)
        {
            m_Arg0 = arg0;
            m_Arg1 = arg1;
            m_Arg2 = arg2;
            m_Arg3 = arg3;
            Changed();
        }

        protected override void Fill(object[] boxed)
        {
            boxed[0] = m_Arg0;
            boxed[1] = m_Arg1;
            boxed[2] = m_Arg2;
            boxed[3] = m_Arg3;
        }

        protected override void Bind(InvokableCallCollection calls)
        {
            Typed(calls, ref m_Typed, ref m_Delegates, call => call.PlainDelegate);
        }

        protected override bool InvokeTypedCall(int index)
        {
            if (m_Typed[index] == null)
                return false;
            m_Typed[index].Invoke(m_Arg0, m_Arg1, m_Arg2, m_Arg3);
            return true;
        }

        internal override void InvokeAll(InvokableCallCollection calls)
        {
            for (int pass = 0; pass < 2; pass++)
            {
                for (int i = 0;; i++)
                {
                    if (m_BoundVersion != BaseInvokableCall.s_ListenerChanges || !object.ReferenceEquals(m_BoundTo, calls))
                        BindTo(calls);
                    if (i >= (pass == 0 ? m_PersistentCount : m_RuntimeCount))
                        break;
                    int index = pass == 0 ? i : m_PersistentCount + i;
                    EventAction<T0, T1, T2, T3> plain = m_Delegates[index];
                    if (plain != null)
                        plain(m_Arg0, m_Arg1, m_Arg2, m_Arg3);
                    else
                        InvokeOther(calls, index);
                }
            }
        }
    }
}
