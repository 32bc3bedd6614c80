namespace OrbelEngine
{
    // The queries of the 2D world. Layer masks select layers by bit; the depth range selects
    // colliders by the z of their Transform (both ends included).
    public partial class Physics2D
    {
        public const int IgnoreRaycastLayer = 1 << 2;
        public const int DefaultRaycastLayers = ~IgnoreRaycastLayer;
        public const int AllLayers = ~0;

        // The collider containing the point with the lowest z, or null.
        public static Collider2D OverlapPoint(Vector2 point)
        {
            return OverlapPoint(point, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D OverlapPoint(Vector2 point, int layerMask)
        {
            return OverlapPoint(point, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D OverlapPoint(Vector2 point, int layerMask, float minDepth)
        {
            return OverlapPoint(point, layerMask, minDepth, float.PositiveInfinity);
        }

        public static Collider2D OverlapPoint(Vector2 point, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapPoint(ref point, layerMask, minDepth, maxDepth);
        }
    }
}
