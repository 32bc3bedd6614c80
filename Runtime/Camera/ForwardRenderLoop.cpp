/*
 * Draws one part of a camera's render queue, opaque or transparent, with forward lighting.
 * RenderForwardPart first walks the queue to choose a subshader and lights per entry, gather the
 * bounds of shadow receivers and write one sort record per pass to draw. It then sorts the
 * records, renders the shadow maps and draws in record order, so the draw loop works from finished
 * tables indexed by queue position. Entries with equal draw state share one pass setup and go to
 * the batcher, while additive passes are drawn at once, light by light. The batcher has to be
 * flushed before any state its pending geometry relies on changes, and the shadow maps go back to
 * the pool after the last flush.
 */
#include "Camera/ForwardRenderLoop.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/DynamicBatcher.h"
#include "Camera/Light.h"
#include "Camera/LightSelection.h"
#include "Camera/LightmapSettings.h"
#include "Camera/PartDrawLoop.h"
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
// A bit of the option masks that ForwardPassFilter compares: a pass requiring it is drawn while
// soft vegetation is enabled.
enum { kRequireSoftVegetation = 1 };

// What one drawn entry uses: its subshader, whether it fell back to a vertex-lit one, and the
// offset of its light selection in the part's selection buffer.
struct ForwardObject
{
    // Stays -1 when the shader offers nothing usable; such an entry gets no sort record, so the
    // draw loop does not reach it.
    int subshader = -1;
    bool vertexLitFallback = false;
    bool lightmapped = false;
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    // Kept as an offset because the buffer is still being filled when it is stored;
    // GetLightSelection turns it into a reference.
    size_t lightBlock = 0;
};

// Two light selections light an object alike: the same lights in each category with the same
// fades (floats within 1e-6) and bytewise the same spherical harmonics.
bool SameLights(const ObjectLightSelection& a, const ObjectLightSelection& b)
{
    // The counts have to match before the light lists are compared, since the comparison below
    // reads as many lights from b as a holds. The harmonics are compared exactly, so a tiny
    // difference there merely costs another pass setup.
    if (a.mainLight != b.mainLight || a.pixelCount != b.pixelCount || a.vertexCount != b.vertexCount ||
        std::fabs(a.pixelFade - b.pixelFade) > 1e-6f || std::fabs(a.vertexFade - b.vertexFade) > 1e-6f ||
        std::memcmp(a.sh, b.sh, sizeof(a.sh)) != 0)
        return false;
    // Compares the pixel lights and, right behind them, the vertex lights by pointer and in order:
    // the same lights listed in another order count as different.
    return std::equal(a.GetLights(), a.GetLights() + a.pixelCount + a.vertexCount, b.GetLights());
}

// The draw state of the forward path: the shared one and the object's light selection.
struct ForwardDrawState : PathDrawState
{
    // Points into the part's light selection buffer, so states may be built only once that buffer
    // has stopped growing. Null marks the state before the first record.
    const ObjectLightSelection* lights = nullptr;
    bool receivesShadows = false;

    // Decides whether a record can reuse the pass already set. A default-constructed state has no
    // lights and so differs from every real one, which makes the first record of a part set up its
    // pass.
    bool Equals(const ForwardDrawState& other) const
    {
        if (!SameAs(other) || receivesShadows != other.receivesShadows)
            return false;
        // Passes of one entry share a selection, so equal pointers spare the full comparison.
        if (lights == other.lights)
            return true;
        return lights != nullptr && other.lights != nullptr && SameLights(*lights, *other.lights);
    }
};

// The subshader of an entry: its own when set, else the shader's forward one, else its
// vertex-lit one for the lightmapped state (a fallback); -1 when the shader has neither.
int ChooseSubShader(const RenderQueueEntry& entry, bool lightmapped, bool& outFallback)
{
    // Cleared first so that an entry bringing its own subshader is filtered by the forward rules
    // and not by the vertex-lit ones.
    outFallback = false;
    if (entry.subshader != -1)
        return entry.subshader;
    Vexil::RuntimeShader* runtime = entry.shader != nullptr ? entry.shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return -1;
    const int forward = runtime->GetPathSubShaderIndex(Vexil::kPathForward);
    if (forward >= 0)
        return forward;
    // Reached when the shader has no forward subshader. The flag is raised only if a vertex-lit
    // one is found, so a result of -1 comes with no fallback.
    const int vertexLit = runtime->GetPathSubShaderIndex(lightmapped ? Vexil::kPathVertexLitLightmaps : Vexil::kPathVertexLit);
    outFallback = vertexLit >= 0;
    return vertexLit;
}

