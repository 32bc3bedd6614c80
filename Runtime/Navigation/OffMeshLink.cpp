/*
 * Drives one connection of the scene's tile mesh in one of two ways. Waking with a baked reference
 * and no automatic updates passes the user id, cost and activation to the baked link through the
 * settings. Otherwise m_RemakePending asks Update to call UpdatePositions, which removes the old
 * run-time link and adds a new one between the two transforms. Disabling and destruction drop both
 * the registration and the run-time link.
 */
#include "Navigation/OffMeshLink.h"

#include "Navigation/NavMeshManager.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/Tiles/NavMesh.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

ORBEL_IMPLEMENT_CLASS(OffMeshLink)

namespace
{
// The baked reference is kept out of editing (type-tree meta flag 1).
const uint32_t kBakedReferenceMeta = 0x1;

// Looked up at each use and not kept, so no pointer here outlives a mesh that was rebuilt or
// unloaded.
dtNavMesh* SceneTileMesh()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetTileMesh() : nullptr;
}

float DistanceSquared(const Vector3f& a, const float* b)
{
    const float dx = a.x - b[0], dy = a.y - b[1], dz = a.z - b[2];
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

template<class TransferFunction> void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // The order of these calls is the order of the stored bytes, so moving a field changes how
    // existing binary data is read.
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", kBakedReferenceMeta);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

OffMeshLink::OffMeshLink(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

OffMeshLink::~OffMeshLink()
{
    // Both calls do nothing when repeated, as an index of -1 and a link of 0 mean there is nothing
    // to give back.
    Unregister();
    RemoveRuntimeLink();
}

void OffMeshLink::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // No link is made here: the component is registered and flagged, and the next Update builds
    // the link. A baked reference with automatic updates takes this path too.
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions)
    {
        m_RemakePending = true;
        Register();
        return;
    }
    Unregister();
    RemoveRuntimeLink();
    NavMeshSettings* settings = GetNavMeshSettings();
    if (settings != nullptr && settings->SetOffMeshLinkUserId(m_DtPolyRef, uint32_t(GetInstanceID())))
    {
        settings->SetOffMeshLinkCost(m_DtPolyRef, m_CostOverride);
        settings->SetOffMeshLinkActivated(m_DtPolyRef, m_Activated);
    }
}

void OffMeshLink::AddToManager()
{
    if (m_DtPolyRef != 0)
    {
        if (NavMeshSettings* settings = GetNavMeshSettings())
            settings->SetOffMeshLinkActivated(m_DtPolyRef, m_Activated);
        return;
    }
    UpdatePositions();
}

void OffMeshLink::RemoveFromManager()
{
    // A baked connection stays as the field says, also while its component is disabled.
    if (m_DtPolyRef != 0)
        if (NavMeshSettings* settings = GetNavMeshSettings())
            settings->SetOffMeshLinkActivated(m_DtPolyRef, m_Activated);
    Unregister();
    RemoveRuntimeLink();
}

void OffMeshLink::Register()
{
    if (m_RegistryIndex >= 0)
        return;
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterLink(*this, m_RegistryIndex);
}

void OffMeshLink::Unregister()
{
    if (m_RegistryIndex < 0)
        return;
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterLink(m_RegistryIndex);
    // Reset even when the manager is already gone, so a later Register starts afresh.
    m_RegistryIndex = -1;
}

void OffMeshLink::RemoveRuntimeLink()
{
    if (m_RuntimeLink == 0)
        return;
    if (dtNavMesh* mesh = SceneTileMesh())
        mesh->RemoveRuntimeLink(m_RuntimeLink);
    // Cleared without a mesh as well, since the reference means nothing outside the mesh that
    // issued it.
    m_RuntimeLink = 0;
}

void OffMeshLink::ResetRuntimeLink()
{
    m_RuntimeLink = 0;
    m_RemakePending = true;
}

void OffMeshLink::UpdatePositions()
{
    GameObject* gameObject = GetGameObjectPtr();
    // Returning here leaves m_RemakePending as it was, so a remake asked for while the object is
    // inactive is still owed.
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    // The baked connection is switched off first, so the run-time link replaces it instead of
    // lying beside it.
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkActivated(m_DtPolyRef, false);
    RemoveRuntimeLink();
    MakeRuntimeLink();
    // Cleared even if no link came out. Without automatic updates the attempt is then not repeated
    // each frame; with them, EndsMoved answers true for a missing link while both transforms
    // resolve, and the next Update tries again.
    m_RemakePending = false;
}

