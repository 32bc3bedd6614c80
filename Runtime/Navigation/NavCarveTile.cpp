/*
 * Rebuilds a navigation tile with obstacles cut out of its ground. CarveTile drives the work:
 * BuildHull turns each obstacle box into a set of planes grown by the agent's size, BuildCarveMesh
 * copies the tile's ground polygons into a working mesh, the mesh is cut, and BuildCarvedTileData
 * writes the result as one block that replaces the old tile. Hulls and working mesh share
 * coordinates relative to the tile's centre, so the same centre must go to all three steps. Each
 * working polygon carries the index of its source polygon, from which its layer and detail mesh
 * are taken at the end.
 */
#include "Navigation/NavMeshCarving.h"

#include "Navigation/Tiles/NavCarveMesh.h"
#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"

#include <cmath>
#include <cstring>

// Cutting obstacles out of one tile: hulls from the obstacles' boxes, the tile's ground in the
// working mesh, and the new tile written in the stored layout.

namespace
{
// While this is null, tile blocks come from NavAllocMayFail.
NavMeshCarving::TileAllocator gTileAllocator = nullptr;

// A box axis within 10 degrees of a world axis leaves that axis without bevel planes.
const float kBevelCosine = 0.9848077f;
// Portal edges lie within this of the tile's border.
const float kBorderTolerance = 0.01f;

bool AllFinite(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// The grown box's plane of outward normal `dir` through the box face at `face`: the agent's
// radius widens it sideways, its height extends it downward only.
void AddGrownPlane(NavCarveHull& hull, const float* dir, const float* face, float h, float r)
{
    // The shift follows the sign of each component, so the point moves to the grown box's corner
    // on that side. A slanted face therefore moves out by more than r: normal (0.707, 0, 0.707)
    // with r 1 shifts the plane by about 1.414.
    const float point[3] = {face[0] + (dir[0] < 0.0f ? -r : r), face[1] + (dir[1] < 0.0f ? -h : 0.0f),
                            face[2] + (dir[2] < 0.0f ? -r : r)};
    hull.AddPlane(dir, point);
}

unsigned char* AllocateTileData(size_t size)
{
    return static_cast<unsigned char*>(gTileAllocator ? gTileAllocator(size) : NavAllocMayFail(size));
}

// Code for an edge without a neighbour in the tile: the external link flag plus 0, 2, 4 or 6 for
// the border at maximum x, maximum z, minimum x or minimum z, and 0 for an edge inside. Both ends
// must lie near the same border, so an edge that only touches it is no portal. The points must be
// in world space like the header's bounds.
uint16_t PortalCode(const float* a, const float* b, const NavTileHeader& header)
{
    auto near = [](float v, float border) { return std::fabs(v - border) <= kBorderTolerance; };
    if (near(a[0], header.bmax[0]) && near(b[0], header.bmax[0]))
        return kNavExtLink | 0;
    if (near(a[2], header.bmax[2]) && near(b[2], header.bmax[2]))
        return kNavExtLink | 2;
    if (near(a[0], header.bmin[0]) && near(b[0], header.bmin[0]))
        return kNavExtLink | 4;
    if (near(a[2], header.bmin[2]) && near(b[2], header.bmin[2]))
        return kNavExtLink | 6;
    return 0;
}
} // namespace

void NavMeshCarving::SetTileAllocator(TileAllocator allocator)
{
    gTileAllocator = allocator;
}

// Takes a column-major matrix with the axes in its first three columns and the position at 12 to
// 14, half sizes in extents, and world bounds as minimum then maximum. Returns false for input
// that is not finite or for a collapsed axis. A finished hull has six planes from the box and up
// to six from the world bounds.
bool NavMeshCarving::BuildHull(NavCarveHull& hull, const float* matrix, const float* extents, const float* bounds,
                               const float* centre, float h, float r)
{
    hull.planeCount = 0;
    if (!AllFinite(matrix, 16) || !AllFinite(extents, 3) || !AllFinite(bounds, 6))
        return false;
    float axis[3][3];
    float unit[3][3];
    for (int k = 0; k < 3; ++k)
    {
        const float* column = matrix + 4 * k;
        const float lengthSq = column[0] * column[0] + column[1] * column[1] + column[2] * column[2];
        // Refuses axes shorter than 0.0001, whose direction could not be had by the division
        // below.
        if (lengthSq < 1e-8f)
            return false;
        const float length = std::sqrt(lengthSq);
        for (int a = 0; a < 3; ++a)
        {
            // Direction and half length are kept apart, so a scaled matrix works: column (0, 2, 0)
            // with extent 1.5 gives unit (0, 1, 0) and axis (0, 3, 0).
            unit[k][a] = column[a] / length;
            axis[k][a] = column[a] * extents[k];
        }
    }
    const float p[3] = {matrix[12] - centre[0], matrix[13] - centre[1], matrix[14] - centre[2]};
    for (int k = 0; k < 3; ++k)
    {
        const float inward[3] = {-unit[k][0], -unit[k][1], -unit[k][2]};
        const float low[3] = {p[0] - axis[k][0], p[1] - axis[k][1], p[2] - axis[k][2]};
        const float high[3] = {p[0] + axis[k][0], p[1] + axis[k][1], p[2] + axis[k][2]};
        AddGrownPlane(hull, inward, low, h, r);
        AddGrownPlane(hull, unit[k], high, h, r);
    }
    // World axes no box axis follows closely get planes from the world bounds.
    const float grow[3] = {r, h, r};
    // These planes trim the long corners that moving slanted faces outward creates. A box of half
    // size 1 turned 45 degrees about y reaches x 1.414; with r 1 its grown corner would reach
    // 3.414, and the plane here holds it to 2.414.
    for (int w = 0; w < 3; ++w)
    {
        bool covered = false;
        for (int k = 0; k < 3; ++k)
            covered = covered || std::fabs(unit[k][w]) > kBevelCosine;
        if (covered)
            continue;
        float normal[3] = {0.0f, 0.0f, 0.0f};
        float point[3] = {0.0f, 0.0f, 0.0f};
        normal[w] = -1.0f;
        // Below, the vertical growth is h, which matches the lowered underside in AddGrownPlane.
        point[w] = bounds[w] - centre[w] - grow[w];
        hull.AddPlane(normal, point);
        normal[w] = 1.0f;
        // The top is not raised: the agent stands on the ground, not over the obstacle.
        point[w] = bounds[3 + w] - centre[w] + (w == 1 ? 0.0f : grow[w]);
        hull.AddPlane(normal, point);
    }
    return true;
}

// Fills the working mesh in coordinates relative to centre. The tile's vertices go in by tile
// order, because the polygons hand over their vertex indices unchanged. False only when there is
// no tile or the tile has no header.
bool NavMeshCarving::BuildCarveMesh(const dtMeshTile* tile, NavCarveMesh& mesh, const float* centre)
{
    if (!tile || !tile->header)
        return false;
    const NavTileHeader& header = *tile->header;
    mesh.Reserve(uint32_t(header.vertCount), uint32_t(header.polyCount));
    for (int i = 0; i < header.vertCount; ++i)
    {
        const float* v = &tile->verts[i * 3];
        const float local[3] = {v[0] - centre[0], v[1] - centre[1], v[2] - centre[2]};
        mesh.AddVertex(local);
    }
    // The index i travels along as the polygon's data; BuildCarvedTileData reads it back to find
    // the source polygon.
    for (int i = 0; i < header.polyCount; ++i)
    {
        const NavPoly& poly = tile->polys[i];
        // Ground only: connection polygons (and any byte from 64) are carried over apart.
        if (poly.areaAndType <= 63)
            mesh.AddPolygon(poly.verts, poly.vertCount, uint32_t(i));
    }
    return true;
}

namespace
{
// The detail mesh of one written polygon: a fan over a carved polygon's own vertices, else a copy
// of its source polygon's detail; in a tile without detail meshes the copied triangles index past
// the vertices the polygon gained or lost.
void WriteCarvedPolygonDetail(const dtMeshTile& oldTile, const NavPolyDetail* dm, bool fan, bool noDetail, int n, int sourceVertCount,
                              NavPolyDetail& detail, float* detailVerts, uint16_t* detailTris, uint32_t& vertBase, uint32_t& triBase)
{
    detail.vertBase = vertBase;
    detail.triBase = triBase;
    if (fan)
    {
        // The fan stores no vertices of its own, its indices 0 to n-1 being the polygon's
        // vertices; for the same reason vertBase does not advance.
        detail.vertBase = 0;
        detail.triCount = uint16_t(n - 2);
        for (int j = 0; j < n - 2; ++j)
        {
            // A polygon of 5 vertices gives (0,1,2), (0,2,3) and (0,3,4). The flags mark sides on
            // the polygon's outline: 4 for the side opposite vertex 0, 1 for the first triangle's
            // opening side, 16 for the last one's closing side. Here that makes 5, 4 and 20, and a
            // lone triangle gets 21.
            uint16_t* t = &detailTris[(triBase + j) * 4];
            t[0] = 0;
            t[1] = uint16_t(j + 1);
            t[2] = uint16_t(j + 2);
            t[3] = uint16_t(4 | (j == 0 ? 1 : 0) | (j == n - 3 ? 16 : 0));
        }
        triBase += uint32_t(n - 2);
        return;
    }
    if (!dm)
        return;
    detail.vertCount = dm->vertCount;
    detail.triCount = dm->triCount;
    std::memcpy(detailVerts + 3 * vertBase, oldTile.detailVerts + 3 * size_t(dm->vertBase), sizeof(float) * 3 * dm->vertCount);
    std::memcpy(detailTris + 4 * triBase, oldTile.detailTris + 4 * size_t(dm->triBase), sizeof(uint16_t) * 4 * dm->triCount);
    if (noDetail)
    {
        // Detail vertices are numbered after the polygon's own, so their indices move with its
        // vertex count: from 4 to 6 vertices the shift is 2, and index 4 becomes 6.
        const int shift = n - sourceVertCount;
        for (int t = 0; t < dm->triCount; ++t)
        {
            uint16_t* tri = &detailTris[(triBase + t) * 4];
            for (int k = 0; k < 3; ++k)
                tri[k] = uint16_t(tri[k] + shift);
            tri[3] = 0;
        }
    }
    vertBase += dm->vertCount;
    triBase += dm->triCount;
}
} // namespace

// Counts first, then allocates one zeroed block and fills it, so the counting loop and
// WriteCarvedPolygonDetail must choose between fan and copy by the same test. Returns null with
// size 0 when the block would be too large or cannot be allocated. The block becomes the caller's.
unsigned char* NavMeshCarving::BuildCarvedTileData(const NavCarveMesh& mesh, const dtMeshTile* oldTile, const float* centre,
                                                   int* size)
{
    *size = 0;
    const NavTileHeader& old = *oldTile->header;
    const int V = int(mesh.GetVertexCount());
    const int P = int(mesh.GetPolygonCount());
    const int E = old.offMeshConCount;
    const bool noDetail = (old.flags & kNavTileNoDetail) != 0;
    // The source polygon's detail mesh, when the old tile has one for it.
    auto sourceDetail = [&](int i) -> const NavPolyDetail* {
        const uint32_t source = mesh.GetPolygonData(uint32_t(i));
        return source < uint32_t(old.detailMeshCount) ? &oldTile->detailMeshes[source] : nullptr;
    };

    // L counts one link per polygon edge, DV the detail vertices and DT the detail triangles.
    int64_t L = 0, DV = 0, DT = 0;
    for (int i = 0; i < P; ++i)
    {
        const NavCarvePolygon& poly = mesh.GetPolygon(uint32_t(i));
        L += poly.vertCount;
        const NavPolyDetail* dm = sourceDetail(i);
        if (!noDetail && poly.carved)
            DT += poly.vertCount - 2;
        else if (dm)
        {
            DV += dm->vertCount;
            DT += dm->triCount;
        }
    }
    // This sum must list the same parts as the pointers below: three floats make the 12 bytes of a
    // vertex, four uint16_t the 8 bytes of a detail triangle. Each off-mesh connection adds two
    // vertices, one polygon and four links.
    const int64_t bytes = int64_t(sizeof(NavTileHeader)) + (V + 2 * E) * 12 + (P + E) * int64_t(sizeof(NavPoly)) +
                          (L + 4 * E) * int64_t(sizeof(NavLink)) + P * int64_t(sizeof(NavPolyDetail)) + DV * 12 +
                          DT * 8 + E * int64_t(sizeof(NavOffMeshConnection));
    if (bytes > INT32_MAX)
        return nullptr;
    unsigned char* data = AllocateTileData(size_t(bytes));
    if (!data)
        return nullptr;
    // Later steps rely on the zeros: a polygon without source detail keeps empty detail counts,
    // and a fan keeps a vertex count of 0.
    std::memset(data, 0, size_t(bytes));

    NavTileHeader& header = *reinterpret_cast<NavTileHeader*>(data);
    float* verts = reinterpret_cast<float*>(data + sizeof(NavTileHeader));
    NavPoly* polys = reinterpret_cast<NavPoly*>(verts + 3 * (V + 2 * E));
    NavLink* links = reinterpret_cast<NavLink*>(polys + P + E);
    NavPolyDetail* details = reinterpret_cast<NavPolyDetail*>(links + L + 4 * E);
    float* detailVerts = reinterpret_cast<float*>(details + P);
    uint16_t* detailTris = reinterpret_cast<uint16_t*>(detailVerts + 3 * DV);
    NavOffMeshConnection* cons = reinterpret_cast<NavOffMeshConnection*>(detailTris + 4 * DT);

    for (int i = 0; i < V; ++i)
        for (int k = 0; k < 3; ++k)
            verts[i * 3 + k] = mesh.GetVertex(uint32_t(i))[k] + centre[k];
    // The connections' end points are the last 2 * E vertices of the old tile. They are copied
    // straight across, being in world space already: with 20 old vertices and E 2, copying starts
    // at vertex 16.
    std::memcpy(verts + 3 * V, oldTile->verts + 3 * (old.vertCount - 2 * E), sizeof(float) * 6 * size_t(E));

    uint32_t vertBase = 0, triBase = 0;
    for (int i = 0; i < P; ++i)
    {
        const NavCarvePolygon& work = mesh.GetPolygon(uint32_t(i));
        const NavPoly& source = oldTile->polys[mesh.GetPolygonData(uint32_t(i))];
        NavPoly& poly = polys[i];
        const int n = int(work.vertCount);
        poly.vertCount = uint8_t(n);
        const uint8_t layer = source.GetArea();
        poly.areaAndType = layer;
        // One flag bit per layer, so layer 3 gives 8; layers from 32 have no bit and get 0.
        poly.flags = layer < 32 ? 1u << layer : 0u;
        for (int j = 0; j < n; ++j)
        {
            poly.verts[j] = work.verts[j];
            poly.neis[j] = work.neis[j];
            // Only edges without an inner neighbour are tested against the border. The remainder
            // closes the loop, pairing the last vertex with the first.
            if (poly.neis[j] == 0)
                poly.neis[j] = PortalCode(&verts[work.verts[j] * 3], &verts[work.verts[(j + 1) % n] * 3], old);
        }

        WriteCarvedPolygonDetail(*oldTile, sourceDetail(i), !noDetail && work.carved, noDetail, n, int(source.vertCount),
                                 details[i], detailVerts, detailTris, vertBase, triBase);
    }

    // Connection polygons follow the ground polygons, so their indices are rewritten: with V 30,
    // connection 1 uses vertices 32 and 33. The connection's own record must point at the
    // polygon's new place too.
    for (int i = 0; i < E; ++i)
    {
        NavPoly& poly = polys[P + i];
        poly = oldTile->polys[old.offMeshBase + i];
        // Old link indices mean nothing in the new block, whose link array starts empty.
        poly.firstLink = 0;
        poly.verts[0] = uint16_t(V + 2 * i);
        poly.verts[1] = uint16_t(V + 2 * i + 1);
        cons[i] = oldTile->offMeshCons[i];
        cons[i].poly = uint16_t(P + i);
    }

    // Bounds, agent sizes and flags carry over from the old header; the counts must then be
    // replaced, since they describe the new arrays.
    header = old;
    header.polyCount = P + E;
    header.vertCount = V + 2 * E;
    header.maxLinkCount = int32_t(L + 4 * E);
    header.detailMeshCount = P;
    header.detailVertCount = int32_t(DV);
    header.detailTriCount = int32_t(DT);
    // No bounding volume nodes are written into the block, so the old count must not survive.
    header.bvNodeCount = 0;
    header.offMeshConCount = E;
    header.offMeshBase = P;
    *size = int(bytes);
    return data;
}

// The arrays are packed per obstacle: 16 floats of matrix, 3 of extents and 6 of bounds.
void NavMeshCarving::CarveTile(dtMeshTile* tile, dtNavMesh& mesh, int count, const float* matrices, const float* extents,
                               const float* bounds)
{
    if (count <= 0 || !tile || !tile->header)
        return;
    const NavTileHeader& header = *tile->header;
    const float centre[3] = {(header.bmin[0] + header.bmax[0]) * 0.5f, (header.bmin[1] + header.bmax[1]) * 0.5f,
                             (header.bmin[2] + header.bmax[2]) * 0.5f};
    dynamic_array<NavCarveHull> hulls;
    for (int i = 0; i < count; ++i)
    {
        NavCarveHull hull;
        // An obstacle whose box cannot be used is left out, and the others still carve.
        if (BuildHull(hull, matrices + 16 * i, extents + 3 * i, bounds + 6 * i, centre, header.walkableHeight,
                      header.walkableRadius))
            hulls.push_back(hull);
    }
    NavCarveMesh work;
    if (!BuildCarveMesh(tile, work, centre))
        return;
    // When this returns false the old tile stays in place and nothing is built.
    if (!work.CarveHulls(hulls.data(), int(hulls.size())))
        return;
    work.Finish();

    // The new tile is made and checked before the old one goes, so a tile that cannot be had
    // (no memory, more polygons than a tile may hold) leaves the slot as it was.
    int size = 0;
    unsigned char* data = BuildCarvedTileData(work, tile, centre, &size);
    if (!data)
        return;
    // The limit is the number of polygons the mesh's references can address: 12 polygon bits allow
    // 4096.
    if (NavStatusFailed(NavValidateTileData(data, size, int(1u << mesh.GetPolyBits()))))
    {
        NavFree(data);
        return;
    }
    // The reference is read while the tile is still in the mesh, then passed to AddTile to ask for
    // the same one for the replacement.
    const NavPolyRef ref = mesh.GetTileRef(tile);
    mesh.RemoveTile(ref, nullptr, nullptr);
    // With NavTileFlagFreeData the mesh takes over the block once it is added; on failure it is
    // still owned here and must be freed.
    if (NavStatusFailed(mesh.AddTile(data, size, NavTileFlagFreeData, ref, nullptr)))
        NavFree(data);
}
