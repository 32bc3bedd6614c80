/*
 * Renders a light's shadow map for one camera and blurs screen-space shadows. RenderShadowMap
 * picks the cascade layout and size, takes a texture from the pool, has the casters culled and
 * expanded into parts, and hands them to the point, spot or directional path. Each path sets its
 * view and projection and then calls RenderShadowCasters, which draws the casters whose split mask
 * holds the wanted bit. The caster lists live in one static object, so only one map can be built
 * at a time. The matrices, distances and spheres written on the way are in the form
 * SetShadowCascadeShaderParams uploads.
 */
#include "Camera/Shadows.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/DynamicBatcher.h"
#include "Camera/Light.h"
#include "Camera/LightCulling.h"
#include "Camera/RenderManager.h"
#include "Camera/RendererScene.h"

#include "Foundation/Math/CullingGeometry.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/BaseRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderKeywords.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
FastPropertyName gShadowProjectionParams;
bool gShadowNamesReady = false;

// Creates the property name on first use. Both InitShadowKeywords and SetShadowProjectionParams
// come through here, so it does not matter which of them runs first.
void EnsureShadowNames()
{
    if (gShadowNamesReady)
        return;
    gShadowProjectionParams = FastPropertyName("_ShadowProjectionParams");
    gShadowNamesReady = true;
}

// Null when there are no quality settings. Callers then fall back to one cascade, projection fit 0
// and no soft shadows.
const QualitySetting* CurrentQuality()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? &quality->GetCurrent() : nullptr;
}

// Near goes into y and far into z of the vector; x and w stay zero. Without a global property
// sheet nothing is set.
void SetShadowProjectionParams(float nearDistance, float farDistance)
{
    EnsureShadowNames();
    if (Vexil::PropertySheet* global = Vexil::GetGlobalProperties())
        global->SetVectorXYZW(gShadowProjectionParams, 0.0f, nearDistance, farDistance, 0.0f);
}

// Rounds up to a power of two: 1000 gives 1024, 1024 stays, zero or less gives 0. Stopping at 1 <<
// 30 keeps the shift from overflowing, so larger inputs also give 1 << 30.
int NextPowerOfTwo(int v)
{
    if (v <= 0)
        return 0;
    int p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

// Maps clip space to texture space: x, y and z from [-1, 1] to [0, 1].
Matrix4x4f TextureBiasMatrix()
{
    Matrix4x4f b;
    b.SetIdentity();
    // Matrices are column-major: 0, 5 and 10 are the scale and 12 to 14 the translation, so -1
    // becomes -0.5 + 0.5 = 0 and 1 becomes 1.
    b.m_Data[0] = b.m_Data[5] = b.m_Data[10] = 0.5f;
    b.m_Data[12] = b.m_Data[13] = b.m_Data[14] = 0.5f;
    return b;
}

// The product a x b: b acts on a point first, so projection x view is written in that order.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result = a;
    result.MultiplyInPlace(b);
    return result;
}

// The light looks along its own +Z while the projections here expect a view that looks along -Z,
// hence the z flip after the world-to-light transform.
Matrix4x4f LightViewMatrix(const Light& light)
{
    Matrix4x4f flip;
    flip.MakeScale({1, 1, -1});
    return Multiply(flip, light.GetWorldToLightMatrix());
}

// The clipping plane properties are refreshed last, once the device holds both new matrices.
void SetViewAndProjection(GfxDevice& device, const Matrix4x4f& view, const Matrix4x4f& projection)
{
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    SetClippingPlaneShaderProps(device);
}

// Clears to the farthest depth and to white, so a texel that no caster covers reads as lit.
void ClearShadowTarget(GfxDevice& device)
{
    device.Clear(kGfxClearAll, ColorRGBAf{1, 1, 1, 1}, 1.0f, 0);
}

// The casters and their parts, kept between lights so their storage is reused.
struct CasterLists
{
    // One index list per renderer list. CullShadowCasters takes the array as a pointer, so the
    // compiler does not check that this count covers the kShadowVisibleListCount lists it fills.
    std::vector<int> visible[kVisibleListCount];
    ShadowCasterList casters;
    // Casters refer to this list by index range, so the two lists must be cleared and filled
    // together.
    ShadowCasterPartList parts;
};
} // namespace

void InitShadowKeywords()
{
    EnsureShadowNames();
}

// Turns on one of the screen, depth and cube keywords and turns the other two off, so nothing is
// left over from the previous light. Screen space takes precedence over the light type.
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softShadowsAllowed)
{
    // The branches below only ever turn the native keyword on. Without this reset a point light
    // drawn after a spot light would keep it.
    GlobalShaderKeywords.Disable(kKeywordShadowsOff);
    GlobalShaderKeywords.Disable(kKeywordShadowsNative);
    if (shadowType == 2 && softShadowsAllowed)
        GlobalShaderKeywords.Enable(kKeywordShadowsSoft);
    else
        GlobalShaderKeywords.Disable(kKeywordShadowsSoft);
    const QualitySetting* quality = CurrentQuality();
    // Projection value 1 is the fit for which FitDirectionalSplit computes the cascade spheres
    // that this keyword goes with.
    if (shadowType != 0 && lightType == kLightTypeDirectional && quality != nullptr && quality->shadowProjection == 1)
        GlobalShaderKeywords.Enable(kKeywordShadowsSplitSpheres);
    else
        GlobalShaderKeywords.Disable(kKeywordShadowsSplitSpheres);
    // The devices here never collect shadows in screen space.
    const bool screenCollection = false;
    if (screenSpace)
    {
        GlobalShaderKeywords.Enable(kKeywordShadowsScreen);
        GlobalShaderKeywords.Disable(kKeywordShadowsDepth);
        GlobalShaderKeywords.Disable(kKeywordShadowsCube);
        if (gGraphicsCaps.hasNativeShadowMap && !screenCollection)
            GlobalShaderKeywords.Enable(kKeywordShadowsNative);
    }
    else if (lightType == kLightTypePoint)
    {
        // Native stays off for cube maps, in step with RenderShadowMap, which gives point lights
        // the colour cube format even where native maps exist.
        GlobalShaderKeywords.Enable(kKeywordShadowsCube);
        GlobalShaderKeywords.Disable(kKeywordShadowsDepth);
        GlobalShaderKeywords.Disable(kKeywordShadowsScreen);
    }
    else
    {
        GlobalShaderKeywords.Enable(kKeywordShadowsDepth);
        GlobalShaderKeywords.Disable(kKeywordShadowsScreen);
        GlobalShaderKeywords.Disable(kKeywordShadowsCube);
        if (gGraphicsCaps.hasNativeShadowMap)
            GlobalShaderKeywords.Enable(kKeywordShadowsNative);
    }
}

