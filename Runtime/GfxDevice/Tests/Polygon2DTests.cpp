/*
 * Checks how a polygon's list of paths is started, replaced, resized, set by index and generated
 * from a sprite. The helpers turn paths into plain vectors so that points compare by value and
 * position. Calls that must be refused are checked twice over: the return value or log shows the
 * refusal, and the paths must be what they were before. The sprite outline comes from an installed
 * tracer function, which the last test replaces with a fake and then removes.
 */
#include "GfxDevice/Polygon2D.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<Vector2f> Points(const Polygon2D::Path& path) { return std::vector<Vector2f>(path.begin(), path.end()); }

Polygon2D::Path MakePath(std::initializer_list<Vector2f> points)
{
    Polygon2D::Path path;
    for (const Vector2f& p : points)
        path.push_back(p);
    return path;
}

// Counts the messages equal to the given text; compared with log.Count(), this shows whether
// anything else was logged as well.
int Count(const LogCapture& log, const char* text)
{
    int count = 0;
    for (size_t i = 0; i < log.Count(); ++i)
        count += log.Message(i) == text;
    return count;
}

const char* const kOutOfBounds = "Failed setting path. Index is out of bounds.";

TEST(Polygon2D, StartsAsTheUnitSquareInItsOrder)
{
    Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    // The comparison goes by position, so the same corners in another order or from another
    // starting corner would fail.
    const std::vector<Vector2f> square = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    EXPECT_EQ(Points(polygon.GetPath(0)), square);
    EXPECT_EQ(polygon.GetPath(0).label(), kMemPhysics);

    // Two extra paths are added first, so Reset has to drop them as well as restore the square.
    SetPolygonPathCount(polygon, 3);
    polygon.Reset();
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(Points(polygon.GetPath(0)), square);
}

TEST(Polygon2D, SetPointsLeavesExactlyOnePath)
{
    Polygon2D polygon;
    // Four paths beforehand make the single path afterwards proof that SetPoints dropped the other
    // three.
    SetPolygonPathCount(polygon, 4);
    const Vector2f triangle[3] = {{0, 0}, {2, 0}, {1, 3}};
    polygon.SetPoints(triangle, 3);
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(Points(polygon.GetPath(0)), std::vector<Vector2f>(triangle, triangle + 3));
    // No points still means one path, an empty one, and not a polygon without paths. The null
    // pointer is allowed here because the count is 0.
    polygon.SetPoints(nullptr, 0);
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_TRUE(polygon.GetPath(0).empty());
}

TEST(Polygon2D, PathCountAddsEmptyPathsAndDropsTheLastOnes)
{
    Polygon2D polygon;
    SetPolygonPathCount(polygon, 3);
    ASSERT_EQ(polygon.GetPathCount(), 3u);
    EXPECT_EQ(polygon.GetPath(0).size(), 4u);
    EXPECT_TRUE(polygon.GetPath(1).empty());
    EXPECT_TRUE(polygon.GetPath(2).empty());
    // Path 2 gets points before it is dropped; if shrinking only hid it, growing back to 3 would
    // show those three points again.
    ASSERT_TRUE(SetPolygonPath(polygon, 2, MakePath({{5, 5}, {6, 5}, {6, 6}})));
    SetPolygonPathCount(polygon, 2);
    ASSERT_EQ(polygon.GetPathCount(), 2u);
    SetPolygonPathCount(polygon, 3);
    EXPECT_TRUE(polygon.GetPath(2).empty()) << "a dropped path does not come back";
    // Only the square in path 0 is left: 4 + 0 + 0 points.
    EXPECT_EQ(polygon.GetTotalPointCount(), 4u);

    LogCapture log;
    EXPECT_FALSE(SetPolygonPathCount(polygon, -1));
    EXPECT_EQ(polygon.GetPathCount(), 3u) << "a negative count from a script changes nothing";
    EXPECT_EQ(log.Count(), 1u);
}

// A count no polygon holds (a script's int.MaxValue) is refused as a negative one is, before any
// storage is asked for; the most is taken.
TEST(Polygon2D, PathCountAboveTheMostIsRefused)
{
    Polygon2D polygon;
    LogCapture log;
    // The second value is 65537, the smallest count that is refused; each refusal must leave the
    // one starting path with its 4 points.
    for (int count : {2147483647, kMostPolygonPaths + 1})
    {
        EXPECT_FALSE(SetPolygonPathCount(polygon, count)) << count;
        EXPECT_EQ(polygon.GetPathCount(), 1u) << count;
        EXPECT_EQ(polygon.GetPath(0).size(), 4u) << count;
    }
    EXPECT_EQ(Count(log, "Failed setting path count. The count is more than 65536."), 2);
    EXPECT_TRUE(SetPolygonPathCount(polygon, kMostPolygonPaths));
    EXPECT_EQ(polygon.GetPathCount(), 65536u);
}

