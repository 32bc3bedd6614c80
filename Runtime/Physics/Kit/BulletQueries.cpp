/*
 * Turns Bullet's ray, sweep, contact and bounds tests into hits and shape lists of the kit. A
 * query usually builds a callback and hands it to Bullet, which asks needsCollision about each
 * broadphase candidate and then reports contacts to addSingleResult. There the library result is
 * mapped back to an engine shape and filtered again, since one body can hold several shapes with
 * different groups and flags. The fraction a ray or sweep callback keeps tells Bullet how far the
 * query still reaches, so it decides between first, closest and collected hits. The bounds query
 * goes to the broadphase directly and compares boxes alone.
 */
#include "Physics/Kit/BulletKit.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace
{
// The shape a query result names (a trigger's own, the body's direct shape, or a compound
// child), and the triangle hit when it is a mesh (else -1).
BulletShape* QueriedShape(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info, const btVector3& worldPoint,
                          int& triangle)
{
    // Set before the early returns, so a caller reads -1 whenever no triangle is known.
    triangle = -1;
    const ObjectSide side = SideOf(object);
    if (side.trigger != nullptr)
    {
        // The index in the local info is read only for a mesh; a convex trigger keeps -1.
        if (info != nullptr && side.trigger->IsConcave())
            triangle = info->m_triangleIndex;
        return side.trigger;
    }
    if (side.actor == nullptr)
        return nullptr;
    // Bullet gives no local info when a plain convex shape is hit, so there is no child or
    // triangle to look up.
    if (info == nullptr)
        return side.actor->ShapeOfChild(-1);
    return side.actor->ShapeOfFeature(info->m_shapePart, info->m_triangleIndex, worldPoint, triangle);
}

// The engine shape of a library shape in a contact test: triangles of meshes stand for their mesh.
BulletShape* ContactShape(const btCollisionObjectWrapper* wrapper)
{
    // Bullet wraps a single mesh triangle in a temporary shape without a user pointer, whose
    // parent wrapper holds the mesh. Going upwards and stopping at the first user pointer also
    // finds a compound's child before the compound itself.
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
        if (BulletShape* shape = static_cast<BulletShape*>(wrapper->getCollisionShape()->getUserPointer()))
            return shape;
    return nullptr;
}

bool InMask(const BulletShape& shape, uint32_t mask)
{
    // Bit n of the mask stands for group n: group 3 with mask 0x8 gives 8 >> 3 = 1, a match. The
    // group must stay below 32, as a wider shift of a 32-bit value is undefined.
    return ((mask >> shape.GetGroup()) & 1u) != 0;
}

// Rays and sweeps pass shapes that have the raycast-disable flag.
bool RayMayHit(const BulletShape& shape, uint32_t mask)
{
    return InMask(shape, mask) && !(shape.GetFlags() & kKitShapeDisableRaycasting);
}

// The caller's mask against the object's groups, one way: the object's own mask plays no part.
bool ProxyInMask(const btBroadphaseProxy* proxy, uint32_t mask, bool rays, const BulletActor* skip)
{
    // One shared bit is enough here. It only rules out whole objects early; the callbacks test the
    // group of the single shape that was hit later on.
    if (!(uint32_t(proxy->m_collisionFilterGroup) & mask))
        return false;
    const ObjectSide side = SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (side.actor == nullptr || side.actor == skip)
        return false;
    // A trigger object stands for one shape, so its flag can be judged at once. For a body the
    // flag may differ between shapes and has to wait for the actual hit.
    return !(rays && side.trigger != nullptr && (side.trigger->GetFlags() & kKitShapeDisableRaycasting));
}

float QueryLength(float distance)
{
    // An infinite distance is cut to the limit; otherwise the end point would be infinite, or NaN
    // on an axis where the direction is zero (0 * infinity). fmin also picks the limit when the
    // distance is NaN.
    return std::fmin(distance, kKitMaxQueryDistance);
}

btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace)
{
    // Bullet says per result which space the normal is in. A local one needs the rotation alone,
    // not the translation.
    const btVector3 world = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    // A zero normal is returned as it is, because normalizing it would divide by zero.
    return world.length2() > 0.0f ? world.normalized() : world;
}

