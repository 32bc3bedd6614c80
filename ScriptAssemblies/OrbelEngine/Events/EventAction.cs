namespace OrbelEngine.Events
{
    // The listener delegates of the events: zero to four typed arguments, no result.
    public delegate void EventAction();
    public delegate void EventAction<T0>(T0 arg0);
    public delegate void EventAction<T0, T1>(T0 arg0, T1 arg1);
    public delegate void EventAction<T0, T1, T2>(T0 arg0, T1 arg1, T2 arg2);
    public delegate void EventAction<T0, T1, T2, T3>(T0 arg0, T1 arg1, T2 arg2, T3 arg3);
}
