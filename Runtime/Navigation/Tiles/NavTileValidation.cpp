#include "Navigation/Tiles/NavMesh.h"

#include <cmath>
#include <cstring>

// Tiles come from stored files and downloaded bundles: before a tile is linked, every count,
// section and index it holds is checked in 64-bit arithmetic against the bytes it came with, so
// the linking and the queries that read it in place never leave the block.

namespace
{
bool Finite(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

const NavStatus kBadTile = NavFailure | NavInvalidParam;

// Where each section of a tile whose header passed its checks begins.
struct TileSections
{
    const float* verts;
    const NavPoly* polys;
    const NavPolyDetail* details;
    const float* detailVerts;
    const uint16_t* detailTris;
    const NavBVNode* nodes;
    const NavOffMeshConnection* cons;
};

// The header's own checks: magic and version, counts that are not negative and whose sections fit
// in the bytes, finite values and an ordered box.
NavStatus ValidateTileHeader(const unsigned char* data, int dataSize, int maxPolysPerTile)
{
    if (data == nullptr || dataSize < 8)
        return kBadTile;
    uint32_t magic;
    int32_t version;
    std::memcpy(&magic, data, 4);
    std::memcpy(&version, data + 4, 4);
    if (magic != kNavTileMagic)
        return NavFailure | NavWrongMagic;
    if (version != kNavTileVersion)
        return NavFailure | NavWrongVersion;
    if (size_t(dataSize) < sizeof(NavTileHeader))
        return kBadTile;
    const NavTileHeader& h = *reinterpret_cast<const NavTileHeader*>(data);
    const int32_t counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                              h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int32_t count : counts)
        if (count < 0)
            return kBadTile;
    if (h.polyCount > maxPolysPerTile)
        return kBadTile;

    const int64_t sizes[] = {12, int64_t(sizeof(NavPoly)), int64_t(sizeof(NavLink)), int64_t(sizeof(NavPolyDetail)),
                             12, 8, int64_t(sizeof(NavBVNode)), int64_t(sizeof(NavOffMeshConnection))};
    const int32_t sectionCounts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                                     h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    int64_t end = int64_t(sizeof(NavTileHeader));
    for (int i = 0; i < 8; ++i)
        end += sizes[i] * int64_t(sectionCounts[i]);
    if (end > int64_t(dataSize))
        return kBadTile;

    const float headerFloats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1], h.bmin[2],
                                  h.bmax[0],        h.bmax[1],        h.bmax[2],       h.bvQuantFactor};
    if (!Finite(headerFloats, 10) || h.walkableRadius < 0.0f || h.walkableClimb < 0.0f)
        return kBadTile;
    for (int a = 0; a < 3; ++a)
        if (h.bmin[a] > h.bmax[a])
            return kBadTile;
    return NavSuccess;
}

TileSections SectionsOf(const unsigned char* data, const NavTileHeader& h)
{
    TileSections s;
    const unsigned char* p = data + sizeof(NavTileHeader);
    s.verts = reinterpret_cast<const float*>(p);
    p += 12 * int64_t(h.vertCount);
    s.polys = reinterpret_cast<const NavPoly*>(p);
    p += sizeof(NavPoly) * int64_t(h.polyCount) + sizeof(NavLink) * int64_t(h.maxLinkCount);
    s.details = reinterpret_cast<const NavPolyDetail*>(p);
    p += sizeof(NavPolyDetail) * int64_t(h.detailMeshCount);
    s.detailVerts = reinterpret_cast<const float*>(p);
    p += 12 * int64_t(h.detailVertCount);
    s.detailTris = reinterpret_cast<const uint16_t*>(p);
    p += 8 * int64_t(h.detailTriCount);
    s.nodes = reinterpret_cast<const NavBVNode*>(p);
    p += sizeof(NavBVNode) * int64_t(h.bvNodeCount);
    s.cons = reinterpret_cast<const NavOffMeshConnection*>(p);
    return s;
}

