/*
 * Serves ray queries to code that knows hits only by instance ID. A single ray goes through
 * PhysicsManager, while a batch of segments works on the main scene directly. The batch gathers
 * candidate shapes once for the bounds of all segments, then narrows them per segment by box tests
 * before casting against the shapes themselves. The nearest hit of each segment is recorded.
 */
#include "Physics/PhysicsRaycast.h"

#include "Physics/Collider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/RaycastHit.h"
#include "Physics/Rigidbody.h"

#include <cmath>

namespace
{
const int kMaxCandidates = 256;
// Widens the boxes a little, so that a flat shape or an axis-parallel segment does not give a box
// of zero thickness.
const float kInflate = 1e-5f;

RaycastHitRecord RecordOf(const Vector3f& point, const Vector3f& normal, Collider* collider)
{
    // Without an attached body the collider's ID fills the body's place too; without a collider
    // both IDs are 0.
    Rigidbody* body = collider != nullptr ? collider->GetAttachedRigidbody() : nullptr;
    const int colliderID = collider != nullptr ? collider->GetInstanceID() : 0;
    return {point, normal, colliderID, body != nullptr ? body->GetInstanceID() : colliderID};
}

bool BoxesOverlap(const Vector3f& minA, const Vector3f& maxA, const Vector3f& minB, const Vector3f& maxB)
{
    // Boxes are apart as soon as one axis separates them. Touching counts as overlap: a maximum of
    // 1 against a minimum of 1 passes.
    for (int axis = 0; axis < 3; ++axis)
        if (minA[axis] > maxB[axis] || maxA[axis] < minB[axis])
            return false;
    return true;
}
} // namespace

bool PhysicsRaycast::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHitRecord& hit)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit found;
    if (manager == nullptr || !manager->Raycast(ray, maxDistance, found, layerMask))
        return false;
    hit = RecordOf(found.point, found.normal, found.collider);
    return true;
}

int PhysicsRaycast::BatchIntersectSegments(const RaycastSegment* segments, int count, SegmentBatchHit* results, int layerMask,
                                           bool staticOnly)
{
    KitScene* scene = GetMainScene();
    if (scene == nullptr || segments == nullptr || results == nullptr || count <= 0)
        return 0;
    // The batch helpers read the segments as a plain float array with a stride of seven, so a
    // change to the struct's size must stop the build here.
    static_assert(sizeof(RaycastSegment) == 7 * sizeof(float), "a segment is seven floats");
    const float* records = reinterpret_cast<const float*>(segments);
    // The library is not safe for queries from several threads at once: one batch at a time.
    Mutex::AutoLock lock(m_Lock);
    const SegmentBatchBounds bounds = ComputeSegmentBatchBounds(records, count);
    const Vector3f low = {bounds.min[0] - kInflate, bounds.min[1] - kInflate, bounds.min[2] - kInflate};
    const Vector3f high = {bounds.max[0] + kInflate, bounds.max[1] + kInflate, bounds.max[2] + kInflate};
    KitShapeList candidates;
    scene->OverlapBounds(low, high, uint32_t(layerMask), staticOnly, kMaxCandidates, candidates);
    if (candidates.empty())
        return 0;
    // Candidate boxes as (centre, extents), inflated.
    std::vector<float, LabelledAllocator<float, kMemTempAlloc>> boxes(candidates.size() * 6);
    // Six floats per candidate, so candidate 2 starts at index 12. An axis spanning 2 to 6 is
    // stored as centre 4 and extent 2 plus the inflation.
    for (size_t c = 0; c < candidates.size(); ++c)
    {
        Vector3f min, max;
        candidates[c]->GetWorldBounds(min, max);
        for (int axis = 0; axis < 3; ++axis)
        {
            boxes[c * 6 + axis] = (min[axis] + max[axis]) * 0.5f;
            boxes[c * 6 + 3 + axis] = (max[axis] - min[axis]) * 0.5f + kInflate;
        }
    }
    // Results are packed: a segment without a hit takes no entry, and each entry carries its
    // segment's index. If only segments 1 and 3 hit, they fill results[0] and results[1]. The
    // caller provides room for up to count entries.
    int found = 0;
    for (int i = 0; i < count; ++i)
    {
        const float* record = records + i * 7;
        if (!SegmentBoxOverlapsAny(record, boxes.data(), int(candidates.size())))
            continue;
        const RaycastSegment& segment = segments[i];
        const Vector3f delta = segment.end - segment.start;
        const float length = Magnitude(delta);
        // Written as a negation so that a NaN length is skipped as well; it also guards the
        // division below.
        if (!(length > 1e-6f))
            continue;
        const Vector3f direction = delta / length;
        const Vector3f half = direction * (length * 0.5f);
        const Vector3f center = segment.start + half;
        // Box around the segment: from (0, 0, 0) to (4, 0, 0) the centre is (2, 0, 0) and the
        // extents are (2, 0, 0) plus the inflation.
        const Vector3f extents = Abs(half) + Vector3f{kInflate, kInflate, kInflate};
        float nearest = INFINITY;
        KitRaycastHit best;
        for (size_t c = 0; c < candidates.size(); ++c)
        {
            const Vector3f boxCenter = {boxes[c * 6], boxes[c * 6 + 1], boxes[c * 6 + 2]};
            const Vector3f boxExtents = {boxes[c * 6 + 3], boxes[c * 6 + 4], boxes[c * 6 + 5]};
            if (!BoxesOverlap(center - extents, center + extents, boxCenter - boxExtents, boxCenter + boxExtents))
                continue;
            KitRaycastHit hit;
            const Collider* collider = static_cast<const Collider*>(candidates[c]->userData);
            // Triggers and shapes without a collider never count as hits; the shape's ray test
            // comes last, after the cheaper checks.
            if (collider == nullptr || collider->GetIsTrigger() || !candidates[c]->Raycast(segment.start, direction, length, hit))
                continue;
            // Squared, which is enough for ordering: a hit 3 units away compares as 9. On a tie
            // the earlier candidate stays.
            const float distance = SqrMagnitude(hit.point - segment.start);
            if (distance < nearest)
            {
                nearest = distance;
                best = hit;
            }
        }
        if (best.shape != nullptr)
            results[found++] = {i, RecordOf(best.point, best.normal, static_cast<Collider*>(best.shape->userData))};
    }
    return found;
}
