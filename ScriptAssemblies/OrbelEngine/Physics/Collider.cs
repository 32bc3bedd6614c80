namespace OrbelEngine
{
    // The shape of a game object for collisions and queries.
    public partial class Collider : Component
    {
        public Collider()
        {
        }

        public Vector3 ClosestPointOnBounds(Vector3 position)
        {
            Vector3 result;
            INTERNAL_CALL_ClosestPointOnBounds(ref position, out result);
            return result;
        }

        public Bounds bounds
        {
            get { Bounds value; INTERNAL_get_bounds(out value); return value; }
        }

        // A ray against this collider alone; a hit names this collider.
        public bool Raycast(Ray ray, out RaycastHit hitInfo, float distance)
        {
            return Internal_Raycast(this, ray, out hitInfo, distance);
        }

        private static bool Internal_Raycast(Collider col, Ray ray, out RaycastHit hitInfo, float distance)
        {
            return INTERNAL_CALL_Internal_Raycast(col, ref ray, out hitInfo, distance);
        }
    }

    // A box around a centre, in the game object's space.
    public partial class BoxCollider : Collider
    {
        public Vector3 center
        {
            get { Vector3 value; INTERNAL_get_center(out value); return value; }
            set { INTERNAL_set_center(ref value); }
        }

        public Vector3 size
        {
            get { Vector3 value; INTERNAL_get_size(out value); return value; }
            set { INTERNAL_set_size(ref value); }
        }

        public Vector3 halfSize
        {
            get { return size * 0.5f; }
            set { size = value * 2.0f; }
        }
    }

    // A sphere around a centre, in the game object's space.
    public partial class SphereCollider : Collider
    {
        public Vector3 center
        {
            get { Vector3 value; INTERNAL_get_center(out value); return value; }
            set { INTERNAL_set_center(ref value); }
        }
    }

    // A capsule along one axis (0 x, 1 y, 2 z) of the game object's space.
    public partial class CapsuleCollider : Collider
    {
        public Vector3 center
        {
            get { Vector3 value; INTERNAL_get_center(out value); return value; }
            set { INTERNAL_set_center(ref value); }
        }
    }

    // A collider made from a mesh: its triangles, or with convex set the hull of its vertices.
    public partial class MeshCollider : Collider
    {
        public Mesh sharedMeshAlias
        {
            get { return sharedMesh; }
            set { sharedMesh = value; }
        }
    }

    // A probe: a segment hanging from its centre down the game object's -Y axis for its length.
    public partial class RaycastCollider : Collider
    {
        public Vector3 center
        {
            get { Vector3 value; INTERNAL_get_center(out value); return value; }
            set { INTERNAL_set_center(ref value); }
        }
    }
}
