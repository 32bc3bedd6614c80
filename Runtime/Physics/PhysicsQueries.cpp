/*
 * Answers ray, capsule and sphere queries against the main scene, and ray and sweep queries
 * against a single collider or body. Each query refuses a missing scene, shape or actor and
 * unusable numbers before it reaches the kit, so a refused query looks like a miss. Kit hits are
 * turned into RaycastHit, with the collider read from the shape's userData. The list queries
 * return references to reused lists, so a caller copies what it wants to keep before the same
 * query runs again.
 */
#include "Physics/Collider.h"
#include "Physics/FiniteChecks.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/RaycastHit.h"
#include "Physics/Rigidbody.h"

#include "Foundation/Math/Ray.h"

#include <cmath>

namespace
{
// Casts over an infinite distance are swept this far.
const float kInfiniteCastDistance = 1000000.0f;
// Limit handed to the kit by the sweeps that gather all hits; the ray query for all hits passes
// none.
const int kMaxCastHits = 128;

// A direction the kit may be given: finite and longer than 1e-5.
bool UsableDirection(const Vector3f& direction)
{
    // The length test keeps Normalize away from a zero or vanishing vector: (0, 0, 0) is refused,
    // (0, 0, 0.001) passes.
    return IsFinite(direction) && Magnitude(direction) > 1e-5f;
}

// Negative and NaN lengths are refused; infinity is allowed.
bool UsableLength(float length)
{
    // NaN fails every comparison, so this one test refuses it along with the negatives; zero
    // passes.
    return length >= 0.0f;
}

bool UsableRay(const Ray& ray, float distance)
{
    return IsFinite(ray.m_Origin) && UsableDirection(ray.m_Direction) && UsableLength(distance);
}

bool UsableCapsule(const Vector3f& point1, const Vector3f& point2, float radius)
{
    // UsableLength alone would let an infinite radius through, hence the extra isfinite. Sphere
    // queries pass their centre as both points.
    return IsFinite(point1) && IsFinite(point2) && UsableLength(radius) && std::isfinite(radius);
}

float CastLength(float distance)
{
    // Used by the sweeps only; ray queries hand infinity to the kit unchanged. Finite distances
    // are never shortened: 2000000 stays 2000000, while infinity becomes 1000000.
    return std::isinf(distance) ? kInfiniteCastDistance : distance;
}

// A reused result list, emptied by each call of its query.
RaycastHits& RaycastAllResults()
{
    static RaycastHits hits;
    return hits;
}

RaycastHits& CapsuleCastAllResults()
{
    static RaycastHits hits;
    return hits;
}

KitHitList& KitHits()
{
    // One scratch list shared by the scene queries and the body sweeps. Its content must be
    // converted or copied before another query runs, which is why no caller is ever given a
    // reference to it.
    static KitHitList hits;
    return hits;
}

void CopyHits(const KitHitList& from, RaycastHits& to)
{
    to.clear();
    to.reserve(from.size());
    for (const KitRaycastHit& hit : from)
        to.push_back(RaycastHitFromKit(hit));
}
} // namespace

RaycastHit RaycastHitFromKit(const KitRaycastHit& hit)
{
    // A hit that names no shape yields a null collider instead of a dereference.
    return {hit.point, hit.normal, hit.faceIndex, hit.distance, {hit.u, hit.v}, hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr};
}

bool PhysicsManager::RaycastTest(const Ray& ray, float distance, int layerMask)
{
    KitScene* scene = GetMainScene();
    if (scene == nullptr || !UsableRay(ray, distance))
        return false;
    // The signed mask keeps its bits in the conversion: -1 becomes 0xFFFFFFFF, every layer bit
    // set.
    return scene->RaycastAny(ray.m_Origin, Normalize(ray.m_Direction), distance, uint32_t(layerMask));
}

bool PhysicsManager::Raycast(const Ray& ray, float distance, RaycastHit& hit, int layerMask)
{
    // Cleared before the first return, so a false result always leaves a null collider; the other
    // fields of hit keep their old values then.
    hit.collider = nullptr;
    KitScene* scene = GetMainScene();
    if (scene == nullptr || !UsableRay(ray, distance))
        return false;
    KitRaycastHit found;
    if (!scene->RaycastClosest(ray.m_Origin, Normalize(ray.m_Direction), distance, uint32_t(layerMask), found))
        return false;
    hit = RaycastHitFromKit(found);
    return true;
}

