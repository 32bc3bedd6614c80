/*
 * Draws a part of the queue in two loops with a sort between them. The first loop gives each
 * usable entry a subshader, a light list and one record per accepted pass; the second walks the
 * sorted records and feeds the dynamic batcher. The loops share the objects array, which runs
 * parallel to the queue, and the records, which carry a queue index and a packed pass key.
 * Neighbouring records of equal draw state reuse the pass, lightmap and light set-up, and a change
 * of state flushes the batcher before anything is replaced.
 */
#include "Camera/VertexLitRenderLoop.h"

#include "Camera/Camera.h"
#include "Camera/CullResults.h"
#include "Camera/DynamicBatcher.h"
#include "Camera/LightSelection.h"
#include "Camera/LightmapSettings.h"
#include "Camera/PartDrawLoop.h"
#include "Camera/RenderSettings.h"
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

namespace
{
// Bit matched against the options a pass requires; it counts as enabled while soft vegetation is
// on.
enum { kVertexLitRequireSoftVegetation = 1 };

// What one drawn entry uses.
struct VertexLitObject
{
    // Stays negative when the entry has no subshader for this path; such an entry gets no records,
    // so the draw loop never looks at it.
    int subshader = -1;
    bool lightmapped = false;
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    // The value SelectVertexLitLights returned, turned into a list by GetVertexLitLights only in
    // the draw loop, once every list has been added to the shared buffer.
    size_t lightList = 0;
};

// The draw state of the vertex-lit path: the shared one and the object's vertex lights (the same
// count and every light alike).
struct VertexLitDrawState : PathDrawState
{
    const VertexLitLightList* lights = nullptr;

    // Compares the light lists by content because each object has its own list: two objects lit by
    // lights 2 and 5 in that order can share a set-up, while 5 and 2 count as different. The null
    // test must precede the count, as a default state has no list.
    bool Equals(const VertexLitDrawState& other) const
    {
        if (!SameAs(other))
            return false;
        if (lights == other.lights)
            return true;
        if (lights == nullptr || other.lights == nullptr || lights->count != other.lights->count)
            return false;
        return std::equal(lights->GetLights(), lights->GetLights() + lights->count, other.lights->GetLights());
    }
};

// Lightmapped here: the index names a lightmap of the settings whose slot holds a texture (the
// forward path counts every index below 254).
bool HasVertexLitLightmap(const LightmapSettings* settings, int lightmapIndex)
{
    if (settings == nullptr || lightmapIndex < 0)
        return false;
    // With one lightmap in the settings, index 0 goes on to the texture test, while 1, 253 and 255
    // fail the size test before the table is read.
    const auto& table = settings->GetTextureIDs();
    return lightmapIndex < int(table.size()) && table[size_t(lightmapIndex)].lightmap != 0;
}

// A subshader already fixed in the entry wins. Otherwise the shader's choice for the lightmapped
// or the plain vertex-lit path is used, and -1 comes back when there is no runtime shader to ask.
int ChooseVertexLitSubShader(const RenderQueueEntry& entry, bool lightmapped)
{
    if (entry.subshader != -1)
        return entry.subshader;
    Vexil::RuntimeShader* runtime = entry.shader != nullptr ? entry.shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return -1;
    return runtime->GetPathSubShaderIndex(lightmapped ? Vexil::kPathVertexLitLightmaps : Vexil::kPathVertexLit);
}
} // namespace

bool VertexLitPassFilter(uint32_t enabledOptions, uint32_t requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps)
{
    // Extra enabled options do no harm: required 0 passes with any set, while required 1 with
    // enabled 0 is turned away.
    if ((requiredOptions & enabledOptions) != requiredOptions)
        return false;
    switch (lightMode)
    {
    case Vexil::kLightModeVertex: return !lightmapped;
    case Vexil::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
    case Vexil::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
    case Vexil::kLightModeAlways: return true;
    default: return false;
    }
}

