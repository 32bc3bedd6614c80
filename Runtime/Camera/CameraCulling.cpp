/*
 * Works out what a camera has to draw: renderers are gathered into lists, tested against planes,
 * occlusion, layers, LOD and distance, and the survivors are stored in a CullResults with the
 * lights that reach them. CullCamera and CustomCullWithReplacement build a request, and CustomCull
 * runs the steps in order. Visibility is kept as indices into the gathered lists, whose arrays
 * belong to the scene, the camera or the results, so those arrays must not change between
 * gathering and use. Shadow caster culling later reuses the occlusion data that the camera's cull
 * left in the results.
 */
#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/LODGroup.h"
#include "Camera/Light.h"
#include "Camera/LightmapSettings.h"
#include "Camera/RendererScene.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/CullingGeometry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/Renderer.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include <cmath>
#include <cstring>

namespace
{
void SendToGameObject(Component& component, const MessageIdentifier& message)
{
    MessageData data;
    component.SendMessageToGameObject(message, data);
}

// Whether some renderer of the five lists, visible or not, has a material whose shader has no
// light pre-pass subshader: the pre-pass path draws those forward, with per-object lights.
bool AnyRendererDrawnForward(const SceneCullingParameters& p)
{
    for (const RendererCullList& list : p.renderers)
        for (int i = 0; i < list.count; ++i)
        {
            // Empty renderer slots, and materials without a usable shader, do not count as
            // forward-drawn. The first shader with a negative pre-pass index settles the answer.
            const BaseRenderer* renderer = list.nodes[i].renderer;
            if (renderer == nullptr)
                continue;
            for (int m = 0; m < renderer->GetMaterialCount(); ++m)
            {
                Material* material = renderer->GetMaterial(m).Resolve();
                Shader* shader = material ? material->GetShader() : nullptr;
                Vexil::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
                if (runtime && runtime->GetPathSubShaderIndex(Vexil::kPathPrePass) < 0)
                    return true;
            }
        }
    return false;
}

// Copies each visible renderer's transform into its node. It runs before lights are matched to
// objects, which needs current bounds, and again after the will-render scripts.
void UpdateVisibleNodeTransforms(CullResults& results)
{
    for (VisibleNode& visible : results.nodes)
    {
        // Brings a moved renderer's matrix and bounds up to date first.
        visible.renderer->GetWorldAABB();
        visible.transformInfo = visible.renderer->GetTransformInfo();
    }
}

// The lights of the view, the lights of each visible renderer and the lights that cast shadows.
void CullLights(CullResults& results)
{
    const SceneCullingParameters& p = results.sceneCullParameters;
    LightCullingPlanes planes = {p.cullingPlanes, p.cullingPlaneCount, p.cullingMask};
    // Both conditions are needed. When the occlusion query fails, useOcclusionCulling is switched
    // off while hasOcclusionVisibility stays set, and the buffer must then not be used for lights.
    if (p.useOcclusionCulling && results.hasOcclusionVisibility)
    {
        planes.occlusionBuffer = &results.occlusion.buffer;
        planes.occlusionQuery = p.occlusionQuery;
        planes.visibleClusters = &results.occlusion.clusters;
    }
    FindVisibleLights(planes, results.shadowCullContext, results.visibleLights);
    UpdateVisibleNodeTransforms(results);

    // Cleared even when per-object lights are not needed, so that reused results do not carry
    // another cull's lists.
    results.objectLightIndices.clear();
    results.objectLightOffsets.clear();
    if (p.needsPerObjectLights)
    {
        const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
        const bool dualLightmaps = lightmaps && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
        results.objectLightIndices.reserve(results.nodes.size() * 3);
        results.objectLightOffsets.reserve(results.nodes.size() + 1);
        for (const VisibleNode& node : results.nodes)
        {
            // Each node records where its lights begin in the shared index array. Nodes with 2, 0
            // and 3 lights give offsets 0, 2, 2, 5, and node i owns the range from offset i up to
            // offset i + 1.
            results.objectLightOffsets.push_back(int(results.objectLightIndices.size()));
            const BaseRenderer& renderer = *node.renderer;
            const int layer = renderer.GetLayer();
            // A shift by 32 or more, or by a negative amount, is undefined, so a layer out of
            // range gives an empty mask. Layer 5 gives 32.
            const uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
            const BaseRenderer::TransformInfo& info = node.transformInfo;
            CullLightsForObject(results.visibleLights, info.worldAABB, info.localAABB, info.worldMatrix, info.invScale,
                                renderer.GetRendererType(), layerBit, renderer.IsLightmapped(), dualLightmaps, results.objectLightIndices);
        }
        // The closing offset lets the last node's range be read like the others. With no nodes the
        // array is just a single 0.
        results.objectLightOffsets.push_back(int(results.objectLightIndices.size()));
    }

    results.shadowedLights.clear();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool shadows = quality && quality->GetCurrent().shadows != 0;
    std::vector<VisibleLight>& lights = results.visibleLights.lights;
    for (int i = 0; i < int(lights.size()); ++i)
    {
        VisibleLight& entry = lights[i];
        // The two arrays refer to each other: a light holds its place in shadowedLights, or -1,
        // and shadowedLights holds the light's index. If lights 0 and 2 of three cast shadows, the
        // entries are 0, -1, 1 and shadowedLights is 0, 2.
        entry.shadowEntry = -1;
        if (shadows && entry.withinShadowRange && entry.light->GetShadows().m_Type != 0)
        {
            entry.shadowEntry = int(results.shadowedLights.size());
            results.shadowedLights.push_back(i);
        }
    }
}

// Fills the five lists: the scene's static and dynamic parts, the global and the camera's
// intermediate renderers, and the terrains' tree renderers (none without a terrain module).
void PrepareSceneCulling(Camera& camera, int cullingFlags, CullResults& results)
{
    SceneCullingParameters& p = results.sceneCullParameters;
    RendererScene* scene = GetRendererScenePtr();
    // Occlusion starts switched off and is turned on only if the caller asked for it and the scene
    // has a query object. Later steps test occlusionData to see which case applies.
    p.occlusionData = nullptr;
    p.occlusionQuery = nullptr;
    if (scene != nullptr && (cullingFlags & kCullFlagOcclusionCull) != 0 && scene->GetOcclusionQuery() != nullptr)
    {
        p.occlusionData = scene->GetOcclusionData();
        p.occlusionQuery = scene->GetOcclusionQuery();
    }
    if (scene != nullptr)
    {
        // The static list is the scene's block of baked objects whether or not this cull uses the
        // data, so its indices are the scene's handles.
        const int staticCount = scene->GetStaticObjectCount();
        p.renderers[kStaticRenderers] = {scene->GetBounds(), scene->GetNodes(), staticCount};
        // Static and dynamic objects share the scene's arrays, with the statics first. With 100
        // statics, index 0 of the dynamic list is scene node 100.
        p.renderers[kDynamicRenderers] = {scene->GetBounds() + staticCount, scene->GetNodes() + staticCount, scene->GetDynamicObjectCount()};
        IntermediateRendererList& global = scene->GetIntermediateRenderers();
        p.renderers[kSceneIntermediate] = {global.GetBounds(), global.GetNodes(), global.GetCount()};
    }
    IntermediateRendererList& own = camera.GetIntermediateRenderers();
    p.renderers[kCameraIntermediate] = {own.GetBounds(), own.GetNodes(), own.GetCount()};
    // The tree renderers are stored in the results themselves, because the list below keeps raw
    // pointers into these vectors. They must be completely filled before data() is taken and must
    // not grow afterwards.
    results.terrainNodes.clear();
    results.terrainBounds.clear();
    if (ITerrainManager* terrains = GetTerrainInterface())
        terrains->CollectTreeRenderers(results.terrainNodes, results.terrainBounds);
    p.renderers[kTerrainRenderers] = {results.terrainBounds.data(), results.terrainNodes.data(), int(results.terrainNodes.size())};
    // Needs the list counts and occlusionData set above, since it sizes the index arrays from
    // them.
    PrepareVisibleLists(results);

    CalculateCullingParameters(camera, p);
    p.useOcclusionCulling = p.occlusionData != nullptr;
    p.occlusionForStaticObjects = p.useOcclusionCulling;
    p.occlusionForDynamicObjects = p.useOcclusionCulling;
    p.cullResults = &results;
    p.cullLights = (cullingFlags & kCullFlagNeedsLighting) != 0;
    p.renderPath = camera.GetRenderingPath();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    p.forwardWithoutDualLightmaps = p.renderPath == kRenderPathForward && !(lightmaps && lightmaps->UseDualLightmapsInForward());
    // Paths other than pre-pass always need per-object lights. For pre-pass the lists are
    // searched, which is why they must be filled by now; the search is skipped for other paths.
    p.needsPerObjectLights = p.renderPath != kRenderPathPrePass || AnyRendererDrawnForward(p);

    LODGroupManager* lods = GetLODGroupManagerInstancePtr();
    // Without a LOD manager there is one group with an empty mask. A renderer that names group 0
    // then fails the LOD test, while renderers with no LOD mask are unaffected.
    const int groupCount = lods != nullptr ? lods->GetLODGroupCount() : 1;
    p.lodMaskStorage.assign(size_t(groupCount), 0);
    p.lodFadeStorage.assign(size_t(groupCount), 0.0f);
    if (lods != nullptr)
    {
        // Uses the LOD position, field of view and size that CalculateCullingParameters stored, so
        // it has to come after that call.
        LODParameters lodCamera = {p.lodPosition, p.lodFieldOfView, p.lodOrthoSize, p.isOrthographic};
        lods->ComputeLODs(lodCamera, p.lodMaskStorage.data(), p.lodFadeStorage.data());
    }
    // Points into lodMaskStorage, which must not be resized while the parameters are in use.
    p.lodMasks = p.lodMaskStorage.data();
    p.lodGroupCount = groupCount;
}

// Turns the prepared lists into visible nodes, then culls lights, then notifies the scene and the
// scripts. Lights come after the nodes because their per-object lists run parallel to
// results.nodes.
void CullScene(CullResults& results)
{
    SceneCullingParameters& p = results.sceneCullParameters;
    if (p.useOcclusionCulling)
        CullSceneWithOcclusion(p, results);
    else
        CullSceneFrustum(p, results.visibleIndices);

    std::vector<BaseRenderer*> willRender;
    size_t visibleCount = results.nodes.size();
    for (int list = 0; list < kVisibleListCount; ++list)
        visibleCount += results.visibleIndices[list].size();
    results.nodes.reserve(visibleCount);
    for (int list = 0; list < kVisibleListCount; ++list)
        for (int index : results.visibleIndices[list])
        {
            // The index counts within its own list, so it has to be looked up in the same list it
            // came from.
            const SceneNode& node = p.renderers[list].nodes[index];
            if (node.wantsWillRenderObject)
                willRender.push_back(node.renderer);
            VisibleNode visible;
            visible.renderer = node.renderer;
            visible.lodFade = 0.0f;
            results.nodes.push_back(visible);
        }
    if (p.cullLights)
        CullLights(results);

    RendererScene* scene = GetRendererScenePtr();
    if (scene != nullptr)
    {
        // The scene takes the indices as they are: static ones match its handles, and dynamic ones
        // count from the end of the static block.
        const std::vector<int>& statics = results.visibleIndices[kStaticRenderers];
        const std::vector<int>& dynamics = results.visibleIndices[kDynamicRenderers];
        scene->NotifyBecameVisible(statics.data(), int(statics.size()), dynamics.data(), int(dynamics.size()));
        // Renderer-scene changes made by the scripts are deferred until the camera has rendered.
        scene->SetPreventAddRemove(true);
        // Intermediate renderers are not Renderer components, so they must be skipped before the
        // cast. The pointers were collected beforehand, and holding back scene removals keeps the
        // visible lists in step while scripts run.
        for (BaseRenderer* renderer : willRender)
            if (renderer->GetRendererType() != kRendererIntermediate)
                SendToGameObject(*static_cast<Renderer*>(renderer), kOnWillRenderObject);
        scene->SetPreventAddRemove(false);
    }

    // Scripts run by the notices may have moved renderers.
    UpdateVisibleNodeTransforms(results);
}
} // namespace

