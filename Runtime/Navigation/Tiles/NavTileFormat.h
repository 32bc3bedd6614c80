#pragma once

// The stored layouts of the tile library: a tile set ("MSET": parameters and tile entries) and
// the tiles inside it (version 13), read in place from 16-byte aligned blocks. Every record is
// little-endian with 4-byte multiples for sizes, so the sections of a tile stay aligned.

#include <cstdint>

typedef uint32_t NavPolyRef;

static const uint32_t kNavTileSetMagic = 0x4D534554u;
static const int32_t kNavTileSetVersion = 1;
static const uint32_t kNavTileMagic = 0x444E4156u;
static const int32_t kNavTileVersion = 13;

// A polygon has at most this many vertices and edges.
static const int kNavMaxPolyVerts = 6;
// Neighbour code bit of a portal edge toward another tile (low bits: the side 0-7).
static const uint16_t kNavExtLink = 0x8000;
// End of a link list.
static const uint32_t kNavNullLink = 0xFFFFFFFFu;
// Tile flag bit 0: the tile has no detail meshes.
static const uint32_t kNavTileNoDetail = 1u;
// The mesh frees a tile's data block when the tile goes.
static const int NavTileFlagFreeData = 1;
// Off-mesh connection flag bit 0: traversable both ways.
static const uint8_t kNavOffMeshBidirectional = 1;

enum NavPolyType
{
    kNavPolyTypeGround = 0,
    kNavPolyTypeOffMeshConnection = 1
};

struct NavMeshParams
{
    float origin[3];
    float tileWidth;
    float tileHeight;
    int32_t maxTiles;
    int32_t maxPolys;
};

struct NavTileSetHeader
{
    uint32_t magic;
    int32_t version;
    int32_t tileCount;
    NavMeshParams params;
};

struct NavTileHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t userId;
    int32_t polyCount;
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshConCount;
    int32_t offMeshBase;
    uint32_t flags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};

struct NavPoly
{
    uint32_t firstLink;
    uint16_t verts[kNavMaxPolyVerts];
    uint16_t neis[kNavMaxPolyVerts];
    uint32_t flags;
    uint8_t vertCount;
    uint8_t areaAndType;
    uint8_t padding[2];

    uint8_t GetArea() const { return areaAndType & 0x3f; }
    // Read as a signed byte: 64 to 127 is a connection, everything else (128 to 255 too) ground.
    int GetType() const { return int8_t(areaAndType) >= 64 ? kNavPolyTypeOffMeshConnection : kNavPolyTypeGround; }
};

struct NavLink
{
    NavPolyRef ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};

struct NavPolyDetail
{
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};

struct NavBVNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t index;
};

struct NavOffMeshConnection
{
    float start[3];
    float end[3];
    float radius;
    float costOverride;
    uint16_t poly;
    uint8_t flags;
    uint8_t side;
    uint32_t userId;
};

static_assert(sizeof(NavMeshParams) == 28, "NavMeshParams layout");
static_assert(sizeof(NavTileSetHeader) == 40, "NavTileSetHeader layout");
static_assert(sizeof(NavTileHeader) == 104, "NavTileHeader layout");
static_assert(sizeof(NavPoly) == 36, "NavPoly layout");
static_assert(sizeof(NavLink) == 12, "NavLink layout");
static_assert(sizeof(NavPolyDetail) == 12, "NavPolyDetail layout");
static_assert(sizeof(NavBVNode) == 16, "NavBVNode layout");
static_assert(sizeof(NavOffMeshConnection) == 40, "NavOffMeshConnection layout");

// Size of each tile-set entry's own header (reference, data size) before its data.
static const int kNavTileEntryHeaderSize = 8;
