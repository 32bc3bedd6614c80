/*
 * Chooses the lights for one drawn object and later loads that choice into the graphics device.
 * Selection sorts the object's light indices by importance, hands them out to a main light,
 * per-pixel lights, vertex lights or spherical harmonics, and appends the result to a byte buffer
 * as a record followed by light pointers. Setup reads such a record back and writes the built-in
 * shader vectors, so selection has to come first. Records are found by offset because the buffer
 * can move when it grows, and their pointers lead into the visible-light set, which must stay
 * alive and unmoved until setup is done.
 */
#include "Camera/LightSelection.h"

#include "Camera/Light.h"
#include "Camera/LightCulling.h"
#include "Camera/LightProbes.h"

#include "Shaders/ShaderKeywords.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Renderers/Renderer.h"

#include "Foundation/Math/ColorSpaceConversion.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Past this difference of importances across a border the lights are told apart without a fade.
const float kNoFadeDifference = 1000.0f;
// 16 pi / 17: the light's colour into the SH's constant band.
const float kSHLightScale = 2.956793f;
// 2 x sqrt(pi), the reciprocal of c0 in SetSHShaderConstants, so a flat ambient comes out of the
// shader constants unchanged: 0.2 x 3.5449 = 0.709, and 0.709 x 0.2821 = 0.2.
const float kSHAmbientScale = 3.5449078f;

// Tied to the shader layout: the position and attenuation vectors have one component per vertex
// light, and there are four colour slots. Raising it would overrun the four-element arrays in
// SetupForwardBaseLights.
const int kMaxForwardVertexLights = 4;
const int kMaxVertexLitLights = 8;

// The built-in vector slots a selection writes, found once by name.
struct SelectionBuiltins
{
    // Elements 0-2 are the A vectors for red, green and blue, 3-5 the B vectors in the same order,
    // and 6 the C vector shared by the channels; SetSHShaderConstants indexes them as c and 3 + c.
    int sh[7];
    int lightPosX, lightPosY, lightPosZ, lightAtten;
    int lightColor[4];
    int worldSpaceLightPos;
    int lightColor0;
    int lightMatrix;

    SelectionBuiltins()
    {
        static const char* const kSH[7] = {"orbel_SHAr", "orbel_SHAg", "orbel_SHAb", "orbel_SHBr", "orbel_SHBg", "orbel_SHBb", "orbel_SHC"};
        for (int i = 0; i < 7; ++i)
            sh[i] = Vector(kSH[i]);
        lightPosX = Vector("orbel_4LightPosX0");
        lightPosY = Vector("orbel_4LightPosY0");
        lightPosZ = Vector("orbel_4LightPosZ0");
        lightAtten = Vector("orbel_4LightAtten0");
        static const char* const kColors[4] = {"orbel_LightColor0", "orbel_LightColor1", "orbel_LightColor2", "orbel_LightColor3"};
        for (int i = 0; i < 4; ++i)
            lightColor[i] = Vector(kColors[i]);
        worldSpaceLightPos = Vector("_WorldSpaceLightPos0");
        lightColor0 = Vector("_LightColor0");
        // Preset to -1, which SetLightPositionAndMatrix reads as "no matrix slot".
        lightMatrix = -1;
        FindBuiltinMatrix("_LightMatrix0", lightMatrix);
    }
    static int Vector(const char* name)
    {
        int index = -1;
        FindBuiltinVector(name, index);
        return index;
    }
};

const SelectionBuiltins& Builtins()
{
    // Built on the first call, so the name lookups run once and later calls only return the stored
    // slots.
    static const SelectionBuiltins builtins;
    return builtins;
}

// A negative index means the slot was not found; the write is then skipped, so callers need not
// check.
void SetVector(BuiltinShaderValues& values, int index, float x, float y, float z, float w)
{
    if (index < 0)
        return;
    float* v = values.GetVector(index);
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
}

ColorRGBAf LightColorInActiveSpace(const Light& light)
{
    // The stored colour is converted only when the active colour space is 1; otherwise it is used
    // as it is.
    return GetActiveColorSpace() == 1 ? GammaToLinearSpace(light.GetColor()) : light.GetColor();
}

