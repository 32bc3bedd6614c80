#pragma once

// The component joining two places of the navigation mesh that agents cross without walking the
// surface. With a baked reference it stands for a connection baked into the mesh and sets that
// connection's user id, cost and activation; otherwise it makes a run-time link of the tile mesh
// between the positions of its two transforms and keeps it in step with them.

#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"

#include <cstdint>

class Transform;

class OffMeshLink : public Behaviour
{
    ORBEL_CLASS(OffMeshLink, Behaviour, 191)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    OffMeshLink(MemoryLabel label, ObjectCreationMode mode);
    ~OffMeshLink() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Removes the run-time link and makes it again from the transforms.
    void UpdatePositions();
    // The per-frame step: re-makes the link when asked to, or (with automatic updates) when an
    // end transform moved by the start tile's walkable radius or more.
    void Update() override;
    // The mesh dropped the run-time links: forget the reference (and re-make it at the next step).
    void ClearRuntimeLink() { m_RuntimeLink = 0; }
    void ResetRuntimeLink();

    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool activated);
    bool IsOccupied() const;
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost);
    bool GetBiDirectional() const { return m_BiDirectional; }
    void SetBiDirectional(bool value) { m_BiDirectional = value; }
    uint32_t GetNavMeshLayer() const { return m_NavMeshLayer; }
    void SetNavMeshLayer(uint32_t layer);
    bool GetAutoUpdatePositions() const { return m_AutoUpdatePositions; }
    void SetAutoUpdatePositions(bool value) { m_AutoUpdatePositions = value; }
    Transform* GetStartTransform() const;
    void SetStartTransform(Transform* transform);
    Transform* GetEndTransform() const;
    void SetEndTransform(Transform* transform);
    uint32_t GetBakedReference() const { return m_DtPolyRef; }
    void SetBakedReference(uint32_t ref) { m_DtPolyRef = ref; }
    uint32_t GetRuntimeLink() const { return m_RuntimeLink; }
    int GetRegistryIndex() const { return m_RegistryIndex; }
    void SetRegistryIndex(int index) { m_RegistryIndex = index; }

private:
    void Register();
    void Unregister();
    void RemoveRuntimeLink();
    void MakeRuntimeLink();
    bool EndsMoved() const;

    uint32_t m_NavMeshLayer = 0;
    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    uint32_t m_DtPolyRef = 0;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;
    bool m_AutoUpdatePositions = false;

    bool m_RemakePending = false;
    uint32_t m_RuntimeLink = 0;
    int m_RegistryIndex = -1;
};

ORBEL_DECLARE_CLASS_ENTRY(OffMeshLink);