// Lets PrepareForwardObjects tell the light selection that a subshader has no additive pass in
// which pixel lights could be drawn.
bool HasPassWithLightMode(const Vexil::SubShader& subshader, int lightMode)
{
    for (int p = 0; p < subshader.GetPassCount(); ++p)
        if (GetPassLightMode(subshader.GetPass(p)) == lightMode)
            return true;
    return false;
}

// Given to passes that take no object lighting, so that they do not see the harmonics left by the
// last base pass.
const float kZeroSH[27] = {};

// One shadowed light of the part: its map, the matrix receivers sample it by and the bounds of
// its receivers.
struct ShadowRecord
{
    // Null in the main record means that no receiving object had a shadow-casting main light.
    const VisibleLight* light = nullptr;
    // Null until the map is rendered, and tested before use; RenderForwardPart hands it back to
    // the temporary pool after drawing.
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

// The type is 0 for a light without shadows, which CastsShadows relies on.
int ShadowTypeOf(const VisibleLight& light)
{
    return light.light->GetShadows().m_Type;
}

// Accepts null because an object's selection may have no main light.
bool CastsShadows(const VisibleLight* light)
{
    return light != nullptr && light->shadowEntry >= 0 && ShadowTypeOf(*light) != 0;
}

// Renders one light's map from its receiver bounds, which must therefore be complete, and fills in
// the record's texture and matrix. The shadow keywords are on just for this call, so they do not
// leak into the next map or the scene.
void RenderShadowMapForLight(const RenderLoop& loop, ShadowRecord& record, ShadowCullContext& context, ShadowCascadeInfo& cascades,
                             bool softShadows)
{
    const VisibleLight& light = *record.light;
    SetShadowKeywords(light.type, ShadowTypeOf(light), false, softShadows);
    GetGfxDevice().SetViewMatrix(loop.GetViewMatrix());
    Matrix4x4f matrices[4];
    record.texture = RenderShadowMap(context, cascades, light, record.bounds, matrices);
    // RenderShadowMap has room for four matrices, but receivers are given just the first.
    record.matrix = matrices[0];
    // The devices here sample the map itself in the receivers' passes: no screen-space collection.
    DisableShadowKeywords();
}
} // namespace

// Extends the bounds to enclose the box. Bounds of 0 to 4 on an axis, grown by a box with centre 5
// and extent 2 (3 to 7), become 0 to 7.
void GrowBounds(AABBMinMax& bounds, const AABB& box)
{
    const Vector3f min = box.m_Center - box.m_Extent, max = box.m_Center + box.m_Extent;
    bounds.m_Min = {std::min(bounds.m_Min.x, min.x), std::min(bounds.m_Min.y, min.y), std::min(bounds.m_Min.z, min.z)};
    bounds.m_Max = {std::max(bounds.m_Max.x, max.x), std::max(bounds.m_Max.y, max.y), std::max(bounds.m_Max.z, max.z)};
}

// Pushes every side outwards, so that a flat receiver at y = 0, widened by 0.01, spans -0.01 to
// 0.01 instead of having no height. Each call widens again, so it is applied once, after the last
// GrowBounds.
void WidenBounds(AABBMinMax& bounds, float amount)
{
    bounds.m_Min -= Vector3f{amount, amount, amount};
    bounds.m_Max += Vector3f{amount, amount, amount};
}