float SortImportance(const VisibleLight& entry, const Vector3f& center)
{
    const Light& light = *entry.light;
    float importance;
    if (entry.type == kLightTypeDirectional)
        importance = GetDirectionalLightImportance(light);
    else
        importance = GetLightBaseImportance(light) * LightAttenuationAtDistanceSq(light, SqrMagnitude(light.GetWorldPosition() - center));
    // The offset moves forced lights to the ends of the sorted list. It also equals
    // kNoFadeDifference: a forced light of 0.5 becomes 1000.5, and next to an automatic one of 0.2
    // the difference is 1000.3, which BorderFade refuses to fade across.
    if (entry.renderMode == kLightRenderModeForcePixel)
        importance += 1000.0f;
    else if (entry.renderMode == kLightRenderModeForceVertex)
        importance -= 1000.0f;
    return importance;
}

typedef dynamic_array<SortedLight> SortedLights;
typedef dynamic_array<const VisibleLight*> LightPointers;

// Per-call arrays: the usual few lights on the stack, more from the thread's temporary allocator.
template<class T>
struct LightScratch
{
    enum { kLocalCount = 16 };
    T local[kLocalCount];
    // The array starts on the local storage, and the constructor clears it so that push_back
    // begins at element 0. It points into this same object, so the scratch must outlive each
    // reference taken to its array.
    dynamic_array<T> array{local, kLocalCount, kMemTempAlloc};
    LightScratch() { array.clear(); }
};

// The lights sorted by importance, into the scratch array.
void SortIntoTemporary(SortedLights& sorted, const int* indices, int count, const VisibleLightSet& set, const Vector3f& center)
{
    // The new elements hold garbage until the sort function fills them, which it does for exactly
    // count entries.
    sorted.resize_uninitialized(uint32_t(count));
    SortLightsByImportance(sorted.data(), indices, count, set, center);
}

// The weight of the light at sorted position k between its neighbours, or -1 when the
// neighbours differ by too much to fade.
float BorderFade(const SortedLights& sorted, int k)
{
    // Reads both neighbours, so k must lie between 1 and size - 2; the callers test this.
    // Importances 0.8, 0.5, 0.4 give d = 0.4 and a fade of 0.1 / 0.401, about 0.25. The fade nears
    // 0 as the light sinks to the level of the next one, so the moment they swap places does not
    // show. The added 0.001 keeps three equal importances from dividing by zero.
    const float d = sorted[k - 1].importance - sorted[k + 1].importance;
    if (d >= kNoFadeDifference)
        return -1.0f;
    return std::clamp((sorted[k].importance - sorted[k + 1].importance) / (d + 0.001f), 0.0f, 1.0f);
}

void SetLightPositionAndMatrix(const Light& light, BuiltinShaderValues& values)
{
    const SelectionBuiltins& b = Builtins();
    // The w component tells the two kinds apart: 0 marks a direction towards the light, 1 a
    // position in the world.
    if (light.GetType() == kLightTypeDirectional)
    {
        const Vector3f back = -light.GetForward();
        SetVector(values, b.worldSpaceLightPos, back.x, back.y, back.z, 0.0f);
    }
    else
    {
        const Vector3f& p = light.GetWorldPosition();
        SetVector(values, b.worldSpaceLightPos, p.x, p.y, p.z, 1.0f);
    }
    Matrix4x4f matrix;
    // The matrix is copied only when the shader slot exists and the light yields a matrix;
    // otherwise the slot is left untouched.
    if (b.lightMatrix >= 0 && light.ComputeLightTextureMatrix(light.GetWorldToLightMatrix(), matrix))
        std::memcpy(values.GetMatrix(b.lightMatrix), matrix.m_Data, sizeof(matrix.m_Data));
}

