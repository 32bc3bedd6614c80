namespace OrbelEngine.Events
{
    // A one-argument event's argument: the value of the latest invoke and the event's one argument
    // array, refilled from it only when a listener that takes the array comes after a change.
    public sealed class EventArgument<T0>
    {
        public T0 value;
        readonly object[] m_Boxed = new object[1];
        int m_Version;
        int m_BoxedVersion = -1;

        public void Set(T0 arg0)
        {
            value = arg0;
            m_Version++;
        }

        public object[] Boxed()
        {
            if (m_BoxedVersion != m_Version)
            {
                m_Boxed[0] = value;
                m_BoxedVersion = m_Version;
            }
            return m_Boxed;
        }
    }
}
