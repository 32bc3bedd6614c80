/*
 * Adds, removes and looks up off-mesh links at run time, and answers the same questions for the
 * connections baked into tiles. A run-time link belongs to its start tile's slot, and its
 * reference uses a polygon index past the tile's own polygons, so index minus polygon count gives
 * the record. Adding one threads pool links both ways: from the record to its two end polygons,
 * and from the polygons that may enter it to the record. Removal follows the record's own links to
 * find and undo the polygon entries. A slot has to be set up for its tile before links can be hung
 * on that tile's polygons.
 */
#include "Navigation/Tiles/NavMesh.h"

#include "Navigation/Tiles/NavGeometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Run-time off-mesh links and the links to and from them live in per-slot pools beside the
// read-only tile data; the pools grow by doubling and keep their records when a tile leaves.

namespace
{
const int32_t kNone = -1;

// Threads records from up to, but not including, to into a free list in index order: 4 to 8 gives
// 4, 5, 6, 7, end. The end mark is converted to the type of the next field, so an unsigned field
// holds 0xFFFFFFFF and reads back as kNone. An empty range writes nothing.
template<class Record>
void ChainFree(Record* records, int32_t from, int32_t to)
{
    for (int32_t i = from; i < to; ++i)
        records[i].next = (i + 1 < to) ? decltype(records[i].next)(i + 1) : decltype(records[i].next)(kNone);
}

// Pops the head of the free list, growing the array first when the list is empty (4, 8, 16 and so
// on). Growth may move the array, so pointers and references to its records must be taken again
// after a call.
template<class Record>
int32_t TakeRecord(Record*& records, int32_t& capacity, int32_t& freeHead)
{
    if (freeHead == kNone)
    {
        const int32_t grown = capacity ? capacity * 2 : 4;
        records = static_cast<Record*>(NavRealloc(records, sizeof(Record) * size_t(grown)));
        std::memset(static_cast<void*>(records + capacity), 0, sizeof(Record) * size_t(grown - capacity));
        // The free list was empty, so the new records alone make up the new list and the old
        // capacity is its head.
        ChainFree(records, capacity, grown);
        freeHead = capacity;
        capacity = grown;
    }
    const int32_t index = freeHead;
    freeHead = int32_t(records[index].next);
    // Zero is a valid index, not an end mark, so the caller has to set next before the record
    // joins a list.
    records[index].next = 0;
    return index;
}
// Unlinks from a pool list, and returns to the pool, every link the predicate picks.
template<class Predicate>
void RemovePoolLinksIf(NavTileRuntimeLinks& slot, int32_t* head, Predicate pick)
{
    int32_t prev = kNone;
    for (int32_t i = *head; i != kNone;)
    {
        NavLink& link = slot.links[i];
        // Read before the link is freed, because freeing reuses next for the free list.
        const int32_t next = int32_t(link.next);
        if (pick(link))
        {
            if (prev == kNone)
                *head = next;
            else
                slot.links[prev].next = uint32_t(next);
            link.next = uint32_t(slot.linkFree);
            slot.linkFree = i;
        }
        else
            prev = i;
        // prev moves only past links that stay, so a run of removed links is still bypassed from
        // the last kept one.
        i = next;
    }
}
} // namespace

void dtNavMesh::BumpChangeStamp()
{
    m_ChangeStamp = NavNextChangeStamp(m_ChangeStamp);
}

int32_t dtNavMesh::AllocPoolLink(NavTileRuntimeLinks& slot)
{
    return TakeRecord(slot.links, slot.linkCapacity, slot.linkFree);
}

// The link must already be out of its list, or the whole list be on its way out with the next
// index saved, since next is overwritten here.
void dtNavMesh::FreePoolLink(NavTileRuntimeLinks& slot, int32_t index)
{
    slot.links[index].next = uint32_t(slot.linkFree);
    slot.linkFree = index;
}

