/*
 * Draws a render queue with its lighting put between two geometry passes. The base pass writes
 * normals, depth and a stencil byte per pixel, the lighting pass collects the lights in a light
 * buffer by testing that depth and stencil, and the final pass draws the objects again with the
 * buffer bound. RenderPrePass runs the steps in this order because each one reads what the one
 * before it left behind. Entries without a pre-pass subshader are handed back as leftovers, though
 * their depth may be drawn here. Textures needed after the pre-pass go to the loop, the rest back
 * to the pool.
 */
#include "Camera/PrePassRenderLoop.h"

#include "Camera/Camera.h"
#include "Camera/CameraTargets.h"
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/DynamicBatcher.h"
#include "Camera/ForwardRenderLoop.h"
#include "Camera/ImageFilters.h"
#include "Camera/Light.h"
#include "Camera/LightProbes.h"
#include "Camera/LightSelection.h"
#include "Camera/LightmapSettings.h"
#include "Camera/RenderSettings.h"
#include "Camera/ReplacementRenderLoop.h"
#include "Camera/ShaderKeywordSetup.h"
#include "Camera/Shadows.h"

#include "Foundation/Math/CullingGeometry.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshDrawing.h"
#include "ObjectModel/PPtr.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/BaseRenderer.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderKeywords.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace
{
// Render-texture formats: 32-bit colour and depth.
enum { kFormatARGB32 = 0, kFormatDepth = 1 };
// The vertex position input of the programs' channel bindings.
enum { kProgramVertexInput = 1 };

// The high half of a pixel's stencil byte; the low four bits hold the excluded layers of the
// LightLayerTable. The base pass writes everything except bit 4, which belongs to the light
// volumes.
enum
{
    // Set by each base pass draw and required by each lighting draw, so pixels without it receive
    // no light here.
    kStencilBasePass = 0x80,
    kStencilDynamicallyLit = 0x40,
    kStencilBeyondShadowRange = 0x20,
    kStencilLightVolume = 0x10,
};

// What every step of one pre-pass reads.
struct PrePassState
{
    RenderLoop& loop;
    RenderQueue& queue;
    const CullResults& results;
    // Indices into the queue in sorted order. The subshaders below are found by queue index, not
    // by the place in this order.
    PartArray<int> order;
    // The pre-pass subshader of each entry; -1 for the leftovers.
    PartArray<int> subshaders;
};

bool IsES2Device(const GfxDevice& device)
{
    return device.GetRenderer() == kGfxRendererOpenGLES20Mobile || device.GetRenderer() == kGfxRendererOpenGLES20Desktop;
}

// An entry that already names its subshader keeps it. Otherwise the shader is asked for its
// pre-pass one, and a negative answer makes the entry a leftover.
int PrePassSubShaderOf(const RenderQueueEntry& entry)
{
    if (entry.subshader != -1)
        return entry.subshader;
    Vexil::RuntimeShader* runtime = entry.shader != nullptr ? entry.shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->GetPathSubShaderIndex(Vexil::kPathPrePass) : -1;
}

bool HasForwardSubShader(const RenderQueueEntry& entry)
{
    Vexil::RuntimeShader* runtime = entry.shader != nullptr ? entry.shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr && runtime->GetPathSubShaderIndex(Vexil::kPathForward) >= 0;
}

// Follows the shader and its runtime without a check, so it is for entries whose subshader is
// known to be 0 or more.
Vexil::SubShader& SubShaderOf(const RenderQueueEntry& entry, int subshader)
{
    return entry.shader->GetRuntimeShader()->GetSubShader(subshader);
}

// Front and back faces get the same operations. The last three arguments apply when both tests
// pass, when the stencil test fails, and when the stencil test passes but the depth test fails.
DeviceStencilState* MakeStencilState(bool enabled, uint8_t readMask, uint8_t writeMask, int compare, int pass, int fail, int depthFail)
{
    StencilStateDesc desc;
    desc.stencilEnable = enabled ? 1 : 0;
    desc.readMask = readMask;
    desc.writeMask = writeMask;
    desc.stencilFuncFront = desc.stencilFuncBack = compare;
    desc.stencilPassOpFront = desc.stencilPassOpBack = pass;
    desc.stencilFailOpFront = desc.stencilFailOpBack = fail;
    desc.stencilZFailOpFront = desc.stencilZFailOpBack = depthFail;
    return GetGfxDevice().CreateStencilState(desc);
}

// Turns the stencil test off, so that draws which are no part of the marking or lighting neither
// depend on the base pass's bits nor change them.
DeviceStencilState* NeutralStencilState()
{
    return MakeStencilState(false, 0xFF, 0xFF, kFuncAlways, kStencilOpKeep, kStencilOpKeep, kStencilOpKeep);
}

// The camera depth copy and the shadow maps need a texture of the pool for the current camera.
RenderTexture* GetTemporary(int width, int height, int depthFormat, int colorFormat)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* texture = pool->Get(width, height, depthFormat, colorFormat, 0, TemporaryRenderTexturePool::kReadWriteLinear, 1);
    if (texture != nullptr)
    {
        texture->SetFilterMode(0);
        texture->ApplySettings();
    }
    return texture;
}

// Callers may arrive here with null after a failed GetTemporary.
void ReleaseTemporary(RenderTexture* texture)
{
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr())
        pool->Release(texture);
}

// Binds the texture's colour with the camera target's depth (and stencil).
void BindWithTargetDepth(RenderTexture& texture, RenderTexture& target)
{
    // Sharing the target's depth and stencil is what lets the lighting draws test against the
    // surfaces and bits of the base pass.
    RenderSurfaceHandle colors[1] = {texture.GetColorBuffer()};
    RenderTexture::SetActiveBuffers(1, colors, target.GetDepthBuffer(), &texture, 0, 0, 0);
}

// The view depth of an entry's bounds centre against the shadow range.
bool IsEntryInShadowRange(const RenderQueueEntry& entry, const Matrix4x4f& view, float shadowRange)
{
    if (entry.viewDepth <= shadowRange)
        return true;
    const Vector3f& extent = entry.node->transformInfo.worldAABB.m_Extent;
    // The box's half size along the view's depth axis, from the third row of the column-major view
    // matrix, taken absolute to cover every corner. With a view depth of 50, a reach of 8 and a
    // range of 45, the nearest point is at 42, so the entry is in range although its centre is
    // not.
    const float reach = std::fabs(view.m_Data[2]) * extent.x + std::fabs(view.m_Data[6]) * extent.y + std::fabs(view.m_Data[10]) * extent.z;
    return entry.viewDepth - reach <= shadowRange;
}

// The excluded-layer table of the scene's lights.
void BuildSceneLightLayerTable(LightLayerTable& out)
{
    PartArray<uint32_t> masks;
    // Every light in the scene's list counts here, visible or not. Without a list the table stays
    // free of excluded layers.
    if (SceneLightList* list = GetSceneLightList())
        for (Light* light = list->First(); light != nullptr; light = SceneLightList::Next(*light))
            masks.push_back(light->GetCullingMask());
    BuildLightLayerTable(masks.data(), int(masks.size()), out);
}

