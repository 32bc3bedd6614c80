using System.Collections.Generic;

namespace OrbelEngine
{
    // The 2D world's settings and queries. Layer masks select layers by bit; the depth range selects
    // colliders by the z of their Transform (both ends included). Left-out arguments: every layer
    // but "Ignore Raycast", every depth and an unlimited distance.
    public partial class Physics2D
    {
        public const int IgnoreRaycastLayer = 1 << 2;
        public const int DefaultRaycastLayers = ~IgnoreRaycastLayer;
        public const int AllLayers = ~0;

        // The bodies the last SetKinematicHold made kinematic.
        private static List<Rigidbody2D> heldKinematicBodies = new List<Rigidbody2D>();

        public static void IgnoreCollision(Collider2D collider1, Collider2D collider2)
        {
            IgnoreCollision(collider1, collider2, true);
        }

        public static void IgnoreLayerCollision(int layer1, int layer2)
        {
            IgnoreLayerCollision(layer1, layer2, true);
        }

        // Makes the bodies held by the last call dynamic again, then, when hold is true, makes the
        // dynamic Rigidbody2D components of the objects (and of their active children) kinematic
        // and remembers them. A remembered body that is gone since is passed over; the list is
        // emptied in any case.
        public static void SetKinematicHold(bool hold, GameObject[] objects)
        {
            List<Rigidbody2D> released = heldKinematicBodies;
            heldKinematicBodies = new List<Rigidbody2D>();
            foreach (Rigidbody2D body in released)
                if (body != null)
                    body.isKinematic = false;
            if (!hold)
                return;
            foreach (GameObject gameObject in objects)
                foreach (Rigidbody2D body in gameObject.GetComponentsInChildren<Rigidbody2D>(false))
                    if (!body.isKinematic)
                    {
                        body.isKinematic = true;
                        heldKinematicBodies.Add(body);
                    }
        }