int32_t dtNavMesh::AllocRuntimeRecord(NavTileRuntimeLinks& slot)
{
    return TakeRecord(slot.runtimeLinks, slot.runtimeCapacity, slot.runtimeFree);
}

// Puts a new link at the front of the list at head. The head may lie in polyHeads or in a run-time
// record: the allocation can move only slot.links, so the pointer stays good. Edge 0 stands for
// the start of a run-time link and edge 1 for its end.
void dtNavMesh::PushPoolLink(NavTileRuntimeLinks& slot, int32_t* head, NavPolyRef ref, uint8_t edge, uint8_t side)
{
    const int32_t index = AllocPoolLink(slot);
    // Stays set until ClearRuntimeLinks, even if single removals empty the pools; it only lets
    // GetFirstLink return early.
    m_HasPoolLinks = true;
    NavLink& link = slot.links[index];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.bmin = link.bmax = 0;
    link.next = uint32_t(*head);
    *head = index;
}

// Takes out every match, not just the first: a two-way link that starts and ends on one polygon
// has two entries in that polygon's list.
void dtNavMesh::RemovePoolLinksTo(NavTileRuntimeLinks& slot, int32_t* head, NavPolyRef ref)
{
    RemovePoolLinksIf(slot, head, [ref](const NavLink& link) { return link.ref == ref; });
}

// Frees everything by chaining both pools from index 0 instead of walking the lists, and keeps
// their capacity. Any link still hanging on a polygon or record is forgotten, so the polygon heads
// must be emptied in the same step.
void dtNavMesh::ResetRuntimeSlot(NavTileRuntimeLinks& slot)
{
    ChainFree(slot.links, 0, slot.linkCapacity);
    slot.linkFree = slot.linkCapacity > 0 ? 0 : kNone;
    ChainFree(slot.runtimeLinks, 0, slot.runtimeCapacity);
    slot.runtimeFree = slot.runtimeCapacity > 0 ? 0 : kNone;
    slot.live = kNone;
    for (int32_t i = 0; i < slot.polyCount && slot.polyHeads; ++i)
        slot.polyHeads[i] = kNone;
}

// Sizes the head array for the tile's polygons. The reset then fills the heads with kNone and
// makes the records left from an earlier tile available again.
void dtNavMesh::SetUpRuntimeSlot(int tileIndex, int polyCount)
{
    NavTileRuntimeLinks& slot = m_RuntimeLinks[tileIndex];
    NavFree(slot.polyHeads);
    slot.polyHeads = polyCount > 0 ? static_cast<int32_t*>(NavAlloc(sizeof(int32_t) * size_t(polyCount))) : nullptr;
    slot.polyCount = polyCount;
    ResetRuntimeSlot(slot);
}

// Has to run while the tile's header is still in place, since the position in it leads to the
// neighbours.
void dtNavMesh::DropRuntimeLinksOfTile(int tileIndex)
{
    const NavTileHeader& h = *m_Tiles[tileIndex].header;
    const int kMaxNeis = 32;
    dtMeshTile* neis[kMaxNeis];
    for (int side = 0; side < 8; ++side)
    {
        const int n = GetNeighbourTilesAt(h.x, h.y, side, neis, kMaxNeis);
        const uint8_t back = uint8_t(NavOppositeSide(side));
        for (int j = 0; j < n; ++j)
        {
            NavTileRuntimeLinks& slot = m_RuntimeLinks[neis[j] - m_Tiles];
            // AddRuntimeLink stamps the entry on a far end polygon with the side that faces the
            // start tile. Seen from this neighbour that side is back, so the entries picked are
            // those leading towards the leaving tile.
            for (int32_t p = 0; p < slot.polyCount; ++p)
                RemovePoolLinksIf(slot, &slot.polyHeads[p], [back](const NavLink& link) { return link.side == back; });
        }
    }
    NavTileRuntimeLinks& slot = m_RuntimeLinks[tileIndex];
    // With no polygons, no heads and no live records the slot can't be reached by reference. The
    // free lists are not rebuilt here; SetUpRuntimeSlot does that for the next tile.
    slot.polyCount = 0;
    NavFree(slot.polyHeads);
    slot.polyHeads = nullptr;
    slot.live = kNone;
}

