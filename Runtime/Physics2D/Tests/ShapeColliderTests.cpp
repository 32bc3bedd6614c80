/*
 * Follows edge and polygon colliders from their points to the Box2D shapes built from them, then
 * through collisions, queries and a save and load. Points go in through the setters or a
 * hand-edited level file; the helpers ChainOf and PiecesOf read the resulting fixtures back so
 * that they can be compared with expected vertices, piece counts and areas. The tests keep two
 * outcomes apart: input that is refused, which leaves the old points in place, and input that is
 * stored but yields no shape. The storage tests write a level, destroy the source objects and
 * inspect what is read back.
 */
#include "Physics2DTestSupport.h"

#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/EdgeCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Physics2D/Rigidbody2D.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

namespace
{
// A mask of -1 has every layer bit set and the infinite limits leave the range open, so this
// filter turns no collider away.
const Query2DFilter kAnyCollider2D(-1, -kInfinity, kInfinity);

// The vertices of the collider's one chain (body space).
std::vector<Vector2f> ChainOf(Collider2D& collider)
{
    std::vector<Vector2f> points;
    // Neither the cast nor front() is checked: the collider must have a fixture and its first one
    // must be a chain. Callers make sure of a shape before they come here.
    const b2ChainShape& chain = *static_cast<const b2ChainShape*>(collider.GetFixtures().front()->GetShape());
    for (int i = 0; i < chain.m_count; ++i)
        points.push_back({chain.m_vertices[i].x, chain.m_vertices[i].y});
    return points;
}

// Stays all zero for a collider without fixtures, which is what the cases without a shape expect.
struct Pieces
{
    int count = 0;
    int mostVertices = 0;
    float area = 0.0f;
};

// The collider's convex pieces: how many, the most vertices of one and their summed area.
Pieces PiecesOf(Collider2D& collider)
{
    Pieces pieces;
    for (b2Fixture* fixture : collider.GetFixtures())
    {
        const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
        ++pieces.count;
        pieces.mostVertices = std::max(pieces.mostVertices, int(shape.m_count));
        for (int i = 0; i < shape.m_count; ++i)
        {
            const b2Vec2& a = shape.m_vertices[i];
            // The modulo joins the last vertex back to the first.
            const b2Vec2& b = shape.m_vertices[(i + 1) % shape.m_count];
            // Each edge adds half the cross product of its ends, the signed area of its triangle
            // with the origin. Box2D keeps polygon vertices counter-clockwise, so pieces add up
            // instead of cancelling. For the square from -1 to 1 each of the four edges gives 1,
            // in total 4.
            pieces.area += (a.x * b.y - a.y * b.x) * 0.5f;
        }
    }
    return pieces;
}

Polygon2D::Path PathOf(std::initializer_list<Vector2f> points)
{
    Polygon2D::Path path(kMemPhysics);
    for (const Vector2f& p : points)
        path.push_back(p);
    return path;
}

// Runs counter-clockwise from (radius, 0) and doesn't repeat the first point at the end. Twelve
// points at radius 1 enclose 12 / 2 * sin(30 degrees) = 3, the area expected below.
Polygon2D::Path CirclePath(int n, float radius)
{
    Polygon2D::Path path(kMemPhysics);
    for (int i = 0; i < n; ++i)
        path.push_back({radius * std::cos(6.2831853f * float(i) / float(n)), radius * std::sin(6.2831853f * float(i) / float(n))});
    return path;
}
} // namespace

