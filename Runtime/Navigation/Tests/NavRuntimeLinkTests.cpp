// Run-time off-mesh links: placing them between tiles, one-way links, removal, the links that a
// removed tile takes with it, link properties and the change stamp.
#include "NavTestTiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Cells (0, 0), (1, 0) and (1, 1), one square polygon each, walkable radius 0.5 and climb 0.4.
class NavRuntimeLinks : public ::testing::Test
{
protected:
    // The order matters: the tiles land in slots 0, 1 and 2, and the tests pass those numbers to
    // PoolLinks and GetRuntimeLinks. The mesh is given room for four tiles, which leaves slot 3
    // for the test that adds a baked connection.
    void SetUp() override
    {
        ASSERT_EQ(mesh.Init(TestParams(), 4), NavSuccess);
        ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 0)), 0, &west), NavSuccess);
        ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(1, 0)), 0, &east), NavSuccess);
        ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(1, 1)), 0, &northEast), NavSuccess);
    }
    NavMeshWriter writer{TestParams()};
    dtNavMesh mesh;
    NavPolyRef west = 0, east = 0, northEast = 0;
};
} // namespace

TEST_F(NavRuntimeLinks, LinkAcrossTilesAndItsBackLink)
{
    const uint32_t stamp = mesh.GetChangeStamp();
    // The heights 0.1 and 0.2 are off the ground but within the climb, so snapping shows: the
    // snapped start has y = 0 while the snapped end keeps x = 12.
    const float start[3] = {8, 0.1f, 5}, end[3] = {12, 0.2f, 5};
    const NavPolyRef link = mesh.AddRuntimeLink(start, end, 77, true, 3);
    // Slot 0's salt and index, polygon index = the tile's one polygon + record 0.
    ASSERT_EQ(link, west | 1);
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 1);
    const NavRuntimeLink* rec = mesh.GetRuntimeLink(link);
    ASSERT_NE(rec, nullptr);
    // The end lies in the tile on side 0. A link that stays inside one tile has 0xff here instead.
    EXPECT_EQ(rec->side, 0);
    // AddRuntimeLink is given neither radius nor cost: the radius is the walkable radius of the
    // mesh, and -1 means that no cost override is set. The flags are 1 << area, here 1 << 3.
    EXPECT_EQ(rec->radius, 0.5f);
    EXPECT_EQ(rec->costOverride, -1.0f);
    EXPECT_EQ(rec->flags, 1u << 3);
    EXPECT_EQ(rec->userId, 77u);
    EXPECT_EQ(rec->snappedStart[1], 0.0f);
    EXPECT_EQ(rec->snappedEnd[0], 12.0f);

    // Its own list: the end polygon, then the start polygon.
    const std::vector<NavLink> own = PoolLinks(mesh, 0, link);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].ref, east);
    EXPECT_EQ(own[0].edge, 1);
    EXPECT_EQ(own[1].ref, west);
    EXPECT_EQ(own[1].edge, 0);
    const std::vector<NavLink> fromStart = PoolLinks(mesh, 0, west);
    ASSERT_EQ(fromStart.size(), 1u);
    EXPECT_EQ(fromStart[0].ref, link);
    EXPECT_EQ(fromStart[0].side, 0xff);
    const std::vector<NavLink> fromEnd = PoolLinks(mesh, 1, east);
    ASSERT_EQ(fromEnd.size(), 1u);
    EXPECT_EQ(fromEnd[0].ref, link);
    EXPECT_EQ(fromEnd[0].edge, 1);
    // The east tile sees the link from the opposite side, 4 against 0.
    EXPECT_EQ(fromEnd[0].side, 4);
    EXPECT_EQ(mesh.IsLinkedTo(east, link), 1);
    EXPECT_EQ(mesh.IsLinkedTo(west, link), 1);
    EXPECT_EQ(mesh.IsLinkedTo(northEast, link), 0);

    float a[3], b[3];
    // The end points are ordered by the polygon one comes from, so entering from the east gives
    // the link's end first. A polygon the link does not touch is a failure.
    ASSERT_EQ(mesh.GetOffMeshConnectionPolyEndPoints(east, link, a, b), NavSuccess);
    EXPECT_EQ(a[0], 12.0f);
    EXPECT_EQ(b[0], 8.0f);
    EXPECT_EQ(mesh.GetOffMeshConnectionPolyEndPoints(northEast, link, a, b), NavFailure);

    uint32_t user = 0;
    uint16_t type = 9;
    int active = 0;
    EXPECT_EQ(mesh.GetLinkInfo(link, &user, &type, &active), 1);
    EXPECT_EQ(user, 77u);
    // A run-time link is created without a type, so the 9 put in beforehand must become 0.
    EXPECT_EQ(type, 0);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(mesh.SetLinkUserId(link, 5), NavFailure) << "only baked connections take a user id";
    EXPECT_EQ(mesh.SetLinkActive(link, false), NavFailure);
}