// Growing the vector may move it, so the returned pointer holds only until the next append, while
// the offset stays good. Records must keep a size that is a multiple of the pointer size, or the
// next one would start misaligned: with 8-byte pointers an ObjectLightSelection takes 136 bytes,
// and with three lights 160.
template<class T>
T* AppendRecord(LightSelectionBuffer& buffer, size_t pointerCount, size_t& outOffset)
{
    outOffset = buffer.size();
    buffer.resize(outOffset + sizeof(T) + pointerCount * sizeof(void*));
    return reinterpret_cast<T*>(buffer.data() + outOffset);
}

static_assert(sizeof(ObjectLightSelection) % alignof(void*) == 0, "the light list follows the record aligned");
} // namespace

void SortLightsByImportance(SortedLight* out, const int* indices, int count, const VisibleLightSet& set, const Vector3f& objectCenter)
{
    for (int i = 0; i < count; ++i)
        out[i] = {indices[i], SortImportance(set.lights[indices[i]], objectCenter)};
    // Importances are computed beforehand, once per light, so the comparison is a plain float
    // test. std::sort is not stable: lights of equal importance may come out in either order.
    std::sort(out, out + count, [](const SortedLight& a, const SortedLight& b) { return a.importance > b.importance; });
}

namespace
{
// The renderer when it is lit from the level's light probes (and those probes), else null.
Renderer* FindProbeLitRenderer(const LightSelectionObject& object, LightProbes*& outProbes)
{
    outProbes = nullptr;
    // The static_cast below checks nothing itself, so intermediate renderers have to be turned
    // away before it.
    if (object.renderer == nullptr || object.renderer->GetRendererType() == kRendererIntermediate)
        return nullptr;
    Renderer* renderer = static_cast<Renderer*>(object.renderer);
    if (!renderer->GetUseLightProbes())
        return nullptr;
    LightProbes* probes = GetLightProbes();
    // Probes without cells count as no probes at all, so MainLightCandidate then does not leave
    // out a light as already baked into them.
    if (probes == nullptr || probes->GetCellCount() == 0)
        return nullptr;
    outProbes = probes;
    return renderer;
}

void AddLightProbesToSH(LightProbes& probes, Renderer& renderer, const Vector3f& center, float sh[27])
{
    float probeSH[27], weights[4], t = 0.0f;
    // -1 lets the walk start from the renderer's last cell, and passing the renderer lets it keep
    // the cell reached for the next query. The weights and t are required outputs that are not
    // used here.
    int cell = -1;
    probes.GetInterpolatedProbe(renderer.GetLightProbePosition(center), &renderer, probeSH, cell, weights, t);
    // Added, not assigned, so ambient and lights already in the block are kept; the caller must
    // have initialised it.
    for (int i = 0; i < 27; ++i)
        sh[i] += probeSH[i];
}
} // namespace

bool IsLitByLightProbes(BaseRenderer* renderer)
{
    // Only the renderer is filled in, since FindProbeLitRenderer reads no other field of the
    // object.
    LightSelectionObject object;
    object.renderer = renderer;
    LightProbes* probes = nullptr;
    return FindProbeLitRenderer(object, probes) != nullptr;
}

bool AddRendererLightProbesToSH(BaseRenderer* renderer, const Vector3f& center, float sh[27])
{
    LightSelectionObject object;
    object.renderer = renderer;
    LightProbes* probes = nullptr;
    Renderer* probeLit = FindProbeLitRenderer(object, probes);
    if (probeLit == nullptr)
        return false;
    AddLightProbesToSH(*probes, *probeLit, center, sh);
    return true;
}