// False for surfaces whose light is already baked, by a lightmap or, under the probe rule, by
// light probes. Lighting draws meant for dynamically lit pixels then pass them over.
bool IsDynamicallyLit(const RenderQueueEntry& entry, bool probeRule)
{
    // Indices from 254 up stand for no lightmap, as they do in the final pass.
    if (entry.lightmapIndex < 254)
        return false;
    return !(probeRule && IsLitByLightProbes(entry.node->renderer));
}

// The light meshes, found in the built-in resources (loaded once by them); and the materials,
// made on first use and kept.
Mesh* LightMesh(const char* name)
{
    return GetBuiltinResources().GetResource<Mesh>(name);
}

Material* LightingMaterial()
{
    static PPtr<Material> cache;
    return GetHiddenShaderMaterial(cache, "Hidden/Internal-PrePassLighting");
}

Material* CollectShadowsMaterial()
{
    static PPtr<Material> cache;
    return GetHiddenShaderMaterial(cache, "Hidden/Internal-PrePassCollectShadows");
}

Material* CombineDepthNormalsMaterial()
{
    static PPtr<Material> cache;
    return GetHiddenShaderMaterial(cache, "Hidden/Internal-CombineDepthNormals");
}

void SetGlobalVector(const char* name, float x, float y, float z, float w)
{
    if (Vexil::PropertySheet* global = Vexil::GetGlobalProperties())
        global->SetVectorXYZW(FastPropertyName(name), x, y, z, w);
}

// Calls draw(entry, subshader, pass) for every pass of the light mode of each entry with a
// pre-pass subshader, in sorted order, after setting the object's scale and LOD fade.
template<class Draw>
void ForEachPrePassPass(const PrePassState& state, int lightMode, Draw&& draw)
{
    GfxDevice& device = GetGfxDevice();
    for (int index : state.order)
    {
        const int subshader = state.subshaders[size_t(index)];
        if (subshader < 0)
            continue;
        const RenderQueueEntry& entry = state.queue[size_t(index)];
        SetObjectScaleAndLODFade(device, entry.node->lodFade, entry.node->transformInfo.invScale);
        Vexil::SubShader& sub = SubShaderOf(entry, subshader);
        // A subshader may hold several passes of one light mode, and each is drawn. The index
        // handed on counts all passes of the subshader, as SetPassWithShader takes it.
        for (int p = 0; p < sub.GetPassCount(); ++p)
            if (GetPassLightMode(sub.GetPass(p)) == lightMode)
                draw(entry, subshader, p);
    }
}

// --- the base pass

RenderTexture* RenderPrePassBase(PrePassState& state, RenderTexture& target, const LightLayerTable& table, RenderQueue& leftovers,
                                 AABBMinMax& receiverBounds)
{
    // Returns the normals texture, already handed to the loop, or null with nothing drawn. On the
    // way it collects the leftovers and grows the bounds that the shadow maps are later rendered
    // for.
    RenderLoop& loop = state.loop;
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    // Without a shadow cull context the range is infinite, so no pixel gets the beyond-range bit.
    const float shadowRange =
        state.results.hasShadowCullContext ? state.results.shadowCullContext.shadowRange : std::numeric_limits<float>::infinity();
    device.SetRevertBackfacing(false);

    RenderTexture* normals = GetTemporary(0, 0, 0, kFormatARGB32);
    if (normals == nullptr || !loop.AddTemporaryTexture(normals))
    {
        // Reached when no texture came and also when the loop did not take it; in the second case
        // the texture has to go back to the pool here.
        ReleaseTemporary(normals);
        return nullptr;
    }
    BindWithTargetDepth(*normals, target);
    // Depth and stencil belong to the camera's target. A camera that clears nothing keeps what
    // they hold, so just the normals are cleared for it.
    if (camera.GetClearFlags() == kCameraClearNothing)
        device.Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
    else
        device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
    device.SetViewMatrix(loop.GetViewMatrix());

    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    // With dual lightmaps in use the probe rule is off, and objects lit by probes keep the
    // dynamically lit bit.
    const bool probeRule = GetLightProbes() != nullptr && (lightmaps == nullptr || lightmaps->GetLightmapsMode() != kDualLightmapsMode);
    DynamicBatcher batcher;
    PathDrawState previous;
    // Neither -1 nor the all-ones reference matches a real pass or stencil byte, so the first draw
    // counts as changed.
    int previousPass = -1;
    uint32_t previousReference = 0xFFFFFFFFu;
    int repeats = 0;
    const VertexChannelBinding* channels = nullptr;
    for (int index : state.order)
    {
        const RenderQueueEntry& entry = state.queue[size_t(index)];
        const int subshader = state.subshaders[size_t(index)];
        const AABB& bounds = entry.node->transformInfo.worldAABB;
        const bool inRange = IsEntryInShadowRange(entry, loop.GetViewMatrix(), shadowRange);
        BaseRenderer& renderer = *entry.node->renderer;
        if (subshader < 0)
        {
            // A leftover is not drawn in this pass, but it may still receive the shadows rendered
            // later, so its box counts if it is in range.
            if (inRange && renderer.GetReceiveShadows())
                GrowBounds(receiverBounds, bounds);
            leftovers.push_back(entry);
            continue;
        }
        PathDrawState drawState;
        drawState.Set(entry, subshader, 0, Vexil::kLightModePrePassBase, entry.node->transformInfo.invScale, entry.node->lodFade);
        if (!drawState.SameAs(previous))
        {
            // What has been gathered so far relies on the previous entry's device state and must
            // be drawn before that state changes. Forgetting the pass afterwards makes the next
            // one be set anew even if its index is the same.
            batcher.Flush();
            previous = drawState;
            previousPass = -1;
        }
        SetObjectScaleAndLODFade(device, entry.node->lodFade, entry.node->transformInfo.invScale);
        const uint32_t reference = PrePassStencilReference(IsDynamicallyLit(entry, probeRule), inRange, table, renderer.GetLayer());
        Vexil::SubShader& sub = SubShaderOf(entry, subshader);
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            if (GetPassLightMode(sub.GetPass(p)) != Vexil::kLightModePrePassBase)
                continue;
            renderer.ApplyCustomProperties(*entry.material, entry.shader, p);
            // The stencil reference holds for a whole batch, so a different one breaks the batch
            // just as a different pass does. Two neighbours of one material with references 0xC0
            // and 0x80 end up in two batches.
            const bool changed = p != previousPass || reference != previousReference;
            if (changed)
            {
                batcher.Flush();
                repeats = 0;
            }
            // The pass is set for the first draw of a run and for the two after it. From the
            // fourth on the device state is taken as it stands, and channels keeps its last value.
            if (changed || repeats < 2)
            {
                channels = entry.material->SetPassWithShader(p, entry.shader, subshader);
                // Follows the pass so that it overrides any stencil state the pass brings. A pixel
                // that passes the depth test takes the whole reference except bit 4, which the
                // mask 0xEF leaves alone; a hidden one keeps the bits of the surface in front.
                device.SetStencilState(MakeStencilState(true, 0xFF, 0xEF, kFuncAlways, kStencilOpReplace, kStencilOpKeep, kStencilOpKeep),
                                       int(reference));
                if (!changed)
                    ++repeats;
            }
            previousPass = p;
            previousReference = reference;
            if (channels != nullptr)
                batcher.Add(renderer, entry.subset, channels, entry.node->transformInfo.worldMatrix, entry.node->transformInfo.transformType);
            // Lighting works on pixels and cannot leave out a single object, so every entry drawn
            // here counts as a receiver, whatever its range or receive flag.
            GrowBounds(receiverBounds, bounds);
        }
    }
    // The last batch is still waiting and must go out before the caller binds anything else.
    batcher.Flush();
    return normals;
}

