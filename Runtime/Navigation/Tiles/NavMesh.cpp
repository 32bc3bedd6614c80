/*
 * Keeps navigation tiles in a fixed array of slots and joins their polygons with links, so that
 * searches can cross tile borders. AddTile validates a data block, takes a slot from the free
 * list, files it in a hash by cell and links it inside itself and with its neighbours; RemoveTile
 * undoes this and changes the slot's salt so that old references stop resolving. Tile arrays point
 * straight into the block, which is therefore written to while linking. Box queries pick tiles by
 * cell, then polygons by bounds, and hand them to a callback in batches. Init must succeed before
 * tiles can be added.
 */
#include "Navigation/Tiles/NavMesh.h"

#include "Navigation/Tiles/NavGeometry.h"

#include <cmath>
#include <cstring>

namespace
{
// Smallest power of two not below v: 5 gives 8, and both 0 and 1 give 1.
uint64_t NextPow2(uint64_t v)
{
    uint64_t p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Rounds up, so the result is the number of bits needed for v distinct indices: 8 gives 3 and 1
// gives 0.
unsigned Ilog2(uint64_t v)
{
    unsigned r = 0;
    while ((uint64_t(1) << r) < v)
        ++r;
    return r;
}

// Neighbouring cell of a side, in wrapping arithmetic so that cells at the ends of the int range
// stay defined.
void NeighbourCell(int side, int& x, int& y)
{
    // Sides run round the cell from +x through +y in eighths, the numbering
    // NavClassifyPointOutsideBounds uses too. Opposite sides differ by 4, which NavOppositeSide
    // relies on.
    static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    x = int(uint32_t(x) + uint32_t(dx[side & 7]));
    y = int(uint32_t(y) + uint32_t(dy[side & 7]));
}

// Position of the border line itself: x for sides 0 and 4, z for 2 and 6. Two edges can only be
// joined when these values nearly agree. Diagonal sides give 0 here and empty slabs below, so
// OverlapSlabs turns them down.
float GetSlabCoord(const float* v, int side)
{
    if (side == 0 || side == 4)
        return v[0];
    if (side == 2 || side == 6)
        return v[2];
    return 0.0f;
}

// Turns an edge into a slab in the border plane, where element 0 is the coordinate along the
// border and element 1 the height.
void CalcSlabEndPoints(const float* va, const float* vb, float* bmin, float* bmax, int side)
{
    // Along the border: z for the sides 0 and 4, x for 2 and 6; ordered by that coordinate, the
    // second vertex first on a tie.
    const int axis = (side == 0 || side == 4) ? 2 : (side == 2 || side == 6) ? 0 : -1;
    if (axis < 0)
    {
        bmin[0] = bmin[1] = bmax[0] = bmax[1] = 0.0f;
        return;
    }
    const bool aFirst = va[axis] < vb[axis];
    const float* lo = aFirst ? va : vb;
    const float* hi = aFirst ? vb : va;
    bmin[0] = lo[axis];
    bmin[1] = lo[1];
    bmax[0] = hi[axis];
    bmax[1] = hi[1];
}

// Tells whether two edges on the same border share a stretch that can be walked across. px
// shortens both slabs at either end, so edges that meet only at a corner do not connect: 0 to 10
// against 9.99 to 20 with px = 0.01 leaves 10.0 to 9.99, which is empty.
bool OverlapSlabs(const float* amin, const float* amax, const float* bmin, const float* bmax, float px, float py)
{
    const float minx = std::fmax(amin[0] + px, bmin[0] + px);
    const float maxx = std::fmin(amax[0] - px, bmax[0] - px);
    if (minx > maxx)
        return false;
    // Each edge is treated as a line, height = slope * x + offset. The divisions need slabs of
    // some length; with a positive px the test above has already rejected those of zero length.
    const float ad = (amax[1] - amin[1]) / (amax[0] - amin[0]);
    const float ak = amin[1] - ad * amin[0];
    const float bd = (bmax[1] - bmin[1]) / (bmax[0] - bmin[0]);
    const float bk = bmin[1] - bd * bmin[0];
    const float dmin = (bd * minx + bk) - (ad * minx + ak);
    const float dmax = (bd * maxx + bk) - (ad * maxx + ak);
    // Opposite signs at the two ends mean the lines cross inside the shared stretch, so the height
    // gap is zero somewhere.
    if (dmin * dmax < 0.0f)
        return true;
    // The gap is compared squared, which saves taking absolute values. With py = 0.4 the edges may
    // lie up to 0.8 apart in height at one end of the stretch.
    const float thr = (py * 2.0f) * (py * 2.0f);
    return dmin * dmin <= thr || dmax * dmax <= thr;
}

// Stores a fraction of an edge in one byte, rounding down: 0.5 becomes 127 and 1 becomes 255.
uint8_t PortalByte(float t)
{
    // Written as a negated test so that NaN also becomes 0; converting NaN to an integer would be
    // undefined.
    if (!(t > 0.0f))
        t = 0.0f;
    if (t > 1.0f)
        t = 1.0f;
    return uint8_t(t * 255.0f);
}

// Bounds that just touch count as overlapping, here and in the float version below.
bool OverlapQuantBounds(const uint16_t* amin, const uint16_t* amax, const int* bmin, const int* bmax)
{
    for (int a = 0; a < 3; ++a)
        if (int(amin[a]) > bmax[a] || int(amax[a]) < bmin[a])
            return false;
    return true;
}

bool OverlapBounds(const float* amin, const float* amax, const float* bmin, const float* bmax)
{
    for (int a = 0; a < 3; ++a)
        if (amin[a] > bmax[a] || amax[a] < bmin[a])
            return false;
    return true;
}

// Keeps the polygon whose surface lies closest to a point.
class NearestQuery : public dtQueryCallback
{
public:
    // Stores the pointer to the centre, not its values, so the point must outlive the query.
    NearestQuery(const dtNavMesh& mesh, const float* center) : m_Mesh(mesh), m_Center(center) {}
    void Process(const dtMeshTile* tile, const NavPolyRef* refs, const NavPoly* const* polys, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            float closest[3];
            if (!m_Mesh.ClosestPointOnPolyInTile(tile, polys[i], m_Center, closest))
                continue;
            const float d = NavDistSqr3D(m_Center, closest);
            // Distances are squared, which keeps their order. On a tie the polygon reported first
            // is kept, and m_Ref stays 0 if no polygon yields a point.
            if (d < m_Distance)
            {
                m_Distance = d;
                m_Ref = refs[i];
                NavCopy(m_Point, closest);
            }
        }
    }
    NavPolyRef m_Ref = 0;
    float m_Point[3] = {0, 0, 0};

private:
    const dtNavMesh& m_Mesh;
    const float* m_Center;
    float m_Distance = INFINITY;
};
} // namespace

