// Damaged tiles: each refused before anything of it is added, the data never read past its
// bytes; the intact tile of the same fixture adds.
#include "NavTestTiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// Section offsets of a tile from its header's counts and the stored record sizes.
struct Layout
{
    // Adds up section sizes in file order, each section starting where the one before it ends. The
    // counts are used unchecked, so this is only for an intact tile. The rich tile's 3 polygons,
    // for example, put the links 3 x 36 = 108 bytes after the polygons.
    explicit Layout(const std::vector<uint8_t>& t)
    {
        // Copied out with memcpy because a byte buffer gives no promise of alignment for a 32-bit
        // read.
        auto count = [&t](size_t offset) {
            int32_t v;
            std::memcpy(&v, t.data() + offset, 4);
            return size_t(v);
        };
        verts = 104;
        // The header stores the polygon count at 24 ahead of the vertex count at 28, while the
        // vertices come first in the data.
        polys = verts + 12 * count(28);
        links = polys + 36 * count(24);
        details = links + 12 * count(32);
        detailVerts = details + 12 * count(36);
        detailTris = detailVerts + 12 * count(40);
        nodes = detailTris + 8 * count(44);
        cons = nodes + 16 * count(48);
        end = cons + 40 * count(52);
    }
    // Byte offsets from the start of the tile; end is one past the last connection.
    size_t verts, polys, links, details, detailVerts, detailTris, nodes, cons, end;
};

// Two ground polygons (one with a detail vertex), a tree and a connection.
NavWriterTile RichTile()
{
    NavWriterTile tile;
    // Shares the edge x = 5 with the first rectangle, so the two polygons are neighbours.
    NavWriterPolygon east = Rect(5, 0, 10, 10);
    east.detailVerts = {{7.5f, 0.5f, 5}};
    tile.polygons = {Rect(0, 0, 5, 10), east};
    // Runs from the first polygon to the second and becomes a polygon itself, index 2 after the
    // two ground ones.
    NavWriterConnection con;
    con.start = {2, 0, 5};
    con.end = {8, 0, 5};
    tile.connections = {con};
    return tile;
}
} // namespace

