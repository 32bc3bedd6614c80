// The patch quad tree of one terrain: the 16 index strips, the selection by distance, error and
// maximum level, and the stitching that keeps drawn neighbours within one level of each other,
// inside a terrain and across linked terrains.
#include "TerrainTestSupport.h"

#include "Terrain/TerrainRenderer.h"

#include "Meshes/TriangleStrips.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <map>
#include <memory>
#include <set>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();

// (column, row) of a patch vertex.
int Column(uint32_t v) { return int(v) / 17; }
int Row(uint32_t v) { return int(v) % 17; }

// Twice the signed area of a triangle in (column, row) terms.
int DoubledArea(uint32_t a, uint32_t b, uint32_t c)
{
    return (Column(b) - Column(a)) * (Row(c) - Row(a)) - (Row(b) - Row(a)) * (Column(c) - Column(a));
}

// A triangle in a form that does not depend on which vertex it starts at.
std::array<uint32_t, 3> Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    std::array<uint32_t, 3> t{a, b, c};
    while (t[0] != std::min({a, b, c}))
        t = {t[1], t[2], t[0]};
    return t;
}

class TerrainRendererTest : public TerrainTest
{
protected:
    // A renderer over a 129 x 129 heightmap (three levels above full resolution) with every
    // patch's error set to `error`.
    std::unique_ptr<TerrainRenderer> Make(float error, const Vector3f& position = {0, 0, 0})
    {
        TerrainData& data = MakeTerrainData(129, {128, 10, 128});
        auto renderer = std::make_unique<TerrainRenderer>(PPtr<TerrainData>(&data), position, -1);
        for (TerrainPatchNode& node : renderer->GetNodes())
            node.maxError = error;
        return renderer;
    }
    static TerrainPatchNode& Node(TerrainRenderer& r, int x, int z, int level) { return *r.FindNode(x, z, level); }

    // The level drawn over each full-resolution cell of 16 x 16 samples; -1 where nothing is
    // drawn, -2 where two drawn patches overlap.
    static std::vector<int> DrawnLevels(TerrainRenderer& r)
    {
        const int n = 1 << r.GetLevels();
        std::vector<int> cells(size_t(n * n), -1);
        for (const TerrainPatchNode& node : r.GetNodes())
            if (node.state == kPatchDrawn)
            {
                const int span = 1 << node.level;
                for (int z = node.z * span; z < (node.z + 1) * span; ++z)
                    for (int x = node.x * span; x < (node.x + 1) * span; ++x)
                    {
                        int& cell = cells[size_t(x + z * n)];
                        cell = cell == -1 ? node.level : -2;
                    }
            }
        return cells;
    }
    // The largest level difference between cells that share an edge, over terrains laid side by
    // side along x; fails for uncovered or overlapped cells.
    static int LargestJump(const std::vector<TerrainRenderer*>& row)
    {
        const int n = 1 << row[0]->GetLevels();
        std::vector<int> cells;
        const int width = n * int(row.size());
        cells.resize(size_t(width * n));
        for (size_t t = 0; t < row.size(); ++t)
        {
            const std::vector<int> own = DrawnLevels(*row[t]);
            for (int z = 0; z < n; ++z)
                for (int x = 0; x < n; ++x)
                {
                    EXPECT_GE(own[size_t(x + z * n)], 0) << "terrain " << t << " cell " << x << "," << z;
                    cells[size_t(int(t) * n + x + z * width)] = own[size_t(x + z * n)];
                }
        }
        int jump = 0;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < width; ++x)
            {
                const int here = cells[size_t(x + z * width)];
                if (x + 1 < width)
                    jump = std::max(jump, std::abs(here - cells[size_t(x + 1 + z * width)]));
                if (z + 1 < n)
                    jump = std::max(jump, std::abs(here - cells[size_t(x + (z + 1) * width)]));
            }
        return jump;
    }
};
} // namespace