// --- the light volumes

void DrawMeshVolume(Mesh& mesh, const Matrix4x4f& matrix)
{
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrix(matrix);
    // Positions alone, into the programs' vertex input.
    VertexChannelBinding positions;
    positions.Bind(kShaderChannelVertex, kProgramVertexInput);
    // Submesh 0 is asked for even when the mesh reports a count of 0.
    for (int s = 0; s < std::max(1, int(mesh.GetSubMeshCount())); ++s)
        DrawMeshSubmesh(positions, mesh, s);
}

// Covers the pixels a light can reach, using the pass and states the caller has set: a round mesh
// for a point light, a pyramid for a spot light, otherwise a quad over the light's screen
// rectangle. If a mesh is not found the light is left undrawn, without falling back to the quad.
void DrawLightGeometry(const RenderLoop& loop, const VisibleLight& light, bool asQuad)
{
    GfxDevice& device = GetGfxDevice();
    const Light& source = *light.light;
    const float range = source.GetRange();
    if (!asQuad && light.type == kLightTypePoint)
    {
        // The screen rectangle runs from 0 to 1, so a light covering at most a quarter of the
        // screen's height makes do with the coarser mesh.
        Mesh* mesh = LightMesh(light.screenRect.height <= 0.25f ? "icosahedron.fbx" : "icosphere.fbx");
        if (mesh == nullptr)
            return;
        Matrix4x4f matrix;
        matrix.MakeTranslation(source.GetWorldPosition());
        matrix.Scale({range, range, range});
        DrawMeshVolume(*mesh, matrix);
        return;
    }
    if (!asQuad && light.type == kLightTypeSpot)
    {
        Mesh* mesh = LightMesh("pyramid.fbx");
        if (mesh == nullptr)
            return;
        // How far the cone opens at full range: a cotangent of 2 and a range of 10 give 5. The
        // lower limit keeps a cotangent of 0 from dividing by zero.
        const float side = range / std::max(source.GetSpotCotangent(), 1e-6f);
        Matrix4x4f matrix = source.GetLightToWorldMatrix();
        matrix.Scale({side, side, range});
        DrawMeshVolume(*mesh, matrix);
        return;
    }
    // A quad over the light's screen rectangle just beyond the near plane, in the camera's view
    // space, so the lighting pass finds its rays as for the volumes.
    const Camera& camera = loop.GetCamera();
    Matrix4x4f inverseProjection;
    // Without an inverse the corners cannot be taken back into view space, and nothing is drawn.
    if (!InvertMatrix4x4Full(camera.GetProjectionMatrix(), inverseProjection))
        return;
    SavedDeviceMatrices saved(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The corners below are already in view space, so view and world stay identity until the
    // matrices are restored.
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    const Rectf& r = light.screenRect;
    const float corners[4][2] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : corners)
    {
        // Turns screen coordinates from 0 to 1 into clip coordinates from -1 to 1, with -1 as the
        // depth of the near plane. The screen point (0.25, 0.5) becomes (-0.5, 0, -1) before the
        // inverse projection.
        const Vector3f onNear = MultiplyPointProjective(inverseProjection, {corner[0] * 2.0f - 1.0f, corner[1] * 2.0f - 1.0f, -1.0f});
        device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
        // Moves the corner 0.1 percent further from the eye along its own ray. In a perspective
        // view it keeps its place on the screen but is no longer at risk of being clipped by the
        // near plane.
        device.ImmediateVertex(onNear.x * 1.001f, onNear.y * 1.001f, onNear.z * 1.001f);
    }
    device.ImmediateEnd();
    saved.Restore();
}

// --- the lighting pass

struct LightingContext
{
    PrePassState& state;
    RenderTexture& target;
    // Refers to the caller's pointer: the first light that draws creates the buffer, and
    // RenderPrePass uses and releases it after the lighting.
    RenderTexture*& lightBuffer;
    const LightLayerTable& table;
    const AABBMinMax& receiverBounds;
    ShadowCullContext shadowContext;
    const float* fade;
    // 0 turns shadows off, 1 holds each shadowed light to type 1, and higher values leave the
    // light its own type.
    int qualityShadows = 0;
    bool dualLightmaps = false;
    bool hdr = false;
    bool linear = false;
    // The matrices saved at the start of the lighting pass. They are restored after each shadow
    // map, so one save serves several restores.
    SavedDeviceMatrices* savedMatrices = nullptr;
};

// Sets the matrix that takes a world position to the light's cookie coordinates. Point lights use
// the plain world-to-light matrix.
void SetLightMatrix(const VisibleLight& light)
{
    const Light& source = *light.light;
    Matrix4x4f matrix = source.GetWorldToLightMatrix();
    if (light.type == kLightTypeDirectional)
    {
        // One cookie spans the cookie size and is centred on the light's axis. With a size of 10,
        // a point 5 units to the side lands at 5 / 10 + 0.5 = 1, the cookie's edge. A size of 0
        // gives a scale of 0 instead of a division by zero.
        const float s = source.GetCookieSize() > 0.0f ? 1.0f / source.GetCookieSize() : 0.0f;
        matrix.MakeTranslation({0.5f, 0.5f, 0.0f});
        matrix.Scale({s, s, 0.0f});
        // MakeTranslation has overwritten the matrix loaded at the top, so world-to-light is
        // multiplied in again. Coming last, it is the first to act on a position.
        matrix.MultiplyInPlace(source.GetWorldToLightMatrix());
    }
    else if (light.type == kLightTypeSpot)
    {
        Matrix4x4f perspective;
        perspective.MakePerspectiveCotangent(source.GetSpotCotangent(), 0.0f, source.GetRange());
        matrix.MakeTranslation({0.5f, 0.5f, 0.0f});
        // Across the cone the projected x and y run from -1 to 1; halving them and adding 0.5
        // gives 0 to 1, with the light's axis at 0.5.
        matrix.Scale({-0.5f, -0.5f, 1.0f});
        matrix.MultiplyInPlace(perspective);
        matrix.MultiplyInPlace(source.GetWorldToLightMatrix());
    }
    SetBuiltinMatrix(GetGfxDevice(), "_LightMatrix0", matrix);
}

