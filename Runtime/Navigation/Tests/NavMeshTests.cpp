// The live tiled mesh: reference bit widths, the lookup's size, references across removal and
// re-adding, links inside a tile and across a portal, polygon collection and nearest polygons.
#include "NavTestTiles.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(NavMesh, BitWidthsOnBothSidesOfTheSaltFloor)
{
    struct Case
    {
        int maxTiles, maxPolys;
        NavStatus status;
        unsigned tileBits, polyBits, saltBits;
    };
    // The salt gets what 32 bits leave after the tile and polygon bits, with each count first
    // rounded up to a power of two. 1000 tiles and 3000 polygons take 10 and 12 bits and leave 10,
    // the fewest accepted; 2048 and 4096 would leave 9 and are refused. 1 and 1 take no bits at
    // all, and the salt stops at 31.
    const Case cases[] = {
        {1024, 4096, NavSuccess, 10, 12, 10},
        {2048, 4096, NavFailure | NavInvalidParam, 0, 0, 0},
        {1024, 8192, NavFailure | NavInvalidParam, 0, 0, 0},
        {1000, 3000, NavSuccess, 10, 12, 10},
        {16, 64, NavSuccess, 4, 6, 22},
        {1, 1, NavSuccess, 0, 0, 31},
        {3, 6, NavSuccess, 2, 3, 27},
    };
    for (const Case& c : cases)
    {
        dtNavMesh mesh;
        EXPECT_EQ(mesh.Init(TestParams(c.maxTiles, c.maxPolys), 1), c.status) << c.maxTiles << " " << c.maxPolys;
        // A refused row ends here, so its zero widths are never compared.
        if (c.status != NavSuccess)
            continue;
        EXPECT_EQ(mesh.GetTileBits(), c.tileBits) << c.maxTiles;
        EXPECT_EQ(mesh.GetPolyBits(), c.polyBits) << c.maxPolys;
        EXPECT_EQ(mesh.GetSaltBits(), c.saltBits) << c.maxTiles << " " << c.maxPolys;
    }
}

TEST(NavMesh, InitRefusesParametersNoGridCanHold)
{
    NavMeshParams zeroWidth = TestParams();
    zeroWidth.tileWidth = 0.0f;
    NavMeshParams nanOrigin = TestParams();
    nanOrigin.origin[1] = NAN;
    // Besides the two broken parameter sets, a capacity is refused when it is zero or exceeds the
    // tiles a reference can name (17 of 16), and so is a grid of no tiles.
    const struct
    {
        NavMeshParams params;
        int capacity;
    } cases[] = {{zeroWidth, 4}, {nanOrigin, 4}, {TestParams(16, 64), 17}, {TestParams(16, 64), 0}, {TestParams(0, 64), 1}};
    for (const auto& c : cases)
    {
        dtNavMesh mesh;
        EXPECT_EQ(mesh.Init(c.params, c.capacity), NavFailure | NavInvalidParam) << c.capacity;
        EXPECT_EQ(mesh.GetMaxTiles(), 0);
    }
    dtNavMesh twice;
    ASSERT_EQ(twice.Init(TestParams(), 4), NavSuccess);
    // A live mesh cannot be initialised again, even with the same parameters.
    EXPECT_EQ(twice.Init(TestParams(), 4), NavFailure | NavInvalidParam);
}

TEST(NavMesh, LookupSizes)
{
    // Each pair is capacity and table size: a quarter of the capacity by whole division, rounded
    // up to a power of two and at least 1. 13 gives 3 and then 4, 17 gives 4 and stays there, 3
    // gives 0 and is raised to 1.
    const int cases[][2] = {{1, 1}, {3, 1}, {4, 1}, {7, 1}, {9, 2}, {13, 4}, {16, 4}, {17, 4}, {33, 8}, {64, 16}};
    for (const auto& c : cases)
    {
        dtNavMesh mesh;
        ASSERT_EQ(mesh.Init(TestParams(64, 64), c[0]), NavSuccess);
        EXPECT_EQ(mesh.GetTileLookupSize(), c[1]) << c[0];
    }
}