// Gives the shaders what they need to sample one light's map: matrix, texture, fade and filter
// offsets. These are global values, so each light's set replaces the previous one; both callers
// run this just before they set the pass that samples the map.
void SetupShadowReceiverParams(const Camera& camera, const Light& light, RenderTexture& texture, const Matrix4x4f& shadowMatrix,
                               bool dualLightmaps)
{
    GfxDevice& device = GetGfxDevice();
    SetBuiltinMatrix(device, "_World2Shadow", shadowMatrix);
    texture.SetGlobalShaderProperty(ShadowMapTextureName());
    if (light.GetType() == kLightTypePoint)
    {
        // Shaders get the position and the reciprocal of the range, so a range of 10 is passed as
        // 0.1. A range of 0 is passed as 0 instead of dividing by it.
        const Vector3f p = light.GetWorldPosition();
        const float v[4] = {p.x, p.y, p.z, light.GetRange() > 0.0f ? 1.0f / light.GetRange() : 0.0f};
        SetBuiltinVector(device, "_LightPositionRange", v);
    }
    float fade[4], center[4];
    CalculateShadowFadeParameters(camera, light.GetShadows().m_Strength, fade, center);
    SetBuiltinVector(device, "orbel_LightmapFade", fade);
    // With dual lightmaps the last two fade values are zeroed here, while orbel_LightmapFade above
    // keeps all four. The additive passes ask for the unmodified values.
    const float data[4] = {fade[0], fade[1], dualLightmaps ? 0.0f : fade[2], dualLightmaps ? 0.0f : fade[3]};
    SetBuiltinVector(device, "_LightShadowData", data);
    SetBuiltinVector(device, "orbel_ShadowFadeCenterAndType", center);
    // Half a texel in texture coordinates: a map 1024 wide gives h = 0.5 / 1024, about 0.00049.
    // The lower limit of 1 keeps a zero size from dividing by zero. The four offsets are the
    // corners around the sample point.
    const float h = 0.5f / float(std::max(texture.GetWidth(), 1)), v = 0.5f / float(std::max(texture.GetHeight(), 1));
    const float offsets[4][4] = {{-h, -v, 0, 0}, {h, -v, 0, 0}, {-h, v, 0, 0}, {h, v, 0, 0}};
    static const char* const kNames[4] = {"_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3"};
    for (int i = 0; i < 4; ++i)
        SetBuiltinVector(device, kNames[i], offsets[i]);
}

// Decides whether a pass is drawn for an object. AddForwardPassRecords calls it twice per pass, to
// count and then to record, so the answer must depend on the arguments alone.
bool ForwardPassFilter(uint32_t enabledOptions, uint32_t requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps,
                       bool vertexLitFallback, bool hasPixelLights)
{
    // Every required bit must be enabled: required 1 with enabled 0 leaves 0 and is refused, while
    // required 0 passes under any options.
    if ((requiredOptions & enabledOptions) != requiredOptions)
        return false;
    // A fallback subshader holds vertex-lit passes, which the switch below would refuse.
    if (vertexLitFallback)
        return VertexLitPassFilter(enabledOptions, requiredOptions, lightMode, lightmapped, rgbmLightmaps);
    switch (lightMode)
    {
    case Vexil::kLightModeAlways:
    case Vexil::kLightModeForwardBase: return true;
    // This pass is drawn once per pixel light, so without any a record would draw nothing.
    case Vexil::kLightModeForwardAdd: return hasPixelLights;
    default: return false;
    }
}

namespace
{
// What the part reads once from the quality, lightmap and render settings.
struct ForwardPartSettings
{
    bool shadowsPossible = false;
    // Uses the same bits as a pass's required options.
    uint32_t enabledOptions = 0;
    // The devices report no RGBM lightmap support.
    bool rgbmLightmaps = false;
    // May be null, as may the render settings; the users below test for it or pass it on as it is.
    const LightmapSettings* lightmaps = nullptr;
    bool dualLightmaps = false;
    const RenderSettings* renderSettings = nullptr;
    ColorRGBAf ambient{0, 0, 0, 0};
    int pixelLightCount = 0;
    float shadowDistance = 0.0f;
};

// Reads everything once so that all entries of the part are judged by the same values. Without
// quality settings the part gets no shadows and a pixel light count of 0; without render settings
// the ambient colour stays black.
ForwardPartSettings ReadForwardPartSettings(const CullResults& results, bool opaque)
{
    ForwardPartSettings part;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Only opaque parts render or receive shadows, and only where the device and the quality
    // level allow them.
    part.shadowsPossible = opaque && results.hasShadowCullContext && SystemSupportsShadows() && quality != nullptr &&
                           quality->GetCurrent().shadows != 0 && quality->GetCurrent().shadowDistance > 0.0f;
    part.enabledOptions = GetSoftVegetation() ? kRequireSoftVegetation : 0;
    part.lightmaps = GetLightmapSettingsPtr();
    part.dualLightmaps = part.lightmaps != nullptr && part.lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    part.renderSettings = GetRenderSettingsPtr();
    if (part.renderSettings != nullptr)
        part.ambient = part.renderSettings->GetAmbientLightInActiveColorSpace();
    part.pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    part.shadowDistance = quality != nullptr ? quality->GetCurrent().shadowDistance : 0.0f;
    return part;
}

// The part's shadowed lights: the main one (the first main light that casts shadows) and those of
// the additive passes, each with the bounds of its receivers.
struct ForwardPartShadows
{
    // There is one main map per part. Objects lit by a different main light draw their base pass
    // without shadows.
    ShadowRecord main;
    PartArray<ShadowRecord> add;

