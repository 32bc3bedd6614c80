/*
 * Turns a camera's cull results into sorted draws and runs the frame's steps in order. Render
 * calls PrepareFrame to take the camera's values, BuildQueue to split the material slots into
 * opaque and transparent entries, and then the chosen path for each part, with skybox and
 * after-opaque filters in between. The comparison functions order entries and pass records for
 * those paths, and CustomRenderObjectCursor calls custom render objects at their place among the
 * queues. Entries point into the cull results, which must therefore stay unchanged for the whole
 * render. Textures made on the way are collected with AddTemporaryTexture and go back to the pool
 * in ReleaseTemporaryTextures.
 */
#include "Camera/RenderLoop.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/ForwardRenderLoop.h"
#include "Camera/LightSelection.h"
#include "Camera/PrePassRenderLoop.h"
#include "Camera/ReplacementRenderLoop.h"
#include "Camera/RenderManager.h"
#include "Camera/VertexLitRenderLoop.h"

#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Renderers/BaseRenderer.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderKeywords.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Looked up on first use; negative until then.
int gLODFadeKeyword = -1;

// Gives -1 when there is no replacement shader, -2 when the object must be skipped, and otherwise
// the index of the replacement's subshader.
int ChooseReplacementSubShader(const CullResults& results, Shader* materialShader)
{
    if (results.replacementShader == nullptr)
        return -1;
    return FindReplacementSubShader(*results.replacementShader, results.replacementUsesTag, results.replacementTagID, materialShader);
}

// An exponent of all ones marks infinity or NaN. Testing the bits keeps the check working even
// where the compiler is allowed to assume finite floats.
bool IsFiniteScale(float inverseScale)
{
    uint32_t bits;
    std::memcpy(&bits, &inverseScale, sizeof(bits));
    return (bits & 0x7F800000u) != 0x7F800000u;
}

// A world matrix that flattens some axis to nothing: the object has a zero scale.
bool HasZeroScale(const Matrix4x4f& m)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // The matrix is stored by columns, and column n is where the object's axis n ends up; a
        // scale of (1, 0, 1) leaves the second one all zero.
        const float* c = m.m_Data + axis * 4;
        if (c[0] * c[0] + c[1] * c[1] + c[2] * c[2] == 0.0f)
            return true;
    }
    return false;
}

// The low half of the layering word is the sorting layer and the high half the order in it, both
// signed: 0x0002FFFF is layer -1, order 2.
int16_t LayerOf(uint32_t layering)
{
    return int16_t(layering & 0xFFFFu);
}

int16_t OrderOf(uint32_t layering)
{
    return int16_t(layering >> 16);
}

