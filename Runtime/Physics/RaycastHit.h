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

// The texture coordinate of a hit, as the hit collider gives it (Collider::GetRaycastTextureCoord):
// on a mesh collider the barycentric mix (1 - u - v, u, v) of the hit triangle's coordinates of the
// mesh's first set (channel 0) or second set (channel 1, the first when the mesh has none); (0, 0)
// for a null collider, a mesh without a first set, no such triangle, and the kinds without
// coordinates.
Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& uv, const Vector3f& point, uint32_t face, int channel);
