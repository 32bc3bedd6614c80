#pragma once

#include "Camera/IntermediateRenderer.h"
#include "Camera/LightCulling.h"
#include "Camera/Occlusion/OcclusionQuery.h"
#include "Camera/ShadowCulling.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Plane.h"

#include <cstdint>
#include <vector>

class Camera;
class Shader;
struct CullResults;

// The renderer lists culling walks.
enum CullingListIndex
{
    kStaticRenderers = 0,
    kDynamicRenderers = 1,
    kSceneIntermediate = 2,
    kCameraIntermediate = 3,
    kTerrainRenderers = 4,
    kVisibleListCount = 5,
};

// Layer cull modes: none, planar against the far plane's normal, spherical around the camera.
enum { kLayerCullNone = 0, kLayerCullPlanar = 1, kLayerCullSpherical = 2 };

// Bits of the culling flags.
enum CullingFlags
{
    kCullFlagForceEvenIfCameraIsNotActive = 1,
    kCullFlagOcclusionCull = 2,
    kCullFlagNeedsLighting = 4,
};

struct CullingParameters
{
    Vector3f lodPosition = {0, 0, 0};
    float lodFieldOfView = 0.0f;
    float lodOrthoSize = 0.0f;
    int cameraPixelHeight = 0;
    Plane cullingPlanes[10] = {};
    int cullingPlaneCount = 0;
    uint32_t cullingMask = 0;
    float layerFarCullDistances[32] = {};
    int layerCull = kLayerCullNone;
    bool isOrthographic = false;
    Vector3f lightDir = {0, 0, 0};
    Matrix4x4f worldToClipMatrix = {};
    Vector3f position = {0, 0, 0};
};

// One list of renderers with its bounds.
struct RendererCullList
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    int count = 0;
};

struct SceneCullingParameters : CullingParameters
{
    RendererCullList renderers[kVisibleListCount];
    const uint8_t* lodMasks = nullptr;
    int lodGroupCount = 0;
    // Occlusion data is present and the cull asked for it; with it the two flags below, and all
    // three are cleared together when the occlusion query fails.
    bool useOcclusionCulling = false;
    bool occlusionForStaticObjects = false;
    bool occlusionForDynamicObjects = false;
    bool useShadowCasterCulling = false;
    bool excludeLightmappedShadowCasters = false;
    // The forward path without dual lightmaps in forward rendering.
    bool forwardWithoutDualLightmaps = false;
    // Per-renderer light lists are wanted (vertex-lit and forward drawing).
    bool needsPerObjectLights = false;
    bool cullLights = false;
    int renderPath = 1;
    // The owning cull results, and the renderer scene's occlusion data and query.
    CullResults* cullResults = nullptr;
    const OcclusionData* occlusionData = nullptr;
    OcclusionQuery* occlusionQuery = nullptr;
    std::vector<uint8_t> lodMaskStorage;
    std::vector<float> lodFadeStorage;
};

// A visible renderer with a copy of its transform information.
struct VisibleNode
{
    BaseRenderer::TransformInfo transformInfo;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
};

// What one camera's cull found. Made empty, filled by one cull, read by the render loop, then
// destroyed with the camera's render.
// What an occlusion query of one cull saw: the visible static objects (kept in the static
// list's visible indices), the visible clusters and the buffer for the other lists' boxes.
struct OcclusionCullObjects
{
    OcclusionIndexList staticObjects;
    std::vector<int> clusterStorage;
    OcclusionIndexList clusters;
    OcclusionBuffer buffer;
    OcclusionVisibility visibility;
};

struct CullResults
{
    CullResults() = default;
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    std::vector<int> visibleIndices[kVisibleListCount];
    // Made for a cull with occlusion data, else empty.
    OcclusionCullObjects occlusion;
    bool hasOcclusionVisibility = false;
    std::vector<VisibleNode> nodes;
    // The lights that reach the view, and per visible node the indices of those that reach it:
    // node i's lights are objectLightIndices[objectLightOffsets[i], objectLightOffsets[i + 1]).
    VisibleLightSet visibleLights;
    std::vector<int> objectLightIndices;
    std::vector<int> objectLightOffsets;
    // Indices of the visible lights that cast shadows this frame.
    std::vector<int> shadowedLights;
    // Filled when lights were culled.
    ShadowCullContext shadowCullContext;
    bool hasShadowCullContext = false;
    SceneCullingParameters sceneCullParameters;
    // The terrain list's storage: the terrains' tree renderers of this cull.
    std::vector<SceneNode> terrainNodes;
    std::vector<AABB> terrainBounds;
    Shader* replacementShader = nullptr;
    int replacementTagID = 0;
    bool replacementUsesTag = false;
    bool isCulled = false;
};

// What an explicit cull names: the camera, its replacement and the culling flags.
struct CullingRequest
{
    Camera* camera = nullptr;
    Shader* replacementShader = nullptr;
    int replacementTagID = 0;
    bool replacementUsesTag = false;
    int cullingFlags = 0;
};

// The frame culls of a camera: by the render manager (flags 4, or 6 with occlusion culling),
// and explicit renders (flags 5, or 7), which cull an inactive or disabled camera too.
void CullCamera(Camera& camera, CullResults& results);
void CustomCullWithReplacement(Camera& camera, Shader* replacement, const char* replacementTag, CullResults& results);
void CustomCull(const CullingRequest& request, CullResults& results);

void CalculateCullingParameters(const Camera& camera, CullingParameters& out);
// The planes of the matrix; near and far rebuilt exactly from the camera unless its view is
// custom. Answers the far-plane base (the far plane's distance is base + far).
float CalculateFarPlaneBase(const Camera& camera, Plane outPlanes[6], const Matrix4x4f& worldToClip, float farDistance, bool force);

// Empties the visible lists, with room for every entry of the parameters' renderer lists, and
// for a cull with occlusion data makes its occlusion objects, the static objects written straight
// into the static list's visible indices.
void PrepareVisibleLists(CullResults& results);
// The occlusion query's view: the parameters' world-to-clip matrix and position, and the planes
// past the first six as clip planes.
void SetupOcclusionFrustum(const SceneCullingParameters& parameters, OcclusionFrustum& out);
// The static list from the occlusion query, the other lists by the occlusion buffer's box test,
// then the layer, LOD and distance tests. A failing query clears the occlusion flags of these
// parameters and culls by planes instead.
void CullSceneWithOcclusion(SceneCullingParameters& parameters, CullResults& results);
// The shadow casters (the parameters carry the caster planes and the direction toward the light)
// that can reach what the camera's occlusion query saw, within the receiver bounds when given:
// static casters from the data, the other lists' entries as candidates.
void CullShadowCastersWithOcclusion(const SceneCullingParameters& parameters, std::vector<int> lists[kVisibleListCount],
                                    const AABB* receiverBounds = nullptr);

// The indices of the list's entries that pass the planes, then the layer, LOD and distance tests.
void CullSceneFrustum(const SceneCullingParameters& parameters, std::vector<int> outVisible[kVisibleListCount]);
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters);
void FilterVisibleNodes(const SceneCullingParameters& parameters, const RendererCullList& list, std::vector<int>& inOutVisible);
