namespace OrbelEngine
{
    // A 3D half-line as origin and unit direction, in the engine's ray layout. The constructor and
    // the direction setter normalise; a direction too short to normalise becomes zero.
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

        public Vector3 GetPoint(float distance)
        {
            return m_Origin + m_Direction * distance;
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("Origin: {0}, Dir: {1}", m_Origin, m_Direction);
        }

        public string ToString(string format)
        {
            return StringFormatHelper.Format("Origin: {0}, Dir: {1}", m_Origin.ToString(format), m_Direction.ToString(format));
        }
    }

    // The same in 2D.
    public struct Ray2D
    {
        private Vector2 m_Origin;
        private Vector2 m_Direction;

        public Ray2D(Vector2 origin, Vector2 direction)
        {
            m_Origin = origin;
            m_Direction = direction.normalized;
        }

        public Vector2 origin { get { return m_Origin; } set { m_Origin = value; } }
        public Vector2 direction { get { return m_Direction; } set { m_Direction = value.normalized; } }

        public Vector2 GetPoint(float distance)
        {
            return m_Origin + m_Direction * distance;
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("Origin: {0}, Dir: {1}", m_Origin, m_Direction);
        }

        public string ToString(string format)
        {
            return StringFormatHelper.Format("Origin: {0}, Dir: {1}", m_Origin.ToString(format), m_Direction.ToString(format));
        }
    }

    // An infinite plane: the points p with Dot(normal, p) + distance = 0, in the engine's plane
    // layout. The constructors and setters normalise the normal; the normal property does not.
    public struct Plane
    {
        private Vector3 m_Normal;
        private float m_Distance;

        public Plane(Vector3 inNormal, Vector3 inPoint) : this()
        {
            SetNormalAndPosition(inNormal, inPoint);
        }

        public Plane(Vector3 inNormal, float d)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = d;
        }

        public Plane(Vector3 a, Vector3 b, Vector3 c) : this()
        {
            Set3Points(a, b, c);
        }

        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }

        // The distance comes from the normal as given, not the normalised one.
        public void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        public void Set3Points(Vector3 a, Vector3 b, Vector3 c)
        {
            m_Normal = Vector3.Normalize(Vector3.Cross(b - a, c - a));
            m_Distance = -Vector3.Dot(m_Normal, a);
        }

        // Signed: positive on the side the normal points to.
        public float GetDistanceToPoint(Vector3 inPt)
        {
            return Vector3.Dot(m_Normal, inPt) + m_Distance;
        }

        public bool GetSide(Vector3 inPt)
        {
            return Vector3.Dot(m_Normal, inPt) + m_Distance > 0f;
        }

        // A point on the plane counts as behind it.
        public bool SameSide(Vector3 inPt0, Vector3 inPt1)
        {
            float s = GetDistanceToPoint(inPt0);
            float t = GetDistanceToPoint(inPt1);
            return (s > 0f && t > 0f) || (s <= 0f && t <= 0f);
        }

        // enter is always written: 0 for a parallel ray, negative for a plane behind the origin.
        public bool Raycast(Ray ray, out float enter)
        {
            float a = Vector3.Dot(ray.direction, m_Normal);
            float num = -Vector3.Dot(ray.origin, m_Normal) - m_Distance;
            if (Mathf.Approximately(a, 0f))
            {
                enter = 0f;
                return false;
            }
            enter = num / a;
            return enter > 0f;
        }
    }
}
