using System.Collections;

namespace OrbelEngine
{
    // One contact point of a collision, from the receiver's side.
    public struct ContactPoint
    {
        // Written by the engine.
#pragma warning disable 0649
        private Vector3 m_Point;
        private Vector3 m_Normal;
        private Collider m_ThisCollider;
        private Collider m_OtherCollider;
#pragma warning restore 0649

        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Collider thisCollider { get { return m_ThisCollider; } }
        public Collider otherCollider { get { return m_OtherCollider; } }
    }

    // What collision messages hand to scripts: the other party, its velocity relative to the
    // receiver, and the contact points. Made by the engine.
    public class Collision : IEnumerable
    {
        // Written by the engine.
#pragma warning disable 0649
        private Vector3 m_RelativeVelocity;
        private Rigidbody m_Rigidbody;
        private Collider m_Collider;
        private ContactPoint[] m_Contacts;
#pragma warning restore 0649

        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        public Rigidbody rigidbody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }
        public ContactPoint[] contacts { get { return m_Contacts; } }

        public Transform transform
        {
            get { return rigidbody != null ? rigidbody.transform : collider.transform; }
        }

        public GameObject gameObject
        {
            get { return m_Rigidbody != null ? m_Rigidbody.gameObject : m_Collider.gameObject; }
        }

        public Component other
        {
            get { return m_Rigidbody != null ? (Component)m_Rigidbody : m_Collider; }
        }

        public IEnumerator GetEnumerator()
        {
            return contacts.GetEnumerator();
        }

        public Vector3 impactForceSum { get { return relativeVelocity; } }
        public Vector3 frictionForceSum { get { return Vector3.zero; } }
    }
}