// Selects what a ray does after an accepted hit: end at once, shorten itself to that hit, or go on
// at full length.
enum QueryMode
{
    kAnyHit,
    kClosestHit,
    kEveryHit,
};

// Collects the results of one ray. The hit list must be given for kEveryHit and is not touched in
// the other modes, which leave their result in closest. The direction should have unit length, or
// the reported distance is not a world distance.
class KitRayCallback final : public btCollisionWorld::RayResultCallback
{
public:
    // With an actor to skip, the ray meets solid shapes of the others only.
    KitRayCallback(const btVector3& origin, const btVector3& direction, float length, uint32_t mask, QueryMode mode, KitHitList* hits,
                   const BulletActor* skip = nullptr)
        : m_Origin(origin), m_Direction(direction), m_Length(length), m_Mask(mask), m_Mode(mode), m_Hits(hits), m_Skip(skip)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!ProxyInMask(proxy, m_Mask, true, m_Skip))
            return false;
        // Trigger objects are dropped here only when an actor is skipped; plain scene rays do meet
        // triggers.
        return m_Skip == nullptr || SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)).trigger == nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // The fraction runs from 0 at the origin to 1 at the end: 0.25 on a ray of length 40 is a
        // distance of 10.
        const float distance = result.m_hitFraction * m_Length;
        const btVector3 point = m_Origin + m_Direction * distance;
        int triangle;
        BulletShape* shape = QueriedShape(result.m_collisionObject, result.m_localShapeInfo, point, triangle);
        // Returning the fraction unchanged keeps the ray's reach, so a refused shape does not hide
        // what lies behind it.
        if (shape == nullptr || !RayMayHit(*shape, m_Mask) || (m_Skip != nullptr && !shape->IsSolid()))
            return m_closestHitFraction;
        // A result beyond the best one so far must not replace it. At an equal fraction the later
        // result wins.
        if (m_Mode == kClosestHit && result.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        KitRaycastHit hit;
        hit.shape = shape;
        hit.distance = distance;
        hit.point = FromBullet(point);
        hit.normal = FromBullet(WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace));
        shape->FillTriangleHit(triangle, true, hit);
        // The base class's hasHit looks at this member, so it is set for accepted hits only.
        m_collisionObject = result.m_collisionObject;
        switch (m_Mode)
        {
        // The reach stays at full length, so hits arrive in Bullet's visiting order, not by
        // distance, and a mesh can appear once for each triangle the ray crosses.
        case kEveryHit:
            m_Hits->push_back(hit);
            return m_closestHitFraction;
        case kAnyHit:
            // The first hit answers the question: nothing further along is needed.
            closest = hit;
            // Bullet's world ray test stops visiting objects once this member is zero, while the
            // returned zero cuts short the triangles of the current mesh.
            m_closestHitFraction = 0.0f;
            return 0.0f;
        default:
            closest = hit;
            // Both the member and the return value shorten the ray, so Bullet can discard anything
            // farther away.
            m_closestHitFraction = result.m_hitFraction;
            return result.m_hitFraction;
        }
    }

    KitRaycastHit closest;

private:
    btVector3 m_Origin;
    btVector3 m_Direction;
    float m_Length;
    uint32_t m_Mask;
    QueryMode m_Mode;
    KitHitList* m_Hits;
    const BulletActor* m_Skip;
};

