#pragma once

// The live tiled navigation mesh: a fixed number of tile slots holding tiles in the stored
// layout (NavTileFormat.h), found by grid cell through a small hash and addressed by 32-bit
// polygon references (salt, slot, polygon). Adding a tile links its polygons to each other,
// to the tiles around it and to the off-mesh connections that start or land in it. Run-time
// off-mesh links live in per-slot pools beside the read-only tile data.
// Changes happen on the main thread only; many readers may query while nothing changes.

#include "Navigation/Tiles/NavStatus.h"
#include "Navigation/Tiles/NavTileFormat.h"

#include <cstddef>
#include <cstdint>

// One run-time off-mesh link, as placed and as snapped onto the mesh.
struct NavRuntimeLink
{
    float startPos[3];
    float endPos[3];
    float radius;
    float costOverride;
    uint16_t reserved;
    uint8_t bidirectional;
    uint8_t side;
    uint32_t userId;
    int32_t firstLink;
    float snappedStart[3];
    float snappedEnd[3];
    uint16_t linkType;
    uint32_t flags;
    uint8_t area;
    int32_t next;
};

// The run-time link data of one slot: per-polygon lists of pool links, the link pool, the
// run-time link records and the list of live records. Pool links use the NavLink layout with
// kNavNullLink (-1) ending a list.
struct NavTileRuntimeLinks
{
    int32_t polyCount;
    int32_t* polyHeads;
    int32_t linkFree;
    int32_t linkCapacity;
    NavLink* links;
    int32_t runtimeFree;
    int32_t runtimeCapacity;
    NavRuntimeLink* runtimeLinks;
    int32_t live;
};

struct dtMeshTile
{
    uint32_t salt;
    uint32_t linksFreeList;
    NavTileHeader* header;
    float* verts;
    NavPoly* polys;
    NavLink* links;
    NavPolyDetail* detailMeshes;
    float* detailVerts;
    uint16_t* detailTris;
    NavBVNode* bvTree;
    NavOffMeshConnection* offMeshCons;
    unsigned char* data;
    int dataSize;
    int flags;
    dtMeshTile* next;
};

// Collects polygons found in a box, at most 32 per call.
class dtQueryCallback
{
public:
    virtual ~dtQueryCallback() = default;
    virtual void Process(const dtMeshTile* tile, const NavPolyRef* refs, const NavPoly* const* polys, int count) = 0;
};

class dtNavMesh
{
public:
    dtNavMesh();
    ~dtNavMesh();
    dtNavMesh(const dtNavMesh&) = delete;
    dtNavMesh& operator=(const dtNavMesh&) = delete;

    // A whole tile set into this freshly created mesh; `size` bounds every read of the set.
    static NavStatus LoadTileSet(dtNavMesh& mesh, const void* set, size_t size);
    // Replaces whatever occupies slot n with tile entry n of the set.
    static NavStatus ReloadTileFromSet(dtNavMesh& mesh, const void* set, size_t size, int n);

    NavStatus Init(const NavMeshParams& params, int tileCapacity);
    NavStatus AddTile(unsigned char* data, int dataSize, int flags, NavPolyRef lastRef, NavPolyRef* result);
    NavStatus RemoveTile(NavPolyRef ref, unsigned char** data, int* dataSize);

    dtMeshTile* GetTileAt(int x, int y, int layer) const;
    int GetTilesAt(int x, int y, dtMeshTile** tiles, int maxTiles) const;
    int GetNeighbourTilesAt(int x, int y, int side, dtMeshTile** tiles, int maxTiles) const;
    NavPolyRef GetTileRef(const dtMeshTile* tile) const;
    NavPolyRef GetPolyRefBase(const dtMeshTile* tile) const;
    const dtMeshTile* GetTile(int index) const;
    dtMeshTile* GetTile(int index);
    const dtMeshTile* GetTileByRef(NavPolyRef ref) const;
    // Inline: the path search looks up every polygon it expands and every neighbour it meets.
    NavStatus GetTileAndPolyByRef(NavPolyRef ref, const dtMeshTile** tile, const NavPoly** poly) const
    {
        if (!ref)
            return NavFailure;
        uint32_t salt, it, ip;
        DecodePolyId(ref, salt, it, ip);
        if (!m_Tiles || it >= uint32_t(m_MaxTiles) || m_Tiles[it].salt != salt || !m_Tiles[it].header ||
            ip >= uint32_t(m_Tiles[it].header->polyCount))
            return NavFailure | NavInvalidParam;
        *tile = &m_Tiles[it];
        *poly = &m_Tiles[it].polys[ip];
        return NavSuccess;
    }
    void GetTileAndPolyByRefUnsafe(NavPolyRef ref, const dtMeshTile** tile, const NavPoly** poly) const
    {
        const uint32_t it = DecodePolyIdTile(ref), ip = DecodePolyIdPoly(ref);
        *tile = &m_Tiles[it];
        *poly = &m_Tiles[it].polys[ip];
    }
    bool IsValidPolyRef(NavPolyRef ref) const
    {
        const dtMeshTile* tile;
        const NavPoly* poly;
        return GetTileAndPolyByRef(ref, &tile, &poly) == NavSuccess;
    }