// Leaves m_Tiles null, which is how Init recognises a mesh that has not been set up yet.
dtNavMesh::dtNavMesh()
    : m_RuntimeLinks(nullptr), m_TileWidth(0), m_TileHeight(0), m_MaxTiles(0), m_TileLookupSize(0), m_TileLookupMask(0),
      m_LoadedTileCount(0), m_PosLookup(nullptr), m_NextFree(nullptr), m_Tiles(nullptr), m_SaltBits(0), m_TileBits(0),
      m_PolyBits(0), m_ChangeStamp(1), m_GridMin{0, 0}, m_GridMax{0, 0}, m_HasGrid(false)
{
    m_Origin[0] = m_Origin[1] = m_Origin[2] = 0.0f;
}

dtNavMesh::~dtNavMesh()
{
    DestroyTiles();
}

// Frees the contents of the slots before the arrays that hold the pointers to them. Tile data
// without NavTileFlagFreeData belongs to the caller and is left alone.
void dtNavMesh::DestroyTiles()
{
    for (int i = 0; i < m_MaxTiles; ++i)
    {
        if (m_Tiles && m_Tiles[i].header && (m_Tiles[i].flags & NavTileFlagFreeData))
            NavFree(m_Tiles[i].data);
        if (m_RuntimeLinks)
        {
            NavFree(m_RuntimeLinks[i].polyHeads);
            NavFree(m_RuntimeLinks[i].links);
            NavFree(m_RuntimeLinks[i].runtimeLinks);
        }
    }
    NavFree(m_RuntimeLinks);
    NavFree(m_PosLookup);
    NavFree(m_Tiles);
    m_RuntimeLinks = nullptr;
    m_PosLookup = nullptr;
    m_Tiles = nullptr;
    m_NextFree = nullptr;
    m_MaxTiles = 0;
    m_LoadedTileCount = 0;
}

NavStatus dtNavMesh::Init(const NavMeshParams& params, int tileCapacity)
{
    // Parameters come from stored sets: a mesh is initialised once, with a grid of positive,
    // finite cells and room in the references for every slot.
    if (m_Tiles != nullptr || tileCapacity < 1 || params.maxTiles < 1 || params.maxPolys < 1)
        return NavFailure | NavInvalidParam;
    if (!std::isfinite(params.origin[0]) || !std::isfinite(params.origin[1]) || !std::isfinite(params.origin[2]) ||
        !std::isfinite(params.tileWidth) || !std::isfinite(params.tileHeight) || !(params.tileWidth > 0.0f) ||
        !(params.tileHeight > 0.0f))
        return NavFailure | NavInvalidParam;
    // A 32-bit reference is split into salt, tile and polygon fields. With maxTiles = 100 and
    // maxPolys = 2000 the tile takes 7 bits and the polygon 11, which leaves 14 for the salt.
    const unsigned tileBits = Ilog2(NextPow2(uint64_t(params.maxTiles)));
    const unsigned polyBits = Ilog2(NextPow2(uint64_t(params.maxPolys)));
    const int saltBits = 32 - int(tileBits) - int(polyBits);
    // Fewer than 10 salt bits would bring old salts back into use too soon. The capacity may
    // exceed maxTiles up to the rounded power of two, for example 128 for 100, but each slot index
    // must fit its field.
    if (saltBits < 10 || uint64_t(tileCapacity) > (uint64_t(1) << tileBits))
        return NavFailure | NavInvalidParam;

    NavCopy(m_Origin, params.origin);
    m_TileWidth = params.tileWidth;
    m_TileHeight = params.tileHeight;
    m_TileBits = tileBits;
    m_PolyBits = polyBits;
    m_SaltBits = unsigned(saltBits > 31 ? 31 : saltBits);

    // Aims at about four slots per bucket. The size has to be a power of two because the hash is
    // reduced with a mask: a capacity of 100 gives 25, rounded up to 32, and a capacity below 4
    // gives one bucket.
    const int lookup = int(NextPow2(uint64_t(tileCapacity / 4)));
    m_TileLookupSize = lookup < 1 ? 1 : lookup;
    m_TileLookupMask = m_TileLookupSize - 1;

    m_RuntimeLinks = static_cast<NavTileRuntimeLinks*>(NavAllocMayFail(sizeof(NavTileRuntimeLinks) * size_t(tileCapacity)));
    m_Tiles = static_cast<dtMeshTile*>(NavAllocMayFail(sizeof(dtMeshTile) * size_t(tileCapacity)));
    m_PosLookup = static_cast<dtMeshTile**>(NavAllocMayFail(sizeof(dtMeshTile*) * size_t(m_TileLookupSize)));
    // Any of the three may be missing, so all are released and nulled. Init can then be called
    // again, since it refuses to run only while m_Tiles is set.
    if (!m_RuntimeLinks || !m_Tiles || !m_PosLookup)
    {
        NavFree(m_RuntimeLinks);
        NavFree(m_Tiles);
        NavFree(m_PosLookup);
        m_RuntimeLinks = nullptr;
        m_Tiles = nullptr;
        m_PosLookup = nullptr;
        return NavFailure | NavOutOfMemory;
    }
    m_MaxTiles = tileCapacity;
    // A null header is what marks a slot as empty throughout this class.
    std::memset(m_Tiles, 0, sizeof(dtMeshTile) * size_t(tileCapacity));
    std::memset(m_PosLookup, 0, sizeof(dtMeshTile*) * size_t(m_TileLookupSize));
    for (int i = 0; i < tileCapacity; ++i)
    {
        NavTileRuntimeLinks& slot = m_RuntimeLinks[i];
        std::memset(&slot, 0, sizeof(slot));
        slot.linkFree = -1;
        slot.runtimeFree = -1;
        slot.live = -1;
    }
    m_NextFree = nullptr;
    // Built from the back so that slot 0 is handed out first. Salts begin at 1 because a salt of 0
    // in slot 0 would produce the reference 0, which means none.
    for (int i = tileCapacity - 1; i >= 0; --i)
    {
        m_Tiles[i].salt = 1;
        m_Tiles[i].next = m_NextFree;
        m_NextFree = &m_Tiles[i];
    }
    return NavSuccess;
}

