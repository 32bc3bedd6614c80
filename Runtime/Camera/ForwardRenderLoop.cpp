#include "Camera/ForwardRenderLoop.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/DynamicBatcher.h"
#include "Camera/Light.h"
#include "Camera/LightSelection.h"
#include "Camera/LightmapSettings.h"
#include "Camera/RenderSettings.h"
#include "Camera/ShaderKeywordSetup.h"
#include "Camera/Shadows.h"
#include "Camera/VertexLitRenderLoop.h"

#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/Rect.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "Foundation/Memory/StlAllocator.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/BaseRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
enum { kRequireSoftVegetation = 1 };

// What one drawn entry uses: its subshader, whether it fell back to a vertex-lit one, and the
// offset of its light selection in the part's selection buffer.
struct ForwardObject
{
    int subshader = -1;
    bool vertexLitFallback = false;
    bool lightmapped = false;
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    size_t lightBlock = 0;
};

// Two light selections light an object alike: the same lights in each category with the same
// fades (floats within 1e-6) and bytewise the same spherical harmonics.
bool SameLights(const ObjectLightSelection& a, const ObjectLightSelection& b)
{
    if (a.mainLight != b.mainLight || a.pixelCount != b.pixelCount || a.vertexCount != b.vertexCount ||
        std::fabs(a.pixelFade - b.pixelFade) > 1e-6f || std::fabs(a.vertexFade - b.vertexFade) > 1e-6f ||
        std::memcmp(a.sh, b.sh, sizeof(a.sh)) != 0)
        return false;
    return std::equal(a.GetLights(), a.GetLights() + a.pixelCount + a.vertexCount, b.GetLights());
}

// The draw state of the forward path: the shared one and the object's light selection.
struct ForwardDrawState : PathDrawState
{
    const ObjectLightSelection* lights = nullptr;
    bool receivesShadows = false;

    bool Equals(const ForwardDrawState& other) const
    {
        if (!SameAs(other) || receivesShadows != other.receivesShadows)
            return false;
        if (lights == other.lights)
            return true;
        return lights != nullptr && other.lights != nullptr && SameLights(*lights, *other.lights);
    }
};

// The subshader of an entry: its own when set, else the shader's forward one, else its
// vertex-lit one for the lightmapped state (a fallback); -1 when the shader has neither.
int ChooseSubShader(const RenderQueueEntry& entry, bool lightmapped, bool& outFallback)
{
    outFallback = false;
    if (entry.subshader != -1)
        return entry.subshader;
    Vexil::RuntimeShader* runtime = entry.shader != nullptr ? entry.shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return -1;
    const int forward = runtime->GetPathSubShaderIndex(Vexil::kPathForward);
    if (forward >= 0)
        return forward;
    const int vertexLit = runtime->GetPathSubShaderIndex(lightmapped ? Vexil::kPathVertexLitLightmaps : Vexil::kPathVertexLit);
    outFallback = vertexLit >= 0;
    return vertexLit;
}

bool HasPassWithLightMode(const Vexil::SubShader& subshader, int lightMode)
{
    for (int p = 0; p < subshader.GetPassCount(); ++p)
        if (GetPassLightMode(subshader.GetPass(p)) == lightMode)
            return true;
    return false;
}

const float kZeroSH[27] = {};

// One shadowed light of the part: its map, the matrix receivers sample it by and the bounds of
// its receivers.
struct ShadowRecord
{
    const VisibleLight* light = nullptr;
    RenderTexture* texture = nullptr;
    Matrix4x4f matrix;
    AABBMinMax bounds = AABBMinMax::Empty();
};

// Looked up each time: the name registry is built again when the engine restarts, so a kept
// index could name another property.
FastPropertyName ShadowMapTextureName()
{
    return FastPropertyName("_ShadowMapTexture");
}

int ShadowTypeOf(const VisibleLight& light)
{
    return light.light->GetShadows().m_Type;
}

bool CastsShadows(const VisibleLight* light)
{
    return light != nullptr && light->shadowEntry >= 0 && ShadowTypeOf(*light) != 0;
}