// The counterpart of SetShadowKeywords: sets the off keyword and clears the other six.
void DisableShadowKeywords()
{
    GlobalShaderKeywords.Enable(kKeywordShadowsOff);
    for (int k : {kKeywordShadowsDepth, kKeywordShadowsScreen, kKeywordShadowsCube, kKeywordShadowsSoft, kKeywordShadowsSplitSpheres,
                  kKeywordShadowsNative})
        GlobalShaderKeywords.Disable(k);
}

bool SoftShadowsAllowed()
{
    // The ES 2.0 device has no soft shadows; the ES 3.0 device has them.
    GfxDevice* device = GetGfxDeviceUnchecked();
    // A missing device counts as one without soft shadows.
    const bool disabled = device == nullptr || device->GetRenderer() != kGfxRendererOpenGLES30;
    const QualitySetting* quality = CurrentQuality();
    return !disabled && quality != nullptr && quality->shadows >= 2 && quality->shadowDistance > 0.0f;
}

bool SystemSupportsShadows()
{
    const GraphicsCaps& caps = gGraphicsCaps;
    // All conditions are needed together, so a device that lacks only cube map rendering reports
    // no shadow support for spot and directional lights either.
    return caps.shaderLevel >= 20 && caps.hasRenderToTexture && RenderTexture::IsEnabled() && caps.supportsRenderTextureFormat[1] &&
           caps.hasRenderToCubemap && caps.npotRenderTextureSupport != 0;
}

// Splits the range so that each cascade is twice as deep as the one before: 1, 2, 4 and 8
// fifteenths for four, 1 and 2 thirds for two. Near 1 and far 16 with four cascades give borders
// 1, 2, 4, 8, 16. Entries past the cascade count are not written; the caller fills them.
void CalculateCascadeDistances(float nearDistance, float farDistance, int cascadeCount, float outDistances[5], float outFractions[5])
{
    // Only 1, 2 and 4 cascades have borders; any other count is one cascade.
    if (cascadeCount != 2 && cascadeCount != 4)
        cascadeCount = 1;
    outFractions[0] = 0.0f;
    outFractions[cascadeCount] = 1.0f;
    if (cascadeCount == 2)
        outFractions[1] = 1.0f / 3.0f;
    else if (cascadeCount == 4)
    {
        outFractions[1] = 1.0f / 15.0f;
        outFractions[2] = 3.0f / 15.0f;
        outFractions[3] = 7.0f / 15.0f;
    }
    // The two ends are stored directly rather than interpolated, so they carry no rounding error.
    outDistances[0] = nearDistance;
    outDistances[cascadeCount] = farDistance;
    for (int i = 1; i < cascadeCount; ++i)
        outDistances[i] = nearDistance + (farDistance - nearDistance) * outFractions[i];
}

// Uploads matrices 1 to 3; matrix 0 is not set here. All five distances and four spheres are read
// whatever the cascade count, so unused entries must hold defined values.
void SetShadowCascadeShaderParams(const Matrix4x4f matrices[4], const float distances[5], const float spheres[4][4])
{
    GfxDevice& device = GetGfxDevice();
    SetBuiltinMatrix(device, "_World2Shadow1", matrices[1]);
    SetBuiltinMatrix(device, "_World2Shadow2", matrices[2]);
    SetBuiltinMatrix(device, "_World2Shadow3", matrices[3]);
    SetBuiltinVector(device, "_LightSplitsNear", distances[0], distances[1], distances[2], distances[3]);
    // The same borders shifted by one: the far distance of a cascade is the near distance of the
    // next.
    SetBuiltinVector(device, "_LightSplitsFar", distances[1], distances[2], distances[3], distances[4]);
    static const char* const kSpheres[4] = {"orbel_ShadowSplitSpheres0", "orbel_ShadowSplitSpheres1", "orbel_ShadowSplitSpheres2",
                                            "orbel_ShadowSplitSpheres3"};
    for (int i = 0; i < 4; ++i)
        SetBuiltinVector(device, kSpheres[i], spheres[i][0], spheres[i][1], spheres[i][2], spheres[i][3]);
    // The fourth component of each sphere is already the squared radius, or minus infinity for a
    // cascade that was never fitted.
    SetBuiltinVector(device, "orbel_ShadowSplitSqRadii", spheres[0][3], spheres[1][3], spheres[2][3], spheres[3][3]);
}

// Level 3 gives shift 0, the full size; level 0 gives shift 3, an eighth of it on each side.
int GetShadowResolutionShift(const Light& light)
{
    // A resolution read from a file may be anything: the levels are 0 to 3.
    return 3 - std::clamp(light.GetShadowResolution(), 0, 3);
}

