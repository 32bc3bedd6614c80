#pragma once

#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Memory/StlAllocator.h"

#include <cstdint>
#include <vector>

class Collider;
struct KitRaycastHit;

// A ray or cast hit; scripts see the same fields in the same order, the collider as a script
// object reference.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f uv;        // barycentric (u, v) in the hit triangle
    Collider* collider;
};

typedef std::vector<RaycastHit, LabelledAllocator<RaycastHit, kMemPhysics>> RaycastHits;

// A kit hit as a RaycastHit (the collider from the hit shape).
RaycastHit RaycastHitFromKit(const KitRaycastHit& hit);
