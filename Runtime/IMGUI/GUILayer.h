#pragma once
// The camera component that draws the registered GUI elements over the camera's picture, in
// order of depth, and finds the element under a screen point.

#include "Scene/Behaviour.h"

#include "Foundation/Math/Vector2.h"

class Camera;
class GUIElement;

class GUILayer : public Behaviour
{
    ORBEL_CLASS(GUILayer, Behaviour, 92)
    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // The layer keeps no manager of its own: the camera asks for it when it renders.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Applies the registry's queued changes, then draws every registered element whose layer
    // is in the camera's culling mask, smaller depth first.
    void RenderGUILayer();
    // The element under the screen position for the layer's camera: inside the camera's
    // viewport, never on layer 2, the largest depth, then the lowest instance ID. Sees the
    // registry as the last render left it.
    GUIElement* HitTest(const Vector2f& screenPosition);

    static void InitializeClass();
    static void CleanupClass();

private:
    // The camera of the layer's game object; without one, one error naming the object.
    Camera* GetLayerCamera();
    bool m_ReportedMissingCamera = false;
};

ORBEL_DECLARE_CLASS_ENTRY(GUILayer);

// Enters the GUI element classes (GUIElement, GUILayer, GUIText, GUITexture) into the class registry; the
// GUI layer's class hooks make the element registry and fill the camera's GUI-layer slot.
void RegisterGUIElementClasses();
