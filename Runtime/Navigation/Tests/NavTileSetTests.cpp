// Loading tile sets: the statuses of the set's and the tiles' header checks, empty sets and
// entries, tiles that keep their bytes and stored references, and reloading one tile.
#include "NavTestTiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// Offset of entry i's data in a set whose entries are the given byte blocks.
size_t EntryDataOffset(const std::vector<std::vector<uint8_t>>& tiles, int i)
{
    // The set header takes 40 bytes, the size the empty set below is checked to have. Each entry
    // then puts 8 bytes, its reference and its data size, in front of the tile's own bytes.
    size_t offset = 40;
    for (int k = 0; k < i; ++k)
        offset += 8 + tiles[k].size();
    // The last 8 step over entry i's own prefix. With a first tile of 300 bytes, entry 1's data
    // starts at 40 + 308 + 8 = 356 and its reference word lies at 348, which is why cases patch
    // the reference at the result minus 8.
    return offset + 8;
}
} // namespace

// Each case damages a fresh two-tile set in one way and compares the exact status, so a failure
// reported for the wrong reason is caught too. The tile and slot counts show how far the load got
// before it stopped.
TEST(NavTileSet, LoadStatuses)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; the tile blocks
        // are passed in for those that need an entry's offset.
        void (*mutate)(std::vector<uint8_t>& set, const std::vector<std::vector<uint8_t>>& tiles);
        NavStatus status;
        // Tiles still in the mesh after the call: a failing entry does not take back the ones
        // loaded before it.
        int loaded;
        // Slots the mesh was set up with: 0 when the set's header is refused, otherwise one for
        // each entry, even if a later tile fails.
        int slots;
    };
    const Case cases[] = {
        {"intact", [](std::vector<uint8_t>&, const std::vector<std::vector<uint8_t>>&) {}, NavSuccess, 2, 2},
        {"set magic", [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>&) { s[0] ^= 1; },
         NavFailure | NavWrongMagic, 0, 0},
        {"set version 2", [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>&) { Put32(s, 4, 2); },
         NavFailure | NavWrongVersion, 0, 0},
        {"set cut inside its header",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>&) { s.resize(39); },
         NavFailure | NavInvalidParam, 0, 0},
        {"tile count past the set's bytes",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>&) { Put32(s, 8, 100000); },
         NavFailure | NavInvalidParam, 0, 0},
        {"negative tile count",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>&) { Put32(s, 8, 0xFFFFFFFFu); },
         NavFailure | NavInvalidParam, 0, 0},
        {"second tile's version 12",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>& t) { Put32(s, EntryDataOffset(t, 1) + 4, 12); },
         NavFailure | NavWrongVersion, 1, 2},
        {"second tile's version 14",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>& t) { Put32(s, EntryDataOffset(t, 1) + 4, 14); },
         NavFailure | NavWrongVersion, 1, 2},
        {"second tile's magic",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>& t) { s[EntryDataOffset(t, 1)] ^= 0x20; },
         NavFailure | NavWrongMagic, 1, 2},
        {"second tile in the first one's cell",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>& t) { Put32(s, EntryDataOffset(t, 1) + 8, 0); },
         NavFailure, 1, 2},
        {"second tile on another layer of the first one's cell",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>& t) {
             // The word at 8 of a tile is its cell x and the one at 16 its layer. Moving x to 0
             // alone is the clash of the case before; with layer 1 as well the tile has a place of
             // its own.
             Put32(s, EntryDataOffset(t, 1) + 8, 0);
             Put32(s, EntryDataOffset(t, 1) + 16, 1);
         },
         NavSuccess, 2, 2},
        {"last entry runs past the set",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>&) { s.pop_back(); },
         NavFailure | NavInvalidParam, 1, 2},
        {"entry's slot beyond the set's slots",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>& t) {
             // This writer only composes a reference; slot 5 does not exist in a mesh made for two
             // entries.
             NavMeshWriter w(TestParams());
             Put32(s, EntryDataOffset(t, 1) - 8, w.TileRef(5));
         },
         NavFailure | NavOutOfMemory, 1, 2},
        {"entry with salt 0",
         [](std::vector<uint8_t>& s, const std::vector<std::vector<uint8_t>>& t) {
             // The reference as a whole must not be 0, because an entry with reference 0 is
             // skipped as empty instead of being refused.
             NavMeshWriter w(TestParams());
             Put32(s, EntryDataOffset(t, 1) - 8, w.TileRef(1, 0) | 1);
         },
         NavFailure | NavInvalidParam, 1, 2},
    };
    for (const Case& c : cases)
    {
        NavMeshWriter writer(TestParams());
        // The tiles are written here a second time only for their sizes, so they must match the
        // two added to the set below or the patches land on the wrong words.
        const std::vector<std::vector<uint8_t>> tiles = {writer.WriteTile(CellTile(0, 0)), writer.WriteTile(CellTile(1, 0))};
        writer.AddTile(CellTile(0, 0));
        writer.AddTile(CellTile(1, 0));
        std::vector<uint8_t> set = writer.Write();
        c.mutate(set, tiles);
        // The mesh has to be new for every case, since a load into one already set up is refused.
        dtNavMesh mesh;
        EXPECT_EQ(dtNavMesh::LoadTileSet(mesh, set.data(), set.size()), c.status) << c.name;
        EXPECT_EQ(mesh.GetLoadedTileCount(), c.loaded) << c.name;
        EXPECT_EQ(mesh.GetMaxTiles(), c.slots) << c.name;
    }
}