void RenderShadowMapForLight(const RenderLoop& loop, ShadowRecord& record, ShadowCullContext& context, ShadowCascadeInfo& cascades,
                             bool softShadows)
{
    const VisibleLight& light = *record.light;
    SetShadowKeywords(light.type, ShadowTypeOf(light), false, softShadows);
    GetGfxDevice().SetViewMatrix(loop.GetViewMatrix());
    Matrix4x4f matrices[4];
    record.texture = RenderShadowMap(context, cascades, light, record.bounds, matrices);
    record.matrix = matrices[0];
    // The devices here sample the map itself in the receivers' passes: no screen-space collection.
    DisableShadowKeywords();
}
} // namespace

void GrowBounds(AABBMinMax& bounds, const AABB& box)
{
    const Vector3f min = box.m_Center - box.m_Extent, max = box.m_Center + box.m_Extent;
    bounds.m_Min = {std::min(bounds.m_Min.x, min.x), std::min(bounds.m_Min.y, min.y), std::min(bounds.m_Min.z, min.z)};
    bounds.m_Max = {std::max(bounds.m_Max.x, max.x), std::max(bounds.m_Max.y, max.y), std::max(bounds.m_Max.z, max.z)};
}

void WidenBounds(AABBMinMax& bounds, float amount)
{
    bounds.m_Min -= Vector3f{amount, amount, amount};
    bounds.m_Max += Vector3f{amount, amount, amount};
}

void SetupShadowReceiverParams(const Camera& camera, const Light& light, RenderTexture& texture, const Matrix4x4f& shadowMatrix,
                               bool dualLightmaps)
{
    GfxDevice& device = GetGfxDevice();
    SetBuiltinMatrix(device, "_World2Shadow", shadowMatrix);
    texture.SetGlobalShaderProperty(ShadowMapTextureName());
    if (light.GetType() == kLightTypePoint)
    {
        const Vector3f p = light.GetWorldPosition();
        const float v[4] = {p.x, p.y, p.z, light.GetRange() > 0.0f ? 1.0f / light.GetRange() : 0.0f};
        SetBuiltinVector(device, "_LightPositionRange", v);
    }
    float fade[4], center[4];
    CalculateShadowFadeParameters(camera, light.GetShadows().m_Strength, fade, center);
    SetBuiltinVector(device, "orbel_LightmapFade", fade);
    const float data[4] = {fade[0], fade[1], dualLightmaps ? 0.0f : fade[2], dualLightmaps ? 0.0f : fade[3]};
    SetBuiltinVector(device, "_LightShadowData", data);
    SetBuiltinVector(device, "orbel_ShadowFadeCenterAndType", center);
    const float h = 0.5f / float(std::max(texture.GetWidth(), 1)), v = 0.5f / float(std::max(texture.GetHeight(), 1));
    const float offsets[4][4] = {{-h, -v, 0, 0}, {h, -v, 0, 0}, {-h, v, 0, 0}, {h, v, 0, 0}};
    static const char* const kNames[4] = {"_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3"};
    for (int i = 0; i < 4; ++i)
        SetBuiltinVector(device, kNames[i], offsets[i]);
}

bool ForwardPassFilter(uint32_t enabledOptions, uint32_t requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps,
                       bool vertexLitFallback, bool hasPixelLights)
{
    if ((requiredOptions & enabledOptions) != requiredOptions)
        return false;
    if (vertexLitFallback)
        return VertexLitPassFilter(enabledOptions, requiredOptions, lightMode, lightmapped, rgbmLightmaps);
    switch (lightMode)
    {
    case Vexil::kLightModeAlways:
    case Vexil::kLightModeForwardBase: return true;
    case Vexil::kLightModeForwardAdd: return hasPixelLights;
    default: return false;
    }
}

