#pragma once

// What one camera's cull records for the shadow work and the light culling that needs the
// shadow range: the camera's culling matrices, the eye and view direction, the shadow-range
// planes and culling sphere.

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Plane.h"
#include "Foundation/Math/Vector3.h"

#include <cstdint>
#include <vector>

class Camera;
class Light;
class Material;
class Shader;
struct AABBMinMax;
struct CullResults;
struct SceneCullingParameters;
struct SceneNode;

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

// The shadow fade values of the rendering loops: fade (1 - strength, far clip / range,
// 1 / fade length, -fade start / fade length), where the fade runs over the last fifth of the
// shadow range (or of the culling sphere's radius with stable projection); centre (sphere centre,
// 1 when the sphere is in use). Answers whether the sphere is in use.
bool CalculateShadowFadeParameters(const Camera& camera, float shadowStrength, float outFade[4], float outCenter[4]);

// The planes a shadow caster must lie inside to throw a shadow into the shadow-range volume
// (ten at most).
struct ShadowCasterPlanes
{
    enum { kMaxPlanes = 10 };
    Plane planes[kMaxPlanes];
    int count = 0;
};

// The caster culling planes of the volume's six planes (left, right, bottom, top, near, far)
// and its clip-to-world matrix, seen from a light: `lightVector` is the light's forward axis for
// a directional light, its position otherwise. Planes facing away from the light keep casters
// that lie in front of them; the silhouette edges of the volume, seen from the light, close the
// region. Corners are pulled toward the eye by the near and far scales; planes named by the
// skip mask are left out.
void CalculateShadowCasterCullPlanes(const Plane volumePlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& eye, float nearScale,
                                     float farScale, int lightType, const Vector3f& lightVector, ShadowCasterPlanes& out,
                                     const bool skip[6]);
void CalculateLightShadowCasterCullPlanes(const Plane volumePlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& eye, float nearScale,
                                          float farScale, const Light& light, ShadowCasterPlanes& out);

enum { kShadowVisibleListCount = 5 };

// Keeps in the five visible index lists (one per renderer list of the scene culling
// parameters) the renderers that can cast into the light's shadow: in the caster region, on a
// layer both the camera and the light see, within the layer's cull distance, casting shadows,
// not lightmapped when `excludeLightmapped`, and inside the light's range (point) or volume
// (spot).
void CullShadowCasters(const Light& light, const ShadowCullContext& context, bool excludeLightmapped,
                       std::vector<int> lists[kShadowVisibleListCount]);

// One material pass of a caster drawn into the map.
struct ShadowCasterPart
{
    int subsetIndex;
    int subShaderIndex;
    Shader* shader;
    Material* material;
};

// One caster of one light: its node and bounds, its parts [firstPart, endPart) and the cascades
// it is drawn into (bit i for cascade i).
struct ShadowCasterEntry
{
    const SceneNode* node;
    const AABB* worldBounds;
    int firstPart;
    int endPart;
    uint32_t splitMask;
};

typedef std::vector<ShadowCasterEntry> ShadowCasterList;
typedef std::vector<ShadowCasterPart> ShadowCasterPartList;

// Expands the culled casters into their material passes that have a shadow-caster pass (the
// replacement shader's when one is in force); for a directional light, grows the bounds of the
// casters that lie in the view.
void CollectShadowCasters(const Light& light, const ShadowCullContext& context, const std::vector<int> lists[kShadowVisibleListCount],
                          AABBMinMax& inOutInViewBounds, ShadowCasterList& outCasters, ShadowCasterPartList& outParts);

// What a cascade of a directional light's map tells caster culling.
struct ShadowSplitBounds
{
    bool enabled = false;
    Vector3f sphereCenter{0, 0, 0};
    float sphereRadius = -1e9f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
};

// Sets each caster's cascade mask: with stable projection, the cascades whose circle across
// the light the caster's circle meets; with several cascades, those whose caster planes it lies
// inside.
void CullShadowCastersPerSplit(ShadowCasterList& casters, const ShadowSplitBounds* splits, int splitCount, const Matrix4x4f& lightRotation,
                               const Vector3f& lightForward, const ShadowCullContext& context);