TEST(NavTileSet, EmptySetLoadsAndEveryLookupFails)
{
    NavMeshWriter writer(TestParams());
    const std::vector<uint8_t> set = writer.Write();
    ASSERT_EQ(set.size(), 40u);
    dtNavMesh mesh;
    EXPECT_EQ(dtNavMesh::LoadTileSet(mesh, set.data(), set.size()), NavSuccess);
    EXPECT_EQ(mesh.GetMaxTiles(), 0);
    EXPECT_EQ(mesh.GetLoadedTileCount(), 0);
    EXPECT_EQ(mesh.GetTileAt(0, 0, 0), nullptr);
    const dtMeshTile* tile;
    const NavPoly* poly;
    // The reference is well formed, but its slot 0 is already past the end of a mesh with no
    // slots.
    EXPECT_EQ(mesh.GetTileAndPolyByRef(writer.TileRef(0), &tile, &poly), NavFailure | NavInvalidParam);
    EXPECT_EQ(mesh.GetTileByRef(writer.TileRef(0)), nullptr);
    CollectAll all;
    const float centre[3] = {0, 0, 0}, extents[3] = {100, 100, 100};
    // Finding nothing is still a success; only the callback's list tells that no polygon was
    // there.
    EXPECT_EQ(mesh.QueryPolygons(centre, extents, all), NavSuccess);
    EXPECT_TRUE(all.refs_.empty());
    const float a[3] = {1, 0, 1}, b[3] = {2, 0, 2};
    // 0 is the reference that means none: no link was made.
    EXPECT_EQ(mesh.AddRuntimeLink(a, b, 1, true, 0), 0u);
    // A tile cannot be added: the mesh has no slot.
    NavMeshWriter tiles(TestParams());
    // The helper frees its copy when the mesh refuses it, so nothing is left to release here.
    EXPECT_EQ(AddTileBytes(mesh, tiles.WriteTile(CellTile(0, 0))), NavFailure | NavOutOfMemory);
}

TEST(NavTileSet, EmptyEntriesAreSkippedAndTheWalkGoesOn)
{
    NavMeshWriter writer(TestParams());
    writer.AddTile(CellTile(0, 0));
    // Reference 0 with data that would clash with the first tile's cell, then a reference with
    // no data: both skipped, the walk advancing by their sizes.
    writer.AddEntry(0, writer.WriteTile(CellTile(0, 0)));
    // This entry names slot 2 but has a data size of 0.
    writer.AddEntry(writer.TileRef(2), {});
    writer.AddEntry(writer.TileRef(3), writer.WriteTile(CellTile(1, 0)));
    const std::vector<uint8_t> set = writer.Write();
    dtNavMesh mesh;
    ASSERT_EQ(dtNavMesh::LoadTileSet(mesh, set.data(), set.size()), NavSuccess);
    EXPECT_EQ(mesh.GetLoadedTileCount(), 2);
    // Skipped entries count toward the slots: four entries, four slots, two tiles.
    EXPECT_EQ(mesh.GetMaxTiles(), 4);
    // The tile goes into the slot its reference names, not into the next free one, which would be
    // slot 1.
    EXPECT_EQ(mesh.GetTileAt(1, 0, 0), mesh.GetTile(3));
    EXPECT_EQ(mesh.GetTile(1)->header, nullptr);
    EXPECT_EQ(mesh.GetTile(2)->header, nullptr);
}