void RenderForwardPart(RenderLoop& loop, RenderQueue& queue, bool opaque, bool linearColorSpace, bool clear, bool afterPrePass)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    const CullResults& results = *loop.GetCullResults();
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Only opaque parts render or receive shadows, and only where the device and the quality
    // level allow them.
    const bool shadowsPossible = opaque && results.hasShadowCullContext && SystemSupportsShadows() && quality != nullptr &&
                                 quality->GetCurrent().shadows != 0 && quality->GetCurrent().shadowDistance > 0.0f;
    const uint32_t enabledOptions = GetSoftVegetation() ? kRequireSoftVegetation : 0;
    // The devices report no RGBM lightmap support.
    const bool rgbmLightmaps = false;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const bool dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    const RenderSettings* settings = GetRenderSettingsPtr();
    const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLightInActiveColorSpace() : ColorRGBAf{0, 0, 0, 0};
    const int pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;

    // Per entry: the subshader, its lights and object data, then one sort record per accepted
    // pass (at most two counted for the two-or-more-passes bit).
    PartArray<ForwardObject> objects(queue.size());
    LightSelectionBuffer lightBlocks;
    lightBlocks.reserve(queue.size() * 140);
    PartArray<RenderPassRecord> records;
    records.reserve(queue.size() * 2);
    ShadowRecord mainShadow;
    PartArray<ShadowRecord> addShadows;
    const float shadowDistance = quality != nullptr ? quality->GetCurrent().shadowDistance : 0.0f;
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        ForwardObject& object = objects[i];
        object.lightmapped = entry.lightmapIndex < 254;
        object.subshader = ChooseSubShader(entry, object.lightmapped, object.vertexLitFallback);
        if (object.subshader < 0)
            continue;
        const Vexil::SubShader& subshader = entry.shader->GetRuntimeShader()->GetSubShader(object.subshader);
        const bool noAddPass = !object.vertexLitFallback && !HasPassWithLightMode(subshader, Vexil::kLightModeForwardAdd);

        const BaseRenderer::TransformInfo& info = entry.node->transformInfo;
        const LightSelectionObject selected = MakeLightSelectionObject(*entry.node);
        int lightCount = 0;
        const int* lightIndices = GetNodeLightIndices(results, entry.node, lightCount);
        object.lightBlock = SelectForwardLights(lightBlocks, lightIndices, lightCount, results.visibleLights, selected, object.lightmapped,
                                                dualLightmaps, object.vertexLitFallback, pixelLightCount, noAddPass, ambient);
        object.inverseScale = info.invScale;
        object.lodFade = entry.node->lodFade;

        const ObjectLightSelection& selection = GetLightSelection(lightBlocks, object.lightBlock);
        if (shadowsPossible && IsInShadowRange(results.shadowCullContext, info.worldAABB) && entry.node->renderer->GetReceiveShadows())
        {
            // The first main light that casts shadows is the part's main shadowed light.
            if (CastsShadows(selection.mainLight) && (mainShadow.light == nullptr || mainShadow.light == selection.mainLight))
            {
                mainShadow.light = selection.mainLight;
                GrowBounds(mainShadow.bounds, info.worldAABB);
            }
            if (!object.vertexLitFallback && entry.shader->GetRuntimeShader()->GetSubShader(object.subshader).ForwardAddSupportsShadows())
                for (int j = 0; j < selection.pixelCount; ++j)
                {
                    const VisibleLight* light = selection.GetLights()[j];
                    if (!CastsShadows(light))
                        continue;
                    auto found = std::find_if(addShadows.begin(), addShadows.end(), [light](const ShadowRecord& r) { return r.light == light; });
                    if (found == addShadows.end())
                    {
                        // A local light wholly beyond the shadow distance gets no map.
                        const Vector3f p = light->light->GetWorldPosition();
                        const Matrix4x4f& view = loop.GetViewMatrix();
                        const float depth = -(view.m_Data[2] * p.x + view.m_Data[6] * p.y + view.m_Data[10] * p.z + view.m_Data[14]);
                        if (light->type != kLightTypeDirectional && depth - light->light->GetRange() > shadowDistance)
                            continue;
                        addShadows.push_back(ShadowRecord());
                        addShadows.back().light = light;
                        found = addShadows.end() - 1;
                    }
                    GrowBounds(found->bounds, info.worldAABB);
                }
        }
        const bool hasPixelLights = selection.pixelCount > 0;
        int accepted = 0;
        for (int p = 0; p < subshader.GetPassCount() && accepted < 2; ++p)
        {
            Vexil::Pass& pass = subshader.GetPass(p);
            if (ForwardPassFilter(enabledOptions, GetPassRequiredOptions(pass), GetPassLightMode(pass), object.lightmapped, rgbmLightmaps,
                                  object.vertexLitFallback, hasPixelLights))
                ++accepted;
        }
        bool first = true;
        for (int p = 0; p < subshader.GetPassCount(); ++p)
        {
            Vexil::Pass& pass = subshader.GetPass(p);
            const int lightMode = GetPassLightMode(pass);
            if (!ForwardPassFilter(enabledOptions, GetPassRequiredOptions(pass), lightMode, object.lightmapped, rgbmLightmaps,
                                   object.vertexLitFallback, hasPixelLights))
                continue;
            uint32_t key = uint32_t(p & 0xFF) | (uint32_t(lightMode & 0xFF) << 8);
            if (first)
                key |= kForwardFirstPassBit;
            if (accepted >= 2)
                key |= kForwardMultiPassBit;
            first = false;
            records.push_back({int(i), key});
        }
    }
    std::sort(records.begin(), records.end(), [&queue, opaque](const RenderPassRecord& a, const RenderPassRecord& b) {
        return opaque ? ForwardOpaqueLess(queue, a, b) : ForwardTransparentLess(queue, a, b);
    });

    // The scissor the additive passes of spot and point lights narrow, given back after each.
    const bool scissorWasEnabled = device.IsScissorEnabled();
    int savedScissor[4] = {};
    device.GetScissorRect(savedScissor);
    const RectInt scissorRect{savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]};

    DisableShadowKeywords();
    const bool softShadows = SoftShadowsAllowed();
    // The maps of the part's shadowed lights, rendered before anything is drawn.
    ShadowCullContext shadowContext = results.shadowCullContext;
    ShadowCascadeInfo cascades;
    if (mainShadow.light != nullptr)
    {
        WidenBounds(mainShadow.bounds, 0.01f);
        RenderShadowMapForLight(loop, mainShadow, shadowContext, cascades, softShadows);
    }
    for (ShadowRecord& record : addShadows)
    {
        WidenBounds(record.bounds, 0.01f);
        RenderShadowMapForLight(loop, record, shadowContext, cascades, softShadows);
    }
    if (mainShadow.light != nullptr || !addShadows.empty())
    {
        camera.SetupRender(kRenderFlagSetRenderTarget);
        DisableShadowKeywords();
    }
    const bool dualLightmapsInForward = lightmaps != nullptr && lightmaps->UseDualLightmapsInForward();

    const bool srgbWrite = linearColorSpace;
    device.SetViewMatrix(loop.GetViewMatrix());
    device.SetSRGBWrite(srgbWrite);
    // Later parts draw over what the first one cleared; the target keeps its contents.
    if (clear)
        camera.Clear();

    CustomRenderObjectCursor custom(camera, loop.GetQueueLow(), loop.GetQueueHigh(), loop.GetSkipCustomRenderObjects());
    DynamicBatcher batcher;
    ForwardDrawState previous;
    const VertexChannelBinding* previousChannels = nullptr;
    int currentQueue = loop.GetQueueLow();
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const RenderPassRecord& record : records)
    {
        const RenderQueueEntry& entry = queue[size_t(record.entry)];
        const ForwardObject& object = objects[size_t(record.entry)];
        if (entry.queue > currentQueue)
        {
            batcher.Flush();
            custom.InvokeUpTo(entry.queue);
            currentQueue = entry.queue;
        }
        BaseRenderer& renderer = *entry.node->renderer;
        const ObjectLightSelection& lights = GetLightSelection(lightBlocks, object.lightBlock);
        const int passIndex = int(record.passKey & 0xFF);
        const int lightMode = int((record.passKey >> 8) & 0xFF);
        const Matrix4x4f& world = entry.node->transformInfo.worldMatrix;
        const int transformType = entry.node->transformInfo.transformType;

        ForwardDrawState state;
        state.Set(entry, object.subshader, passIndex, lightMode, object.inverseScale, object.lodFade);
        state.lights = &lights;
        const bool receivesShadows = (mainShadow.texture != nullptr || !addShadows.empty()) && renderer.GetReceiveShadows() &&
                                     IsInShadowRange(shadowContext, entry.node->transformInfo.worldAABB);
        state.receivesShadows = receivesShadows;
        const bool changed = lightMode == Vexil::kLightModeForwardAdd || !state.Equals(previous);
        if (changed)
        {
            batcher.Flush();
            previous = state;
        }
        else if ((entry.staticBatch == 0 && (afterPrePass || (record.passKey & kForwardMultiPassBit) != 0)) ||
                 (mainShadow.texture != nullptr && renderer.GetCastShadows()))
            batcher.Flush();

        if (settings != nullptr)
            settings->SetupAmbient();
        SetObjectScaleAndLODFade(device, object.lodFade, object.inverseScale);
        renderer.ApplyCustomProperties(*entry.material, entry.shader, passIndex);

        if (lightMode == Vexil::kLightModeForwardAdd)
        {
            // One draw per pixel light, each clipped to its light's screen rectangle when it has
            // one; never batched.
            const VisibleLight* const* pixelLights = lights.GetLights();
            for (int j = 0; j < lights.pixelCount; ++j)
            {
                const VisibleLight& light = *pixelLights[j];
                const float fade = j == lights.pixelCount - 1 ? lights.pixelFade : 1.0f;
                SetupForwardAddLight(*light.light, fade);
                const bool scissored = light.type != kLightTypeDirectional;
                if (scissored)
                    SetLightScissorRect(light.screenRect, loop.GetRenderRect(), false, device);
                bool shadowed = false;
                if (receivesShadows && CastsShadows(&light))
                {
                    auto found = std::find_if(addShadows.begin(), addShadows.end(),
                                              [&light](const ShadowRecord& r) { return r.light == &light && r.texture != nullptr; });
                    if (found != addShadows.end())
                    {
                        SetupShadowReceiverParams(camera, *light.light, *found->texture, found->matrix, false);
                        SetShadowKeywords(light.type, ShadowTypeOf(light), light.type == kLightTypeDirectional, softShadows);
                        shadowed = true;
                    }
                }
                if (const VertexChannelBinding* channels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subshader))
                {
                    SetWorldMatrixAndTransformType(world, transformType);
                    renderer.Render(entry.subset, *channels);
                }
                if (shadowed)
                    DisableShadowKeywords();
                if (scissored)
                    ApplyLightScissor(scissorWasEnabled ? 1 : 0, scissorRect, device);
            }
            previousChannels = nullptr;
            continue;
        }
        if (changed)
        {
            device.SetWorldMatrix(identity);
            const int lightmapIndex = object.lightmapped ? int(entry.lightmapIndex) : -1;
            switch (lightMode)
            {
            case Vexil::kLightModeVertex:
            case Vexil::kLightModeVertexLM:
            case Vexil::kLightModeVertexLMRGBM:
                SetupObjectLightmaps(lightmaps, lightmapIndex, state.lightmapST, true);
                SetupObjectVertexLights(lights.vertexCount, lights.GetLights() + lights.pixelCount);
                break;
            case Vexil::kLightModeForwardBase:
                SetupForwardBaseLights(lights);
                SetupObjectLightmaps(lightmaps, lightmapIndex, state.lightmapST, false);
                if (receivesShadows && mainShadow.texture != nullptr && lights.mainLight == mainShadow.light)
                {
                    SetupShadowReceiverParams(camera, *mainShadow.light->light, *mainShadow.texture, mainShadow.matrix,
                                              dualLightmapsInForward);
                    SetShadowKeywords(mainShadow.light->type, ShadowTypeOf(*mainShadow.light), true, softShadows);
                }
                break;
            default:
                device.DisableLights(0);
                SetSHShaderConstants(kZeroSH, device);
                SetupObjectLightmaps(lightmaps, lightmapIndex, state.lightmapST, false);
                break;
            }
            previousChannels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subshader);
            if (lightMode == Vexil::kLightModeForwardBase)
                DisableShadowKeywords();
        }
        if (previousChannels != nullptr)
            batcher.Add(renderer, entry.subset, previousChannels, world, transformType);
    }
    batcher.Flush();
    DisableShadowKeywords();
    ApplyLightScissor(scissorWasEnabled ? 1 : 0, scissorRect, device);
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr())
    {
        pool->Release(mainShadow.texture);
        for (ShadowRecord& record : addShadows)
            pool->Release(record.texture);
    }
    custom.InvokeRest();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.GetViewMatrix());
}
