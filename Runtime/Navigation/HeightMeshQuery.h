#pragma once

// The engine's height query: of a polygon's detail triangles and the terrains the mesh was baked
// over (through the core's terrain interface), the surface closest to the raised probe.

#include "Navigation/Tiles/NavHeightQuery.h"

#include "Foundation/Math/Vector3.h"
#include "Transfer/SerializeTraits.h"

#include <vector>

// A terrain the mesh was baked over: its position and its terrain data's instance ID.
struct HeightmapData
{
    // Stored as "position" and "terrainData" (a reference to any object).
    DECLARE_SERIALIZE(HeightmapData)
    Vector3f position;
    int terrainData;
};

class HeightMeshQuery : public dtHeightQuery
{
public:
    HeightMeshQuery() = default;
    // The records stay the caller's and must outlive the query.
    void Init(const std::vector<HeightmapData>* heightmaps, float verticalOffset);
    NavStatus GetHeight(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* height) const override;

private:
    const std::vector<HeightmapData>* m_Heightmaps = nullptr;
    float m_VerticalOffset = 0.0f;
};
