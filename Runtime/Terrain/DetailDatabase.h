#pragma once

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "ObjectModel/PPtr.h"
#include "Scene/GameObject.h"
#include "Textures/Texture2D.h"
#include "Transfer/SerializeTraits.h"

#include <cstdint>
#include <vector>

class Mesh;
class TerrainData;
class TreeDatabase;

// One detail patch: the bounds of its objects, the layers present and their per-sample counts.
struct DetailPatch
{
    AABB bounds{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects;
    // Run time only: a density value changed during the layer write under way.
    bool dirty = false;

    DECLARE_SERIALIZE(DetailPatch)
};

// One detail layer: a mesh prototype or a grass texture with its size and colour ranges.
struct DetailPrototype
{
    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor{67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f};
    ColorRGBAf dryColor{205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f};
    float lightmapFactor = 1.0f;
    int32_t renderMode = 2;
    int32_t usePrototypeMesh = 0;
    // Run time only: the source mesh of one detail object, built by RefreshPrototypes; empty
    // when the prototype cannot be built (it then produces no objects).
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> triangles;

    DECLARE_SERIALIZE(DetailPrototype)
};

// The detail layers of a terrain: patches of per-sample object counts, prototypes with their
// source meshes and one texture atlas, grass waving and, inside the same stored record, the
// tree database's two lists. Builds the combined mesh of one patch for one render mode.
class DetailDatabase
{
public:
    // No patch mesh holds more vertices than this.
    static constexpr int kMaxPatchVertices = 50000;
    // The most patches a side stored data may have (what scripts may set).
    static constexpr int kMaxPatchCount = 1024;

    DetailDatabase(TerrainData* owner, TreeDatabase& trees) : m_Owner(owner), m_Trees(&trees) {}
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "DetailDatabase"; }

    const std::vector<DetailPatch>& GetPatches() const { return m_Patches; }
    const std::vector<DetailPrototype>& GetDetailPrototypes() const { return m_DetailPrototypes; }
    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    const std::vector<Vector3f>& GetRandomRotations() const { return m_RandomRotations; }
    ColorRGBAf GetWavingGrassTint() const { return m_WavingGrassTint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    // Stored as given, without telling the users.
    void SetWavingGrassTint(const ColorRGBAf& tint) { m_WavingGrassTint = tint; }
    void SetWavingGrassStrength(float value) { m_WavingGrassStrength = value; }
    void SetWavingGrassAmount(float value) { m_WavingGrassAmount = value; }
    void SetWavingGrassSpeed(float value) { m_WavingGrassSpeed = value; }
    const std::vector<PPtr<Texture2D>>& GetPreloadTextureAtlasData() const { return m_PreloadTextureAtlasData; }
    void SetDirty() { m_IsDirty = true; }
    bool IsDirty() const { return m_IsDirty; }

    // Whether the patch table has patch count x patch count entries, every layer slot its
    // samples x samples counts and a known prototype; the reason when not.
    bool IsConsistent(const char*& problem) const;
    // Drops every patch: the state of a refused patch table.
    void ClearPatches();
    // Frees the lists and the atlas (the asset's destruction).
    void Clear();

    // Patch count = resolution / resolution per patch clamped to [0, 10000], samples per patch
    // side = resolution per patch clamped to [8, 1000]; every patch is replaced by an empty one.
    // A resolution per patch below 1 is refused with an error and changes nothing.
    void SetDetailResolution(int resolution, int resolutionPerPatch);
    void ResetDirtyDetails();
    // Rectangles are in density samples of the whole terrain (0 to patch count x samples).
    // The number of prototypes with a layer slot in a patch the rectangle touches; their
    // indices in ascending order into `out` when given.
    int GetSupportedLayers(int x, int z, int width, int height, int* out) const;
    // The prototype's density values of the rectangle into `out` (row stride width); cells
    // without data are not written.
    void GetLayer(int x, int z, int width, int height, int prototype, int* out) const;
    // Writes the values (each clamped to [0, 255]; rows of `width`), adding and dropping layer
    // slots as needed, then tells the users (details changed) and clears the patches' dirty
    // flags; logs an error and writes nothing for an unknown prototype or a zero detail
    // resolution.
    void SetLayers(int x, int z, int width, int height, int prototype, const int* values);
    // Replaces the prototypes, rebuilds them and tells the users (flush everything).
    void SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes);
    // Rebuilds every prototype's source mesh and the atlas and clears the dirty flag.
    void RefreshPrototypes();
    void RefreshPrototypesIfDirty()
    {
        if (m_IsDirty)
            RefreshPrototypes();
    }
    // Loading thread: packs the stored atlas textures into an atlas not yet registered; the next
    // RefreshPrototypes registers it.
    void PreparePreloadedAtlas();
    Texture2D* GetAtlasTexture() const { return m_Atlas.Resolve(); }
    const std::vector<Rectf>& GetAtlasRects() const { return m_AtlasRects; }
    bool IsPatchEmpty(int x, int z) const;
    bool IsPatchDirty(int x, int z) const;
    // The combined mesh of the patch's objects of one render mode (0 billboard, 1 mesh, 2 mesh
    // with the terrain's normal) at the density (0..1), made from code and owned by the caller;
    // null when the patch has none. Only x and z of the terrain size are used.
    Mesh* CreatePatchMesh(int x, int z, const Vector3f& terrainSize, int renderMode, float density);

    // For tests and the data builder: the stored lists.
    std::vector<DetailPatch>& GetPatchesForWriting() { return m_Patches; }
    std::vector<DetailPrototype>& GetDetailPrototypesForWriting() { return m_DetailPrototypes; }
    void SetPatchCount(int count) { m_PatchCount = count; }

private:
    void NotifyUsers(int flags);

    TerrainData* m_Owner;
    TreeDatabase* m_Trees;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 8;
    std::vector<Vector3f> m_RandomRotations;
    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    bool m_IsDirty = true;
    // The atlas, held by ID (gone at shut-down before the asset); one atlas rectangle per
    // prototype. An atlas packed on the loading thread waits unregistered in m_PreloadedAtlas.
    PPtr<Texture2D> m_Atlas;
    Texture2D* m_PreloadedAtlas = nullptr;
    std::vector<Rectf> m_AtlasRects;
};