const NavTileRuntimeLinks* dtNavMesh::GetRuntimeLinks(int tileIndex) const
{
    return (tileIndex >= 0 && tileIndex < m_MaxTiles) ? &m_RuntimeLinks[tileIndex] : nullptr;
}

// Returns the new link's reference, or 0 on failure. Every check comes before the first
// allocation, so a refused link leaves the pools and the change stamp as they were.
NavPolyRef dtNavMesh::AddRuntimeLink(const float* startPos, const float* endPos, uint32_t userId, bool bidirectional,
                                     uint8_t area)
{
    if (m_LoadedTileCount == 0)
        return 0;
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(startPos[a]) || !std::isfinite(endPos[a]))
            return 0;
    // Floor, not truncation, so a start just below the origin falls in tile -1: with tiles 32
    // wide, an offset of -1 gives -0.03, hence -1.
    const double cx = std::floor(double((startPos[0] - m_Origin[0]) / m_TileWidth));
    const double cy = std::floor(double((startPos[2] - m_Origin[2]) / m_TileHeight));
    // Written as a negated range test so that a NaN quotient fails too; converting a value outside
    // the int range would be undefined.
    if (!(cx >= double(INT32_MIN) && cx <= double(INT32_MAX) && cy >= double(INT32_MIN) && cy <= double(INT32_MAX)))
        return 0;
    dtMeshTile* startTile = GetTileAt(int(cx), int(cy), 0);
    if (!startTile)
        return 0;
    const NavTileHeader& sh = *startTile->header;
    // 0xff means the end lies within the start tile's bounds. Otherwise side is the direction to
    // look in, and only a neighbour on layer 0 can take the end, so an end further out must still
    // pass the snap test against that neighbour's polygons.
    const uint8_t side = NavClassifyPointOutsideBounds(endPos, sh.bmin, sh.bmax);
    dtMeshTile* endTile = startTile;
    if (side != 0xff)
    {
        endTile = nullptr;
        const int kMaxNeis = 32;
        dtMeshTile* neis[kMaxNeis];
        const int n = GetNeighbourTilesAt(sh.x, sh.y, side, neis, kMaxNeis);
        for (int j = 0; j < n && !endTile; ++j)
            if (neis[j]->header->layer == 0)
                endTile = neis[j];
        if (!endTile)
            return 0;
    }
    const float radius = sh.walkableRadius, climb = sh.walkableClimb;
    const float ext[3] = {radius, climb, radius};
    float snappedStart[3], snappedEnd[3];
    const NavPolyRef startRef = FindNearestPolyInTile(startTile, startPos, ext, snappedStart);
    const NavPolyRef endRef = FindNearestPolyInTile(endTile, endPos, ext, snappedEnd);
    if (!startRef || !endRef)
        return 0;
    // Within the extents on each axis is not yet within the radius: 0.4 off in both x and z gives
    // 0.32 squared, over the 0.25 allowed for a radius of 0.5.
    if (NavDistSqr2D(snappedStart, startPos) > radius * radius || std::fabs(snappedStart[1] - startPos[1]) > climb ||
        NavDistSqr2D(snappedEnd, endPos) > radius * radius || std::fabs(snappedEnd[1] - endPos[1]) > climb)
        return 0;

    const int startIndex = int(startTile - m_Tiles);
    NavTileRuntimeLinks& slot = m_RuntimeLinks[startIndex];
    // The link's polygon index must fit the reference's polygon bits.
    const int64_t nextRecord = slot.runtimeFree != kNone ? slot.runtimeFree : slot.runtimeCapacity;
    // nextRecord foretells what AllocRuntimeRecord will hand out: the free head, or the old
    // capacity if the pool must grow. With 8 polygon bits and 250 polygons, record 5 gets index
    // 255 and fits, while record 6 is refused.
    if (int64_t(slot.polyCount) + nextRecord >= (int64_t(1) << m_PolyBits))
        return 0;

    const int32_t index = AllocRuntimeRecord(slot);
    NavRuntimeLink& rec = slot.runtimeLinks[index];
    NavCopy(rec.startPos, startPos);
    NavCopy(rec.endPos, endPos);
    rec.radius = radius;
    rec.costOverride = -1.0f;
    rec.reserved = 0;
    rec.bidirectional = bidirectional ? 1 : 0;
    rec.side = side;
    rec.userId = userId;
    // Must be set before the first push, which copies it as the end of the list.
    rec.firstLink = kNone;
    NavCopy(rec.snappedStart, snappedStart);
    NavCopy(rec.snappedEnd, snappedEnd);
    rec.linkType = 0;
    // The flag is the bit of the area, so area 3 gives 8. Areas from 32 up get no flag, as the
    // shift would be undefined.
    rec.flags = area < 32 ? (1u << area) : 0u;
    rec.area = area;
    rec.next = slot.live;
    slot.live = index;

    const NavPolyRef linkRef = EncodePolyId(startTile->salt, uint32_t(startIndex), uint32_t(slot.polyCount + index));
    // Both ends are recorded even for a one-way link, because removal and the end point query read
    // them here.
    PushPoolLink(slot, &slot.runtimeLinks[index].firstLink, startRef, 0, 0xff);
    PushPoolLink(slot, &slot.runtimeLinks[index].firstLink, endRef, 1, 0xff);
    // This entry is what lets a path enter the link. The end polygon gets one only when the link
    // is two-way.
    PushPoolLink(slot, &slot.polyHeads[DecodePolyIdPoly(startRef)], linkRef, 0, 0xff);
    if (bidirectional)
    {
        NavTileRuntimeLinks& endSlot = m_RuntimeLinks[endTile - m_Tiles];
        PushPoolLink(endSlot, &endSlot.polyHeads[DecodePolyIdPoly(endRef)], linkRef, 1,
                     side == 0xff ? uint8_t(0xff) : uint8_t(NavOppositeSide(side)));
    }
    BumpChangeStamp();
    return linkRef;
}

