#pragma once

// What one camera's cull records for the shadow work and the light culling that needs the
// shadow range: the camera's culling matrices, the eye and view direction, the shadow-range
// planes and culling sphere.

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Plane.h"
#include "Foundation/Math/Vector3.h"

class Camera;
class Shader;
struct CullResults;
struct SceneCullingParameters;

struct ShadowCullContext
{
    const Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    // World-to-clip used for culling (the camera's own unless its projection is unusual).
    Matrix4x4f shadowCullingMatrix;
    Matrix4x4f cameraWorldToClip;
    Vector3f eyePosition{0, 0, 0};
    // The camera's forward axis, unit; zero for a degenerate camera.
    Vector3f viewDirection{0, 0, 0};
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    float farPlaneBase = 0.0f;
    // Left, right, bottom, top, near, far: the far plane at the camera's far clip distance.
    Plane viewPlanes[6] = {};
    // The same with the far plane at the shadow range.
    Plane shadowRangePlanes[6] = {};
    Vector3f sphereCenter{0, 0, 0};
    float sphereRadius = 1e15f;
    float sphereRadiusSqr = 1e30f;
    bool useSphere = false;
    // min(quality shadow distance, camera far clip).
    float shadowRange = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float rangeFraction = 0.0f;
    const CullResults* cullResults = nullptr;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    const Shader* replacementShader = nullptr;
    int replacementTag = 0;
    bool useReplacementTag = false;
};

// Fills the context for the camera culled from the eye: the shadow range (the quality level's
// shadow distance, at most the camera's far clip), the culling matrices (rebuilt from the
// camera's own projection when its matrix is no ordinary view volume from the eye), the
// shadow-range and view planes and, with stable shadow projection, the culling sphere.
void SetupShadowCullContext(const Camera& camera, const Vector3f& eyePosition, const Shader* replacementShader, int replacementTag,
                            bool useReplacementTag, const SceneCullingParameters* sceneCullParameters, ShadowCullContext& out);
// With stable shadow projection: the sphere around the camera's shadow range, moved forward by
// the offset factor, and true; with close fit false and nothing written.
bool CalculateShadowSphere(const Camera& camera, Vector3f& inOutCenter, float& inOutRadius);
// How far forward the sphere moves, in parts of its radius: 0.4 x (1 - field of view / 180),
// kept in [0, 0.4].
float ShadowSphereOffsetFactor(const Camera& camera);

// Whether the box can receive shadows within the shadow range: against the shadow culling
// sphere when it is in use, else against the far shadow-range plane alone.
bool IsInShadowRange(const ShadowCullContext& context, const AABB& box);