TEST(NavTileSet, LoadedTileKeepsItsBytesAndStoredReference)
{
    NavMeshWriter writer(TestParams());
    NavWriterTile source = CellTile(2, 1, 1.5f);
    source.polygons.push_back(Rect(20, 10, 22, 12, 1.5f));
    // The first polygon is narrowed to x 22 to 30, in the same winding as Rect, so that it meets
    // the small second one along x = 22 instead of covering it.
    source.polygons[0].verts = {{22, 1.5f, 10}, {22, 1.5f, 20}, {30, 1.5f, 20}, {30, 1.5f, 10}};
    const std::vector<uint8_t> bytes = writer.WriteTile(source);
    // Slot 1 with salt 5, not the writer's default, so the reference check below shows that the
    // stored salt is taken over.
    const uint32_t ref = writer.TileRef(1, 5);
    writer.AddEntry(writer.TileRef(0), writer.WriteTile(CellTile(0, 0)));
    writer.AddEntry(ref, bytes);
    const std::vector<uint8_t> set = writer.Write();
    // The set lies at an odd address: the tile library copies each tile into its own block.
    std::vector<uint8_t> storage(set.size() + 1);
    std::memcpy(storage.data() + 1, set.data(), set.size());
    dtNavMesh mesh;
    ASSERT_EQ(dtNavMesh::LoadTileSet(mesh, storage.data() + 1, set.size()), NavSuccess);
    const dtMeshTile* tile = mesh.GetTileAt(2, 1, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile, mesh.GetTile(1));
    EXPECT_EQ(mesh.GetTileRef(tile), ref);
    EXPECT_EQ(uintptr_t(tile->data) % 16, 0u);
    EXPECT_EQ(tile->dataSize, int(bytes.size()));
    // Header, vertices and polygons as stored (the first-link words are rebuilt), the sections
    // after the links byte for byte.
    EXPECT_EQ(std::memcmp(tile->data, bytes.data(), 104), 0);
    // The offsets below follow the stored layout: a header of 104 bytes, 12 for each vertex, 36
    // for each polygon, 12 for each link.
    const int nv = tile->header->vertCount, np = tile->header->polyCount;
    EXPECT_EQ(std::memcmp(tile->verts, bytes.data() + 104, size_t(12 * nv)), 0);
    // Only the last 32 of a polygon's 36 bytes are compared, leaving out the first-link word. With
    // 8 vertices, polygon 1 starts at 104 + 96 + 36 = 236 and is compared from 240.
    for (int i = 0; i < np; ++i)
        EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(&tile->polys[i]) + 4, bytes.data() + 104 + 12 * nv + 36 * i + 4, 32), 0);
    // The link section is sized by the maximum link count, not by the links in use, so what
    // follows it stays at the same offset however the links are rebuilt.
    const size_t afterLinks = 104 + size_t(12 * nv + 36 * np + 12 * tile->header->maxLinkCount);
    EXPECT_EQ(std::memcmp(tile->data + afterLinks, bytes.data() + afterLinks, bytes.size() - afterLinks), 0);
    // The section pointers lead into the tile's own block, so they are good only as long as that
    // block is.
    EXPECT_EQ(tile->detailMeshes, reinterpret_cast<NavPolyDetail*>(tile->data + afterLinks));
    // Polygon 1 of the tile resolves through the stored reference.
    const dtMeshTile* found;
    const NavPoly* poly;
    ASSERT_EQ(mesh.GetTileAndPolyByRef(ref | 1, &found, &poly), NavSuccess);
    EXPECT_EQ(poly, &tile->polys[1]);
    // The tile has polygons 0 and 1, so index 2 is out of range. Reference 0 below fails without
    // the invalid-parameter bit.
    EXPECT_EQ(mesh.GetTileAndPolyByRef(ref | 2, &found, &poly), NavFailure | NavInvalidParam);
    EXPECT_EQ(mesh.GetTileAndPolyByRef(0, &found, &poly), NavFailure);
}

