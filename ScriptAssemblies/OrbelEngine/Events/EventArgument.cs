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
        // While no listener changes any calls, the pass only calls the calls found at its start; the
        // first change hands the rest of it to InvokeAfterChange.
        internal abstract void InvokeAll(InvokableCallCollection calls);

        // Finds the calls again if any list of calls or delegate changed since they were found, or
        // they were found for another collection.
        protected void BindIfChanged(InvokableCallCollection calls)
        {
            if (m_BoundVersion != BaseInvokableCall.s_ListenerChanges || !object.ReferenceEquals(m_BoundTo, calls))
                BindTo(calls);
        }

        protected void BindTo(InvokableCallCollection calls)
        {
            m_BoundTo = calls;
            m_BoundVersion = BaseInvokableCall.s_ListenerChanges;
            m_PersistentCount = calls.PersistentCount;
            m_RuntimeCount = calls.Count - m_PersistentCount;
            Bind(calls);
        }

        // The rest of a pass whose call at the index changed the calls, the index and the number of
        // stored listeners' calls (the first ones) being those of the calls found when the pass
        // began: the next call of the same list, then on, the calls found again at every step.
        protected void InvokeAfterChange(InvokableCallCollection calls, int persistent, int index)
        {
            int pass = index < persistent ? 0 : 1;
            for (int i = index - pass * persistent + 1; pass < 2; pass++, i = 0)
            {
                for (;; i++)
                {
                    BindIfChanged(calls);
                    if (i >= (pass == 0 ? m_PersistentCount : m_RuntimeCount))
                        break;
                    InvokeAt(calls, pass == 0 ? i : m_PersistentCount + i);
                }
            }
        }

        protected abstract void Fill(object[] boxed);

        // Finds, for each call of the collection in pass order, whether it takes the values unboxed.
        protected abstract void Bind(InvokableCallCollection calls);

        // Calls the call at the index in pass order with the current values: a plain listener of the
        // event's type through its delegate, another of that type unboxed, any other with the
        // argument array.
        protected abstract void InvokeAt(InvokableCallCollection calls, int index);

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

        protected override void InvokeAt(InvokableCallCollection calls, int index)
        {
            if (m_Delegates[index] != null)
                m_Delegates[index](value);
            else if (m_Typed[index] != null)
                m_Typed[index].Invoke(value);
            else
                calls.At(index).Invoke(Boxed());
        }

        internal override void InvokeAll(InvokableCallCollection calls)
        {
            Invoke(value, calls);
        }

        // Takes the values, then makes the pass InvokeAll describes.
        internal void Invoke(T0 arg0, InvokableCallCollection calls)
        {
            Set(arg0);
            int version = BaseInvokableCall.s_ListenerChanges;
            if (m_BoundVersion != version || m_BoundTo != calls)
                BindTo(calls);
            EventAction<T0>[] delegates = m_Delegates;
            int persistent = m_PersistentCount;
            for (int i = 0; i < delegates.Length; i++)
            {
                EventAction<T0> plain = delegates[i];
                if (plain != null)
                    plain(value);
                else
                    InvokeAt(calls, i);
                // A listener changed calls, or an invoke inside it found those of another collection.
                if (version != BaseInvokableCall.s_ListenerChanges || m_BoundTo != calls)
                {
                    InvokeAfterChange(calls, persistent, i);
                    return;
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

        protected override void InvokeAt(InvokableCallCollection calls, int index)
        {
            if (m_Delegates[index] != null)
                m_Delegates[index](m_Arg0, m_Arg1);
            else if (m_Typed[index] != null)
                m_Typed[index].Invoke(m_Arg0, m_Arg1);
            else
                calls.At(index).Invoke(Boxed());
        }

        internal override void InvokeAll(InvokableCallCollection calls)
        {
            Invoke(m_Arg0, m_Arg1, calls);
        }

        // Takes the values, then makes the pass InvokeAll describes.
        internal void Invoke(T0 arg0, T1 arg1, InvokableCallCollection calls)
        {
            Set(arg0, arg1);
            int version = BaseInvokableCall.s_ListenerChanges;
            if (m_BoundVersion != version || m_BoundTo != calls)
                BindTo(calls);
            EventAction<T0, T1>[] delegates = m_Delegates;
            int persistent = m_PersistentCount;
            for (int i = 0; i < delegates.Length; i++)
            {
                EventAction<T0, T1> plain = delegates[i];
                if (plain != null)
                    plain(m_Arg0, m_Arg1);
                else
                    InvokeAt(calls, i);
                // A listener changed calls, or an invoke inside it found those of another collection.
                if (version != BaseInvokableCall.s_ListenerChanges || m_BoundTo != calls)
                {
                    InvokeAfterChange(calls, persistent, i);
                    return;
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

        protected override void InvokeAt(InvokableCallCollection calls, int index)
        {
            if (m_Delegates[index] != null)
                m_Delegates[index](m_Arg0, m_Arg1, m_Arg2);
            else if (m_Typed[index] != null)
                m_Typed[index].Invoke(m_Arg0, m_Arg1, m_Arg2);
            else
                calls.At(index).Invoke(Boxed());
        }

        internal override void InvokeAll(InvokableCallCollection calls)
        {
            Invoke(m_Arg0, m_Arg1, m_Arg2, calls);
        }

        // Takes the values, then makes the pass InvokeAll describes.
        internal void Invoke(T0 arg0, T1 arg1, T2 arg2, InvokableCallCollection calls)
        {
            Set(arg0, arg1, arg2);
            int version = BaseInvokableCall.s_ListenerChanges;
            if (m_BoundVersion != version || m_BoundTo != calls)
                BindTo(calls);
            EventAction<T0, T1, T2>[] delegates = m_Delegates;
            int persistent = m_PersistentCount;
            for (int i = 0; i < delegates.Length; i++)
            {
                EventAction<T0, T1, T2> plain = delegates[i];
                if (plain != null)
                    plain(m_Arg0, m_Arg1, m_Arg2);
                else
                    InvokeAt(calls, i);
                // A listener changed calls, or an invoke inside it found those of another collection.
                if (version != BaseInvokableCall.s_ListenerChanges || m_BoundTo != calls)
                {
                    InvokeAfterChange(calls, persistent, i);
                    return;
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

        protected override void InvokeAt(InvokableCallCollection calls, int index)
        {
            if (m_Delegates[index] != null)
                m_Delegates[index](m_Arg0, m_Arg1, m_Arg2, m_Arg3);
            else if (m_Typed[index] != null)
                m_Typed[index].Invoke(m_Arg0, m_Arg1, m_Arg2, m_Arg3);
            else
                calls.At(index).Invoke(Boxed());
        }

        internal override void InvokeAll(InvokableCallCollection calls)
        {
            Invoke(m_Arg0, m_Arg1, m_Arg2, m_Arg3, calls);
        }

        // Takes the values, then makes the pass InvokeAll describes.
        internal void Invoke(T0 arg0, T1 arg1, T2 arg2, T3 arg3, InvokableCallCollection calls)
        {
            Set(arg0, arg1, arg2, arg3);
            int version = BaseInvokableCall.s_ListenerChanges;
            if (m_BoundVersion != version || m_BoundTo != calls)
                BindTo(calls);
            EventAction<T0, T1, T2, T3>[] delegates = m_Delegates;
            int persistent = m_PersistentCount;
            for (int i = 0; i < delegates.Length; i++)
            {
                EventAction<T0, T1, T2, T3> plain = delegates[i];
                if (plain != null)
                    plain(m_Arg0, m_Arg1, m_Arg2, m_Arg3);
                else
                    InvokeAt(calls, i);
                // A listener changed calls, or an invoke inside it found those of another collection.
                if (version != BaseInvokableCall.s_ListenerChanges || m_BoundTo != calls)
                {
                    InvokeAfterChange(calls, persistent, i);
                    return;
                }
            }
        }
    }
}