// The screen-space shadows of a directional light from its map: a full-screen quad whose corners
// carry the rays to the far plane in the camera's axes.
RenderTexture* CollectScreenShadows(const LightingContext& context, RenderTexture* shadowMap)
{
    // Returns null when the material or the texture is not to be had. The shadow map stays the
    // caller's in either case.
    Material* material = CollectShadowsMaterial();
    RenderTexture* screen = material != nullptr ? GetTemporary(0, 0, 0, kFormatARGB32) : nullptr;
    if (screen == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(screen);
    // The white stays as the result if the pass below cannot be set.
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{1, 1, 1, 1}, 1.0f, 0);
    material->SetTexture(FastPropertyName("_ShadowMapTexture"), shadowMap);
    const Camera& camera = context.state.loop.GetCamera();
    Matrix4x4f inverseProjection;
    InvertMatrix4x4Full(camera.GetProjectionMatrix(), inverseProjection);
    SavedDeviceMatrices saved(device);
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, device);
    if (material->SetPass(0) != nullptr)
    {
        const float farPlane = camera.GetProjectionFar();
        static const float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : kCorners)
        {
            // A corner of the far plane in view space, then scaled so that its depth is exactly
            // the far distance. With a far plane of 100, the corner (2, 1, -4) becomes (50, 25,
            // 100). The normal carries this ray, so each pixel gets its own by interpolation.
            Vector3f ray = MultiplyPointProjective(inverseProjection, {corner[0] * 2.0f - 1.0f, corner[1] * 2.0f - 1.0f, 1.0f});
            // From the view's axes (looking along -z) to the camera's (along +z), at the far plane.
            ray = Vector3f{ray.x, ray.y, -ray.z} * (ray.z != 0.0f ? farPlane / -ray.z : 0.0f);
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        }
        device.ImmediateEnd();
    }
    saved.Restore();
    return screen;
}

// The light's shadows for the lighting draw: the map (spot and point lights) or the screen-space
// shadows (directional lights); null when the light draws unshadowed.
RenderTexture* RenderPrePassShadows(LightingContext& context, const VisibleLight& light, Material& lighting)
{
    const Light& source = *light.light;
    const int lightShadowType = source.GetShadows().m_Type;
    // These checks come before any device state is touched, so the lighting draw can go on at once
    // without shadows.
    if (light.shadowEntry < 0 || lightShadowType == 0 || context.receiverBounds.IsEmpty() || context.qualityShadows == 0)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    // Quality can lower a light's shadow type but does not raise it: at quality 1 a type 2 light
    // drops to 1, while at quality 2 a type 1 light stays at 1.
    const int shadowType = context.qualityShadows == 1 ? 1 : lightShadowType;
    const bool soft = SoftShadowsAllowed();
    SetShadowKeywords(light.type, shadowType, false, soft);
    device.SetViewMatrix(context.state.loop.GetViewMatrix());
    // The previous light's stencil test is still set and would otherwise filter the shadow
    // casters.
    device.SetStencilState(NeutralStencilState(), 0);
    ShadowCascadeInfo cascades;
    Matrix4x4f matrices[4];
    // Rendering the map changes the target and the matrices, so both ways on from here bind the
    // light buffer again and restore the saved matrices.
    RenderTexture* map = RenderShadowMap(context.shadowContext, cascades, light, context.receiverBounds, matrices);
    if (map == nullptr)
    {
        DisableShadowKeywords();
        BindWithTargetDepth(*context.lightBuffer, context.target);
        context.savedMatrices->Restore();
        return nullptr;
    }
    const float strength = source.GetShadows().m_Strength;
    // Holds while the shadows are collected. RenderPrePassLight sets the same vector again, with
    // the fade values, before its own draws.
    SetBuiltinVector(device, "_LightShadowData", 1.0f - strength, 1.0f, 1.0f, 0.0f);
    RenderTexture* shadows = map;
    // A point light's map is read by the light's position and inverse range, the others through
    // the first world-to-shadow matrix.
    if (light.type == kLightTypePoint)
    {
        const Vector3f p = source.GetWorldPosition();
        SetBuiltinVector(device, "_LightPositionRange", p.x, p.y, p.z, source.GetRange() > 0.0f ? 1.0f / source.GetRange() : 0.0f);
    }
    else
        SetBuiltinMatrix(device, "_World2Shadow", matrices[0]);
    if (light.type == kLightTypeDirectional)
    {
        SetShadowCascadeShaderParams(matrices, cascades.distances, cascades.spheres);
        // Collecting reads the map itself, so the keywords take the map form for it and switch to
        // the screen-space form afterwards, for the blur and the lighting draw.
        SetShadowKeywords(kLightTypeDirectional, shadowType, false, false);
        shadows = CollectScreenShadows(context, map);
        // All that the later steps need is now in the screen texture, so the map can go back even
        // if collecting failed.
        ReleaseTemporary(map);
        SetShadowKeywords(kLightTypeDirectional, shadowType, true, soft);
        if (shadows != nullptr && shadowType == 2 && soft)
            shadows = BlurScreenSpaceShadows(shadows, context.state.loop.GetCamera().GetProjectionFar(), source.GetShadows().m_Softness,
                                             source.GetShadows().m_SoftnessFade);
        // Without a screen texture the light has to draw as unshadowed. The target and the
        // matrices still have to be brought back below.
        if (shadows == nullptr)
            DisableShadowKeywords();
    }
    if (shadows != nullptr)
    {
        // Half a texel of the shadow texture each way, giving four sample offsets around a pixel.
        // A width of 1024 gives 0.5 / 1024, about 0.00049.
        const float h = 0.5f / float(std::max(shadows->GetWidth(), 1)), v = 0.5f / float(std::max(shadows->GetHeight(), 1));
        SetBuiltinVector(device, "_ShadowOffsets0", -h, -v, 0, 0);
        SetBuiltinVector(device, "_ShadowOffsets1", h, -v, 0, 0);
        SetBuiltinVector(device, "_ShadowOffsets2", -h, v, 0, 0);
        SetBuiltinVector(device, "_ShadowOffsets3", h, v, 0, 0);
        lighting.SetTexture(FastPropertyName("_ShadowMapTexture"), shadows);
    }
    BindWithTargetDepth(*context.lightBuffer, context.target);
    context.savedMatrices->Restore();
    return shadows;
}

namespace
{
// Marks in the stencil the pixels of a light drawn through its volume whose surface lies inside it.
void MarkPrePassLightVolume(LightingContext& context, const VisibleLight& light, uint32_t excluded)
{
    GfxDevice& device = GetGfxDevice();
    // Marks in bit 4 the pixels whose surface lies inside the volume: a face behind the
    // surface fails the depth test once.
    if (Material* marking = Material::GetDefaultMaterial())
        marking->SetPass(0);
    BlendStateDesc noColor;
    noColor.srcBlend = noColor.srcBlendAlpha = kBlendOne;
    // This draw is for the stencil alone. The light buffer is bound and must not receive any
    // colour from it.
    noColor.writeMask = 0;
    device.SetBlendState(device.CreateBlendState(noColor), 0.0f);
    DepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncLEqual;
    device.SetDepthState(device.CreateDepthState(depth));
    RasterStateDesc raster;
    // Both faces have to be drawn for the flips to add up. A surface inside the volume has one
    // face behind it and ends with the bit at 1, a surface in front of the volume has two and ends
    // back at 0, and one beyond the volume has none and stays at 0.
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    // When layers are excluded, pixels whose whole byte equals the reference are not marked: for
    // excluded bit 3 these are the pixels with 0xC8, dynamically lit, in range and on that layer.
    // Other excluded pixels may be marked, but the lighting draw's own test still rejects them.
    device.SetStencilState(MakeStencilState(true, 0xFF, kStencilLightVolume, excluded != 0 ? kFuncNotEqual : kFuncAlways, kStencilOpKeep,
                                            kStencilOpKeep, kStencilOpInvert),
                           int(excluded | 0xC0));
    DrawLightGeometry(context.state.loop, light, false);
}
} // namespace