TEST_F(Physics2DTest, EdgePointsBecomeOneOpenChainWithNearPointsDropped)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2f> points;
        Vector2f scale;
        bool error;
        std::vector<Vector2f> chain;
    };
    // Near points are dropped after scaling, and fewer than two remaining points mean an error and
    // no chain. The scale multiplies each axis: (1, 2) at scale (2, 3) becomes (2, 6). An outline
    // that returns to its start keeps all four vertices.
    const Case cases[] = {
        {"middle point within the drop distance", {{0, 0}, {0.001f, 0}, {1, 0}}, {1, 1}, false, {{0, 0}, {1, 0}}},
        {"two equal points", {{0, 0}, {0, 0}}, {1, 1}, true, {}},
        {"scaled to nothing", {{0, 0}, {1, 0}, {1, 1}}, {0, 0}, true, {}},
        {"closed outline stays open", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {1, 1}, false, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
        {"scale is baked in", {{-1, 0}, {1, 2}}, {2, 3}, false, {{-2, 0}, {2, 6}}},
        {"a point two million units out", {{0, 0}, {2000000, 0}}, {1, 1}, true, {}},
        {"a NaN point", {{0, 0}, {kNaN, 0}}, {1, 1}, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& object = MakeObject("Edge", {0, 0, 0});
        TransformOf(object).SetLocalScale({c.scale.x, c.scale.y, 1});
        EdgeCollider2D& edge = Add<EdgeCollider2D>(object);
        // SetPoints accepts these lists even when no shape can come of them; the failure shows in
        // the error state instead.
        ASSERT_TRUE(edge.SetPoints(c.points.data(), int(c.points.size())));
        EXPECT_EQ(c.error, edge.GetErrorState());
        EXPECT_EQ(c.error ? 0 : 1, edge.GetShapeCount());
        // The counts describe the points as given, not the chain: the first case reports three
        // points and two edges although its chain has two vertices.
        EXPECT_EQ(int(c.points.size()), edge.GetPointCount());
        EXPECT_EQ(int(c.points.size()) - 1, edge.GetEdgeCount());
        // A collider in error has no fixture for ChainOf to read.
        if (!c.error)
        {
            const std::vector<Vector2f> chain = ChainOf(edge);
            ASSERT_EQ(c.chain.size(), chain.size());
            for (size_t i = 0; i < chain.size(); ++i)
            {
                EXPECT_NEAR(c.chain[i].x, chain[i].x, 1e-5f);
                EXPECT_NEAR(c.chain[i].y, chain[i].y, 1e-5f);
            }
        }
        DestroyGameObjectHierarchy(object);
    }
}

TEST_F(Physics2DTest, EdgeResetsToTheDefaultLineAndRefusesFewerThanTwoPoints)
{
    GameObject& object = MakeObject("Edge", {0, 0, 0});
    EdgeCollider2D& edge = Add<EdgeCollider2D>(object);
    ASSERT_EQ(2, edge.GetPointCount());
    EXPECT_EQ(-0.5f, edge.GetPoints()[0].x);
    EXPECT_EQ(0.5f, edge.GetPoints()[1].x);
    const Vector2f one[1] = {{3, 3}};
    // A line needs two points. The refused calls must leave both the default points and the shape
    // built from them untouched.
    EXPECT_FALSE(edge.SetPoints(one, 1));
    EXPECT_FALSE(edge.SetPoints(nullptr, 0));
    EXPECT_EQ(2, edge.GetPointCount());
    EXPECT_EQ(1, edge.GetShapeCount());
    // No area: no point inside, and the bounds carry the chain's 0.01 skin.
    EXPECT_FALSE(edge.OverlapPoint({0, 0}));
    const AABB bounds = edge.GetBounds();
    // The extent is half the size: half of the unit line plus the skin gives 0.51, and the flat
    // axis has the skin alone.
    EXPECT_NEAR(0.51f, bounds.m_Extent.x, 1e-5f);
    EXPECT_NEAR(0.01f, bounds.m_Extent.y, 1e-5f);
}

// A line holds at most its most points: more from a script are refused and the line is kept; a
// line of the most points on a dynamic body steps.
TEST_F(Physics2DTest, EdgeLinesOfMoreThanTheirMostPointsAreRefused)
{
    GameObject& object = MakeObject("Edge", {0, 0, 0}, true);
    EdgeCollider2D& edge = Add<EdgeCollider2D>(object);
    std::vector<Vector2f> line;
    // Neighbours lie about 1.12 apart, since x grows by 0.5 and y alternates between 0 and 1. None
    // is near enough to be dropped, so the chain must keep all 4096 points at the end.
    for (int i = 0; i < 1000000; ++i)
        line.push_back({0.5f * float(i), float(i % 2)});
    // One count is far over the limit and the other exceeds it by one, which pins the exact
    // boundary.
    for (int count : {1000000, EdgeCollider2D::kMostPoints + 1})
        EXPECT_FALSE(edge.SetPoints(line.data(), count)) << count;
    EXPECT_EQ(2, edge.GetPointCount());
    EXPECT_EQ(-0.5f, edge.GetPoints()[0].x);
    ASSERT_TRUE(edge.SetPoints(line.data(), EdgeCollider2D::kMostPoints));
    EXPECT_EQ(1, edge.GetShapeCount());
    Step(2);
    EXPECT_EQ(4096u, ChainOf(edge).size());
}

// A disc thrown at a horizontal edge from above and from below, with the edge's points in
// either order: it never passes through.
TEST_F(Physics2DTest, EdgesCollideFromBothSidesInEitherPointOrder)
{
    // Without gravity the disc moves only by the speed it is given, so both sides are tested
    // alike.
    Settings().SetGravity({0, 0});
    for (const bool reversed : {false, true})
        for (const float side : {1.0f, -1.0f})
        {
            SCOPED_TRACE(std::string(reversed ? "right to left" : "left to right") + (side > 0 ? ", from above" : ", from below"));
            GameObject& ground = MakeObject("Ground", {0, 0, 0});
            const std::vector<Vector2f> points = reversed ? std::vector<Vector2f>{{3, 0}, {0, 0}, {-3, 0}} : std::vector<Vector2f>{{-3, 0}, {0, 0}, {3, 0}};
            EdgeCollider2D& edge = Add<EdgeCollider2D>(ground);
            edge.SetPoints(points.data(), 3);
            // Starting at x 0.2, the disc meets the line near the shared middle vertex but not on
            // it.
            GameObject& disc = MakeObject("Disc", {0.2f, side * 1.0f, 0}, true);
            Add<CircleCollider2D>(disc).SetRadius(0.25f);
            Rigidbody2D& body = *disc.GetComponent<Rigidbody2D>();
            body.SetVelocity({0, -side * 10.0f});
            Step(60);
            // Multiplying by side turns both directions into one check. A disc of radius 0.25
            // touches the line with its centre at 0.25, so 0.2 leaves room for slight penetration,
            // while a disc that passed through would give a negative value.
            EXPECT_GT(body.GetPosition().y * side, 0.2f);
            DestroyGameObjectHierarchy(disc);
            DestroyGameObjectHierarchy(ground);
        }
}

// The queries take an edge from either side: rays and circle casts from above and below.
TEST_F(Physics2DTest, RaysAndShapeCastsHitEdgesFromEitherSide)
{
    GameObject& ground = MakeObject("Ground", {0, 0, 0});
    // The temporary vector lives until the end of the full statement, so its data stays valid
    // during the call.
    Add<EdgeCollider2D>(ground).SetPoints(std::vector<Vector2f>{{-2, 0}, {2, 0}}.data(), 2);
    Step();
    Physics2DManager& manager = *GetPhysics2DManager();
    for (const float side : {1.0f, -1.0f})
    {
        SCOPED_TRACE(side > 0 ? "from above" : "from below");
        RaycastHit2D hit;
        ASSERT_EQ(1, manager.Raycast({0.5f, side * 2}, {0, -side}, 10, kAnyCollider2D, &hit, 1));
        EXPECT_NEAR(0.0f, hit.point.y, 1e-4f);
        // The normal points back to where the ray came from: up for a ray from above and down for
        // one from below.
        EXPECT_NEAR(side, hit.normal.y, 1e-4f);
        EXPECT_NEAR(2.0f, hit.distance, 1e-4f);
        ASSERT_EQ(1, manager.CircleCast({0.5f, side * 2}, 0.5f, {0, -side}, 10, kAnyCollider2D, &hit, 1));
        EXPECT_NEAR(side, hit.normal.y, 1e-3f);
        // The centroid is the circle's centre at the hit, one radius of 0.5 from the line on the
        // side it came from.
        EXPECT_NEAR(side * 0.5f, hit.centroid.y, 0.02f);
        dynamic_array<RaycastHit2D> all(kMemTempAlloc);
        // A line across the edge must report it once, not once for each side.
        EXPECT_EQ(1, manager.LinecastAll({1, side * 3}, {1, -side * 3}, kAnyCollider2D, all));
    }
    EXPECT_EQ(nullptr, manager.OverlapPoint({0, 0}, kAnyCollider2D));
}

// By the odd rule a point is filled when an odd number of paths enclose it. That makes an inner
// path a hole whichever way it winds, and it empties the overlap of two squares.
TEST_F(Physics2DTest, PolygonPathsDecomposeIntoConvexPiecesByTheOddRule)
{
    struct Case
    {
        const char* name;
        std::vector<Polygon2D::Path> paths;
        // A range, because an outline can be cut into convex pieces in several valid ways; only
        // the area is fixed.
        int minPieces, maxPieces;
        float area;
        bool error;
        // A point inside the outline and one in a hole or outside.
        Vector2f inside, outside;
    };
    // The areas follow from the outlines: the L is 4 - 1 = 3, the holed square 16 - 4 = 12, and
    // the overlapping squares 4 + 4 - 2 * 1 = 6. A first path of two points gives no shape without
    // an error, whereas paths that are all unusable give none with one. A bad path beside a good
    // one is simply left out.
    const Case cases[] = {
        {"convex square", {PathOf({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}})}, 1, 1, 4.0f, false, {0.5f, 0.5f}, {1.5f, 0}},
        {"L of six points", {PathOf({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})}, 2, 3, 3.0f, false, {0.5f, 1.5f}, {1.5f, 1.5f}},
        {"square with a square hole",
         {PathOf({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}), PathOf({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})}, 4, 8, 12.0f, false, {1.5f, 0}, {0, 0}},
        {"two squares overlapping: the overlap is empty",
         {PathOf({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), PathOf({{1, 1}, {3, 1}, {3, 3}, {1, 3}})}, 2, 8, 6.0f, false, {0.5f, 0.5f}, {1.5f, 1.5f}},
        {"twelve points on a circle", {CirclePath(12, 1)}, 2, 4, 3.0f, false, {0, 0}, {1.1f, 0}},
        {"consecutive duplicate points", {PathOf({{-1, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, 1.001f}, {1, -1}})}, 1, 1, 4.0f, false, {0, 0}, {2, 0}},
        {"a first path of two points disables all", {PathOf({{0, 0}, {1, 0}}), PathOf({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}})}, 0, 0, 0.0f, false, {9, 9}, {0, 0}},
        {"the only path reaches two million units", {PathOf({{0, 0}, {2000000, 0}, {0, 1}})}, 0, 0, 0.0f, true, {9, 9}, {0.1f, 0.1f}},
        {"a far path is dropped, the other stays",
         {PathOf({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}), PathOf({{5, 5}, {2000000, 5}, {5, 6}})}, 1, 1, 4.0f, false, {0, 0}, {6, 5.1f}},
        {"a NaN point drops its path", {PathOf({{0, 0}, {kNaN, 0}, {0, 1}})}, 0, 0, 0.0f, true, {9, 9}, {0.1f, 0.1f}},
        {"all points in a line", {PathOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}})}, 0, 0, 0.0f, true, {9, 9}, {1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& object = MakeObject("Polygon", {0, 0, 0});
        PolygonCollider2D& polygon = Add<PolygonCollider2D>(object);
        // The count is set first so that every index written by the loop exists.
        SetPolygonPathCount(polygon.GetPolygon(), int(c.paths.size()));
        for (size_t i = 0; i < c.paths.size(); ++i)
            SetPolygonPath(polygon.GetPolygon(), int(i), c.paths[i]);
        // The paths were edited directly on the polygon, so the collider is told to rebuild its
        // fixtures before they are read.
        polygon.RefreshShape();
        const Pieces pieces = PiecesOf(polygon);
        EXPECT_GE(pieces.count, c.minPieces);
        EXPECT_LE(pieces.count, c.maxPieces);
        // Box2D allows eight vertices in a polygon shape by default, which is why the twelve-point
        // circle needs at least two pieces.
        EXPECT_LE(pieces.mostVertices, 8);
        EXPECT_NEAR(c.area, pieces.area, 1e-3f);
        EXPECT_EQ(c.error, polygon.GetErrorState());
        EXPECT_EQ(pieces.count, polygon.GetShapeCount());
        // Cases without area have no inside point to test; their (9, 9) is only a filler.
        if (c.area > 0.0f)
            EXPECT_TRUE(polygon.OverlapPoint(c.inside));
        EXPECT_FALSE(polygon.OverlapPoint(c.outside));
        DestroyGameObjectHierarchy(object);
    }
}

