#pragma once

#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"

#include <cstdint>
#include <vector>

class OcclusionPortal;
template<>
struct PPtrTargetClass<OcclusionPortal>
{
    static constexpr int kClassID = 41;
    static constexpr const char* kClassName = "OcclusionPortal";
};
class Renderer;
class OcclusionData;

// The level's baked occlusion data with the renderers and portals its object and gate numbers
// name: object user number k is m_PVSObjectsArray[k], gate user number (objects + k) is
// m_PVSPortalsArray[k]. Its class hooks make and destroy the renderer scene, which turns the
// loaded block into its culling state.
class SceneSettings : public LevelGameManager
{
    ORBEL_CLASS(SceneSettings, LevelGameManager, 29)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    SceneSettings(MemoryLabel label, ObjectCreationMode mode);
    ~SceneSettings() override;
    static void InitializeClass();
    static void CleanupClass();

    void OnLoadedOrCreated(int awakeMode) override;

    // The loaded block, null without data or when the stored block was not ours.
    const OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    const std::vector<PPtr<Renderer>>& GetPVSObjectsArray() const { return m_PVSObjectsArray; }
    const std::vector<PPtr<OcclusionPortal>>& GetPVSPortalsArray() const { return m_PVSPortalsArray; }

    // Loads the stored form of a block as reading the manager does (the warning for a block
    // that is not ours) and replaces the block held before; empty bytes leave none.
    void SetPVSData(const uint8_t* bytes, size_t size);
    void SetPVSObjectsArray(const std::vector<PPtr<Renderer>>& renderers) { m_PVSObjectsArray = renderers; }
    void SetPVSPortalsArray(const std::vector<PPtr<OcclusionPortal>>& portals) { m_PVSPortalsArray = portals; }

private:
    void ReleaseOcclusionData();

    OcclusionData* m_OcclusionData = nullptr;
    std::vector<PPtr<Renderer>> m_PVSObjectsArray;
    std::vector<PPtr<OcclusionPortal>> m_PVSPortalsArray;
};

SceneSettings* GetSceneSettingsPtr();

ORBEL_DECLARE_CLASS_ENTRY(SceneSettings);
