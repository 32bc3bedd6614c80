#pragma once

// Small tile fixtures for the navigation tests: square cells of 10 x 10 world units from the
// origin, polygons given in x and z at one height.

#include "NavMeshWriter/NavMeshWriter.h"
#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"

#include <cstring>
#include <vector>

inline NavMeshParams TestParams(int maxTiles = 16, int maxPolys = 64)
{
    NavMeshParams params{};
    params.tileWidth = 10.0f;
    params.tileHeight = 10.0f;
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    return params;
}

// A rectangle x0..x1, z0..z1 at height y, in the winding the tile library expects.
inline NavWriterPolygon Rect(float x0, float z0, float x1, float z1, float y = 0.0f, uint8_t area = 0)
{
    NavWriterPolygon poly;
    poly.verts = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    poly.area = area;
    return poly;
}

// A tile whose one polygon covers its whole cell.
inline NavWriterTile CellTile(int x, int y, float height = 0.0f, int layer = 0)
{
    NavWriterTile tile;
    tile.x = x;
    tile.y = y;
    tile.layer = layer;
    tile.polygons.push_back(Rect(x * 10.0f, y * 10.0f, x * 10.0f + 10.0f, y * 10.0f + 10.0f, height));
    return tile;
}

// Ground x 0..3 and x 7..10 (z 0..10) in cell (0, 0), joined by an off-mesh connection from
// (2, 0, 5) to (8, 0, 5): polygons 0 and 1, the connection polygon 2.
inline NavWriterTile GapTileWithConnection()
{
    NavWriterTile tile;
    tile.polygons = {Rect(0, 0, 3, 10), Rect(7, 0, 10, 10)};
    NavWriterConnection con;
    con.start = {2, 0, 5};
    con.end = {8, 0, 5};
    tile.connections = {con};
    return tile;
}

// Patch stored words in written bytes.
inline void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}
inline void Put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value)
{
    std::memcpy(bytes.data() + offset, &value, 2);
}

// Tile data in its own aligned block, as the mesh wants it for AddTile.
inline unsigned char* AlignedCopy(const std::vector<uint8_t>& bytes)
{
    unsigned char* block = static_cast<unsigned char*>(NavAlloc(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

// Adds written tile bytes to a mesh that then owns the copy; the copy is freed on failure.
inline NavStatus AddTileBytes(dtNavMesh& mesh, const std::vector<uint8_t>& bytes, NavPolyRef restore = 0,
                              NavPolyRef* result = nullptr)
{
    unsigned char* block = AlignedCopy(bytes);
    const NavStatus status = mesh.AddTile(block, int(bytes.size()), NavTileFlagFreeData, restore, result);
    if (NavStatusFailed(status))
        NavFree(block);
    return status;
}

// Collects every polygon handed over.
class CollectAll : public dtQueryCallback
{
public:
    void Process(const dtMeshTile*, const NavPolyRef* refs, const NavPoly* const*, int count) override
    {
        ++calls;
        refs_.insert(refs_.end(), refs, refs + count);
    }
    std::vector<NavPolyRef> refs_;
    int calls = 0;
};

// The pool links of a polygon or run-time link of a slot, in list order.
inline std::vector<NavLink> PoolLinks(const dtNavMesh& mesh, int slot, NavPolyRef ref)
{
    std::vector<NavLink> links;
    for (const NavLink* l = mesh.GetFirstLink(slot, ref); l; l = mesh.GetNextLink(slot, l))
        links.push_back(*l);
    return links;
}

// The tile-data links of a polygon, in list order.
inline std::vector<NavLink> TileLinks(const dtMeshTile* tile, int poly)
{
    std::vector<NavLink> links;
    for (uint32_t l = tile->polys[poly].firstLink; l != kNavNullLink; l = tile->links[l].next)
        links.push_back(tile->links[l]);
    return links;
}