// Resolves a reference through its tile and then walks the live list, so the cost grows with the
// tile's live links. An ordinary polygon gives a negative record and ends in null.
NavRuntimeLink* dtNavMesh::FindLiveRuntimeLink(NavPolyRef ref, int* tileIndex) const
{
    const dtMeshTile* tile = GetTileByRef(ref);
    if (!tile)
        return nullptr;
    const int it = int(tile - m_Tiles);
    const NavTileRuntimeLinks& slot = m_RuntimeLinks[it];
    const int64_t record = int64_t(DecodePolyIdPoly(ref)) - tile->header->polyCount;
    if (record < 0 || record >= slot.runtimeCapacity)
        return nullptr;
    // Only a live record names a link.
    for (int32_t i = slot.live; i != kNone; i = slot.runtimeLinks[i].next)
        if (i == record)
        {
            if (tileIndex)
                *tileIndex = it;
            return &slot.runtimeLinks[i];
        }
    return nullptr;
}

// A reference to no live link changes nothing, not even the stamp. Otherwise the polygon entries
// go first, while the record's own links still name the polygons, and then those links and the
// record are freed.
void dtNavMesh::RemoveRuntimeLink(NavPolyRef ref)
{
    int it;
    if (!FindLiveRuntimeLink(ref, &it))
        return;
    NavTileRuntimeLinks& slot = m_RuntimeLinks[it];
    const int32_t index = int32_t(DecodePolyIdPoly(ref)) - slot.polyCount;
    for (int32_t l = slot.runtimeLinks[index].firstLink; l != kNone; l = int32_t(slot.links[l].next))
    {
        const NavPolyRef target = slot.links[l].ref;
        const uint32_t tt = DecodePolyIdTile(target), tp = DecodePolyIdPoly(target);
        if (tt >= uint32_t(m_MaxTiles))
            continue;
        NavTileRuntimeLinks& targetSlot = m_RuntimeLinks[tt];
        // A target tile that has left has a polygon count of 0 in its slot, so its list is not
        // touched.
        if (tp < uint32_t(targetSlot.polyCount))
            RemovePoolLinksTo(targetSlot, &targetSlot.polyHeads[tp], ref);
    }
    for (int32_t l = slot.runtimeLinks[index].firstLink; l != kNone;)
    {
        const int32_t next = int32_t(slot.links[l].next);
        FreePoolLink(slot, l);
        l = next;
    }
    // GetFirstLink reads this field without looking at the live list, so a freed record must show
    // an empty chain.
    slot.runtimeLinks[index].firstLink = kNone;
    int32_t prev = kNone;
    for (int32_t i = slot.live; i != kNone; prev = i, i = slot.runtimeLinks[i].next)
        if (i == index)
        {
            if (prev == kNone)
                slot.live = slot.runtimeLinks[i].next;
            else
                slot.runtimeLinks[prev].next = slot.runtimeLinks[i].next;
            break;
        }
    // The live list and the free list share next, so this has to wait until the record is out of
    // the live list.
    slot.runtimeLinks[index].next = slot.runtimeFree;
    slot.runtimeFree = index;
    BumpChangeStamp();
}