// Collects the results of one convex sweep straight into the caller's list. The list must be empty
// at the start: in closest mode its front element is the best hit so far, and an old entry would
// compete with the new ones.
class KitSweepCallback final : public btCollisionWorld::ConvexResultCallback
{
public:
    KitSweepCallback(float length, uint32_t mask, bool all, int maxHits, KitHitList& hits, const BulletActor* skip)
        : m_Length(length), m_Mask(mask), m_All(all), m_MaxHits(maxHits), m_Hits(hits), m_Skip(skip)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!ProxyInMask(proxy, m_Mask, true, m_Skip))
            return false;
        // A body sweeps against solid shapes only.
        return m_Skip == nullptr || SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)).trigger == nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        int triangle;
        // Despite its name, m_hitPointLocal holds a world-space point in Bullet's convex sweeps,
        // so it is used without a transform.
        BulletShape* shape = QueriedShape(result.m_hitCollisionObject, result.m_localShapeInfo, result.m_hitPointLocal, triangle);
        if (shape == nullptr || !RayMayHit(*shape, m_Mask) || (m_Skip != nullptr && !shape->IsSolid()))
            return m_closestHitFraction;
        KitRaycastHit hit;
        hit.shape = shape;
        hit.point = FromBullet(result.m_hitPointLocal);
        shape->FillTriangleHit(triangle, false, hit);
        // The normal must be in world space before it is compared with the motion. Moving along
        // (0, -1, 0), a floor with normal (0, 1, 0) gives -1 and stops the sweep; a wall with
        // normal (1, 0, 0) gives 0, above -0.001, and is passed.
        const btVector3 normal = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        // A surface the sweep runs along or away from does not stop it.
        if (!m_Motion.isZero() && normal.dot(m_Motion) > -1e-3f)
            return m_closestHitFraction;
        hit.normal = FromBullet(normal);
        hit.distance = result.m_hitFraction * m_Length;
        if (m_All)
        {
            // When the list is full, further hits are dropped. Those kept are the first ones
            // reported, not necessarily the nearest.
            if (int(m_Hits.size()) < m_MaxHits)
                m_Hits.push_back(hit);
            return m_closestHitFraction;
        }
        // The comparison is strict, so of two hits at the same distance the first one reported
        // stays.
        if (m_Hits.empty() || hit.distance < m_Hits.front().distance)
        {
            m_Hits.assign(1, hit);
            m_closestHitFraction = result.m_hitFraction;
        }
        return m_closestHitFraction;
    }

private:
    float m_Length;
    uint32_t m_Mask;
    bool m_All;
    int m_MaxHits;
    KitHitList& m_Hits;
    const BulletActor* m_Skip;

public:
    // Unit direction of a sweep that passes surfaces it grazes or leaves; zero for none.
    btVector3 m_Motion = btVector3(0, 0, 0);
};

// Gathers the shapes that overlap a query object, which must outlive the callback as it is held by
// reference. Without a list it only records in found whether there was an overlap.
class KitOverlapCallback final : public btCollisionWorld::ContactResultCallback
{
public:
    KitOverlapCallback(const btCollisionObject& query, uint32_t mask, KitShapeList* shapes)
        : m_Query(query), m_Mask(mask), m_Shapes(shapes)
    {
    }

    // Passing false for rays lets shapes with the raycast-disable flag take part, and triggers
    // count as well.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyInMask(proxy, m_Mask, false, nullptr); }

    // Called for each contact point. The distance is negative when shapes penetrate, and exactly
    // zero still counts as an overlap.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int) override
    {
        // Touching bounds are not enough: the shapes must overlap.
        if (point.getDistance() > 0.0f)
            return 0.0f;
        // Bullet may pass the pair in either order, so the query is recognised by its address and
        // the other side is taken.
        const btCollisionObjectWrapper* other = wrapper0->getCollisionObject() == &m_Query ? wrapper1 : wrapper0;
        BulletShape* shape = ContactShape(other);
        if (shape == nullptr || !InMask(*shape, m_Mask))
            return 0.0f;
        found = true;
        // One pair of shapes can produce several contact points, and a mesh several triangles, so
        // a shape already listed is not added again.
        if (m_Shapes != nullptr && std::find(m_Shapes->begin(), m_Shapes->end(), shape) == m_Shapes->end())
            m_Shapes->push_back(shape);
        return 0.0f;
    }

    bool found = false;

private:
    const btCollisionObject& m_Query;
    uint32_t m_Mask;
    KitShapeList* m_Shapes;
};

