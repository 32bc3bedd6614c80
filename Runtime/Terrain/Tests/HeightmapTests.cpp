#include "TerrainTestSupport.h"

#include "Terrain/Heightmap.h"
#include "Terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using HeightmapTest = TerrainTest;

float Normalised(int sample)
{
    return float(sample) / 32766.0f;
}
} // namespace

TEST_F(HeightmapTest, ResolutionRequestsFollowTheSizeRule)
{
    const struct
    {
        int requested;
        int expected;
    } kCases[] = {{0, 33},    {33, 33},    {50, 33},    {64, 65},     {100, 129},   {200, 257},    {300, 513},
                  {513, 513}, {514, 513}, {600, 1025}, {1500, 2049}, {4097, 4097}, {100000, 4097}, {-7, 33}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.expected, Heightmap::GetAdjustedSize(c.requested)) << c.requested;

    TerrainData& data = MakeTerrainData(513, {1024, 600, 1024});
    const Heightmap& heightmap = data.GetHeightmap();
    EXPECT_EQ(513, heightmap.GetWidth());
    EXPECT_EQ(513, heightmap.GetHeight());
    EXPECT_EQ(5, heightmap.GetLevels());
    EXPECT_EQ(263169u, heightmap.GetRawHeights().size());
    EXPECT_EQ(1365u, heightmap.GetPrecomputedErrors().size());
    EXPECT_EQ(2730u, heightmap.GetMinMaxPatchHeights().size());
    EXPECT_TRUE(std::all_of(heightmap.GetRawHeights().begin(), heightmap.GetRawHeights().end(), [](int16_t h) { return h == 0; }));
    EXPECT_EQ((Vector3f{2, 600, 2}), heightmap.GetScale());
}

TEST_F(HeightmapTest, WrittenHeightsRoundAndClampAndABlockPastTheEdgeIsClipped)
{
    TerrainData& data = MakeTerrainData(33, {32, 100, 32});
    Heightmap& heightmap = data.GetHeightmap();
    const struct
    {
        float value;
        int stored;
    } kCases[] = {{1.0f, 32766}, {1.5f, 32766}, {-0.1f, 0}, {0.5f, 16383}, {0.25f, 8192}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : kCases)
    {
        heightmap.SetHeights(3, 4, 1, 1, &c.value, false);
        EXPECT_EQ(c.stored, heightmap.GetRawHeights()[4 + 3 * 33]) << c.value;
    }
    heightmap.SetHeights(3, 4, 1, 1, &kCases[2].value, false);

    // A 4 x 4 block from (31, 30): only columns 31 and 32, rows 30 to 32 lie inside.
    std::vector<float> block(16);
    for (int i = 0; i < 16; ++i)
        block[size_t(i)] = Normalised(1000 + i);
    heightmap.SetHeights(31, 30, 4, 4, block.data(), false);
    int written = 0;
    for (int x = 0; x < 33; ++x)
        for (int z = 0; z < 33; ++z)
            if (heightmap.GetRawHeights()[size_t(z + x * 33)] != 0)
                ++written;
    EXPECT_EQ(6, written);
    // Block element (i, j) is in[j x 4 + i].
    EXPECT_EQ(1000, heightmap.GetRawHeights()[30 + 31 * 33]);
    EXPECT_EQ(1001, heightmap.GetRawHeights()[30 + 32 * 33]);
    EXPECT_EQ(1009, heightmap.GetRawHeights()[32 + 32 * 33]);
    // Blocks before the grid are clipped the same way.
    heightmap.SetHeights(-2, -3, 4, 4, block.data(), false);
    EXPECT_EQ(1014, heightmap.GetRawHeights()[0 + 0 * 33]);
    EXPECT_EQ(1015, heightmap.GetRawHeights()[0 + 1 * 33]);
}

TEST_F(HeightmapTest, HeightQueriesClampToTheGridAndReadTheCornerAtOne)
{
    TerrainData& data = MakeTerrainData(33, {64, 200, 32});
    Heightmap& heightmap = data.GetHeightmap();
    const float corner = 0.75f;
    const float first = 0.5f;
    heightmap.SetHeights(32, 32, 1, 1, &corner, false);
    heightmap.SetHeights(0, 0, 1, 1, &first, false);
    const float edge = 0.25f;
    heightmap.SetHeights(32, 0, 1, 1, &edge, false);
    EXPECT_FLOAT_EQ(16383.0f * 200.0f / 32766.0f, heightmap.GetHeight(-5, -5));
    EXPECT_FLOAT_EQ(8192.0f * 200.0f / 32766.0f, heightmap.GetHeight(33 + 3, 0));
    EXPECT_FLOAT_EQ(24575.0f * 200.0f / 32766.0f, heightmap.GetInterpolatedHeight(1.0f, 1.0f));
    EXPECT_EQ((Vector3f{64, 200, 32}), heightmap.GetSize());

    TerrainData& flat = MakeTerrainData(65, {100, 50, 100}, "Flat");
    for (const Vector2f& uv : {Vector2f{0, 0}, Vector2f{0.3f, 0.9f}, Vector2f{1, 1}})
    {
        EXPECT_EQ((Vector3f{0, 1, 0}), flat.GetHeightmap().GetInterpolatedNormal(uv.x, uv.y));
        EXPECT_FLOAT_EQ(0.0f, flat.GetHeightmap().GetSteepness(uv.x, uv.y));
    }
}