TEST(Polygon2D, SetPathByIndex)
{
    const Polygon2D::Path line = MakePath({{1, 2}, {3, 4}, {5, 6}});
    struct Case
    {
        int pathCount;
        int index;
        bool accepted;
    };
    // Index 0 on an empty polygon is the one case where setting a path adds it; index 1 there is
    // refused. The last row is the lowest int, written as a difference because 2147483648 is not
    // an int literal.
    const Case cases[] = {
        {0, 0, true},    // the first path of a polygon without paths is made
        {3, 2, true},    {3, 0, true},
        {3, 3, false},   // one past the last
        {3, -1, false},  {0, 1, false}, {1, 1000000, false}, {2, -2147483647 - 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pathCount << " paths, index " << c.index);
        Polygon2D polygon;
        SetPolygonPathCount(polygon, c.pathCount);
        // A copy and not a reference, so that it still shows the old paths after the call.
        const Polygon2D::Paths before = polygon.GetPaths();
        LogCapture log;
        EXPECT_EQ(SetPolygonPath(polygon, c.index, line), c.accepted);
        if (c.accepted)
        {
            // With 0 paths and index 0 the count becomes 1; in the other accepted cases it stays
            // at 3.
            ASSERT_EQ(polygon.GetPathCount(), uint32_t(std::max(c.pathCount, 1)));
            EXPECT_EQ(Points(polygon.GetPath(c.index)), Points(line));
            EXPECT_EQ(log.Count(), 0u);
        }
        else
        {
            EXPECT_EQ(Count(log, kOutOfBounds), 1);
            EXPECT_EQ(log.Count(), 1u);
            ASSERT_EQ(polygon.GetPathCount(), before.size());
            for (uint32_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(Points(polygon.GetPath(i)), Points(before[i]));
        }
    }
}

// Stands in for the sprite module's tracer: two paths whose points encode the arguments.
float g_Detail;
int g_Tolerance, g_Extrude;
bool g_Holes;
// Records what it was given and appends its paths without clearing outPaths, so paths left in that
// list by the caller would show up in the result.
void FakeOutline(const Sprite&, float detail, uint8_t alphaTolerance, bool holeDetection, Polygon2D::Paths& outPaths, int extrude)
{
    g_Detail = detail;
    g_Tolerance = alphaTolerance;
    g_Holes = holeDetection;
    g_Extrude = extrude;
    outPaths.push_back(MakePath({{0.25f, -0.5f}, {1, 1}}));
    outPaths.push_back(MakePath({{-3, 7}}));
}

TEST(Polygon2D, GenerateFromSpriteReplacesThePathsAndMovesThemByTheOffset)
{
    // FakeOutline does not use its sprite parameter, so any address will do; a tracer that reads
    // the sprite could not be used with this reference.
    const Sprite& sprite = *reinterpret_cast<const Sprite*>(&g_Detail);   // only handed through
    Polygon2D polygon;
    EXPECT_FALSE(polygon.GenerateFromSprite(sprite, {1, 1}, 0.5f, 10, true)) << "no tracer: the paths stay";
    EXPECT_EQ(polygon.GetTotalPointCount(), 4u);

    SetSpriteOutlineTracer(FakeOutline);
    // Five paths beforehand: were the outline added to them, the count would be 7 and not 2.
    SetPolygonPathCount(polygon, 5);
    ASSERT_TRUE(polygon.GenerateFromSprite(sprite, {0, 0}, 0.75f, 200, true));
    EXPECT_EQ(g_Detail, 0.75f);
    EXPECT_EQ(g_Tolerance, 200);
    EXPECT_TRUE(g_Holes);
    // The caller passes no extrude value; GenerateFromSprite supplies the 0.
    EXPECT_EQ(g_Extrude, 0);
    ASSERT_EQ(polygon.GetPathCount(), 2u);
    EXPECT_EQ(Points(polygon.GetPath(0)), (std::vector<Vector2f>{{0.25f, -0.5f}, {1, 1}}));
    EXPECT_EQ(Points(polygon.GetPath(1)), (std::vector<Vector2f>{{-3, 7}}));

    // Each point moves by (0.5, -2): (0.25, -0.5) becomes (0.75, -2.5) and (-3, 7) becomes (-2.5,
    // 5). These values are exact in binary floating point, so comparing with == is sound.
    ASSERT_TRUE(polygon.GenerateFromSprite(sprite, {0.5f, -2}, 0.75f, 0, false));
    ASSERT_EQ(polygon.GetPathCount(), 2u);
    EXPECT_EQ(Points(polygon.GetPath(0)), (std::vector<Vector2f>{{0.75f, -2.5f}, {1.5f, -1}}));
    EXPECT_EQ(Points(polygon.GetPath(1)), (std::vector<Vector2f>{{-2.5f, 5}}));
    SetSpriteOutlineTracer(nullptr);
}
} // namespace
