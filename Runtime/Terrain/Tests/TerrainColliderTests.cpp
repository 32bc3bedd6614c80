/*
 * Checks that a TerrainCollider keeps its physics shapes in step with the terrain data it is
 * given: a height field for the ground and capsules for trees whose prefab has one. The tests set
 * up the data, attach a collider through MakeTerrain, then cast rays straight down or read world
 * bounds and compare them with positions worked out by hand. Heightmap edits reach the shape
 * without a further call to the collider, while notices sent through the data's users decide when
 * the shape is released.
 */
#include "TerrainTestSupport.h"

#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainManager.h"

#include "Foundation/Math/Ray.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Physics/CapsuleCollider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/RaycastHit.h"
#include "Scene/Transform.h"

#include <cmath>
#include <limits>

namespace
{
class TerrainColliderTest : public TerrainTest
{
protected:
    TerrainCollider& MakeTerrain(TerrainData& data, const Vector3f& position, const char* name = "Terrain")
    {
        GameObject& object = MakeObject(name, position);
        TerrainCollider& collider = Add<TerrainCollider>(object);
        // The shape is built when the data is set, so heights and trees written before this call
        // are in it from the start.
        collider.SetTerrainData(PPtr<TerrainData>(&data));
        return collider;
    }
    static bool RayDown(const Vector3f& from, RaycastHit& hit)
    {
        // The ray is vertical, so a hit keeps the x and z of its start and only the height has to
        // be compared.
        return GetPhysicsManager().Raycast(Ray{from, {0, -1, 0}}, std::numeric_limits<float>::infinity(), hit, -1);
    }
    static Vector3f BoundsMin(KitShape& shape)
    {
        Vector3f min, max;
        shape.GetWorldBounds(min, max);
        return min;
    }
    static Vector3f BoundsMax(KitShape& shape)
    {
        Vector3f min, max;
        shape.GetWorldBounds(min, max);
        return max;
    }
};
} // namespace

TEST_F(TerrainColliderTest, TheShapeSpansTheTerrainAtItsScaleAndCachesTheInverseSize)
{
    TerrainData& data = MakeTerrainData(513, {1024, 600, 1024});
    const float top = 1.0f;
    // Samples lie 1024 / 512 = 2 units apart, so sample (100, 200) stands at (200, 400) within the
    // terrain, at the full height of 600.
    data.GetHeightmap().SetHeights(100, 200, 1, 1, &top, false);
    TerrainCollider& collider = MakeTerrain(data, {10, 5, -20});
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(kKitHeightFieldShape, collider.GetShape()->GetType());
    EXPECT_EQ((Vector3f{1.0f / 1024, 1.0f / 600, 1.0f / 1024}), collider.GetInverseSize());
    const Vector3f min = BoundsMin(*collider.GetShape());
    const Vector3f max = BoundsMax(*collider.GetShape());
    EXPECT_NEAR(10.0f, min.x, 0.1f);
    EXPECT_NEAR(-20.0f, min.z, 0.1f);
    EXPECT_NEAR(1034.0f, max.x, 0.1f);
    EXPECT_NEAR(1004.0f, max.z, 0.1f);
    // The upper bound comes from the raised sample: 5 + 600 = 605.
    EXPECT_NEAR(605.0f, max.y, 0.1f);
    // The raised sample (x 100, z 200) stands at (10 + 200, 5 + 600, -20 + 400).
    RaycastHit hit;
    ASSERT_TRUE(RayDown({210, 1000, 380}, hit));
    EXPECT_NEAR(605.0f, hit.point.y, 0.01f);
    EXPECT_EQ(&collider, hit.collider);
    // Flat ground away from the raised sample lies at the object's own height of 5.
    ASSERT_TRUE(RayDown({500, 1000, 500}, hit));
    EXPECT_NEAR(5.0f, hit.point.y, 0.01f);
    // Through this link the heightmap knows which colliders its later edits have to reach.
    EXPECT_TRUE(data.GetHeightmap().IsLinked(collider));
}

