/*
 * Draws a camera's GUI elements over its picture and finds the element under a screen point.
 * InitializeClass creates the shared element registry and installs RenderCameraGUILayer as the
 * render hook, which leads from a camera to RenderGUILayer on the same game object. Drawing and
 * HitTest both take instance IDs from that registry, resolve them anew on each call and filter
 * them by the camera's culling mask. RenderGUILayer flushes the registry first; HitTest reads it
 * without flushing.
 */
#include "IMGUI/GUILayer.h"

#include "IMGUI/GUIElement.h"
#include "IMGUI/GUIText.h"
#include "IMGUI/GUITexture.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// The camera's draw after its scene: the GUI layer of its game object, when enabled.
void RenderCameraGUILayer(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    GUILayer* layer = gameObject ? static_cast<GUILayer*>(gameObject->FindComponentOfExactClass(GUILayer::kClassID)) : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}

// Layers of 32 and above are in no mask. The range test must come first, because shifting a 32-bit
// value by 32 or more is undefined. With mask 5 (bits 0 and 2), layer 2 passes and layer 1 does
// not.
bool LayerInMask(unsigned layer, uint32_t mask)
{
    return layer < 32 && (mask & (1u << layer)) != 0;
}

struct DepthSortedElement
{
    float depth;
    GUIElement* element;
};

// Smaller depth first; a depth that is not a number goes first, so that the order stays a
// strict weak one.
bool DrawsBefore(const DepthSortedElement& a, const DepthSortedElement& b)
{
    // With a plain < a NaN would look equal to every depth, which breaks the ordering std::sort
    // requires. Here NaN against 2 gives true, 2 against NaN gives false, and two NaNs give false
    // both ways, so they count as equal.
    const bool aNaN = std::isnan(a.depth), bNaN = std::isnan(b.depth);
    if (aNaN || bNaN)
        return aNaN && !bNaN;
    return a.depth < b.depth;
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(GUILayer, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass)

void GUILayer::InitializeClass()
{
    CreateGUIElementRegistry();
    SetRenderGUILayerFunc(&RenderCameraGUILayer);
}

void GUILayer::CleanupClass()
{
    // The hook is cleared before the registry is destroyed, the reverse of the order in
    // InitializeClass.
    SetRenderGUILayerFunc(nullptr);
    DestroyGUIElementRegistry();
}

template<class TransferFunction>
void GUILayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(GUILayer)

Camera* GUILayer::GetLayerCamera()
{
    GameObject* gameObject = GetGameObjectPtr();
    Camera* camera = gameObject ? static_cast<Camera*>(gameObject->FindComponentOfExactClass(Camera::kClassID)) : nullptr;
    // Both drawing and hit testing come through here, so the flag limits a layer without a camera
    // to one error instead of one per call.
    if (camera == nullptr && !m_ReportedMissingCamera)
    {
        m_ReportedMissingCamera = true;
        const std::string name = gameObject ? gameObject->GetName() : "";
        const std::string message = "The GUILayer of game object '" + name + "' has no Camera: it draws and hits nothing.";
        ErrorStringObject(message.c_str(), GetInstanceID());
    }
    return camera;
}

void GUILayer::RenderGUILayer()
{
    GUIElementRegistry* registry = GetGUIElementRegistry();
    if (registry == nullptr)
        return;
    // Flushing has to come before GetElements, or elements queued since the last flush would miss
    // this draw. An empty registry returns before the camera lookup, so it reports no missing
    // camera.
    registry->Flush();
    const std::vector<int>& ids = registry->GetElements();
    if (ids.empty())
        return;
    Camera* camera = GetLayerCamera();
    if (camera == nullptr)
        return;

    dynamic_array<DepthSortedElement> elements(kMemTempAlloc);
    elements.Reserve(uint32_t(ids.size()));
    // IDs that no longer resolve to a GUIElement are skipped, so the list may end up shorter than
    // the reserved size.
    for (int id : ids)
        if (Object* object = ResolveInstanceID(id, GUIElement::kClassID))
        {
            GUIElement* element = static_cast<GUIElement*>(object);
            elements.push_back(DepthSortedElement{element->GetDepth(), element});
        }
    std::sort(elements.begin(), elements.end(), &DrawsBefore);

    const uint32_t mask = camera->GetCullingMask();
    const Rectf rect = camera->GetPixelRect();
    for (const DepthSortedElement& entry : elements)
        if (LayerInMask(entry.element->GetLayer(), mask))
            entry.element->RenderGUIElement(rect);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition)
{
    Camera* camera = GetLayerCamera();
    GUIElementRegistry* registry = GetGUIElementRegistry();
    const RenderManager* manager = GetRenderManagerPtr();
    if (camera == nullptr || registry == nullptr || manager == nullptr)
        return nullptr;
    const Vector3f v = camera->ScreenToViewportPoint(Vector3f{screenPosition.x, screenPosition.y, camera->GetNear()});
    // The test is negated as a whole so that NaN coordinates are rejected too. The range is
    // half-open: 0 is inside, 1 is outside.
    if (!(v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f))
        return nullptr;
    const Rectf rect = camera->GetPixelRect();
    const Rectf& window = manager->GetWindowRect();
    // Scales the viewport fraction by the window size: (0.5, 0.25) in an 800 x 600 window becomes
    // (400, 150).
    const Vector2f p{v.x * window.width, v.y * window.height};
    // Layer 2 never takes hits.
    const uint32_t mask = camera->GetCullingMask() & ~(1u << 2);

    GUIElement* best = nullptr;
    float bestDepth = -std::numeric_limits<float>::infinity();
    for (int id : registry->GetElements())
    {
        Object* object = ResolveInstanceID(id, GUIElement::kClassID);
        if (object == nullptr)
            continue;
        GUIElement* element = static_cast<GUIElement*>(object);
        if (!LayerInMask(element->GetLayer(), mask) || !element->HitTest(p, rect))
            continue;
        const float depth = element->GetDepth();
        // The strict comparison keeps the first of equal depths in registry order: depths 1, 3, 3
        // pick the second element. A NaN depth never passes.
        if (depth > bestDepth)
        {
            best = element;
            bestDepth = depth;
        }
    }
    return best;
}

void RegisterGUIElementClasses()
{
    RegisterClass_GUIElement();
    RegisterClass_GUILayer();
    RegisterClass_GUIText();
    RegisterClass_GUITexture();
}
