#pragma once

// The working polygon mesh of tile carving: a tile's ground polygons in the tile's own frame,
// from which convex hulls are cut. Every polygon that meets a hull is replaced by convex pieces
// covering the rest of it; pieces are merged where that keeps them convex, degenerate polygons
// are dropped and the adjacency is rebuilt. Every new vertex lies on a 0.01 grid.

#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>

struct NavCarvePolygon
{
    // Per edge j (vertex j to j + 1): index + 1 of the polygon across, 0 for none.
    uint16_t neis[6];
    uint16_t verts[6];
    uint32_t vertCount;
    // 1 for a polygon made by carving, 0 for one loaded from the tile.
    uint32_t carved;
};

struct NavCarvePlane
{
    float normal[3];
    float d;
};

// A convex volume: a point p is inside when normal . p + d <= 0 for every plane.
struct NavCarveHull
{
    static const int kMaxPlanes = 12;
    NavCarvePlane planes[kMaxPlanes];
    int planeCount = 0;

    void AddPlane(const float* normal, const float* point);
};

// c on the 0.01 grid: the nearest multiple, halves going up.
float NavCarveSnap(float c);
// Counter-clockwise seen from above and not a sliver: the test every polygon of the working mesh
// passes (`points` holds `count` x, y, z triples).
bool NavCarveValidPolygon(const float* points, int count);

class NavCarveMesh
{
public:
    void Reserve(uint32_t vertexCount, uint32_t polygonCount);
    // Appends the point snapped to the grid; no welding.
    void AddVertex(const float* point);
    // A polygon with carved flag 0 and no neighbours.
    void AddPolygon(const uint16_t* verts, int count, uint32_t data);
    // Cuts the hulls in order; true when at least one polygon was cut.
    bool CarveHulls(const NavCarveHull* hulls, int hullCount);
    // Drops invalid polygons and rebuilds every neighbour index.
    void Finish();

    uint32_t GetVertexCount() const { return m_Verts.size() / 3; }
    const float* GetVertex(uint32_t i) const { return &m_Verts[i * 3]; }
    uint32_t GetPolygonCount() const { return m_Polys.size(); }
    const NavCarvePolygon& GetPolygon(uint32_t i) const { return m_Polys[i]; }
    uint32_t GetPolygonData(uint32_t i) const { return m_Data[i]; }

private:
    struct Piece
    {
        float points[6][3];
        int count;
    };
    // Cuts one hull out of polygon `index`; true when the polygon met it (and was replaced).
    bool CarvePolygon(uint32_t index, const NavCarveHull& hull);
    void SplitAroundHole(const float (*poly)[3], int polyCount, const float (*hole)[3], int holeCount,
                         dynamic_array<Piece>& pieces) const;
    static void MergePieces(dynamic_array<Piece>& pieces);
    void AddPiece(const Piece& piece, uint32_t data);
    // The index of a vertex exactly equal to p, appended when there is none; -1 when the
    // index range is full.
    int WeldVertex(const float* p);
    void RemovePolygon(uint32_t index);
    bool PolygonIsValid(const NavCarvePolygon& poly) const;

    dynamic_array<float> m_Verts;
    dynamic_array<NavCarvePolygon> m_Polys;
    dynamic_array<uint32_t> m_Data;
};
