#pragma once

#include "Foundation/Math/Vector2.h"
#include "ObjectModel/PPtr.h"
#include "Textures/Texture2D.h"
#include "Transfer/SerializeTraits.h"

#include <cstdint>
#include <vector>

class TerrainData;

// One texture layer of a terrain: its colour texture and normal map, and the world size and
// offset of one repeat (x along world x, y along world z).
struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize{15.0f, 15.0f};
    Vector2f tileOffset{0.0f, 0.0f};

    DECLARE_SERIALIZE(SplatPrototype)
};

// The texture layers of a terrain, the alpha maps that weight them (four layers each) and the
// resolutions of the alpha maps and the base map.
class SplatDatabase
{
public:
    static constexpr int kMinResolution = 16;
    static constexpr int kMaxResolution = 2048;
    // 32 drawing passes of four.
    static constexpr int kMaxLayers = 128;

    explicit SplatDatabase(TerrainData* owner) : m_Owner(owner) {}

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "SplatDatabase"; }

    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    const std::vector<PPtr<Texture2D>>& GetAlphaTextures() const { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    bool IsBasemapDirty() const { return m_BaseMapDirty; }
    void SetBasemapDirty(bool dirty) { m_BaseMapDirty = dirty; }

    // Frees the lists (the asset's destruction; alpha maps are assets of their own).
    void Clear();
    TerrainData* GetOwner() const { return m_Owner; }

private:
    TerrainData* m_Owner;
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    bool m_BaseMapDirty = true;
};