// A capsule from point1 to point2 (its axis turned onto the segment), or a sphere.
struct CapsuleQueryShape
{
    // Bullet's capsule lies along Y and its height is the distance between the cap centres,
    // without the caps. Points (0, 0, 0) and (0, 2, 0) with radius 0.5 give height 2, centre (0,
    // 1, 0) and a total length of 3.
    CapsuleQueryShape(const Vector3f& point1, const Vector3f& point2, float radius)
        : sphere(radius), capsule(radius, std::max(1e-5f, Magnitude(point2 - point1)))
    {
        const btVector3 a = ToBullet(point1), b = ToBullet(point2);
        const btVector3 axis = b - a;
        pose.setIdentity();
        pose.setOrigin((a + b) * 0.5f);
        // Coinciding points leave no axis to normalize, so the sphere takes over, with no
        // rotation.
        isSphere = axis.length() <= 1e-5f;
        if (!isSphere)
            pose.setRotation(shortestArcQuat(btVector3(0, 1, 0), axis.normalized()));
    }
    static btQuaternion shortestArcQuat(const btVector3& from, const btVector3& to)
    {
        // For nearly opposite vectors the cross product is too short to give a reliable axis. A
        // half turn about X does the job because X is perpendicular to the Y axis passed as from;
        // another from would need another axis.
        if (from.dot(to) < -0.999999f)
            return btQuaternion(btVector3(1, 0, 0), SIMD_PI);
        return ::shortestArcQuat(from, to);
    }
    // The reference points into this object, which must therefore live until the query has
    // finished.
    const btConvexShape& Shape() const { return isSphere ? static_cast<const btConvexShape&>(sphere) : capsule; }

    btSphereShape sphere;
    btCapsuleShape capsule;
    btTransform pose;
    bool isSphere;
};
} // namespace

// ---- shapes and actors

btTransform BulletShape::GetWorldTransform() const
{
    // The shape's own pose applies first and the actor's second; the order cannot be swapped.
    return m_Actor.GetActorTransform() * GetLibraryPose();
}

// Tests this shape alone, with no broadphase, group mask or flag check, so a shape that scene rays
// pass can still be hit here. On a miss, hit is left as it was.
bool BulletShape::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, KitRaycastHit& hit) const
{
    // The closest hit, and its triangle on a mesh.
    struct ClosestWithTriangle final : btCollisionWorld::ClosestRayResultCallback
    {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
        {
            // The base class takes each result it is given as the new closest one, so storing the
            // index on each call keeps it in step with the stored normal and fraction.
            triangle = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        int triangle = -1;
    };
    const float length = QueryLength(maxDistance);
    const btVector3 from = ToBullet(origin), dir = ToBullet(direction);
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), from + dir * length);
    const btCollisionObject* object = m_TriggerObject != nullptr ? m_TriggerObject : m_Actor.GetBody();
    ClosestWithTriangle callback(start.getOrigin(), end.getOrigin());
    btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(object), m_Shape, GetWorldTransform(), callback);
    if (!callback.hasHit())
        return false;
    // Starts from a fresh hit, so nothing from an earlier query remains in the caller's structure.
    hit = KitRaycastHit();
    hit.shape = const_cast<BulletShape*>(this);
    hit.distance = callback.m_closestHitFraction * length;
    hit.point = FromBullet(from + dir * hit.distance);
    hit.normal = FromBullet(callback.m_hitNormalWorld.length2() > 0.0f ? callback.m_hitNormalWorld.normalized() : callback.m_hitNormalWorld);
    // On a convex shape the index has no meaning as a triangle, so -1 is passed instead.
    FillTriangleHit(IsConcave() ? callback.triangle : -1, true, hit);
    return true;
}

// Sweeps each solid convex shape of the actor through the world on its own and merges the results.
// The actor itself is skipped, and so are all triggers, because the callback was given an actor to
// skip.
bool BulletActor::Sweep(const Vector3f& direction, float distance, bool all, int maxHits, KitHitList& hits) const
{
    hits.clear();
    const float length = QueryLength(distance);
    const btVector3 offset = ToBullet(direction) * length;
    for (const BulletShape* shape : m_Shapes)
    {
        // Only convex shapes sweep.
        if (!shape->IsSolid() || shape->IsConcave())
            continue;
        const btTransform from = shape->GetWorldTransform();
        btTransform to = from;
        // Only the origin moves; the rotation stays the same over the whole sweep.
        to.setOrigin(from.getOrigin() + offset);
        // Each shape needs its own empty list, since the callback compares new hits with the front
        // element. The merge below then compares across shapes.
        KitHitList found;
        KitSweepCallback callback(length, 0xFFFFFFFFu, all, maxHits, found, this);
        // The cast relies on concave shapes having been filtered out above.
        m_Scene.GetWorld().convexSweepTest(static_cast<const btConvexShape*>(shape->GetLibraryShape()), from, to, callback);
        for (const KitRaycastHit& hit : found)
        {
            if (!all)
            {
                if (hits.empty() || hit.distance < hits.front().distance)
                    hits.assign(1, hit);
                continue;
            }
            // The actor moves as one: a shape it meets with several of its own is reported once,
            // at the nearest meeting.
            auto same = std::find_if(hits.begin(), hits.end(), [&](const KitRaycastHit& h) { return h.shape == hit.shape; });
            // If two of the actor's shapes meet the same wall at distances 3 and 2, the list keeps
            // one entry with distance 2. A repeated shape can still be improved when the list is
            // full.
            if (same != hits.end())
            {
                if (hit.distance < same->distance)
                    *same = hit;
            }
            else if (int(hits.size()) < maxHits)
                hits.push_back(hit);
        }
    }
    return !hits.empty();
}