// Unsigned arithmetic wraps, so negative cells hash without overflow. Different cells can land in
// the same bucket, which is why the lookups compare the coordinates as well.
int dtNavMesh::ComputeTileHash(int x, int y) const
{
    const uint32_t h = uint32_t(x) * 0x8DA6B343u + uint32_t(y) * 0xD8163841u;
    return int(h & uint32_t(m_TileLookupMask));
}

dtMeshTile* dtNavMesh::GetTileAt(int x, int y, int layer) const
{
    if (!m_PosLookup)
        return nullptr;
    // The next pointer serves both the bucket chains and the free list, so a slot must be in one
    // of them at a time.
    for (dtMeshTile* tile = m_PosLookup[ComputeTileHash(x, y)]; tile; tile = tile->next)
        if (tile->header && tile->header->x == x && tile->header->y == y && tile->header->layer == layer)
            return tile;
    return nullptr;
}

// Collects the layers of one cell. Tiles beyond maxTiles are left out without notice, so the array
// has to be large enough for the layers expected.
int dtNavMesh::GetTilesAt(int x, int y, dtMeshTile** tiles, int maxTiles) const
{
    if (!m_PosLookup)
        return 0;
    int n = 0;
    for (dtMeshTile* tile = m_PosLookup[ComputeTileHash(x, y)]; tile; tile = tile->next)
        if (tile->header && tile->header->x == x && tile->header->y == y && n < maxTiles)
            tiles[n++] = tile;
    return n;
}

int dtNavMesh::GetNeighbourTilesAt(int x, int y, int side, dtMeshTile** tiles, int maxTiles) const
{
    NeighbourCell(side, x, y);
    return GetTilesAt(x, y, tiles, maxTiles);
}

// The slot index comes from pointer subtraction, so the tile must be an element of m_Tiles. The
// polygon field is 0, which lets callers OR a polygon index into the result.
NavPolyRef dtNavMesh::GetTileRef(const dtMeshTile* tile) const
{
    if (!tile)
        return 0;
    return EncodePolyId(tile->salt, uint32_t(tile - m_Tiles), 0);
}

NavPolyRef dtNavMesh::GetPolyRefBase(const dtMeshTile* tile) const
{
    return GetTileRef(tile);
}

const dtMeshTile* dtNavMesh::GetTile(int index) const
{
    return (index >= 0 && index < m_MaxTiles) ? &m_Tiles[index] : nullptr;
}

dtMeshTile* dtNavMesh::GetTile(int index)
{
    return (index >= 0 && index < m_MaxTiles) ? &m_Tiles[index] : nullptr;
}

// Accepts the reference of any polygon in the tile, as the polygon field is ignored.
const dtMeshTile* dtNavMesh::GetTileByRef(NavPolyRef ref) const
{
    if (!ref || !m_Tiles)
        return nullptr;
    uint32_t salt, it, ip;
    DecodePolyId(ref, salt, it, ip);
    // The salt turns away references to a tile that has since been removed. The header test covers
    // an empty slot whose current salt happens to match.
    if (it >= uint32_t(m_MaxTiles) || m_Tiles[it].salt != salt || !m_Tiles[it].header)
        return nullptr;
    return &m_Tiles[it];
}

// Takes the first link off the tile's free list, or returns kNavNullLink when none is left;
// callers then go without that connection. The caller must overwrite next, which still points into
// the free list.
uint32_t dtNavMesh::AllocLink(dtMeshTile* tile)
{
    if (tile->linksFreeList == kNavNullLink)
        return kNavNullLink;
    const uint32_t link = tile->linksFreeList;
    tile->linksFreeList = tile->links[link].next;
    return link;
}

namespace
{
// Points the tile's arrays into its validated data, in the order the data lays them out after the
// header, and chains every link into the free list.
void PointTileIntoData(dtMeshTile& tile, unsigned char* data, const NavTileHeader& header)
{
    unsigned char* d = data + sizeof(NavTileHeader);
    tile.verts = reinterpret_cast<float*>(d);
    d += 12 * size_t(header.vertCount);
    tile.polys = reinterpret_cast<NavPoly*>(d);
    d += sizeof(NavPoly) * size_t(header.polyCount);
    tile.links = reinterpret_cast<NavLink*>(d);
    d += sizeof(NavLink) * size_t(header.maxLinkCount);
    tile.detailMeshes = reinterpret_cast<NavPolyDetail*>(d);
    d += sizeof(NavPolyDetail) * size_t(header.detailMeshCount);
    tile.detailVerts = reinterpret_cast<float*>(d);
    d += 12 * size_t(header.detailVertCount);
    tile.detailTris = reinterpret_cast<uint16_t*>(d);
    d += 8 * size_t(header.detailTriCount);
    // Stays null for a tile without nodes, which makes QueryPolygonsInTile go through the polygons
    // one by one.
    tile.bvTree = header.bvNodeCount ? reinterpret_cast<NavBVNode*>(d) : nullptr;
    d += sizeof(NavBVNode) * size_t(header.bvNodeCount);
    tile.offMeshCons = reinterpret_cast<NavOffMeshConnection*>(d);

    tile.linksFreeList = header.maxLinkCount > 0 ? 0 : kNavNullLink;
    for (int i = 0; i < header.maxLinkCount; ++i)
        tile.links[i].next = (i + 1 < header.maxLinkCount) ? uint32_t(i + 1) : kNavNullLink;
}
} // namespace