// A missing object counts as ID 0, so entries without a material or shader can still be compared.
int InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// -1, 0 or 1 for a < b, equal, a > b.
template<class T> int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The keys the forward and vertex-lit orderings share after the queue (and, for transparent
// parts, after the distance): first pass first, lightmap, static batch (descending in the forward
// path, ascending in the vertex-lit one), then material slot, shader (forward only), material and
// pass when neither is statically batched.
struct PassStateKeys
{
    // Which bit of the pass key marks a first pass; it differs between the two paths.
    uint32_t firstPassBit;
    bool staticBatchDescending;
    bool compareShader;
};
const PassStateKeys kForwardKeys = {kForwardFirstPassBit, true, true};
const PassStateKeys kVertexLitKeys = {kVertexLitFirstPassBit, false, false};

// Returns zero when neither record needs to come first, which lets the callers go on to their next
// key.
int ComparePassState(const RenderQueueEntry& a, const RenderQueueEntry& b, uint32_t keyA, uint32_t keyB, const PassStateKeys& keys)
{
    const bool firstA = (keyA & keys.firstPassBit) != 0, firstB = (keyB & keys.firstPassBit) != 0;
    if (firstA != firstB)
        return firstA ? -1 : 1;
    if (int c = Compare(a.lightmapIndex, b.lightmapIndex))
        return c;
    // Swapping the arguments reverses the order: with batches 0 and 3, the forward path puts 3
    // first and the vertex-lit path 0.
    if (int c = keys.staticBatchDescending ? Compare(b.staticBatch, a.staticBatch) : Compare(a.staticBatch, b.staticBatch))
        return c;
    // Both batches are equal here, so this asks whether the two are unbatched. Parts of one batch
    // skip these keys and go on to the pass number.
    if (a.staticBatch == 0 && b.staticBatch == 0)
    {
        if (int c = Compare(a.materialSlot, b.materialSlot))
            return c;
        if (keys.compareShader)
            if (int c = Compare(InstanceIDOf(a.shader), InstanceIDOf(b.shader)))
                return c;
        if (int c = Compare(InstanceIDOf(a.material), InstanceIDOf(b.material)))
            return c;
    }
    // The low eight bits of the key hold the pass number.
    return Compare(keyA & 0xFFu, keyB & 0xFFu);
}

// Layer, then order, then queue outrank everything else in each ordering of this file, so no state
// or distance key can move an entry across them.
int CompareLayerOrderQueue(const RenderQueueEntry& a, const RenderQueueEntry& b)
{
    if (int c = Compare(LayerOf(a.layering), LayerOf(b.layering)))
        return c;
    if (int c = Compare(OrderOf(a.layering), OrderOf(b.layering)))
        return c;
    return Compare(a.queue, b.queue);
}
} // namespace

namespace
{
// Opaque parts draw the nearest first (the key is minus the squared distance, or the camera-space
// z), after the pass state.
bool OpaqueLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b, const PassStateKeys& keys)
{
    const RenderQueueEntry& ea = queue[size_t(a.entry)];
    const RenderQueueEntry& eb = queue[size_t(b.entry)];
    if (int c = CompareLayerOrderQueue(ea, eb))
        return c < 0;
    if (int c = ComparePassState(ea, eb, a.passKey, b.passKey, keys))
        return c < 0;
    // Larger keys come first: by squared distance, an object 3 away has key -9 and one 5 away -25,
    // so the nearer is drawn first.
    if (int c = Compare(eb.sortDistance, ea.sortDistance))
        return c < 0;
    // std::sort doesn't keep the order of equal elements; the entry index makes the result the
    // same from frame to frame when all other keys tie.
    return a.entry < b.entry;
}

// Transparent parts draw the farthest first, before the pass state.
bool TransparentLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b, const PassStateKeys& keys)
{
    const RenderQueueEntry& ea = queue[size_t(a.entry)];
    const RenderQueueEntry& eb = queue[size_t(b.entry)];
    if (int c = CompareLayerOrderQueue(ea, eb))
        return c < 0;
    // Ascending, so key -25 is drawn before -9. Blending depends on this order, which is why it
    // outranks the saving in state changes.
    if (int c = Compare(ea.sortDistance, eb.sortDistance))
        return c < 0;
    if (int c = ComparePassState(ea, eb, a.passKey, b.passKey, keys))
        return c < 0;
    return a.entry < b.entry;
}
} // namespace

bool ForwardOpaqueLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b)
{
    return OpaqueLess(queue, a, b, kForwardKeys);
}

bool ForwardTransparentLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b)
{
    return TransparentLess(queue, a, b, kForwardKeys);
}

bool VertexLitOpaqueLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b)
{
    return OpaqueLess(queue, a, b, kVertexLitKeys);
}

bool VertexLitTransparentLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b)
{
    return TransparentLess(queue, a, b, kVertexLitKeys);
}

// The records hold indices into the queue, so the queue must not be reordered between making the
// records and drawing them.
void SortPassRecords(const RenderQueue& queue, PartArray<RenderPassRecord>& records, PassRecordLess less)
{
    auto ordered = [&queue, less](const RenderPassRecord& a, const RenderPassRecord& b) { return less(queue, a, b); };
    // The check takes linear time and spares the sort when the records already stand in order.
    if (!std::is_sorted(records.begin(), records.end(), ordered))
        std::sort(records.begin(), records.end(), ordered);
}

