#pragma once

// The level's baked lighting: its lightmap sets, the lightmap mode and its light probes, with a
// table of the sets' device texture IDs so that draws bind lightmaps without resolving
// references.

#include "GfxDevice/GfxDeviceTypes.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Transfer/SerializeTraits.h"

#include <vector>

class Texture2D;

// The light probes asset (class 197), referenced before the class itself exists here.
class LightProbes;
template<>
struct PPtrTargetClass<LightProbes>
{
    static constexpr int kClassID = 197;
    static constexpr const char* kClassName = "LightProbes";
};

// One lightmap set: the first and the second (indirect) lightmap; the third is never stored.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap;

    DECLARE_SERIALIZE(LightmapData)
};

enum LightmapsMode
{
    kSingleLightmapsMode = 0,
    kDualLightmapsMode = 1,
    kDirectionalLightmapsMode = 2,
};
// "Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps"; null for other modes.
const char* GetLightmapsModeName(int mode);

class LightmapSettings : public LevelGameManager
{
    ORBEL_CLASS(LightmapSettings, LevelGameManager, 157)
    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum { kMaxLightmaps = 254 };
    // The device texture IDs of one set, 0 for a missing texture.
    struct TextureIDs
    {
        TextureID lightmap;
        TextureID indirect;
        TextureID third;
    };

    void OnLoadedOrCreated(int awakeMode) override;
    static void InitializeClass();
    static void CleanupClass();

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    // Adds the sets of a level loaded on top of this one, at most up to the limit of 254 (the
    // rest is refused with an error).
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    void RebuildTextureIDs();
    const std::vector<TextureIDs>& GetTextureIDs() const { return m_TextureIDs; }

    int GetLightProbesInstanceID() const { return m_LightProbes.GetInstanceID(); }
    // Null stores 0.
    void SetLightProbesInstanceID(int instanceID) { m_LightProbes.SetInstanceID(instanceID); }
    // The level's probes, loaded when needed; null for none.
    LightProbes* GetLightProbes() const;
    void SetLightProbes(LightProbes* probes);

    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    void SetBakedColorSpace(int colorSpace) { m_BakedColorSpace = colorSpace; }
    void SetUseDualLightmapsInForwardFlag(bool use) { m_UseDualLightmapsInForward = use; }
    // Dual lightmaps in the forward path: the dual mode with the flag set.
    bool UseDualLightmapsInForward() const { return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward; }

private:
    std::vector<TextureIDs> m_TextureIDs;
    PPtr<LightProbes> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = kDualLightmapsMode;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

// The level's lightmap settings (manager slot 20); null when there are none.
LightmapSettings* GetLightmapSettingsPtr();

class PostLoadAwakeQueue;
// The lightmaps of a level loaded on top of the scene: when the lightmap settings read with it
// hold lightmaps, a lightmaps mode other than the current one is warned about (the current one
// stays), the queued renderers and terrain scripts shift their indices by the current count and
// the loaded lightmaps are appended to the current settings; the loaded settings are destroyed.
// Installed for the level loader by the class's start-up.
void MergeLoadedLightmapsIntoScene(PostLoadAwakeQueue& queue);
// Every queued renderer whose lightmap index is below 254 gets index + offset; every queued
// behaviour of the built-in "Terrain" script is sent "ShiftLightmapIndex" with the offset.
void ShiftLightmapIndices(PostLoadAwakeQueue& queue, int offset);

ORBEL_DECLARE_CLASS_ENTRY(LightmapSettings);
