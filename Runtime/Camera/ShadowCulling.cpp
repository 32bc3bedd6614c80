#include "Camera/ShadowCulling.h"

#include "Camera/Camera.h"
#include "Camera/CullResults.h"

#include "ObjectModel/QualitySettings.h"

#include "Foundation/Math/CullingGeometry.h"

#include <algorithm>
#include <cstring>

namespace
{
float QualityShadowDistance()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrentShadowDistance() : 0.0f;
}

// Whether the clip-to-world matrix spans an ordinary view volume from the eye: each far corner
// lies where its near corner, pushed away from the eye by far / near, would.
bool IsViewVolumeFromEye(const Matrix4x4f& clipToWorld, const Vector3f& eye, float projectionNear, float projectionFar)
{
    if (!(projectionNear > 0.0f))
        return false;
    FrustumCorners corners;
    GetFrustumCorners(clipToWorld, corners);
    const float t = projectionFar / projectionNear;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f predicted = eye + (corners[i] - eye) * t;
        if (SqrMagnitude(predicted - corners[i + 4]) > 0.01f * SqrMagnitude(corners[i + 4] - corners[i]))
            return false;
    }
    return true;
}
} // namespace

float ShadowSphereOffsetFactor(const Camera& camera)
{
    const float f = 1.0f - camera.GetFov() / 180.0f;
    if (f < 0.0f)
        return 0.0f;
    if (f > 1.0f)
        return 0.4f;
    return 0.4f * f;
}

bool CalculateShadowSphere(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (!quality || quality->GetCurrent().shadowProjection == 0)
        return false;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Vector3f forward = -cameraToWorld.GetAxisZ();
    const float length = Magnitude(forward);
    forward = length > 1e-5f ? forward / length : Vector3f{0, 0, 0};
    center = camera.GetPosition();
    radius = std::min(QualityShadowDistance(), camera.GetFar());
    const float k = ShadowSphereOffsetFactor(camera);
    center += forward * (k * radius);
    radius *= 1.0f - k;
    return true;
}

void SetupShadowCullContext(const Camera& camera, const Vector3f& eyePosition, const Shader* replacementShader, int replacementTag,
                            bool useReplacementTag, const SceneCullingParameters* sceneCullParameters, ShadowCullContext& out)
{
    out = ShadowCullContext();
    out.camera = &camera;
    const Rectf pixels = camera.GetPixelRect();
    out.shadowRange = std::min(QualityShadowDistance(), camera.GetFar());

    // The camera looks along its negative z axis.
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f axis = cameraToWorld.GetAxisZ();
    const float length = Magnitude(axis);
    out.viewDirection = length > 1e-5f ? -(axis / length) : Vector3f{0, 0, 0};

    out.eyePosition = eyePosition;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    out.rangeFraction = out.projectionFar > 0.0f ? out.shadowRange / out.projectionFar : 0.0f;
    out.viewWidth = pixels.width;
    out.viewHeight = pixels.height;

    out.cameraWorldToClip = camera.GetCullingMatrix();
    out.shadowCullingMatrix = out.cameraWorldToClip;
    InvertMatrix4x4Full(out.shadowCullingMatrix, out.clipToWorld);
    if (!IsViewVolumeFromEye(out.clipToWorld, eyePosition, out.projectionNear, out.projectionFar))
    {
        out.shadowCullingMatrix = camera.CalculateProjectionMatrix(camera.GetNear(), camera.GetFar());
        out.shadowCullingMatrix.MultiplyInPlace(camera.GetWorldToCameraMatrix());
        InvertMatrix4x4Full(out.shadowCullingMatrix, out.clipToWorld);
    }

    out.farPlaneBase = CalculateFarPlaneBase(camera, out.shadowRangePlanes, out.shadowCullingMatrix, out.shadowRange, true);
    std::copy(std::begin(out.shadowRangePlanes), std::end(out.shadowRangePlanes), out.viewPlanes);
    out.viewPlanes[5].m_Distance = out.farPlaneBase + camera.GetFar();

    out.sphereCenter = {0, 0, 0};
    out.sphereRadius = 1e15f;
    out.useSphere = CalculateShadowSphere(camera, out.sphereCenter, out.sphereRadius);
    out.sphereRadiusSqr = out.sphereRadius * out.sphereRadius;

    std::memcpy(out.layerCullDistances, camera.GetLayerCullDistances(), sizeof(out.layerCullDistances));
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    out.replacementShader = replacementShader;
    out.replacementTag = replacementTag;
    out.useReplacementTag = useReplacementTag;
    out.sceneCullParameters = sceneCullParameters;
}

bool IsInShadowRange(const ShadowCullContext& context, const AABB& box)
{
    if (!context.useSphere)
        return TestPlanesAABB(box, &context.shadowRangePlanes[5], 1);
    if (SqrMagnitude(box.m_Center - context.sphereCenter) < context.sphereRadiusSqr)
        return true;
    return IntersectAABBSphere(box, Sphere{context.sphereCenter, context.sphereRadius});
}