TEST(TerrainPatchStrips, EachEdgeMaskCoversThePatchOnceWithEvenVerticesOnItsStitchedEdges)
{
    // Triangles before stripping: 512 for the full grid, 8 fewer for each stitched edge.
    const struct
    {
        int mask;
        int triangles;
    } rows[] = {{15, 512}, {7, 504}, {14, 504}, {3, 496}, {12, 496}, {5, 496}, {1, 488}, {8, 488}, {0, 480}};
    std::vector<uint32_t> triangles;
    for (const auto& row : rows)
    {
        TerrainRenderer::BuildPatchTriangles(row.mask, triangles);
        EXPECT_EQ(row.triangles * 3, int(triangles.size())) << "mask " << row.mask;
    }
    for (int mask = 0; mask < 16; ++mask)
    {
        SCOPED_TRACE("mask " + std::to_string(mask));
        TerrainRenderer::BuildPatchTriangles(mask, triangles);
        EXPECT_EQ(512 - 8 * (4 - int(std::bitset<4>(unsigned(mask)).count())), int(triangles.size()) / 3);
        // Every triangle has the interior's winding and together they cover the 16 x 16 quads
        // exactly once (twice the area of 256 quads).
        int doubledArea = 0;
        std::set<std::array<uint32_t, 3>> unique;
        for (size_t i = 0; i < triangles.size(); i += 3)
        {
            const int area = DoubledArea(triangles[i], triangles[i + 1], triangles[i + 2]);
            EXPECT_LT(area, 0) << "triangle " << i / 3;
            doubledArea -= area;
            unique.insert(Canonical(triangles[i], triangles[i + 1], triangles[i + 2]));
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t v = triangles[i + size_t(k)];
                ASSERT_LT(v, 289u);
                // A stitched edge meets the coarser patch's vertices only: even ones.
                const bool odd = ((Column(v) == 0 && (mask & 1) == 0) || (Column(v) == 16 && (mask & 2) == 0)) ? Row(v) % 2 != 0
                                 : ((Row(v) == 16 && (mask & 4) == 0) || (Row(v) == 0 && (mask & 8) == 0)) ? Column(v) % 2 != 0
                                                                                                            : false;
                EXPECT_FALSE(odd) << "vertex (" << Column(v) << ", " << Row(v) << ")";
            }
        }
        EXPECT_EQ(2 * 256, doubledArea);
        EXPECT_EQ(triangles.size() / 3, unique.size());
        // The shared strip holds the same triangles, each with its winding.
        const std::vector<uint16_t>& strip = TerrainRenderer::GetPatchStrip(mask);
        ASSERT_FALSE(strip.empty());
        EXPECT_EQ(&strip, &TerrainRenderer::GetPatchStrip(mask));
        std::vector<uint16_t> list(strip.size() * 3);
        const int written = ConvertStripToTriangleList(strip.data(), int(strip.size()), list.data());
        std::set<std::array<uint32_t, 3>> fromStrip;
        for (int i = 0; i + 2 < written; i += 3)
            fromStrip.insert(Canonical(list[size_t(i)], list[size_t(i) + 1], list[size_t(i) + 2]));
        EXPECT_EQ(unique, fromStrip);
    }
    TerrainRenderer::CleanupShared();
}