// ---- scene queries

bool BulletScene::RaycastAny(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t mask) const
{
    const float length = QueryLength(maxDistance);
    const btVector3 from = ToBullet(origin), dir = ToBullet(direction);
    // Any accepted hit will do, so the one left in closest need not be the nearest.
    KitRayCallback callback(from, dir, length, mask, kAnyHit, nullptr);
    m_World->rayTest(from, from + dir * length, callback);
    return callback.closest.shape != nullptr;
}

bool BulletScene::RaycastClosest(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t mask,
                                 KitRaycastHit& hit) const
{
    const float length = QueryLength(maxDistance);
    const btVector3 from = ToBullet(origin), dir = ToBullet(direction);
    KitRayCallback callback(from, dir, length, mask, kClosestHit, nullptr);
    m_World->rayTest(from, from + dir * length, callback);
    if (callback.closest.shape == nullptr)
        return false;
    // The caller's hit is written only on success.
    hit = callback.closest;
    return true;
}

void BulletScene::RaycastAll(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t mask,
                             KitHitList& hits) const
{
    hits.clear();
    const float length = QueryLength(maxDistance);
    const btVector3 from = ToBullet(origin), dir = ToBullet(direction);
    KitRayCallback callback(from, dir, length, mask, kEveryHit, &hits);
    m_World->rayTest(from, from + dir * length, callback);
}

// No actor is skipped and no motion is set on the callback, so triggers and surfaces the capsule
// merely grazes are reported too.
bool BulletScene::CapsuleSweep(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                               float distance, uint32_t mask, bool all, int maxHits, KitHitList& hits) const
{
    hits.clear();
    const float length = QueryLength(distance);
    const CapsuleQueryShape query(point1, point2, radius);
    // Starts as a copy of the pose, so the capsule keeps its orientation and only the origin is
    // moved.
    btTransform to = query.pose;
    to.setOrigin(query.pose.getOrigin() + ToBullet(direction) * length);
    KitSweepCallback callback(length, mask, all, maxHits, hits, nullptr);
    m_World->convexSweepTest(&query.Shape(), query.pose, to, callback);
    return !hits.empty();
}

void BulletScene::OverlapSphere(const Vector3f& center, float radius, uint32_t mask, KitShapeList& shapes) const
{
    shapes.clear();
    // The sphere is a local that the query object points to, so it must exist until contactTest
    // returns. The query object is never added to the world.
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    KitOverlapCallback callback(query, mask, &shapes);
    m_World->contactTest(&query, callback);
}

bool BulletScene::CheckSphere(const Vector3f& center, float radius, uint32_t mask) const
{
    // Equal end points make the capsule query choose its sphere.
    return CheckCapsule(center, center, radius, mask);
}

bool BulletScene::CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, uint32_t mask) const
{
    const CapsuleQueryShape shape(point1, point2, radius);
    btCollisionObject query;
    query.setCollisionShape(const_cast<btConvexShape*>(&shape.Shape()));
    query.setWorldTransform(shape.pose);
    // A null list is enough for a yes or no answer and avoids the search for duplicates.
    KitOverlapCallback callback(query, mask, nullptr);
    m_World->contactTest(&query, callback);
    return callback.found;
}

