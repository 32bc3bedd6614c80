#pragma once

// Writes navigation tiles and tile sets in the tile library's stored layout from convex
// polygons given per tile: vertices are shared by position, internal edges and portal edges on
// the tile's border get their neighbour codes, each polygon gets a detail fan (or the tile is
// written without detail), a bounding-volume tree is built over the polygons, and off-mesh
// connections become two-vertex polygons after the ground polygons.

#include "Navigation/Tiles/NavTileFormat.h"

#include <array>
#include <cstdint>
#include <vector>

typedef std::array<float, 3> NavWriterPoint;

struct NavWriterPolygon
{
    std::vector<NavWriterPoint> verts; // 3 to 6, counter-clockwise seen from above (+y)
    uint8_t area = 0;
    // Pass flags; 0xFFFFFFFF means 1 << area.
    uint32_t flags = 0xFFFFFFFFu;
    // Detail vertices inside the polygon, fanned around the polygon's own first vertex after
    // the polygon's vertices (none: the polygon's own fan).
    std::vector<NavWriterPoint> detailVerts;
};

struct NavWriterConnection
{
    NavWriterPoint start{};
    NavWriterPoint end{};
    float radius = 0.5f;
    float costOverride = -1.0f;
    bool bidirectional = true;
    uint32_t userId = 0;
    uint8_t area = 0;
    uint16_t linkType = 0;
};

struct NavWriterTile
{
    int x = 0;
    int y = 0;
    int layer = 0;
    std::vector<NavWriterPolygon> polygons;
    std::vector<NavWriterConnection> connections;
    bool detail = true; // false: no detail meshes, tile flag bit 0
    bool tree = true;
    float walkableHeight = 2.0f;
    float walkableRadius = 0.5f;
    float walkableClimb = 0.4f;
    float quantFactor = 20.0f;
    int extraLinks = 0;
    uint32_t userValue = 0;
};

// How far a tile's vertices may lie from its lower corner on each axis (on y, from its lowest
// vertex): the tile's bounding-volume tree keeps its polygons' boxes as 16-bit steps of
// 1 / quantFactor from there.
float NavWriterTileReach(const NavWriterTile& tile);

class NavMeshWriter
{
public:
    explicit NavMeshWriter(const NavMeshParams& params) : m_Params(params) {}

    const NavMeshParams& GetParams() const { return m_Params; }
    // The reference a slot's tile has with the given salt, in the parameters' bit widths.
    uint32_t TileRef(int slot, uint32_t salt = 1) const;
    // The tile's box on the ground plane as its header stores it (x and z of its corners from the
    // origin and its column and row; y 0, its heights following from its vertices).
    void TileBox(const NavWriterTile& tile, float* bmin, float* bmax) const;
    // One tile's bytes.
    std::vector<uint8_t> WriteTile(const NavWriterTile& tile) const;
    // Entries of the set, in order: a tile in slot `entry index` with salt 1, or raw bytes.
    void AddTile(const NavWriterTile& tile);
    void AddEntry(uint32_t ref, std::vector<uint8_t> data);
    std::vector<uint8_t> Write() const;

private:
    NavMeshParams m_Params;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_Entries;
};