namespace
{
// The fades at the borders of the per-pixel and the vertex lights: the light that filled the
// per-pixel count fades by how far it stands from the next one, and also lights the object from
// the category below (the spherical harmonics for a directional light, else the first vertex
// light) so that its share moves over smoothly; the last vertex light fades the same way.
void ApplyBorderFades(const SortedLights& sorted, int n, int lastPixel, const VisibleLightSet& set, const LightSelectionObject& object,
                      bool objectLightmapped, LightPointers& pixel, LightPointers& vertex, float sh[27], float& pixelFade,
                      float& vertexFade)
{
    // The last vertex light's sorted position, before the border light joins the vertex lights.
    int lastVertex = int(pixel.size() + vertex.size()) - 1;
    // lastPixel is -1 when no automatic light filled the per-pixel count. The fade also needs a
    // sorted neighbour on each side: with n = 5 only positions 1 to 3 qualify.
    if (lastPixel >= 1 && lastPixel < n - 1)
    {
        const float fade = BorderFade(sorted, lastPixel);
        if (fade >= 0.0f)
        {
            pixelFade = fade;
            // The border light also lights the object from the category below, so that its
            // share moves over smoothly.
            if (!objectLightmapped)
            {
                // Lightmapped objects skip this step, as the selection loop gives them no vertex
                // or spherical-harmonics lights either.
                const VisibleLight& border = set.lights[sorted[lastPixel].index];
                if (border.type == kLightTypeDirectional)
                    AddLightToSH(object, *border.light, sh, 1.0f - pixelFade);
                else
                {
                    const int before = int(pixel.size() + vertex.size());
                    vertex.push_back(nullptr);
                    // Shifts the list one place right to free the front: [A, B] becomes [P, A, B].
                    // The ranges overlap, hence memmove. P must stand first because
                    // SetupForwardBaseLights scales vertex slot 0 by 1 - pixelFade; a pixelFade of
                    // 0.25 leaves it 0.75 there.
                    std::memmove(vertex.data() + 1, vertex.data(), (vertex.size() - 1) * sizeof(const VisibleLight*));
                    vertex[0] = pixel.back();
                    if (int(vertex.size()) > kMaxForwardVertexLights)
                    {
                        // Five lights do not fit the four slots, so the least important one goes,
                        // and the last vertex light now sits one sorted position earlier. With two
                        // pixel and four vertex lights, before is 6 and lastVertex drops from 5 to
                        // 4.
                        vertex.pop_back();
                        lastVertex = before - 2;
                    }
                }
            }
        }
    }
    // Without the empty test lastVertex would point at a per-pixel light. As above, both
    // neighbours must exist.
    if (!vertex.empty() && lastVertex >= 1 && lastVertex < n - 1)
    {
        // A result of -1 leaves vertexFade at the caller's 1, so the light keeps its full
        // strength.
        const float fade = BorderFade(sorted, lastVertex);
        if (fade >= 0.0f)
            vertexFade = fade;
    }
}
} // namespace

namespace
{
// The set's main light when it lights the object: in its culling mask, without a cookie, and not
// baked into the probes (lightmap mode 1) that light a probe-lit object, unless dual lightmaps
// keep it real-time nearby.
const VisibleLight* MainLightCandidate(const VisibleLightSet& set, const LightSelectionObject& object, const Renderer* probeLit,
                                       bool dualLightmaps)
{
    // The set keeps its main light at index 0, which the selection loop relies on too.
    if (!set.hasMainLight || set.lights.empty())
        return nullptr;
    const VisibleLight& candidate = set.lights[0];
    const bool bakedIntoProbes = probeLit != nullptr && !dualLightmaps && candidate.lightmapMode == 1;
    if ((candidate.cullingMask & object.layerBit) != 0 && !candidate.hasCookie && !bakedIntoProbes)
        return &candidate;
    return nullptr;
}

// What a record that is not vertex-lit starts from: the ambient in the SH's constant band, and
// the main-light candidate (answered).
const VisibleLight* StartForwardLighting(const VisibleLightSet& set, const LightSelectionObject& object, const Renderer* probeLit,
                                         bool dualLightmaps, const ColorRGBAf& ambient, float sh[27])
{
    // These are assignments, so this has to run before any light or probe is added to the block.
    sh[0] = ambient.r * kSHAmbientScale;
    sh[1] = ambient.g * kSHAmbientScale;
    sh[2] = ambient.b * kSHAmbientScale;
    return MainLightCandidate(set, object, probeLit, dualLightmaps);
}

// Appends an object's record: its SH, main light and fades, then the pixel and the vertex lights.
size_t WriteLightRecord(LightSelectionBuffer& buffer, const float sh[27], const VisibleLight* mainLight, const VisibleLight* const* pixel,
                        int pixelCount, const VisibleLight* const* vertex, int vertexCount, float pixelFade, float vertexFade)
{
    size_t offset = 0;
    ObjectLightSelection* record = AppendRecord<ObjectLightSelection>(buffer, size_t(pixelCount + vertexCount), offset);
    // The size is taken from the record's array member, 27 floats; the sh parameter is a pointer,
    // and its own sizeof would copy just a few bytes.
    std::memcpy(record->sh, sh, sizeof(record->sh));
    record->mainLight = mainLight;
    record->pixelCount = pixelCount;
    record->vertexCount = vertexCount;
    record->pixelFade = pixelFade;
    record->vertexFade = vertexFade;
    // The list starts right behind the record, where GetLights looks for it: pixel lights first,
    // then vertex lights. Null list pointers are fine with a count of 0, because the copy range is
    // then empty.
    const VisibleLight** lights = reinterpret_cast<const VisibleLight**>(record + 1);
    std::copy(pixel, pixel + pixelCount, lights);
    std::copy(vertex, vertex + vertexCount, lights + pixelCount);
    return offset;
}
} // namespace

