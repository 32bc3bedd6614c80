#include "NavSceneTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Navigation/Tiles/NavMesh.h"

#include <cmath>

namespace
{
// Three polygons along x (z 0..4): A 0..3, B 3..7 on layer 3, C 7..10; D above all three
// (z 4..10) joins A to C around B.
std::vector<uint8_t> DetourSet()
{
    NavMeshWriter writer(TestParams());
    NavWriterTile tile;
    NavWriterPolygon top;
    top.verts = {{0, 0, 4}, {0, 0, 10}, {10, 0, 10}, {10, 0, 4}, {7, 0, 4}, {3, 0, 4}};
    tile.polygons = {Rect(0, 0, 3, 4), Rect(3, 0, 7, 4, 0.0f, 3), Rect(7, 0, 10, 4), top};
    writer.AddTile(tile);
    return writer.Write();
}

// Ground 0..4 and, apart from it, an island 6..10 (z 0..10).
std::vector<uint8_t> IslandSet()
{
    NavMeshWriter writer(TestParams());
    NavWriterTile tile;
    tile.polygons = {Rect(0, 0, 4, 10), Rect(6, 0, 10, 10)};
    writer.AddTile(tile);
    return writer.Write();
}

bool PathCrosses(const NavMeshPathData& path, NavPolyRef ref)
{
    for (uint32_t i = 0; i < path.polygonCount; ++i)
        if (path.polygons[i] == ref)
            return true;
    return false;
}
} // namespace

TEST_F(NavSceneTest, MeshAssetBuildsItsLiveObjectsByTheRules)
{
    NavWriterTile noDetail = CellTile(0, 0);
    noDetail.detail = false;
    NavMeshWriter emptyFirst(TestParams());
    emptyFirst.AddEntry(0, {});
    emptyFirst.AddTile(CellTile(1, 0));
    NavMeshWriter withoutDetail(TestParams());
    withoutDetail.AddTile(noDetail);
    // A terrain that cannot be resolved: its heights are skipped.
    const std::vector<HeightmapData> unresolvable = {{{0, 0, 0}, 123456}};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> set;
        std::vector<HeightmapData> heightmaps;
        bool failureLogged;
        bool live;
        Vector3f extents;
        bool heightQuery;
    };
    const Case cases[] = {
        {"refused blob", {1, 2, 3, 4, 5, 6, 7, 8}, {}, true, false, {1, 1, 1}, false},
        {"empty data", {}, {}, false, false, {1, 1, 1}, false},
        {"no tile slots", NavMeshWriter(TestParams()).Write(), {}, false, false, {1, 1, 1}, false},
        {"empty first slot", emptyFirst.Write(), {}, false, true, {1, 1, 1}, false},
        {"detail tiles", GroundStripSet(1), {}, false, true, {0.5f, 2.0f, 0.5f}, false},
        {"tile without detail", withoutDetail.Write(), {}, false, true, {0.5f, 2.0f, 0.5f}, true},
        {"a heightmap record", GroundStripSet(1), unresolvable, false, true, {0.5f, 2.0f, 0.5f}, true},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        NavMesh& mesh = MakeMesh(c.set, c.heightmaps);
        EXPECT_EQ(LogCapture::Contains("Creating NavMesh failed"), c.failureLogged) << c.name;
        EXPECT_EQ(mesh.GetTileMesh() != nullptr, c.live) << c.name;
        EXPECT_EQ(mesh.GetQuery() != nullptr, c.live) << c.name;
        if (c.live)
        {
            EXPECT_EQ(mesh.GetQueryExtents().x, c.extents.x) << c.name;
            EXPECT_EQ(mesh.GetQueryExtents().y, c.extents.y) << c.name;
            EXPECT_EQ(mesh.GetQueryExtents().z, c.extents.z) << c.name;
        }
        EXPECT_EQ(mesh.GetHeightMeshQuery() != nullptr, c.heightQuery) << c.name;
        if (c.heightQuery)
        {
            // The tolerance is 1.05 × the walkable climb; the ground is still found.
            NavMeshHit hit;
            EXPECT_TRUE(mesh.SamplePosition(&hit, {5.0f, 0.2f, 5.0f}, dtQueryFilter(), 1.0f)) << c.name;
            EXPECT_NEAR(hit.position.y, 0.0f, 1e-5f) << c.name;
        }
        if (!c.live)
        {
            NavMeshHit hit;
            EXPECT_FALSE(mesh.Raycast(&hit, {1, 0, 1}, {5, 0, 5}, dtQueryFilter())) << c.name;
            EXPECT_EQ(hit.distance, INFINITY) << c.name;
            NavMeshPathData path;
            EXPECT_EQ(mesh.CalculatePath(&path, {1, 0, 1}, {5, 0, 5}, dtQueryFilter()), 0) << c.name;
        }
    }
}

