#pragma once

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "ObjectModel/PPtr.h"
#include "Textures/Texture2D.h"
#include "Transfer/SerializeTraits.h"

#include <cstdint>
#include <vector>

class TerrainData;
struct ColorRGBAf;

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
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "SplatDatabase"; }

    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    const std::vector<PPtr<Texture2D>>& GetAlphaTextures() const { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    bool IsBasemapDirty() const { return m_BaseMapDirty; }
    void SetBasemapDirty(bool dirty) { m_BaseMapDirty = dirty; }

    // After load: makes every missing alpha map (unless the loading thread ran) and marks the
    // base map dirty.
    void AwakeFromLoad(int awakeMode);
    // Replaces the layers (at most 128; more are refused with an error), making or destroying
    // alpha maps to one per started group of four, and recomputes the base map.
    void SetSplatPrototypes(const std::vector<SplatPrototype>& layers);
    void SetAlphamapResolution(int resolution);
    void SetBaseMapResolution(int resolution);
    // Weights of the block (x, y, w, h): out[(j x w + c) x layers + layer], in [0, 1].
    void GetAlphamaps(int x, int y, int w, int h, float* out) const;
    void SetAlphamaps(int x, int y, int w, int h, const float* in);
    Texture2D* GetAlphamapTexture(int index) const;
    Texture2D* GetBasemap() const { return m_BaseMap.Resolve(); }
    // The blended surface of every layer, computed on the CPU; uploaded when asked.
    void RecalculateBasemap(bool upload);
    bool RecalculateBasemapIfDirty();
    void UploadBasemap();

    // Frees the lists (the asset's destruction; alpha maps are assets of their own).
    void Clear();
    TerrainData* GetOwner() const { return m_Owner; }

private:
    Texture2D* AllocateAlphamap(const ColorRGBAf& color);
    void FillAlphamap(Texture2D& texture, const ColorRGBAf& color);
    // The alpha maps' 32-bit pixels, one block of resolution^2 per map (zeros where a map is
    // missing or of the wrong size), after the size check that may adopt the first map's width.
    std::vector<std::vector<ColorRGBA32>> ReadAlphamapPixels();
    int OwnerID() const;

    TerrainData* m_Owner;
    // Held by ID: a texture deleted elsewhere (all objects at shut-down) is not deleted twice.
    PPtr<Texture2D> m_BaseMap;
    bool m_BaseMapUploaded = false;
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    bool m_BaseMapDirty = true;
};