TEST(NavMesh, ReferencesAcrossRemovalAndReAdding)
{
    NavMeshWriter writer(TestParams());
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 4), NavSuccess);
    NavPolyRef first = 0, second = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 0)), 0, &first), NavSuccess);
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(1, 0)), 0, &second), NavSuccess);
    // Slots come off the free list from slot 0 on, each with salt 1.
    EXPECT_EQ(first, writer.TileRef(0, 1));
    EXPECT_EQ(second, writer.TileRef(1, 1));

    // Refused in turn: the null reference, a salt that slot 0 does not carry, and slot 9 in a mesh
    // of four.
    EXPECT_EQ(mesh.RemoveTile(0, nullptr, nullptr), NavFailure | NavInvalidParam);
    EXPECT_EQ(mesh.RemoveTile(writer.TileRef(0, 2), nullptr, nullptr), NavFailure | NavInvalidParam);
    EXPECT_EQ(mesh.RemoveTile(writer.TileRef(9, 1), nullptr, nullptr), NavFailure | NavInvalidParam);
    // Both start at values other than the expected ones, so the checks below show that RemoveTile
    // writes null and 0 for a tile whose bytes the caller does not keep.
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    int size = -1;
    ASSERT_EQ(mesh.RemoveTile(first, &data, &size), NavSuccess);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(mesh.GetLoadedTileCount(), 1);
    EXPECT_EQ(mesh.GetTileAt(0, 0, 0), nullptr);
    EXPECT_FALSE(mesh.IsValidPolyRef(first));
    // Removal has already moved the slot's salt on, so the same reference cannot remove twice.
    EXPECT_EQ(mesh.RemoveTile(first, nullptr, nullptr), NavFailure | NavInvalidParam);

    // The slot just freed comes back with a salt one higher; the old references stay invalid.
    NavPolyRef again = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 0)), 0, &again), NavSuccess);
    EXPECT_EQ(again, writer.TileRef(0, 2));
    EXPECT_FALSE(mesh.IsValidPolyRef(first));
    EXPECT_TRUE(mesh.IsValidPolyRef(again));
    EXPECT_TRUE(mesh.IsValidPolyRef(second));

    // A reference to restore whose slot is in use, or beyond the slots.
    EXPECT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(2, 0)), writer.TileRef(1, 3)), NavFailure | NavOutOfMemory);
    EXPECT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(2, 0)), writer.TileRef(7, 3)), NavFailure | NavOutOfMemory);
    NavPolyRef restored = 0;
    // Slots 2 and 3 are free here, and a plain add would take slot 2. A reference to restore picks
    // its own slot and salt instead, 3 and 9.
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(2, 0)), writer.TileRef(3, 9), &restored), NavSuccess);
    EXPECT_EQ(restored, writer.TileRef(3, 9));

    // A tile the caller keeps is handed back on removal.
    unsigned char* kept = AlignedCopy(writer.WriteTile(CellTile(3, 0)));
    // Written a second time for its length, which the bare pointer of the aligned copy does not
    // carry.
    const std::vector<uint8_t> keptBytes = writer.WriteTile(CellTile(3, 0));
    NavPolyRef keptRef = 0;
    // Zero flags leave the buffer with the caller. The mesh works on it in place, so it may be
    // freed only after the tile is removed.
    ASSERT_EQ(mesh.AddTile(kept, int(keptBytes.size()), 0, 0, &keptRef), NavSuccess);
    ASSERT_EQ(mesh.RemoveTile(keptRef, &data, &size), NavSuccess);
    EXPECT_EQ(data, kept);
    EXPECT_EQ(size, int(keptBytes.size()));
    NavFree(kept);
}

