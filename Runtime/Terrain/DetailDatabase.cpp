#include "Terrain/DetailDatabase.h"

#include "Terrain/TerrainData.h"
#include "Terrain/TerrainTransfer.h"
#include "Terrain/TreeDatabase.h"

#include "Foundation/Logging/LogAssert.h"
#include "Meshes/Mesh.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Shaders/Material.h"

#include <algorithm>

template<class TransferFunction>
void DetailPatch::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bounds, "bounds");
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
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    transfer.Transfer(m_Trees->GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_Trees->GetTreePrototypes(), "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}
ORBEL_TERRAIN_RECORD_TRANSFERS(DetailDatabase)

bool DetailDatabase::IsConsistent(const char*& problem) const
{
    problem = nullptr;
    if (m_PatchCount < 0 || m_Patches.size() != size_t(m_PatchCount) * size_t(m_PatchCount))
        problem = "the detail patches are not patch count x patch count";
    return problem == nullptr;
}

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

int FindSlot(const DetailPatch& patch, int prototype)
{
    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
        if (patch.layerIndices[slot] == prototype)
            return int(slot);
    return -1;
}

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
    prototype.vertices = {{-0.5f, 0.0f, 0.0f}, {-0.5f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    prototype.colors = {{160, 160, 160, 0}, {255, 255, 255, 255}, {255, 255, 255, 255}, {160, 160, 160, 0}};
    prototype.uvs = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    prototype.triangles = {0, 1, 2, 2, 3, 0};
    prototype.normals.clear();
}
} // namespace

void DetailDatabase::SetDetailResolution(int resolution, int resolutionPerPatch)
{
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

int DetailDatabase::GetSupportedLayers(int x, int z, int width, int height, int* out) const
{
    if (m_PatchCount <= 0)
    {
        ErrorString("Terrain has zero detail resolution");
        return 0;
    }
    std::vector<bool> present(m_DetailPrototypes.size(), false);
    ForEachCoveredPatch(m_PatchCount, m_PatchSamples, x, z, width, height, [&](int index, int, int, int, int, int, int) {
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
                const uint8_t value = uint8_t(std::clamp(values[(px * S + lx - x) + width * (pz * S + lz - z)], 0, 255));
                if (samples[lz * S + lx] != value)
                {
                    samples[lz * S + lx] = value;
                    patch.dirty = true;
                }
            }
        if (std::all_of(samples, samples + slotSize, [](uint8_t v) { return v == 0; }))
        {
            patch.layerIndices.erase(patch.layerIndices.begin() + slot);
            patch.numberOfObjects.erase(patch.numberOfObjects.begin() + std::ptrdiff_t(size_t(slot) * slotSize),
                                        patch.numberOfObjects.begin() + std::ptrdiff_t(size_t(slot + 1) * slotSize));
        }
    });
    NotifyUsers(TerrainData::kDetailsChanged);
    ResetDirtyDetails();
}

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

void DetailDatabase::RefreshPrototypes()
{
    for (DetailPrototype& prototype : m_DetailPrototypes)
    {
        bool built = false;
        if (prototype.usePrototypeMesh != 0)
        {
            GameObject* object = prototype.prototype.Resolve();
            built = object != nullptr && BuildMeshSource(prototype, *object);
        }
        else if (prototype.prototypeTexture.Resolve() != nullptr)
        {
            BuildGrassSource(prototype);
            built = true;
        }
        if (!built)
            ClearSourceMesh(prototype);
    }
    m_IsDirty = false;
}