// Orders whole entries instead of pass records, so there is no pass key here. Batches run in
// descending order as in the forward path, and the nearest comes first only among entries of the
// same material.
bool PrePassLess(const RenderQueueEntry& a, const RenderQueueEntry& b)
{
    if (int c = CompareLayerOrderQueue(a, b))
        return c < 0;
    if (int c = Compare(a.lightmapIndex, b.lightmapIndex))
        return c < 0;
    if (int c = Compare(b.staticBatch, a.staticBatch))
        return c < 0;
    if (int c = Compare(InstanceIDOf(a.material), InstanceIDOf(b.material)))
        return c < 0;
    return b.sortDistance < a.sortDistance;
}

// Resolves the material's own shader only when the queue will depend on it, that is, with neither
// a custom queue nor a replacement shader.
int ComputeRenderQueue(const Material& material, Shader* replacement, int replacementSubShader)
{
    const bool ownShader = material.GetCustomRenderQueue() < 0 && replacement == nullptr;
    return ComputeRenderQueue(material, ownShader ? material.GetShader() : nullptr, replacement, replacementSubShader);
}

// The material's custom queue wins, even over a replacement shader; then comes the replacement,
// then the material's shader, and 2000 when there is none.
int ComputeRenderQueue(const Material& material, Shader* materialShader, Shader* replacement, int replacementSubShader)
{
    int queue;
    if (material.GetCustomRenderQueue() >= 0)
        queue = material.GetCustomRenderQueue();
    else if (replacement != nullptr)
    {
        Vexil::RuntimeShader* runtime = replacement->GetRuntimeShader();
        // A negative subshader index, or a queue below zero from the subshader, falls back to the
        // queue of the replacement shader as a whole.
        const int own = runtime != nullptr && replacementSubShader >= 0 && replacementSubShader < runtime->GetSubShaderCount()
                            ? runtime->GetQueue(replacementSubShader)
                            : -1;
        queue = own >= 0 ? own : replacement->GetRenderQueue();
    }
    else
        queue = materialShader != nullptr ? materialShader->GetRenderQueue() : 2000;
    // The entry stores the queue in 16 bits: 40000 is held at 32767 here, where a plain cast would
    // wrap it to -25536 and draw it first.
    return std::clamp(queue, int(INT16_MIN), int(INT16_MAX));
}

void InitLODFadeKeyword()
{
    gLODFadeKeyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
}

void SetObjectScaleAndLODFade(GfxDevice& device, float fade, float inverseScale)
{
    device.SetInverseScale(inverseScale);
    device.GetBuiltinValues().objectVector[2] = fade;
    if (gLODFadeKeyword < 0)
        InitLODFadeKeyword();
    // Exactly 0.999f stands for no fading. The comparison is exact, so a caller that passes 1.0f
    // turns the keyword on.
    if (fade == 0.999f)
        GlobalShaderKeywords.Disable(gLODFadeKeyword);
    else
        GlobalShaderKeywords.Enable(gLODFadeKeyword);
}

// Without a manager m_Objects stays null, and InvokeWhile then returns before it touches the
// cursor.
CustomRenderObjectCursor::CustomRenderObjectCursor(Camera& camera, int queueLow, int queueHigh, bool skip)
    : m_Camera(camera), m_Objects(nullptr), m_Low(queueLow), m_High(queueHigh), m_Skip(skip)
{
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        m_Objects = &manager->GetCustomRenderObjects();
        m_Cursor = m_Objects->begin();
    }
}

// The cursor only moves forward, so no entry is called twice by one cursor and the bounds have to
// be passed in ascending order.
void CustomRenderObjectCursor::InvokeWhile(int bound, bool inclusive)
{
    if (m_Skip || m_Objects == nullptr)
        return;
    // Entries below the low bound belong to an earlier part of the frame and are stepped over
    // without a call.
    while (m_Cursor != m_Objects->end() && m_Cursor->first < m_Low)
        ++m_Cursor;
    while (m_Cursor != m_Objects->end() && (inclusive ? m_Cursor->first <= bound : m_Cursor->first < bound))
    {
        CustomRenderObject* object = m_Cursor->second;
        // Moves on before the call, so the cursor no longer stands on this entry if RenderCustom
        // removes the object from the manager.
        ++m_Cursor;
        object->RenderCustom(m_Camera);
    }
}

