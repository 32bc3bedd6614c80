// Writes the seed corpus of the occlusion-data fuzzer with the occlusion data writer: baked
// grids with occluders and gates, one with cells given by hand, and a cut block.
//   OcclusionSeedCorpus <corpus folder>
#include "OcclusionDataWriter/OcclusionDataWriter.h"

#include "SeedFiles.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    std::vector<SeedFile> seeds;
    // A corridor of three cells with a wall, then with a door in its place.
    for (bool door : {false, true})
    {
        OcclusionDataWriter writer({0, 0, -30}, {10, 10, 10}, 1, 1, 3);
        writer.AddObject(0, {4, 4, -8}, {6, 6, -6});
        writer.AddObject(1, {4, 4, -27}, {6, 6, -25});
        if (door)
            writer.AddGate(2, {-100, -100, -16}, {100, 100, -14});
        else
            writer.AddOccluder({-100, -100, -16}, {100, 100, -14});
        writer.Bake();
        seeds.push_back({door ? "corridor-door" : "corridor-wall", writer.Write()});
    }
    // A block of 2 x 2 x 2 cells with an object and an occluder in each.
    OcclusionDataWriter cube({-10, -10, -10}, {10, 10, 10}, 2, 2, 2);
    for (int c = 0; c < 8; ++c)
    {
        const Vector3f min = cube.GetCellBox(c).min;
        cube.AddObject(c, min + Vector3f{1, 1, 1}, min + Vector3f{2, 2, 2});
        cube.AddOccluder(min + Vector3f{4, 4, 4}, min + Vector3f{6, 6, 6});
    }
    cube.AddGate(8, {-1, -10, -10}, {1, 10, 10});
    cube.Bake();
    seeds.push_back({"cube", cube.Write()});
    // Cells written by hand: paths with several gates.
    OcclusionDataWriter hand({0, 0, 0}, {1, 1, 1}, 2, 1, 1);
    hand.AddObject(5, {0, 0, 0}, {1, 1, 1});
    hand.AddGate(6, {0, 0, 0}, {1, 1, 1});
    hand.AddGate(7, {1, 0, 0}, {2, 1, 1});
    hand.AddCellOccluder(0, hand.AddOccluder({0.4f, 0, 0}, {0.6f, 1, 1}));
    hand.AddCellPath(0, {{0, 1}, {0}, {0, 1}});
    hand.AddCellPath(1, {{}, {0, 0}, {1}});
    seeds.push_back({"by-hand", hand.Write()});
    std::vector<uint8_t> cut = seeds.front().second;
    cut.resize(cut.size() / 2);
    seeds.push_back({"cut", cut});
    return WriteSeedFiles(argv[1], seeds) ? 0 : 1;
}
