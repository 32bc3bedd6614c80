#pragma once

#include "Foundation/Threads/Mutex.h"
#include "ObjectModel/ModuleInterfaces.h"

// The ray queries of physics for the modules below this one (installed as IRaycast). Batches
// may run on several job threads at once; their shape tests take one lock.
class PhysicsRaycast final : public IRaycast
{
public:
    int BatchIntersectSegments(const RaycastSegment* segments, int count, SegmentBatchHit* results, int layerMask,
                               bool staticOnly) override;
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHitRecord& hit) override;

private:
    Mutex m_Lock; // guards the kit while a batch asks its shapes
};