void CustomRenderObjectCursor::InvokeUpTo(int queue)
{
    InvokeWhile(queue, true);
}

// The high bound is excluded because the next part starts there: an object at kOpaqueQueueEnd is
// left for the transparent part.
void CustomRenderObjectCursor::InvokeRest()
{
    InvokeWhile(m_High, false);
}

RenderLoop::RenderLoop(Camera& camera) : m_Camera(camera)
{
    m_ViewMatrix.SetIdentity();
}

// Takes the camera's values once, so that the whole render works with the same view. BuildQueue
// relies on them and on the emptied lists.
void RenderLoop::PrepareFrame(bool skipCustomRenderObjects)
{
    m_ViewMatrix = m_Camera.GetWorldToCameraMatrix();
    m_CameraPosition = m_Camera.GetPosition();
    m_RenderRect = m_Camera.GetRenderRectangle();
    const int sortMode = m_Camera.GetTransparencySortMode();
    // Mode 2 sorts by depth along the view direction, and mode 0 does so for an orthographic
    // camera; otherwise the distance to the camera position counts.
    m_ViewPlaneDistances = sortMode == 2 || (sortMode == 0 && m_Camera.GetOrthographic());
    m_SkipCustomRenderObjects = skipCustomRenderObjects;
    m_Opaque.clear();
    m_Transparent.clear();
    // This only forgets the textures, so those of the last render must have been released before.
    m_TemporaryTextureCount = 0;
}

// Makes one entry per material slot of each visible renderer. The lists aren't sorted here; the
// paths do that with the comparison functions above.
void RenderLoop::BuildQueue(const CullResults& results)
{
    Material* defaultMaterial = Material::GetDefaultMaterial();
    // Renderers one after another mostly share a material: the last one's resolution (its shader
    // included) serves the next slot of the same one, as nothing that runs here can destroy or
    // change either.
    int lastMaterialID = 0;
    Material* lastMaterial = nullptr;
    Shader* lastShader = nullptr;
    for (const VisibleNode& node : results.nodes)
    {
        const BaseRenderer::TransformInfo& info = node.transformInfo;
        // Zero-scale objects draw nothing: a non-finite inverse scale, or (as renderers keep the
        // inverse scale finite) a world matrix with a zero axis.
        if (!IsFiniteScale(info.invScale) || HasZeroScale(info.worldMatrix) || node.renderer == nullptr)
            continue;
        const Vector3f& center = info.worldAABB.m_Center;
        // The third row of the view matrix applied to the center gives the camera-space z, which
        // is negative in front of the camera.
        const float z = m_ViewMatrix.m_Data[2] * center.x + m_ViewMatrix.m_Data[6] * center.y + m_ViewMatrix.m_Data[10] * center.z +
                        m_ViewMatrix.m_Data[14];
        // Both forms grow towards the camera, so one comparison serves either: a center 4 straight
        // ahead gives z = -4 or a squared key of -16.
        const float distance = m_ViewPlaneDistances ? z : -SqrMagnitude(center - m_CameraPosition);
        BaseRenderer& renderer = *node.renderer;
        const float fudge = renderer.GetSortDistanceBias();
        const int count = renderer.GetMaterialCount();
        const int staticBatch = renderer.GetStaticBatchIndex();
        for (int slot = 0; slot < count; ++slot)
        {
            // A slot without a material, or with one whose shader is gone, draws with the
            // default material.
            const PPtr<Material> reference = renderer.GetMaterial(slot);
            if (reference.GetInstanceID() == 0 || reference.GetInstanceID() != lastMaterialID)
            {
                lastMaterialID = reference.GetInstanceID();
                lastMaterial = reference.Resolve();
                lastShader = lastMaterial != nullptr ? lastMaterial->GetShaderReference().Resolve() : nullptr;
            }
            Material* material = lastMaterial;
            Shader* shader = lastShader;
            if (shader == nullptr)
            {
                material = defaultMaterial;
                if (material == nullptr)
                    continue;
                shader = material->GetShader();
            }
            // The material's own shader supplies the tag value to match, so this has to use it
            // before the entry takes the replacement shader.
            const int subshader = ChooseReplacementSubShader(results, shader);
            if (subshader == -2)
                continue;
            RenderQueueEntry entry;
            entry.material = material;
            // The material's shader is the one resolved above (for the default material, its own).
            entry.queue = int16_t(ComputeRenderQueue(*material, shader, results.replacementShader, subshader));
            entry.subset = uint16_t(renderer.GetSubsetIndex(slot));
            entry.subshader = int16_t(subshader);
            entry.materialSlot = uint16_t(slot);
            entry.lightmapIndex = uint16_t(renderer.GetLightmapIndexInt());
            entry.staticBatch = staticBatch;
            // A positive bias makes the object count as farther away: -16 with bias 4 becomes -20,
            // which draws it earlier among transparent parts and later among opaque ones.
            entry.sortDistance = distance - fudge;
            entry.viewDepth = -z;
            // Points into results.nodes. GetNodeLightIndices works out the node's index from this
            // address, so a copy of the node wouldn't do.
            entry.node = &node;
            entry.shader = results.replacementShader != nullptr ? results.replacementShader : shader;
            entry.layering = uint32_t(renderer.GetSortingKey());
            (entry.queue > kQueueSplit ? m_Transparent : m_Opaque).push_back(entry);
        }
    }
}

