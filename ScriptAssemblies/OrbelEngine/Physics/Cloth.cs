namespace OrbelEngine
{
    // How far one simulated vertex of a skinned cloth may leave its skinned position, and the
    // collision sphere kept for it; the engine's layout, four floats.
    public struct ClothSkinningCoefficient
    {
        public float maxDistance;
        public float maxDistanceBias;
        public float collisionSphereRadius;
        public float collisionSphereDistance;
    }

    // The settings both cloth kinds share, and the simulated positions and normals.
    public partial class Cloth : Component
    {
        public Cloth()
        {
        }
    }

    // A free cloth in the main physics scene: pinned to colliders, pushed by forces, torn.
    public partial class InteractiveCloth : Cloth
    {
        public InteractiveCloth()
        {
        }

        public void AddForceAtPosition(Vector3 force, Vector3 position, float radius, ForceMode mode)
        {
            INTERNAL_CALL_AddForceAtPosition(ref force, ref position, radius, mode);
        }

        public void AddForceAtPosition(Vector3 force, Vector3 position, float radius)
        {
            INTERNAL_CALL_AddForceAtPosition(ref force, ref position, radius, ForceMode.Force);
        }

        public void AttachToCollider(Collider collider, bool tearable)
        {
            AttachToCollider(collider, tearable, false);
        }

        public void AttachToCollider(Collider collider)
        {
            AttachToCollider(collider, false, false);
        }
    }

    // A cloth that follows the skinned mesh of its game object within per-vertex reaches.
    public partial class SkinnedCloth : Cloth
    {
        public SkinnedCloth()
        {
        }

        public void SetEnabledFading(bool enabled)
        {
            SetEnabledFading(enabled, 0.5f);
        }
    }

    // Draws the interactive cloth of its game object.
    public partial class ClothRenderer : Renderer
    {
        public ClothRenderer()
        {
        }
    }
}