TEST_F(TerrainColliderTest, RaysAgreeWithTheInterpolatedHeightOnBothTrianglesOfSlopedCells)
{
    TerrainData& data = MakeTerrainData(33, {64, 50, 32});
    // Every sample a different height: (x, z) gets ((7 x + 13 z) mod 29) / 29.
    std::vector<float> heights(33 * 33);
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x)
            heights[size_t(z * 33 + x)] = float((7 * x + 13 * z) % 29) / 29.0f;
    // Cell (3, 4) has the corners 15, 22, 28 and 6, each out of 29, so its two triangles do not
    // lie in one plane and using the wrong one gives a wrong height.
    data.GetHeightmap().SetHeights(0, 0, 33, 33, heights.data(), false);
    const Vector3f origin{-3, 2, 7};
    TerrainCollider& collider = MakeTerrain(data, origin);
    ASSERT_NE(nullptr, collider.GetShape());
    // The expected height from the cell's own two triangles, split along its diagonal from
    // (x, z) to (x + 1, z + 1): the plane through the corner samples of the triangle the point is in.
    auto sample = [&](int x, int z) { return heights[size_t(z * 33 + x)] * 50.0f; };
    auto triangleHeight = [&](int x, int z, float tx, float tz) {
        const float h00 = sample(x, z), h11 = sample(x + 1, z + 1);
        // Point (0.8, 0.1) of cell (3, 4) takes this branch: 15 + 0.8 x 7 + 0.1 x (6 - 22) = 19,
        // and 19 / 29 x 50 is about 32.76 above the origin. On the diagonal itself both branches
        // give the same height.
        if (tx >= tz)
            return h00 + tx * (sample(x + 1, z) - h00) + tz * (h11 - sample(x + 1, z));
        return h00 + tz * (sample(x, z + 1) - h00) + tx * (h11 - sample(x, z + 1));
    };
    // Points inside cells, above and below their diagonal.
    const struct
    {
        float cellX, cellZ, tx, tz;
    } kPoints[] = {{3, 4, 0.8f, 0.1f}, {3, 4, 0.1f, 0.8f}, {17, 9, 0.6f, 0.3f}, {17, 9, 0.3f, 0.6f}, {30, 30, 0.9f, 0.5f}, {30, 30, 0.2f, 0.7f}};
    for (const auto& p : kPoints)
    {
        // 33 samples make 32 cells a side, so dividing by 32 gives the fraction of the way across
        // the terrain.
        const float u = (p.cellX + p.tx) / 32.0f;
        const float v = (p.cellZ + p.tz) / 32.0f;
        // The start at 100 clears the highest possible ground, 2 + 50 = 52.
        const Vector3f world{origin.x + u * 64.0f, 100.0f, origin.z + v * 32.0f};
        RaycastHit hit;
        ASSERT_TRUE(RayDown(world, hit)) << p.cellX << ", " << p.tx;
        const float expected = origin.y + triangleHeight(int(p.cellX), int(p.cellZ), p.tx, p.tz);
        // Heights are stored in steps of 50 / 32766, about 0.0015, so the tolerance has to leave
        // room for rounding to a step.
        EXPECT_NEAR(expected, hit.point.y, 0.002f) << p.cellX << ", " << p.tx << ", " << p.tz;
        float height = 0.0f;
        // The height comes back in world space with the origin's y included, so it compares
        // directly with the hit.
        ASSERT_TRUE(GetTerrainInterface()->GetInterpolatedHeight(&data, origin, world, height));
        EXPECT_NEAR(hit.point.y, height, 0.002f);
        // The texture coordinate is the hit's place across the terrain.
        const Vector2f coord = CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, hit.faceID, 0);
        EXPECT_NEAR(u, coord.x, 1e-4f);
        EXPECT_NEAR(v, coord.y, 1e-4f);
    }
    float height = 0.0f;
    // A point beyond the edge, an object that is not terrain data and a null are each answered
    // with false.
    EXPECT_FALSE(GetTerrainInterface()->GetInterpolatedHeight(&data, origin, {origin.x - 1, 0, origin.z}, height));
    EXPECT_FALSE(GetTerrainInterface()->GetInterpolatedHeight(&collider, origin, origin, height));
    EXPECT_FALSE(GetTerrainInterface()->GetInterpolatedHeight(nullptr, origin, origin, height));
}

