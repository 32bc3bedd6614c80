// The height query: of the polygon's detail triangles and the terrains under the probe, the
// height closest to the probe raised by the vertical offset; the terrain wins ties.
#include "Navigation/HeightMeshQuery.h"

#include "NavTestTiles.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/Object.h"

#include "Foundation/Memory/Allocation.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Stands in for terrain data: a flat square of `size` at `level` above its terrain position.
class FlatTerrainData : public Object
{
public:
    FlatTerrainData(float level, float size) : Object(kMemBaseObject, kCreateObjectDefault), m_Level(level), m_Size(size)
    {
        AssignNewInstanceID();
    }
    float m_Level;
    float m_Size;
};

// Stands in for the terrain module: answers for the flat squares it knows.
class FlatTerrains : public ITerrainManager
{
public:
    bool GetInterpolatedHeight(const Object* data, const Vector3f& position, const Vector3f& point, float& height) override
    {
        const FlatTerrainData* flat = dynamic_cast<const FlatTerrainData*>(data);
        if (!flat || point.x < position.x || point.z < position.z || point.x > position.x + flat->m_Size ||
            point.z > position.z + flat->m_Size)
            return false;
        height = position.y + flat->m_Level;
        return true;
    }
};

class HeightMeshQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitObjectRuntime();
        // A flat polygon over x 0 to 5, one over x 5 to 10 whose detail fan rises to height 1
        // at its centre, and a tile without detail.
        NavWriterTile tile;
        NavWriterPolygon raised = Rect(5, 0, 10, 10);
        raised.detailVerts = {{7.5f, 1, 5}};
        tile.polygons = {Rect(0, 0, 5, 10), raised};
        NavWriterTile bare = CellTile(1, 0);
        bare.detail = false;
        ASSERT_EQ(mesh.Init(TestParams(), 2), NavSuccess);
        ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile)), NavSuccess);
        ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(bare)), NavSuccess);
    }
    void TearDown() override
    {
        SetTerrainInterface(nullptr);
        for (FlatTerrainData* data : terrains)
            DeleteObjectNow(data);
        CleanupObjectRuntime();
    }
    int AddTerrain(float level, float size)
    {
        terrains.push_back(ORBEL_NEW(FlatTerrainData, kMemBaseObject)(level, size));
        return terrains.back()->GetInstanceID();
    }
    NavStatus Height(int tileIndex, const HeightMeshQuery& query, float x, float y, float z, float& h, int poly = 0)
    {
        const dtMeshTile* tile = mesh.GetTile(tileIndex);
        const float pos[3] = {x, y, z};
        return query.GetHeight(tile, &tile->polys[poly], pos, &h);
    }
    NavMeshWriter writer{TestParams()};
    dtNavMesh mesh;
    std::vector<FlatTerrainData*> terrains;
    FlatTerrains terrainModule;
};
} // namespace

TEST_F(HeightMeshQueryTest, Candidates)
{
    SetTerrainInterface(&terrainModule);
    const int low = AddTerrain(0.5f, 10), high = AddTerrain(0.6f, 10), higher = AddTerrain(0.8f, 4);
    struct Case
    {
        const char* name;
        int poly;
        std::vector<HeightmapData> records;
        float offset;
        float pos[3];
        NavStatus status;
        float height;
    };
    const Vector3f origin{0, 0, 0};
    const Case cases[] = {
        {"detail only: the fan's slope halfway to the centre", 1, {}, 0, {6.25f, 0.5f, 5}, NavSuccess, 0.5f},
        {"detail 0.3 below, terrain 0.2 above: the terrain", 0, {{origin, low}}, 0, {1, 0.3f, 5}, NavSuccess, 0.5f},
        {"equally far: the terrain", 0, {{origin, high}}, 0, {1, 0.3f, 5}, NavSuccess, 0.6f},
        {"the detail closer", 0, {{origin, high}}, 0, {1, 0.1f, 5}, NavSuccess, 0.0f},
        {"two terrains: the closer to the probe", 0, {{origin, low}, {origin, higher}}, 0, {1, 0.7f, 1}, NavSuccess, 0.8f},
        {"terrain at its position's height", 0, {{Vector3f{0, 2, 0}, low}}, 0, {1, 2.4f, 1}, NavSuccess, 2.5f},
        {"the offset raises the probe toward the terrain", 0, {{Vector3f{0, 0.4f, 0}, low}}, 1, {1, -0.5f, 5}, NavSuccess, 0.9f},
        {"without the offset the detail is closer", 0, {{Vector3f{0, 0.4f, 0}, low}}, 0, {1, -0.5f, 5}, NavSuccess, 0.0f},
        {"no terrain data behind the reference", 0, {{origin, 0}, {origin, 987654}}, 0, {1, 0.3f, 5}, NavSuccess, 0.0f},
        {"outside everything", 0, {{origin, low}}, 1, {30, 0.25f, 5}, NavFailure, 0.25f},
    };
    for (const Case& c : cases)
    {
        HeightMeshQuery query;
        query.Init(&c.records, c.offset);
        float h = -100;
        EXPECT_EQ(Height(0, query, c.pos[0], c.pos[1], c.pos[2], h, c.poly), c.status) << c.name;
        EXPECT_NEAR(h, c.height, 1e-5f) << c.name;
    }
}

TEST_F(HeightMeshQueryTest, TileWithoutDetailAndNoTerrainModule)
{
    const std::vector<HeightmapData> records = {{Vector3f{0, 0, 0}, AddTerrain(0.5f, 100)}};
    HeightMeshQuery query;
    query.Init(&records, 0);
    float h = 0;
    // No terrain module installed: only the detail counts, and the second tile has none.
    EXPECT_EQ(Height(1, query, 15, 0.2f, 5, h), NavFailure);
    EXPECT_EQ(h, 0.2f);
    EXPECT_EQ(Height(0, query, 1, 0.3f, 5, h), NavSuccess);
    EXPECT_NEAR(h, 0.0f, 1e-6f);
    SetTerrainInterface(&terrainModule);
    EXPECT_EQ(Height(1, query, 15, 0.2f, 5, h), NavSuccess);
    EXPECT_EQ(h, 0.5f);
}