    // Goes by the lights found and not by the maps, so it holds before the maps are rendered and
    // also when one yields no texture.
    bool Any() const { return main.light != nullptr || !add.empty(); }
};

// Grows the shadowed lights' receiver bounds by one receiving object.
void CollectForwardShadowReceiver(const RenderLoop& loop, const RenderQueueEntry& entry, const ForwardObject& object,
                                  const ObjectLightSelection& selection, float shadowDistance, ForwardPartShadows& shadows)
{
    const BaseRenderer::TransformInfo& info = entry.node->transformInfo;
    // The first object with a shadow-casting main light fixes that light for the whole part; later
    // objects add their bounds only if they share it.
    if (CastsShadows(selection.mainLight) && (shadows.main.light == nullptr || shadows.main.light == selection.mainLight))
    {
        shadows.main.light = selection.mainLight;
        GrowBounds(shadows.main.bounds, info.worldAABB);
    }
    // The additive lights need bounds only from objects whose additive pass can sample a map. The
    // main light has been dealt with above, before this exit.
    if (object.vertexLitFallback || !entry.shader->GetRuntimeShader()->GetSubShader(object.subshader).ForwardAddSupportsShadows())
        return;
    for (int j = 0; j < selection.pixelCount; ++j)
    {
        const VisibleLight* light = selection.GetLights()[j];
        if (!CastsShadows(light))
            continue;
        auto found = std::find_if(shadows.add.begin(), shadows.add.end(), [light](const ShadowRecord& r) { return r.light == light; });
        if (found == shadows.add.end())
        {
            // A local light wholly beyond the shadow distance gets no map.
            const Vector3f p = light->light->GetWorldPosition();
            const Matrix4x4f& view = loop.GetViewMatrix();
            // The third row of the view matrix gives view-space z, negated so that depth is
            // positive in front of the camera. With a shadow distance of 40, a spot light at depth
            // 60 with range 10 reaches no nearer than 50 and is skipped, while a range of 25
            // reaches 35 and is kept. Directional lights have no such reach and are exempt.
            const float depth = -(view.m_Data[2] * p.x + view.m_Data[6] * p.y + view.m_Data[10] * p.z + view.m_Data[14]);
            if (light->type != kLightTypeDirectional && depth - light->light->GetRange() > shadowDistance)
                continue;
            shadows.add.push_back(ShadowRecord());
            shadows.add.back().light = light;
            // The search had ended at the old end, which adding a record invalidates, so the
            // position is taken anew.
            found = shadows.add.end() - 1;
        }
        GrowBounds(found->bounds, info.worldAABB);
    }
}

// One sort record per pass of the object's subshader that the part draws, the first marked and,
// with two or more, all marked as of several passes.
void AddForwardPassRecords(const Vexil::SubShader& subshader, int entryIndex, const ForwardObject& object,
                           const ForwardPartSettings& part, bool hasPixelLights, PartArray<RenderPassRecord>& records)
{
    // Counting stops at 2, since all that matters is whether the object has several passes. The
    // count must be known before the first record is written, because the multi-pass bit goes on
    // every one of them.
    int accepted = 0;
    for (int p = 0; p < subshader.GetPassCount() && accepted < 2; ++p)
    {
        Vexil::Pass& pass = subshader.GetPass(p);
        if (ForwardPassFilter(part.enabledOptions, GetPassRequiredOptions(pass), GetPassLightMode(pass), object.lightmapped,
                              part.rgbmLightmaps, object.vertexLitFallback, hasPixelLights))
            ++accepted;
    }
    bool first = true;
    for (int p = 0; p < subshader.GetPassCount(); ++p)
    {
        Vexil::Pass& pass = subshader.GetPass(p);
        const int lightMode = GetPassLightMode(pass);
        if (!ForwardPassFilter(part.enabledOptions, GetPassRequiredOptions(pass), lightMode, object.lightmapped, part.rgbmLightmaps,
                               object.vertexLitFallback, hasPixelLights))
            continue;
        // The pass index fills the low 8 bits and the light mode the next 8: pass 2 with light
        // mode 4 gives 0x0402. RenderForwardPart unpacks the key the same way, so both places must
        // change together.
        uint32_t key = uint32_t(p & 0xFF) | (uint32_t(lightMode & 0xFF) << 8);
        if (first)
            key |= kForwardFirstPassBit;
        // The draw loop reads this bit to keep entries of several passes out of a shared batch
        // unless they are statically batched.
        if (accepted >= 2)
            key |= kForwardMultiPassBit;
        first = false;
        records.push_back({entryIndex, key});
    }
}

// Per entry: the subshader, its lights and object data, the shadowed lights it receives, then one
// sort record per accepted pass.
void PrepareForwardObjects(const RenderLoop& loop, RenderQueue& queue, const ForwardPartSettings& part, PartArray<ForwardObject>& objects,
                           LightSelectionBuffer& lightBlocks, PartArray<RenderPassRecord>& records, ForwardPartShadows& shadows)
{
    const CullResults& results = *loop.GetCullResults();
    // The objects array runs parallel to the queue, and the records carry the same index, so the
    // queue must not be reordered after this; only the records are sorted.
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        ForwardObject& object = objects[i];
        // Indices from 254 up stand for no lightmap.
        object.lightmapped = entry.lightmapIndex < 254;
        object.subshader = ChooseSubShader(entry, object.lightmapped, object.vertexLitFallback);
        if (object.subshader < 0)
            continue;
        const Vexil::SubShader& subshader = entry.shader->GetRuntimeShader()->GetSubShader(object.subshader);
        // Left false for a fallback, whose passes are not additive in the first place; the light
        // selection is told of the fallback separately.
        const bool noAddPass = !object.vertexLitFallback && !HasPassWithLightMode(subshader, Vexil::kLightModeForwardAdd);

        const BaseRenderer::TransformInfo& info = entry.node->transformInfo;
        const LightSelectionObject selected = MakeLightSelectionObject(*entry.node);
        int lightCount = 0;
        const int* lightIndices = GetNodeLightIndices(results, entry.node, lightCount);
        object.lightBlock = SelectForwardLights(lightBlocks, lightIndices, lightCount, results.visibleLights, selected, object.lightmapped,
                                                part.dualLightmaps, object.vertexLitFallback, part.pixelLightCount, noAddPass, part.ambient);
        object.inverseScale = info.invScale;
        object.lodFade = entry.node->lodFade;

        // This reference is used within the current round only, as the next selection may move the
        // buffer.
        const ObjectLightSelection& selection = GetLightSelection(lightBlocks, object.lightBlock);
        // The draw loop repeats the range and receive tests; an object admitted there but not here
        // could lie outside the map's bounds.
        if (part.shadowsPossible && IsInShadowRange(results.shadowCullContext, info.worldAABB) && entry.node->renderer->GetReceiveShadows())
            CollectForwardShadowReceiver(loop, entry, object, selection, part.shadowDistance, shadows);
        AddForwardPassRecords(subshader, int(i), object, part, selection.pixelCount > 0, records);
    }
}

