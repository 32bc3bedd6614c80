/*
 * Registers a behaviour with its manager when it is enabled on an active game object and
 * unregisters it otherwise. Loading and SetEnabled both go through UpdateEnabledState, which
 * compares m_IsAddedToManager with the wanted state and acts only on a difference; Deactivate just
 * unregisters.
 */
#include "Scene/Behaviour.h"

#include "Scene/BehaviourManager.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Behaviour, &CreateBehaviourManagers, nullptr, &DestroyBehaviourManagers)

void Behaviour::OnLoadedOrCreated(int awakeMode)
{
    Component::OnLoadedOrCreated(awakeMode);
    UpdateEnabledState(IsActiveInHierarchy());
}

void Behaviour::Deactivate(int)
{
    if (!m_IsAddedToManager)
        return;
    m_IsAddedToManager = false;
    RemoveFromManager();
}

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == (m_Enabled != 0))
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsActiveInHierarchy());
}

void Behaviour::UpdateEnabledState(bool gameObjectActive)
{
    const bool enabled = m_Enabled != 0;
    if (gameObjectActive)
    {
        if (m_IsAddedToManager == enabled)
            return;
        // The flag changes before the virtual call, so a nested call with the same state returns
        // early instead of registering twice.
        m_IsAddedToManager = enabled;
        if (enabled)
            AddToManager();
        else
            RemoveFromManager();
    }
    else if (m_IsAddedToManager)
    {
        m_IsAddedToManager = false;
        RemoveFromManager();
    }
}

template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaBooleanSwitch | kMetaBaseField);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Behaviour)