// Draws one light into the light buffer: sets its shader inputs, renders its shadows, marks its
// volume and then draws it. The shadow texture is returned just for the main light and is then the
// caller's to release; for other lights it goes back to the pool here.
RenderTexture* RenderPrePassLight(LightingContext& context, const VisibleLight& light, bool main)
{
    Material* lighting = LightingMaterial();
    if (lighting == nullptr || light.light == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    const Light& source = *light.light;
    const int lightmapping = light.lightmapMode;

    // Made for the first light that gets this far, with the camera target's depth and stencil
    // bound to it for the tests below.
    if (context.lightBuffer == nullptr)
    {
        context.lightBuffer = GetTemporary(0, 0, 0, context.hdr ? device.GetDefaultHDRRTFormat() : kFormatARGB32);
        if (context.lightBuffer == nullptr)
            return nullptr;
        BindWithTargetDepth(*context.lightBuffer, context.target);
        // No light is black in HDR and white otherwise. The small empty buffer and the final
        // pass's neutral texture follow the same rule, so the three have to change together.
        device.Clear(kGfxClearColor, context.hdr ? ColorRGBAf{0, 0, 0, 0} : ColorRGBAf{1, 1, 1, 1}, 1.0f, 0);
    }

    source.SetLightKeyword();
    const ColorRGBAf& color = source.GetFinalColor();
    SetLightMatrix(light);
    Texture* cookie = source.GetCookie();
    // A spot light without a cookie of its own uses the scene's default one; other types go on
    // without.
    if (cookie == nullptr && light.type == kLightTypeSpot)
        if (const RenderSettings* settings = GetRenderSettingsPtr())
            cookie = settings->GetDefaultSpotCookie();
    lighting->SetTexture(FastPropertyName("_LightTexture0"), cookie);
    lighting->SetTexture(FastPropertyName("_LightTextureB0"), GetBuiltinAttenuationTexture());
    const bool shape = light.type == kLightTypeSpot || light.type == kLightTypePoint;
    const Vector3f position = source.GetWorldPosition();
    const Vector3f forward = source.GetForward();
    const float range = source.GetRange();
    SetGlobalVector("_LightAsQuad", !shape || (light.crossesNear && light.crossesFar) ? 1.0f : 0.0f, 0, 0, 0);
    // The fourth component is one over the squared range, so a squared distance times it reaches 1
    // at the light's edge: a range of 10 gives 0.01. A range of 0 gives 0.
    SetGlobalVector("_LightPos", position.x, position.y, position.z, range > 0.0f ? 1.0f / (range * range) : 0.0f);
    SetGlobalVector("_LightDir", forward.x, forward.y, forward.z, 0.0f);
    SetGlobalVector("_LightColor", color.r, color.g, color.b, color.a);

    // Has to come before the marking and the lighting states, because it sets a stencil state,
    // target and keywords of its own.
    RenderTexture* shadows = RenderPrePassShadows(context, light, *lighting);
    // The shadow steps have drawn with other shaders and keywords, so the light's keyword is set
    // once more for the lighting draw.
    source.SetLightKeyword();

    // A light with a lightmap mode becomes a quad because it may need two draws, and the first
    // draw through a volume clears the mark a second one would test. A volume cut by the near or
    // far plane would lose the faces that the marking counts.
    const bool asQuad = !shape || lightmapping != 0 || light.crossesNear || light.crossesFar;
    const uint32_t excluded = ExcludedLayerStencilBits(context.table, light.cullingMask);
    device.SetWorldMatrix([] {
        Matrix4x4f m;
        m.SetIdentity();
        return m;
    }());

    if (!asQuad)
        MarkPrePassLightVolume(context, light, excluded);
    PrePassLightDraw draws[2];
    const int drawCount = GetPrePassLightDraws(lightmapping, context.dualLightmaps, draws);
    const float* f = context.fade;
    const float strength = source.GetShadows().m_Strength;
    // The second pass is for an HDR buffer; a material with a single pass uses that one for both.
    const int pass = lighting->GetPassCount() >= 2 && context.hdr ? 1 : 0;
    const bool insideOut = shape && !asQuad && light.crossesNear && !light.crossesFar;
    for (int d = 0; d < drawCount; ++d)
    {
        // The last two fade values go to one side at a time. The first draw hands them to the
        // shadow data, the second to the lightmap fade, and the other vector gets zeros in their
        // place.
        if (lightmapping == 0 || d == 0)
        {
            SetBuiltinVector(device, "orbel_LightmapFade", f[0], f[1], 0.0f, 0.0f);
            SetBuiltinVector(device, "_LightShadowData", 1.0f - strength, f[1], f[2], f[3]);
        }
        else
        {
            SetBuiltinVector(device, "orbel_LightmapFade", f);
            SetBuiltinVector(device, "_LightShadowData", 1.0f - strength, f[1], 0.0f, 0.0f);
        }
        if (lighting->SetPass(pass) == nullptr)
            continue;
        // Excluded layer bits are read but not expected, so a pixel that carries one fails the
        // equal test. With excluded bit 3 and the reference 0xC0 the mask is 0xC8: a pixel with
        // 0xC0 is lit, one with 0xC8 is not.
        uint32_t reference = draws[d].reference, readMask = draws[d].readMask | excluded, writeMask = 0;
        int ops = kStencilOpKeep;
        if (!asQuad)
        {
            // A volume draw also requires the mark in bit 4. Its three operations write zero
            // through a mask of that one bit, so the mark goes away where the volume is drawn, lit
            // or not, and the next light starts from 0.
            reference |= kStencilLightVolume;
            readMask |= kStencilLightVolume;
            writeMask = kStencilLightVolume;
            ops = kStencilOpZero;
        }
        device.SetStencilState(MakeStencilState(true, uint8_t(readMask), uint8_t(writeMask), kFuncEqual, ops, ops, ops), int(reference));
        DepthStateDesc depth;
        depth.depthWrite = 0;
        depth.depthFunc = insideOut ? kFuncGreater : kFuncLEqual;
        device.SetDepthState(device.CreateDepthState(depth));
        // Screen quads face the camera whatever their winding: nothing to cull.
        RasterStateDesc raster;
        raster.cullMode = asQuad ? kCullOff : (insideOut ? kCullFront : kCullBack);
        device.SetRasterState(device.CreateRasterState(raster));
        DrawLightGeometry(context.state.loop, light, asQuad);
    }
    if (shadows != nullptr)
    {
        DisableShadowKeywords();
        // The material is shared by all lights, so the texture is taken off it before it can go
        // back to the pool.
        lighting->SetTexture(FastPropertyName("_ShadowMapTexture"), nullptr);
        if (!main)
        {
            ReleaseTemporary(shadows);
            shadows = nullptr;
        }
    }
    return shadows;
}

// Draws the lights that are on screen, then the main light, and returns the main light's shadow
// texture or null. On return lightBuffer is set even if no light was drawn, unless no texture was
// to be had.
RenderTexture* RenderPrePassLighting(PrePassState& state, RenderTexture& target, RenderTexture* depthTexture, RenderTexture& normals,
                                     RenderTexture*& lightBuffer, const float fade[4], const LightLayerTable& table,
                                     AABBMinMax receiverBounds, bool hdr, bool linear)
{
    GfxDevice& device = GetGfxDevice();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    // Widens this pass's own copy, so a flat receiver does not have a box without thickness. An
    // empty box stays empty, which RenderPrePassShadows reads as nothing to shadow.
    if (!receiverBounds.IsEmpty())
        WidenBounds(receiverBounds, 0.01f);
    LightingContext context{state, target, lightBuffer, table, receiverBounds, state.results.shadowCullContext, fade};
    // Without quality settings, device support or a shadow cull context the quality is 0, and
    // every light draws unshadowed.
    context.qualityShadows = quality != nullptr && SystemSupportsShadows() && state.results.hasShadowCullContext ? quality->GetCurrent().shadows : 0;
    context.dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    context.hdr = hdr;
    context.linear = linear;

    if (depthTexture != nullptr && gGraphicsCaps.supportsRenderTextureFormat[kFormatDepth])
        depthTexture->SetGlobalShaderProperty(FastPropertyName("_CameraDepthTexture"));
    normals.SetGlobalShaderProperty(FastPropertyName("_CameraNormalsTexture"));

    const bool wireframe = device.GetWireframe();
    // In wireframe the volumes and quads would cover just their edges instead of the pixels to be
    // lit. The camera's setting returns at the end.
    device.SetWireframe(false);
    device.SetRevertBackfacing(false);
    SavedDeviceMatrices saved(device);
    context.savedMatrices = &saved;
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);
    // While this is off, setting a pass leaves alone the stencil states chosen here for marking
    // and lighting. It has to be turned on again before the final pass.
    Vexil::SetPassStencilEnabled(false);

    const VisibleLightSet& set = state.results.visibleLights;
    // The main light, if there is one, sits at index 0 and is left for after the loop.
    for (size_t i = set.hasMainLight ? 1 : 0; i < set.lights.size(); ++i)
        if (set.lights[i].onScreen)
            RenderPrePassLight(context, set.lights[i], false);
    RenderTexture* mainShadows = nullptr;
    // Unlike the others, the main light is drawn without asking whether it is on screen, and its
    // shadow texture is kept for the caller.
    if (set.hasMainLight && !set.lights.empty())
        mainShadows = RenderPrePassLight(context, set.lights[0], true);

    DisableShadowKeywords();
    // The lights have overwritten this vector, so it is set again for the final pass. Without dual
    // lightmaps its last two components are 1.
    SetBuiltinVector(device, "orbel_LightmapFade", fade[0], fade[1], context.dualLightmaps ? fade[2] : 1.0f, context.dualLightmaps ? fade[3] : 1.0f);
    device.SetStencilState(NeutralStencilState(), 0);
    Vexil::SetPassStencilEnabled(true);

    // Without a per-pixel light the final pass reads a small buffer of no light.
    if (lightBuffer == nullptr)
    {
        lightBuffer = GetTemporary(16, 16, 0, hdr ? device.GetDefaultHDRRTFormat() : kFormatARGB32);
        if (lightBuffer != nullptr)
        {
            RenderTexture::SetActive(lightBuffer);
            device.Clear(kGfxClearColor, hdr ? ColorRGBAf{0, 0, 0, 0} : ColorRGBAf{1, 1, 1, 1}, 1.0f, 0);
        }
    }
    saved.Restore();
    device.SetWireframe(wireframe);
    return mainShadows;
}

