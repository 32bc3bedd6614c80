#pragma once

#include "Foundation/Math/Vector3.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/GameObject.h"

#include <cstdint>
#include <vector>

class Renderer;

enum { kMaximumLODLevels = 8 };

// One renderer of a level of detail.
struct LODRenderer
{
    PPtr<Renderer> renderer;
    static const char* GetTypeString() { return "LODRenderer"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A level of detail: drawn while the object covers more than this fraction of the screen height.
struct LOD
{
    float screenRelativeHeight = 0.0f;
    std::vector<LODRenderer> renderers;
    static const char* GetTypeString() { return "LOD"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Up to eight levels of detail of one object, most detailed first. While registered, the group
// has a record in the LOD group manager and its renderers' scene nodes carry its index and the
// mask of the levels that list them.
class LODGroup : public Component
{
    ORBEL_CLASS(LODGroup, Component, 205)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    LODGroup(MemoryLabel label, ObjectCreationMode mode);
    ~LODGroup() override;
    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void ResetForOwner() override;
    void CheckConsistency() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;

    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    int GetLODCount() const { return int(m_LODs.size()); }
    const LOD& GetLOD(int index) const { return m_LODs[size_t(index)]; }
    void SetLODs(const std::vector<LOD>& lods);
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height) { m_ScreenRelativeTransitionHeight = height; }

    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    // The new record index; rewrites it in the registered renderers' scene nodes.
    void SetLODGroupIndex(int index);
    void GetLODGroupIndexAndMask(int rendererInstanceID, int& outIndex, uint32_t& outMask) const;
    void RemoveRenderer(Renderer& renderer);
    void ForceLOD(int index);
    void RecalculateBounds();
    float GetWorldSpaceScale();
    Vector3f GetWorldReferencePoint();
    void TransformChanged(int changeMask);

private:
    void RegisterWithManager();
    void UnregisterFromManager();
    void UpdateRegistration();
    void RegisterRenderers();

    Vector3f m_LocalReferencePoint;
    float m_Size;
    std::vector<LOD> m_LODs;
    int m_LODGroupIndex = -1;
    bool m_Enabled = true;
    float m_ScreenRelativeTransitionHeight;
    std::vector<Renderer*> m_RegisteredRenderers;
};

// One registered group as the per-camera selection reads it.
struct LODGroupData
{
    Vector3f worldReferencePoint;
    float maxDistanceSqr;
    float distances[kMaximumLODLevels];
    int lodCount;
    float fadeDistance;
    LODGroup* lodGroup;
    int forceLODLevelMask;
};

// What the selection needs of a camera.
struct LODParameters
{
    Vector3f cameraPosition;
    float fieldOfView;
    float orthoSize;
    bool isOrthographic;
};

// The records of every registered group (record 0 stands for no group and yields mask 0), the
// quality level's LOD bias and maximum LOD level, and the per-camera choice of levels.
class LODGroupManager : public ILODGroupManager
{
public:
    LODGroupManager();

    void AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void RemoveLODGroup(LODGroup& group);
    void UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void UpdateLODGroupReferencePoint(int index, const Vector3f& worldReferencePoint);
    void ForceLOD(int index, int mask);
    // Masks and fades per record (both sized to the record count).
    void ComputeLODs(const LODParameters& camera, uint8_t* outMasks, float* outFades) const;
    int GetLODGroupCount() const { return int(m_Records.size()); }
    const LODGroupData& GetRecord(int index) const { return m_Records[size_t(index)]; }

    void SetLODBias(float bias) override { m_LODBias = bias; }
    void SetMaximumLODLevel(int level) override { m_MaximumLODLevel = level; }
    float GetLODBias() const { return m_LODBias; }
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }

private:
    std::vector<LODGroupData> m_Records;
    float m_LODBias = 1.0f;
    int m_MaximumLODLevel = 0;
};

LODGroupManager& GetLODGroupManagerInstance();
LODGroupManager* GetLODGroupManagerInstancePtr();

ORBEL_DECLARE_CLASS_ENTRY(LODGroup);