// Each polygon's corner count for its type, corners inside the vertices, neighbours that are
// another polygon or one of the eight portal sides.
bool ValidPolygons(const NavTileHeader& h, const NavPoly* polys)
{
    for (int i = 0; i < h.polyCount; ++i)
    {
        const NavPoly& poly = polys[i];
        const int nv = poly.vertCount;
        if (poly.GetType() == kNavPolyTypeOffMeshConnection ? nv != 2 : (nv < 3 || nv > kNavMaxPolyVerts))
            return false;
        for (int j = 0; j < nv; ++j)
        {
            if (poly.verts[j] >= h.vertCount)
                return false;
            const uint16_t nei = poly.neis[j];
            if (nei & kNavExtLink)
            {
                if ((nei & ~kNavExtLink) > 7)
                    return false;
            }
            else if (nei != 0 && (nei - 1 >= h.polyCount || nei - 1 == i))
                return false;
        }
    }
    return true;
}

// Detail meshes no more than the polygons, their ranges inside the detail sections, triangles
// indexing the polygon's corners or its own detail vertices.
bool ValidDetails(const NavTileHeader& h, const TileSections& s)
{
    if (h.detailMeshCount > h.polyCount)
        return false;
    for (int i = 0; i < h.detailMeshCount; ++i)
    {
        const NavPolyDetail& dm = s.details[i];
        if (int64_t(dm.vertBase) + dm.vertCount > h.detailVertCount || int64_t(dm.triBase) + dm.triCount > h.detailTriCount)
            return false;
        const int limit = s.polys[i].vertCount + dm.vertCount;
        for (int t = 0; t < dm.triCount; ++t)
        {
            const uint16_t* tri = &s.detailTris[(int64_t(dm.triBase) + t) * 4];
            if (tri[0] >= limit || tri[1] >= limit || tri[2] >= limit)
                return false;
        }
    }
    return true;
}

// Leaves naming polygons and escapes inside the tree.
bool ValidTree(const NavTileHeader& h, const NavBVNode* nodes)
{
    // Quantised query boxes stay well inside the int range.
    for (int a = 0; a < 3; ++a)
        if (!(h.bvQuantFactor >= 0.0f) || double(h.bvQuantFactor) * (double(h.bmax[a]) - double(h.bmin[a])) + 2.0 > 1e9)
            return false;
    for (int i = 0; i < h.bvNodeCount; ++i)
    {
        const int32_t index = nodes[i].index;
        if (index >= 0 ? index >= h.polyCount : int64_t(i) - int64_t(index) > h.bvNodeCount)
            return false;
    }
    return true;
}

// The connections' finite ends, radius and cost, their polygons off-mesh ones after the ground.
bool ValidConnections(const NavTileHeader& h, const TileSections& s)
{
    if (h.offMeshBase < 0 || int64_t(h.offMeshBase) + h.offMeshConCount > h.polyCount)
        return false;
    for (int i = 0; i < h.offMeshConCount; ++i)
    {
        const NavOffMeshConnection& con = s.cons[i];
        if (!Finite(con.start, 3) || !Finite(con.end, 3) || !std::isfinite(con.radius) || con.radius < 0.0f ||
            std::isnan(con.costOverride))
            return false;
        if (con.poly >= h.polyCount || (con.side > 7 && con.side != 0xff))
            return false;
        if (s.polys[h.offMeshBase + i].GetType() != kNavPolyTypeOffMeshConnection)
            return false;
    }
    return true;
}
} // namespace

NavStatus NavValidateTileData(const unsigned char* data, int dataSize, int maxPolysPerTile)
{
    const NavStatus header = ValidateTileHeader(data, dataSize, maxPolysPerTile);
    if (header != NavSuccess)
        return header;
    const NavTileHeader& h = *reinterpret_cast<const NavTileHeader*>(data);
    const TileSections s = SectionsOf(data, h);
    if (!Finite(s.verts, 3 * h.vertCount) || !Finite(s.detailVerts, 3 * h.detailVertCount))
        return kBadTile;
    if (!ValidPolygons(h, s.polys) || !ValidDetails(h, s))
        return kBadTile;
    if (h.bvNodeCount > 0 && !ValidTree(h, s.nodes))
        return kBadTile;
    if (h.offMeshConCount > 0 && !ValidConnections(h, s))
        return kBadTile;
    return NavSuccess;
}