TEST(NavMesh, SaltWrapsToOneNeverZero)
{
    // 1024 tiles and 4096 polygons leave 10 salt bits: the top salt is 1023.
    const NavMeshParams params = TestParams(1024, 4096);
    NavMeshWriter writer(params);
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(params, 2), NavSuccess);
    // Restoring a reference puts the slot straight at its last salt, without a thousand rounds of
    // adding and removing.
    const NavPolyRef top = writer.TileRef(1, 1023);
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 0)), top), NavSuccess);
    EXPECT_EQ(mesh.GetTileRef(mesh.GetTile(1)), top);
    ASSERT_EQ(mesh.RemoveTile(top, nullptr, nullptr), NavSuccess);
    // The salt moves on at removal, not at the next add. 1023 + 1 does not fit ten bits and would
    // leave 0; with salt 0 the first polygon of slot 0 would have the reference 0, which means no
    // polygon.
    EXPECT_EQ(mesh.GetTile(1)->salt, 1u);
    NavPolyRef next = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 0)), 0, &next), NavSuccess);
    EXPECT_EQ(next, writer.TileRef(1, 1));
}

TEST(NavMesh, InternalLinksInAscendingEdgeOrder)
{
    NavWriterTile tile;
    tile.polygons = {Rect(0, 0, 3, 10), Rect(3, 0, 6, 10), Rect(6, 0, 10, 10)};
    NavMeshWriter writer(TestParams());
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    // The middle polygon's edge 0 (x = 3) meets polygon 0, its edge 2 (x = 6) polygon 2.
    const std::vector<NavLink> links = TileLinks(mesh.GetTile(0), 1);
    // The middle polygon's other two edges lie on the tile's border with no neighbour, so they add
    // no link.
    ASSERT_EQ(links.size(), 2u);
    // A polygon's reference is the tile's base reference with the polygon's index in the low bits,
    // which are zero in the base.
    EXPECT_EQ(links[0].ref, base | 0);
    EXPECT_EQ(links[0].edge, 0);
    // 0xff marks a link inside the tile; a link across a border carries the side it crosses, such
    // as 0 or 4.
    EXPECT_EQ(links[0].side, 0xff);
    EXPECT_EQ(links[1].ref, base | 2);
    EXPECT_EQ(links[1].edge, 2);
}

TEST(NavMesh, PortalJoinsTwoTilesWithItsBytesBothWays)
{
    NavMeshWriter writer(TestParams());
    NavWriterTile east;
    east.x = 1;
    // Covers half of the shared border (z 0 to 5).
    east.polygons = {Rect(10, 0, 20, 5)};
    NavWriterTile high = east;
    // The edges still overlap along z here, so only the height difference can keep the two apart.
    high.polygons = {Rect(10, 0, 20, 5, 0.81f)};
    struct Case
    {
        const char* name;
        NavWriterTile east;
        bool joined;
    };
    for (const Case& c : {Case{"level", east, true}, Case{"higher than twice the climb", high, false}})
    {
        dtNavMesh mesh;
        ASSERT_EQ(mesh.Init(TestParams(), 2), NavSuccess);
        NavPolyRef west = 0, eastRef = 0;
        // West goes in first and takes slot 0, east takes slot 1; the GetTile calls below count on
        // that. The links of both directions are made when the second tile arrives.
        ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 0)), 0, &west), NavSuccess);
        ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(c.east), 0, &eastRef), NavSuccess);
        const std::vector<NavLink> fromWest = TileLinks(mesh.GetTile(0), 0);
        const std::vector<NavLink> fromEast = TileLinks(mesh.GetTile(1), 0);
        if (!c.joined)
        {
            EXPECT_TRUE(fromWest.empty()) << c.name;
            EXPECT_TRUE(fromEast.empty()) << c.name;
            continue;
        }
        // The west square's edge 2 runs from z 10 to z 0 along x = 10: the shared part z 0 to 5
        // is the second half of it; the east polygon's edge 0 runs z 0 to 5, all shared.
        ASSERT_EQ(fromWest.size(), 1u) << c.name;
        EXPECT_EQ(fromWest[0].ref, eastRef);
        EXPECT_EQ(fromWest[0].edge, 2);
        // Side 0 faces +x; side 4, on the east tile's link, faces back to -x.
        EXPECT_EQ(fromWest[0].side, 0);
        // The shared part is kept as fractions of the edge scaled to 0..255. Going from z 10 to z
        // 0, the part from 5 to 0 is 0.5 to 1, so 127.5 is cut to 127 and 1 becomes 255.
        EXPECT_EQ(fromWest[0].bmin, 127);
        EXPECT_EQ(fromWest[0].bmax, 255);
        ASSERT_EQ(fromEast.size(), 1u) << c.name;
        EXPECT_EQ(fromEast[0].ref, west);
        EXPECT_EQ(fromEast[0].edge, 0);
        EXPECT_EQ(fromEast[0].side, 4);
        EXPECT_EQ(fromEast[0].bmin, 0);
        EXPECT_EQ(fromEast[0].bmax, 255);

        // Removing the east tile takes the west tile's portal link back into its free list.
        const uint32_t freeBefore = mesh.GetTile(0)->linksFreeList;
        ASSERT_EQ(mesh.RemoveTile(eastRef, nullptr, nullptr), NavSuccess);
        EXPECT_TRUE(TileLinks(mesh.GetTile(0), 0).empty());
        // The released link becomes the head of the free list, so the head index has to change.
        EXPECT_NE(mesh.GetTile(0)->linksFreeList, freeBefore);
    }
}

