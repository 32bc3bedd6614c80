namespace OrbelEngine
{
    // One hit of a 2D query. The engine fills it with the layout of its own hit record; a record
    // that hit nothing is all zero, its collider null.
    public struct RaycastHit2D
    {
        private Vector2 m_Centroid;
        private Vector2 m_Point;
        private Vector2 m_Normal;
        private float m_Distance;
        private float m_Fraction;
        // Written by the engine.
#pragma warning disable 0649
        private Collider2D m_Collider;
#pragma warning restore 0649

        // Line queries: the point; shape casts: where the cast shape was when it touched.
        public Vector2 centroid { get { return m_Centroid; } set { m_Centroid = value; } }
        public Vector2 point { get { return m_Point; } set { m_Point = value; } }
        // Out of the collider hit, towards where the query came from.
        public Vector2 normal { get { return m_Normal; } set { m_Normal = value; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }
        public float fraction { get { return m_Fraction; } set { m_Fraction = value; } }
        public Collider2D collider { get { return m_Collider; } }

        public Rigidbody2D rigidbody { get { return collider != null ? collider.attachedRigidbody : null; } }

        public Transform transform
        {
            get
            {
                Rigidbody2D body = rigidbody;
                if (body != null)
                    return body.transform;
                if (collider != null)
                    return collider.transform;
                return null;
            }
        }

        public static implicit operator bool(RaycastHit2D hit)
        {
            return hit.collider != null;
        }

        // Records without a collider order last; the others by fraction.
        public int CompareTo(RaycastHit2D other)
        {
            if (collider == null)
                return 1;
            if (other.collider == null)
                return -1;
            return fraction.CompareTo(other.fraction);
        }
    }
}
