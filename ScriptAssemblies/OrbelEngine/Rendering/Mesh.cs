using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // The primitive kind of a sub-mesh's indices; the codes cross to the engine unchanged.
    public enum MeshTopology
    {
        Triangles = 0,
        TriangleStrip = 1,
        Quads = 2,
        Lines = 3,
        LineStrip = 4,
        Points = 5,
    }

    // Geometry: vertex channels, triangles and sub-meshes.
    public partial class Mesh : Object
    {
        public Mesh()
        {
            Internal_Create(this);
        }

        // Empties the mesh but keeps its vertex layout.
        public void Clear()
        {
            Clear(true);
        }

        // The second texture coordinates under another name.
        public Vector2[] uv2Alias
        {
            get { return uv2; }
            set { uv2 = value; }
        }

        public void CombineMeshes(CombineInstance[] combine)
        {
            CombineMeshes(combine, true, true);
        }

        public void CombineMeshes(CombineInstance[] combine, bool mergeSubMeshes)
        {
            CombineMeshes(combine, mergeSubMeshes, true);
        }
    }

    // One input of Mesh.CombineMeshes: a mesh by its instance ID, one of its sub-meshes and the
    // matrix that places it. The engine reads arrays of it with exactly this layout.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct CombineInstance
    {
        private int m_MeshInstanceID;
        private int m_SubMeshIndex;
        private Matrix4x4 m_Transform;

        public Mesh mesh
        {
            get { return InternalGetMesh(m_MeshInstanceID); }
            // A wrapper whose mesh is gone counts as none.
            set { m_MeshInstanceID = value != null ? value.GetInstanceID() : 0; }
        }

        public int subMeshIndex
        {
            get { return m_SubMeshIndex; }
            set { m_SubMeshIndex = value; }
        }

        public Matrix4x4 transform
        {
            get { return m_Transform; }
            set { m_Transform = value; }
        }
    }

    // The bone influences of one vertex, with the engine's record layout: arrays of it are
    // copied to and from the engine as they lie.
    [StructLayout(LayoutKind.Sequential)]
    public struct BoneWeight
    {
        private float m_Weight0;
        private float m_Weight1;
        private float m_Weight2;
        private float m_Weight3;
        private int m_BoneIndex0;
        private int m_BoneIndex1;
        private int m_BoneIndex2;
        private int m_BoneIndex3;

        public float weight0 { get { return m_Weight0; } set { m_Weight0 = value; } }
        public float weight1 { get { return m_Weight1; } set { m_Weight1 = value; } }
        public float weight2 { get { return m_Weight2; } set { m_Weight2 = value; } }
        public float weight3 { get { return m_Weight3; } set { m_Weight3 = value; } }
        public int boneIndex0 { get { return m_BoneIndex0; } set { m_BoneIndex0 = value; } }
        public int boneIndex1 { get { return m_BoneIndex1; } set { m_BoneIndex1 = value; } }
        public int boneIndex2 { get { return m_BoneIndex2; } set { m_BoneIndex2 = value; } }
        public int boneIndex3 { get { return m_BoneIndex3; } set { m_BoneIndex3 = value; } }

        private Vector4 Weights
        {
            get { return new Vector4(m_Weight0, m_Weight1, m_Weight2, m_Weight3); }
        }

        private bool SameBones(BoneWeight other)
        {
            return m_BoneIndex0 == other.m_BoneIndex0 && m_BoneIndex1 == other.m_BoneIndex1 && m_BoneIndex2 == other.m_BoneIndex2 &&
                   m_BoneIndex3 == other.m_BoneIndex3;
        }

        public override int GetHashCode()
        {
            return m_BoneIndex0 ^ (m_BoneIndex1 << 2) ^ (m_BoneIndex2 >> 2) ^ (m_BoneIndex3 >> 1) ^ (FloatBits.Of(m_Weight0) << 5) ^
                   (FloatBits.Of(m_Weight1) << 4) ^ (FloatBits.Of(m_Weight2) >> 4) ^ (FloatBits.Of(m_Weight3) >> 3);
        }

        // Exact: the same bones and exactly the same weights.
        public override bool Equals(object other)
        {
            if (!(other is BoneWeight))
                return false;
            BoneWeight rhs = (BoneWeight)other;
            return SameBones(rhs) && Weights.Equals((object)rhs.Weights);
        }

        // The same bones and weights within the vectors' tolerance.
        public static bool operator ==(BoneWeight lhs, BoneWeight rhs)
        {
            return lhs.SameBones(rhs) && lhs.Weights == rhs.Weights;
        }

        public static bool operator !=(BoneWeight lhs, BoneWeight rhs)
        {
            return !(lhs == rhs);
        }
    }

    // The component that gives a game object its mesh.
    public partial class MeshFilter : Component
    {
    }
}