// Derives a power-of-two size from the pixels the light covers, lowers it by the quality shift and
// then applies the memory and device limits. A very small result is raised to 32 for directional
// lights and 16 for spot and point lights.
void CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, float rectWidth, float rectHeight, int shift,
                            int cascadeCount, int& outWidth, int& outHeight)
{
    shift = std::clamp(shift, 0, 3);
    const bool bigMemory = gGraphicsCaps.videoMemoryMB >= 480.0f;
    int size;
    if (lightType == kLightTypeDirectional)
    {
        // The shift is applied before the limit. A 1920 pixel wide view gives about 7296, rounded
        // up to 8192; with a limit of 4096, shifts 0 and 1 both end at 4096 and shift 2 gives
        // 2048.
        const int s = NextPowerOfTwo(int(float(int(std::max(viewWidth, viewHeight))) * 3.8f)) >> shift;
        const int limit = std::min(bigMemory ? 4096 : 2048, gGraphicsCaps.maxRenderTextureSize);
        size = s < 32 ? 32 : std::min(s, limit);
    }
    else if (lightType == kLightTypeSpot || lightType == kLightTypePoint)
    {
        const bool spot = lightType == kLightTypeSpot;
        // The rectangle is in parts of the view. A width of 0.25 in a 1920 pixel view covers 480
        // pixels, which gives 1024 for a spot light (doubled to 960, then rounded up) and 512 for
        // a point light.
        const float extent = std::max(rectWidth * viewWidth, rectHeight * viewHeight);
        const int s = NextPowerOfTwo(int(spot ? 2.0f * extent : extent)) >> shift;
        const int limit = spot ? std::min(bigMemory ? 2048 : 1024, gGraphicsCaps.maxRenderTextureSize)
                               : std::min(bigMemory ? 1024 : 512, gGraphicsCaps.maxCubeMapSize);
        size = s < 16 ? 16 : std::min(s, limit);
    }
    else
        size = 128;
    outWidth = outHeight = size;
    // Two cascades lie side by side, so half the height keeps their tiles square: 2048 x 1024
    // holds two tiles of 1024.
    if (lightType == kLightTypeDirectional && cascadeCount == 2)
        outHeight = size / 2;
}

// Halves both sides until the map's estimated memory drops below the budget. The sizes are changed
// in place, even when the answer is false.
bool FitShadowMapToMemoryBudget(int& width, int& height, int format, bool cube)
{
    GfxDevice& device = GetGfxDevice();
    const int64_t usedKB = device.GetFrameStats().renderTextureBytes / 1024;
    // The budget is 30% of the video memory not yet taken by render textures: 512 MB with 112 MB
    // in use leaves 409600 KB, so 122880 KB. It may be zero or negative when more is in use than
    // reported.
    const int64_t budgetKB = int64_t(double(int64_t(gGraphicsCaps.videoMemoryMB * 1024.0f) - usedKB) * 0.3);
    for (;;)
    {
        const int64_t estimateKB =
            RenderTexture::EstimateMemorySize(width, height, 1, format, RenderTexture::kDepthFormat16, cube ? kTexDimCUBE : kTexDim2D, false) / 1024;
        if (estimateKB < budgetKB)
            break;
        const int previousWidth = width, previousHeight = height;
        width /= 2;
        height /= 2;
        // Ends the loop when no size can meet the budget. The side that was below 10 is now at
        // most 4, so the test after the loop answers false.
        if (previousWidth < 10 || previousHeight < 10)
            break;
    }
    return width >= 5 && height >= 5;
}

// Draws the parts of the casters whose mask has bit `index`, sorted so that equal states are
// neighbours and can share a batch. The view and projection must already be set. The world and
// view matrices are put back at the end; the projection is not touched.
void RenderShadowCasters(int index, const ShadowCasterList& casters, const ShadowCasterPartList& parts, const ShadowCullContext& context)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f savedWorld, savedView;
    device.GetWorldMatrix(savedWorld);
    device.GetViewMatrix(savedView);
    device.SetInverseScale(1.0f);

    struct DrawRecord
    {
        // Sort key, from the low bits up: 14 bits of depth, 2 bits of transform type, 16 bits of
        // mesh batch key.
        uint32_t key;
        uint32_t stateHash;
        int caster;
        int part;
    };
    std::vector<DrawRecord, LabelledAllocator<DrawRecord, kMemTempAlloc>> records;
    // Only a starting capacity, capped at 1024 records; the vector still grows beyond that.
    records.reserve(std::min<size_t>(parts.size(), 1024));
    const float* m = context.shadowCullingMatrix.m_Data;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCasterEntry& caster = casters[c];
        if ((caster.splitMask & (1u << index)) == 0)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        renderer.GetWorldAABB();
        const Vector3f& p = caster.worldBounds->m_Center;
        // Clip z and w of the bounds' centre, from the third and fourth rows of the column-major
        // culling matrix. The depth is therefore measured from the camera and not from the light.
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        const float depth = std::max(0.0f, w != 0.0f ? z / w : 0.0f);
        // Depth is quantised to 14 bits: 0.5 gives 8191, and above 1 is held at 16383 so that it
        // cannot spill into the transform type bits.
        const uint32_t depthBits = depth > 1.0f ? 16383u : (uint32_t(depth * 16383.0f) & 16383u);
        const uint32_t key = depthBits | (uint32_t(renderer.GetTransformType() & 3) << 14) | (uint32_t(renderer.GetMeshBatchKey()) << 16);
        for (int p = caster.firstPart; p < caster.endPart; ++p)
        {
            Material& material = *parts[size_t(p)].material;
            material.GetPropertySheet();
            records.push_back({key, material.GetShadowCasterHash(), int(c), p});
        }
    }
    // State comes first, to keep pass changes few. Depth sits in the lowest bits, so it only
    // orders draws that agree in everything else, nearest first.
    std::sort(records.begin(), records.end(), [](const DrawRecord& a, const DrawRecord& b) {
        return a.stateHash != b.stateHash ? a.stateHash < b.stateHash : a.key < b.key;
    });
    // Counts the material passes drawn, not the casters; a caster with three parts adds three.
    device.GetFrameStats().shadowCasters += int(records.size());

    DynamicBatcher batcher;
    const VertexChannelBinding* channels = nullptr;
    const DrawRecord* previous = nullptr;
    uint32_t previousBlockHash = 0;
    for (const DrawRecord& record : records)
    {
        const ShadowCasterEntry& caster = casters[size_t(record.caster)];
        const ShadowCasterPart& part = parts[size_t(record.part)];
        BaseRenderer& renderer = *caster.node->renderer;
        renderer.GetWorldAABB();
        Vexil::RuntimeShader* runtime = part.shader->GetRuntimeShader();
        // Stays -1 when there is no runtime shader or the stored sub-shader index is beyond its
        // range.
        const int casterPass = runtime != nullptr && part.subShaderIndex < runtime->GetSubShaderCount()
                                   ? runtime->GetSubShader(part.subShaderIndex).GetShadowCasterPassIndex()
                                   : -1;
        renderer.ApplyCustomProperties(*part.material, part.shader, casterPass);
        const uint32_t blockHash = renderer.GetCustomPropertiesHash();
        // A run of draws continues while the state hash, the custom properties hash and the key
        // without its 14 depth bits all match. A difference in depth alone does not break a batch.
        if (previous == nullptr || (record.key & ~16383u) != (previous->key & ~16383u) || record.stateHash != previous->stateHash ||
            blockHash != previousBlockHash)
        {
            // The collected draws belong to the pass that is still set, so they must go out before
            // the next pass replaces it. Later records of the run reuse this pass, which relies on
            // equal state hashes meaning equal state.
            batcher.Flush();
            channels = part.material->SetShadowCasterPass(part.shader, part.subShaderIndex);
        }
        previous = &record;
        previousBlockHash = blockHash;
        // When the pass gave no channels, the whole run is skipped, since the value is kept until
        // the state changes.
        if (channels != nullptr)
            batcher.Add(renderer, part.subsetIndex, channels, renderer.GetWorldMatrix(), renderer.GetTransformType());
    }
    // The last run is still waiting in the batcher, and it needs the matrices as they are before
    // the restore.
    batcher.Flush();
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