namespace
{
// Four squares of 5 x 5 in one cell at heights 0, 1, 2 and 3.
NavWriterTile Steps(bool tree, bool detail)
{
    NavWriterTile tile;
    tile.tree = tree;
    tile.detail = detail;
    // Polygon i lies at height i, so the height of a nearest point also tells which square it came
    // from.
    tile.polygons = {Rect(0, 0, 5, 5, 0), Rect(5, 0, 10, 5, 1), Rect(0, 5, 5, 10, 2), Rect(5, 5, 10, 10, 3)};
    return tile;
}
} // namespace

TEST(NavMesh, EqualNearestPolygonsWithAndWithoutTheTree)
{
    struct Case
    {
        float p[3];
        float extents[3];
        int poly; // -1: none
        float nearest[3];
    };
    // The box only picks candidates; the distance to the closest point decides. From (5.2, 0.4,
    // 2), square 1 is 0.6 straight up, squared 0.36, while the edge of square 0 is 0.2 across and
    // 0.4 down, squared 0.20. Square 0 wins although the point is not over it.
    const Case cases[] = {
        {{2, 0.5f, 2}, {1, 1, 1}, 0, {2, 0, 2}},
        {{7, 1.2f, 1}, {1, 1, 1}, 1, {7, 1, 1}},
        {{1, 2.1f, 8}, {1, 1, 1}, 2, {1, 2, 8}},
        {{9, 2.9f, 9}, {0.5f, 0.5f, 0.5f}, 3, {9, 3, 9}},
        // Between squares 0 and 1 at x = 5 the lower one is closer to a point at height 0.4.
        {{5.2f, 0.4f, 2}, {1, 2, 1}, 0, {5, 0, 2}},
        // Outside every square's box.
        {{2, 9, 2}, {1, 1, 1}, -1, {0, 0, 0}},
    };
    NavMeshWriter writer(TestParams());
    for (bool tree : {true, false})
        for (bool detail : {true, false})
        {
            dtNavMesh mesh;
            ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
            NavPolyRef base = 0;
            ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(Steps(tree, detail)), 0, &base), NavSuccess);
            // Makes sure that each pass really runs with or without the tree, since both ways must
            // give the same answers.
            EXPECT_EQ(mesh.GetTile(0)->bvTree != nullptr, tree);
            for (const Case& c : cases)
            {
                // Starts at -1 because a miss has to write zeros, as the last row expects, and not
                // leave the point alone.
                float nearest[3] = {-1, -1, -1};
                const NavPolyRef ref = mesh.FindNearestPolyInTile(mesh.GetTile(0), c.p, c.extents, nearest);
                const std::string what = std::string(tree ? "tree " : "no tree ") + (detail ? "detail " : "fan ") +
                                         std::to_string(c.p[0]) + "," + std::to_string(c.p[2]);
                EXPECT_EQ(ref, c.poly < 0 ? 0u : (base | NavPolyRef(c.poly))) << what;
                for (int a = 0; a < 3; ++a)
                    EXPECT_NEAR(nearest[a], c.nearest[a], 1e-5f) << what;
            }
        }
}