size_t SelectForwardLights(LightSelectionBuffer& buffer, const int* indices, int count, const VisibleLightSet& set,
                           const LightSelectionObject& object, bool objectLightmapped, bool dualLightmaps, bool vertexLitPass,
                           int maxPixelLights, bool noAdditivePass, const ColorRGBAf& ambient)
{
    // Renderers that use light probes take baked light from them, when the level has probes.
    LightProbes* probes = nullptr;
    Renderer* probeLit = FindProbeLitRenderer(object, probes);
    // Off-screen lights come last in the set: a base pass sees only the leading on-screen ones.
    int considered = count;
    // Cuts the list at the first off-screen light, so it depends on the order of the indices: on,
    // on, off gives 2. A vertex-lit pass keeps them all.
    if (!vertexLitPass)
        for (int i = 0; i < count; ++i)
            if (set.lights[indices[i]].offScreen)
            {
                considered = i;
                break;
            }
    // No light to weigh (the usual case in a level without real-time lights): the record holds
    // the main light, the ambient and the probes only, without the sorting and the lists.
    if (considered == 0)
    {
        float sh[27] = {};
        const VisibleLight* mainLight = nullptr;
        // A vertex-lit record keeps its harmonics at zero and has no main light, here as in the
        // full path below.
        if (!vertexLitPass)
        {
            mainLight = StartForwardLighting(set, object, probeLit, dualLightmaps, ambient, sh);
            if (probeLit != nullptr)
                AddLightProbesToSH(*probes, *probeLit, object.worldBounds.m_Center, sh);
        }
        return WriteLightRecord(buffer, sh, mainLight, nullptr, 0, nullptr, 0, 1.0f, 1.0f);
    }
    LightScratch<SortedLight> sortedScratch;
    SortedLights& sorted = sortedScratch.array;
    SortIntoTemporary(sorted, indices, considered, set, object.worldBounds.m_Center);
    const int n = considered;

    // At most every light once, and the border light once more.
    LightScratch<const VisibleLight*> pixelScratch, vertexScratch;
    LightPointers& pixel = pixelScratch.array;
    LightPointers& vertex = vertexScratch.array;
    pixel.Reserve(uint32_t(n + 1));
    vertex.Reserve(uint32_t(n + 1));
    float sh[27] = {};
    const VisibleLight* mainLight = nullptr;
    float pixelFade = 1.0f, vertexFade = 1.0f;

    if (vertexLitPass)
    {
        // The smallest of the device's limit, eight and the lights at hand. As the list is sorted,
        // the least important lights are the ones left out.
        const int take = std::min({gGraphicsCaps.maxLights, kMaxVertexLitLights, n});
        for (int j = 0; j < take; ++j)
            vertex.push_back(&set.lights[sorted[j].index]);
    }
    else
    {
        mainLight = StartForwardLighting(set, object, probeLit, dualLightmaps, ambient, sh);

        int lastPixel = -1;   // sorted position of the per-pixel light that filled the count
        for (int j = 0; j < n; ++j)
        {
            const int index = sorted[j].index;
            const VisibleLight& entry = set.lights[index];
            // Mode 0 on a lightmapped object: such a light is kept from becoming the main light
            // below.
            const bool lightmappedAway = objectLightmapped && entry.lightmapMode == 0;
            // The candidate from StartForwardLighting is light 0 of the set, so handling it again
            // here would light the object twice.
            if (index == 0 && mainLight && !lightmappedAway)
                continue;
            if (!mainLight && entry.type == kLightTypeDirectional && entry.renderMode != kLightRenderModeForceVertex && !entry.hasCookie &&
                !lightmappedAway)
            {
                // The loop runs by decreasing importance, so the first directional light to get
                // here is the most important one that qualifies. Ones with a cookie or forced per
                // vertex are passed over and fall through to the branches below.
                mainLight = &entry;
            }
            else if ((entry.renderMode == kLightRenderModeForcePixel ||
                      (entry.renderMode == kLightRenderModeAuto && int(pixel.size()) < maxPixelLights)) &&
                     !noAdditivePass)
            {
                // Forced lights are taken even beyond maxPixelLights; automatic ones only while
                // there is room. Without an additive pass nothing enters this list, and the lights
                // move on to the vertex and harmonics branch.
                pixel.push_back(&entry);
                // Remembers the border for the fade. With a limit of 2 and F forced, A and B
                // automatic point lights, F makes the size 1, A makes it 2 and sets lastPixel to
                // 1, and B becomes a vertex light. If a forced light fills the count, lastPixel
                // stays -1 and nothing fades.
                if (int(pixel.size()) == maxPixelLights && entry.renderMode != kLightRenderModeForcePixel)
                    lastPixel = j;
            }
            else if (!objectLightmapped)
            {
                // Vertex slots store a position and an attenuation but no direction, so
                // directional lights go to the harmonics, as do lights that find the four slots
                // taken.
                if (entry.type == kLightTypeDirectional || int(vertex.size()) >= kMaxForwardVertexLights)
                    AddLightToSH(object, *entry.light, sh, 1.0f);
                else
                    vertex.push_back(&entry);
            }
        }

        // Runs after the loop because it needs the finished lists: it takes the border light from
        // the end of the pixel list and may push out the last vertex light.
        ApplyBorderFades(sorted, n, lastPixel, set, object, objectLightmapped, pixel, vertex, sh, pixelFade, vertexFade);
        if (probeLit != nullptr)
            AddLightProbesToSH(*probes, *probeLit, object.worldBounds.m_Center, sh);
    }

    return WriteLightRecord(buffer, sh, mainLight, pixel.begin(), int(pixel.size()), vertex.begin(), int(vertex.size()), pixelFade,
                            vertexFade);
}