const RaycastHits& PhysicsManager::RaycastAll(const Ray& ray, float distance, int layerMask)
{
    RaycastHits& hits = RaycastAllResults();
    // Emptied before the checks, so a refused query returns an empty list and not the hits of the
    // previous call.
    hits.clear();
    KitScene* scene = GetMainScene();
    if (scene == nullptr || !UsableRay(ray, distance))
        return hits;
    scene->RaycastAll(ray.m_Origin, Normalize(ray.m_Direction), distance, uint32_t(layerMask), KitHits());
    CopyHits(KitHits(), hits);
    return hits;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                                 float distance, RaycastHit& hit, int layerMask)
{
    hit.collider = nullptr;
    KitScene* scene = GetMainScene();
    if (scene == nullptr || !UsableCapsule(point1, point2, radius) || !UsableDirection(direction) || !UsableLength(distance))
        return false;
    KitHitList& found = KitHits();
    // Asks for one hit rather than all, so front() below is the whole answer; it is read only
    // after the sweep reported success.
    if (!scene->CapsuleSweep(point1, point2, radius, Normalize(direction), CastLength(distance), uint32_t(layerMask), false, 1, found))
        return false;
    hit = RaycastHitFromKit(found.front());
    return true;
}

const RaycastHits& PhysicsManager::CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                  const Vector3f& direction, float distance, int layerMask)
{
    RaycastHits& hits = CapsuleCastAllResults();
    hits.clear();
    KitScene* scene = GetMainScene();
    if (scene == nullptr || !UsableCapsule(point1, point2, radius) || !UsableDirection(direction) || !UsableLength(distance))
        return hits;
    scene->CapsuleSweep(point1, point2, radius, Normalize(direction), CastLength(distance), uint32_t(layerMask), true,
                        kMaxCastHits, KitHits());
    CopyHits(KitHits(), hits);
    return hits;
}

const std::vector<Collider*, LabelledAllocator<Collider*, kMemPhysics>>& PhysicsManager::OverlapSphere(const Vector3f& center,
                                                                                                        float radius, int layerMask)
{
    // The result list belongs to the manager: the next OverlapSphere call overwrites what an
    // earlier caller still refers to.
    m_OverlapResults.clear();
    KitScene* scene = GetMainScene();
    if (scene == nullptr || !UsableCapsule(center, center, radius))
        return m_OverlapResults;
    KitShapeList shapes;
    scene->OverlapSphere(center, radius, uint32_t(layerMask), shapes);
    // Shapes whose userData is null have no collider to report and are left out, so the result can
    // be shorter than the kit's list.
    for (KitShape* shape : shapes)
        if (Collider* collider = static_cast<Collider*>(shape->userData))
            m_OverlapResults.push_back(collider);
    return m_OverlapResults;
}

bool PhysicsManager::CheckSphere(const Vector3f& center, float radius, int layerMask)
{
    KitScene* scene = GetMainScene();
    return scene != nullptr && UsableCapsule(center, center, radius) && scene->CheckSphere(center, radius, uint32_t(layerMask));
}

bool PhysicsManager::CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, int layerMask)
{
    KitScene* scene = GetMainScene();
    return scene != nullptr && UsableCapsule(point1, point2, radius) && scene->CheckCapsule(point1, point2, radius, uint32_t(layerMask));
}

// ---- single bodies and colliders

bool Collider::Raycast(const Ray& ray, float distance, RaycastHit& hit)
{
    // Asks this collider's own shape directly, so neither the scene nor a layer mask plays a part.
    // On a miss hit stays entirely as the caller passed it.
    if (m_Shape == nullptr || !UsableRay(ray, distance))
        return false;
    KitRaycastHit found;
    if (!m_Shape->Raycast(ray.m_Origin, Normalize(ray.m_Direction), distance, found))
        return false;
    hit = RaycastHitFromKit(found);
    return true;
}

bool Rigidbody::SweepTest(const Vector3f& direction, float distance, RaycastHit& hit)
{
    hit.collider = nullptr;
    if (m_Actor == nullptr || !UsableDirection(direction) || !UsableLength(distance))
        return false;
    const float length = CastLength(distance);
    KitHitList& found = KitHits();
    if (!m_Actor->Sweep(Normalize(direction), length, false, 1, found))
        return false;
    hit = RaycastHitFromKit(found.front());
    return true;
}

const RaycastHits& Rigidbody::SweepTestAll(const Vector3f& direction, float distance)
{
    // One list for all bodies: sweeping a second body replaces the results returned for the first.
    static RaycastHits hits;
    hits.clear();
    if (m_Actor == nullptr || !UsableDirection(direction) || !UsableLength(distance))
        return hits;
    m_Actor->Sweep(Normalize(direction), CastLength(distance), true, kMaxCastHits, KitHits());
    CopyHits(KitHits(), hits);
    // Hits of this query carry no texture coordinates; whatever the conversion copied is reset to
    // zero.
    for (RaycastHit& hit : hits)
        hit.uv = {0.0f, 0.0f};
    return hits;
}