TEST_F(Physics2DTest, RegularPolygonPathsStartAboveTheOffsetAndRunClockwise)
{
    GameObject& object = MakeObject("Polygon", {0, 0, 0});
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(object);
    // The reset's pentagon.
    ASSERT_EQ(1u, polygon.GetPolygon().GetPathCount());
    EXPECT_EQ(5u, polygon.GetPolygon().GetPath(0).size());
    EXPECT_EQ(1, polygon.GetShapeCount());
    polygon.CreatePrimitive(3, {1, 1}, {0, 0});
    const Polygon2D::Path& path = polygon.GetPolygon().GetPath(0);
    ASSERT_EQ(3u, path.size());
    // The first point is straight up, and each next one turns 120 degrees clockwise: (sin 120, cos
    // 120) is (0.866, -0.5).
    const float expected[3][2] = {{0, 1}, {0.8660254f, -0.5f}, {-0.8660254f, -0.5f}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(expected[i][0], path[uint32_t(i)].x, 1e-5f);
        EXPECT_NEAR(expected[i][1], path[uint32_t(i)].y, 1e-5f);
    }
    polygon.CreatePrimitive(4, {2, 1}, {3, 4});
    // Size and offset apply per axis: the top point is (3, 4 + 1) and the next, a quarter turn
    // clockwise, is (3 + 2, 4).
    EXPECT_NEAR(3.0f, polygon.GetPolygon().GetPath(0)[0].x, 1e-5f);
    EXPECT_NEAR(5.0f, polygon.GetPolygon().GetPath(0)[0].y, 1e-5f);
    EXPECT_NEAR(5.0f, polygon.GetPolygon().GetPath(0)[1].x, 1e-5f);
    EXPECT_TRUE(polygon.OverlapPoint({3, 4}));
}

