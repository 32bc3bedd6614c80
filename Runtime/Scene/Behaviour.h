#pragma once

#include "Scene/GameObject.h"

// A component that can be switched on and off on its own. It runs while it is enabled and
// its game object is active in the hierarchy; each concrete class says what running means
// through AddToManager and RemoveFromManager.
class Behaviour : public Component
{
    ORBEL_ABSTRACT_CLASS(Behaviour, Component, 8)
    Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Behaviour() override = default;

    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager; }
    // Registers or unregisters the behaviour so that it runs exactly while it is enabled and
    // the game object is active.
    void UpdateEnabledState(bool gameObjectActive);

protected:
    uint8_t m_Enabled = 1;
    bool m_IsAddedToManager = false;
};

ORBEL_DECLARE_CLASS_ENTRY(Behaviour);