        // The first collider along the line from start to end; a record whose collider is null when nothing is hit.
        public static RaycastHit2D Linecast(Vector2 start, Vector2 end)
        {
            return Linecast(start, end, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask)
        {
            return Linecast(start, end, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask, float minDepth)
        {
            return Linecast(start, end, layerMask, minDepth, float.PositiveInfinity);
        }

        public static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask, float minDepth, float maxDepth)
        {
            RaycastHit2D raycastHit;
            Internal_Linecast(start, end, layerMask, minDepth, maxDepth, out raycastHit);
            return raycastHit;
        }

        private static void Internal_Linecast(Vector2 start, Vector2 end, int layerMask, float minDepth, float maxDepth, out RaycastHit2D raycastHit)
        {
            INTERNAL_CALL_Internal_Linecast(ref start, ref end, layerMask, minDepth, maxDepth, out raycastHit);
        }

        // Every hit, in the order of the query; an empty array when there is none.
        public static RaycastHit2D[] LinecastAll(Vector2 start, Vector2 end)
        {
            return LinecastAll(start, end, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] LinecastAll(Vector2 start, Vector2 end, int layerMask)
        {
            return LinecastAll(start, end, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] LinecastAll(Vector2 start, Vector2 end, int layerMask, float minDepth)
        {
            return LinecastAll(start, end, layerMask, minDepth, float.PositiveInfinity);
        }

        public static RaycastHit2D[] LinecastAll(Vector2 start, Vector2 end, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_LinecastAll(ref start, ref end, layerMask, minDepth, maxDepth);
        }

        // The first hits into the caller's array (at most its length); answers how many.
        public static int LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D[] results)
        {
            return LinecastNonAlloc(start, end, results, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D[] results, int layerMask)
        {
            return LinecastNonAlloc(start, end, results, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D[] results, int layerMask, float minDepth)
        {
            return LinecastNonAlloc(start, end, results, layerMask, minDepth, float.PositiveInfinity);
        }

        public static int LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D[] results, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_LinecastNonAlloc(ref start, ref end, results, layerMask, minDepth, maxDepth);
        }

        // The first collider along the ray; a record whose collider is null when nothing is hit.
        public static RaycastHit2D Raycast(Vector2 origin, Vector2 direction)
        {
            return Raycast(origin, direction, float.PositiveInfinity, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance)
        {
            return Raycast(origin, direction, distance, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask)
        {
            return Raycast(origin, direction, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth)
        {
            return Raycast(origin, direction, distance, layerMask, minDepth, float.PositiveInfinity);
        }

        public static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth)
        {
            RaycastHit2D raycastHit;
            Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, out raycastHit);
            return raycastHit;
        }

        private static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth, out RaycastHit2D raycastHit)
        {
            INTERNAL_CALL_Internal_Raycast(ref origin, ref direction, distance, layerMask, minDepth, maxDepth, out raycastHit);
        }

        // Every hit, in the order of the query; an empty array when there is none.
        public static RaycastHit2D[] RaycastAll(Vector2 origin, Vector2 direction)
        {
            return RaycastAll(origin, direction, float.PositiveInfinity, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] RaycastAll(Vector2 origin, Vector2 direction, float distance)
        {
            return RaycastAll(origin, direction, distance, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask)
        {
            return RaycastAll(origin, direction, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth)
        {
            return RaycastAll(origin, direction, distance, layerMask, minDepth, float.PositiveInfinity);
        }

        public static RaycastHit2D[] RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_RaycastAll(ref origin, ref direction, distance, layerMask, minDepth, maxDepth);
        }

        // The first hits into the caller's array (at most its length); answers how many.
        public static int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D[] results)
        {
            return RaycastNonAlloc(origin, direction, results, float.PositiveInfinity, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D[] results, float distance)
        {
            return RaycastNonAlloc(origin, direction, results, distance, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D[] results, float distance, int layerMask)
        {
            return RaycastNonAlloc(origin, direction, results, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D[] results, float distance, int layerMask, float minDepth)
        {
            return RaycastNonAlloc(origin, direction, results, distance, layerMask, minDepth, float.PositiveInfinity);
        }

        public static int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D[] results, float distance, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_RaycastNonAlloc(ref origin, ref direction, results, distance, layerMask, minDepth, maxDepth);
        }

        // The first collider a circle swept along the direction touches; a record whose collider is null when nothing is hit.
        public static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction)
        {
            return CircleCast(origin, radius, direction, float.PositiveInfinity, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance)
        {
            return CircleCast(origin, radius, direction, distance, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask)
        {
            return CircleCast(origin, radius, direction, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask, float minDepth)
        {
            return CircleCast(origin, radius, direction, distance, layerMask, minDepth, float.PositiveInfinity);
        }

        public static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth)
        {
            RaycastHit2D raycastHit;
            Internal_CircleCast(origin, radius, direction, distance, layerMask, minDepth, maxDepth, out raycastHit);
            return raycastHit;
        }

        private static void Internal_CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth, out RaycastHit2D raycastHit)
        {
            INTERNAL_CALL_Internal_CircleCast(ref origin, radius, ref direction, distance, layerMask, minDepth, maxDepth, out raycastHit);
        }

        // Every hit, in the order of the query; an empty array when there is none.
        public static RaycastHit2D[] CircleCastAll(Vector2 origin, float radius, Vector2 direction)
        {
            return CircleCastAll(origin, radius, direction, float.PositiveInfinity, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance)
        {
            return CircleCastAll(origin, radius, direction, distance, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask)
        {
            return CircleCastAll(origin, radius, direction, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask, float minDepth)
        {
            return CircleCastAll(origin, radius, direction, distance, layerMask, minDepth, float.PositiveInfinity);
        }

        public static RaycastHit2D[] CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_CircleCastAll(ref origin, radius, ref direction, distance, layerMask, minDepth, maxDepth);
        }

        // The first hits into the caller's array (at most its length); answers how many.
        public static int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, RaycastHit2D[] results)
        {
            return CircleCastNonAlloc(origin, radius, direction, results, float.PositiveInfinity, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, RaycastHit2D[] results, float distance)
        {
            return CircleCastNonAlloc(origin, radius, direction, results, distance, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, RaycastHit2D[] results, float distance, int layerMask)
        {
            return CircleCastNonAlloc(origin, radius, direction, results, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, RaycastHit2D[] results, float distance, int layerMask, float minDepth)
        {
            return CircleCastNonAlloc(origin, radius, direction, results, distance, layerMask, minDepth, float.PositiveInfinity);
        }

        public static int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, RaycastHit2D[] results, float distance, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_CircleCastNonAlloc(ref origin, radius, ref direction, results, distance, layerMask, minDepth, maxDepth);
        }

        // The first collider a box (turned by angle degrees) swept along the direction touches; a record whose collider is null when nothing is hit.
        public static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction)
        {
            return BoxCast(origin, size, angle, direction, float.PositiveInfinity, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance)
        {
            return BoxCast(origin, size, angle, direction, distance, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance, int layerMask)
        {
            return BoxCast(origin, size, angle, direction, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance, int layerMask, float minDepth)
        {
            return BoxCast(origin, size, angle, direction, distance, layerMask, minDepth, float.PositiveInfinity);
        }

        public static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth)
        {
            RaycastHit2D raycastHit;
            Internal_BoxCast(origin, size, angle, direction, distance, layerMask, minDepth, maxDepth, out raycastHit);
            return raycastHit;
        }

        private static void Internal_BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth, out RaycastHit2D raycastHit)
        {
            INTERNAL_CALL_Internal_BoxCast(ref origin, ref size, angle, ref direction, distance, layerMask, minDepth, maxDepth, out raycastHit);
        }

        // Every hit, in the order of the query; an empty array when there is none.
        public static RaycastHit2D[] BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction)
        {
            return BoxCastAll(origin, size, angle, direction, float.PositiveInfinity, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance)
        {
            return BoxCastAll(origin, size, angle, direction, distance, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance, int layerMask)
        {
            return BoxCastAll(origin, size, angle, direction, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D[] BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance, int layerMask, float minDepth)
        {
            return BoxCastAll(origin, size, angle, direction, distance, layerMask, minDepth, float.PositiveInfinity);
        }

        public static RaycastHit2D[] BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_BoxCastAll(ref origin, ref size, angle, ref direction, distance, layerMask, minDepth, maxDepth);
        }

        // The first hits into the caller's array (at most its length); answers how many.
        public static int BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction, RaycastHit2D[] results)
        {
            return BoxCastNonAlloc(origin, size, angle, direction, results, float.PositiveInfinity, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction, RaycastHit2D[] results, float distance)
        {
            return BoxCastNonAlloc(origin, size, angle, direction, results, distance, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction, RaycastHit2D[] results, float distance, int layerMask)
        {
            return BoxCastNonAlloc(origin, size, angle, direction, results, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction, RaycastHit2D[] results, float distance, int layerMask, float minDepth)
        {
            return BoxCastNonAlloc(origin, size, angle, direction, results, distance, layerMask, minDepth, float.PositiveInfinity);
        }

        public static int BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction, RaycastHit2D[] results, float distance, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_BoxCastNonAlloc(ref origin, ref size, angle, ref direction, results, distance, layerMask, minDepth, maxDepth);
        }

        // The collider a 3D ray meets first where it crosses the collider's depth; a record whose collider is null when nothing is hit.
        public static RaycastHit2D GetRayIntersection(Ray ray)
        {
            return GetRayIntersection(ray, float.PositiveInfinity, DefaultRaycastLayers);
        }

        public static RaycastHit2D GetRayIntersection(Ray ray, float distance)
        {
            return GetRayIntersection(ray, distance, DefaultRaycastLayers);
        }

        public static RaycastHit2D GetRayIntersection(Ray ray, float distance, int layerMask)
        {
            RaycastHit2D raycastHit;
            Internal_GetRayIntersection(ray, distance, layerMask, out raycastHit);
            return raycastHit;
        }

        private static void Internal_GetRayIntersection(Ray ray, float distance, int layerMask, out RaycastHit2D raycastHit)
        {
            INTERNAL_CALL_Internal_GetRayIntersection(ref ray, distance, layerMask, out raycastHit);
        }

        // Every hit, in the order of the query; an empty array when there is none.
        public static RaycastHit2D[] GetRayIntersectionAll(Ray ray)
        {
            return GetRayIntersectionAll(ray, float.PositiveInfinity, DefaultRaycastLayers);
        }

        public static RaycastHit2D[] GetRayIntersectionAll(Ray ray, float distance)
        {
            return GetRayIntersectionAll(ray, distance, DefaultRaycastLayers);
        }

        public static RaycastHit2D[] GetRayIntersectionAll(Ray ray, float distance, int layerMask)
        {
            return INTERNAL_CALL_GetRayIntersectionAll(ref ray, distance, layerMask);
        }

        // The first hits into the caller's array (at most its length); answers how many.
        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results)
        {
            return GetRayIntersectionNonAlloc(ray, results, float.PositiveInfinity, DefaultRaycastLayers);
        }

        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results, float distance)
        {
            return GetRayIntersectionNonAlloc(ray, results, distance, DefaultRaycastLayers);
        }

        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results, float distance, int layerMask)
        {
            return INTERNAL_CALL_GetRayIntersectionNonAlloc(ref ray, results, distance, layerMask);
        }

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

        // All of them, ascending z; an empty array when there is none.
        public static Collider2D[] OverlapPointAll(Vector2 point)
        {
            return OverlapPointAll(point, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D[] OverlapPointAll(Vector2 point, int layerMask)
        {
            return OverlapPointAll(point, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D[] OverlapPointAll(Vector2 point, int layerMask, float minDepth)
        {
            return OverlapPointAll(point, layerMask, minDepth, float.PositiveInfinity);
        }

        public static Collider2D[] OverlapPointAll(Vector2 point, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapPointAll(ref point, layerMask, minDepth, maxDepth);
        }

        // The first of them into the caller's array (at most its length); answers how many.
        public static int OverlapPointNonAlloc(Vector2 point, Collider2D[] results)
        {
            return OverlapPointNonAlloc(point, results, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int OverlapPointNonAlloc(Vector2 point, Collider2D[] results, int layerMask)
        {
            return OverlapPointNonAlloc(point, results, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int OverlapPointNonAlloc(Vector2 point, Collider2D[] results, int layerMask, float minDepth)
        {
            return OverlapPointNonAlloc(point, results, layerMask, minDepth, float.PositiveInfinity);
        }

        public static int OverlapPointNonAlloc(Vector2 point, Collider2D[] results, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapPointNonAlloc(ref point, results, layerMask, minDepth, maxDepth);
        }

        // The collider overlapping the circle with the lowest z, or null.
        public static Collider2D OverlapCircle(Vector2 point, float radius)
        {
            return OverlapCircle(point, radius, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D OverlapCircle(Vector2 point, float radius, int layerMask)
        {
            return OverlapCircle(point, radius, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D OverlapCircle(Vector2 point, float radius, int layerMask, float minDepth)
        {
            return OverlapCircle(point, radius, layerMask, minDepth, float.PositiveInfinity);
        }

        public static Collider2D OverlapCircle(Vector2 point, float radius, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapCircle(ref point, radius, layerMask, minDepth, maxDepth);
        }

        // All of them, ascending z; an empty array when there is none.
        public static Collider2D[] OverlapCircleAll(Vector2 point, float radius)
        {
            return OverlapCircleAll(point, radius, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D[] OverlapCircleAll(Vector2 point, float radius, int layerMask)
        {
            return OverlapCircleAll(point, radius, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D[] OverlapCircleAll(Vector2 point, float radius, int layerMask, float minDepth)
        {
            return OverlapCircleAll(point, radius, layerMask, minDepth, float.PositiveInfinity);
        }

        public static Collider2D[] OverlapCircleAll(Vector2 point, float radius, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapCircleAll(ref point, radius, layerMask, minDepth, maxDepth);
        }

        // The first of them into the caller's array (at most its length); answers how many.
        public static int OverlapCircleNonAlloc(Vector2 point, float radius, Collider2D[] results)
        {
            return OverlapCircleNonAlloc(point, radius, results, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int OverlapCircleNonAlloc(Vector2 point, float radius, Collider2D[] results, int layerMask)
        {
            return OverlapCircleNonAlloc(point, radius, results, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int OverlapCircleNonAlloc(Vector2 point, float radius, Collider2D[] results, int layerMask, float minDepth)
        {
            return OverlapCircleNonAlloc(point, radius, results, layerMask, minDepth, float.PositiveInfinity);
        }

        public static int OverlapCircleNonAlloc(Vector2 point, float radius, Collider2D[] results, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapCircleNonAlloc(ref point, radius, results, layerMask, minDepth, maxDepth);
        }

        // The collider overlapping the box of the two corners with the lowest z, or null.
        public static Collider2D OverlapArea(Vector2 pointA, Vector2 pointB)
        {
            return OverlapArea(pointA, pointB, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask)
        {
            return OverlapArea(pointA, pointB, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask, float minDepth)
        {
            return OverlapArea(pointA, pointB, layerMask, minDepth, float.PositiveInfinity);
        }

        public static Collider2D OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapArea(ref pointA, ref pointB, layerMask, minDepth, maxDepth);
        }

        // All of them, ascending z; an empty array when there is none.
        public static Collider2D[] OverlapAreaAll(Vector2 pointA, Vector2 pointB)
        {
            return OverlapAreaAll(pointA, pointB, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D[] OverlapAreaAll(Vector2 pointA, Vector2 pointB, int layerMask)
        {
            return OverlapAreaAll(pointA, pointB, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static Collider2D[] OverlapAreaAll(Vector2 pointA, Vector2 pointB, int layerMask, float minDepth)
        {
            return OverlapAreaAll(pointA, pointB, layerMask, minDepth, float.PositiveInfinity);
        }

        public static Collider2D[] OverlapAreaAll(Vector2 pointA, Vector2 pointB, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapAreaAll(ref pointA, ref pointB, layerMask, minDepth, maxDepth);
        }

        // The first of them into the caller's array (at most its length); answers how many.
        public static int OverlapAreaNonAlloc(Vector2 pointA, Vector2 pointB, Collider2D[] results)
        {
            return OverlapAreaNonAlloc(pointA, pointB, results, DefaultRaycastLayers, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int OverlapAreaNonAlloc(Vector2 pointA, Vector2 pointB, Collider2D[] results, int layerMask)
        {
            return OverlapAreaNonAlloc(pointA, pointB, results, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static int OverlapAreaNonAlloc(Vector2 pointA, Vector2 pointB, Collider2D[] results, int layerMask, float minDepth)
        {
            return OverlapAreaNonAlloc(pointA, pointB, results, layerMask, minDepth, float.PositiveInfinity);
        }

        public static int OverlapAreaNonAlloc(Vector2 pointA, Vector2 pointB, Collider2D[] results, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapAreaNonAlloc(ref pointA, ref pointB, results, layerMask, minDepth, maxDepth);
        }
    }
}