// Edge points and polygon paths written by our writer come back; a hostile count loads nothing
// and is reported, and the collider simply has no shape.
TEST_F(Physics2DTest, StoredEdgeAndPolygonShapesLoadAndHostileCountsAreRefused)
{
    GameObject& good = MakeObject("Good", {0, 0, 0});
    EdgeCollider2D& edge = Add<EdgeCollider2D>(good);
    edge.SetPoints(std::vector<Vector2f>{{0, 0}, {1, 0}, {2, 1}}.data(), 3);
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(good);
    SetPolygonPathCount(polygon.GetPolygon(), 2);
    SetPolygonPath(polygon.GetPolygon(), 0, PathOf({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}));
    SetPolygonPath(polygon.GetPolygon(), 1, PathOf({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
    GameObject& bad = MakeObject("Bad", {0, 0, 0});
    EdgeCollider2D& badEdge = Add<EdgeCollider2D>(bad);

    SerializedFileWriter writer;
    int32_t localID = 1;
    AddGameObjectToLevel(writer, good, localID);
    writer.AddObject(&bad, localID++);
    writer.AddObject(bad.GetComponent<Transform>(), localID++);
    // The local ID mapped here must be the one AddRawObject takes below, so no other object may be
    // added in between.
    writer.MapExternalObject(badEdge.GetInstanceID(), 0, localID);
    std::vector<uint8_t> bytes = writer.WriteObjectData(badEdge);
    // The point count (before the two default points) claims far more than the file holds.
    const uint32_t hostile = 0x10000000u;
    // The tail is a count of 4 bytes and two points of 8 bytes each, so the count starts 20 bytes
    // before the end. The value put there claims 268435456 points, or 2 GiB of data.
    std::memcpy(&bytes[bytes.size() - 20], &hostile, 4);
    writer.AddRawObject(localID++, badEdge.GetClassID(), bytes);
    const std::string folder = MakeTemporaryFolder("orbel-physics2d-");
    ASSERT_TRUE(writer.WriteToFile(folder + "/level1"));
    // The sources are destroyed before the level is read, so the objects examined below come from
    // the file.
    DestroyGameObjectHierarchy(good);
    DestroyGameObjectHierarchy(bad);

    std::map<std::string, GameObject*> loaded;
    for (Object* object : ReadLevelFile(folder + "/level1"))
        if (object->GetClassID() == GameObject::kClassID)
            loaded[static_cast<GameObject*>(object)->GetName()] = static_cast<GameObject*>(object);
    std::filesystem::remove_all(folder);
    // Stops here if an object is missing, because operator[] on the map would insert a null
    // pointer for an unknown name.
    ASSERT_EQ(2u, loaded.size());
    EdgeCollider2D& loadedEdge = *loaded["Good"]->GetComponent<EdgeCollider2D>();
    ASSERT_EQ(3, loadedEdge.GetPointCount());
    EXPECT_EQ(2.0f, loadedEdge.GetPoints()[2].x);
    EXPECT_EQ(3u, ChainOf(loadedEdge).size());
    PolygonCollider2D& loadedPolygon = *loaded["Good"]->GetComponent<PolygonCollider2D>();
    ASSERT_EQ(2u, loadedPolygon.GetPolygon().GetPathCount());
    // The hole must survive the round trip: 16 - 4 leaves 12, while a lost second path would give
    // 16.
    EXPECT_NEAR(12.0f, PiecesOf(loadedPolygon).area, 1e-3f);
    EdgeCollider2D& loadedBad = *loaded["Bad"]->GetComponent<EdgeCollider2D>();
    EXPECT_EQ(0, loadedBad.GetPointCount());
    EXPECT_EQ(0, loadedBad.GetShapeCount());
    EXPECT_TRUE(loadedBad.GetErrorState());
}

// A stored line of more points than a line holds loads with no shape and says why; a stored
// polygon of more paths than a polygon holds keeps the paths it had, refused as a script's count.
TEST_F(Physics2DTest, StoredLinesAndPathCountsAboveTheMostAreRefused)
{
    GameObject& object = MakeObject("Long", {0, 0, 0});
    EdgeCollider2D& edge = Add<EdgeCollider2D>(object);
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(object);
    // Leaves one path without points, so the polygon's data ends in two known words: a path count
    // of 1 and a point count of 0.
    polygon.GetPolygon().SetPoints(nullptr, 0);

    SerializedFileWriter writer;
    int32_t localID = 1;
    writer.AddObject(&object, localID++);
    writer.AddObject(object.GetComponent<Transform>(), localID++);
    auto append = [](std::vector<uint8_t>& bytes, uint32_t value) {
        const size_t at = bytes.size();
        bytes.resize(at + 4);
        std::memcpy(&bytes[at], &value, 4);
    };
    // The edge's two default points (count and four floats) become 4097 points on a line.
    writer.MapExternalObject(edge.GetInstanceID(), 0, localID);
    std::vector<uint8_t> edgeBytes = writer.WriteObjectData(edge);
    // Cuts the old count and both points, 4 + 2 * 8 bytes, off the end so that a longer list can
    // take their place.
    edgeBytes.resize(edgeBytes.size() - 20);
    append(edgeBytes, uint32_t(EdgeCollider2D::kMostPoints + 1));
    // The inclusive bound writes 4097 points, matching the count above. The data is complete, so
    // only the limit on points can refuse the shape.
    for (int i = 0; i <= EdgeCollider2D::kMostPoints; ++i)
    {
        const float x = float(i), y = 0.0f;
        uint32_t bits;
        // Copying the bytes keeps the float's exact bit pattern; a conversion to an integer would
        // store its rounded value.
        std::memcpy(&bits, &x, 4);
        append(edgeBytes, bits);
        std::memcpy(&bits, &y, 4);
        append(edgeBytes, bits);
    }
    writer.AddRawObject(localID++, edge.GetClassID(), edgeBytes);
    // The polygon's one empty path (count 1, no points) becomes 65537 empty paths.
    writer.MapExternalObject(polygon.GetInstanceID(), 0, localID);
    std::vector<uint8_t> polygonBytes = writer.WriteObjectData(polygon);
    polygonBytes.resize(polygonBytes.size() - 8);
    append(polygonBytes, uint32_t(kMostPolygonPaths + 1));
    // Each zero is the point count of one empty path, written 65537 times to match the count.
    for (int i = 0; i <= kMostPolygonPaths; ++i)
        append(polygonBytes, 0);
    writer.AddRawObject(localID++, polygon.GetClassID(), polygonBytes);
    const std::string folder = MakeTemporaryFolder("orbel-physics2d-");
    ASSERT_TRUE(writer.WriteToFile(folder + "/level1"));
    DestroyGameObjectHierarchy(object);

    GameObject* loaded = nullptr;
    for (Object* read : ReadLevelFile(folder + "/level1"))
        if (read->GetClassID() == GameObject::kClassID)
            loaded = static_cast<GameObject*>(read);
    std::filesystem::remove_all(folder);
    ASSERT_NE(nullptr, loaded);
    EdgeCollider2D& loadedEdge = *loaded->GetComponent<EdgeCollider2D>();
    // Unlike SetPoints, loading keeps the overlong list and withholds only the shape.
    EXPECT_EQ(EdgeCollider2D::kMostPoints + 1, loadedEdge.GetPointCount());
    EXPECT_EQ(0, loadedEdge.GetShapeCount());
    EXPECT_TRUE(loadedEdge.GetErrorState());
    EXPECT_TRUE(LoggedError("An edge collider of 4097 points has no shape: a line holds at most 4096 points."));
    PolygonCollider2D& loadedPolygon = *loaded->GetComponent<PolygonCollider2D>();
    EXPECT_EQ(1u, loadedPolygon.GetPolygon().GetPathCount());
    EXPECT_EQ(4u, loadedPolygon.GetPolygon().GetTotalPointCount()) << "the new collider's square is kept";
    EXPECT_TRUE(LoggedError("Failed setting path count. The count is more than 65536."));
}
