using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // The result of the navigation queries, laid out as the engine's hit record.
    [StructLayout(LayoutKind.Sequential)]
    public struct NavMeshHit
    {
        private Vector3 m_Position;
        private Vector3 m_Normal;
        private float m_Distance;
        private int m_Mask;
        private int m_Hit;

        public Vector3 position { get { return m_Position; } set { m_Position = value; } }
        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }
        public int mask { get { return m_Mask; } set { m_Mask = value; } }
        public bool hit { get { return m_Hit != 0; } set { m_Hit = value ? 1 : 0; } }
    }

    // An agent's view of an off-mesh connection, laid out as the engine's record.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct OffMeshLinkData
    {
        private int m_Valid;
        private int m_Activated;
        private int m_InstanceID;
        private int m_LinkType;
        private Vector3 m_StartPos;
        private Vector3 m_EndPos;

        public bool valid { get { return m_Valid != 0; } }
        public bool activated { get { return m_Activated != 0; } }
        public int linkType { get { return m_LinkType; } }
        public Vector3 startPos { get { return m_StartPos; } }
        public Vector3 endPos { get { return m_EndPos; } }
        public OffMeshLink offMeshLink { get { return GetOffMeshLinkInternal(m_InstanceID); } }
    }

    // A path that owns its engine record; its corners are straightened once and kept until the
    // path is calculated again.
    public sealed partial class NavMeshPath
    {
#pragma warning disable 0169, 0649
        internal IntPtr m_Ptr;
#pragma warning restore 0169, 0649
        private Vector3[] m_Corners;

        ~NavMeshPath()
        {
            DestroyNavMeshPath();
            m_Ptr = IntPtr.Zero;
        }

        public Vector3[] corners
        {
            get
            {
                if (m_Corners == null)
                    m_Corners = CalculateCornersInternal();
                return m_Corners;
            }
        }

        public void ClearCorners()
        {
            ClearCornersInternal();
            m_Corners = null;
        }
    }

    // The scene's navigation mesh as triangles: three indices per triangle into the vertices, and
    // each triangle's navigation layer.
    public struct NavMeshTriangulation
    {
        public Vector3[] vertices;
        public int[] indices;
        public int[] layers;
    }

    // Queries over the current scene's navigation mesh.
    public sealed partial class NavMesh
    {
        public NavMesh()
        {
        }

        public static bool Raycast(Vector3 sourcePosition, Vector3 targetPosition, out NavMeshHit hit, int passableMask)
        {
            return INTERNAL_CALL_Raycast(ref sourcePosition, ref targetPosition, out hit, passableMask);
        }

        public static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int passableMask, NavMeshPath path)
        {
            path.ClearCorners();
            return CalculatePathInternal(sourcePosition, targetPosition, passableMask, path);
        }

        internal static bool CalculatePathInternal(Vector3 sourcePosition, Vector3 targetPosition, int passableMask, NavMeshPath path)
        {
            return INTERNAL_CALL_CalculatePathInternal(ref sourcePosition, ref targetPosition, passableMask, path);
        }

        public static bool FindClosestEdge(Vector3 sourcePosition, out NavMeshHit hit, int passableMask)
        {
            return INTERNAL_CALL_FindClosestEdge(ref sourcePosition, out hit, passableMask);
        }

        public static bool SamplePosition(Vector3 sourcePosition, out NavMeshHit hit, float maxDistance, int allowedMask)
        {
            return INTERNAL_CALL_SamplePosition(ref sourcePosition, out hit, maxDistance, allowedMask);
        }

        public static NavMeshTriangulation CalculateTriangulation()
        {
            NavMeshTriangulation triangulation;
            TriangulateInternal(out triangulation.vertices, out triangulation.indices, out triangulation.layers);
            return triangulation;
        }
    }
}