namespace
{
// One cascade of a directional light's map.
struct ShadowSplit : ShadowSplitBounds
{
    Matrix4x4f view;
    Matrix4x4f projection;
    // World to the whole map's [0, 1] square; the cascade's tile is applied later, in
    // RenderDirectionalSplits.
    Matrix4x4f worldToTexture;
    // Near and far of the light's orthographic projection. The inherited near and far distances
    // are measured along the camera's view instead.
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
};

// Draws the casters once for each cube face. Bit 0 of every caster's mask is rewritten per face as
// "touches this face", which is why the list is not const and index 0 is drawn each time.
void RenderPointLightMap(const Light& light, const ShadowCullContext& context, ShadowCasterList& casters, const ShadowCasterPartList& parts,
                         RenderTexture& texture)
{
    GfxDevice& device = GetGfxDevice();
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    SetBuiltinVector(device, "_LightPositionRange", position.x, position.y, position.z, range > 0.0f ? 1.0f / range : 0.0f);
    // For a range of 10 the planes are 0.01 and 10.1, for 0.5 they are 0.005 and 0.505. The near
    // plane shrinks with small lights, and the extra 1% keeps casters at the very edge of the
    // range from being clipped.
    const float nearDistance = std::min(0.01f, 0.01f * range), farDistance = 1.01f * range;
    Matrix4x4f projection;
    // A 90 degree square view per face makes the six faces meet without gap or overlap.
    projection.MakePerspective(90.0f, 1.0f, nearDistance, farDistance);
    // Rows right, up and back of each face, in the order +X, -X, +Y, -Y, +Z, -Z.
    static const float kBasis[6][3][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    Matrix4x4f translation;
    translation.MakeTranslation(-position);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&texture, 0, face);
        ClearShadowTarget(device);
        Matrix4x4f basis;
        basis.SetIdentity();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                basis.Get(row, column) = kBasis[face][row][column];
        // The world is first moved so that the light is at the origin, then turned into the face's
        // axes.
        const Matrix4x4f view = Multiply(basis, translation);
        SetViewAndProjection(device, view, projection);
        SetShadowProjectionParams(nearDistance, farDistance);
        Plane planes[6];
        ExtractProjectionPlanes(Multiply(projection, view), planes);
        // Mask 15 tests planes 0 to 3, the sides of the face; near and far are left out.
        for (ShadowCasterEntry& caster : casters)
            caster.splitMask = TestPlanesAABBMasked(*caster.worldBounds, planes, 15) ? 1u : 0u;
        RenderShadowCasters(0, casters, parts, context);
    }
}

void RenderSpotLightMap(const Light& light, const ShadowCullContext& context, const ShadowCasterList& casters,
                        const ShadowCasterPartList& parts, RenderTexture& texture, Matrix4x4f outMatrices[4])
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(&texture, 0, -1);
    ClearShadowTarget(device);
    const Matrix4x4f view = LightViewMatrix(light);
    const float range = light.GetRange();
    // The near plane lies at 4% of the range, so a range of 10 covers depths 0.4 to 10.
    const float nearDistance = 0.04f * range, farDistance = range;
    const float c = light.GetSpotCotangent();
    Matrix4x4f projection;
    // Perspective matrix built straight from the cotangent of the spot angle. With planes 0.4 and
    // 10, a point at view z -0.4 gets depth -1 and one at -10 gets 1, after division by w = -z.
    std::fill(projection.m_Data, projection.m_Data + 16, 0.0f);
    projection.m_Data[0] = projection.m_Data[5] = c;
    projection.m_Data[10] = (nearDistance + farDistance) / (nearDistance - farDistance);
    projection.m_Data[14] = 2.0f * nearDistance * farDistance / (nearDistance - farDistance);
    projection.m_Data[11] = -1.0f;
    SetViewAndProjection(device, view, projection);
    SetBuiltinVector(device, "orbel_LightShadowBias", light.GetShadows().m_Bias, 0.0f, 0.0f, 0.0f);
    // The receivers' matrix, made from the plain projection and ending in texture space [0, 1].
    outMatrices[0] = Multiply(TextureBiasMatrix(), Multiply(projection, view));
    SetShadowProjectionParams(nearDistance, farDistance);
    RenderShadowCasters(0, casters, parts, context);
}

