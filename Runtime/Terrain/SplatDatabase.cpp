#include "Terrain/SplatDatabase.h"

#include "Terrain/TerrainTransfer.h"

#include <algorithm>

template<class TransferFunction>
void SplatPrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(normalMap, "normalMap");
    transfer.Transfer(tileSize, "tileSize");
    transfer.Transfer(tileOffset, "tileOffset");
}
ORBEL_TERRAIN_RECORD_TRANSFERS(SplatPrototype)

template<class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    if constexpr (TransferFunction::IsReading())
    {
        // Stored resolutions get the setters' clamp.
        m_AlphamapResolution = std::clamp<int32_t>(m_AlphamapResolution, kMinResolution, kMaxResolution);
        m_BaseMapResolution = std::clamp<int32_t>(m_BaseMapResolution, kMinResolution, kMaxResolution);
    }
}
ORBEL_TERRAIN_RECORD_TRANSFERS(SplatDatabase)

void SplatDatabase::Clear()
{
    m_Splats.clear();
    m_AlphaTextures.clear();
}