TEST(NavHostileTile, EachDamageIsRefused)
{
    NavMeshWriter writer(TestParams());
    const std::vector<uint8_t> intact = writer.WriteTile(RichTile());
    const Layout at(intact);
    // If the sum misses the real size, the offsets are wrong and the cases would damage other
    // fields than they name, so the test stops here.
    ASSERT_EQ(at.end, intact.size());
    struct Case
    {
        const char* name;
        // A std::function, because some of the lambdas capture the layout and others capture
        // nothing.
        std::function<void(std::vector<uint8_t>&)> damage;
        NavStatus status;
    };
    const NavStatus bad = NavFailure | NavInvalidParam;
    // Each entry shortens the tile or overwrites one field, so a refusal has a single cause. In
    // the 36-byte polygon record, byte 32 holds the vertex count and byte 16 the first neighbour,
    // stored as index plus one: 1 in polygon 0 names itself, and 4 names index 3 where only 0 to 2
    // exist. In the 16-byte tree node, the value at byte 12 is a polygon index for a leaf and
    // negative for an escape.
    const Case cases[] = {
        {"cut inside the header", [](std::vector<uint8_t>& t) { t.resize(103); }, bad},
        {"cut before the magic ends", [](std::vector<uint8_t>& t) { t.resize(3); }, bad},
        {"cut inside the last section", [](std::vector<uint8_t>& t) { t.pop_back(); }, bad},
        {"vertex count past the data", [](std::vector<uint8_t>& t) { Put32(t, 28, 0x7FFFFFFFu); }, bad},
        {"negative polygon count", [](std::vector<uint8_t>& t) { Put32(t, 24, 0xFFFFFFFFu); }, bad},
        {"link count past the data", [](std::vector<uint8_t>& t) { Put32(t, 32, 0x10000000u); }, bad},
        {"more polygons than a reference holds", [](std::vector<uint8_t>& t) { Put32(t, 24, 65); }, bad},
        {"polygon of 7 vertices", [&at](std::vector<uint8_t>& t) { t[at.polys + 32] = 7; }, bad},
        {"ground polygon of 2 vertices", [&at](std::vector<uint8_t>& t) { t[at.polys + 32] = 2; }, bad},
        {"connection polygon of 3 vertices", [&at](std::vector<uint8_t>& t) { t[at.polys + 2 * 36 + 32] = 3; }, bad},
        {"vertex index at the vertex count",
         [&at](std::vector<uint8_t>& t) {
             // Valid indices end at the count minus one, so the count itself is the smallest wrong
             // value and catches a check that is off by one.
             int32_t nv;
             std::memcpy(&nv, t.data() + 28, 4);
             Put16(t, at.polys + 4 + 2, uint16_t(nv));
         },
         bad},
        {"neighbour past the polygons", [&at](std::vector<uint8_t>& t) { Put16(t, at.polys + 16, 4); }, bad},
        {"neighbour naming its own polygon", [&at](std::vector<uint8_t>& t) { Put16(t, at.polys + 16, 1); }, bad},
        {"portal toward side 8", [&at](std::vector<uint8_t>& t) { Put16(t, at.polys + 16, 0x8008); }, bad},
        {"more detail meshes than polygons", [](std::vector<uint8_t>& t) { Put32(t, 36, 4); }, bad},
        {"detail triangles past their section", [&at](std::vector<uint8_t>& t) { Put32(t, at.details + 12 + 4, 5); }, bad},
        {"detail vertices past their section", [&at](std::vector<uint8_t>& t) { Put16(t, at.details + 12 + 8, 2); }, bad},
        {"detail triangle naming a missing vertex", [&at](std::vector<uint8_t>& t) { Put16(t, at.detailTris + 2, 4); }, bad},
        {"tree escape past the nodes",
         [&at](std::vector<uint8_t>& t) { Put32(t, at.nodes + 12, uint32_t(-100)); }, bad},
        {"tree leaf past the polygons",
         [&at](std::vector<uint8_t>& t) { Put32(t, at.nodes + 16 + 12, 3); }, bad},
        {"tree quantisation not a number",
         [](std::vector<uint8_t>& t) {
             // Every ordered comparison with NaN is false, so a check that only asks whether the
             // value is too small or too large lets it through.
             const float f = NAN;
             std::memcpy(t.data() + 100, &f, 4);
         },
         bad},
        {"tree quantisation beyond any index",
         [](std::vector<uint8_t>& t) {
             // A finite number, so a test for NaN and infinity does not refuse it; it takes a
             // limit on the size.
             const float f = 1e30f;
             std::memcpy(t.data() + 100, &f, 4);
         },
         bad},
        {"connections past the polygons", [](std::vector<uint8_t>& t) { Put32(t, 56, 3); }, bad},
        {"negative connection base", [](std::vector<uint8_t>& t) { Put32(t, 56, 0xFFFFFFFFu); }, bad},
        {"connection base on a ground polygon", [](std::vector<uint8_t>& t) { Put32(t, 56, 1); }, bad},
        {"connection toward side 9", [&at](std::vector<uint8_t>& t) { t[at.cons + 35] = 9; }, bad},
        {"connection radius not a number",
         [&at](std::vector<uint8_t>& t) {
             const float f = NAN;
             std::memcpy(t.data() + at.cons + 24, &f, 4);
         },
         bad},
        {"vertex at infinity",
         [&at](std::vector<uint8_t>& t) {
             // The second float of the first vertex, its height.
             const float f = INFINITY;
             std::memcpy(t.data() + at.verts + 4, &f, 4);
         },
         bad},
        {"bounds the wrong way round",
         [](std::vector<uint8_t>& t) {
             // Far below the tile's ground at 0 to 10, which puts this maximum under its minimum.
             const float f = -1e6f;
             std::memcpy(t.data() + 88, &f, 4);
         },
         bad},
        {"magic", [](std::vector<uint8_t>& t) { t[3] = 'X'; }, NavFailure | NavWrongMagic},
        {"version 12", [](std::vector<uint8_t>& t) { Put32(t, 4, 12); }, NavFailure | NavWrongVersion},
    };
    {
        // The undamaged tile has to load first; otherwise every refusal below could come from the
        // fixture and not from the damage.
        dtNavMesh mesh;
        ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
        ASSERT_EQ(AddTileBytes(mesh, intact), NavSuccess) << "the fixture itself";
    }
    for (const Case& c : cases)
    {
        // A fresh copy each time, so damage does not pile up from case to case.
        std::vector<uint8_t> damaged = intact;
        c.damage(damaged);
        // The block holds exactly the damaged bytes, so a read past them is caught.
        dtNavMesh mesh;
        ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
        // Compares the whole status, so a refusal for another reason fails the case too.
        EXPECT_EQ(AddTileBytes(mesh, damaged), c.status) << c.name;
        // Looks for leftovers in three ways: the tile count, the lookup by grid position and the
        // tile slot itself, which must still have no header.
        EXPECT_EQ(mesh.GetLoadedTileCount(), 0) << c.name;
        EXPECT_EQ(mesh.GetTileAt(0, 0, 0), nullptr) << c.name;
        EXPECT_EQ(mesh.GetTile(0)->header, nullptr) << c.name;

        // In a set, the tile before it stays and nothing of it is added.
        NavMeshWriter set(TestParams());
        // The intact tile sits at (1, 0), so it does not occupy the grid position (0, 0) of the
        // damaged one.
        set.AddTile(CellTile(1, 0));
        // Puts the damaged bytes into the set as they are, under the reference for tile slot 1.
        set.AddEntry(set.TileRef(1), damaged);
        const std::vector<uint8_t> bytes = set.Write();
        dtNavMesh loaded;
        // The set reports the same status as adding the tile directly, so the cause is not lost on
        // the way up.
        EXPECT_EQ(dtNavMesh::LoadTileSet(loaded, bytes.data(), bytes.size()), c.status) << c.name;
        EXPECT_EQ(loaded.GetLoadedTileCount(), 1) << c.name;
        EXPECT_EQ(loaded.GetTile(1)->header, nullptr) << c.name;
    }
}
