#include "Terrain/DetailDatabase.h"

#include "Terrain/TerrainTransfer.h"
#include "Terrain/TreeDatabase.h"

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