TEST(NavTileSet, ReloadInsideAndPastTheSet)
{
    NavMeshWriter writer(TestParams());
    writer.AddTile(CellTile(0, 0));
    writer.AddTile(CellTile(1, 0));
    // A third entry with neither reference nor data gives a valid index, 2, that has nothing to
    // load.
    writer.AddEntry(0, {});
    std::vector<uint8_t> set = writer.Write();
    dtNavMesh mesh;
    ASSERT_EQ(dtNavMesh::LoadTileSet(mesh, set.data(), set.size()), NavSuccess);
    // The reference and the vertex bytes are copied now because the reload replaces the tile; 12 *
    // 4 covers the four corners of its one polygon.
    const NavPolyRef before = mesh.GetTileRef(mesh.GetTile(1));
    const std::vector<uint8_t> stored(mesh.GetTile(1)->data + 104, mesh.GetTile(1)->data + 104 + 12 * 4);

    struct Case
    {
        int n;
        NavStatus status;
    };
    // With three entries, 3 is the first index past the end. A refused index must leave slot 1 and
    // its reference as they were.
    for (const Case& c : {Case{3, NavFailure}, Case{-1, NavFailure}, Case{100, NavFailure}})
    {
        EXPECT_EQ(dtNavMesh::ReloadTileFromSet(mesh, set.data(), set.size(), c.n), c.status) << c.n;
        EXPECT_EQ(mesh.GetLoadedTileCount(), 2) << c.n;
        EXPECT_EQ(mesh.GetTileRef(mesh.GetTile(1)), before) << c.n;
    }

    ASSERT_EQ(dtNavMesh::ReloadTileFromSet(mesh, set.data(), set.size(), 1), NavSuccess);
    const dtMeshTile* tile = mesh.GetTile(1);
    ASSERT_NE(tile->header, nullptr);
    // Unlike a full load, a reload does not bring back the stored salt. The slot gets a new one,
    // so references held from before stop resolving, although the geometry is the same.
    EXPECT_EQ(tile->salt, 2u);
    EXPECT_EQ(std::vector<uint8_t>(tile->data + 104, tile->data + 104 + 12 * 4), stored);
    EXPECT_FALSE(mesh.IsValidPolyRef(before));
    EXPECT_TRUE(mesh.IsValidPolyRef(mesh.GetTileRef(tile)));
    EXPECT_EQ(mesh.GetLoadedTileCount(), 2);

    // A damaged entry leaves the tile in its slot.
    Put32(set, EntryDataOffset({writer.WriteTile(CellTile(0, 0)), writer.WriteTile(CellTile(1, 0))}, 1) + 4, 12);
    EXPECT_EQ(dtNavMesh::ReloadTileFromSet(mesh, set.data(), set.size(), 1), NavFailure | NavWrongVersion);
    EXPECT_EQ(mesh.GetTile(1)->header, tile->header);

    // The empty entry: the slot is emptied and the reload fails.
    EXPECT_EQ(dtNavMesh::ReloadTileFromSet(mesh, set.data(), set.size(), 2), NavFailure);
    // Slot 2 held no tile before, so the count stays at 2, which also shows that slot 1 outlived
    // the damaged entry.
    EXPECT_EQ(mesh.GetLoadedTileCount(), 2);

    // A set, even an empty one, goes into a fresh mesh only: this one keeps its tiles and count.
    const std::vector<uint8_t> empty = NavMeshWriter(TestParams()).Write();
    // The same kind of empty set loads into a new mesh above, so the refusal comes from the mesh
    // being in use, not from the set.
    EXPECT_EQ(dtNavMesh::LoadTileSet(mesh, empty.data(), empty.size()), NavFailure | NavInvalidParam);
    EXPECT_EQ(mesh.GetLoadedTileCount(), 2);
}