TEST_F(TerrainRendererTest, SelectionStopsAtTheFinestLevelAllowed)
{
    // Every patch wants refining (infinite error); the maximum LOD bounds how far it goes.
    const struct
    {
        int maximumLOD;
        int drawnLevel;
        int drawnCount;
    } rows[] = {{0, 0, 64}, {-1, 0, 64}, {1, 1, 16}, {2, 2, 4}, {3, 3, 1}, {7, 3, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE("maximum LOD " + std::to_string(row.maximumLOD));
        std::unique_ptr<TerrainRenderer> renderer = Make(kInf);
        renderer->Select({64, 5, 64}, row.maximumLOD, 1.0f, 1000.0f);
        int drawn = 0;
        for (const TerrainPatchNode& node : renderer->GetNodes())
            if (node.state == kPatchDrawn)
            {
                ++drawn;
                EXPECT_EQ(row.drawnLevel, node.level);
            }
        EXPECT_EQ(row.drawnCount, drawn);
    }
}

TEST_F(TerrainRendererTest, SelectionSplitsWhileTheScaledErrorReachesTheCamera)
{
    // Error 1 per patch, camera 100 above the centre: a patch is drawn once its distance
    // exceeds error x scale.
    std::unique_ptr<TerrainRenderer> renderer = Make(1.0f);
    renderer->Select({64, 110, 64}, 0, 50.0f, 1000.0f);
    EXPECT_EQ(kPatchDrawn, renderer->GetNodes().back().state);
    renderer->Select({64, 110, 64}, 0, 200.0f, 1000.0f);
    EXPECT_EQ(kPatchSplit, renderer->GetNodes().back().state);
    // Near flags: within the base-map distance of the camera.
    renderer = Make(0.0f);
    renderer->Select({64, 20, 64}, 0, 1.0f, 30.0f);
    EXPECT_TRUE(renderer->GetNodes().back().flags & kPatchNear);
    renderer->Select({64, 20, 64}, 0, 1.0f, 5.0f);
    EXPECT_FALSE(renderer->GetNodes().back().flags & kPatchNear);
}

TEST_F(TerrainRendererTest, APatchMarkedByADelayedEditIsRefinedToFullResolution)
{
    TerrainData& data = MakeTerrainData(129, {128, 10, 128});
    const float one = 1.0f;
    data.GetHeightmap().SetHeights(3, 3, 1, 1, &one, true);
    TerrainRenderer renderer(PPtr<TerrainData>(&data), {0, 0, 0}, -1);
    // Far away with a small error scale, the rest of the terrain is one coarse patch each.
    renderer.Select({64, 5000, 64}, 0, 0.001f, 1000.0f);
    EXPECT_EQ(kPatchDrawn, renderer.FindNode(0, 0, 0)->state);
    EXPECT_EQ(kPatchDrawn, renderer.FindNode(1, 1, 2)->state);
    EXPECT_EQ(kPatchHidden, renderer.FindNode(7, 7, 0)->state);
}

TEST_F(TerrainRendererTest, StitchingForcesTheCoveringPatchToSplitSoNeighboursDifferByOneLevel)
{
    // Root split; quadrant (0, 0) split; its child (1, 0) split to full resolution; the rest of
    // the terrain drawn at level 2. Full-resolution patch (3, 0) then borders the level-2 patch
    // (1, 0) two levels up.
    std::unique_ptr<TerrainRenderer> renderer = Make(0.0f);
    for (TerrainPatchNode* node : {&Node(*renderer, 0, 0, 3), &Node(*renderer, 0, 0, 2), &Node(*renderer, 1, 0, 1)})
        node->maxError = kInf;
    renderer->Select({500, 500, 500}, 0, 1.0f, 1000.0f);
    EXPECT_EQ(kPatchDrawn, Node(*renderer, 1, 0, 2).state);
    EXPECT_EQ(2, LargestJump({renderer.get()}));

    renderer->Stitch();
    EXPECT_EQ(kPatchSplit, Node(*renderer, 1, 0, 2).state);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(kPatchDrawn, Node(*renderer, 2 + (c & 1), c >> 1, 1).state) << c;
    EXPECT_EQ(1, LargestJump({renderer.get()}));
}

TEST_F(TerrainRendererTest, LinkedTerrainsStitchAcrossTheirBorderAndUnlinkedOnesDoNot)
{
    // The left terrain fully refined, the right one a single root patch.
    std::unique_ptr<TerrainRenderer> left = Make(kInf);
    std::unique_ptr<TerrainRenderer> right = Make(0.0f, {128, 0, 0});
    left->Select({-5000, 0, 64}, 0, 1.0f, 1000.0f);
    right->Select({-5000, 0, 64}, 0, 1.0f, 1000.0f);
    left->Stitch();
    right->Stitch();
    EXPECT_EQ(kPatchDrawn, right->GetNodes().back().state);
    EXPECT_EQ(nullptr, left->FindNode(8, 0, 0));

    left->SetNeighbors(nullptr, right.get(), nullptr, nullptr);
    right->SetNeighbors(nullptr, nullptr, nullptr, left.get());
    EXPECT_EQ(&right->GetNodes()[0], left->FindNode(8, 0, 0));
    left->Stitch();
    right->Stitch();
    EXPECT_EQ(1, LargestJump({left.get(), right.get()}));
    // The right terrain's first column is drawn at level 1 against the left one's level 0.
    EXPECT_EQ(kPatchDrawn, right->FindNode(0, 0, 1)->state);
}

TEST_F(TerrainRendererTest, ABlockEditRebuildsOnlyThePatchesItsSamplesAndNormalsReach)
{
    TerrainData& data = MakeTerrainData(129, {128, 10, 128});
    TerrainRenderer renderer(PPtr<TerrainData>(&data), {5, 0, 7}, -1);
    for (TerrainPatchNode& node : renderer.GetNodes())
        node.flags = 0;
    // Samples x 40..59, z 50..79; their normals reach x 39..60 and z 49..80.
    std::vector<float> block(20 * 30, 0.75f);
    data.GetHeightmap().SetHeights(40, 50, 20, 30, block.data(), false);
    renderer.ReloadRegion(HeightmapRegion{40, 50, 60, 80});

    // Level 0 has 8 x 8 patches of 16 samples: x 39..60 meets patches 2 and 3, z 49..80 patches
    // 3, 4 and 5 (patch 5 starts on sample 80).
    std::set<std::array<int, 3>> rebuilt;
    for (const TerrainPatchNode& node : renderer.GetNodes())
        if ((node.flags & kPatchRebuildVertices) != 0)
            rebuilt.insert({node.level, node.x, node.z});
    std::set<std::array<int, 3>> expected;
    for (int x = 2; x <= 3; ++x)
        for (int z = 3; z <= 5; ++z)
            expected.insert({0, x, z});
    // Level 1 (32 samples): x patch 1, z patches 1 and 2; level 2 (64): x 0, z 0 and 1; level 3.
    expected.insert({{1, 1, 1}, {1, 1, 2}, {2, 0, 0}, {2, 0, 1}, {3, 0, 0}});
    EXPECT_EQ(expected, rebuilt);

    // Errors and bounds are those of a renderer made afresh over the edited heights.
    TerrainRenderer fresh(PPtr<TerrainData>(&data), {5, 0, 7}, -1);
    ASSERT_EQ(fresh.GetNodes().size(), renderer.GetNodes().size());
    for (size_t i = 0; i < fresh.GetNodes().size(); ++i)
    {
        const TerrainPatchNode& a = renderer.GetNodes()[i];
        const TerrainPatchNode& b = fresh.GetNodes()[i];
        EXPECT_EQ(b.maxError, a.maxError) << i;
        EXPECT_EQ(b.worldBounds.m_Center, a.worldBounds.m_Center) << i;
        EXPECT_EQ(b.worldBounds.m_Extent, a.worldBounds.m_Extent) << i;
    }
}