// Draws a whole frame part by part. m_QueueLow and m_QueueHigh are set before each part to the
// queue range it covers.
void RenderLoop::Render(int renderPath, CullResults& cullResults, bool skipCustomRenderObjects)
{
    m_CullResults = &cullResults;
    GfxDevice& device = GetGfxDevice();
    // Kept so that the last line can restore it, whatever the drawing in between sets.
    const bool wireframe = device.GetWireframe();
    PrepareFrame(skipCustomRenderObjects);
    BuildQueue(cullResults);
    const bool linear = GetActiveColorSpace() == 1;

    // The opaque part; the light pre-pass leaves the entries it cannot draw to the forward path.
    m_QueueLow = 0;
    m_QueueHigh = kOpaqueQueueEnd;
    PrePassOutput prePass;
    if (renderPath == kRenderPathPrePass)
    {
        RenderPrePass(*this, m_Opaque, linear, prePass);
        if (!prePass.leftovers.empty())
        {
            RenderForwardPart(*this, prePass.leftovers, true, linear, false, true);
            // The pre-pass didn't draw the leftovers, so they are handed on separately for its
            // depth and depth-normals textures.
            RenderDepthTexturesForPart(m_Camera, prePass.depthTexture, prePass.depthNormalsTexture, prePass.leftovers,
                                       prePass.depthIsOwnTexture, true, true);
        }
        // Swapping with a temporary frees the entries here instead of holding them until the end
        // of the frame.
        RenderQueue().swap(prePass.leftovers);
    }
    else if (renderPath == kRenderPathForward)
        RenderForwardPart(*this, m_Opaque, true, linear, true);
    else
        RenderVertexLitPart(*this, m_Opaque, true, linear, true);

    if (linear)
        device.SetSRGBWrite(true);
    // Drawn after the opaque part and before the transparent one, which can then blend over it. In
    // linear color space sRGB writing is on for this step alone.
    if (m_Camera.GetClearFlags() == kCameraClearSkybox && m_Camera.GetSkyboxMaterial() != nullptr)
        m_Camera.RenderSkybox();
    if (linear)
        device.SetSRGBWrite(false);

    ApplyImageFilters(m_Camera.GetTargetTexture().Resolve(), true);

    m_QueueLow = kOpaqueQueueEnd;
    m_QueueHigh = kTransparentQueueEnd;
    // Transparent entries of a pre-pass camera take the forward path, as the pre-pass draws only
    // the opaque part.
    if (renderPath == kRenderPathVertex)
        RenderVertexLitPart(*this, m_Transparent, false, linear, false);
    else
        RenderForwardPart(*this, m_Transparent, false, linear, false);
    // On paths other than the pre-pass, both texture pointers still have their null defaults.
    RenderDepthTexturesForPart(m_Camera, prePass.depthTexture, prePass.depthNormalsTexture, m_Transparent, prePass.depthIsOwnTexture, false,
                               false);

    // The results belong to the caller and are reachable through the loop only while it renders.
    m_CullResults = nullptr;
    device.SetWireframe(wireframe);
}