// Reaches the record by index arithmetic alone, without a walk. Whether that record is live is for
// FindLiveRuntimeLink to tell.
const NavRuntimeLink* dtNavMesh::GetRuntimeLink(NavPolyRef ref) const
{
    const uint32_t it = DecodePolyIdTile(ref);
    if (!m_Tiles || it >= uint32_t(m_MaxTiles) || !m_Tiles[it].header)
        return nullptr;
    const NavTileRuntimeLinks& slot = m_RuntimeLinks[it];
    const int64_t record = int64_t(DecodePolyIdPoly(ref)) - slot.polyCount;
    if (record < 0 || record >= slot.runtimeCapacity)
        return nullptr;
    return &slot.runtimeLinks[record];
}

// Connection i belongs to polygon offMeshBase + i, so with a base of 120 polygon 123 is connection
// 3. The type is read only after the lookup succeeds, as poly is not set by this method itself.
const NavOffMeshConnection* dtNavMesh::GetBakedConnection(NavPolyRef ref, const dtMeshTile** tile, const NavPoly** poly) const
{
    if (GetTileAndPolyByRef(ref, tile, poly) != NavSuccess || (*poly)->GetType() != kNavPolyTypeOffMeshConnection)
        return nullptr;
    const int index = int(*poly - (*tile)->polys) - (*tile)->header->offMeshBase;
    if (index < 0 || index >= (*tile)->header->offMeshConCount)
        return nullptr;
    return &(*tile)->offMeshCons[index];
}

NavStatus dtNavMesh::SetLinkUserId(NavPolyRef ref, uint32_t userId)
{
    const dtMeshTile* tile;
    const NavPoly* poly;
    const NavOffMeshConnection* con = GetBakedConnection(ref, &tile, &poly);
    if (!con)
        return NavFailure;
    const_cast<NavOffMeshConnection*>(con)->userId = userId;
    return NavSuccess;
}

// Inactive means flags of 0. Switching back on rebuilds the flag from the area, so the earlier
// value need not be kept; an area of 32 or more stays at 0 either way.
NavStatus dtNavMesh::SetLinkActive(NavPolyRef ref, bool active)
{
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (!GetBakedConnection(ref, &tile, &poly))
        return NavFailure;
    const uint8_t area = poly->GetArea();
    const_cast<NavPoly*>(poly)->flags = active && area < 32 ? (1u << area) : 0u;
    BumpChangeStamp();
    return NavSuccess;
}