// The loop must already hold cull results, which are dereferenced at once. With no records the
// part still begins and ends normally, so a requested clear is still passed on to BeginPartDraw.
void RenderVertexLitPart(RenderLoop& loop, RenderQueue& queue, bool opaque, bool linearColorSpace, bool clear)
{
    GfxDevice& device = GetGfxDevice();
    const CullResults& results = *loop.GetCullResults();
    const uint32_t enabledOptions = GetSoftVegetation() ? kVertexLitRequireSoftVegetation : 0;
    // RGBM lightmaps need three texture units and the device's support: neither device has it.
    const bool rgbmLightmaps = false;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const RenderSettings* settings = GetRenderSettingsPtr();

    // Indexed like the queue. Sorting reorders the records, and each finds its entry and its
    // object through the same index.
    PartArray<VertexLitObject> objects(queue.size());
    LightSelectionBuffer lightLists;
    lightLists.reserve(queue.size() * 4 * sizeof(int));
    PartArray<RenderPassRecord> records;
    records.reserve(queue.size());
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        VertexLitObject& object = objects[i];
        // Has to be known first: both the choice of subshader and the pass filter below depend on
        // it.
        object.lightmapped = HasVertexLitLightmap(lightmaps, int(entry.lightmapIndex));
        object.subshader = ChooseVertexLitSubShader(entry, object.lightmapped);
        if (object.subshader < 0)
            continue;
        int lightCount = 0;
        const int* lightIndices = GetNodeLightIndices(results, entry.node, lightCount);
        object.lightList = SelectVertexLitLights(lightLists, lightIndices, lightCount, results.visibleLights, MakeLightSelectionObject(*entry.node));
        object.inverseScale = entry.node->transformInfo.invScale;
        object.lodFade = entry.node->lodFade;

        const Vexil::SubShader& subshader = entry.shader->GetRuntimeShader()->GetSubShader(object.subshader);
        auto accepts = [&](int p) {
            Vexil::Pass& pass = subshader.GetPass(p);
            return VertexLitPassFilter(enabledOptions, GetPassRequiredOptions(pass), GetPassLightMode(pass), object.lightmapped, rgbmLightmaps);
        };
        // Counted ahead of the second loop because even the entry's first record must say whether
        // others follow. Two is enough to know that, so counting stops there. If passes 0 and 2 of
        // three are accepted, pass 0 gets the first-pass and multi-pass bits and pass 2 only the
        // multi-pass bit.
        int accepted = 0;
        for (int p = 0; p < subshader.GetPassCount() && accepted < 2; ++p)
            accepted += accepts(p) ? 1 : 0;
        bool first = true;
        for (int p = 0; p < subshader.GetPassCount(); ++p)
        {
            if (!accepts(p))
                continue;
            // The low eight bits hold the pass index, 0 to 255, and the draw loop reads it back
            // with the same mask, so the flag bits must lie above them.
            uint32_t key = uint32_t(p & 0xFF);
            if (first)
                key |= kVertexLitFirstPassBit;
            if (accepted >= 2)
                key |= kVertexLitMultiPassBit;
            first = false;
            records.push_back({int(i), key});
        }
    }
    SortPassRecords(queue, records, opaque ? VertexLitOpaqueLess : VertexLitTransparentLess);

    BeginPartDraw(loop, linearColorSpace, clear);
    PartDrawLoop draw(loop);
    // Starts with null lights, whereas each state built in the loop points at a list. The first
    // record therefore never compares equal and always gets a full set-up.
    VertexLitDrawState previous;
    const VertexChannelBinding* previousChannels = nullptr;
    // Records drawn since the last set-up; 0 means the current one needs its own. States A, A, B
    // give 0, 1, 0 and so two set-ups, if no multi-pass object forces another.
    int repeats = 0;
    for (const RenderPassRecord& record : records)
    {
        const RenderQueueEntry& entry = queue[size_t(record.entry)];
        const VertexLitObject& object = objects[size_t(record.entry)];
        draw.EnterQueue(entry.queue);
        BaseRenderer& renderer = *entry.node->renderer;
        const VertexLitLightList& lights = GetVertexLitLights(lightLists, object.lightList);
        const int passIndex = int(record.passKey & 0xFF);

        VertexLitDrawState state;
        state.Set(entry, object.subshader, passIndex, -1, object.inverseScale, object.lodFade);
        state.lights = &lights;
        // Dynamic objects of several passes flush before every record; statically batched ones
        // keep batching.
        if ((entry.staticBatch == 0 && (record.passKey & kVertexLitMultiPassBit) != 0) || !state.Equals(previous))
        {
            // The draws gathered so far belong to the old state and must go out before the set-up
            // below replaces its pass, lightmaps and lights.
            draw.Batcher().Flush();
            previous = state;
            repeats = 0;
        }
        else
            ++repeats;

        // The object's own matrix is handed to the batcher with the draw, so the device gets the
        // identity.
        device.SetWorldMatrix(draw.Identity());
        if (settings != nullptr)
            settings->SetupAmbient();
        SetObjectScaleAndLODFade(device, object.lodFade, object.inverseScale);
        renderer.ApplyCustomProperties(*entry.material, entry.shader, passIndex);
        if (repeats == 0)
        {
            SetupObjectLightmaps(lightmaps, object.lightmapped ? int(entry.lightmapIndex) : -1, state.lightmapST, true);
            SetupObjectVertexLights(lights.count, lights.GetLights());
            previousChannels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subshader);
        }
        // A pass that returned no channels draws nothing, and the records repeating its state are
        // skipped too, since the null is kept until the next set-up.
        if (previousChannels != nullptr)
            draw.Batcher().Add(renderer, entry.subset, previousChannels, entry.node->transformInfo.worldMatrix,
                               entry.node->transformInfo.transformType);
    }
    // The last batch is still pending here and has to be drawn before the sRGB and view state it
    // relies on is reset.
    draw.Batcher().Flush();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.GetViewMatrix());
    draw.InvokeRest();
}