TEST_F(NavSceneTest, PathsTakeTheLayerTablesCostsAndReportTheirStatus)
{
    NavMesh& detour = MakeMesh(DetourSet());
    const NavPolyRef b = detour.GetTileMesh()->GetPolyRefBase(detour.GetTileMesh()->GetTile(0)) | 1;
    // Per-call costs are replaced by the table's: layer 3 costs 1, the straight way is taken.
    dtQueryFilter expensive;
    expensive.areaCosts[3] = 1000.0f;
    NavMeshPathData path;
    EXPECT_EQ(detour.CalculatePath(&path, {1, 0, 2}, {9, 0, 2}, expensive), 3);
    EXPECT_TRUE(PathCrosses(path, b));
    EXPECT_EQ(path.status, uint32_t(NavMeshPathData::kPathComplete));
    m_Layers->SetLayerCost(3, 1000.0f);
    EXPECT_EQ(detour.CalculatePath(&path, {1, 0, 2}, {9, 0, 2}, dtQueryFilter()), 3);
    EXPECT_FALSE(PathCrosses(path, b));

    NavMesh& islands = MakeMesh(IslandSet());
    // The island cannot be reached: the path ends on the nearest polygon, at its closest point.
    EXPECT_EQ(islands.CalculatePath(&path, {1, 0, 5}, {8, 0, 5}, dtQueryFilter()), 1);
    EXPECT_EQ(path.status, uint32_t(NavMeshPathData::kPathPartial));
    EXPECT_NEAR(path.targetPosition.x, 4.0f, 1e-4f);
    EXPECT_NEAR(path.targetPosition.z, 5.0f, 1e-4f);
    // No polygon near the target: the record is left as it was.
    NavMeshPathData untouched;
    untouched.polygonCount = 7;
    EXPECT_EQ(islands.CalculatePath(&untouched, {1, 0, 5}, {50, 0, 5}, dtQueryFilter()), 0);
    EXPECT_EQ(untouched.polygonCount, 7u);
    EXPECT_EQ(untouched.status, uint32_t(NavMeshPathData::kPathInvalid));
}

TEST_F(NavSceneTest, CornersNeedRoomForTheWholePath)
{
    NavMesh& detour = MakeMesh(DetourSet());
    m_Layers->SetLayerCost(3, 1000.0f);
    NavMeshPathData path;
    ASSERT_GT(detour.CalculatePath(&path, {1, 0, 2}, {9, 0, 2}, dtQueryFilter()), 0);
    // Start, the corners (3, 4) and (7, 4) around B, end.
    Vector3f corners[8];
    EXPECT_EQ(detour.CalculateCorners(path, corners, 8), 4);
    EXPECT_NEAR(corners[1].x, 3.0f, 1e-4f);
    EXPECT_NEAR(corners[1].z, 4.0f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 7.0f, 1e-4f);
    EXPECT_EQ(detour.CalculateCorners(path, corners, 3), 0);
}

TEST_F(NavSceneTest, SampleAndRayQueriesOnTheSceneMesh)
{
    NavMesh& strip = MakeMesh(GroundStripSet(1));
    NavMeshHit hit;
    // The nearest point exactly at the distance is a hit; just beyond it is not.
    EXPECT_TRUE(strip.SamplePosition(&hit, {5.0f, 1.0f, 5.0f}, dtQueryFilter(), 1.0f));
    EXPECT_EQ(hit.distance, 1.0f);
    EXPECT_EQ(hit.mask, 1u);
    EXPECT_FALSE(strip.SamplePosition(&hit, {5.0f, 1.001f, 5.0f}, dtQueryFilter(), 1.0f));
    // A ray that hits nothing reports the target on the surface, hit 0.
    EXPECT_FALSE(strip.Raycast(&hit, {1, 0, 5}, {9, 0.3f, 5}, dtQueryFilter()));
    EXPECT_EQ(hit.hit, 0u);
    EXPECT_NEAR(hit.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    // Through the wall at x = 10.
    EXPECT_TRUE(strip.Raycast(&hit, {1, 0, 5}, {15, 0, 5}, dtQueryFilter()));
    EXPECT_NEAR(hit.position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    NavMeshTriangulation triangulation;
    triangulation.layers = {9};
    strip.Triangulate(triangulation);
    EXPECT_EQ(triangulation.vertices.size(), 4u);
    EXPECT_EQ(triangulation.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // The layers are appended to.
    EXPECT_EQ(triangulation.layers, (std::vector<int>{9, 0, 0}));
}