NavStatus dtNavMesh::SetLinkCostOverride(NavPolyRef ref, float cost)
{
    // Any value that is not a cost (negative or not a number) means "none".
    const float stored = cost >= 0.0f ? cost : -1.0f;
    // Run-time links are tried first; a reference that names none falls through to the baked
    // connections.
    if (NavRuntimeLink* link = FindLiveRuntimeLink(ref))
    {
        link->costOverride = stored;
        BumpChangeStamp();
        return NavSuccess;
    }
    const dtMeshTile* tile;
    const NavPoly* poly;
    const NavOffMeshConnection* con = GetBakedConnection(ref, &tile, &poly);
    if (!con)
        return NavFailure;
    const_cast<NavOffMeshConnection*>(con)->costOverride = stored;
    BumpChangeStamp();
    return NavSuccess;
}

NavStatus dtNavMesh::GetLinkUserId(NavPolyRef ref, uint32_t* userId) const
{
    if (const NavRuntimeLink* link = FindLiveRuntimeLink(ref))
    {
        *userId = link->userId;
        return NavSuccess;
    }
    const dtMeshTile* tile;
    const NavPoly* poly;
    const NavOffMeshConnection* con = GetBakedConnection(ref, &tile, &poly);
    if (!con)
        return NavFailure;
    *userId = con->userId;
    return NavSuccess;
}

// Returns 1 or 0, not a NavStatus, and leaves the outputs alone on 0. A live run-time link reports
// type 0 and active. A baked one needs only its first two vertex slots for end points, and its
// type is read from slot 5.
int dtNavMesh::GetLinkInfo(NavPolyRef ref, uint32_t* userId, uint16_t* linkType, int* activated) const
{
    if (const NavRuntimeLink* link = FindLiveRuntimeLink(ref))
    {
        *userId = link->userId;
        *linkType = 0;
        *activated = 1;
        return 1;
    }
    const dtMeshTile* tile;
    const NavPoly* poly;
    const NavOffMeshConnection* con = GetBakedConnection(ref, &tile, &poly);
    if (!con)
        return 0;
    *userId = con->userId;
    *linkType = poly->verts[5];
    *activated = poly->flags != 0 ? 1 : 0;
    return 1;
}

int dtNavMesh::GetOffMeshConnectionIndex(NavPolyRef ref) const
{
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (!GetBakedConnection(ref, &tile, &poly))
        return -1;
    return int(poly - tile->polys) - tile->header->offMeshBase;
}

NavPolyRef dtNavMesh::GetOffMeshConnectionRef(int tileIndex, int connectionIndex) const
{
    const dtMeshTile* tile = GetTile(tileIndex);
    if (!tile || !tile->header || connectionIndex < 0 || connectionIndex >= tile->header->offMeshConCount)
        return 0;
    return GetPolyRefBase(tile) | NavPolyRef(tile->header->offMeshBase + connectionIndex);
}

