/*
 * Finds the surface height at a point by testing two sources, the polygon's detail triangles and
 * the interpolated heights of the terrains given to Init. Each source keeps the height with the
 * smallest vertical distance to the raised probe, and the closer of the two wins. Until Init
 * supplies terrain records, only the detail triangles count.
 */
#include "Navigation/HeightMeshQuery.h"

#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PPtr.h"

#include <cmath>

void HeightMeshQuery::Init(const std::vector<HeightmapData>* heightmaps, float verticalOffset)
{
    m_Heightmaps = heightmaps;
    m_VerticalOffset = verticalOffset;
}

NavStatus HeightMeshQuery::GetHeight(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* height) const
{
    // Distances are measured from the raised point: with y 2 and an offset of 0.5, surfaces at 2.3
    // and 1.8 lie 0.2 and 0.7 away, so 2.3 wins.
    const float p[3] = {pos[0], pos[1] + m_VerticalOffset, pos[2]};

    bool detailFound = false;
    float detailHeight = p[1];
    float detailBest = INFINITY;
    // The index comes from the address, so poly must point into this tile's own polygon array.
    const int ip = int(poly - tile->polys);
    if (ip >= 0 && ip < tile->header->detailMeshCount)
    {
        const NavPolyDetail& dm = tile->detailMeshes[ip];
        for (int j = 0; j < dm.triCount; ++j)
        {
            const float* v[3];
            NavDetailTriangle(tile, poly, dm, j, v);
            float h;
            if (NavClosestHeightPointTriangle(p, v[0], v[1], v[2], h) && std::fabs(p[1] - h) < detailBest)
            {
                detailBest = std::fabs(p[1] - h);
                detailHeight = h;
                detailFound = true;
            }
        }
    }

    bool terrainFound = false;
    float terrainHeight = 0.0f;
    float terrainBest = INFINITY;
    ITerrainManager* terrains = GetTerrainInterface();
    if (m_Heightmaps && terrains)
    {
        const Vector3f probe{p[0], p[1], p[2]};
        for (const HeightmapData& record : *m_Heightmaps)
        {
            Object* data = ObjectFromInstanceIDAnyThread(record.terrainData);
            float h;
            if (data && terrains->GetInterpolatedHeight(data, record.position, probe, h) && std::fabs(h - p[1]) < terrainBest)
            {
                terrainBest = std::fabs(h - p[1]);
                terrainHeight = h;
                terrainFound = true;
            }
        }
    }

    // At equal distances the terrain wins over the detail mesh.
    if (terrainFound && (!detailFound || terrainBest <= detailBest))
    {
        *height = terrainHeight;
        return NavSuccess;
    }
    if (detailFound)
    {
        *height = detailHeight;
        return NavSuccess;
    }
    *height = pos[1];
    // The output then holds the input's own y, without the offset.
    return NavFailure;
}