TEST_F(HeightmapTest, ADelayedEditInvalidatesExactlyThePatchesItTouches)
{
    // 65 x 65, two levels: level 0 has 4 x 4 patches of 16 steps, level 1 2 x 2 of 32, level 2 one.
    TerrainData& data = MakeTerrainData(65, {64, 600, 64});
    Heightmap& heightmap = data.GetHeightmap();
    const float top = 1.0f;
    const struct
    {
        int x, z;
        std::vector<int> patches; // indices: level 0 px + 4 pz, level 1 16 + px + 2 pz, level 2 20
    } kCases[] = {
        // (21, 41): level 0 patch (1, 2), level 1 patch (0, 1), level 2.
        {21, 41, {9, 18, 20}},
        // (16, 3) lies on the edge shared by level-0 patches 0 and 1, in their first row.
        {16, 3, {0, 1, 16, 20}},
    };
    for (const auto& c : kCases)
    {
        std::vector<int> none;
        heightmap.RecomputeInvalidPatches(none);
        heightmap.SetHeights(c.x, c.z, 1, 1, &top, true);
        std::vector<int> invalid;
        for (size_t i = 0; i < heightmap.GetPrecomputedErrors().size(); ++i)
            if (std::isinf(heightmap.GetPrecomputedErrors()[i]))
                invalid.push_back(int(i));
        EXPECT_EQ(c.patches, invalid) << c.x << ", " << c.z;
        std::vector<int> computed;
        heightmap.RecomputeInvalidPatches(computed);
        EXPECT_EQ(c.patches, computed);
        const float zero = 0.0f;
        heightmap.SetHeights(c.x, c.z, 1, 1, &zero, false);
    }

    // A raised sample off the coarser grids is their whole error; level 0 has none.
    heightmap.SetHeights(21, 41, 1, 1, &top, false);
    EXPECT_FLOAT_EQ(0.0f, heightmap.GetPatchError(1, 2, 0));
    EXPECT_FLOAT_EQ(600.0f, heightmap.GetPatchError(0, 1, 1));
    EXPECT_FLOAT_EQ(600.0f, heightmap.GetPatchError(0, 0, 2));
    EXPECT_FLOAT_EQ(0.0f, heightmap.GetPatchError(1, 1, 1));
    // Its level-0 patch's highest sample is the raised one; the level-1 patch samples every
    // second one and misses it.
    const AABB bounds = heightmap.GetPatchBounds(1, 2, 0);
    EXPECT_EQ((Vector3f{16, 0, 32}), bounds.GetMin());
    EXPECT_EQ((Vector3f{32, 600, 48}), bounds.GetMax());
    EXPECT_FLOAT_EQ(0.0f, heightmap.GetPatchBounds(0, 1, 1).GetMax().y);
}

TEST_F(HeightmapTest, ABlockEditLeavesThePatchTablesAWholeRewriteOfTheSameSamplesMakes)
{
    // Two terrains of 129 x 129: one gets a block written over its hills, the other the final
    // samples of the first written whole.
    TerrainData& edited = MakeTerrainData(129, {128, 50, 128}, "Edited");
    TerrainData& whole = MakeTerrainData(129, {128, 50, 128}, "Whole");
    std::vector<float> hills(129 * 129);
    for (int z = 0; z < 129; ++z)
        for (int x = 0; x < 129; ++x)
            hills[size_t(z * 129 + x)] = 0.5f + 0.3f * std::sin(0.11f * float(x)) * std::cos(0.07f * float(z));
    edited.GetHeightmap().SetHeights(0, 0, 129, 129, hills.data(), false);
    std::vector<float> block(20 * 30);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = 0.1f + 0.8f * float((i * 7919) % 101) / 100.0f;
    edited.GetHeightmap().SetHeights(40, 50, 20, 30, block.data(), false);
    // The block's region holds only while the edit is told; afterwards a change counts as whole.
    EXPECT_TRUE(edited.GetHeightmap().IsWholeGrid(edited.GetHeightmap().GetChangedRegion()));

    std::vector<float> final(129 * 129);
    edited.GetHeightmap().GetHeights(0, 0, 129, 129, final.data());
    whole.GetHeightmap().SetHeights(0, 0, 129, 129, final.data(), false);
    EXPECT_EQ(whole.GetHeightmap().GetRawHeights(), edited.GetHeightmap().GetRawHeights());
    EXPECT_EQ(whole.GetHeightmap().GetPrecomputedErrors(), edited.GetHeightmap().GetPrecomputedErrors());
    EXPECT_EQ(whole.GetHeightmap().GetMinMaxPatchHeights(), edited.GetHeightmap().GetMinMaxPatchHeights());
}