// --- the final pass

void RenderPrePassFinal(PrePassState& state, RenderTexture* lightBuffer, bool hdr, bool linear)
{
    RenderLoop& loop = state.loop;
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    device.SetRevertBackfacing(false);
    // The lighting pass leaves its own buffer bound, so the camera's target has to be set again
    // before anything is cleared or drawn.
    camera.SetupRender(kRenderFlagSetRenderTarget);
    RenderTexture* target = static_cast<RenderTexture*>(ResolveTargetTexture(camera.GetCurrentTargetTexture()));
    // Colours are converted on write just for linear colour without HDR, and then into an sRGB
    // texture or when there is no target texture at all.
    const bool srgbWrite = !hdr && linear && (target == nullptr || target->GetSRGBReadWrite());
    device.SetSRGBWrite(srgbWrite);
    camera.Clear(true);

    if (lightBuffer != nullptr)
        lightBuffer->SetGlobalShaderProperty(FastPropertyName("_LightBuffer"));
    else if (Texture2D* neutral = hdr ? GetBuiltinBlackTexture() : GetBuiltinWhiteTexture())
        if (Vexil::PropertySheet* global = Vexil::GetGlobalProperties())
            global->SetTexture(FastPropertyName("_LightBuffer"), neutral);
    // Global keywords outlast a camera, so this one is set either way. It has to agree with the
    // hdr value that chose the light buffer's format and clear colour.
    const int hdrKeyword = GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON");
    if (hdr)
        GlobalShaderKeywords.Enable(hdrKeyword);
    else
        GlobalShaderKeywords.Disable(hdrKeyword);

    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const RenderSettings* settings = GetRenderSettingsPtr();
    const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLightInActiveColorSpace() : ColorRGBAf{0, 0, 0, 0};
    DynamicBatcher batcher;
    PathDrawState previous;
    // Nine coefficients for each of three colour channels; the first three values are the constant
    // terms of red, green and blue.
    float previousSH[27] = {};
    int repeats = 0;
    const VertexChannelBinding* channels = nullptr;
    ForEachPrePassPass(state, Vexil::kLightModePrePassFinal, [&](const RenderQueueEntry& entry, int subshader, int p) {
        BaseRenderer& renderer = *entry.node->renderer;
        float sh[27] = {};
        AddRendererLightProbesToSH(&renderer, entry.node->transformInfo.worldAABB.m_Center, sh);
        // The ambient joins the constant term (its coefficient is 2 sqrt(pi) times the colour).
        sh[0] += ambient.r * 3.5449078f;
        // The constant basis function is about 0.2821, and 3.5449 times that is 1, so the ambient
        // colour comes through unchanged. An ambient of 0.2 adds about 0.709.
        sh[1] += ambient.g * 3.5449078f;
        sh[2] += ambient.b * 3.5449078f;
        PathDrawState drawState;
        drawState.Set(entry, subshader, p, Vexil::kLightModePrePassFinal, entry.node->transformInfo.invScale, entry.node->lodFade);
        // A batch shares one set of light constants, so different coefficients break it even when
        // the draw state is the same. The comparison is bitwise: 0 against -0 costs a batch but
        // does not alter the result.
        const bool changed = !drawState.SameAs(previous) || std::memcmp(sh, previousSH, sizeof(sh)) != 0;
        renderer.ApplyCustomProperties(*entry.material, entry.shader, p);
        if (changed)
        {
            batcher.Flush();
            previous = drawState;
            std::memcpy(previousSH, sh, sizeof(sh));
            repeats = 0;
        }
        if (changed || repeats < 2)
        {
            // Entries without a lightmap, with indices from 254 up, are passed as -1.
            SetupObjectLightmaps(lightmaps, entry.lightmapIndex < 254 ? int(entry.lightmapIndex) : -1, drawState.lightmapST, false);
            SetSHShaderConstants(sh, device);
            channels = entry.material->SetPassWithShader(p, entry.shader, subshader);
            if (!changed)
                ++repeats;
        }
        if (channels != nullptr)
            batcher.Add(renderer, entry.subset, channels, entry.node->transformInfo.worldMatrix, entry.node->transformInfo.transformType);
    });
    batcher.Flush();
    // Keeps the draws that follow the pre-pass from inheriting the conversion.
    device.SetSRGBWrite(false);
}