// The maps of the part's shadowed lights, rendered before anything is drawn; the camera's target
// is set again after them.
void RenderForwardShadowMaps(const RenderLoop& loop, Camera& camera, ShadowCullContext& shadowContext, ForwardPartShadows& shadows,
                             bool softShadows)
{
    // Handed to every map rendered for the part, the main light's first.
    ShadowCascadeInfo cascades;
    if (shadows.main.light != nullptr)
    {
        // All receivers have been collected by now, so each light's bounds are widened exactly
        // once.
        WidenBounds(shadows.main.bounds, 0.01f);
        RenderShadowMapForLight(loop, shadows.main, shadowContext, cascades, softShadows);
    }
    for (ShadowRecord& record : shadows.add)
    {
        WidenBounds(record.bounds, 0.01f);
        RenderShadowMapForLight(loop, record, shadowContext, cascades, softShadows);
    }
    if (shadows.Any())
    {
        camera.SetupRender(kRenderFlagSetRenderTarget);
        DisableShadowKeywords();
    }
}

// The scissor the additive passes of spot and point lights narrow, given back after each.
struct ForwardScissor
{
    // The state found before the part began drawing, which is also what it leaves behind.
    bool wasEnabled = false;
    RectInt rect;
};

// One draw of the additive pass per pixel light, each clipped to its light's screen rectangle when
// it has one and shadowed by its map when it has one; never batched.
void DrawForwardAddPasses(const RenderLoop& loop, Camera& camera, const RenderQueueEntry& entry, const ForwardObject& object,
                          const ObjectLightSelection& lights, int passIndex, bool receivesShadows, const ForwardPartShadows& shadows,
                          bool softShadows, const ForwardScissor& scissor)
{
    GfxDevice& device = GetGfxDevice();
    BaseRenderer& renderer = *entry.node->renderer;
    const Matrix4x4f& world = entry.node->transformInfo.worldMatrix;
    const int transformType = entry.node->transformInfo.transformType;
    const VisibleLight* const* pixelLights = lights.GetLights();
    for (int j = 0; j < lights.pixelCount; ++j)
    {
        const VisibleLight& light = *pixelLights[j];
        // Only the last pixel light is faded: three lights with a pixelFade of 0.4 are drawn at 1,
        // 1 and 0.4.
        const float fade = j == lights.pixelCount - 1 ? lights.pixelFade : 1.0f;
        SetupForwardAddLight(*light.light, fade);
        // A directional light reaches the whole screen, so there is no rectangle to clip to.
        const bool scissored = light.type != kLightTypeDirectional;
        if (scissored)
            SetLightScissorRect(light.screenRect, loop.GetRenderRect(), false, device);
        bool shadowed = false;
        if (receivesShadows && CastsShadows(&light))
        {
            // The light may have no record, for example when it lies beyond the shadow distance,
            // or a record without a texture. It is then drawn unshadowed.
            auto found = std::find_if(shadows.add.begin(), shadows.add.end(),
                                      [&light](const ShadowRecord& r) { return r.light == &light && r.texture != nullptr; });
            if (found != shadows.add.end())
            {
                SetupShadowReceiverParams(camera, *light.light, *found->texture, found->matrix, false);
                SetShadowKeywords(light.type, ShadowTypeOf(light), light.type == kLightTypeDirectional, softShadows);
                shadowed = true;
            }
        }
        // Light, shadow values and keywords are all in place before the pass is set. If the pass
        // cannot be set, the draw is skipped, but the keywords and scissor below are still put
        // back for the next light.
        if (const VertexChannelBinding* channels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subshader))
        {
            SetRendererWorldMatrices(renderer, world, transformType);
            renderer.Render(entry.subset, *channels);
        }
        if (shadowed)
            DisableShadowKeywords();
        if (scissored)
            ApplyLightScissor(scissor.wasEnabled ? 1 : 0, scissor.rect, device);
    }
}