TEST_F(NavRuntimeLinks, OneWayLinkHasNoBackLink)
{
    const float start[3] = {8, 0, 5}, end[3] = {12, 0, 5};
    const NavPolyRef link = mesh.AddRuntimeLink(start, end, 1, false, 0);
    ASSERT_NE(link, 0u);
    // The end polygon gets no entry for the link, so nothing leads from the east back onto it,
    // while the start polygon stays linked.
    EXPECT_TRUE(PoolLinks(mesh, 1, east).empty());
    EXPECT_EQ(mesh.IsLinkedTo(east, link), 0);
    EXPECT_EQ(mesh.IsLinkedTo(west, link), 1);
    // A polygon and a baked polygon are always linked as far as run-time links go.
    EXPECT_EQ(mesh.IsLinkedTo(east, west), 1);
    EXPECT_EQ(mesh.IsLinkedTo(link, east), 1);
}

TEST_F(NavRuntimeLinks, EndsMustLieOnTheMesh)
{
    struct Case
    {
        const char* name;
        float start[3];
        float end[3];
        bool placed;
    };
    // Each end must find a polygon in a loaded tile within the climb of 0.4, above or below, which
    // the cases at 0.39 and 0.41 bracket. Coordinates that are not numbers or are far too large
    // for a cell index have to be turned down as well.
    const Case cases[] = {
        {"end just within the climb", {5, 0, 5}, {6, 0.39f, 5}, true},
        {"end 0.01 above the climb", {5, 0, 5}, {6, 0.41f, 5}, false},
        {"start 0.01 below the climb", {5, -0.41f, 5}, {6, 0, 5}, false},
        {"end into the missing cell (0, 1)", {5, 0, 8}, {5, 0, 12}, false},
        {"start in a cell without a tile", {-5, 0, 5}, {5, 0, 5}, false},
        {"start not a number", {NAN, 0, 5}, {5, 0, 5}, false},
        {"start far beyond the grid", {1e30f, 0, 5}, {5, 0, 5}, false},
        {"diagonal neighbour", {9, 0, 9}, {11, 0, 11}, true},
    };
    for (const Case& c : cases)
    {
        const uint32_t stamp = mesh.GetChangeStamp();
        const NavPolyRef link = mesh.AddRuntimeLink(c.start, c.end, 1, true, 0);
        EXPECT_EQ(link != 0, c.placed) << c.name;
        // A refused link must leave the stamp alone, or whoever watches it would react to a change
        // that never happened. Placed links stay in the mesh for the later cases.
        EXPECT_EQ(mesh.GetChangeStamp(), stamp + (c.placed ? 1 : 0)) << c.name;
    }
}

TEST_F(NavRuntimeLinks, RemovalClearsBothEndsAndReturnsItsLinks)
{
    const float start[3] = {8, 0, 5}, end[3] = {12, 0, 5};
    const NavPolyRef link = mesh.AddRuntimeLink(start, end, 1, true, 0);
    ASSERT_NE(link, 0u);
    const NavTileRuntimeLinks* slot = mesh.GetRuntimeLinks(0);
    // The head of the slot's list of free links. It has to move when the removed link's entries
    // are given back.
    const int32_t freeBefore = slot->linkFree;
    const uint32_t stamp = mesh.GetChangeStamp();
    mesh.RemoveRuntimeLink(link);
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 1);
    EXPECT_TRUE(PoolLinks(mesh, 0, west).empty());
    EXPECT_TRUE(PoolLinks(mesh, 1, east).empty());
    EXPECT_TRUE(PoolLinks(mesh, 0, link).empty());
    // -1 ends the list of live records, so the slot holds no run-time link any more.
    EXPECT_EQ(slot->live, -1);
    EXPECT_NE(slot->linkFree, freeBefore);
    uint32_t user;
    uint16_t type;
    int active;
    EXPECT_EQ(mesh.GetLinkInfo(link, &user, &type, &active), 0);
    // Removing it again, or a made-up reference, changes nothing.
    mesh.RemoveRuntimeLink(link);
    mesh.RemoveRuntimeLink(west | 3);
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 1);
    // The record is reused by the next link.
    EXPECT_EQ(mesh.AddRuntimeLink(start, end, 2, true, 0), link);
}