// What every split of a directional light's map is fitted in: the light's axes, the origin and
// depth range of the casters and receivers along it, the camera's frustum and the map's tiles.
struct DirectionalMapFrame
{
    // The axes are unit vectors in world space. The origin is only a reference point: positions
    // are measured from it and it is added back when a split's centre is built.
    Vector3f axisX, axisY, axisZ, origin;
    // Half the extent, and the middle, of the casters' and receivers' joint depth range along
    // axisZ from the origin.
    float halfDepth = 0.0f, middleDepth = 0.0f;
    float range = 0.0f, pn = 0.0f, pf = 0.0f;
    // The quality level's shadow projection: 0 fits to the receivers in the slice, 1 to the
    // slice's bounding sphere, any other value to the slice's corners.
    int fit = 0;
    int tileWidth = 0, tileHeight = 0;
    Matrix4x4f inverseProjection, cameraToWorld;
};

// Fits split i (of the cascade fractions) around its slice of the camera's frustum, by the quality
// level's projection fit, in whole texels; a split with no share of the shadow range stays off.
void FitDirectionalSplit(const DirectionalMapFrame& frame, const ShadowCullContext& context, const AABBMinMax& receiverBounds,
                         ShadowCascadeInfo& info, int i, ShadowSplit& split, Matrix4x4f outMatrices[4])
{
    const Camera& camera = *context.camera;
    const Vector3f &axisX = frame.axisX, &axisY = frame.axisY, &axisZ = frame.axisZ, &origin = frame.origin;
    const float range = frame.range, pn = frame.pn, pf = frame.pf, halfDepth = frame.halfDepth, middleDepth = frame.middleDepth;
    const int fit = frame.fit, tileWidth = frame.tileWidth, tileHeight = frame.tileHeight;
    const Matrix4x4f &inverseProjection = frame.inverseProjection, &cameraToWorld = frame.cameraToWorld;
    split.worldToTexture.SetIdentity();
    float effective = range;
    if (fit == 1)
    {
        // Finds the depth, in parts of the range, where the frustum's corner rays leave a sphere
        // centred k along the view with radius 1 - k; a is the squared ratio of corner distance to
        // depth. A square 60 degree view has k = 0.267 and a = 1.667, so f = 0.713 and a range of
        // 100 is cut to 71.3.
        const Vector3f q = MultiplyPointProjective(inverseProjection, {1, 1, 1});
        const float a = (Magnitude(q) / pf) * (Magnitude(q) / pf);
        const float k = ShadowSphereOffsetFactor(camera);
        const float f = (k + std::sqrt(k * k + a * ((1.0f - k) * (1.0f - k) - k * k))) / a;
        effective = range * f;
    }
    const float share = (effective - pn) / (pf - pn);
    // Written as a negated test so that a NaN share is turned away too. The split stays disabled.
    if (!(share > 1e-5f))
        return;
    FrustumCorners corners, slice;
    // The sphere fit works in camera space, where the slice does not depend on how the camera is
    // turned; the other fits need world-space corners.
    GetFrustumCorners(fit == 1 ? inverseProjection : context.clipToWorld, corners);
    // Cascade fractions cover the shadow range, the corners the whole projection. With planes 1
    // and 1001 and an effective range of 101 the share is 0.1, so the first of two cascades runs
    // from 1 to about 34.3.
    const float t0 = share * info.fractions[i], t1 = share * info.fractions[i + 1];
    split.nearDistance = pn + (pf - pn) * t0;
    split.farDistance = pn + (pf - pn) * t1;
    GetFrustumSlice(corners, slice, t0, t1);

    std::vector<Vector3f> hull;
    if (fit == 0)
    {
        // Only the part of the slice that matters to the receivers is kept, so the map's texels
        // are not spent on empty space.
        ClipFrustumToBoundsTowardLight(slice, axisZ, receiverBounds, hull);
        if (hull.empty())
        {
            // No receiver in this slice: the projection gets harmless values and the split stays
            // disabled.
            split.projection.MakeOrthographic(-1, 1, -1, 1, 0.1f, 10.0f);
            return;
        }
    }
    float xMin = std::numeric_limits<float>::infinity(), xMax = -xMin, yMin = xMin, yMax = -xMin;
    // Extends the light-space rectangle by a world point. The bounds start inverted, so the first
    // point sets all four.
    auto grow = [&](const Vector3f& p) {
        const float x = Dot(p - origin, axisX), y = Dot(p - origin, axisY);
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    };
    if (fit == 0)
        for (const Vector3f& p : hull)
            grow(p);
    else if (fit == 1)
    {
        Vector3f center;
        float radius;
        CalculateSliceBoundingSphere(slice, center, radius);
        // The sphere reaches past the slice, so the cascade's far distance grows with it, up to
        // the shadow range. The absolute value is needed because the camera looks along negative
        // z.
        split.farDistance = std::min(std::fabs(center.z) + radius, range);
        split.sphereCenter = cameraToWorld.MultiplyPoint3(center);
        split.sphereRadius = radius;
        // Two opposite corners are enough for the square around the sphere. Its size depends on
        // the radius alone, so it stays the same while the camera turns.
        grow(split.sphereCenter - axisX * radius - axisY * radius);
        grow(split.sphereCenter + axisX * radius + axisY * radius);
    }
    else
        for (const Vector3f& p : slice.m_Corners)
            grow(p);
    // The minimum keeps the projection from being flat and the texel size below from being zero,
    // which fmod could not divide by.
    const float width = std::max(xMax - xMin, 1e-4f), height = std::max(yMax - yMin, 1e-4f);
    Vector3f center = origin + axisX * ((xMin + xMax) * 0.5f) + axisY * ((yMin + yMax) * 0.5f) + axisZ * middleDepth;
    // Whole texels: the map does not crawl as the camera moves.
    const double texelX = double(width) / double(std::max(tileWidth, 1)), texelY = double(height) / double(std::max(tileHeight, 1));
    // Removes the part of the centre that is no multiple of a texel: 10.24 units over 1024 texels
    // make a texel of 0.01, so a centre at 3.456 moves to 3.45. Doubles keep the remainder exact
    // enough far from the world's origin.
    center -= axisX * float(std::fmod(double(Dot(axisX, center)), texelX)) + axisY * float(std::fmod(double(Dot(axisY, center)), texelY));
    // The eye stands 1.1 half depths before the middle. With a half depth of 50 that is 55, and
    // the planes at 5 and 110 cover -50 to +55 around the middle: the whole range, with some room
    // at the far end.
    center -= axisZ * (1.1f * halfDepth);

    split.projectionNear = 0.1f * halfDepth;
    split.projectionFar = 2.2f * halfDepth;
    split.projection.MakeOrthographic(-width / 2, width / 2, -height / 2, height / 2, split.projectionNear, split.projectionFar);
    Matrix4x4f eye;
    // The eye looks along its negative z, so its z axis is the reverse of the light's direction.
    // Inverting this eye-to-world matrix gives the view.
    eye.SetPositionAndAxes(center, axisX, axisY, -axisZ);
    InvertMatrix4x4Full(eye, split.view);
    split.worldToTexture = Multiply(TextureBiasMatrix(), Multiply(split.projection, split.view));
    split.enabled = true;
    outMatrices[i] = split.worldToTexture;
    info.spheres[i][0] = split.sphereCenter.x;
    info.spheres[i][1] = split.sphereCenter.y;
    info.spheres[i][2] = split.sphereCenter.z;
    // Stored squared, so that it can be compared with a squared distance.
    info.spheres[i][3] = split.sphereRadius * split.sphereRadius;
}