// The camera depth of the ES 2.0 device: the pre-pass objects drawn once more into a depth
// texture of their own.
RenderTexture* RenderDepthPass(PrePassState& state)
{
    RenderTexture* depth = GetTemporary(0, 0, RenderTexture::kDepthFormat24, kFormatDepth);
    // A null result is no failure of the pre-pass: the caller goes on with the normals texture as
    // its depth output.
    if (depth == nullptr || !state.loop.AddTemporaryTexture(depth))
    {
        ReleaseTemporary(depth);
        return nullptr;
    }
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(depth);
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
    device.SetViewMatrix(state.loop.GetViewMatrix());
    device.SetStencilState(NeutralStencilState(), 0);
    ForEachPrePassPass(state, Vexil::kLightModePrePassBase, [](const RenderQueueEntry& entry, int subshader, int p) {
        BaseRenderer& renderer = *entry.node->renderer;
        renderer.ApplyCustomProperties(*entry.material, entry.shader, p);
        if (const VertexChannelBinding* channels = entry.material->SetPassWithShader(p, entry.shader, subshader))
        {
            // Nothing is batched here, so each object sets its own world matrix.
            SetRendererWorldMatrices(renderer, entry.node->transformInfo.worldMatrix, entry.node->transformInfo.transformType);
            renderer.Render(entry.subset, *channels);
        }
    });
    return depth;
}

// The leftovers' depth into the depth the lighting reads: all of them when the camera asked for a
// depth texture, else the shadow receivers the forward path draws.
void RenderLeftoversIntoDepth(PrePassState& state, const RenderQueue& leftovers, RenderTexture& target, RenderTexture& normals,
                              RenderTexture* es2Depth)
{
    const Camera& camera = state.loop.GetCamera();
    const bool cameraWantsDepth = (camera.GetDepthTextureMode() & kDepthTextureModeDepth) != 0;
    const VisibleLightSet& set = state.results.visibleLights;
    const bool mainLightShadows =
        set.hasMainLight && !set.lights.empty() && set.lights[0].light != nullptr && set.lights[0].light->GetShadows().m_Type != 0;
    Shader* depthShader = GetCameraDepthTextureShader();
    // The work is worth doing just when something will read the depth: a main light with shadows,
    // or a camera that asked for a depth texture.
    if (!gGraphicsCaps.supportsRenderTextureFormat[kFormatDepth] || !(mainLightShadows || cameraWantsDepth) || leftovers.empty() ||
        depthShader == nullptr)
        return;
    RenderQueue drawn;
    for (const RenderQueueEntry& entry : leftovers)
        if (cameraWantsDepth || (entry.node->renderer->GetReceiveShadows() && HasForwardSubShader(entry)))
            drawn.push_back(entry);
    if (drawn.empty())
        return;
    // The leftovers go into the depth that the lighting will read: the texture made for ES 2.0 if
    // there is one, otherwise the camera target's own depth.
    if (es2Depth != nullptr)
        RenderTexture::SetActive(es2Depth);
    else
        BindWithTargetDepth(normals, target);
    // The base pass's replace state may still be set and would mark the leftovers as pre-pass
    // pixels.
    GetGfxDevice().SetStencilState(NeutralStencilState(), 0);
    RenderQueueWithReplacementShader(drawn, *depthShader, "RenderType");
}
} // namespace

// Gives each layer that some light leaves out one of the four low stencil bits, from bit 3 down.
// The masks 0xFFFFFFFF and 0xFFFFFEFE leave out layers 0 and 8: layer 0 gets bit 3, layer 8 gets
// bit 2 and the count is 2.
void BuildLightLayerTable(const uint32_t* cullingMasks, int lightCount, LightLayerTable& out)
{
    uint32_t excluded = 0;
    // A light with an empty mask lights nothing. Counting it would exclude all 32 layers and use
    // up the bits.
    for (int i = 0; i < lightCount; ++i)
        if (cullingMasks[i] != 0)
            excluded |= ~cullingMasks[i];
    out.count = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        out.stencilBit[layer] = -1;
        if ((excluded & (1u << layer)) == 0)
            continue;
        // There are four bits to give away. Further layers get -1, so the stencil cannot keep a
        // light off them, but they still raise the count above 4.
        if (out.count < 4)
            out.stencilBit[layer] = 3 - out.count;
        ++out.count;
    }
}

// Picks the bits of those layers in the table that this mask leaves out. If layer 8 has bit 2, the
// mask 0xFFFFFEFF gives 0x04. A layer without a bit adds nothing.
uint32_t ExcludedLayerStencilBits(const LightLayerTable& table, uint32_t cullingMask)
{
    uint32_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (table.stencilBit[layer] >= 0 && (cullingMask & (1u << layer)) == 0)
            bits |= 1u << table.stencilBit[layer];
    return bits;
}

// Builds the byte the base pass writes for an object. A dynamically lit object in range on a layer
// with bit 2 gets 0x80 + 0x40 + 0x04 = 0xC4; beyond the shadow range it gets 0xE4.
uint32_t PrePassStencilReference(bool dynamicallyLit, bool inShadowRange, const LightLayerTable& table, int layer)
{
    uint32_t reference = kStencilBasePass;
    if (dynamicallyLit)
        reference |= kStencilDynamicallyLit;
    if (!inShadowRange)
        reference |= kStencilBeyondShadowRange;
    // The table has 32 entries, so the layer is checked before it is used as an index.
    if (layer >= 0 && layer < 32 && table.stencilBit[layer] >= 0)
        reference |= 1u << table.stencilBit[layer];
    return reference;
}

// Chooses the pixels a light may draw to, as a stencil reference and read mask, and returns how
// many draws that takes. Lightmap mode 0 is a single draw on every pre-pass pixel, whether its own
// light is baked or not.
int GetPrePassLightDraws(int lightmapping, bool dualLightmaps, PrePassLightDraw out[2])
{
    if (lightmapping == 0)
    {
        out[0] = {kStencilBasePass, kStencilBasePass, false};
        return 1;
    }
    // This draw wants the dynamically lit bit set and the second one wants it clear, so no pixel
    // gets the same light twice.
    out[0] = {kStencilBasePass | kStencilDynamicallyLit, kStencilBasePass | kStencilDynamicallyLit, false};
    if (lightmapping == 1 && !dualLightmaps)
        return 1;
    // Reaches baked surfaces within the shadow range. Under the mask 0xE0 the byte 0x80 passes,
    // while 0xA0, beyond the range, and 0xC0, dynamically lit, fail.
    out[1] = {kStencilBasePass, kStencilBasePass | kStencilDynamicallyLit | kStencilBeyondShadowRange, true};
    return 2;
}