// On false the loop has not taken the texture, and releasing it stays with the caller. That
// happens for null and when the fixed array is full.
bool RenderLoop::AddTemporaryTexture(RenderTexture* texture)
{
    if (texture == nullptr || m_TemporaryTextureCount >= kMaxTemporaryTextures)
        return false;
    m_TemporaryTextures[m_TemporaryTextureCount++] = texture;
    return true;
}

// The pool may already be gone; the list is emptied all the same, so a second call releases
// nothing twice.
void RenderLoop::ReleaseTemporaryTextures()
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    for (int i = 0; i < m_TemporaryTextureCount; ++i)
    {
        if (pool != nullptr)
            pool->Release(m_TemporaryTextures[i]);
        m_TemporaryTextures[i] = nullptr;
    }
    m_TemporaryTextureCount = 0;
    Vexil::ReleaseGrabTextures();
}

void RenderLoop::ApplyImageFilters(RenderTexture* destination, bool afterOpaque)
{
    const bool hdr = m_Camera.GetUsesHDRThisRender();
    const bool force = m_Camera.NeedsSceneTexture();
    const bool direct = m_Camera.RendersDirectlyToBackBuffer(force);
    // After the opaque part only the after-opaque filters count, so a camera whose filters all run
    // at the end needs no copy at this point.
    const bool filtering = afterOpaque ? !m_ImageFilters.GetAfterOpaqueFilters().empty() : !m_ImageFilters.IsEmpty();
    if (filtering && direct)
    {
        // The chain reads a copy of what the camera drew into the back buffer.
        RenderTexture* read = afterOpaque ? m_ImageFilters.GetSceneTexture() : m_ImageFilters.GetFinalSource(force, direct);
        if (read != nullptr)
        {
            const RectInt r = RoundRectToPixels(m_Camera.GetPixelRect(false));
            // The copied size is limited to the texture's own, since the camera's pixel rectangle
            // can be larger than the texture.
            read->GrabPixels(r.x, r.y, std::min(r.width, read->GetWidth()), std::min(r.height, read->GetHeight()));
            read->CorrectVerticalTexelSize(false);
        }
    }
    m_ImageFilters.DoRender(destination, force, afterOpaque, direct, hdr);
    // The transparent part draws where the after-opaque chain ended.
    if (afterOpaque && filtering && !direct)
        m_Camera.SetupRender(kRenderFlagSetRenderTarget | kRenderFlagRenderAfterOpaque);
}

// Without a tag the first subshader serves every object. With one, an object whose shader lacks
// the tag, or whose value no subshader carries, gets -2 and is left out by BuildQueue.
int FindReplacementSubShader(Shader& replacement, bool useTag, int tagID, Shader* materialShader)
{
    if (!useTag)
        return 0;
    Vexil::RuntimeShader* own = materialShader != nullptr ? materialShader->GetRuntimeShader() : nullptr;
    const int value = own != nullptr ? own->GetTag(tagID, true) : -1;
    if (value < 0)
        return -2;
    const int index = replacement.GetSubShaderWithTagValue(tagID, value);
    return index >= 0 ? index : -2;
}