// Renders the casters of each enabled split into its tile of the map, with its matrices, bias and
// projection; a disabled split's matrix is the identity.
void RenderDirectionalSplits(const Light& light, const ShadowCullContext& context, ShadowCasterList& casters, const ShadowCasterPartList& parts,
                             const ShadowSplit splits[4], int count, int columns, int rows, int tileWidth, int tileHeight,
                             Matrix4x4f outMatrices[4])
{
    GfxDevice& device = GetGfxDevice();
    for (int i = 0; i < count; ++i)
    {
        const ShadowSplit& split = splits[i];
        if (!split.enabled)
        {
            outMatrices[i].SetIdentity();
            continue;
        }
        // Tiles are filled row by row: of four splits, split 2 is the first tile of the second
        // row.
        const int row = i / columns, column = i % columns;
        SetViewAndProjection(device, split.view, split.projection);
        Matrix4x4f deviceProjection;
        // Read back after the matrices are set, because the bias is scaled by the depth factor of
        // the projection in the device's own form. That turns a length along the light into a
        // depth difference.
        device.GetDeviceProjectionMatrix(deviceProjection);
        SetBuiltinVector(device, "orbel_LightShadowBias", -deviceProjection.Get(2, 2) * light.GetShadows().m_Bias, 1.0f, 0.0f, 0.0f);
        SetShadowProjectionParams(split.projectionNear, split.projectionFar);
        Matrix4x4f tile;
        // Shrinks the [0, 1] square into the split's tile: for split 3 of four, both x and y
        // become 0.5 x value + 0.5.
        tile.SetIdentity();
        tile.m_Data[0] = 1.0f / float(columns);
        tile.m_Data[5] = 1.0f / float(rows);
        tile.m_Data[12] = float(column) / float(columns);
        tile.m_Data[13] = float(row) / float(rows);
        outMatrices[i] = Multiply(tile, split.worldToTexture);
        // A single map keeps a cleared border pixel, so that lookups outside it read "lit". The
        // border is kept by the scissor, not by a smaller viewport: the map's texels stay where
        // the receivers' matrix puts them.
        device.SetViewport(column * tileWidth, row * tileHeight, tileWidth, tileHeight);
        // A tile of 1024 draws into texels 1 to 1022 on each axis. The scissor stays on
        // afterwards; RenderShadowMap puts the earlier state back.
        if (count == 1)
            device.SetScissorRect(column * tileWidth + 1, row * tileHeight + 1, tileWidth - 2, tileHeight - 2);
        RenderShadowCasters(i, casters, parts, context);
    }
}