TEST_F(TerrainColliderTest, EditsResizesAndMovesReachTheShape)
{
    TerrainData& data = MakeTerrainData(33, {32, 10, 32});
    TerrainCollider& collider = MakeTerrain(data, {0, 0, 0});
    RaycastHit hit;
    const float half = 0.5f;
    std::vector<float> block(9, half);
    // The block covers samples 10 to 12 both ways at a spacing of 1, so (11, 11) is its middle,
    // and half of the height 10 is 5.
    data.GetHeightmap().SetHeights(10, 10, 3, 3, block.data(), false);
    ASSERT_TRUE(RayDown({11, 50, 11}, hit));
    EXPECT_NEAR(5.0f, hit.point.y, 0.01f);

    // Changing the resolution drops the raised block: the ray that met 5 meets 0 afterwards.
    data.GetHeightmap().SetResolution(65);
    data.GetHeightmap().SetSize({64, 10, 64});
    // The shape is fetched again because the pointer from before the resize may no longer be the
    // current one.
    ASSERT_NE(nullptr, collider.GetShape());
    ASSERT_TRUE(RayDown({11, 50, 11}, hit));
    EXPECT_NEAR(0.0f, hit.point.y, 0.01f);
    EXPECT_NEAR(64.0f, BoundsMax(*collider.GetShape()).x, 0.1f);

    // Rotation and scale of the Transform are left out; a move moves the shape.
    Transform& transform = *collider.GetGameObjectPtr()->GetComponent<Transform>();
    transform.SetLocalScale({3, 3, 3});
    transform.SetRotation(EulerToQuaternion({0.3f, 0.7f, 0.0f}));
    transform.SetPosition({5, 1, 0});
    // From 5 to 69 is still 64 units; a scale of 3 would have made it 192, and a rotation would
    // have shifted both ends.
    EXPECT_NEAR(5.0f, BoundsMin(*collider.GetShape()).x, 0.1f);
    EXPECT_NEAR(69.0f, BoundsMax(*collider.GetShape()).x, 0.1f);
    EXPECT_NEAR(64.0f, BoundsMax(*collider.GetShape()).z, 0.1f);
}

TEST_F(TerrainColliderTest, OnlyDataWillBeDestroyedAloneReleasesTheShape)
{
    TerrainData& data = MakeTerrainData(33, {32, 10, 32});
    TerrainCollider& collider = MakeTerrain(data, {0, 0, 0});
    GameObject& object = *collider.GetGameObjectPtr();
    // NotifyUsers reaches the collider through its game object, which therefore has to be
    // registered as a user.
    data.AddUser(&object);
    KitShape* shape = collider.GetShape();
    ASSERT_NE(nullptr, shape);
    collider.SetTerrainData(PPtr<TerrainData>(&data));
    EXPECT_EQ(shape, collider.GetShape()) << "the same data again";
    // 257 is 256 + 1: the value that releases the shape comes with another bit, and the shape
    // stays. The flags are thus compared as a whole, not tested for a single bit.
    for (int flags : {1, 257})
    {
        data.NotifyUsers(flags);
        EXPECT_NE(nullptr, collider.GetShape()) << flags;
    }
    data.NotifyUsers(256);
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_FALSE(data.GetHeightmap().IsLinked(collider));

    // A collider whose data goes without telling it lets its shape go with the heightmap.
    collider.Create(nullptr);
    ASSERT_NE(nullptr, collider.GetShape());
    // Removed as a user first, so deleting the data sends this object no notice and the shape can
    // only go with the heightmap.
    data.RemoveUser(&object);
    DeleteObjectNow(&data);
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_EQ(nullptr, collider.GetTerrainData());
    // Create without terrain data leaves the collider without a shape.
    collider.Create(nullptr);
    EXPECT_EQ(nullptr, collider.GetShape());
}