// Empties the index lists of an earlier cull and reserves room for the case that every entry is
// visible. The renderer lists and occlusionData must already be set.
void PrepareVisibleLists(CullResults& results)
{
    const SceneCullingParameters& p = results.sceneCullParameters;
    for (int i = 0; i < kVisibleListCount; ++i)
    {
        results.visibleIndices[i].clear();
        results.visibleIndices[i].reserve(size_t(p.renderers[i].count));
    }
    // The occlusion objects of this cull: the static objects are written straight into the static
    // list's visible indices.
    results.hasOcclusionVisibility = p.occlusionData != nullptr;
    if (results.hasOcclusionVisibility)
    {
        OcclusionCullObjects& occlusion = results.occlusion;
        std::vector<int>& statics = results.visibleIndices[kStaticRenderers];
        // The query writes through a raw pointer, so the vector needs its full length now.
        // CullSceneWithOcclusion cuts it down to the number actually written.
        statics.resize(size_t(p.renderers[kStaticRenderers].count));
        occlusion.staticObjects = OcclusionIndexList(statics.data(), int(statics.size()));
        occlusion.clusterStorage.resize(size_t(p.occlusionData->GetClusterCount()));
        occlusion.clusters = OcclusionIndexList(occlusion.clusterStorage.data(), int(occlusion.clusterStorage.size()));
        occlusion.buffer.Reset();
        // Built from the addresses of members of these results, so the results must stay where
        // they are while the visibility is in use, including during later shadow caster culls.
        occlusion.visibility = OcclusionVisibility(&occlusion.staticObjects, &occlusion.buffer, &occlusion.clusters);
    }
}