// The data is used in place, so it has to stay put until the tile is removed. Every failing return
// comes before the block is attached, which leaves the mesh unchanged and the block with the
// caller. A mesh without Init has no free slot and ends in NavOutOfMemory.
NavStatus dtNavMesh::AddTile(unsigned char* data, int dataSize, int flags, NavPolyRef lastRef, NavPolyRef* result)
{
    // The limit on polygons is what keeps an index ORed into a reference from spilling into the
    // tile field.
    const NavStatus valid = NavValidateTileData(data, dataSize, m_Tiles ? int(1u << m_PolyBits) : INT32_MAX);
    if (NavStatusFailed(valid))
        return valid;
    NavTileHeader* header = reinterpret_cast<NavTileHeader*>(data);
    if (GetTileAt(header->x, header->y, header->layer))
        return NavFailure;

    dtMeshTile* tile = nullptr;
    // Asks for the slot and salt of an earlier reference, so that references stored from that time
    // resolve again. It works only while that slot is on the free list, which is searched from the
    // front because it is singly linked.
    if (lastRef)
    {
        uint32_t salt, it, ip;
        DecodePolyId(lastRef, salt, it, ip);
        if (it >= uint32_t(m_MaxTiles))
            return NavFailure | NavOutOfMemory;
        // A stored reference with salt 0 would give the slot references that read as "none".
        if (salt == 0)
            return NavFailure | NavInvalidParam;
        dtMeshTile* target = &m_Tiles[it];
        dtMeshTile* prev = nullptr;
        tile = m_NextFree;
        while (tile && tile != target)
        {
            prev = tile;
            tile = tile->next;
        }
        if (tile != target)
            return NavFailure | NavOutOfMemory;
        if (prev)
            prev->next = tile->next;
        else
            m_NextFree = tile->next;
        tile->salt = salt;
    }
    else
    {
        if (!m_NextFree)
            return NavFailure | NavOutOfMemory;
        tile = m_NextFree;
        m_NextFree = tile->next;
    }
    tile->next = nullptr;

    // From here on the tile can be found by cell, so the search for its own cell further down
    // returns it too.
    const int h = ComputeTileHash(header->x, header->y);
    tile->next = m_PosLookup[h];
    m_PosLookup[h] = tile;

    PointTileIntoData(*tile, data, *header);
    tile->header = header;
    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;

    // The range of cells only grows; RemoveTile leaves it alone. It may thus be wider than needed
    // but never misses a loaded tile, which is enough for clamping in QueryPolygons.
    if (!m_HasGrid)
    {
        m_GridMin[0] = m_GridMax[0] = header->x;
        m_GridMin[1] = m_GridMax[1] = header->y;
        m_HasGrid = true;
    }
    else
    {
        m_GridMin[0] = header->x < m_GridMin[0] ? header->x : m_GridMin[0];
        m_GridMax[0] = header->x > m_GridMax[0] ? header->x : m_GridMax[0];
        m_GridMin[1] = header->y < m_GridMin[1] ? header->y : m_GridMin[1];
        m_GridMax[1] = header->y > m_GridMax[1] ? header->y : m_GridMax[1];
    }

    // Must come before the other linking steps, because it resets the link list of every polygon
    // in the tile and would drop whatever was attached earlier.
    ConnectIntLinks(tile);
    BaseOffMeshLinks(tile);

    const int kMaxNeis = 32;
    dtMeshTile* neis[kMaxNeis];
    int nneis = GetTilesAt(header->x, header->y, neis, kMaxNeis);
    for (int j = 0; j < nneis; ++j)
    {
        if (neis[j] == tile)
            continue;
        // Links run one way and are stored in the tile they leave, so each pair of tiles is joined
        // in both directions. Side -1 stands for another layer of the same cell.
        ConnectExtLinks(tile, neis[j], -1);
        ConnectExtLinks(neis[j], tile, -1);
        ConnectExtOffMeshLinks(tile, neis[j], -1);
        ConnectExtOffMeshLinks(neis[j], tile, -1);
    }
    for (int i = 0; i < 8; ++i)
    {
        nneis = GetNeighbourTilesAt(header->x, header->y, i, neis, kMaxNeis);
        for (int j = 0; j < nneis; ++j)
        {
            ConnectExtLinks(tile, neis[j], i);
            // Seen from the neighbour, the new tile lies on the opposite side: if it is at side 0
            // from here, this tile is at side 4 from there.
            ConnectExtLinks(neis[j], tile, NavOppositeSide(i));
            ConnectExtOffMeshLinks(tile, neis[j], i);
            ConnectExtOffMeshLinks(neis[j], tile, NavOppositeSide(i));
        }
    }

    if (result)
        *result = GetTileRef(tile);
    SetUpRuntimeSlot(int(tile - m_Tiles), header->polyCount);
    ++m_LoadedTileCount;
    return NavSuccess;
}