TEST_F(TerrainColliderTest, TreesWithCapsulePrefabsGetUprightStaticCapsules)
{
    const struct
    {
        float radius, height, widthScale, heightScale, kitRadius, kitHeight;
    } kSizes[] = {
        {0.5f, 4, 2, 1.5f, 1, 4},
        {0.5f, 1, 2, 1, 1, 0.00001f},          // scaled height below the diameter
        {0.5f, 4, -2, -1.5f, 1, 4},            // negative scales count by size
        {0.0f, 0, 1, 1, 0.00001f, 0.00001f},
    };
    for (const auto& c : kSizes)
    {
        float radius = 0, height = 0;
        // The kit height leaves out the two caps. In the first row the radius is 0.5 x 2 = 1 and
        // the full height 4 x 1.5 = 6, which leaves 6 - 2 = 4. In the second row 1 - 2 is
        // negative, so the smallest size of 0.00001 takes its place.
        TerrainCollider::TreeCapsuleSize(c.radius, c.height, c.widthScale, c.heightScale, radius, height);
        EXPECT_FLOAT_EQ(c.kitRadius, radius) << c.radius << " " << c.widthScale;
        EXPECT_FLOAT_EQ(c.kitHeight, height) << c.height << " " << c.heightScale;
    }

    TerrainData& data = MakeTerrainData(33, {64, 20, 32});
    GameObject& tree = MakeObject("Tree", {});
    tree.SetLayer(4);
    CapsuleCollider& capsule = Add<CapsuleCollider>(tree);
    capsule.SetRadius(0.5f);
    capsule.SetHeight(4.0f);
    capsule.SetCenter({0, 2, 0});
    // A disabled capsule on the prefab still gives its trees a shape.
    capsule.SetEnabled(false);
    GameObject& bush = MakeObject("Bush", {});
    TreePrototype withCapsule;
    withCapsule.prefab = PPtr<GameObject>(&tree);
    TreePrototype without;
    without.prefab = PPtr<GameObject>(&bush);
    // An instance picks its prototype by its place in this list: index 0 has the capsule, index 1
    // has none.
    data.GetTreeDatabase().SetTreePrototypes({withCapsule, without});
    TreeInstance a;
    // Tree positions are fractions of the terrain size: 0.25 x 64 = 16, 0.5 x 20 = 10 and 0.5 x 32
    // = 16.
    a.position = {0.25f, 0.5f, 0.5f};
    a.widthScale = 2.0f;
    a.heightScale = 1.5f;
    TreeInstance b = a;
    b.index = 1;
    data.GetTreeDatabase().SetTreeInstances({a, b});

    TerrainCollider& collider = MakeTerrain(data, {100, 0, 0});
    // Only the first of the two instances has a capsule to copy, so one shape is made.
    ASSERT_EQ(1u, collider.GetTreeShapes().size());
    KitShape& shape = *collider.GetTreeShapes()[0];
    EXPECT_EQ(kKitCapsuleShape, shape.GetType());
    EXPECT_FLOAT_EQ(1.0f, shape.GetRadius());
    EXPECT_FLOAT_EQ(4.0f, shape.GetHeight());
    // The group is the layer of the tree prefab, not that of the terrain object.
    EXPECT_EQ(4, shape.GetGroup());
    // The tree's ground point (100 + 16, 10, 16), the capsule's centre 3 above it.
    const KitPose pose = shape.GetGlobalPose();
    // The capsule's centre is scaled with the tree: 2 x 1.5 = 3 above the ground at 10 gives 13.
    EXPECT_EQ((Vector3f{116, 13, 16}), pose.position);
    EXPECT_EQ(Quaternionf::identity(), pose.rotation);
    RaycastHit hit;
    ASSERT_TRUE(RayDown({116, 50, 16}, hit));
    // A hit on a tree names the terrain's collider, because the capsule belongs to it and not to
    // the prefab.
    EXPECT_EQ(&collider, hit.collider);
    EXPECT_NEAR(16.0f, hit.point.y, 0.01f) << "the top of its caps, 3 above its centre";

    collider.SetCreateTreeColliders(false);
    // Calling Create after the setting is turned off rebuilds the collider without its tree
    // capsules.
    collider.Create(nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    collider.SetCreateTreeColliders(true);
    // Disabling the collider releases the ground shape as well as the trees, with no call to
    // Create.
    collider.SetEnabled(false);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_EQ(nullptr, collider.GetShape());
}