// Reads the camera's planes, LOD inputs and layer distances into the parameters. Layer distances
// are stored in one of two forms, and layerCull tells IsNodeVisible which one it is reading.
void CalculateCullingParameters(const Camera& camera, CullingParameters& p)
{
    const Matrix4x4f& worldToClip = camera.GetCullingMatrix();
    p.worldToClipMatrix = worldToClip;
    p.position = camera.GetPosition();
    Plane planes[6];
    const float farBase = CalculateFarPlaneBase(camera, planes, worldToClip, camera.GetFar(), false);
    p.lodPosition = p.position;
    p.lodFieldOfView = camera.GetFov();
    p.lodOrthoSize = camera.GetOrthographicSize();
    p.cameraPixelHeight = int(camera.GetPixelRect(true).height);
    for (int i = 0; i < 6; ++i)
        p.cullingPlanes[i] = planes[i];
    p.cullingPlaneCount = 6;
    p.isOrthographic = camera.GetOrthographic();
    p.cullingMask = camera.GetCullingMask();
    const float* distances = camera.GetLayerCullDistances();
    if (camera.GetLayerCullSpherical())
    {
        // For spherical culling the distances stay as plain radii, and 0 means that the layer has
        // no limit of its own.
        std::memcpy(p.layerFarCullDistances, distances, sizeof(p.layerFarCullDistances));
        p.layerCull = kLayerCullSpherical;
    }
    else
    {
        // For planar culling each distance becomes the constant of a plane parallel to the far
        // plane. With a base of 10 and a far distance of 100, a layer distance of 50 gives 60, and
        // 0 falls back to the camera's far distance and gives 110.
        for (int i = 0; i < 32; ++i)
            p.layerFarCullDistances[i] = farBase + (distances[i] != 0.0f ? distances[i] : camera.GetFar());
        p.layerCull = kLayerCullPlanar;
    }
}