// Works from the outside in: whatever needs the header or the arrays happens first, then the data
// is released, and last the slot goes back to the free list. A stale or empty reference fails
// without changing anything.
NavStatus dtNavMesh::RemoveTile(NavPolyRef ref, unsigned char** data, int* dataSize)
{
    if (!ref || !m_Tiles)
        return NavFailure | NavInvalidParam;
    uint32_t salt, it, ip;
    DecodePolyId(ref, salt, it, ip);
    if (it >= uint32_t(m_MaxTiles))
        return NavFailure | NavInvalidParam;
    dtMeshTile* tile = &m_Tiles[it];
    if (tile->salt != salt || !tile->header)
        return NavFailure | NavInvalidParam;

    DropRuntimeLinksOfTile(int(it));

    // The bucket depends on the cell stored in the header, so the tile is unhooked while that is
    // still readable.
    const int h = ComputeTileHash(tile->header->x, tile->header->y);
    dtMeshTile* prev = nullptr;
    for (dtMeshTile* cur = m_PosLookup[h]; cur; prev = cur, cur = cur->next)
    {
        if (cur == tile)
        {
            if (prev)
                prev->next = cur->next;
            else
                m_PosLookup[h] = cur->next;
            break;
        }
    }

    // Neighbours hold links to polygons of this tile and must give them back. The tile's own links
    // need no such step, as they lie inside its data.
    const int kMaxNeis = 32;
    dtMeshTile* neis[kMaxNeis];
    int nneis = GetTilesAt(tile->header->x, tile->header->y, neis, kMaxNeis);
    for (int j = 0; j < nneis; ++j)
        if (neis[j] != tile)
            UnconnectExtLinks(neis[j], tile);
    for (int i = 0; i < 8; ++i)
    {
        nneis = GetNeighbourTilesAt(tile->header->x, tile->header->y, i, neis, kMaxNeis);
        for (int j = 0; j < nneis; ++j)
            UnconnectExtLinks(neis[j], tile);
    }

    // Data owned by the mesh is freed and reported as null with size 0. Otherwise the pointer and
    // size are handed back, and without a data argument the caller needs its own copy of the
    // pointer to release the block.
    if (tile->flags & NavTileFlagFreeData)
    {
        NavFree(tile->data);
        if (data)
            *data = nullptr;
        if (dataSize)
            *dataSize = 0;
    }
    else
    {
        if (data)
            *data = tile->data;
        if (dataSize)
            *dataSize = tile->dataSize;
    }
    // The header lay inside the data, so it has to be cleared along with the arrays even when the
    // block itself lives on.
    tile->header = nullptr;
    tile->flags = 0;
    tile->linksFreeList = kNavNullLink;
    tile->polys = nullptr;
    tile->verts = nullptr;
    tile->links = nullptr;
    tile->detailMeshes = nullptr;
    tile->detailVerts = nullptr;
    tile->detailTris = nullptr;
    tile->bvTree = nullptr;
    tile->offMeshCons = nullptr;
    tile->data = nullptr;
    tile->dataSize = 0;

    // Makes references to the removed tile fail in GetTileByRef. The salt wraps within its bits
    // and skips 0: if the mask keeps 14 bits, 16383 + 1 becomes 0 and then 1.
    tile->salt = (tile->salt + 1) & SaltMask();
    if (tile->salt == 0)
        tile->salt = 1;
    // Goes to the front, so the next AddTile without a wanted slot reuses this one first.
    tile->next = m_NextFree;
    m_NextFree = tile;
    --m_LoadedTileCount;
    return NavSuccess;
}

// Links polygons that share an edge within the tile. Going through the edges from last to first
// while inserting at the front leaves each list in ascending edge order.
void dtNavMesh::ConnectIntLinks(dtMeshTile* tile)
{
    const NavPolyRef base = GetPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        NavPoly* poly = &tile->polys[i];
        // Done before the type check so that off-mesh polygons also start with an empty list,
        // which BaseOffMeshLinks then extends.
        poly->firstLink = kNavNullLink;
        if (poly->GetType() != kNavPolyTypeGround)
            continue;
        for (int j = poly->vertCount - 1; j >= 0; --j)
        {
            const uint16_t nei = poly->neis[j];
            // A neighbour is stored as its index plus one, so 0 can mean that there is none;
            // polygon 0 appears as 1. The kNavExtLink bit marks an edge on the tile border, which
            // ConnectExtLinks deals with.
            if (nei == 0 || (nei & kNavExtLink))
                continue;
            const uint32_t idx = AllocLink(tile);
            if (idx == kNavNullLink)
                continue;
            NavLink& link = tile->links[idx];
            link.ref = base | NavPolyRef(nei - 1);
            link.edge = uint8_t(j);
            link.side = 0xff;
            link.bmin = link.bmax = 0;
            link.next = poly->firstLink;
            poly->firstLink = idx;
        }
    }
}

