/*
 * Keeps a terrain's detail objects as counts per cell in a square grid of patches, and turns one
 * patch at a time into a mesh. A patch holds one block of samples x samples bytes per layer it
 * uses, a layer being an index into the prototype list. SetLayers and GetLayer copy rectangles of
 * counts in and out across patch borders. RefreshPrototypes builds a small source mesh for each
 * usable prototype and packs their textures into one atlas, and it has to run before
 * CreatePatchMesh, which stamps those sources onto the heightmap. An atlas packed earlier by
 * PreparePreloadedAtlas is taken over by the next RefreshPrototypes.
 */
#include "Terrain/DetailDatabase.h"

#include "Terrain/TerrainData.h"
#include "Terrain/TerrainTransfer.h"
#include "Terrain/TreeDatabase.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/PerlinNoise.h"
#include "Foundation/Utilities/Xorshift128.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector4.h"
#include "Images/TextureFormat.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Textures/TexturePacking.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Shaders/Material.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The order of the calls and the name strings make up the stored layout, so changing either
// changes what existing data reads as. The dirty flag is not stored.
template<class TransferFunction>
void DetailPatch::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bounds, "bounds");
    // Both arrays hold single bytes, so their length can end off a four-byte boundary; the Align
    // after each pads the stream before the next field.
    transfer.Transfer(layerIndices, "layerIndices");
    transfer.Align();
    transfer.Transfer(numberOfObjects, "numberOfObjects");
    transfer.Align();
}
ORBEL_TERRAIN_RECORD_TRANSFERS(DetailPatch)

template<class TransferFunction>
void DetailPrototype::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // Only the settings are stored. The vertices, normals, uvs, colors and triangles are derived
    // from them, and RefreshPrototypes has to rebuild them after a load.
    transfer.Transfer(prototype, "prototype");
    transfer.Transfer(prototypeTexture, "prototypeTexture");
    transfer.Transfer(minWidth, "minWidth");
    transfer.Transfer(maxWidth, "maxWidth");
    transfer.Transfer(minHeight, "minHeight");
    transfer.Transfer(maxHeight, "maxHeight");
    transfer.Transfer(noiseSpread, "noiseSpread");
    transfer.Transfer(bendFactor, "bendFactor");
    transfer.Transfer(healthyColor, "healthyColor");
    transfer.Transfer(dryColor, "dryColor");
    transfer.Transfer(lightmapFactor, "lightmapFactor");
    transfer.Transfer(renderMode, "renderMode");
    transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
}
ORBEL_TERRAIN_RECORD_TRANSFERS(DetailPrototype)

