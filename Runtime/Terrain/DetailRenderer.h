#pragma once
// Draws the grass and small detail objects of one terrain for one camera: picks the patches
// near enough and in view, asks the detail database for their meshes once per render mode,
// keeps them between frames and queues the visible ones with the grass-waving and camera
// properties of the detail shaders. Main thread only.

#include "Foundation/Math/Vector3.h"
#include "ObjectModel/PPtr.h"

#include <cstddef>
#include <functional>
#include <map>
#include <new>

class Camera;
class Material;
class Mesh;
class TerrainData;

// Hands out the nodes of the patch maps from one pool shared by every detail renderer ("mempoolalloc"),
// blocks of the node's size on this host; other requests go to the general allocator.
void* AllocateDetailPatchNode(size_t size);
void FreeDetailPatchNode(void* block, size_t size);
// How many nodes the shared pool holds now (for tests).
int CountDetailPatchNodes();

template<class T>
struct DetailPatchNodeAllocator
{
    using value_type = T;
    DetailPatchNodeAllocator() = default;
    template<class U> DetailPatchNodeAllocator(const DetailPatchNodeAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateDetailPatchNode(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreeDetailPatchNode(p, n * sizeof(T)); }
    template<class U> bool operator==(const DetailPatchNodeAllocator<U>&) const { return true; }
    template<class U> bool operator!=(const DetailPatchNodeAllocator<U>&) const { return false; }
};

class DetailRenderer
{
public:
    enum { kBillboardMode = 0, kVertexLitMode = 1, kWavingMode = 2, kModeCount = 3 };

    // One patch of one mode: its mesh (none when the patch has nothing of the mode).
    struct CachedPatch
    {
        Mesh* mesh = nullptr;
        bool visible = false;
        bool empty = false;
        bool built = false;
        int lastUsedFrame = 0;
        int x = 0;
        int z = 0;
    };
    using PatchMap = std::map<int, CachedPatch, std::less<int>, DetailPatchNodeAllocator<std::pair<const int, CachedPatch>>>;

    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    // Selects, builds and queues the patches within `viewDistance` for the camera. Density is
    // clamped to [0, 1]. With `collectPatches` only the patches in reach are visited and those
    // left out of reach are dropped; without it every patch is built once and kept.
    void Render(Camera& camera, float viewDistance, int layer, float density, bool collectPatches);
    // Drops every cached patch of all modes.
    void ResetDetails();
    // Drops the cached patches the database marks as changed.
    void ReloadDirtyDetails();
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    Material* GetMaterial(int mode) const;
    const PatchMap& GetPatches(int mode) const { return m_Patches[mode]; }
    int GetFrame() const { return m_Frame; }
    float GetWavePhase() const { return m_WavePhase; }
    // The range of patches of the last render (inclusive, clamped to the grid).
    void GetLastRange(int& x0, int& x1, int& z0, int& z1) const
    {
        x0 = m_RangeX0;
        x1 = m_RangeX1;
        z0 = m_RangeZ0;
        z1 = m_RangeZ1;
    }

private:
    void DestroyPatch(CachedPatch& patch);
    // Destroys and removes the cached patches of every mode the predicate picks.
    template<class Predicate> void DropPatches(Predicate drop);
    CachedPatch& FetchPatch(int mode, int x, int z, int patchCount, float density);

    PPtr<TerrainData> m_TerrainData;
    // Held by ID: at shut-down they may go before the renderer.
    PPtr<Material> m_Materials[kModeCount];
    PatchMap m_Patches[kModeCount];
    Vector3f m_TerrainSize{0, 0, 0};
    Vector3f m_Position{0, 0, 0};
    int m_LightmapIndex = -1;
    int m_Frame = 0;
    float m_WavePhase = 0.0f;
    int m_RangeX0 = 0, m_RangeX1 = -1, m_RangeZ0 = 0, m_RangeZ1 = -1;
};
