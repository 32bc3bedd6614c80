/*
 * Hit-tests screen-space elements and keeps the sorted list of those that are enabled. Elements
 * queue their instance IDs through AddToManager and RemoveFromManager, and the list changes only
 * when Flush runs. Both hit tests and the camera form of the rect end in the virtual
 * GetScreenRect, so a subclass defines its area in one place.
 */
#include "IMGUI/GUIElement.h"

#include "Camera/Camera.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/Transform.h"

#include <algorithm>

ORBEL_IMPLEMENT_CLASS(GUIElement)

namespace
{
GUIElementRegistry* gGUIElementRegistry = nullptr;
} // namespace

GUIElementRegistry* GetGUIElementRegistry() { return gGUIElementRegistry; }

void CreateGUIElementRegistry()
{
    if (gGUIElementRegistry == nullptr)
        gGUIElementRegistry = ORBEL_NEW(GUIElementRegistry, kMemManager)();
}

void DestroyGUIElementRegistry()
{
    ORBEL_DELETE(gGUIElementRegistry, kMemManager);
    gGUIElementRegistry = nullptr;
}

void GUIElementRegistry::Flush()
{
    for (const std::pair<uint8_t, int>& change : m_Pending)
    {
        // The binary search needs the ascending order, and inserting at the position it finds
        // keeps it. Add 5, add 5, remove 5 leaves no 5: the second add finds it present and does
        // nothing.
        const auto at = std::lower_bound(m_Elements.begin(), m_Elements.end(), change.second);
        const bool present = at != m_Elements.end() && *at == change.second;
        if (change.first != 0 && !present)
            m_Elements.insert(at, change.second);
        else if (change.first == 0 && present)
            m_Elements.erase(at);
    }
    m_Pending.clear();
}

bool GUIElement::HitTest(const Vector2f& p, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    // Half-open on both axes: with x 0 and width 100, a point at 100 is outside, so elements that
    // share an edge are not both hit.
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

bool GUIElement::HitTest(const Vector2f& screenPoint, const Camera* camera)
{
    return HitTest(screenPoint, GetCameraOrWindowRect(camera));
}

Rectf GUIElement::GetScreenRectForCamera(const Camera* camera)
{
    return GetScreenRect(GetCameraOrWindowRect(camera));
}

float GUIElement::GetDepth()
{
    const Transform* transform = GetComponent<Transform>();
    // The local position, so a parent's z does not count.
    return transform ? transform->GetLocalPosition().z : 0.0f;
}

unsigned GUIElement::GetLayer()
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? gameObject->GetLayer() : 0u;
}

void GUIElement::AddToManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->QueueAdd(GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->QueueRemove(GetInstanceID());
}
