// Writes the seed corpus of the tile-set fuzzer with the tile-set writer: a grid of joined tiles
// with detail and trees, layered tiles with connections across cells, a tile without detail or
// tree, an empty set and a cut set.
//   NavTileSetSeedCorpus <corpus folder>
#include "NavMeshWriter/NavMeshWriter.h"

#include "SeedFiles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
NavWriterPolygon Rect(float x0, float z0, float x1, float z1, float y)
{
    NavWriterPolygon poly;
    poly.verts = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    return poly;
}

NavMeshParams Params()
{
    NavMeshParams params{};
    params.tileWidth = 4;
    params.tileHeight = 4;
    params.maxTiles = 16;
    params.maxPolys = 32;
    return params;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    std::vector<SeedFile> seeds;

    // Two by two cells of two strips each, the strips sloping a little, one with a detail vertex.
    NavMeshWriter grid(Params());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            NavWriterTile tile;
            tile.x = x;
            tile.y = y;
            const float x0 = x * 4.0f, z0 = y * 4.0f;
            tile.polygons = {Rect(x0, z0, x0 + 2, z0 + 4, 0), Rect(x0 + 2, z0, x0 + 4, z0 + 4, 0)};
            tile.polygons[1].detailVerts = {{x0 + 3, 0.2f, z0 + 2}};
            grid.AddTile(tile);
        }
    seeds.push_back({"grid", grid.Write()});

    // Two layers in one cell and a neighbour, joined by connections inside and across cells.
    NavMeshWriter layered(Params());
    for (int layer = 0; layer < 2; ++layer)
    {
        NavWriterTile tile;
        tile.layer = layer;
        tile.polygons = {Rect(0, 0, 4, 4, layer * 3.0f)};
        NavWriterConnection up;
        up.start = {1, layer * 3.0f, 1};
        up.end = {1, 3.0f - layer * 3.0f, 3};
        up.bidirectional = layer == 0;
        NavWriterConnection across;
        across.start = {3.5f, layer * 3.0f, 2};
        across.end = {4.5f, 0, 2};
        across.area = 2;
        tile.connections = {up, across};
        layered.AddTile(tile);
    }
    NavWriterTile east;
    east.x = 1;
    east.polygons = {Rect(4, 0, 8, 4, 0)};
    layered.AddTile(east);
    seeds.push_back({"layers-connections", layered.Write()});

    // One bare tile, an empty entry before it.
    NavMeshWriter bare(Params());
    NavWriterTile plain;
    plain.detail = false;
    plain.tree = false;
    plain.polygons = {Rect(0, 0, 4, 4, 1)};
    bare.AddEntry(0, {});
    bare.AddTile(plain);
    seeds.push_back({"bare", bare.Write()});

    seeds.push_back({"empty", NavMeshWriter(Params()).Write()});
    std::vector<uint8_t> cut = seeds.front().second;
    cut.resize(cut.size() / 2);
    seeds.push_back({"cut", cut});

    return WriteSeedFiles(argv[1], seeds) ? 0 : 1;
}