// Extracts the six planes and returns the number to which a distance from the camera is added to
// get the constant of a far plane at that distance.
float CalculateFarPlaneBase(const Camera& camera, Plane planes[6], const Matrix4x4f& worldToClip, float farDistance, bool force)
{
    ExtractProjectionPlanes(worldToClip, planes);
    // An explicit view keeps the planes of the matrix. The base is worked back from the far plane,
    // so farDistance has to be the one the matrix was built with: a constant of 110 and a far
    // distance of 100 give 10.
    if (!camera.IsImplicitWorldToCameraMatrix() && !force)
        return planes[5].m_Distance - farDistance;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Vector3f axis = cameraToWorld.GetAxisZ();
    float length = Magnitude(axis);
    // The axis is normalised so that a scaled camera still measures in world units. An axis of
    // almost no length becomes zero rather than being divided by.
    axis = length > 0.00001f ? axis / length : Vector3f{0, 0, 0};
    const Vector3f position = cameraToWorld.GetPosition();
    // The camera looks along -axis: the near plane faces away from the camera, the far plane toward it.
    planes[4] = {-axis, Dot(axis, position) - camera.GetNear()};
    // For a camera at z = 10 looking toward +Z the axis is (0, 0, -1) and the base is 10. A far
    // distance of 100 gives the constant 110, which keeps points with z up to 110.
    planes[5] = {axis, -Dot(axis, position) + farDistance};
    return -Dot(axis, position);
}

