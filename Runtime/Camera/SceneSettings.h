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

// The level's baked occlusion data with the renderers and portals its object and gate numbers
// name. Its class hooks make and destroy the renderer scene. The data block stays as stored
// bytes here: the occlusion runtime turns it into culling state.
class SceneSettings : public LevelGameManager
{
    ORBEL_CLASS(SceneSettings, LevelGameManager, 29)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    SceneSettings(MemoryLabel label, ObjectCreationMode mode);
    static void InitializeClass();
    static void CleanupClass();

    const std::vector<uint8_t>& GetPVSData() const { return m_PVSData; }
    const std::vector<PPtr<Renderer>>& GetPVSObjectsArray() const { return m_PVSObjectsArray; }
    const std::vector<PPtr<OcclusionPortal>>& GetPVSPortalsArray() const { return m_PVSPortalsArray; }

private:
    std::vector<uint8_t> m_PVSData;
    std::vector<PPtr<Renderer>> m_PVSObjectsArray;
    std::vector<PPtr<OcclusionPortal>> m_PVSPortalsArray;
};

SceneSettings* GetSceneSettingsPtr();

ORBEL_DECLARE_CLASS_ENTRY(SceneSettings);