void AddLightToSH(const LightSelectionObject& object, const Light& light, float sh[27], float weight)
{
    const Vector3f& center = object.worldBounds.m_Center;
    Vector3f direction;
    float intensity = light.GetIntensity();
    if (light.GetType() == kLightTypeDirectional)
        direction = -light.GetForward();
    else
    {
        const Vector3f toLight = light.GetWorldPosition() - center;
        const float distanceSq = SqrMagnitude(toLight);
        // A light practically at the centre has no usable direction; the zero vector avoids
        // dividing by almost nothing and makes the three linear terms 0.
        direction = distanceSq > 0.00001f * 0.00001f ? toLight / std::sqrt(distanceSq) : Vector3f{0, 0, 0};
        // Lights inside a large object reach it as far as its half-diagonal.
        const Vector3f halfDiagonal = object.localBounds.m_Extent / object.inverseScale;
        // The squared half-diagonal, with the local extent brought to world size by dividing by
        // the inverse scale: an extent of 1 with inverseScale 0.5 becomes 2.
        const float s = SqrMagnitude(halfDiagonal);
        const float rangeSq = light.GetRange() * light.GetRange();
        // An object larger than the light's range gets only part of it: range 5 against a
        // half-diagonal of 10 gives 25 / 100, a quarter of the intensity.
        if (s > rangeSq)
            intensity *= rangeSq / s;
        // The distance never counts as less than the half-diagonal, so a light moving about inside
        // a large object does not flare up near its centre.
        intensity *= LightAttenuationAtDistanceSq(light, std::max(distanceSq, s));
    }
    const ColorRGBAf color = LightColorInActiveSpace(light);
    // The factor 2 matches the one applied to vertex lights in SetupForwardBaseLights, so a light
    // keeps its scale when it changes category.
    const float scale = intensity * 2.0f * weight * kSHLightScale;
    const float rgb[3] = {color.r * scale, color.g * scale, color.b * scale};
    const float x = direction.x, y = direction.y, z = direction.z;
    // Order of the terms: constant, y, z, x, xy, yz, z squared, xz, x squared minus y squared. The
    // minus signs on y, x, yz and xz are cancelled by those in SetSHShaderConstants, so order and
    // signs must change in both places together.
    const float basis[9] = {0.2820948f,          -0.4886025f * y,     0.4886025f * z,
                            -0.4886025f * x,     1.0925485f * x * y,  -1.0925485f * y * z,
                            0.9461747f * (z * z - 1.0f / 3.0f), -1.0925485f * x * z, 0.5462742f * (x * x - y * y)};
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            sh[k * 3 + c] += rgb[c] * basis[k];
}