// Compares bounding boxes, not exact geometry, so a shape can be listed although its surface does
// not reach into the box.
void BulletScene::OverlapBounds(const Vector3f& min, const Vector3f& max, uint32_t mask, bool staticOnly, int maxShapes,
                                KitShapeList& shapes) const
{
    shapes.clear();
    struct Collector final : btBroadphaseAabbCallback
    {
        Collector(const Vector3f& low, const Vector3f& high, uint32_t queryMask, bool onlyStatic, int most, KitShapeList& list)
            : min(low), max(high), mask(queryMask), staticOnly(onlyStatic), maxShapes(most), shapes(list)
        {
        }
        bool Overlaps(const BulletShape& shape) const
        {
            Vector3f low, high;
            shape.GetWorldBounds(low, high);
            // Boxes overlap when their ranges meet on all three axes; touching faces count. Ranges
            // 0 to 2 and 2 to 5 on x meet, 0 to 2 and 3 to 5 do not.
            return low.x <= max.x && high.x >= min.x && low.y <= max.y && high.y >= min.y && low.z <= max.z && high.z >= min.z;
        }
        void Add(BulletShape* shape)
        {
            // The limit is tested on each add because one actor can bring several shapes, so the
            // list cannot outgrow maxShapes whatever the broadphase does with the result of
            // process. The group and bounds are checked again since a body's proxy covers all its
            // shapes together.
            if (int(shapes.size()) < maxShapes && InMask(*shape, mask) && Overlaps(*shape))
                shapes.push_back(shape);
        }
        bool process(const btBroadphaseProxy* proxy) override
        {
            if (!(uint32_t(proxy->m_collisionFilterGroup) & mask))
                return true;
            const ObjectSide side = SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (side.actor == nullptr || (staticOnly && side.actor->HasBody()))
                return true;
            // A trigger object adds itself and a body adds just its solid shapes, so a trigger is
            // not listed a second time through its actor's body.
            if (side.trigger != nullptr)
                Add(side.trigger);
            else
                for (int i = 0; i < side.actor->GetShapeCount(); ++i)
                {
                    BulletShape* shape = static_cast<BulletShape*>(side.actor->GetShape(i));
                    if (shape->IsSolid())
                        Add(shape);
                }
            return int(shapes.size()) < maxShapes;
        }
        Vector3f min, max;
        uint32_t mask;
        bool staticOnly;
        int maxShapes;
        KitShapeList& shapes;
    } collector(min, max, mask, staticOnly, maxShapes, shapes);
    m_World->getBroadphase()->aabbTest(ToBullet(min), ToBullet(max), collector);
}

// The restriction to solid shapes comes with the actor to skip: without one, triggers can be hit
// too. The length is used as given, not clamped, and the direction should have unit length.
bool BulletScene::RaycastSolid(const btVector3& origin, const btVector3& direction, float length, uint32_t mask,
                               const BulletActor* skip, KitRaycastHit& hit) const
{
    KitRayCallback callback(origin, direction, length, mask, kClosestHit, nullptr, skip);
    // The library's default ray against convex shapes is approximate by a few millimetres; a
    // wheel standing on its ray needs the exact ground.
    callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m_World->rayTest(origin, origin + direction * length, callback);
    if (callback.closest.shape == nullptr)
        return false;
    hit = callback.closest;
    return true;
}

bool BulletScene::SweepSolidClosest(const btConvexShape& shape, const btTransform& from, const btTransform& to, uint32_t mask,
                                    const BulletActor& skip, KitRaycastHit& hit) const
{
    const btVector3 motion = to.getOrigin() - from.getOrigin();
    const float length = motion.length();
    // Without motion there is no direction, and the division below would be by zero. The answer is
    // then no hit, even if the shape already overlaps something.
    if (length <= 0.0f)
        return false;
    KitHitList hits;
    // The limit of 1 matters only when collecting all hits; in closest mode the list holds one
    // entry at most.
    KitSweepCallback callback(length, mask, false, 1, hits, &skip);
    // Unit length makes the callback's limit a cosine, independent of how far the shape moves: a
    // motion of (3, 0, 0) becomes (1, 0, 0). This is what lets a shape slide along a floor without
    // being stopped by it.
    callback.m_Motion = motion / length;
    m_World->convexSweepTest(&shape, from, to, callback);
    if (hits.empty())
        return false;
    hit = hits.front();
    return true;
}
