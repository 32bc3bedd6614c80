#pragma once
// Screen-space GUI elements: the abstract element a camera's GUI layer draws and hit-tests, and
// the one registry of the elements that are enabled on active game objects. Changes to the
// registry are queued and applied only when a GUI layer renders, so that enabling or disabling
// elements while a layer walks them does not disturb the walk.

#include "Scene/Behaviour.h"

#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"

#include <cstdint>
#include <utility>
#include <vector>

class Camera;

class GUIElement : public Behaviour
{
    ORBEL_ABSTRACT_CLASS(GUIElement, Behaviour, 133)
    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~GUIElement() override = default;

    // Draws the element for a camera of that pixel rect.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rect in screen pixels.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // Whether the point lies in the screen rect, left and bottom edges inside, right and top
    // edges outside (a NaN coordinate is never inside).
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect);
    // The forms scripts call: the camera's pixel rect, or the window's rect without a camera.
    bool HitTest(const Vector2f& screenPoint, const Camera* camera);
    Rectf GetScreenRectForCamera(const Camera* camera);

    // The z of the transform's local position (0 without a transform).
    float GetDepth();
    // The layer of the element's game object (0 without one).
    unsigned GetLayer();

    void AddToManager() override;
    void RemoveFromManager() override;
};

ORBEL_DECLARE_CLASS_ENTRY(GUIElement);

class GUIElementRegistry
{
public:
    void QueueAdd(int instanceID) { m_Pending.push_back({uint8_t(1), instanceID}); }
    void QueueRemove(int instanceID) { m_Pending.push_back({uint8_t(0), instanceID}); }
    // Applies the queued changes in order: an add inserts the ID once, a removal erases it.
    void Flush();
    // The registered instance IDs, ascending.
    const std::vector<int>& GetElements() const { return m_Elements; }
    size_t GetPendingCount() const { return m_Pending.size(); }

private:
    std::vector<int> m_Elements;
    std::vector<std::pair<uint8_t, int>> m_Pending;
};

// The registry, made and freed by the GUI layer class's hooks; null while that class is not
// registered (elements then queue nothing).
GUIElementRegistry* GetGUIElementRegistry();
void CreateGUIElementRegistry();
void DestroyGUIElementRegistry();