// Gives the end points in the order of travel for someone arriving from prevRef. A run-time link
// fails if prevRef is neither of its ends.
NavStatus dtNavMesh::GetOffMeshConnectionPolyEndPoints(NavPolyRef prevRef, NavPolyRef polyRef, float* startPos,
                                                       float* endPos) const
{
    int it;
    if (const NavRuntimeLink* link = FindLiveRuntimeLink(polyRef, &it))
    {
        const NavTileRuntimeLinks& slot = m_RuntimeLinks[it];
        const NavRuntimeLink& rec = *link;
        for (int32_t l = rec.firstLink; l != kNone; l = int32_t(slot.links[l].next))
        {
            if (slot.links[l].ref != prevRef)
                continue;
            if (slot.links[l].edge == 0)
            {
                NavCopy(startPos, rec.snappedStart);
                NavCopy(endPos, rec.snappedEnd);
                return NavSuccess;
            }
            if (slot.links[l].edge == 1)
            {
                NavCopy(startPos, rec.snappedEnd);
                NavCopy(endPos, rec.snappedStart);
                return NavSuccess;
            }
            return NavFailure;
        }
        return NavFailure;
    }
    const dtMeshTile* tile;
    const NavPoly* poly;
    const NavStatus status = GetTileAndPolyByRef(polyRef, &tile, &poly);
    if (status != NavSuccess)
        return status;
    if (poly->GetType() != kNavPolyTypeOffMeshConnection)
        return NavFailure;
    // A baked connection runs from vertex 0 to vertex 1 unless its edge 0 link leads to some
    // polygon other than prevRef. An unrelated prevRef is therefore treated as coming from the far
    // end, not as a failure.
    int first = 0, second = 1;
    for (uint32_t l = poly->firstLink; l != kNavNullLink; l = tile->links[l].next)
    {
        if (tile->links[l].edge == 0)
        {
            if (tile->links[l].ref != prevRef)
            {
                first = 1;
                second = 0;
            }
            break;
        }
    }
    NavCopy(startPos, &tile->verts[poly->verts[first] * 3]);
    NavCopy(endPos, &tile->verts[poly->verts[second] * 3]);
    return NavSuccess;
}

// Only an ordinary polygon paired with a live run-time link is really looked up; other pairs
// return 1. For a one-way link between two polygons the start polygon gives 1 and the end polygon
// 0.
int dtNavMesh::IsLinkedTo(NavPolyRef polyRef, NavPolyRef linkRef) const
{
    if (!FindLiveRuntimeLink(linkRef) || FindLiveRuntimeLink(polyRef))
        return 1;
    const uint32_t pt = DecodePolyIdTile(polyRef), pp = DecodePolyIdPoly(polyRef);
    if (pt >= uint32_t(m_MaxTiles))
        return 0;
    const NavTileRuntimeLinks& slot = m_RuntimeLinks[pt];
    if (pp >= uint32_t(slot.polyCount))
        return 0;
    for (int32_t l = slot.polyHeads[pp]; l != kNone; l = int32_t(slot.links[l].next))
        if (slot.links[l].ref == linkRef)
            return 1;
    return 0;
}

void dtNavMesh::ClearRuntimeLinks()
{
    for (int i = 0; i < m_MaxTiles; ++i)
        ResetRuntimeSlot(m_RuntimeLinks[i]);
    m_HasPoolLinks = false;
    // The crowd learns from the stamp that every link went.
    BumpChangeStamp();
}

// The index picks the list: with 100 polygons, 40 reads that polygon's head and 103 the chain of
// record 3. Only the polygon part of ref is used, so tileIndex must be its tile. The pointer lasts
// until the link pool grows.
const NavLink* dtNavMesh::GetFirstLink(int tileIndex, NavPolyRef ref) const
{
    if (!m_HasPoolLinks || tileIndex < 0 || tileIndex >= m_MaxTiles)
        return nullptr;
    const NavTileRuntimeLinks& slot = m_RuntimeLinks[tileIndex];
    const int64_t ip = DecodePolyIdPoly(ref);
    int32_t head = kNone;
    if (ip < slot.polyCount)
        head = slot.polyHeads ? slot.polyHeads[ip] : kNone;
    else if (slot.runtimeLinks && ip - slot.polyCount < slot.runtimeCapacity)
        head = slot.runtimeLinks[ip - slot.polyCount].firstLink;
    return head == kNone ? nullptr : &slot.links[head];
}

// Pool lists end in kNone stored unsigned, which this test takes to equal kNavNullLink.
const NavLink* dtNavMesh::GetNextLink(int tileIndex, const NavLink* link) const
{
    if (tileIndex < 0 || tileIndex >= m_MaxTiles || !link || link->next == kNavNullLink)
        return nullptr;
    return &m_RuntimeLinks[tileIndex].links[link->next];
}