void OffMeshLink::MakeRuntimeLink()
{
    Register();
    // An existing link is kept, so a caller that wants new positions must remove it first. Layer 1
    // is the built-in Not Walkable layer and gets no link.
    if (m_RuntimeLink != 0 || !m_Activated || m_NavMeshLayer == 1)
        return;
    Transform* start = m_Start.Resolve();
    Transform* end = m_End.Resolve();
    dtNavMesh* mesh = SceneTileMesh();
    if (start == nullptr || end == nullptr || mesh == nullptr)
        return;
    const Vector3f from = start->GetPosition();
    const Vector3f to = end->GetPosition();
    m_RuntimeLink = mesh->AddRuntimeLink(&from.x, &to.x, uint32_t(GetInstanceID()), m_BiDirectional, uint8_t(m_NavMeshLayer));
    if (m_RuntimeLink != 0)
        mesh->SetLinkCostOverride(m_RuntimeLink, m_CostOverride);
}

bool OffMeshLink::EndsMoved() const
{
    Transform* start = m_Start.Resolve();
    Transform* end = m_End.Resolve();
    if (start == nullptr || end == nullptr)
        return false;
    const dtNavMesh* mesh = SceneTileMesh();
    const NavRuntimeLink* link = m_RuntimeLink != 0 && mesh != nullptr ? mesh->GetRuntimeLink(m_RuntimeLink) : nullptr;
    if (link == nullptr)
        return true;
    const float radius2 = link->radius * link->radius;
    // The ends are compared with the positions stored in the link, so slow drift adds up until a
    // remake. With a radius of 0.5 the limit is 0.25, and an end moved by exactly 0.5 along x
    // already counts.
    return DistanceSquared(start->GetPosition(), link->startPos) >= radius2 ||
           DistanceSquared(end->GetPosition(), link->endPos) >= radius2;
}

void OffMeshLink::Update()
{
    if (!m_RemakePending)
    {
        if (!m_AutoUpdatePositions)
            return;
        m_RemakePending = EndsMoved();
        if (!m_RemakePending)
            return;
    }
    UpdatePositions();
}

void OffMeshLink::SetActivated(bool activated)
{
    if (activated == m_Activated)
        return;
    // Stored before the branches, because MakeRuntimeLink reads m_Activated and would otherwise
    // decline to add the link.
    m_Activated = activated;
    if (m_DtPolyRef != 0)
    {
        if (NavMeshSettings* settings = GetNavMeshSettings())
            settings->SetOffMeshLinkActivated(m_DtPolyRef, activated);
        return;
    }
    if (activated)
        MakeRuntimeLink();
    else
    {
        Unregister();
        RemoveRuntimeLink();
    }
}

bool OffMeshLink::IsOccupied() const
{
    NavMeshManager* manager = GetNavMeshManager();
    NavCrowd* crowd = manager != nullptr ? manager->GetCrowd() : nullptr;
    if (crowd == nullptr)
        return false;
    return crowd->IsLinkOccupied(m_DtPolyRef != 0 ? m_DtPolyRef : m_RuntimeLink);
}

void OffMeshLink::SetCostOverride(float cost)
{
    if (cost == m_CostOverride)
        return;
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkCost(m_DtPolyRef != 0 ? m_DtPolyRef : m_RuntimeLink, cost);
    // Kept whether or not a link exists now, since MakeRuntimeLink applies it to the next one.
    m_CostOverride = cost;
}

void OffMeshLink::SetNavMeshLayer(uint32_t layer)
{
    if (layer == m_NavMeshLayer)
        return;
    m_NavMeshLayer = layer;
    // A run-time link is given its layer when it is added, so the new layer takes effect by
    // remaking the link.
    UpdatePositions();
}

Transform* OffMeshLink::GetStartTransform() const
{
    return m_Start.Resolve();
}

Transform* OffMeshLink::GetEndTransform() const
{
    return m_End.Resolve();
}

void OffMeshLink::SetStartTransform(Transform* transform)
{
    // Only the reference changes. The live link keeps its old end until UpdatePositions runs or,
    // with automatic updates, EndsMoved finds the new transform far enough away.
    m_Start = PPtr<Transform>(transform);
}

void OffMeshLink::SetEndTransform(Transform* transform)
{
    m_End = PPtr<Transform>(transform);
}
