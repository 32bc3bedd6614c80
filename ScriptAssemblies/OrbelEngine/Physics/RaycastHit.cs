namespace OrbelEngine
{
    // What a ray or cast hit, in the engine's hit layout: point, normal, triangle index, distance,
    // barycentric (u, v) and collider.
    public partial struct RaycastHit
    {
        // Written by the engine.
#pragma warning disable 0649
        private Vector3 m_Point;
        private Vector3 m_Normal;
        private int m_FaceID;
        private float m_Distance;
        private Vector2 m_UV;
        private Collider m_Collider;
#pragma warning restore 0649

        public Vector3 point { get { return m_Point; } set { m_Point = value; } }
        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }
        public int triangleIndex { get { return m_FaceID; } }
        public Collider collider { get { return m_Collider; } }

        public Vector3 barycentricCoordinate
        {
            get { return new Vector3(1.0f - (m_UV.y + m_UV.x), m_UV.x, m_UV.y); }
            set { m_UV = new Vector2(value.x, value.y); }
        }

        public Vector2 textureCoord { get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 0); } }
        public Vector2 textureCoord2 { get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 1); } }
        public Vector2 textureCoord1 { get { return textureCoord2; } }
        // The second texture coordinate set; with renderers it takes their lightmap tiling and offset.
        public Vector2 lightmapCoord { get { return textureCoord2; } }

        public Rigidbody rigidbody
        {
            get { return m_Collider != null ? m_Collider.attachedRigidbody : null; }
        }

        public Transform transform
        {
            get
            {
                Rigidbody body = rigidbody;
                if (body != null)
                    return body.transform;
                if (m_Collider != null)
                    return m_Collider.transform;
                return null;
            }
        }

        private static Vector2 CalculateRaycastTexCoord(Collider collider, Vector2 uv, Vector3 point, int face, int textureChannel)
        {
            Vector2 result;
            INTERNAL_CALL_CalculateRaycastTexCoord(collider, ref uv, ref point, face, textureChannel, out result);
            return result;
        }
    }
}