// Works out the light's axes and one depth range common to all splits, fits each split, then culls
// the casters per split and draws. Culling must follow the fitting, since it reads each split's
// sphere and distances.
void RenderDirectionalLightMap(const Light& light, const ShadowCullContext& context, ShadowCascadeInfo& info, ShadowCasterList& casters,
                               const ShadowCasterPartList& parts, const AABBMinMax& casterBounds, const AABBMinMax& receiverBounds,
                               RenderTexture& texture, Matrix4x4f outMatrices[4])
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(&texture, 0, -1);
    ClearShadowTarget(device);

    const Camera& camera = *context.camera;
    const float range = context.shadowRange, pn = context.projectionNear, pf = context.projectionFar;
    const QualitySetting* quality = CurrentQuality();
    const int fit = quality != nullptr ? quality->shadowProjection : 0;
    const int count = info.cascadeCount;
    // Two cascades lie in one row of two tiles, four in two rows of two, and one takes the whole
    // map.
    const int columns = count == 2 || count == 4 ? 2 : 1;
    const int rows = count == 4 ? 2 : 1;
    const int tileWidth = texture.GetWidth() / columns, tileHeight = texture.GetHeight() / rows;

    Matrix4x4f inverseProjection;
    // Built with the same near and far values that the splits' shares are computed from, so that
    // fractions of the frustum match depths.
    InvertMatrix4x4Full(camera.CalculateProjectionMatrix(pn, pf), inverseProjection);
    const Matrix4x4f lightToWorld = light.GetLightToWorldMatrix();
    const Vector3f axisX = NormalizeSafe(lightToWorld.GetAxisX(), Vector3f{1, 0, 0});
    const Vector3f axisY = NormalizeSafe(lightToWorld.GetAxisY(), Vector3f{0, 1, 0});
    const Vector3f axisZ = NormalizeSafe(lightToWorld.GetAxisZ(), Vector3f{0, 0, 1});
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();

    const AABB casterBox = casterBounds.ToAABB();
    const float halfDiagonal = Magnitude(casterBox.m_Extent);
    const Vector3f origin = casterBox.m_Center - axisZ * (1.2f * halfDiagonal);
    AABBMinMax merged;
    // Both bounds count for the depth range: a caster outside it would lose its shadow, and a
    // receiver outside it would have no valid depth to look up.
    MergeAABBMinMax(merged, casterBounds, receiverBounds);
    Vector3f mergedCorners[8];
    GetAABBMinMaxCorners(merged, mergedCorners);
    float zMin = std::numeric_limits<float>::infinity(), zMax = -std::numeric_limits<float>::infinity();
    for (const Vector3f& corner : mergedCorners)
    {
        const float z = Dot(corner - origin, axisZ);
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    }
    // A scene without depth along the light still gets a usable depth range.
    const float halfDepth = std::max((zMax - zMin) * 0.5f, 0.01f);
    const float middleDepth = (zMin + zMax) * 0.5f;

    DirectionalMapFrame frame;
    frame.axisX = axisX;
    frame.axisY = axisY;
    frame.axisZ = axisZ;
    frame.origin = origin;
    frame.halfDepth = halfDepth;
    frame.middleDepth = middleDepth;
    frame.range = range;
    frame.pn = pn;
    frame.pf = pf;
    frame.fit = fit;
    frame.tileWidth = tileWidth;
    frame.tileHeight = tileHeight;
    frame.inverseProjection = inverseProjection;
    frame.cameraToWorld = cameraToWorld;
    ShadowSplit splits[4];
    for (int i = 0; i < count; ++i)
        FitDirectionalSplit(frame, context, receiverBounds, info, i, splits[i], outMatrices);

    // Only the light's orientation is passed on; a directional light's position has no meaning.
    Matrix4x4f rotation = lightToWorld;
    rotation.m_Data[12] = rotation.m_Data[13] = rotation.m_Data[14] = 0.0f;
    // Copies the base part of each split, because the culling steps through a plain array of
    // ShadowSplitBounds and a ShadowSplit is larger.
    ShadowSplitBounds bounds[4];
    for (int i = 0; i < count; ++i)
        bounds[i] = splits[i];
    CullShadowCastersPerSplit(casters, bounds, count, rotation, axisZ, context);

    RenderDirectionalSplits(light, context, casters, parts, splits, count, columns, rows, tileWidth, tileHeight, outMatrices);
}
} // namespace