// Applies the tests that do not depend on the frustum: layer, renderer, LOD and layer distance.
// Frustum and occlusion culling both finish with it through FilterVisibleNodes.
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& p)
{
    // The range check comes first because the layer is then used as a shift count here and as an
    // array index further down.
    if (node.layer < 0 || node.layer >= 32 || (p.cullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr || node.disabled)
        return false;
    if (node.lodMask != 0)
    {
        if (node.lodIndexIntoLODGroup < 0 || node.lodIndexIntoLODGroup >= p.lodGroupCount)
            return false;
        // The node shows if its mask shares a bit with the group's active levels. A node with mask
        // 2 is hidden while the group has 1 and visible while it has 3.
        if ((p.lodMasks[node.lodIndexIntoLODGroup] & node.lodMask) == 0)
            return false;
    }
    const float distance = p.layerFarCullDistances[node.layer];
    // Measures to the centre of the bounds and ignores their size. With a distance of 50, a centre
    // 60 units away is rejected (3600 against 2500) even if the box reaches inside the sphere.
    if (p.layerCull == kLayerCullSpherical)
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - p.position) <= distance * distance;
    if (p.layerCull == kLayerCullPlanar)
    {
        // Reuses the direction of the camera's far plane with the layer's own constant, which
        // already includes the far distance for layers set to 0.
        Plane farPlane = {p.cullingPlanes[5].m_Normal, distance};
        return TestPlanesAABB(bounds, &farPlane, 1);
    }
    return true;
}

// Compacts the list in place and keeps its order. The write position never passes the read
// position, so no unread index is lost: 2, 5, 7, 9 becomes 2, 7, 9 if node 5 fails.
void FilterVisibleNodes(const SceneCullingParameters& p, const RendererCullList& list, std::vector<int>& visible)
{
    size_t kept = 0;
    for (int index : visible)
        if (IsNodeVisible(list.nodes[index], list.bounds[index], p))
            visible[kept++] = index;
    visible.resize(kept);
}

void SetupOcclusionFrustum(const SceneCullingParameters& p, OcclusionFrustum& out)
{
    out.Set(p.worldToClipMatrix.m_Data, p.position);
    // The matrix already describes the first six planes, so just the extra ones are passed on.
    // With a count of 8, planes 6 and 7 become clip planes.
    if (p.cullingPlaneCount > 6)
        out.SetClipPlanes(p.cullingPlanes + 6, p.cullingPlaneCount - 6);
}

// Takes visible statics straight from the occlusion query and tests the boxes of the other lists
// against the buffer that the query filled. If the query cannot run or fails, the whole cull falls
// back to planes.
void CullSceneWithOcclusion(SceneCullingParameters& p, CullResults& results)
{
    OcclusionCullObjects& occlusion = results.occlusion;
    OcclusionFrustum frustum;
    SetupOcclusionFrustum(p, frustum);
    p.occlusionQuery->SetOption(0, 0);
    if (!results.hasOcclusionVisibility ||
        p.occlusionQuery->QueryCamera(2, occlusion.visibility, frustum, -1.0f, 0) == kOcclusionQueryFailed)
    {
        // This camera culls by planes; others keep their occlusion.
        p.useOcclusionCulling = false;
        p.occlusionForStaticObjects = false;
        p.occlusionForDynamicObjects = false;
        // The static list still has the full length it was given for the query. Without clearing,
        // CullSceneFrustum would append its indices behind those entries.
        for (std::vector<int>& visible : results.visibleIndices)
            visible.clear();
        CullSceneFrustum(p, results.visibleIndices);
        return;
    }
    std::vector<int>& statics = results.visibleIndices[kStaticRenderers];
    // Drops the unused tail before filtering, since FilterVisibleNodes would treat it as real
    // indices.
    statics.resize(size_t(occlusion.staticObjects.GetSize()));
    FilterVisibleNodes(p, p.renderers[kStaticRenderers], statics);
    for (int list = kDynamicRenderers; list < kVisibleListCount; ++list)
    {
        const RendererCullList& renderers = p.renderers[list];
        std::vector<int>& visible = results.visibleIndices[list];
        for (int k = 0; k < renderers.count; ++k)
        {
            const AABB& bounds = renderers.bounds[k];
            if (occlusion.buffer.TestBox(bounds.GetMin(), bounds.GetMax(), 0))
                visible.push_back(k);
        }
        FilterVisibleNodes(p, renderers, visible);
    }
}