TEST(NavMesh, AreaByte200IsGround)
{
    NavMeshWriter writer(TestParams());
    NavWriterTile tile = Steps(false, true);
    std::vector<uint8_t> bytes = writer.WriteTile(tile);
    // Byte 33 of polygon 0 (polygons follow the 104-byte header and the vertices).
    int32_t vertCount;
    // The count is read from the written header because the offset depends on it, at twelve bytes
    // a vertex: 10 vertices would give 104 + 120 + 33 = 257. memcpy asks nothing of the buffer's
    // alignment.
    std::memcpy(&vertCount, bytes.data() + 28, 4);
    bytes[104 + 12 * size_t(vertCount) + 33] = 200;
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, bytes, 0, &base), NavSuccess);
    const float p[3] = {2, 0.2f, 2}, ext[3] = {1, 1, 1};
    EXPECT_EQ(mesh.FindNearestPolyInTile(mesh.GetTile(0), p, ext, nullptr), base | 0);
    // The low six bits are the area, 200 & 63 = 8. The top two hold the type, here 3, which is not
    // a connection's, so the search above treats the polygon as ground.
    EXPECT_EQ(mesh.GetTile(0)->polys[0].GetArea(), 200 & 0x3f);
}

TEST(NavMesh, PolygonCollectionInBatchesAndBoxesOfAnySize)
{
    NavMeshWriter writer(TestParams());
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 4), NavSuccess);
    // 40 strips of 0.25 in cell (0, 0), one square in cell (1, 0), one in cell (0, 3).
    NavWriterTile strips;
    // Multiples of 0.25 this small are exact in a float, so neighbouring strips share their edges
    // bit for bit.
    for (int i = 0; i < 40; ++i)
        strips.polygons.push_back(Rect(i * 0.25f, 0, (i + 1) * 0.25f, 10));
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(strips)), NavSuccess);
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(1, 0))), NavSuccess);
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 3))), NavSuccess);

    struct Case
    {
        const char* name;
        float centre[3];
        float extents[3];
        size_t found;
        int calls;
    };
    // A batch does not span two tiles: the 40 strips take two calls, and all three tiles give 42
    // polygons in 2 + 1 + 1 = 4. The largest floats lie beyond any integer cell number and must
    // still find everything, while a NaN centre or infinite extents find nothing and make no call.
    const Case cases[] = {
        {"one cell's strips", {5, 0, 5}, {4.9f, 1, 4.9f}, 40, 2},
        // Strips 35 to 39 of the first cell (strip 35 ends at x = 9) and the square of the next.
        {"two cells", {10, 0, 5}, {1, 1, 1}, 6, 2},
        {"a box the size a script may ask for", {5, 0, 5}, {1e9f, 1e9f, 1e9f}, 42, 4},
        {"largest floats", {0, 0, 0}, {3e38f, 3e38f, 3e38f}, 42, 4},
        {"far from every tile", {-1e6f, 0, 1e6f}, {10, 10, 10}, 0, 0},
        {"not a number", {NAN, 0, 5}, {1, 1, 1}, 0, 0},
        {"infinite extents", {5, 0, 5}, {INFINITY, 1, INFINITY}, 0, 0},
    };
    for (const Case& c : cases)
    {
        CollectAll all;
        // Finding nothing is a success too, even when the box is not finite.
        EXPECT_EQ(mesh.QueryPolygons(c.centre, c.extents, all), NavSuccess) << c.name;
        EXPECT_EQ(all.refs_.size(), c.found) << c.name;
        EXPECT_EQ(all.calls, c.calls) << c.name;
    }

    // With a tile a million cells away, the range between holds far more cells than tiles.
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(1000000, 1000000))), NavSuccess);
    // The far cell starts at x = 1e7, well inside extents of 1e9, so its square adds one polygon
    // and one call to the 42 and 4 above. Visiting the range cell by cell would take about 1e12
    // lookups.
    for (const Case& c : {Case{"all four tiles", {5, 0, 5}, {1e9f, 1e9f, 1e9f}, 43, 5},
                          Case{"the far tile", {1e7f + 5, 0, 1e7f + 5}, {1, 1, 1}, 1, 1}})
    {
        CollectAll all;
        EXPECT_EQ(mesh.QueryPolygons(c.centre, c.extents, all), NavSuccess) << c.name;
        EXPECT_EQ(all.refs_.size(), c.found) << c.name;
        EXPECT_EQ(all.calls, c.calls) << c.name;
    }
}