void SetSHShaderConstants(const float sh[27], GfxDevice& device)
{
    const float a = 1.7724539f;   // sqrt(pi)
    // Normalisation factors by band: c0 for the constant, c1 for the linear terms, c2 and c3 for
    // the quadratic ones; roughly 0.282, 0.326, 0.079 and 0.273.
    const float c0 = 1.0f / (2.0f * a);
    const float c1 = std::sqrt(3.0f) / (3.0f * a);
    const float c2 = std::sqrt(5.0f) / (16.0f * a);
    const float c3 = std::sqrt(15.0f) / (8.0f * a);
    BuiltinShaderValues& values = device.GetBuiltinValues();
    const SelectionBuiltins& b = Builtins();
    auto at = [sh](int k, int c) { return sh[k * 3 + c]; };
    for (int c = 0; c < 3; ++c)
    {
        // Coefficients 3, 1, 2 are put in x, y, z order to match a normal. The z squared term has
        // the form 3zz - 1: its -1 part is folded into w here, and its 3zz part goes into the B
        // vector below.
        SetVector(values, b.sh[c], -c1 * at(3, c), -c1 * at(1, c), c1 * at(2, c), c0 * at(0, c) - c2 * at(6, c));
        SetVector(values, b.sh[3 + c], c3 * at(4, c), -c3 * at(5, c), 3.0f * c2 * at(6, c), -c3 * at(7, c));
    }
    // The last coefficient needs one number per channel, so red, green and blue share a single
    // vector.
    SetVector(values, b.sh[6], c3 * 0.5f * at(8, 0), c3 * 0.5f * at(8, 1), c3 * 0.5f * at(8, 2), 1.0f);
}