// A changed draw state of a pass other than the additive one: its lights, lightmaps and shadow
// receiving set up, then its pass; answers the pass's channels (null when it cannot be set).
const VertexChannelBinding* SetupForwardPass(Camera& camera, const RenderQueueEntry& entry, const ForwardObject& object,
                                             const ForwardDrawState& state, int passIndex, int lightMode, bool receivesShadows,
                                             const ForwardPartSettings& part, const ForwardPartShadows& shadows, bool softShadows,
                                             const Matrix4x4f& identity)
{
    GfxDevice& device = GetGfxDevice();
    const ObjectLightSelection& lights = *state.lights;
    const bool dualLightmapsInForward = part.lightmaps != nullptr && part.lightmaps->UseDualLightmapsInForward();
    // The pass is set with the identity as world matrix; each object's own matrix goes to the
    // batcher with its geometry.
    device.SetWorldMatrix(identity);
    const int lightmapIndex = object.lightmapped ? int(entry.lightmapIndex) : -1;
    switch (lightMode)
    {
    case Vexil::kLightModeVertex:
    case Vexil::kLightModeVertexLM:
    case Vexil::kLightModeVertexLMRGBM:
        SetupObjectLightmaps(part.lightmaps, lightmapIndex, state.lightmapST, true);
        // The vertex lights follow the pixel lights in the list, so with 2 pixel and 3 vertex
        // lights this passes entries 2 to 4.
        SetupObjectVertexLights(lights.vertexCount, lights.GetLights() + lights.pixelCount);
        break;
    case Vexil::kLightModeForwardBase:
        SetupForwardBaseLights(lights);
        SetupObjectLightmaps(part.lightmaps, lightmapIndex, state.lightmapST, false);
        // The main map belongs to one light. The comparison keeps an object with another main
        // light from being darkened by a map that was not rendered for its light.
        if (receivesShadows && shadows.main.texture != nullptr && lights.mainLight == shadows.main.light)
        {
            SetupShadowReceiverParams(camera, *shadows.main.light->light, *shadows.main.texture, shadows.main.matrix,
                                      dualLightmapsInForward);
            SetShadowKeywords(shadows.main.light->type, ShadowTypeOf(*shadows.main.light), true, softShadows);
        }
        break;
    default:
        // Passes that take no lights get cleared ones, or they would show those of the previous
        // object. Additive passes do not come here, as RenderForwardPart draws them itself.
        device.DisableLights(0);
        SetSHShaderConstants(kZeroSH, device);
        SetupObjectLightmaps(part.lightmaps, lightmapIndex, state.lightmapST, false);
        break;
    }
    const VertexChannelBinding* channels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subshader);
    // Switched off as soon as the pass is set, although its geometry is drawn later by the
    // batcher, so the next pass starts without them.
    if (lightMode == Vexil::kLightModeForwardBase)
        DisableShadowKeywords();
    return channels;
}
} // namespace

