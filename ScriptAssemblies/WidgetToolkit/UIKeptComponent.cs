using OrbelEngine;

// A component of one kind looked up on an object once and kept for the lookups after. A kept
// component is looked up again once it has gone; a finding of none is kept only while no
// component of the kind has been made anywhere (a component joins an object only by being made,
// and the kind counts every construction), so each lookup answers as GetComponent would.
public struct UIKeptComponent<T> where T : Component
{
    T m_Found;
    int m_MadeWhenFound;
    bool m_Looked;

    public T Get(Component owner, int madeCount)
    {
        if (m_Looked)
        {
            if (ReferenceEquals(m_Found, null))
            {
                if (m_MadeWhenFound == madeCount)
                    return null;
            }
            else if (m_Found != null)
                return m_Found;
        }
        m_Found = owner.GetComponent<T>();
        m_MadeWhenFound = madeCount;
        m_Looked = true;
        return m_Found;
    }
}
