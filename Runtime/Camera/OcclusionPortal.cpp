/*
 * Combines the portal's own flag with its game object's active state and passes the result to the
 * renderer scene's gate on load, on change and on deactivation.
 */
#include "Camera/OcclusionPortal.h"

#include "Camera/RendererScene.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

ORBEL_IMPLEMENT_CLASS(OcclusionPortal)

template<class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Open);
    transfer.Align();
    TRANSFER(m_Center);
    TRANSFER(m_Size);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(OcclusionPortal)

namespace
{
void SetGate(int gate, bool open)
{
    // A portal without baked data has gate -1 and drives nothing.
    if (gate < 0)
        return;
    if (RendererScene* scene = GetRendererScenePtr())
        scene->SetGateState(gate, open);
}
} // namespace

bool OcclusionPortal::IsOpenForCulling()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject == nullptr || !gameObject->IsActiveInHierarchy() || m_Open;
}

void OcclusionPortal::SetOpen(bool open)
{
    m_Open = open;
    SetGate(m_GateIndex, IsOpenForCulling());
}

void OcclusionPortal::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    SetGate(m_GateIndex, IsOpenForCulling());
}

// Opens the gate outright instead of asking IsOpenForCulling, so the result does not depend on
// whether the object still counts as active here.
void OcclusionPortal::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // A deactivated portal never blocks.
    SetGate(m_GateIndex, true);
}