// Ties off-mesh connections to the ground of their own tile. The start is always looked up here,
// the end only if side is 0xff; otherwise ConnectExtOffMeshLinks handles it when the tile on that
// side is present.
void dtNavMesh::BaseOffMeshLinks(dtMeshTile* tile)
{
    const NavPolyRef base = GetPolyRefBase(tile);
    const NavTileHeader& h = *tile->header;
    for (int i = 0; i < h.offMeshConCount; ++i)
    {
        const NavOffMeshConnection& con = tile->offMeshCons[i];
        NavPoly* poly = &tile->polys[h.offMeshBase + i];
        const float ext[3] = {con.radius, h.walkableClimb, con.radius};
        const NavPolyRef conRef = base | NavPolyRef(h.offMeshBase + i);
        for (int end = 0; end < 2; ++end)
        {
            if (end == 1 && con.side != 0xff)
                break;
            const float* p = end == 0 ? con.start : con.end;
            float nearest[3];
            const NavPolyRef ref = FindNearestPolyInTile(tile, p, ext, nearest);
            // The search box reaches further at its corners than the radius does. With a radius of
            // 1 a hit at offset (0.9, 0.9) lies in the box, but its squared distance of 1.62 is
            // more than 1.
            if (!ref || NavDistSqr2D(nearest, p) > con.radius * con.radius)
                continue;
            // Moves the connection's vertex onto the ground that was found. This writes to the
            // tile's data, while con.start and con.end keep the original positions for later
            // lookups.
            NavCopy(&tile->verts[poly->verts[end] * 3], nearest);
            uint32_t idx = AllocLink(tile);
            if (idx != kNavNullLink)
            {
                NavLink& link = tile->links[idx];
                link.ref = ref;
                link.edge = uint8_t(end);
                link.side = 0xff;
                link.bmin = link.bmax = 0;
                link.next = poly->firstLink;
                poly->firstLink = idx;
            }
            // The link from the ground onto the connection is what lets a path enter it. The start
            // always gets one, the end only if travel both ways is allowed.
            if (end == 1 && !(con.flags & kNavOffMeshBidirectional))
                continue;
            idx = AllocLink(tile);
            if (idx != kNavNullLink)
            {
                NavPoly* land = &tile->polys[DecodePolyIdPoly(ref)];
                NavLink& link = tile->links[idx];
                link.ref = conRef;
                link.edge = 0xff;
                link.side = 0xff;
                link.bmin = link.bmax = 0;
                link.next = land->firstLink;
                land->firstLink = idx;
            }
        }
    }
}

// Finds polygons of a tile whose border edges face the edge va-vb. Here side is the border as seen
// from the searched tile, so callers pass the opposite of their own direction.
int dtNavMesh::FindConnectingPolys(const float* va, const float* vb, const dtMeshTile* tile, int side, NavPolyRef* con,
                                   float* conarea, int maxcon) const
{
    float amin[2], amax[2];
    CalcSlabEndPoints(va, vb, amin, amax, side);
    const float apos = GetSlabCoord(va, side);
    const uint16_t m = uint16_t(kNavExtLink | uint16_t(side));
    const NavPolyRef base = GetPolyRefBase(tile);
    int n = 0;
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        const NavPoly* poly = &tile->polys[i];
        const int nv = poly->vertCount;
        for (int j = 0; j < nv; ++j)
        {
            if (poly->neis[j] != m)
                continue;
            const float* vc = &tile->verts[poly->verts[j] * 3];
            const float* vd = &tile->verts[poly->verts[(j + 1) % nv] * 3];
            // Both edges have to lie on the same border line, give or take 0.01, before their
            // extents are worth comparing.
            if (std::fabs(apos - GetSlabCoord(vc, side)) > 0.01f)
                continue;
            float bmin[2], bmax[2];
            CalcSlabEndPoints(vc, vd, bmin, bmax, side);
            if (!OverlapSlabs(amin, amax, bmin, bmax, 0.01f, tile->header->walkableClimb))
                continue;
            if (n < maxcon)
            {
                // The shared stretch is stored without the 0.01 margin: edges from 0 to 10 and
                // from 6 to 14 give 6 to 10.
                conarea[n * 2 + 0] = std::fmax(amin[0], bmin[0]);
                conarea[n * 2 + 1] = std::fmin(amax[0], bmax[0]);
                con[n] = base | NavPolyRef(i);
                ++n;
            }
            // One matching edge is enough, so a polygon appears at most once in the result.
            break;
        }
    }
    return n;
}

// Adds links from the border edges of tile to polygons of target, and only in that direction. Side
// -1 accepts edges of every direction, as is needed between layers of one cell.
void dtNavMesh::ConnectExtLinks(dtMeshTile* tile, dtMeshTile* target, int side)
{
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        NavPoly* poly = &tile->polys[i];
        const int nv = poly->vertCount;
        for (int j = 0; j < nv; ++j)
        {
            if (!(poly->neis[j] & kNavExtLink))
                continue;
            const int dir = poly->neis[j] & 0xff;
            if (side != -1 && dir != side)
                continue;
            const float* va = &tile->verts[poly->verts[j] * 3];
            const float* vb = &tile->verts[poly->verts[(j + 1) % nv] * 3];
            NavPolyRef nei[4];
            float neia[4 * 2];
            // An edge gets links to at most four polygons of the target; further matches are not
            // stored.
            const int nnei = FindConnectingPolys(va, vb, target, NavOppositeSide(dir), nei, neia, 4);
            for (int k = 0; k < nnei; ++k)
            {
                const uint32_t idx = AllocLink(tile);
                if (idx == kNavNullLink)
                    break;
                NavLink& link = tile->links[idx];
                link.ref = nei[k];
                link.edge = uint8_t(j);
                link.side = uint8_t(dir);
                link.bmin = link.bmax = 0;
                link.next = poly->firstLink;
                poly->firstLink = idx;
                if (dir == 0 || dir == 4 || dir == 2 || dir == 6)
                {
                    const int axis = (dir == 0 || dir == 4) ? 2 : 0;
                    // Expresses the shared stretch as fractions of the way from va to vb. The
                    // division is sound because OverlapSlabs has rejected edges without length
                    // along this axis.
                    float tmin = (neia[k * 2 + 0] - va[axis]) / (vb[axis] - va[axis]);
                    float tmax = (neia[k * 2 + 1] - va[axis]) / (vb[axis] - va[axis]);
                    // An edge that runs against the axis yields the fractions in reverse. With va
                    // at 10, vb at 0 and a stretch from 6 to 10 they are 0.4 and 0, swapped to 0
                    // and 0.4 and stored as bytes 0 and 102.
                    if (tmin > tmax)
                    {
                        const float t = tmin;
                        tmin = tmax;
                        tmax = t;
                    }
                    link.bmin = PortalByte(tmin);
                    link.bmax = PortalByte(tmax);
                }
            }
        }
    }
}