template<class TransferFunction>
void DetailDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Patches, "m_Patches");
    transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.Transfer(m_RandomRotations, "m_RandomRotations");
    // The stored name has no "m_" in front, unlike its neighbours; it belongs to the data layout,
    // not to the field's naming.
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    // The trees live in the tree database but are stored inside this record, so m_Trees must be
    // set before any transfer runs.
    transfer.Transfer(m_Trees->GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_Trees->GetTreePrototypes(), "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}
ORBEL_TERRAIN_RECORD_TRANSFERS(DetailDatabase)

DetailDatabase::~DetailDatabase()
{
    Clear();
}

// Checks the sizes that the other methods index by without checking again. On failure problem
// points to a fixed text, and on success it is null.
bool DetailDatabase::IsConsistent(const char*& problem) const
{
    problem = nullptr;
    // The limits a script's resolution setter keeps to.
    if (m_PatchCount < 0 || m_PatchCount > kMaxPatchCount || m_Patches.size() != size_t(m_PatchCount) * size_t(m_PatchCount))
        problem = "the detail patches are not patch count x patch count";
    else if (m_PatchSamples < 8 || m_PatchSamples > 1000)
        problem = "the detail samples per patch are outside 8 to 1000";
    // A negative sample count would turn into a huge size_t, so it is raised to 0 before the
    // multiplication.
    const size_t slotSize = size_t(std::max(m_PatchSamples, 0)) * size_t(std::max(m_PatchSamples, 0));
    for (size_t i = 0; problem == nullptr && i < m_Patches.size(); ++i)
    {
        const DetailPatch& patch = m_Patches[i];
        // With 16 samples a side a slot is 256 bytes, so a patch with two layers must hold exactly
        // 512.
        if (patch.numberOfObjects.size() != patch.layerIndices.size() * slotSize)
            problem = "a detail patch's layers do not hold samples x samples counts each";
        for (uint8_t layer : patch.layerIndices)
            if (layer >= m_DetailPrototypes.size())
                problem = "a detail patch names a prototype past the list";
    }
    return problem == nullptr;
}

// The count drops to 0 together with the patches, because the lookups test their coordinates
// against m_PatchCount alone before indexing m_Patches.
void DetailDatabase::ClearPatches()
{
    m_Patches.clear();
    m_PatchCount = 0;
}

void DetailDatabase::Clear()
{
    m_Patches.clear();
    m_DetailPrototypes.clear();
    m_RandomRotations.clear();
    m_PreloadTextureAtlasData.clear();
    m_AtlasRects.clear();
    // Both atlases belong to this database. m_Atlas is the one in use, held by reference, while
    // m_PreloadedAtlas is a plain pointer to one that RefreshPrototypes has not yet taken over, so
    // it has to be deleted separately.
    DeleteObjectNow(m_Atlas.Resolve());
    m_Atlas = PPtr<Texture2D>();
    if (m_PreloadedAtlas != nullptr)
        DeleteObjectNow(m_PreloadedAtlas);
    m_PreloadedAtlas = nullptr;
}

namespace
{
// The patches a rectangle of samples touches, with the covered local ranges; patches whose
// range is empty in either axis are skipped.
template<class Visit>
void ForEachCoveredPatch(int patchCount, int samples, int x, int z, int width, int height, Visit visit)
{
    if (patchCount <= 0)
        return;
    const int last = patchCount - 1;
    // Take 16 samples a patch, x = 10 and width = 10: patches 0 and 1 are visited, with local
    // ranges 10 to 16 and 0 to 4, the ends excluded. When the rectangle ends exactly on a border,
    // the division names one patch too many; its range comes out as 0 to 0 and the test below
    // drops it.
    const int px0 = std::clamp(x / samples, 0, last), px1 = std::clamp((x + width) / samples, 0, last);
    const int pz0 = std::clamp(z / samples, 0, last), pz1 = std::clamp((z + height) / samples, 0, last);
    for (int pz = pz0; pz <= pz1; ++pz)
        for (int px = px0; px <= px1; ++px)
        {
            const int lx0 = std::clamp(x - px * samples, 0, samples - 1), lx1 = std::clamp(x + width - px * samples, 0, samples);
            const int lz0 = std::clamp(z - pz * samples, 0, samples - 1), lz1 = std::clamp(z + height - pz * samples, 0, samples);
            if (lx0 < lx1 && lz0 < lz1)
                visit(px + pz * patchCount, px, pz, lx0, lx1, lz0, lz1);
        }
}

// A slot is a layer's position in layerIndices and also the number of its block in
// numberOfObjects: slot 2 with 16 samples a side starts at byte 512. Gives -1 when the patch does
// not use the prototype.
int FindSlot(const DetailPatch& patch, int prototype)
{
    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
        if (patch.layerIndices[slot] == prototype)
            return int(slot);
    return -1;
}

// An empty vertex list marks a prototype as unusable: ProducesInMode then skips it, while its
// place in the list, and so the layer numbers, stay as they are.
void ClearSourceMesh(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.normals.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// A mesh prototype's source: the object's one-material renderer and its mesh filter's mesh with
// positions, first texture coordinates and triangles. False when any of these is missing.
bool BuildMeshSource(DetailPrototype& prototype, GameObject& object)
{
    Renderer* renderer = object.GetComponent<Renderer>();
    MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (renderer == nullptr || renderer->GetMaterialCount() != 1 || renderer->GetMaterial(0).Resolve() == nullptr || filter == nullptr)
        return false;
    Mesh* mesh = filter->GetSharedMesh().Resolve();
    if (mesh == nullptr || mesh->GetVertexCount() == 0 || (mesh->GetAvailableChannels() & kVertexChannelMaskTexCoord0) == 0)
        return false;
    MeshIndexList indices;
    mesh->GetTriangles(indices);
    if (indices.empty())
        return false;
    const size_t count = mesh->GetVertexCount();
    // The getters below write through raw pointers, so the arrays need their full length first.
    // Missing colours become white and missing normals point up, which keeps the four arrays
    // parallel for WriteInstance.
    prototype.vertices.resize(count);
    prototype.normals.resize(count);
    prototype.uvs.resize(count);
    prototype.colors.resize(count);
    mesh->GetVertices(prototype.vertices.data());
    mesh->GetUv(0, prototype.uvs.data());
    if ((mesh->GetAvailableChannels() & kVertexChannelMaskColor) != 0)
        mesh->GetColors32(prototype.colors.data());
    else
        std::fill(prototype.colors.begin(), prototype.colors.end(), ColorRGBA32{255, 255, 255, 255});
    if ((mesh->GetAvailableChannels() & kVertexChannelMaskNormal) != 0)
        mesh->GetNormals(prototype.normals.data());
    else
        std::fill(prototype.normals.begin(), prototype.normals.end(), Vector3f{0.0f, 1.0f, 0.0f});
    prototype.triangles.assign(indices.begin(), indices.end());
    return true;
}

// A grass prototype's source: a unit quad standing on its bottom edge, darker and clear below.
void BuildGrassSource(DetailPrototype& prototype)
{
    // The corner order, bottom left, top left, top right, bottom right, must match the corners
    // table in WriteInstance, which replaces these positions in render mode 0 but keeps the
    // colours, uvs and triangles.
    prototype.vertices = {{-0.5f, 0.0f, 0.0f}, {-0.5f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    prototype.colors = {{160, 160, 160, 0}, {255, 255, 255, 255}, {255, 255, 255, 255}, {160, 160, 160, 0}};
    prototype.uvs = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    prototype.triangles = {0, 1, 2, 2, 3, 0};
    // Left empty on purpose of the later step: WriteInstance takes an upright normal when a
    // prototype has none.
    prototype.normals.clear();
}
} // namespace

// Replaces the grid with empty patches, so the counts painted so far are lost.
void DetailDatabase::SetDetailResolution(int resolution, int resolutionPerPatch)
{
    if (resolutionPerPatch < 1)
    {
        ErrorString("The detail resolution per patch must be at least 1");
        return;
    }
    // The division drops the remainder: a resolution of 100 with 16 per patch gives 6 patches and
    // 96 samples a side. It uses the value as passed, before the clamp on the next line, so 100
    // with 4 per patch gives 25 patches of 8 samples.
    m_PatchCount = std::clamp(resolution / resolutionPerPatch, 0, 10000);
    m_PatchSamples = std::clamp(resolutionPerPatch, 8, 1000);
    m_Patches.clear();
    m_Patches.resize(size_t(m_PatchCount) * size_t(m_PatchCount));
}

void DetailDatabase::ResetDirtyDetails()
{
    for (DetailPatch& patch : m_Patches)
        patch.dirty = false;
}

// Returns how many prototypes occur and writes their indices in ascending order. With a null out
// it only counts, so a caller can size its buffer first; the number of prototypes is the upper
// bound. The test is per patch: a layer used elsewhere in a touched patch is reported even if its
// counts inside the rectangle are 0.
int DetailDatabase::GetSupportedLayers(int x, int z, int width, int height, int* out) const
{
    if (m_PatchCount <= 0)
    {
        ErrorString("Terrain has zero detail resolution");
        return 0;
    }
    std::vector<bool> present(m_DetailPrototypes.size(), false);
    ForEachCoveredPatch(m_PatchCount, m_PatchSamples, x, z, width, height, [&](int index, int, int, int, int, int, int) {
        // The prototype list can be replaced by a shorter one while the patches keep their layer
        // numbers, hence the range test.
        for (uint8_t layer : m_Patches[size_t(index)].layerIndices)
            if (layer < present.size())
                present[layer] = true;
    });
    int count = 0;
    for (size_t prototype = 0; prototype < present.size(); ++prototype)
        if (present[prototype])
        {
            if (out != nullptr)
                out[count] = int(prototype);
            ++count;
        }
    return count;
}

// Writes only the cells of patches that use the prototype. The others keep what out held, so the
// caller must pass a buffer already filled with zeros to read them as empty.
void DetailDatabase::GetLayer(int x, int z, int width, int height, int prototype, int* out) const
{
    if (m_PatchCount <= 0)
    {
        ErrorString("Terrain has zero detail resolution");
        return;
    }
    const int S = m_PatchSamples;
    ForEachCoveredPatch(m_PatchCount, S, x, z, width, height, [&](int index, int px, int pz, int lx0, int lx1, int lz0, int lz1) {
        const DetailPatch& patch = m_Patches[size_t(index)];
        const int slot = FindSlot(patch, prototype);
        if (slot < 0)
            return;
        const uint8_t* samples = patch.numberOfObjects.data() + size_t(slot) * size_t(S) * size_t(S);
        // Turns a patch cell back into a place in the rectangle: with S = 16, x = 10 and width =
        // 10, cell 0 of patch 1 goes to column 16 - 10 = 6.
        for (int lz = lz0; lz < lz1; ++lz)
            for (int lx = lx0; lx < lx1; ++lx)
                out[(px * S + lx - x) + width * (pz * S + lz - z)] = samples[lz * S + lx];
    });
}

void DetailDatabase::SetLayers(int x, int z, int width, int height, int prototype, const int* values)
{
    if (prototype < 0 || prototype >= int(m_DetailPrototypes.size()))
    {
        ErrorString("Detail index out of bounds in DetailDatabase.SetLayers");
        return;
    }
    if (m_PatchCount <= 0)
    {
        ErrorString("Terrain has zero detail resolution");
        return;
    }
    const int S = m_PatchSamples;
    const size_t slotSize = size_t(S) * size_t(S);
    ForEachCoveredPatch(m_PatchCount, S, x, z, width, height, [&](int index, int px, int pz, int lx0, int lx1, int lz0, int lz1) {
        DetailPatch& patch = m_Patches[size_t(index)];
        int slot = FindSlot(patch, prototype);
        // The first write of a layer to a patch appends a zeroed block. The samples pointer is
        // taken only afterwards, since the resize may move the array.
        if (slot < 0)
        {
            slot = int(patch.layerIndices.size());
            patch.layerIndices.push_back(uint8_t(prototype));
            patch.numberOfObjects.resize(patch.numberOfObjects.size() + slotSize, 0);
        }
        uint8_t* samples = patch.numberOfObjects.data() + size_t(slot) * slotSize;
        for (int lz = lz0; lz < lz1; ++lz)
            for (int lx = lx0; lx < lx1; ++lx)
            {
                // Counts are stored in a byte: -3 becomes 0 and 300 becomes 255. Only a value that
                // really changes marks the patch dirty.
                const uint8_t value = uint8_t(std::clamp(values[(px * S + lx - x) + width * (pz * S + lz - z)], 0, 255));
                if (samples[lz * S + lx] != value)
                {
                    samples[lz * S + lx] = value;
                    patch.dirty = true;
                }
            }
        // Looks at the whole block, not just the rectangle. A layer with no objects left gives up
        // both its index and its block, which keeps the two arrays in step and lets IsPatchEmpty
        // judge by size alone. Later layers move down one slot.
        if (std::all_of(samples, samples + slotSize, [](uint8_t v) { return v == 0; }))
        {
            patch.layerIndices.erase(patch.layerIndices.begin() + slot);
            patch.numberOfObjects.erase(patch.numberOfObjects.begin() + std::ptrdiff_t(size_t(slot) * slotSize),
                                        patch.numberOfObjects.begin() + std::ptrdiff_t(size_t(slot + 1) * slotSize));
        }
    });
    // The dirty flags last only for this call: users that want to know which patches changed must
    // ask IsPatchDirty while being notified, as the flags are cleared right after.
    NotifyUsers(TerrainData::kDetailsChanged);
    ResetDirtyDetails();
}

// Rebuilds the sources and the atlas before telling the users, so that a mesh they request in
// response already uses the new prototypes. The patches and their layer numbers are left alone.
void DetailDatabase::SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes)
{
    m_DetailPrototypes = prototypes;
    RefreshPrototypes();
    NotifyUsers(TerrainData::kFlushEverything);
}

void DetailDatabase::NotifyUsers(int flags)
{
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(flags);
}

namespace
{
// Maps a prototype's texture coordinates into its atlas rectangle.
void MapIntoRect(DetailPrototype& prototype, const Rectf& rect)
{
    for (Vector2f& uv : prototype.uvs)
        uv = Vector2f{rect.x + uv.x * rect.width, rect.y + uv.y * rect.height};
}

// One texture with a nonzero stored colour space decides for the whole atlas. Null entries are
// passed over, and an empty list gives 0.
int AtlasColorSpace(const std::vector<Texture2D*>& textures)
{
    for (Texture2D* texture : textures)
        if (texture != nullptr && texture->GetStoredColorSpace() != 0)
            return 1;
    return 0;
}

constexpr int kAtlasHideFlags = 13;
constexpr int kClampWrap = 1;
constexpr int kMaxAtlasSize = 2048;
} // namespace

void DetailDatabase::RefreshPrototypes()
{
    // Entry i belongs to prototype i throughout, in this list as in m_AtlasRects; a prototype
    // without a usable texture keeps a null entry so that the later ones do not shift.
    std::vector<Texture2D*> textures(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        bool built = false;
        if (prototype.usePrototypeMesh != 0)
        {
            GameObject* object = prototype.prototype.Resolve();
            built = object != nullptr && BuildMeshSource(prototype, *object);
            // BuildMeshSource has returned true only if the renderer and its single material
            // exist, so the renderer needs no second test. A main texture that is not a Texture2D
            // leaves the entry null.
            if (built)
                if (Material* material = object->GetComponent<Renderer>()->GetMaterial(0).Resolve())
                    textures[i] = dynamic_cast<Texture2D*>(material->GetTexture(FastPropertyName("_MainTex")));
        }
        else if (Texture2D* texture = prototype.prototypeTexture.Resolve())
        {
            BuildGrassSource(prototype);
            textures[i] = texture;
            built = true;
        }
        if (!built)
            ClearSourceMesh(prototype);
    }

    // An atlas packed while loading: registered here, on the main thread, with its rectangles.
    if (m_PreloadedAtlas != nullptr)
    {
        Texture2D* atlas = m_PreloadedAtlas;
        m_PreloadedAtlas = nullptr;
        DeleteObjectNow(m_Atlas.Resolve());
        atlas->AssignNewInstanceID();
        atlas->SetHideFlags(kAtlasHideFlags);
        atlas->SetWrapMode(kClampWrap);
        // These rectangles follow the order of m_PreloadTextureAtlasData, so entry i there has to
        // be the texture of prototype i. The two lists may differ in length, and the loop stops at
        // the shorter.
        for (size_t i = 0; i < m_DetailPrototypes.size() && i < m_AtlasRects.size(); ++i)
            MapIntoRect(m_DetailPrototypes[i], m_AtlasRects[i]);
        atlas->OnLoadedOrCreated(0);
        m_Atlas = atlas;
        m_IsDirty = false;
        return;
    }

    Texture2D* atlas = m_Atlas.Resolve();
    // The atlas is created once and repacked on later refreshes, so m_Atlas keeps naming the same
    // object. Its 2 x 2 start size leaves a valid texture even when there are no prototypes and
    // the packing is skipped.
    if (atlas == nullptr)
    {
        atlas = CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
        atlas->SetHideFlags(kAtlasHideFlags);
        atlas->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipmapMask, 1);
        atlas->SetWrapMode(kClampWrap);
        m_Atlas = atlas;
    }
    atlas->SetStoredColorSpaceNoApply(AtlasColorSpace(textures));
    m_AtlasRects.assign(m_DetailPrototypes.size(), Rectf{0.0f, 0.0f, 0.0f, 0.0f});
    if (!textures.empty())
        PackTextures(*atlas, kMaxAtlasSize, int(textures.size()), textures.data(), m_AtlasRects.data(), 0, true, false);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
        MapIntoRect(m_DetailPrototypes[i], m_AtlasRects[i]);
    m_IsDirty = false;
}

// Packs the atlas during loading and leaves it in m_PreloadedAtlas, without the steps that
// RefreshPrototypes does on the main thread. If one texture cannot be resolved it gives up before
// creating anything, and RefreshPrototypes packs an atlas itself unless an earlier one is still
// waiting.
void DetailDatabase::PreparePreloadedAtlas()
{
    if (m_PreloadTextureAtlasData.empty())
        return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& entry : m_PreloadTextureAtlasData)
    {
        Texture2D* texture = entry.Resolve();
        if (texture == nullptr)
            return;
        textures.push_back(texture);
    }
    Texture2D* atlas = static_cast<Texture2D*>(ProduceObjectOfClass<Texture2D>(kMemBaseObject, kCreateObjectFromLoadingThread));
    if (atlas == nullptr)
        return;
    atlas->Reset();
    atlas->SetStoredColorSpaceNoApply(AtlasColorSpace(textures));
    m_AtlasRects.assign(textures.size(), Rectf{0.0f, 0.0f, 0.0f, 0.0f});
    PackTextures(*atlas, kMaxAtlasSize, int(textures.size()), textures.data(), m_AtlasRects.data(), 0, false, false);
    // An earlier atlas that was not taken over has no other owner, so it is deleted before its
    // pointer is replaced.
    if (m_PreloadedAtlas != nullptr)
        DeleteObjectNow(m_PreloadedAtlas);
    m_PreloadedAtlas = atlas;
}

// Places outside the grid count as empty. Inside, having no counts at all means empty, because
// SetLayers removes blocks that are all zero.
bool DetailDatabase::IsPatchEmpty(int x, int z) const
{
    if (x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return true;
    return m_Patches[size_t(x + z * m_PatchCount)].numberOfObjects.empty();
}

bool DetailDatabase::IsPatchDirty(int x, int z) const
{
    if (x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return false;
    return m_Patches[size_t(x + z * m_PatchCount)].dirty;
}

namespace
{
// The standard 8 x 8 ordered-dither index matrix; a cell's threshold is its entry + 1 (1..64).
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// Offsets run from 0.5/64 to 63.5/64, always below 1, so int(value + offset) rounds a fraction up
// in a matching share of the cells. For one object at density 0.5, the 32 cells of each 8 x 8 tile
// with an entry of 32 or more keep it and the others drop it; whole values are unchanged.
float DitherOffset(int cx, int cz)
{
    return (float(kBayer[cz & 7][cx & 7] + 1) - 0.5f) / 64.0f;
}

// A generator draw as a float in [0, 1].
float NextUnitFloat(Xorshift128& random)
{
    return float(random.Next() & 0x7FFFFFu) / 8388607.0f;
}

uint8_t ToByte(float c)
{
    return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Multiplies two bytes with a shift instead of a division by 255. The + 1 makes 255 leave the
// other factor unchanged: (256 * 160) >> 8 = 160, while 0 always gives 0, so the clear bottom of a
// grass quad stays clear.
ColorRGBA32 TintVertex(ColorRGBA32 prototype, ColorRGBA32 instance)
{
    auto channel = [](uint8_t i, uint8_t p) { return uint8_t(((int(i) + 1) * int(p)) >> 8); };
    return {channel(instance.r, prototype.r), channel(instance.g, prototype.g), channel(instance.b, prototype.b),
            channel(instance.a, prototype.a)};
}

// Whether the prototype yields objects in the mode: it has a source mesh, and in the
// billboard mode no more vertices than the four corners the mode has offsets for.
bool ProducesInMode(const DetailPrototype& prototype, int renderMode)
{
    if (prototype.renderMode != renderMode || prototype.vertices.empty())
        return false;
    return renderMode != 0 || prototype.vertices.size() <= 4;
}

// The vertex arrays run in parallel, one entry per vertex, except tangents, which is filled in
// render mode 0 only, as are the two largest sizes. Indices are 16 bits wide, so the number of
// positions must stay within that range.
struct PatchMeshArrays
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uv0;
    std::vector<Vector2f> uv1;
    std::vector<uint16_t> indices;
    float largestHeight = 0.0f;
    float largestHalfWidth = 0.0f;
};

// Writes one object of the prototype at (u, v) of the terrain: its vertices by render mode,
// colours tinted by the noise-chosen colour, its indices and (u, v) as second coordinate.
void WriteInstance(PatchMeshArrays& out, const DetailPrototype& prototype, int renderMode, const Heightmap& heightmap,
                   const Vector3f& terrainSize, float u, float v, Xorshift128& random)
{
    const int n = int(prototype.vertices.size());
    const Vector3f position{u * terrainSize.x, heightmap.GetInterpolatedHeight(u, v), v * terrainSize.z};
    // Noise at the world position gives the weight w, so neighbouring objects look alike: -0.69
    // maps to 0 and 0.793 to 1. A weight of 1 means the healthy colour and the largest size, 0 the
    // dry colour and the smallest. Widths of 1 to 2 at w = 0.25 give 1.25.
    const float w = (PerlinNoise(prototype.noiseSpread * position.x, prototype.noiseSpread * position.z) + 0.69f) / 1.483f;
    const ColorRGBAf& h = prototype.healthyColor;
    const ColorRGBAf& d = prototype.dryColor;
    const ColorRGBA32 color{ToByte(h.r * w + d.r * (1 - w)), ToByte(h.g * w + d.g * (1 - w)), ToByte(h.b * w + d.b * (1 - w)),
                            ToByte(h.a * w + d.a * (1 - w))};
    // Taken before any vertex is added: the prototype's indices count from 0 and are shifted by
    // this much at the end.
    const uint16_t first = uint16_t(out.positions.size());
    if (renderMode == 0)
    {
        const float width = prototype.minWidth + (prototype.maxWidth - prototype.minWidth) * w;
        const float height = prototype.minHeight + (prototype.maxHeight - prototype.minHeight) * w;
        out.largestHeight = std::max(out.largestHeight, height);
        out.largestHalfWidth = std::max(out.largestHalfWidth, width * 0.5f);
        // In mode 0 the vertices of an object share its foot position, and the tangent's x and y
        // carry each one's offset from there. The table has four entries, which is why
        // ProducesInMode refuses larger sources.
        const Vector2f corners[4] = {{-width / 2, 0.0f}, {-width / 2, height}, {width / 2, height}, {width / 2, 0.0f}};
        const Vector3f normal = heightmap.GetInterpolatedNormal(u, v);
        for (int i = 0; i < n; ++i)
        {
            out.positions.push_back(position);
            out.tangents.push_back(Vector4f{corners[i].x, corners[i].y, 0.0f, 0.0f});
            out.normals.push_back(normal);
        }
    }
    else
    {
        // A random turn about the vertical axis. This draw comes after the two for the position,
        // so the order of draws is part of what fixes the objects in a cell.
        const float a = NextUnitFloat(random) * 2.0f * float(M_PI);
        const Quaternionf rotation{0.0f, std::sin(a / 2), 0.0f, std::cos(a / 2)};
        const float ws = prototype.minWidth * (1.0f - w) + prototype.maxWidth * w;
        const float hs = prototype.minHeight * (1.0f - w) + prototype.maxHeight * w;
        Matrix4x4f matrix;
        matrix.MakePositionRotationScale(position, rotation, Vector3f{ws, hs, ws});
        const Vector3f terrainNormal = renderMode == 2 ? heightmap.GetInterpolatedNormal(u, v) : Vector3f{0, 1, 0};
        for (int i = 0; i < n; ++i)
        {
            out.positions.push_back(matrix.MultiplyPoint3(prototype.vertices[size_t(i)]));
            if (renderMode == 2)
                out.normals.push_back(terrainNormal);
            else
                // A grass quad has no normals of its own: it stands upright.
                out.normals.push_back(
                    RotateVectorByQuat(rotation, prototype.normals.empty() ? Vector3f{0, 1, 0} : prototype.normals[size_t(i)]));
        }
    }
    for (int i = 0; i < n; ++i)
    {
        out.colors.push_back(TintVertex(prototype.colors[size_t(i)], color));
        out.uv0.push_back(prototype.uvs[size_t(i)]);
        out.uv1.push_back(Vector2f{u, v});
    }
    for (uint16_t index : prototype.triangles)
        out.indices.push_back(uint16_t(first + index));
}
} // namespace

// Builds a new mesh that the caller receives and the database does not keep. Returns null for a
// place outside the grid, for a patch whose counts are too short, and when nothing is to be drawn
// in this mode.
Mesh* DetailDatabase::CreatePatchMesh(int x, int z, const Vector3f& terrainSize, int renderMode, float density)
{
    if (x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return nullptr;
    const DetailPatch& patch = m_Patches[size_t(x + z * m_PatchCount)];
    const int S = m_PatchSamples;
    const int P = m_PatchCount;
    const size_t slotSize = size_t(S) * size_t(S);
    if (patch.numberOfObjects.size() < patch.layerIndices.size() * slotSize)
        return nullptr;

    // The layer slots whose prototype yields objects in this mode, in slot order.
    auto forEachSlot = [&](auto visit) {
        for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
            if (patch.layerIndices[slot] < m_DetailPrototypes.size())
                if (const DetailPrototype& prototype = m_DetailPrototypes[patch.layerIndices[slot]]; ProducesInMode(prototype, renderMode))
                    visit(int(slot), prototype, patch.numberOfObjects.data() + slot * slotSize, int(prototype.vertices.size()));
    };

    // Count first, with the cap, so that the arrays are sized once.
    int vertexCount = 0, indexCount = 0;
    forEachSlot([&](int, const DetailPrototype& prototype, const uint8_t* samples, int n) {
        int sum = 0;
        for (int cz = 0; cz < S; ++cz)
            for (int cx = 0; cx < S; ++cx)
                if (const int e = samples[cz * S + cx]; e > 0)
                    sum += int(density * float(e) + DitherOffset(cx, cz));
        // Only whole objects fit under the cap: with room for 10 more vertices and quads of 4, two
        // are counted. n is never 0 here, since ProducesInMode rejects empty sources.
        const int count = std::min(sum, (kMaxPatchVertices - vertexCount) / n);
        vertexCount += count * n;
        indexCount += count * int(prototype.triangles.size());
    });
    if (vertexCount == 0 || indexCount == 0)
        return nullptr;

    // Heights and normals come from the owner, so m_Owner must be set by the time a patch with
    // objects is built.
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    PatchMeshArrays out;
    out.positions.reserve(size_t(vertexCount));
    forEachSlot([&](int slot, const DetailPrototype& prototype, const uint8_t* samples, int n) {
        for (int cz = 0; cz < S; ++cz)
            for (int cx = 0; cx < S; ++cx)
            {
                const int e = samples[cz * S + cx];
                if (e <= 0)
                    continue;
                // Seeded per cell, so that a cell always holds the same objects.
                Xorshift128 random;
                // Patch, slot and cell all enter the seed: with P = 4, S = 16, patch (1, 2), slot
                // 0 and cell (3, 1) it is 6 * 1013 + 19 = 6097. Altering the formula moves every
                // object. As the draws restart in each cell, a higher density adds objects after
                // the earlier ones instead of moving them.
                random.Seed(uint32_t((P * x + z) * 1013) + uint32_t(slot * S * S + cz * S + cx));
                const int room = (kMaxPatchVertices - int(out.positions.size())) / n;
                // The room shrinks as vertices are added; at 0 the sum is just the offset, below
                // 1, and k is 0. For densities up to 1, k stays within the room.
                const int k = int(float(std::min(e, room)) * density + DitherOffset(cx, cz));
                for (int instance = 0; instance < k; ++instance)
                {
                    const float r1 = NextUnitFloat(random), r2 = NextUnitFloat(random);
                    // Patch start plus a random place within the cell, as a fraction of the
                    // terrain: with P = 4, S = 16, x = 1, cx = 8 and r1 = 0.5 it is 0.25 + 8.5 /
                    // 64 = 0.3828125.
                    const float u = float(x) / float(P) + (float(cx) + r1) / float(P * S);
                    const float v = float(z) / float(P) + (float(cz) + r2) / float(P * S);
                    WriteInstance(out, prototype, renderMode, heightmap, terrainSize, u, v, random);
                }
            }
    });
    if (out.positions.empty() || out.indices.empty())
        return nullptr;

    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    mesh->SetHideFlags(13);
    mesh->Clear(false);
    const uint32_t count = uint32_t(out.positions.size());
    mesh->SetVertices(out.positions.data(), count);
    mesh->SetNormals(out.normals.data(), count);
    mesh->SetColors32(out.colors.data(), count);
    mesh->SetUv(0, out.uv0.data(), count);
    mesh->SetUv(1, out.uv1.data(), count);
    // The other modes leave the tangent array empty, so there are not count entries to read.
    if (renderMode == 0)
        mesh->SetTangents(out.tangents.data(), count);
    mesh->SetIndices(out.indices.data(), uint32_t(out.indices.size()), 0, kTopologyTriangles, Mesh::kIndices16Bit);
    mesh->RecalculateBounds();
    if (renderMode == 0)
    {
        // Every vertex sits at its object's foot: the bounds grow to hold the quads' corners.
        AABB bounds = mesh->GetBounds();
        const float H = out.largestHeight, W = out.largestHalfWidth;
        // Raising centre and half height by the same H / 2 keeps the bottom and lifts the top by
        // H: feet at 10 with H = 2 give 10 to 12. Sideways both axes grow by the larger of half
        // width and height.
        bounds.m_Center.y += H / 2;
        bounds.m_Extent.y += H / 2;
        bounds.m_Extent.x += std::max(W, H);
        bounds.m_Extent.z += std::max(W, H);
        mesh->SetBounds(bounds);
    }
    return mesh;
}