// Finds shadow casters with the occlusion visibility left by the camera's own cull, which must
// therefore have run first. Without that visibility or a query object the lists come back empty.
void CullShadowCastersWithOcclusion(const SceneCullingParameters& p, std::vector<int> lists[kVisibleListCount], const AABB* receiverBounds)
{
    for (int list = 0; list < kVisibleListCount; ++list)
        lists[list].clear();
    const CullResults* camera = p.cullResults;
    if (camera == nullptr || !camera->hasOcclusionVisibility || p.occlusionQuery == nullptr)
        return;
    // The caster planes all go to the query as clip planes.
    OcclusionFrustum frustum;
    frustum.Set(p.worldToClipMatrix.m_Data, p.position);
    frustum.SetClipPlanes(p.cullingPlanes, p.cullingPlaneCount);

    // Candidates: every entry of the lists after the static one, numbered in one range.
    int offsets[kVisibleListCount] = {};
    int total = 0;
    for (int list = kDynamicRenderers; list < kVisibleListCount; ++list)
    {
        // Each list gets the start of its range in the combined numbering. Lists of 3, 0, 2 and 4
        // entries start at 0, 3, 3 and 5, for a total of 9.
        offsets[list] = total;
        total += p.renderers[list].count;
    }
    std::vector<OcclusionBox> boxes(static_cast<size_t>(total));
    std::vector<int> candidates(static_cast<size_t>(total));
    for (int list = kDynamicRenderers; list < kVisibleListCount; ++list)
        for (int k = 0; k < p.renderers[list].count; ++k)
        {
            const AABB& bounds = p.renderers[list].bounds[k];
            boxes[size_t(offsets[list] + k)] = {bounds.GetMin(), bounds.GetMax()};
            candidates[size_t(offsets[list] + k)] = offsets[list] + k;
        }
    const OcclusionIndexList candidateList(candidates.data(), total, total);
    std::vector<int> dynamicCasters(static_cast<size_t>(total));
    // Sized for the case that every candidate casts a shadow. The number found is read back from
    // dynamicList afterwards.
    OcclusionIndexList dynamicList(dynamicCasters.data(), total);
    std::vector<int>& statics = lists[kStaticRenderers];
    statics.resize(size_t(p.renderers[kStaticRenderers].count));
    OcclusionIndexList staticList(statics.data(), int(statics.size()));
    OcclusionBox receivers;
    if (receiverBounds != nullptr)
        receivers = {receiverBounds->GetMin(), receiverBounds->GetMax()};
    p.occlusionQuery->QueryShadowCasters(nullptr, camera->occlusion.visibility, frustum, p.lightDir, receiverBounds ? &receivers : nullptr,
                                         boxes.data(), candidateList, staticList, dynamicList);
    statics.resize(size_t(staticList.GetSize()));
    // Back into their lists by range (the query keeps the candidates' order).
    int list = kDynamicRenderers;
    for (int i = 0; i < dynamicList.GetSize(); ++i)
    {
        const int index = dynamicCasters[size_t(i)];
        // Moves on to the range that holds the index and steps over empty lists. With starts 0, 3,
        // 3, 5, index 3 skips the empty second list and becomes entry 0 of the third. Since the
        // indices ascend, the search never has to go back.
        while (list + 1 < kVisibleListCount && index >= offsets[list + 1])
            ++list;
        lists[list].push_back(index - offsets[list]);
    }
    for (int l = 0; l < kVisibleListCount; ++l)
        FilterVisibleNodes(p, p.renderers[l], lists[l]);
}