    void QueryPolygonsInTile(const dtMeshTile* tile, const float* center, const float* extents, dtQueryCallback& collector) const;
    NavStatus QueryPolygons(const float* center, const float* extents, dtQueryCallback& collector) const;
    NavPolyRef FindNearestPolyInTile(const dtMeshTile* tile, const float* center, const float* extents, float* nearest) const;
    // The closest point of a polygon's surface to pos (detail triangles, or the fan without
    // detail); false when the polygon gives no triangle.
    bool ClosestPointOnPolyInTile(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* closest) const;

    // Run-time off-mesh links and link properties.
    NavStatus GetOffMeshConnectionPolyEndPoints(NavPolyRef prevRef, NavPolyRef polyRef, float* startPos, float* endPos) const;
    NavPolyRef AddRuntimeLink(const float* startPos, const float* endPos, uint32_t userId, bool bidirectional, uint8_t area);
    void RemoveRuntimeLink(NavPolyRef ref);
    const NavRuntimeLink* GetRuntimeLink(NavPolyRef ref) const;
    NavStatus SetLinkUserId(NavPolyRef ref, uint32_t userId);
    NavStatus SetLinkActive(NavPolyRef ref, bool active);
    NavStatus SetLinkCostOverride(NavPolyRef ref, float cost);
    NavStatus GetLinkUserId(NavPolyRef ref, uint32_t* userId) const;
    int GetLinkInfo(NavPolyRef ref, uint32_t* userId, uint16_t* linkType, int* activated) const;
    int GetOffMeshConnectionIndex(NavPolyRef ref) const;
    NavPolyRef GetOffMeshConnectionRef(int tileIndex, int connectionIndex) const;
    int IsLinkedTo(NavPolyRef polyRef, NavPolyRef linkRef) const;
    void ClearRuntimeLinks();
    const NavLink* GetFirstLink(int tileIndex, NavPolyRef ref) const;
    const NavLink* GetNextLink(int tileIndex, const NavLink* link) const;