// The word packs two values, the light mode in the upper half and the required options in the
// lower: 0x00050003 is mode 5 with options 3. GetLightMode runs first and its result is dropped;
// the word is read only afterwards.
int GetPassLightMode(Vexil::Pass& pass)
{
    pass.GetLightMode();
    return pass.GetLightModeWord() >> 16;
}

uint32_t GetPassRequiredOptions(Vexil::Pass& pass)
{
    pass.GetLightMode();
    return uint32_t(pass.GetLightModeWord() & 0xFFFF);
}

// The node must be an element of results.nodes. Its lights lie between two neighbouring offsets:
// with offsets 0, 2, 5, node 1 has three lights starting at index 2.
const int* GetNodeLightIndices(const CullResults& results, const VisibleNode* node, int& outCount)
{
    outCount = 0;
    const size_t index = size_t(node - results.nodes.data());
    // Each node needs the offset after its own as well; where that is absent the result is null
    // with a count of 0.
    if (index + 1 >= results.objectLightOffsets.size())
        return nullptr;
    const int begin = results.objectLightOffsets[index];
    outCount = results.objectLightOffsets[index + 1] - begin;
    return results.objectLightIndices.data() + begin;
}

// Records what one draw depends on, so that SameAs can tell whether the next draw may share its
// state.
void PathDrawState::Set(const RenderQueueEntry& entry, int subshaderIndex, int passIndex, int passLightMode, float invScale, float fade)
{
    BaseRenderer& renderer = *entry.node->renderer;
    rendererType = renderer.GetRendererType();
    transformType = entry.node->transformInfo.transformType;
    inverseScale = invScale;
    lodFade = fade;
    material = entry.material;
    shader = entry.shader;
    subshader = subshaderIndex;
    lightMode = passLightMode;
    pass = passIndex;
    lightmapIndex = entry.lightmapIndex;
    // Batched parts all get the neutral tiling and offset, so their renderers' own values don't
    // make otherwise equal states differ.
    lightmapST = entry.staticBatch != 0 ? Vector4f{1, 1, 0, 0} : renderer.GetLightmapTilingOffset();
    propertyBlockHash = renderer.GetCustomPropertiesHash();
}

bool PathDrawState::SameAs(const PathDrawState& other) const
{
    // Scale and fade only have to be close: fades of 0.50 and 0.55 count as the same, 0.50 and
    // 0.60 don't. The lightmap tiling is compared bit by bit.
    return rendererType == other.rendererType && transformType == other.transformType && material == other.material &&
           shader == other.shader && subshader == other.subshader && lightMode == other.lightMode && pass == other.pass &&
           lightmapIndex == other.lightmapIndex && std::memcmp(&lightmapST, &other.lightmapST, sizeof(lightmapST)) == 0 &&
           propertyBlockHash == other.propertyBlockHash && std::fabs(inverseScale - other.inverseScale) <= 1e-6f &&
           std::fabs(lodFade - other.lodFade) <= 0.0625f;
}

// Uses the transform info stored in the node, the same that BuildQueue sorted by. The node's
// renderer must not be null.
LightSelectionObject MakeLightSelectionObject(const VisibleNode& node)
{
    const BaseRenderer::TransformInfo& info = node.transformInfo;
    LightSelectionObject selected;
    selected.worldBounds = info.worldAABB;
    selected.localBounds = info.localAABB;
    selected.inverseScale = info.invScale;
    const int layer = node.renderer->GetLayer();
    // A layer outside 0..31 gets no bit, which also avoids an undefined shift.
    selected.layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    selected.renderer = node.renderer;
    return selected;
}

// The caller owns the loop and must give it back to DeleteRenderLoop, which frees it under the
// same memory label. The camera is held by reference and has to outlive it.
RenderLoop* CreateRenderLoop(Camera& camera)
{
    return ORBEL_NEW(RenderLoop, kMemRenderer)(camera);
}

void DeleteRenderLoop(RenderLoop* loop)
{
    if (loop != nullptr)
        ORBEL_DELETE(loop, kMemRenderer);
}