TEST_F(NavRuntimeLinks, PoolsGrowAndReferencesStayDistinct)
{
    std::vector<NavPolyRef> links;
    // Both ends lie in the west tile, and nine links are more than a capacity of eight could hold,
    // which makes the pool grow to 16.
    for (int i = 0; i < 9; ++i)
    {
        const float start[3] = {1.0f + i, 0, 2}, end[3] = {1.0f + i, 0, 8};
        links.push_back(mesh.AddRuntimeLink(start, end, uint32_t(i), true, 0));
        ASSERT_EQ(links.back(), west | NavPolyRef(1 + i));
    }
    EXPECT_EQ(mesh.GetRuntimeLinks(0)->runtimeCapacity, 16);
    // References handed out before the growth must still lead to their own records afterwards.
    for (int i = 0; i < 9; ++i)
    {
        uint32_t user = 99;
        EXPECT_EQ(mesh.GetLinkUserId(links[i], &user), NavSuccess);
        EXPECT_EQ(user, uint32_t(i));
        EXPECT_EQ(mesh.GetRuntimeLink(links[i])->startPos[0], 1.0f + i);
    }
    // Each two-way link adds an entry for its start and one for its end, and both fall on the same
    // polygon: 9 * 2 = 18.
    EXPECT_EQ(PoolLinks(mesh, 0, west).size(), 18u);
    mesh.ClearRuntimeLinks();
    EXPECT_TRUE(PoolLinks(mesh, 0, west).empty());
    EXPECT_EQ(mesh.GetRuntimeLinks(0)->live, -1);
}

TEST_F(NavRuntimeLinks, RemovedTileTakesTheBackLinksOfItsLinks)
{
    // From the west tile into the east one, and one inside the east tile.
    const float a[3] = {8, 0, 5}, b[3] = {12, 0, 5}, c[3] = {12, 0, 8}, d[3] = {15, 0, 8};
    const NavPolyRef across = mesh.AddRuntimeLink(a, b, 1, true, 0);
    const NavPolyRef inside = mesh.AddRuntimeLink(c, d, 2, true, 0);
    ASSERT_NE(across, 0u);
    ASSERT_NE(inside, 0u);
    EXPECT_EQ(mesh.GetRuntimeLink(inside)->side, 0xff);
    // One back link of the link across and two entries for the link inside, whose ends share the
    // polygon.
    ASSERT_EQ(PoolLinks(mesh, 1, east).size(), 3u);

    // The diagonal neighbour of the east tile goes: the link inside keeps its back link.
    ASSERT_EQ(mesh.RemoveTile(northEast, nullptr, nullptr), NavSuccess);
    EXPECT_EQ(PoolLinks(mesh, 1, east).size(), 3u);
    // The west tile goes: the east tile's back link of the link across goes with it.
    ASSERT_EQ(mesh.RemoveTile(west, nullptr, nullptr), NavSuccess);
    const std::vector<NavLink> left = PoolLinks(mesh, 1, east);
    ASSERT_EQ(left.size(), 2u);
    for (const NavLink& l : left)
        EXPECT_EQ(l.ref, inside);
    // The link across started in the west tile, so its record goes with the tile and the slot is
    // left empty.
    EXPECT_EQ(mesh.GetRuntimeLinks(0)->polyCount, 0);
    EXPECT_EQ(mesh.GetRuntimeLinks(0)->live, -1);
}