// If the pre-pass cannot run, the leftovers are the whole queue and the output textures stay null.
// Otherwise the leftovers are the entries without a pre-pass subshader, and the textures handed
// out are held by the loop, so the caller does not release them. The loop must already have its
// cull results.
void RenderPrePass(RenderLoop& loop, RenderQueue& queue, bool linearColorSpace, PrePassOutput& out)
{
    out.leftovers.clear();
    out.depthTexture = out.depthNormalsTexture = out.mainLightShadows = nullptr;
    out.depthIsOwnTexture = false;
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    PrePassState state{loop, queue, *loop.GetCullResults(), PartArray<int>(queue.size()), PartArray<int>(queue.size())};
    std::iota(state.order.begin(), state.order.end(), 0);
    // Sorts indices and leaves the queue itself as it was, so that it can still be handed on
    // whole.
    std::sort(state.order.begin(), state.order.end(), [&queue](int a, int b) { return PrePassLess(queue[size_t(a)], queue[size_t(b)]); });
    for (size_t i = 0; i < queue.size(); ++i)
        state.subshaders[i] = PrePassSubShaderOf(queue[i]);

    float fade[4], center[4];
    CalculateShadowFadeParameters(camera, 1.0f, fade, center);
    SetBuiltinVector(device, "orbel_LightmapFade", fade);
    SetBuiltinVector(device, "orbel_ShadowFadeCenterAndType", center);
    if (const RenderSettings* settings = GetRenderSettingsPtr())
    {
        const ColorRGBAf ambient = settings->GetAmbientLightInActiveColorSpace();
        SetBuiltinVector(device, "orbel_Ambient", ambient.r, ambient.g, ambient.b, ambient.a);
    }

    // The camera draws into an intermediate texture on this path; without one (or its depth
    // and stencil) everything goes to the forward path.
    RenderTexture* target = static_cast<RenderTexture*>(ResolveTargetTexture(camera.GetCurrentTargetTexture()));
    // An uncreated target may have no depth buffer yet, so it is created before the check below.
    if (target != nullptr && !target->IsCreated())
        target->Create();
    if (target == nullptr || target->GetDepthBuffer() == nullptr)
    {
        out.leftovers = queue;
        return;
    }

    LightLayerTable table;
    BuildSceneLightLayerTable(table);
    AABBMinMax receiverBounds = AABBMinMax::Empty();
    RenderTexture* normals = RenderPrePassBase(state, *target, table, out.leftovers, receiverBounds);
    if (normals == nullptr)
    {
        out.leftovers = queue;
        // Puts the camera's target back before the forward path draws the whole queue.
        camera.SetupRender(kRenderFlagSetRenderTarget);
        return;
    }
    // The normals serve as the depth output until a real depth texture replaces them;
    // depthIsOwnTexture tells the two cases apart.
    out.depthTexture = normals;

    RenderTexture* es2Depth = nullptr;
    if (IsES2Device(device))
    {
        es2Depth = RenderDepthPass(state);
        if (es2Depth != nullptr)
        {
            out.depthTexture = es2Depth;
            out.depthIsOwnTexture = true;
        }
    }
    // Runs after the ES 2.0 depth has been drawn and before the ES 3.0 copy is taken, so that both
    // include the leftovers.
    RenderLeftoversIntoDepth(state, out.leftovers, *target, *normals, es2Depth);
    if (device.GetRenderer() == kGfxRendererOpenGLES30)
    {
        // The depth of the camera target as it stands, in a texture of the same depth bits.
        BindWithTargetDepth(*normals, *target);
        RenderTexture* copy = GetTemporary(0, 0, target->GetDepthFormat(), kFormatDepth);
        if (copy != nullptr && loop.AddTemporaryTexture(copy))
        {
            device.ResolveDepthIntoTexture(copy->GetColorBuffer(), copy->GetDepthBuffer());
            out.depthTexture = copy;
            out.depthIsOwnTexture = true;
        }
        else
            ReleaseTemporary(copy);
    }

    const bool hdr = camera.GetUsesHDRThisRender();
    RenderTexture* lightBuffer = nullptr;
    out.mainLightShadows =
        RenderPrePassLighting(state, *target, out.depthIsOwnTexture ? out.depthTexture : nullptr, *normals, lightBuffer, fade, table,
                              receiverBounds, hdr, linearColorSpace);
    // A texture the loop does not take goes back to the pool, and the output is cleared so that it
    // does not point at a texture others may get.
    if (out.mainLightShadows != nullptr && !loop.AddTemporaryTexture(out.mainLightShadows))
    {
        ReleaseTemporary(out.mainLightShadows);
        out.mainLightShadows = nullptr;
    }
    // The lighting draws were the last here to test the base pass's bits, so a camera can ask for
    // them to be wiped. Binding the normals is just the way to reach the target's stencil.
    if (camera.GetClearStencilAfterLightingPass())
    {
        BindWithTargetDepth(*normals, *target);
        device.Clear(kGfxClearStencil, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
    }

    RenderPrePassFinal(state, lightBuffer, hdr, linearColorSpace);
    if (lightBuffer != nullptr)
    {
        // The final pass was the buffer's last reader, so its contents need not be kept. The
        // texture itself goes to the loop or, failing that, straight back to the pool.
        device.DiscardSurface(lightBuffer->GetColorBuffer());
        device.DiscardSurface(lightBuffer->GetDepthBuffer());
        if (!loop.AddTemporaryTexture(lightBuffer))
            ReleaseTemporary(lightBuffer);
    }

    if ((camera.GetDepthTextureMode() & kDepthTextureModeDepthNormals) != 0)
        if (Material* combine = CombineDepthNormalsMaterial())
            if (RenderTexture* depthNormals = GetTemporary(0, 0, 0, kFormatARGB32))
            {
                if (!loop.AddTemporaryTexture(depthNormals))
                    ReleaseTemporary(depthNormals);
                else
                {
                    RenderTexture::SetActive(depthNormals);
                    device.Clear(kGfxClearColor, ColorRGBAf{0.5f, 0.5f, 1.0f, 1.0f}, 1.0f, 0);
                    // The blit binds the texture itself, inside the frame it may have to begin.
                    Blit(nullptr, depthNormals, combine, 0, true);
                    depthNormals->SetGlobalShaderProperty(FastPropertyName("_CameraDepthNormalsTexture"));
                    out.depthNormalsTexture = depthNormals;
                    // The blit leaves the new texture bound, so the camera's target is set again
                    // for what draws next.
                    camera.SetupRender(kRenderFlagSetRenderTarget);
                }
            }

    // The steps above have changed the device's matrices, so the loop's view is put back for the
    // draws that follow.
    device.SetViewMatrix(loop.GetViewMatrix());
    device.SetRevertBackfacing(false);
}