    NavPolyRef EncodePolyId(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const
    {
        return (salt << (m_PolyBits + m_TileBits)) | (tileIndex << m_PolyBits) | polyIndex;
    }
    void DecodePolyId(NavPolyRef ref, uint32_t& salt, uint32_t& tileIndex, uint32_t& polyIndex) const
    {
        salt = (ref >> (m_PolyBits + m_TileBits)) & SaltMask();
        tileIndex = (ref >> m_PolyBits) & ((1u << m_TileBits) - 1);
        polyIndex = ref & ((1u << m_PolyBits) - 1);
    }
    uint32_t DecodePolyIdTile(NavPolyRef ref) const { return (ref >> m_PolyBits) & ((1u << m_TileBits) - 1); }
    uint32_t DecodePolyIdPoly(NavPolyRef ref) const { return ref & ((1u << m_PolyBits) - 1); }

    int GetMaxTiles() const { return m_MaxTiles; }
    int GetLoadedTileCount() const { return m_LoadedTileCount; }
    int GetTileLookupSize() const { return m_TileLookupSize; }
    unsigned GetSaltBits() const { return m_SaltBits; }
    unsigned GetTileBits() const { return m_TileBits; }
    unsigned GetPolyBits() const { return m_PolyBits; }
    uint32_t GetChangeStamp() const { return m_ChangeStamp; }
    const NavTileRuntimeLinks* GetRuntimeLinks(int tileIndex) const;
    const float* GetOrigin() const { return m_Origin; }
    float GetTileWidth() const { return m_TileWidth; }
    float GetTileHeight() const { return m_TileHeight; }

private:
    uint32_t SaltMask() const { return m_SaltBits >= 32 ? 0xFFFFFFFFu : ((1u << m_SaltBits) - 1); }
    int ComputeTileHash(int x, int y) const;
    // The live run-time link a reference names (and its slot), or null.
    NavRuntimeLink* FindLiveRuntimeLink(NavPolyRef ref, int* tileIndex = nullptr) const;
    void DestroyTiles();

    void ConnectIntLinks(dtMeshTile* tile);
    void BaseOffMeshLinks(dtMeshTile* tile);
    void ConnectExtLinks(dtMeshTile* tile, dtMeshTile* target, int side);
    void ConnectExtOffMeshLinks(dtMeshTile* tile, dtMeshTile* target, int side);
    void UnconnectExtLinks(dtMeshTile* tile, dtMeshTile* target);
    int FindConnectingPolys(const float* va, const float* vb, const dtMeshTile* tile, int side, NavPolyRef* con,
                            float* conarea, int maxcon) const;
    uint32_t AllocLink(dtMeshTile* tile);

    // Pools of the run-time links.
    int32_t AllocPoolLink(NavTileRuntimeLinks& slot);
    void FreePoolLink(NavTileRuntimeLinks& slot, int32_t index);
    int32_t AllocRuntimeRecord(NavTileRuntimeLinks& slot);
    void PushPoolLink(NavTileRuntimeLinks& slot, int32_t* head, NavPolyRef ref, uint8_t edge, uint8_t side);
    void RemovePoolLinksTo(NavTileRuntimeLinks& slot, int32_t* head, NavPolyRef ref);
    static void ResetRuntimeSlot(NavTileRuntimeLinks& slot);
    void SetUpRuntimeSlot(int tileIndex, int polyCount);
    void DropRuntimeLinksOfTile(int tileIndex);
    const NavOffMeshConnection* GetBakedConnection(NavPolyRef ref, const dtMeshTile** tile, const NavPoly** poly) const;
    void BumpChangeStamp();

    NavTileRuntimeLinks* m_RuntimeLinks;
    float m_Origin[3];
    float m_TileWidth;
    float m_TileHeight;
    int m_MaxTiles;
    int m_TileLookupSize;
    int m_TileLookupMask;
    int m_LoadedTileCount;
    dtMeshTile** m_PosLookup;
    dtMeshTile* m_NextFree;
    dtMeshTile* m_Tiles;
    unsigned m_SaltBits;
    unsigned m_TileBits;
    unsigned m_PolyBits;
    uint32_t m_ChangeStamp;
    // Whether any pool link was made since the links were last cleared: a search over a mesh
    // without run-time links then skips the pool lists without reading them.
    bool m_HasPoolLinks = false;
    // Cells that hold or held a tile: the range a box query walks.
    int m_GridMin[2];
    int m_GridMax[2];
    bool m_HasGrid;
};

// The change stamp after `stamp`: one higher, skipping 0 when it wraps.
inline uint32_t NavNextChangeStamp(uint32_t stamp)
{
    return stamp == 0xFFFFFFFFu ? 1u : stamp + 1;
}

// The three corners of detail triangle j of a polygon: indices below the polygon's vertex count
// name its own vertices, the rest the detail mesh's extra vertices.
inline void NavDetailTriangle(const dtMeshTile* tile, const NavPoly* poly, const NavPolyDetail& dm, int j, const float* v[3])
{
    const uint16_t* t = &tile->detailTris[(size_t(dm.triBase) + j) * 4];
    const int nv = poly->vertCount;
    for (int k = 0; k < 3; ++k)
        v[k] = t[k] < nv ? &tile->verts[poly->verts[t[k]] * 3] : &tile->detailVerts[(dm.vertBase + (t[k] - nv)) * 3];
}

// Checks that a tile's data can be read in place: header, sections inside `dataSize`, indices
// inside their sections, finite values. NavSuccess, or NavFailure with the reason's bit.
NavStatus NavValidateTileData(const unsigned char* data, int dataSize, int maxPolysPerTile);
