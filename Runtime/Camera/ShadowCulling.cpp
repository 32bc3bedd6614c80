#include "Camera/ShadowCulling.h"

#include "Foundation/Math/CullingGeometry.h"

bool IsInShadowRange(const ShadowCullContext& context, const AABB& box)
{
    if (!context.useSphere)
        return TestPlanesAABB(box, &context.shadowRangePlanes[5], 1);
    if (SqrMagnitude(box.m_Center - context.sphereCenter) < context.sphereRadiusSqr)
        return true;
    return IntersectAABBSphere(box, Sphere{context.sphereCenter, context.sphereRadius});
}
