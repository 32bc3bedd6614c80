/*
 * Draws objects with one given shader in place of their own, while their materials still supply
 * the properties. Both entry points, one for visible nodes and one for a render queue, turn each
 * object and material slot into a draw item, drop those for which the shader has no matching
 * subshader, then sort and draw the rest at once into whatever target is active. The depth texture
 * function builds on the queue version: it switches the target, draws, and sets the camera up
 * again.
 */
#include "Camera/ReplacementRenderLoop.h"

#include "Camera/Camera.h"
#include "Camera/CullResults.h"
#include "Camera/RenderManager.h"
#include "Camera/ShaderKeywordSetup.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Renderers/BaseRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Textures/RenderTexture.h"

#include <algorithm>

namespace
{
// One object and material slot drawn with the replacement shader.
struct ReplacementDrawItem
{
    float distance;
    int32_t subshader;
    Material* material;
    const VisibleNode* node;
    Shader* shader;
    int32_t materialSlot;
    // Two signed 16-bit numbers in one word: the layer in the low half and the order within it in
    // the high half. For example, 0x0002FFFF is layer -1, order 2.
    uint32_t layering;
};
typedef PartArray<ReplacementDrawItem> ReplacementItems;

struct ReplacementTag
{
    // An empty name gets its own flag, so the lookup is told that there is no tag and does not
    // have to read a meaning into id 0.
    explicit ReplacementTag(const std::string& name) : empty(name.empty()), id(name.empty() ? 0 : GetShaderTagID(name)) {}
    bool empty;
    int id;
};

void AddReplacementDrawItem(ReplacementItems& items, Material* material, Shader& shader, const ReplacementTag& tag, const VisibleNode& node,
                            int slot, uint32_t layering, float distance)
{
    // An empty material slot is still drawn, with the default material; it is left out only if
    // that is missing too.
    if (material == nullptr)
        material = Material::GetDefaultMaterial();
    if (material == nullptr)
        return;
    // The subshader is chosen from the tag and the shader the material normally uses. A negative
    // index means no match, and the slot is not drawn at all.
    const int subshader = FindReplacementSubShader(shader, !tag.empty, tag.id, material->GetShader());
    if (subshader < 0)
        return;
    items.push_back({distance, subshader, material, &node, &shader, slot, layering});
}

// The view-axis depth of the node's bounds centre under the current camera.
float CameraSpaceDistance(const Matrix4x4f& view, const VisibleNode& node)
{
    const Vector3f& c = node.transformInfo.worldAABB.m_Center;
    // This is the third row of the column-major view matrix times the centre. With no rotation, a
    // z translation of -5 and a centre at z = 3, the result is -2.
    return view.m_Data[2] * c.x + view.m_Data[6] * c.y + view.m_Data[10] * c.z + view.m_Data[14];
}

// Falls back to identity when there is no render manager or no current camera, in which case the
// distance is simply the world z.
Matrix4x4f CurrentViewMatrix()
{
    Camera* camera = GetRenderManagerPtr() != nullptr ? GetRenderManager().GetCurrentCamera() : nullptr;
    if (camera != nullptr)
        return camera->GetWorldToCameraMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

void SortAndDrawReplacementItems(const Matrix4x4f& view, ReplacementItems& items)
{
    // Compares layer, then order, then subshader, so items that share a subshader stay together
    // within a layer and order. The larger distance comes first: -2 is drawn before -10, which is
    // front to back where the camera looks down negative z. Items equal in all four may come out
    // in either sequence.
    std::sort(items.begin(), items.end(), [](const ReplacementDrawItem& a, const ReplacementDrawItem& b) {
        const int16_t layerA = int16_t(a.layering & 0xFFFF), layerB = int16_t(b.layering & 0xFFFF);
        if (layerA != layerB)
            return layerA < layerB;
        // The cast back to 16 bits restores the sign: a high half of 0xFFFF is order -1 and sorts
        // before 0.
        const int16_t orderA = int16_t(a.layering >> 16), orderB = int16_t(b.layering >> 16);
        if (orderA != orderB)
            return orderA < orderB;
        if (a.subshader != b.subshader)
            return a.subshader < b.subshader;
        return a.distance > b.distance;
    });
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    for (const ReplacementDrawItem& item : items)
    {
        BaseRenderer& renderer = *item.node->renderer;
        device.SetInverseScale(1.0f);
        renderer.ApplyCustomProperties(*item.material, item.shader, item.subshader);
        const int passes = item.shader->GetRuntimeShader()->GetSubShader(item.subshader).GetPassCount();
        // A pass that yields no vertex channels is skipped, and the matrices are set only for
        // passes that will draw.
        for (int j = 0; j < passes; ++j)
            if (const VertexChannelBinding* channels = item.material->SetPassWithShader(j, item.shader, item.subshader))
            {
                SetRendererWorldMatrices(renderer, item.node->transformInfo.worldMatrix, item.node->transformInfo.transformType);
                renderer.Render(renderer.GetSubsetIndex(item.materialSlot), *channels);
            }
    }
}

// Checked once by each entry point, because SortAndDrawReplacementItems uses the runtime shader
// without testing it.
bool CanReplace(Shader& shader)
{
    return shader.GetRuntimeShader() != nullptr;
}
} // namespace

void RenderNodesWithReplacementShader(const std::vector<VisibleNode>& nodes, Shader& shader, const std::string& tagName)
{
    if (!CanReplace(shader))
        return;
    const ReplacementTag tag(tagName);
    const Matrix4x4f view = CurrentViewMatrix();
    ReplacementItems items;
    items.reserve(nodes.size() / 4);
    for (const VisibleNode& node : nodes)
    {
        if (node.renderer == nullptr)
            continue;
        BaseRenderer& renderer = *node.renderer;
        const float distance = CameraSpaceDistance(view, node);
        // A node with three material slots can give three items, which share one distance and one
        // layering but may land in different subshaders.
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
            AddReplacementDrawItem(items, renderer.GetMaterial(slot).Resolve(), shader, tag, node, slot, uint32_t(renderer.GetSortingKey()),
                                   distance);
    }
    SortAndDrawReplacementItems(view, items);
}

void RenderQueueWithReplacementShader(const RenderQueue& queue, Shader& shader, const std::string& tagName)
{
    if (!CanReplace(shader))
        return;
    const ReplacementTag tag(tagName);
    ReplacementItems items;
    items.reserve(queue.size() / 4);
    for (const RenderQueueEntry& entry : queue)
    {
        // Each entry stands for a single slot and brings its own layering and sort distance, so
        // nothing is computed here. Its node and renderer must not be null.
        BaseRenderer& renderer = *entry.node->renderer;
        AddReplacementDrawItem(items, renderer.GetMaterial(entry.materialSlot).Resolve(), shader, tag, *entry.node, entry.materialSlot,
                               entry.layering, entry.sortDistance);
    }
    SortAndDrawReplacementItems(CurrentViewMatrix(), items);
}

void RenderDepthTexturesForPart(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture, const RenderQueue& queue,
                                bool depthIsCameraTarget, bool skipDepth, bool setupAfterOpaque)
{
    if (depthTexture == nullptr || queue.empty())
        return;
    const int setupFlags = setupAfterOpaque ? kRenderFlagSetRenderTarget : kRenderFlagSetRenderTarget | kRenderFlagRenderAfterOpaque;
    GfxDevice& device = GetGfxDevice();
    // Read before the target is switched, because afterwards the active depth surface could be the
    // texture's own. Both textures below may be drawn against this surface.
    RenderSurfaceHandle cameraDepth = device.GetActiveRenderDepthSurface();
    if (gGraphicsCaps.hasNativeDepthTexture && !skipDepth && (camera.GetDepthTextureMode() & kDepthTextureModeDepth) != 0)
        if (Shader* shader = GetCameraDepthTextureShader())
        {
            RenderSurfaceHandle color = depthTexture->GetColorSurfaceHandle();
            // As the camera's own target the texture is activated whole; otherwise only its colour
            // surface is bound, together with the camera's depth.
            if (depthIsCameraTarget)
                RenderTexture::SetActive(depthTexture);
            else
                RenderTexture::SetActiveBuffers(1, &color, cameraDepth, depthTexture, 0, 0, 0);
            RenderQueueWithReplacementShader(queue, *shader, "RenderType");
            // The draw has left another target active, so the camera is set up again before
            // anything else is rendered.
            camera.SetupRender(setupFlags);
        }
    if (depthNormalsTexture != nullptr && (camera.GetDepthTextureMode() & kDepthTextureModeDepthNormals) != 0)
        if (Shader* shader = GetCameraDepthNormalsTextureShader())
        {
            RenderSurfaceHandle color = depthNormalsTexture->GetColorSurfaceHandle();
            RenderTexture::SetActiveBuffers(1, &color, cameraDepth, depthNormalsTexture, 0, 0, 0);
            RenderQueueWithReplacementShader(queue, *shader, "RenderType");
            camera.SetupRender(setupFlags);
        }
}
