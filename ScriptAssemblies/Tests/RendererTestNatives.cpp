/*
 * Gives tests direct access to rendering state: the sorting layers in the tag manager, values held
 * by renderers and lines, a sprite's render data and the graphics device's matrices. Getters that
 * return a value give zero, false or an empty list for a null object, while those that write
 * through a pointer leave the caller's variable untouched. Changes to the tag manager, sprites and
 * device stay in force after the call, so a test that needs the earlier state must set it again.
 */
#include "RendererTestNatives.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/TagManager.h"
#include "Renderers/Renderer.h"
#include "Sprites/LineRenderer.h"
#include "Sprites/Sprite.h"
#include "Textures/RenderTexture.h"

void RendererTest_SetSortingLayers(const std::vector<std::string>& names, const dynamic_array<int>& userIDs, const dynamic_array<int>& uniqueIDs,
                                   int defaultPosition)
{
    // The manager is created only when the context slot is empty, and it then stays there for
    // later calls.
    TagManager* manager = static_cast<TagManager*>(GetManagerPtrByContextIndex(kTagManagerIndex));
    if (manager == nullptr)
    {
        manager = static_cast<TagManager*>(CreateGameManagerFromCode(TagManager::kClassID));
        SetManagerInContext(kTagManagerIndex, manager);
    }
    manager->m_SortingLayers.clear();
    // Stops at the shortest of the three lists, so three names with two user IDs give two layers.
    for (size_t i = 0; i < names.size() && i < userIDs.size() && i < uniqueIDs.size(); ++i)
    {
        SortingLayerEntry entry;
        entry.name = names[i];
        // The IDs are stored unsigned, so -1 from a script becomes 4294967295.
        entry.userID = uint32_t(userIDs[i]);
        entry.uniqueID = uint32_t(uniqueIDs[i]);
        manager->m_SortingLayers.push_back(entry);
    }
    manager->m_DefaultSortingLayerPosition = defaultPosition;
}

// A result of 0 may also mean a null renderer.
int RendererTest_SortingKey(Renderer* renderer)
{
    return renderer ? renderer->GetSortingKey() : 0;
}

std::vector<int> RendererTest_SubsetIndices(Renderer* renderer)
{
    std::vector<int> indices;
    if (renderer)
        for (uint32_t index : renderer->GetSubsetIndices())
            indices.push_back(int(index));
    return indices;
}

bool RendererTest_IsRenderable(Renderer* renderer)
{
    return renderer && renderer->GetRenderable();
}

// Both colours stay as the caller set them when the line is null.
void RendererTest_LineColors(LineRenderer* line, ColorRGBA32* start, ColorRGBA32* end)
{
    if (!line)
        return;
    *start = line->GetParameters().m_StartColor;
    *end = line->GetParameters().m_EndColor;
}

int RendererTest_LinePositionCount(LineRenderer* line)
{
    return line ? line->GetVertexCount() : 0;
}

// An index outside the line is ignored: with three points, 0 to 2 write the position and 3 leaves
// it alone.
void RendererTest_LinePosition(LineRenderer* line, int index, Vector3f* position)
{
    if (line && index >= 0 && index < line->GetVertexCount())
        *position = line->GetPosition(index);
}

void RendererTest_PackSprite(Sprite* sprite, int mode, int rotation)
{
    if (!sprite)
        return;
    // The settings word a sprite loaded from an atlas carries; sprites made at run time never
    // have one, so the test writes it in place.
    uint32_t& settings = const_cast<SpriteRenderData&>(sprite->GetRenderData()).settingsRaw;
    // Clears the earlier packing bits first, so repeated calls do not mix two modes or rotations.
    // The other bits of the word are kept.
    settings &= ~uint32_t(SpriteRenderData::kPacked | SpriteRenderData::kPackingModeRectangle | SpriteRenderData::kPackingRotationMask);
    // Any mode other than 0 means rectangle. The rotation is shifted into place and then masked,
    // so a value too large for its field cannot spill into neighbouring bits.
    settings |= SpriteRenderData::kPacked | (mode ? uint32_t(SpriteRenderData::kPackingModeRectangle) : 0u) |
                ((uint32_t(rotation) << SpriteRenderData::kPackingRotationShift) & SpriteRenderData::kPackingRotationMask);
}

void RendererTest_TrimSprite(Sprite* sprite, const Rectf* textureRect)
{
    if (!sprite || !textureRect)
        return;
    auto& data = const_cast<SpriteRenderData&>(sprite->GetRenderData());
    data.textureRect = *textureRect;
    // The offset is measured from the sprite rect's corner: a rect at (10, 20) with a texture rect
    // at (12, 25) gives (2, 5). Both fields are set together because the offset depends on the
    // rectangle.
    data.textureRectOffset = Vector2f{textureRect->x - sprite->GetRect().x, textureRect->y - sprite->GetRect().y};
}

void RendererTest_PrepareDraw(int width, int height)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
        return;
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetViewport(0, 0, width, height);
    device->SetProjectionMatrix(identity);
    device->SetViewMatrix(identity);
    device->SetWorldMatrix(identity);
}

void RendererTest_DeviceViewMatrix(Matrix4x4f* matrix)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->GetViewMatrix(*matrix);
}

void RendererTest_DeviceWorldMatrix(Matrix4x4f* matrix)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->GetWorldMatrix(*matrix);
}

void RendererTest_SetDeviceViewMatrix(const Matrix4x4f* matrix)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->SetViewMatrix(*matrix);
}

// Overwrites the camera's projection, clip planes, clear flags and background, and leaves them so
// afterwards. Nothing happens without a camera, a target and a device.
void RendererTest_RenderOrthographic(Camera* camera, RenderTexture* target, float size)
{
    if (!camera || !target || !GetGfxDeviceUnchecked())
        return;
    camera->SetOrthographic(true);
    // The size is half the visible height, so 5 shows 10 units from bottom to top.
    camera->SetOrthographicSize(size);
    camera->SetNear(0.1f);
    camera->SetFar(100.0f);
    camera->SetClearFlags(2);
    camera->SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
    camera->SetTargetTexture(PPtr<RenderTexture>(target));
    SyncPreRenderJobs();
    camera->Render(kRenderFlagSetRenderTarget);
    // An empty reference, so the camera does not go on pointing at a texture the test may destroy.
    camera->SetTargetTexture(PPtr<RenderTexture>());
}
