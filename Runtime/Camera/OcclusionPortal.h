#pragma once

#include "Foundation/Math/Vector3.h"
#include "Scene/GameObject.h"

// A door of the baked occlusion data: while closed on an active game object, the gate it drives
// hides what can only be seen through it. Its box (centre and size) is for the baking alone.
class OcclusionPortal : public Component
{
    ORBEL_CLASS(OcclusionPortal, Component, 41)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    OcclusionPortal(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;

    // Open unless its game object is active in the hierarchy and the portal is closed.
    bool IsOpenForCulling();
    bool GetOpen() const { return m_Open; }
    // Stores the flag and hands the state to the portal's gate, when it has one.
    void SetOpen(bool open);

    // The gate of the baked data this portal drives, -1 for none (set by the renderer scene).
    int GetGateIndex() const { return m_GateIndex; }
    void SetGateIndex(int gate) { m_GateIndex = gate; }

    Vector3f m_Center = {0.0f, 0.0f, 0.0f};
    Vector3f m_Size = {1.0f, 1.0f, 1.0f};

private:
    int m_GateIndex = -1;
    bool m_Open = true;
};

ORBEL_DECLARE_CLASS_ENTRY(OcclusionPortal);