// Prepares, sorts, renders the shadow maps and draws, in that order: the maps need the bounds of
// all receivers, and rendering them changes the render target, which must be back in place before
// the first draw.
void RenderForwardPart(RenderLoop& loop, RenderQueue& queue, bool opaque, bool linearColorSpace, bool clear, bool afterPrePass)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    const CullResults& results = *loop.GetCullResults();
    const ForwardPartSettings part = ReadForwardPartSettings(results, opaque);

    // Per entry: the subshader, its lights and object data, then one sort record per accepted
    // pass (at most two counted for the two-or-more-passes bit).
    PartArray<ForwardObject> objects(queue.size());
    LightSelectionBuffer lightBlocks;
    // A starting capacity, not a limit. No reference into the buffer is kept until every selection
    // has been added.
    lightBlocks.reserve(queue.size() * 140);
    PartArray<RenderPassRecord> records;
    records.reserve(queue.size() * 2);
    ForwardPartShadows shadows;
    PrepareForwardObjects(loop, queue, part, objects, lightBlocks, records, shadows);
    SortPassRecords(queue, records, opaque ? ForwardOpaqueLess : ForwardTransparentLess);

    ForwardScissor scissor;
    // Saved before the maps and the additive passes run, since the latter narrow the scissor.
    scissor.wasEnabled = device.IsScissorEnabled();
    int savedScissor[4] = {};
    device.GetScissorRect(savedScissor);
    scissor.rect = RectInt{savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]};

    DisableShadowKeywords();
    const bool softShadows = SoftShadowsAllowed();
    // A copy, because the cull results are read-only here while rendering a map takes a context it
    // may modify.
    ShadowCullContext shadowContext = results.shadowCullContext;
    RenderForwardShadowMaps(loop, camera, shadowContext, shadows, softShadows);

    // Later parts draw over what the first one cleared; the target keeps its contents.
    BeginPartDraw(loop, linearColorSpace, clear);
    PartDrawLoop draw(loop);
    ForwardDrawState previous;
    const VertexChannelBinding* previousChannels = nullptr;
    for (const RenderPassRecord& record : records)
    {
        const RenderQueueEntry& entry = queue[size_t(record.entry)];
        const ForwardObject& object = objects[size_t(record.entry)];
        draw.EnterQueue(entry.queue);
        BaseRenderer& renderer = *entry.node->renderer;
        const ObjectLightSelection& lights = GetLightSelection(lightBlocks, object.lightBlock);
        // Undoes the packing done in AddForwardPassRecords.
        const int passIndex = int(record.passKey & 0xFF);
        const int lightMode = int((record.passKey >> 8) & 0xFF);

        ForwardDrawState state;
        state.Set(entry, object.subshader, passIndex, lightMode, object.inverseScale, object.lodFade);
        state.lights = &lights;
        // True when the part has some shadowed light at all; whether a map fits this object's
        // lights is checked where each pass is set up.
        const bool receivesShadows = (shadows.main.texture != nullptr || !shadows.add.empty()) && renderer.GetReceiveShadows() &&
                                     IsInShadowRange(shadowContext, entry.node->transformInfo.worldAABB);
        state.receivesShadows = receivesShadows;
        // An additive pass goes through several lights and so leaves no single state to share; it
        // counts as changed even after an identical record.
        const bool changed = lightMode == Vexil::kLightModeForwardAdd || !state.Equals(previous);
        // An unchanged state lets the batch grow, with two exceptions flushed below: entries not
        // statically batched that have several passes or follow a pre-pass, and, when there is a
        // main shadow map, renderers that cast shadows. Their pass stays set, but their geometry
        // is not merged with what came before.
        if (changed)
        {
            // The pending geometry belongs to the old pass and must be drawn before any lights,
            // keywords or textures change.
            draw.Batcher().Flush();
            previous = state;
        }
        else if ((entry.staticBatch == 0 && (afterPrePass || (record.passKey & kForwardMultiPassBit) != 0)) ||
                 (shadows.main.texture != nullptr && renderer.GetCastShadows()))
            draw.Batcher().Flush();

        if (part.renderSettings != nullptr)
            part.renderSettings->SetupAmbient();
        SetObjectScaleAndLODFade(device, object.lodFade, object.inverseScale);
        renderer.ApplyCustomProperties(*entry.material, entry.shader, passIndex);

        if (lightMode == Vexil::kLightModeForwardAdd)
        {
            DrawForwardAddPasses(loop, camera, entry, object, lights, passIndex, receivesShadows, shadows, softShadows, scissor);
            // The additive draws replaced the pass on the device. The stored state carries their
            // light mode, so the next record of another mode differs from it and sets its pass
            // anew.
            previousChannels = nullptr;
            continue;
        }
        if (changed)
            previousChannels = SetupForwardPass(camera, entry, object, state, passIndex, lightMode, receivesShadows, part, shadows,
                                                softShadows, draw.Identity());
        // Null after a pass that could not be set; following records with an equal state are then
        // skipped too.
        if (previousChannels != nullptr)
            draw.Batcher().Add(renderer, entry.subset, previousChannels, entry.node->transformInfo.worldMatrix,
                               entry.node->transformInfo.transformType);
    }
    // Draws what the last records left pending, while the pass and the shadow maps it samples are
    // still in place.
    draw.Batcher().Flush();
    DisableShadowKeywords();
    ApplyLightScissor(scissor.wasEnabled ? 1 : 0, scissor.rect, device);
    // Released after the last flush, because until then pending draws may sample the maps and the
    // pool could hand them out again.
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr())
    {
        pool->Release(shadows.main.texture);
        for (ShadowRecord& record : shadows.add)
            pool->Release(record.texture);
    }
    draw.InvokeRest();
    // Leaves the device without sRGB writes and with the camera's own view, so what runs next does
    // not inherit this part's settings.
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.GetViewMatrix());
}