// Answers a pool texture that the caller has to release, or null when there is nothing to shadow,
// no memory or no caster. The cascade info may already be overwritten when null comes back. After
// success the map is still the active render target.
RenderTexture* RenderShadowMap(ShadowCullContext& context, ShadowCascadeInfo& info, const VisibleLight& visible,
                               const AABBMinMax& receiverBounds, Matrix4x4f outMatrices[4])
{
    if (receiverBounds.IsEmpty() || visible.light == nullptr || context.camera == nullptr)
        return nullptr;
    const Light& light = *visible.light;
    const Camera& camera = *context.camera;
    const QualitySetting* quality = CurrentQuality();
    const int type = light.GetType();

    info.resolutionShift = GetShadowResolutionShift(light);
    GfxDevice& device = GetGfxDevice();
    const int renderer = device.GetRenderer();
    // An orthographic camera gets a single cascade, like spot and point lights.
    if (type == kLightTypeDirectional && !camera.GetOrthographic())
    {
        const bool singleCascade = renderer == kGfxRendererOpenGLES20Mobile || renderer == kGfxRendererOpenGLES30 || renderer == 12;
        int count = singleCascade || quality == nullptr ? 1 : quality->shadowCascades;
        // Only 1, 2 and 4 cascades have a layout and borders.
        if (count != 2 && count != 4)
            count = 1;
        info.cascadeCount = count;
        CalculateCascadeDistances(camera.GetNear(), context.shadowRange, count, info.distances, info.fractions);
        // The unused entries keep rising by a tenth, so that uploading all five stays well
        // defined: one cascade with range 100 gives 110, 121 and 133.1.
        for (int i = count + 1; i < 5; ++i)
        {
            info.distances[i] = info.distances[i - 1] * 1.1f;
            info.fractions[i] = info.fractions[i - 1] * 1.1f;
        }
    }
    else
    {
        info.cascadeCount = 1;
        info.distances[0] = camera.GetNear();
        info.distances[1] = context.shadowRange;
        info.fractions[0] = 0.0f;
        info.fractions[1] = 1.0f;
    }
    for (int i = 0; i < 4; ++i)
    {
        info.spheres[i][0] = info.spheres[i][1] = info.spheres[i][2] = 0.0f;
        // No squared distance is below minus infinity, so an unfitted cascade can never be taken
        // as containing a point.
        info.spheres[i][3] = -std::numeric_limits<float>::infinity();
    }
    for (int i = info.cascadeCount; i < 4; ++i)
        std::fill(outMatrices[i].m_Data, outMatrices[i].m_Data + 16, 0.0f);

    int width, height;
    CalculateShadowMapSize(type, context.viewWidth, context.viewHeight, visible.screenRect.width, visible.screenRect.height,
                           info.resolutionShift, info.cascadeCount, width, height);
    const bool cube = type == kLightTypePoint;
    if (cube && !gGraphicsCaps.hasRenderToCubemap)
        return nullptr;
    const int format = cube ? kShadowMapColorCube : (gGraphicsCaps.hasNativeShadowMap ? kShadowMapNative : kShadowMapDepth);
    // May shrink the map, so it has to run before the texture is requested.
    if (!FitShadowMapToMemoryBudget(width, height, format, cube))
        return nullptr;

    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    if (pool == nullptr)
        return nullptr;
    // From here on, each early return has to give the texture back to the pool.
    RenderTexture* texture = pool->Get(width, height, RenderTexture::kDepthFormat16, format, cube ? TemporaryRenderTexturePool::kFlagCube : 0,
                                       TemporaryRenderTexturePool::kReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    // Mode 1 is only for a native map of a light whose shadow type is above 1; all other maps are
    // read with mode 0.
    texture->SetFilterMode(format == kShadowMapNative && light.GetShadows().m_Type > 1 ? 1 : 0);
    // Lookups outside the map read its cleared border.
    texture->SetWrapMode(1);
    texture->ApplySettings();
    if (!texture->IsCreated() && !texture->Create())
    {
        pool->Release(texture);
        return nullptr;
    }

    // Created once and never freed, so the vectors keep their capacity from light to light. The
    // function must therefore not be entered again while it runs.
    static CasterLists* lists = new CasterLists();
    const bool excludeLightmapped = context.sceneCullParameters != nullptr && context.sceneCullParameters->forwardWithoutDualLightmaps;
    CullShadowCasters(light, context, excludeLightmapped, lists->visible);
    if (RendererScene* scene = GetRendererScenePtr())
    {
        const std::vector<int>& statics = lists->visible[kStaticRenderers];
        const std::vector<int>& dynamics = lists->visible[kDynamicRenderers];
        // A caster can be outside the camera's view, so the scene is told here that the light's
        // culling has made it visible.
        scene->NotifyBecameVisible(statics.data(), int(statics.size()), dynamics.data(), int(dynamics.size()));
    }
    lists->casters.clear();
    lists->parts.clear();
    lists->casters.reserve(64);
    lists->parts.reserve(64);
    AABBMinMax inView = AABBMinMax::Empty();
    CollectShadowCasters(light, context, lists->visible, inView, lists->casters, lists->parts);
    if (lists->casters.empty())
    {
        pool->Release(texture);
        return nullptr;
    }
    // No caster lies in the view, so the receivers' bounds stand in; an empty box would give the
    // directional fit no usable centre or depth range.
    if (inView.IsEmpty())
        inView = receiverBounds;

    // The camera's scissor must not limit the map's clears and draws.
    const bool scissorWasEnabled = device.IsScissorEnabled();
    int scissor[4] = {};
    device.GetScissorRect(scissor);
    device.DisableScissor();
    // The directional path fills a matrix for each cascade, the spot path only matrix 0. The point
    // path writes none, so matrix 0 keeps what the caller passed in.
    if (type == kLightTypePoint)
        RenderPointLightMap(light, context, lists->casters, lists->parts, *texture);
    else if (type == kLightTypeSpot)
        RenderSpotLightMap(light, context, lists->casters, lists->parts, *texture, outMatrices);
    else
        RenderDirectionalLightMap(light, context, info, lists->casters, lists->parts, inView, receiverBounds, *texture, outMatrices);
    // Also undoes the scissor that a single-cascade directional map turns on for its border.
    if (scissorWasEnabled)
        device.SetScissorRect(scissor[0], scissor[1], scissor[2], scissor[3]);
    else
        device.DisableScissor();
    // The entries point at scene nodes and their bounds, so they are not kept beyond this call.
    lists->casters.clear();
    lists->parts.clear();
    return texture;
}

// Blurs into a new pool texture, releases the input and answers the new one. When the blur cannot
// run, the input itself comes back unreleased. Either way the caller holds one texture, the
// returned one. The camera's far distance must not be zero.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* input, float cameraFar, float softness, float softnessFade)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    if (input == nullptr || pool == nullptr)
        return input;
    static PPtr<Material> plain, rotated;
    Material* material = GetHiddenShaderMaterial(plain, "Hidden/Shadow-ScreenBlur");
    Material* rotatedMaterial = GetHiddenShaderMaterial(rotated, "Hidden/Shadow-ScreenBlurRotated");
    // The rotated variant is preferred where the device supports it, with its softness reduced to
    // 0.8.
    if (rotatedMaterial != nullptr && rotatedMaterial->GetShader() != nullptr && rotatedMaterial->GetShader()->IsSupported())
    {
        material = rotatedMaterial;
        softness *= 0.8f;
    }
    // Without the blur shader the shadows stay sharp.
    if (material == nullptr)
        return input;
    if (Vexil::PropertySheet* global = Vexil::GetGlobalProperties())
        global->SetVectorXYZW(FastPropertyName("orbel_ShadowBlurParams"), 0.2f / cameraFar, 4.0f * softnessFade / cameraFar, 0.0f, 0.0f);
    input->SetFilterMode(0);
    input->ApplySettings();
    RenderTexture* output = pool->Get(-1, -1, 0, 0, 0, TemporaryRenderTexturePool::kReadWriteLinear, 1);
    if (output == nullptr)
        return input;
    RenderTexture::SetActive(output, 0, -1);

    // Widens the blur with the window's area relative to 640 x 480, within 1 to 2: 800 x 600 gives
    // 1.5625, and 1280 x 720 would give 3 and is held at 2.
    float factor = 1.0f;
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        const Rectf& window = manager->GetWindowRect();
        const float q = (window.width / 640.0f) * (window.height / 480.0f);
        factor = q < 1.0f ? 1.0f : std::min(2.0f, q);
    }
    static const float kOffsets[8][2] = {{-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},
                                         {0.59923f, -0.8810998f},  {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f},
                                         {0.9541f, -0.130284f},    {-0.455428f, 0.317178f}};
    // Dividing by the input's size turns offsets in texels into texture coordinates: softness 2 at
    // factor 1 and width 1024 makes the first x offset about -0.0019.
    for (int i = 0; i < 8; ++i)
        material->SetColor(FastPropertyName(("_BlurOffsets" + std::to_string(i)).c_str()),
                           ColorRGBAf{kOffsets[i][0] * softness * factor / float(input->GetWidth()),
                                      kOffsets[i][1] * softness * factor / float(input->GetHeight()), 0.0f, 0.0f});

    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device, false);
    device.Clear(kGfxClearColor, ColorRGBAf{1, 0, 1, 0}, 1.0f, 0);
    // The projection is made for a quad whose corners run from 0 to 1, so the same numbers serve
    // as position and texture coordinate.
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, device);
    material->SetTexture(FastPropertyName("_MainTex"), input);
    if (material->SetPass(0) != nullptr)
    {
        static const float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : kCorners)
        {
            device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        }
        device.ImmediateEnd();
    }
    // Released only after the draw, because the material reads from it until then.
    pool->Release(input);
    saved.Restore();
    return output;
}
