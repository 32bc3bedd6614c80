#pragma once

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Memory/StlAllocator.h"
#include "ObjectModel/PPtr.h"
#include "Physics/PhysicMaterial.h"
#include "Transfer/SerializeTraits.h"

#include <cstdint>
#include <vector>

class TerrainCollider;
class TerrainData;
struct KitHeightFieldDesc;

// A rectangle of samples: x in [x0, x1), z in [z0, z1).
struct HeightmapRegion
{
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
};

// The shape of a terrain: a square grid of 16-bit samples (0 the bottom, 32766 the top) with
// x the major index, the world scale of one sample step, and per level-of-detail patch its
// largest error when drawn coarser and its lowest and highest sample. Owns the physics kit's
// height field that terrain colliders wrap in shapes, and tells the asset's users about every
// change. Main thread only.
class Heightmap
{
public:
    static constexpr int kMaxHeight = 32766;
    static constexpr int kPatchSize = 17;
    // The largest side the size rule allows (16 x 2^8 + 1).
    static constexpr int kMaxResolution = 4097;

    explicit Heightmap(TerrainData* owner);
    ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    DECLARE_SERIALIZE(Heightmap)

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    Vector3f GetScale() const { return m_Scale; }
    const std::vector<int16_t, LabelledAllocator<int16_t, kMemTerrain>>& GetRawHeights() const { return m_Heights; }
    const std::vector<float, LabelledAllocator<float, kMemTerrain>>& GetPrecomputedErrors() const { return m_PrecomputedError; }
    const std::vector<float, LabelledAllocator<float, kMemTerrain>>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }

    // The samples the change being told to the users touched: the written block for a height
    // edit, the whole grid for a change of size, resolution or every sample.
    const HeightmapRegion& GetChangedRegion() const { return m_ChangedRegion; }
    bool IsWholeGrid(const HeightmapRegion& region) const
    {
        return region.x0 <= 0 && region.z0 <= 0 && region.x1 >= m_Width && region.z1 >= m_Height;
    }

    // World height of one sample, each axis clamped to the grid; 0 on an empty grid.
    float GetHeight(int x, int z) const;
    float GetInterpolatedHeight(float u, float v) const;
    // out[j x w + i] = sample(xBase + i, zBase + j) / 32766; samples outside the grid read the
    // nearest edge sample.
    void GetHeights(int xBase, int zBase, int w, int h, float* out) const;
    // Writes the block (values in [0, 1]); the part of it outside the grid is left out.
    void SetHeights(int xBase, int zBase, int w, int h, const float* in, bool delayLOD);
    Vector3f GetNormal(int x, int z) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    float GetSteepness(float u, float v) const;

    Vector3f GetSize() const;
    void SetSize(const Vector3f& size);
    static int GetAdjustedSize(int requested);
    void SetResolution(int requested);

    int GetPatchIndex(int px, int pz, int level) const;
    float GetPatchError(int px, int pz, int level) const;
    AABB GetPatchBounds(int px, int pz, int level) const;
    // Computes every patch marked invalid by a delayed edit; answers their indices in order.
    void RecomputeInvalidPatches(std::vector<int>& computed);
    float ComputeMaximumHeightError(int px, int pz, int level) const;

    // The kit height field, made on first use; null without physics.
    void* GetHeightField();
    // The default physic material's full kit material index, 0 when none.
    int GetMaterialIndex() const;
    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material);
    void AwakeFromLoad();

    // Whether the stored arrays and sizes fit together (the check of a read asset); the reason
    // in `problem` when not.
    bool IsConsistent(const char*& problem) const;
    // Drops every sample: the state of a refused asset.
    void Clear();

    // The colliders whose shapes stand on the height field, in linking order.
    void LinkCollider(TerrainCollider& collider);
    void UnlinkCollider(TerrainCollider& collider);
    bool IsLinked(const TerrainCollider& collider) const;
    const std::vector<TerrainCollider*>& GetColliders() const { return m_Colliders; }

    // Entries of the error table for L levels: offset(L) + 1.
    static int PatchCountForLevels(int levels);

private:
    int PatchOffset(int level) const;
    int Sample(int x, int z) const;
    // The cell of normalised (u, v): its first sample and the fractions across it.
    void GridCell(float u, float v, int& x, int& z, float& tx, float& tz) const;
    void UpdatePatchErrors(int xBase, int zBase, int w, int h, bool delay);
    void UpdatePatchMinMax(int px, int pz, int level);
    void GetPatchSamples(int px, int pz, int level, float* samples) const;
    uint32_t KitSample(int16_t height) const;
    void BuildHeightFieldDesc(KitHeightFieldDesc& desc, std::vector<uint32_t>& samples) const;
    void CreateHeightField();
    void UpdateHeightField();
    void RecreateColliderShapes();
    void NotifyUsers(int flags);

    TerrainData* m_Owner;
    std::vector<int16_t, LabelledAllocator<int16_t, kMemTerrain>> m_Heights;
    std::vector<float, LabelledAllocator<float, kMemTerrain>> m_PrecomputedError;
    std::vector<float, LabelledAllocator<float, kMemTerrain>> m_MinMaxPatchHeights;
    std::vector<TerrainCollider*> m_Colliders;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Levels = 0;
    Vector3f m_Scale;
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    void* m_HeightField = nullptr;
    HeightmapRegion m_ChangedRegion{0, 0, kMaxResolution, kMaxResolution};
};