TEST(NavMesh, ConnectionEndLinksWithinItsRadius)
{
    // The ground covers x 0 to 4; a connection from (2, 0, 5) ends beyond its edge.
    struct Case
    {
        float endX;
        bool linked;
    };
    NavMeshWriter writer(TestParams());
    // The ground's edge at x = 4 is 0.5 away from 4.5, exactly the radius, and that still lands;
    // 0.51 does not.
    for (const Case& c : {Case{4.5f, true}, Case{4.51f, false}})
    {
        NavWriterTile tile;
        tile.polygons = {Rect(0, 0, 4, 10)};
        NavWriterConnection con;
        con.start = {2, 0, 5};
        con.end = {c.endX, 0, 5};
        con.radius = 0.5f;
        con.bidirectional = true;
        tile.connections = {con};
        dtNavMesh mesh;
        ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
        NavPolyRef base = 0;
        ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
        const dtMeshTile* t = mesh.GetTile(0);
        // The connection is polygon 1, after the single ground polygon.
        const std::vector<NavLink> conLinks = TileLinks(t, 1);
        const std::vector<NavLink> groundLinks = TileLinks(t, 0);
        // The start always lands on polygon 0; both ends' back links only when the end lands.
        ASSERT_EQ(conLinks.size(), c.linked ? 2u : 1u) << c.endX;
        EXPECT_EQ(groundLinks.size(), c.linked ? 2u : 1u) << c.endX;
        // The end's link, when there is one, comes first, so back() is the start's link in both
        // cases.
        const NavLink& startLink = conLinks.back();
        EXPECT_EQ(startLink.edge, 0);
        EXPECT_EQ(startLink.ref, base | 0);
        float a[3], b[3];
        // The first argument is the polygon the connection is entered from; it decides which end
        // goes into a.
        ASSERT_EQ(mesh.GetOffMeshConnectionPolyEndPoints(base | 0, base | 1, a, b), NavSuccess);
        EXPECT_EQ(a[0], 2.0f);
        EXPECT_EQ(b[0], c.linked ? 4.0f : c.endX) << "the end vertex moves onto the ground when it lands";
        if (c.linked)
        {
            EXPECT_EQ(conLinks[0].edge, 1);
            // Entered from the end, the connection runs the other way.
            ASSERT_EQ(mesh.GetOffMeshConnectionPolyEndPoints(base | 2, base | 1, a, b), NavSuccess);
            // Both ends land on polygon 0, so base | 0 reads as coming from the start. A reference
            // that differs from the start link's gives the reverse order; the tile itself holds
            // only polygons 0 and 1.
            EXPECT_EQ(a[0], 4.0f);
            EXPECT_EQ(b[0], 2.0f);
        }
    }
}
