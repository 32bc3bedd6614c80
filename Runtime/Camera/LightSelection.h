#pragma once

// The lights one drawn object gets: the lights culling found for it, sorted by importance and
// split into the main directional light, a limited number of per-pixel lights, up to four vertex
// lights and a spherical-harmonics remainder, with fades at the two borders so that lights do
// not pop between categories; and the shader constants of the forward base and additive passes
// and the fixed-function lights of vertex-lit passes.

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Color.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct VisibleLight;
struct VisibleLightSet;
class Light;
class GfxDevice;
class BaseRenderer;

// What the selection reads of the drawn object (its visible node and renderer).
struct LightSelectionObject
{
    AABB worldBounds = AABB::zero;
    AABB localBounds = AABB::zero;
    float inverseScale = 1.0f;
    // 1 << the renderer's layer.
    uint32_t layerBit = 1;
    // The renderer, for light probes; null for none.
    BaseRenderer* renderer = nullptr;
};

// One object's lights. In the selection buffer the record is followed by its light list:
// pixelCount per-pixel lights, then vertexCount vertex lights.
struct ObjectLightSelection
{
    // Nine coefficients, each (r, g, b), coefficient-major.
    float sh[27];
    const VisibleLight* mainLight;
    int pixelCount;
    int vertexCount;
    // Weight of the last automatic per-pixel light, and of the last vertex light (1 = full).
    float pixelFade;
    float vertexFade;

    const VisibleLight* const* GetLights() const { return reinterpret_cast<const VisibleLight* const*>(this + 1); }
};

// The records of one frame, appended as objects are drawn; read a record back by the offset
// SelectForwardLights returned.
typedef std::vector<uint8_t> LightSelectionBuffer;
inline const ObjectLightSelection& GetLightSelection(const LightSelectionBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<const ObjectLightSelection*>(buffer.data() + offset);
}

// One light of an object's sorted list: its index in the visible-light set and its importance.
struct SortedLight
{
    int index;
    float importance;
};

// (set index, importance) pairs by decreasing importance, into out[0, count): intensity x
// luminance, x16 for a directional light casting shadows, x the attenuation at the object's
// centre for spot and point lights, +1000 when forced per pixel and -1000 when forced per vertex.
void SortLightsByImportance(SortedLight* out, const int* indices, int count, const VisibleLightSet& set,
                            const Vector3f& objectCenter);

// Appends the record of one object drawn in the forward path and returns its offset. ambient is
// the render settings' ambient in the active colour space.
size_t SelectForwardLights(LightSelectionBuffer& buffer, const int* indices, int count, const VisibleLightSet& set,
                           const LightSelectionObject& object, bool objectLightmapped, bool dualLightmaps, bool vertexLitPass,
                           int maxPixelLights, bool noAdditivePass, const ColorRGBAf& ambient);

// The spherical harmonics, vertex lights ("VERTEXLIGHT_ON" with at least one) and main light of
// a forward base pass.
void SetupForwardBaseLights(const ObjectLightSelection& selection);
// One per-pixel light of an additive pass, its colour scaled.
void SetupForwardAddLight(const Light& light, float scale);

// The count of a vertex-lit list, padded so that the pointers after it stay aligned.
struct VertexLitLightList
{
    int count;
    int padding;

    const VisibleLight* const* GetLights() const { return reinterpret_cast<const VisibleLight* const*>(this + 1); }
};
inline const VertexLitLightList& GetVertexLitLights(const LightSelectionBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<const VertexLitLightList*>(buffer.data() + offset);
}

// For the vertex-lit path: a count and at most eight light pointers (off-screen lights too),
// appended to the buffer; returns the offset of the count.
size_t SelectVertexLitLights(LightSelectionBuffer& buffer, const int* indices, int count, const VisibleLightSet& set,
                             const LightSelectionObject& object);
// The lights into the device's fixed-function slots, each scaled by its fade; the rest off.
void SetupObjectVertexLights(int count, const VisibleLight* const* lights);

// Whether the renderer takes its baked light from the level's light probes: it uses them, it is
// no intermediate renderer, and the level's probes have cells.
bool IsLitByLightProbes(BaseRenderer* renderer);
// Adds the probes' blend at the renderer's probe anchor (or the given centre) to the block;
// false, with nothing added, for a renderer not lit by the probes.
bool AddRendererLightProbesToSH(BaseRenderer* renderer, const Vector3f& center, float sh[27]);

// The seven built-in vectors ("orbel_SHAr" ... "orbel_SHC") of a 27-float block.
void SetSHShaderConstants(const float sh[27], GfxDevice& device);
// Adds one light to a 27-float block, weighted.
void AddLightToSH(const LightSelectionObject& object, const Light& light, float sh[27], float weight);