// Completes connections that start in target and end in tile, so the roles are the reverse of
// ConnectExtLinks. Side is the direction from tile to target, and a connection qualifies when its
// own side points back the opposite way.
void dtNavMesh::ConnectExtOffMeshLinks(dtMeshTile* tile, dtMeshTile* target, int side)
{
    const uint8_t oppositeSide = side == -1 ? 0xff : uint8_t(NavOppositeSide(side));
    const NavPolyRef targetBase = GetPolyRefBase(target);
    const NavTileHeader& th = *target->header;
    for (int i = 0; i < th.offMeshConCount; ++i)
    {
        const NavOffMeshConnection& con = target->offMeshCons[i];
        if (con.side != oppositeSide)
            continue;
        NavPoly* conPoly = &target->polys[th.offMeshBase + i];
        const float ext[3] = {con.radius, th.walkableClimb, con.radius};
        float nearest[3];
        const NavPolyRef ref = FindNearestPolyInTile(tile, con.end, ext, nearest);
        if (!ref || NavDistSqr2D(nearest, con.end) > con.radius * con.radius)
            continue;
        // Vertex 1 is the far end of the connection and lives in target, even though the ground it
        // is moved to belongs to tile.
        NavCopy(&target->verts[conPoly->verts[1] * 3], nearest);
        // The outgoing link comes from target's pool and the return link from tile's, since a list
        // can only chain links of its own tile.
        uint32_t idx = AllocLink(target);
        if (idx != kNavNullLink)
        {
            NavLink& link = target->links[idx];
            link.ref = ref;
            link.edge = 1;
            link.side = con.side;
            link.bmin = link.bmax = 0;
            link.next = conPoly->firstLink;
            conPoly->firstLink = idx;
        }
        if (!(con.flags & kNavOffMeshBidirectional))
            continue;
        idx = AllocLink(tile);
        if (idx != kNavNullLink)
        {
            NavPoly* land = &tile->polys[DecodePolyIdPoly(ref)];
            NavLink& link = tile->links[idx];
            link.ref = targetBase | NavPolyRef(th.offMeshBase + i);
            link.edge = 0xff;
            link.side = uint8_t(side == -1 ? 0xff : side);
            link.bmin = link.bmax = 0;
            link.next = land->firstLink;
            land->firstLink = idx;
        }
    }
}

// Takes links to target out of the polygon lists of tile and returns them to tile's free list.
// Target must still occupy its slot, because links are matched by slot number alone.
void dtNavMesh::UnconnectExtLinks(dtMeshTile* tile, dtMeshTile* target)
{
    const uint32_t targetNum = uint32_t(target - m_Tiles);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        NavPoly* poly = &tile->polys[i];
        uint32_t j = poly->firstLink;
        uint32_t pj = kNavNullLink;
        while (j != kNavNullLink)
        {
            NavLink& link = tile->links[j];
            // Read before the link is released, as putting it on the free list overwrites next.
            const uint32_t next = link.next;
            if (link.side != 0xff && DecodePolyIdTile(link.ref) == targetNum)
            {
                if (pj == kNavNullLink)
                    poly->firstLink = next;
                else
                    tile->links[pj].next = next;
                link.next = tile->linksFreeList;
                tile->linksFreeList = j;
            }
            else
                pj = j;
            j = next;
        }
    }
}

// Tries each triangle of the polygon's surface and keeps the nearest point. It returns false and
// leaves closest untouched if the polygon has no triangle to offer.
bool dtNavMesh::ClosestPointOnPolyInTile(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* closest) const
{
    const int nv = poly->vertCount;
    float best = INFINITY;
    bool found = false;
    auto consider = [&](const float* a, const float* b, const float* c) {
        float pt[3];
        NavClosestPointOnTriangle(pt, pos, a, b, c);
        const float d = NavDistSqr3D(pos, pt);
        if (d < best)
        {
            best = d;
            NavCopy(closest, pt);
            found = true;
        }
    };
    // Without detail meshes the polygon is split into a fan round vertex 0: five vertices give the
    // triangles 0-1-2, 0-2-3 and 0-3-4.
    if (tile->header->flags & kNavTileNoDetail)
    {
        const float* v0 = &tile->verts[poly->verts[0] * 3];
        for (int i = 1; i + 1 < nv; ++i)
            consider(v0, &tile->verts[poly->verts[i] * 3], &tile->verts[poly->verts[i + 1] * 3]);
        return found;
    }
    const int ip = int(poly - tile->polys);
    // Detail meshes are indexed like polygons, so one past their count has no surface here.
    if (ip >= tile->header->detailMeshCount)
        return false;
    const NavPolyDetail& dm = tile->detailMeshes[ip];
    for (int j = 0; j < dm.triCount; ++j)
    {
        const float* v[3];
        NavDetailTriangle(tile, poly, dm, j, v);
        consider(v[0], v[1], v[2]);
    }
    return found;
}

