namespace OrbelEngine
{
    // One contact point of a 2D collision, from the receiver's side.
    public struct ContactPoint2D
    {
        // Written by the engine.
#pragma warning disable 0649
        private Vector2 m_Point;
        private Vector2 m_Normal;
        private Collider2D m_Collider;
        private Collider2D m_OtherCollider;
#pragma warning restore 0649

        public Vector2 point { get { return m_Point; } }
        // From the other collider towards the receiver.
        public Vector2 normal { get { return m_Normal; } }
        public Collider2D collider { get { return m_Collider; } }
        public Collider2D otherCollider { get { return m_OtherCollider; } }
    }

    // What 2D collision messages hand to scripts: the other party, the contact points and the
    // receiver's velocity relative to the other. Made by the engine.
    public class Collision2D
    {
        // Written by the engine.
#pragma warning disable 0649
        private Rigidbody2D m_Rigidbody;
        private Collider2D m_Collider;
        private ContactPoint2D[] m_Contacts;
        private Vector2 m_RelativeVelocity;
#pragma warning restore 0649

        public Rigidbody2D rigidbody { get { return m_Rigidbody; } }
        public Collider2D collider { get { return m_Collider; } }
        public ContactPoint2D[] contacts { get { return m_Contacts; } }
        public Vector2 relativeVelocity { get { return m_RelativeVelocity; } }
        public Transform transform { get { return rigidbody != null ? rigidbody.transform : collider.transform; } }
        public GameObject gameObject { get { return rigidbody != null ? rigidbody.gameObject : collider.gameObject; } }
    }
}