void SetupForwardBaseLights(const ObjectLightSelection& selection)
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderValues& values = device.GetBuiltinValues();
    const SelectionBuiltins& b = Builtins();
    SetSHShaderConstants(selection.sh, device);

    float posX[4] = {}, posY[4] = {}, posZ[4] = {}, atten[4] = {1, 1, 1, 1};
    // The vertex lights follow the per-pixel ones in the record's list, so those are stepped over.
    const VisibleLight* const* vertexLights = selection.GetLights() + selection.pixelCount;
    for (int i = 0; i < kMaxForwardVertexLights; ++i)
    {
        // Built-in values persist between draws, so an unused slot must be set to black or it
        // would keep an earlier object's light. Its position of 0 and attenuation of 1 then have
        // no effect.
        if (i >= selection.vertexCount)
        {
            SetVector(values, b.lightColor[i], 0, 0, 0, 0);
            continue;
        }
        const Light& light = *vertexLights[i]->light;
        float scale = 2.0f * light.GetIntensity();
        if (i == 0 && selection.pixelFade != 1.0f)
            scale *= 1.0f - selection.pixelFade;
        else if (i == selection.vertexCount - 1)
            scale *= selection.vertexFade;
        const ColorRGBAf color = LightColorInActiveSpace(light);
        SetVector(values, b.lightColor[i], color.r * scale, color.g * scale, color.b * scale, color.a * scale);
        const Vector3f& p = light.GetWorldPosition();
        posX[i] = p.x;
        posY[i] = p.y;
        posZ[i] = p.z;
        atten[i] = LightQuadraticAttenuation(light.GetRange());
    }
    // Stored by coordinate instead of by light: each vector holds one coordinate of all four
    // lights, which lets a shader work on the four at once.
    SetVector(values, b.lightPosX, posX[0], posX[1], posX[2], posX[3]);
    SetVector(values, b.lightPosY, posY[0], posY[1], posY[2], posY[3]);
    SetVector(values, b.lightPosZ, posZ[0], posZ[1], posZ[2], posZ[3]);
    SetVector(values, b.lightAtten, atten[0], atten[1], atten[2], atten[3]);
    // The keyword is global state, so it has to be switched off as well as on, or it would carry
    // over to the next object.
    if (selection.vertexCount > 0)
        GlobalShaderKeywords.Enable(kKeywordVertexLightOn);
    else
        GlobalShaderKeywords.Disable(kKeywordVertexLightOn);

    if (!selection.mainLight)
    {
        // Black replaces the colour an earlier object may have left, so the base pass adds no
        // direct light.
        SetVector(values, b.lightColor0, 0, 0, 0, 0);
        return;
    }
    SetupForwardAddLight(*selection.mainLight->light, 1.0f);
}

void SetupForwardAddLight(const Light& light, float scale)
{
    // The base pass's main light comes through here too, so base and additive passes share the
    // same position and matrix slots; each call overwrites the one before.
    SetLightPositionAndMatrix(light, GetGfxDevice().GetBuiltinValues());
    light.SetLightKeyword();
    light.SetLightColorAndTexture(scale);
}

size_t SelectVertexLitLights(LightSelectionBuffer& buffer, const int* indices, int count, const VisibleLightSet& set,
                             const LightSelectionObject& object)
{
    LightScratch<SortedLight> sortedScratch;
    SortedLights& sorted = sortedScratch.array;
    // All lights are sorted before the list is cut, so the strongest remain: 11 lights with a
    // device limit of 8 keep the first 8. Unlike a forward base pass, this does not stop at
    // off-screen lights.
    SortIntoTemporary(sorted, indices, count, set, object.worldBounds.m_Center);
    const int n = std::min({gGraphicsCaps.maxLights, kMaxVertexLitLights, count});
    size_t offset = 0;
    VertexLitLightList* list = AppendRecord<VertexLitLightList>(buffer, size_t(n), offset);
    list->count = n;
    list->padding = 0;
    const VisibleLight** lights = reinterpret_cast<const VisibleLight**>(list + 1);
    // Stores pointers into the set, not copies, so the set must not be resized while the list is
    // in use.
    for (int i = 0; i < n; ++i)
        lights[i] = &set.lights[sorted[i].index];
    return offset;
}

void SetupObjectVertexLights(int count, const VisibleLight* const* lights)
{
    // The count is held to the device's slots again, since the list may come from any caller. With
    // a count of 0 the loop does nothing and DisableLights starts from slot 0.
    const int n = std::min(gGraphicsCaps.maxLights, count);
    for (int i = 0; i < n; ++i)
        lights[i]->light->SetupFixedFunctionLight(i, lights[i]->fade);
    GetGfxDevice().DisableLights(n);
}
