namespace OrbelEngine
{
    // An axis-aligned box as centre and half-size, in the engine's AABB layout.
    public partial struct Bounds
    {
        private Vector3 m_Center;
        private Vector3 m_Extents;

        public Bounds(Vector3 center, Vector3 size)
        {
            m_Center = center;
            m_Extents = size * 0.5f;
        }

        public Vector3 center { get { return m_Center; } set { m_Center = value; } }
        public Vector3 extents { get { return m_Extents; } set { m_Extents = value; } }

        public bool Contains(Vector3 point)
        {
            return INTERNAL_CALL_Internal_Contains(ref this, ref point);
        }

        public float SqrDistance(Vector3 point)
        {
            return INTERNAL_CALL_Internal_SqrDistance(ref this, ref point);
        }

        // The distance is negative when the ray starts inside the box.
        public bool IntersectRay(Ray ray, out float distance)
        {
            return INTERNAL_CALL_Internal_IntersectRay(ref ray, ref this, out distance);
        }
    }

    // A ray as origin and direction.
    public struct Ray
    {
        private Vector3 m_Origin;
        private Vector3 m_Direction;

        public Ray(Vector3 origin, Vector3 direction)
        {
            m_Origin = origin;
            m_Direction = direction.normalized;
        }

        public Vector3 origin { get { return m_Origin; } set { m_Origin = value; } }
        public Vector3 direction { get { return m_Direction; } set { m_Direction = value.normalized; } }
    }
}