// Reports polygons whose bounds meet the box, up to 32 at a time. The arrays passed to the
// callback are reused for the next batch, so it must not keep pointers to them. A box that is not
// finite reports nothing.
void dtNavMesh::QueryPolygonsInTile(const dtMeshTile* tile, const float* center, const float* extents,
                                    dtQueryCallback& collector) const
{
    const int kBatch = 32;
    NavPolyRef refs[kBatch];
    const NavPoly* polys[kBatch];
    int n = 0;
    float qmin[3], qmax[3];
    for (int a = 0; a < 3; ++a)
    {
        qmin[a] = center[a] - extents[a];
        qmax[a] = center[a] + extents[a];
        if (!std::isfinite(qmin[a]) || !std::isfinite(qmax[a]))
            return;
    }
    const NavPolyRef base = GetPolyRefBase(tile);
    auto collect = [&](int index) {
        refs[n] = base | NavPolyRef(index);
        polys[n] = &tile->polys[index];
        if (++n == kBatch)
        {
            collector.Process(tile, refs, polys, n);
            n = 0;
        }
    };
    const NavTileHeader& h = *tile->header;
    if (tile->bvTree)
    {
        int bmin[3], bmax[3];
        for (int a = 0; a < 3; ++a)
        {
            // Tree nodes store bounds as integers relative to the tile's lower corner. Clamping to
            // the tile first keeps the scaled values within the tile's own range.
            const float lo = std::fmin(std::fmax(qmin[a], h.bmin[a]), h.bmax[a]) - h.bmin[a];
            const float hi = std::fmin(std::fmax(qmax[a], h.bmin[a]), h.bmax[a]) - h.bmin[a];
            // Rounds outwards, down to an even and up to an odd number, so that no overlap is
            // lost. With a factor of 10, 0.57 to 0.83 becomes 4 to 9.
            bmin[a] = int(h.bvQuantFactor * lo) & ~1;
            bmax[a] = int(h.bvQuantFactor * hi + 1.0f) | 1;
        }
        // Nodes lie in depth-first order, so no stack is needed. An index of 0 or more is a leaf's
        // polygon; a negative one tells how many nodes to skip when the box misses the branch. At
        // node 3 an index of -5 leads on to node 8.
        int i = 0;
        while (i < h.bvNodeCount)
        {
            const NavBVNode& node = tile->bvTree[i];
            const bool overlap = OverlapQuantBounds(node.bmin, node.bmax, bmin, bmax);
            const bool leaf = node.index >= 0;
            if (leaf && overlap)
                collect(node.index);
            if (overlap || leaf)
                ++i;
            else
                i += -node.index;
        }
    }
    else
    {
        for (int i = 0; i < h.polyCount; ++i)
        {
            const NavPoly& poly = tile->polys[i];
            // Off-mesh connections are no ground to stand on and are left out.
            if (poly.GetType() != kNavPolyTypeGround)
                continue;
            float pmin[3], pmax[3];
            NavCopy(pmin, &tile->verts[poly.verts[0] * 3]);
            NavCopy(pmax, pmin);
            for (int j = 1; j < poly.vertCount; ++j)
            {
                const float* v = &tile->verts[poly.verts[j] * 3];
                for (int a = 0; a < 3; ++a)
                {
                    pmin[a] = std::fmin(pmin[a], v[a]);
                    pmax[a] = std::fmax(pmax[a], v[a]);
                }
            }
            if (OverlapBounds(qmin, qmax, pmin, pmax))
                collect(i);
        }
    }
    // Delivers the remainder; a full batch has already been sent and n reset to 0.
    if (n > 0)
        collector.Process(tile, refs, polys, n);
}

// Reports through the callback alone: a mesh without tiles, a box outside the grid and a box that
// is not finite all return NavSuccess without calling it.
NavStatus dtNavMesh::QueryPolygons(const float* center, const float* extents, dtQueryCallback& collector) const
{
    if (!m_HasGrid)
        return NavSuccess;
    // The cell range is clamped to the cells that hold tiles, so that a huge box stays a short
    // walk; a box that is not finite finds nothing.
    double range[4];
    const float lo[2] = {center[0] - extents[0], center[2] - extents[2]};
    const float hi[2] = {center[0] + extents[0], center[2] + extents[2]};
    const float origin[2] = {m_Origin[0], m_Origin[2]};
    const float size[2] = {m_TileWidth, m_TileHeight};
    for (int a = 0; a < 2; ++a)
    {
        if (!std::isfinite(lo[a]) || !std::isfinite(hi[a]) || !std::isfinite(center[a == 0 ? 0 : 2]))
            return NavSuccess;
        // Rounding down instead of towards zero matters for negative positions: with origin 0 and
        // size 10, -3 belongs to cell -1. The values stay in double until clamped, as a huge box
        // could exceed the integer range.
        range[a] = std::floor(double((lo[a] - origin[a]) / size[a]));
        range[a + 2] = std::floor(double((hi[a] - origin[a]) / size[a]));
        if (range[a] < m_GridMin[a])
            range[a] = m_GridMin[a];
        if (range[a + 2] > m_GridMax[a])
            range[a + 2] = m_GridMax[a];
        if (range[a] > range[a + 2])
            return NavSuccess;
    }
    // Tiles far apart leave a range of more cells than there are slots: then the slots are
    // walked instead, each tile tested against the range.
    const double cells = (range[2] - range[0] + 1.0) * (range[3] - range[1] + 1.0);
    if (cells > double(m_MaxTiles))
    {
        for (int i = 0; i < m_MaxTiles; ++i)
        {
            const NavTileHeader* h = m_Tiles[i].header;
            if (h && h->x >= range[0] && h->x <= range[2] && h->y >= range[1] && h->y <= range[3])
                QueryPolygonsInTile(&m_Tiles[i], center, extents, collector);
        }
        return NavSuccess;
    }
    const int kMaxLayers = 32;
    dtMeshTile* tiles[kMaxLayers];
    // The 64-bit counters let the loops end even when the last cell is the largest int, where a
    // 32-bit counter would overflow.
    for (int64_t y = int64_t(range[1]); y <= int64_t(range[3]); ++y)
        for (int64_t x = int64_t(range[0]); x <= int64_t(range[2]); ++x)
        {
            const int n = GetTilesAt(int(x), int(y), tiles, kMaxLayers);
            for (int j = 0; j < n; ++j)
                QueryPolygonsInTile(tiles[j], center, extents, collector);
        }
    return NavSuccess;
}

// The reference is 0 when nothing was found, and nearest is then set to the origin, so callers
// must check the reference before using the point.
NavPolyRef dtNavMesh::FindNearestPolyInTile(const dtMeshTile* tile, const float* center, const float* extents,
                                            float* nearest) const
{
    NearestQuery query(*this, center);
    QueryPolygonsInTile(tile, center, extents, query);
    if (nearest)
        NavCopy(nearest, query.m_Point);
    return query.m_Ref;
}