// Tests every box against the planes and then applies the node filter. It appends, so the lists
// must be empty on entry.
void CullSceneFrustum(const SceneCullingParameters& p, std::vector<int> outVisible[kVisibleListCount])
{
    for (int list = 0; list < kVisibleListCount; ++list)
    {
        const RendererCullList& renderers = p.renderers[list];
        std::vector<int>& visible = outVisible[list];
        for (int k = 0; k < renderers.count; ++k)
            if (TestPlanesAABB(renderers.bounds[k], p.cullingPlanes, p.cullingPlaneCount))
                visible.push_back(k);
        FilterVisibleNodes(p, renderers, visible);
    }
}

// Runs a complete cull for one camera. When it returns early, isCulled is not set, which lets a
// caller tell that the results were not filled.
void CustomCull(const CullingRequest& request, CullResults& results)
{
    Camera& camera = *request.camera;
    // A camera rendered again from a script run by its own cull (its OnPreCull included) is refused.
    if (camera.GetIsCulling())
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", camera.GetInstanceID());
        return;
    }
    if (!camera.IsValidToRender())
        return;
    // Set before the first script can run, so that a nested cull of this camera is caught. Each
    // return after this point has to clear it, or the camera could not be culled again.
    camera.SetIsCulling(true);
    SendToGameObject(camera, kOnPreCull);
    // The active state is read after OnPreCull because the script may have just changed it.
    GameObject* gameObject = camera.GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy() && camera.GetEnabled();
    if (!active && (request.cullingFlags & kCullFlagForceEvenIfCameraIsNotActive) == 0)
    {
        camera.SetIsCulling(false);
        return;
    }
    // Comes after OnPreCull, so objects moved by that script are tested with their new bounds.
    if (RendererScene* scene = GetRendererScenePtr())
        scene->UpdateDirtyBounds();
    // Terrains queue this camera's patches into its intermediate renderers before they are listed.
    if (ITerrainManager* terrains = GetTerrainInterface())
        if (camera.GetCullingMask() != 0)
            terrains->CullAllTerrains(int(camera.GetCullingMask()));
    PrepareSceneCulling(camera, request.cullingFlags, results);

    // A shader in the request takes precedence over the camera's own replacement shader, which is
    // used if the request has none.
    if (request.replacementShader != nullptr)
    {
        results.replacementShader = request.replacementShader;
        results.replacementTagID = request.replacementTagID;
        results.replacementUsesTag = request.replacementUsesTag;
    }
    else if (Shader* own = camera.GetReplacementShader().Resolve())
    {
        results.replacementShader = own;
        results.replacementTagID = GetShaderTagID(camera.GetReplacementTag());
        results.replacementUsesTag = !camera.GetReplacementTag().empty();
    }
    // The shadow context has to be ready before CullScene, which passes it on when it looks for
    // visible lights.
    results.hasShadowCullContext = results.sceneCullParameters.cullLights;
    if (results.hasShadowCullContext)
    {
        SetupShadowCullContext(camera, camera.GetPosition(), results.replacementShader, results.replacementTagID, results.replacementUsesTag,
                               &results.sceneCullParameters, results.shadowCullContext);
        if (results.hasOcclusionVisibility)
            results.shadowCullContext.cullResults = &results;
    }
    CullScene(results);
    results.isCulled = true;
    camera.SetIsCulling(false);
}

// Does not force the cull, so an inactive or disabled camera gets its OnPreCull message but no
// results.
void CullCamera(Camera& camera, CullResults& results)
{
    CullingRequest request;
    request.camera = &camera;
    request.cullingFlags = kCullFlagNeedsLighting | (camera.GetUseOcclusionCulling() ? kCullFlagOcclusionCull : 0);
    CustomCull(request, results);
}

// Forces the cull even for an inactive camera, as explicit renders need. A null replacement leaves
// the choice to the camera's own shader, and a null tag counts as an empty one.
void CustomCullWithReplacement(Camera& camera, Shader* replacement, const char* replacementTag, CullResults& results)
{
    CullingRequest request;
    request.camera = &camera;
    request.replacementShader = replacement;
    const std::string tag = replacementTag != nullptr ? replacementTag : "";
    request.replacementTagID = GetShaderTagID(tag);
    request.replacementUsesTag = !tag.empty();
    request.cullingFlags = kCullFlagForceEvenIfCameraIsNotActive | kCullFlagNeedsLighting |
                           (camera.GetUseOcclusionCulling() ? kCullFlagOcclusionCull : 0);
    CustomCull(request, results);
}
