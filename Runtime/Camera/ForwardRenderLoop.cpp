#include "Camera/ForwardRenderLoop.h"

#include "Camera/Camera.h"
#include "Camera/CullResults.h"
#include "Camera/DynamicBatcher.h"
#include "Camera/LightmapSettings.h"
#include "Camera/ShaderKeywordSetup.h"

#include "GfxDevice/GfxDevice.h"
#include "Renderers/BaseRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
enum { kRequireSoftVegetation = 1 };

// What one drawn entry uses: its subshader and whether it fell back to a vertex-lit one.
struct ForwardObject
{
    int subshader;
    bool vertexLitFallback;
    bool lightmapped;
    float inverseScale;
    float lodFade;
    int pixelLightCount;
};

// The state two consecutive draws must share to skip all set-up and be batched.
struct ForwardDrawState
{
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int subshader = -1;
    int pass = -1;
    int lightmapIndex = -1;
    Vector4f lightmapST{1, 1, 0, 0};
    float inverseScale = 1.0f;
    float lodFade = 0.0f;

    bool Equals(const ForwardDrawState& other) const
    {
        return material == other.material && shader == other.shader && subshader == other.subshader && pass == other.pass &&
               lightmapIndex == other.lightmapIndex && std::memcmp(&lightmapST, &other.lightmapST, sizeof(lightmapST)) == 0 &&
               std::fabs(inverseScale - other.inverseScale) <= 1e-6f && std::fabs(lodFade - other.lodFade) <= 0.0625f;
    }
};

int LightModeOf(Vexil::Pass& pass)
{
    pass.GetLightMode();
    return pass.GetLightModeWord() >> 16;
}

uint32_t RequiredOptionsOf(Vexil::Pass& pass)
{
    pass.GetLightMode();
    return uint32_t(pass.GetLightModeWord() & 0xFFFF);
}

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
} // namespace

bool ForwardPassFilter(uint32_t enabledOptions, uint32_t requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps,
                       bool vertexLitFallback, bool hasPixelLights)
{
    if ((requiredOptions & enabledOptions) != requiredOptions)
        return false;
    if (vertexLitFallback)
    {
        switch (lightMode)
        {
        case Vexil::kLightModeVertex: return !lightmapped;
        case Vexil::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
        case Vexil::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
        case Vexil::kLightModeAlways: return true;
        default: return false;
        }
    }
    switch (lightMode)
    {
    case Vexil::kLightModeAlways:
    case Vexil::kLightModeForwardBase: return true;
    case Vexil::kLightModeForwardAdd: return hasPixelLights;
    default: return false;
    }
}

void RenderForwardPart(RenderLoop& loop, RenderQueue& queue, bool opaque, bool linearColorSpace, bool clear)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    const uint32_t enabledOptions = GetSoftVegetation() ? kRequireSoftVegetation : 0;
    // The devices report no RGBM lightmap support.
    const bool rgbmLightmaps = false;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();

    // Per entry: the subshader and object data, then one sort record per accepted pass (at
    // most two counted for the two-or-more-passes bit).
    std::vector<ForwardObject> objects(queue.size());
    std::vector<RenderPassRecord> records;
    records.reserve(queue.size() * 2);
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        ForwardObject& object = objects[i];
        object.lightmapped = entry.lightmapIndex < 254;
        object.subshader = ChooseSubShader(entry, object.lightmapped, object.vertexLitFallback);
        object.inverseScale = entry.node->transformInfo.invScale;
        object.lodFade = entry.node->lodFade;
        // Per-pixel lights come with the light selection of the visible lights.
        object.pixelLightCount = 0;
        if (object.subshader < 0)
            continue;
        const Vexil::SubShader& subshader = entry.shader->GetRuntimeShader()->GetSubShader(object.subshader);
        const bool hasPixelLights = object.pixelLightCount > 0;
        int accepted = 0;
        for (int p = 0; p < subshader.GetPassCount() && accepted < 2; ++p)
        {
            Vexil::Pass& pass = subshader.GetPass(p);
            if (ForwardPassFilter(enabledOptions, RequiredOptionsOf(pass), LightModeOf(pass), object.lightmapped, rgbmLightmaps,
                                  object.vertexLitFallback, hasPixelLights))
                ++accepted;
        }
        bool first = true;
        for (int p = 0; p < subshader.GetPassCount(); ++p)
        {
            Vexil::Pass& pass = subshader.GetPass(p);
            const int lightMode = LightModeOf(pass);
            if (!ForwardPassFilter(enabledOptions, RequiredOptionsOf(pass), lightMode, object.lightmapped, rgbmLightmaps,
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

    const bool srgbWrite = linearColorSpace;
    device.SetViewMatrix(loop.GetViewMatrix());
    device.SetSRGBWrite(srgbWrite);
    if (clear)
        camera.Clear();

    CustomRenderObjectCursor custom(camera, loop.GetQueueLow(), loop.GetQueueHigh(), loop.GetSkipCustomRenderObjects());
    DynamicBatcher batcher;
    ForwardDrawState previous;
    const VertexChannelBinding* previousChannels = nullptr;
    int currentQueue = loop.GetQueueLow();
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
        const int passIndex = int(record.passKey & 0xFF);
        const int lightMode = int((record.passKey >> 8) & 0xFF);
        ForwardDrawState state;
        state.material = entry.material;
        state.shader = entry.shader;
        state.subshader = object.subshader;
        state.pass = passIndex;
        state.lightmapIndex = entry.lightmapIndex;
        state.lightmapST = entry.staticBatch != 0 ? Vector4f{1, 1, 0, 0} : renderer.GetLightmapTilingOffset();
        state.inverseScale = object.inverseScale;
        state.lodFade = object.lodFade;
        bool changed = lightMode == Vexil::kLightModeForwardAdd || !state.Equals(previous);
        if (changed)
        {
            batcher.Flush();
            previous = state;
        }
        else if (entry.staticBatch == 0 && (record.passKey & kForwardMultiPassBit) != 0)
            batcher.Flush();

        SetObjectScaleAndLODFade(device, object.lodFade, object.inverseScale);
        const Matrix4x4f& world = entry.node->transformInfo.worldMatrix;
        const int transformType = entry.node->transformInfo.transformType;
        if (lightMode == Vexil::kLightModeForwardAdd)
        {
            // One draw per pixel light; the light selection supplies them.
            continue;
        }
        if (changed)
        {
            Matrix4x4f identity;
            identity.SetIdentity();
            device.SetWorldMatrix(identity);
            if (lightMode == Vexil::kLightModeAlways)
                device.DisableLights(0);
            SetupObjectLightmaps(lightmaps, object.lightmapped ? int(entry.lightmapIndex) : -1, state.lightmapST, false);
            previousChannels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subshader);
        }
        if (previousChannels != nullptr)
            batcher.Add(renderer, entry.subset, previousChannels, world, transformType);
    }
    batcher.Flush();
    custom.InvokeRest();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.GetViewMatrix());
}