// A baked connection is a polygon of its tile, numbered after the ground polygons: one square
// here, so connection 0 is polygon 1.
TEST_F(NavRuntimeLinks, BakedConnectionProperties)
{
    NavWriterTile tile = CellTile(0, 1);
    NavWriterConnection con;
    con.start = {2, 0, 12};
    con.end = {8, 0, 18};
    con.area = 4;
    con.userId = 31;
    con.linkType = 2;
    tile.connections = {con};
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    const NavPolyRef ref = mesh.GetOffMeshConnectionRef(3, 0);
    EXPECT_EQ(ref, base | 1);
    EXPECT_EQ(mesh.GetOffMeshConnectionIndex(ref), 0);
    EXPECT_EQ(mesh.GetOffMeshConnectionIndex(base), -1);
    // The tile has a single connection, so index 1 yields the null reference.
    EXPECT_EQ(mesh.GetOffMeshConnectionRef(3, 1), 0u);

    uint32_t user;
    uint16_t type;
    int active;
    ASSERT_EQ(mesh.GetLinkInfo(ref, &user, &type, &active), 1);
    EXPECT_EQ(user, 31u);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(active, 1);

    uint32_t stamp = mesh.GetChangeStamp();
    EXPECT_EQ(mesh.SetLinkActive(ref, false), NavSuccess);
    const dtMeshTile* t;
    const NavPoly* poly;
    ASSERT_EQ(mesh.GetTileAndPolyByRef(ref, &t, &poly), NavSuccess);
    // An inactive connection has flags 0, which no area mask can match. Activating it again
    // rebuilds the flags from the area, 1 << 4, and the pointer fetched above sees both changes.
    EXPECT_EQ(poly->flags, 0u);
    EXPECT_EQ(mesh.SetLinkActive(ref, true), NavSuccess);
    EXPECT_EQ(poly->flags, 1u << 4);
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 2);

    EXPECT_EQ(mesh.SetLinkUserId(ref, 8), NavSuccess);
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 2) << "a user id is no change of links";
    ASSERT_EQ(mesh.GetLinkUserId(ref, &user), NavSuccess);
    EXPECT_EQ(user, 8u);

    struct Cost
    {
        float given, stored;
    };
    // A negative or NaN cost is stored as -1, meaning no override, while 0 is kept as a real cost.
    for (const Cost& c : {Cost{-3, -1}, Cost{2.5f, 2.5f}, Cost{0, 0}, Cost{NAN, -1}})
    {
        EXPECT_EQ(mesh.SetLinkCostOverride(ref, c.given), NavSuccess);
        EXPECT_EQ(t->offMeshCons[0].costOverride, c.stored) << c.given;
    }
    // A ground polygon, the null reference and an index beyond the tile's polygons: none is a
    // connection, so each setter must refuse it.
    for (NavPolyRef notLink : {base, NavPolyRef(0), base | 5})
    {
        EXPECT_EQ(mesh.SetLinkActive(notLink, true), NavFailure) << notLink;
        EXPECT_EQ(mesh.SetLinkCostOverride(notLink, 1), NavFailure) << notLink;
        EXPECT_EQ(mesh.SetLinkUserId(notLink, 1), NavFailure) << notLink;
        EXPECT_EQ(mesh.GetLinkInfo(notLink, &user, &type, &active), 0) << notLink;
    }
    const float a[3] = {2, 0, 12}, b[3] = {2, 0, 14};
    const NavPolyRef runtime = mesh.AddRuntimeLink(a, b, 1, true, 0);
    // Run-time links do accept a cost override, unlike a user id or the active state, and negative
    // values become -1 here too.
    EXPECT_EQ(mesh.SetLinkCostOverride(runtime, -0.5f), NavSuccess);
    EXPECT_EQ(mesh.GetRuntimeLink(runtime)->costOverride, -1.0f);
}

// The stamp skips 0 when it overflows: 0xFFFFFFFF is followed by 1.
TEST(NavChangeStamp, WrapsToOne)
{
    struct Case
    {
        uint32_t from, next;
    };
    for (const Case& c : {Case{1, 2}, Case{0xFFFFFFFEu, 0xFFFFFFFFu}, Case{0xFFFFFFFFu, 1}})
        EXPECT_EQ(NavNextChangeStamp(c.from), c.next) << c.from;
}
