/*
 * Checks the steps that turn an image's alpha into triangles, each against small images whose
 * answer can be worked out by hand. The bitmap is tested alone first, then the generator, which
 * traces outlines into paths with a sign, an area and points pushed outwards. Simplification and
 * the removal of collinear points work on those points, and triangulation takes the finished
 * paths. Coordinates are pixel corners, so the centre of pixel (x, y) is (x + 0.5, y + 0.5).
 */
#include "Sprites/SpriteOutline.h"

#include "Foundation/Math/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// An image whose pixel (x, y) is opaque where the predicate says so.
std::vector<ColorRGBA32> MakeOutlineImage(int width, int height, const std::function<bool(int, int)>& opaque)
{
    // Colour is white everywhere and alpha alone carries the shape, so a trace that looked at
    // colour would find nothing.
    std::vector<ColorRGBA32> pixels(size_t(width * height), ColorRGBA32{255, 255, 255, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (opaque(x, y))
                pixels[size_t(x + y * width)].a = 255;
    return pixels;
}

// Signed area: positive when the points turn counter-clockwise with y up, negative when clockwise,
// zero for an empty list. The unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
float ShoelaceArea(const OutlinePointArray& points)
{
    double sum = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        sum += double(a.x) * b.y - double(a.y) * b.x;
    }
    return float(sum / 2.0);
}

// Even-odd point-in-polygon test.
bool InsideOutline(const OutlinePointArray& points, float x, float y)
{
    bool inside = false;
    // j starts at the last point, so the closing edge is tested as well. For an empty list it
    // wraps round, but the loop body never runs.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[j];
        // The first comparison passes only when the two ends differ in y, so the division that
        // follows cannot be by zero. It also counts a corner lying exactly at y for one side only,
        // which keeps the parity right.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}
} // namespace

TEST(SpriteOutlineBitmap, CellsOutsideReadClearAndIgnoreWrites)
{
    OutlineBitmap bitmap;
    bitmap.Resize(3, 2);
    bitmap.Set(-1, 0);
    bitmap.Set(3, 1);
    // Row 2 is the first one past a height of 2.
    bitmap.Toggle(0, 2);
    bitmap.Set(2, 1);
    // Reads one cell beyond each edge as well; (2, 1) is the one write that fell inside.
    for (int y = -1; y <= 2; ++y)
        for (int x = -1; x <= 3; ++x)
            EXPECT_EQ(bitmap.Get(x, y), x == 2 && y == 1) << x << "," << y;
}

TEST(SpriteOutlineBitmap, DilationGrowsByCityBlockDistance)
{
    OutlineBitmap bitmap;
    bitmap.Resize(9, 9);
    bitmap.Set(4, 4);
    // Two steps from (4, 4) give a diamond of 1 + 4 + 8 = 13 cells. It spans 2 to 6, clear of the
    // 9 x 9 border, so no edge cuts it.
    bitmap.Dilate(2);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(bitmap.Get(x, y), std::abs(x - 4) + std::abs(y - 4) <= 2) << x << "," << y;
}

TEST(SpriteOutlineGenerator, OpaqueSquareGivesItsFourCornersPushedOut)
{
    const auto pixels = MakeOutlineImage(4, 4, [](int, int) { return true; });
    SpriteOutlineGenerator generator;
    EXPECT_FLOAT_EQ(generator.Generate(pixels.data(), 4, 4, false, 0, true, 0, 1.0f), 16.0f);
    ASSERT_EQ(generator.GetPaths().size(), 1u);
    const OutlinePath& path = generator.GetPaths()[0];
    EXPECT_EQ(path.sign, '+');
    EXPECT_FLOAT_EQ(path.area, 16.0f);
    // Each corner moves one unit along its diagonal, 0.7071 on either axis: (4, 0) becomes
    // (4.7071, -0.7071). The area and bounds checked here still describe the square before the
    // push; the pushed points enclose about 29.3, not 16.
    const float d = std::sqrt(0.5f);
    const float expected[4][2] = {{4 + d, -d}, {4 + d, 4 + d}, {-d, 4 + d}, {-d, -d}};
    ASSERT_EQ(path.points.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(path.points[size_t(i)].x, expected[i][0], 1e-5f) << i;
        EXPECT_NEAR(path.points[size_t(i)].y, expected[i][1], 1e-5f) << i;
    }
    EXPECT_GT(ShoelaceArea(path.points), 0.0f);
    const float bounds[4] = {0, 0, 4, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(path.bounds[i], bounds[i]);
    EXPECT_EQ(path.savedPoints.size(), path.points.size());
}

TEST(SpriteOutlineGenerator, OutlinesByImage)
{
    // An 8 x 8 ring around a 4 x 4 hole; the hole covers a quarter of the image, so with
    // automatic detail it needs a larger image to be dropped.
    auto ring = [](int x, int y) { return !(x >= 2 && x < 6 && y >= 2 && y < 6); };
    auto smallHoleRing = [](int x, int y) { return !(x >= 5 && x < 9 && y >= 5 && y < 9); };
    // signs lists the expected paths in order, an outer outline before its hole. The two 14 x 14
    // rows differ in autoDetail alone, so that flag is what drops the hole. A lone pixel gives no
    // outline until it is grown by one.
    struct Case
    {
        const char* name;
        int width, height;
        std::function<bool(int, int)> opaque;
        bool autoDetail, holes;
        int extrusion;
        std::vector<int> signs;
    } cases[] = {
        {"transparent", 5, 5, [](int, int) { return false; }, false, true, 0, {}},
        {"ring with holes", 8, 8, ring, false, true, 0, {'+', '-'}},
        {"ring without holes", 8, 8, ring, false, false, 0, {'+'}},
        {"small hole, fixed detail", 14, 14, smallHoleRing, false, true, 0, {'+', '-'}},
        {"small hole, automatic detail", 14, 14, smallHoleRing, true, true, 0, {'+'}},
        {"one pixel grown by 1", 7, 7, [](int x, int y) { return x == 3 && y == 3; }, false, true, 1, {'+'}},
        {"one pixel not grown", 7, 7, [](int x, int y) { return x == 3 && y == 3; }, false, true, 0, {}},
        {"two apart", 12, 5, [](int x, int y) { return y >= 1 && y < 4 && (x < 3 || x >= 8); }, false, true, 0, {'+', '+'}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto pixels = MakeOutlineImage(c.width, c.height, c.opaque);
        SpriteOutlineGenerator generator;
        generator.Generate(pixels.data(), c.width, c.height, c.autoDetail, 0, c.holes, c.extrusion, 1.0f);
        const OutlinePathArray& paths = generator.GetPaths();
        // Fatal, because the loop below indexes signs by path.
        ASSERT_EQ(paths.size(), c.signs.size());
        for (size_t i = 0; i < paths.size(); ++i)
        {
            EXPECT_EQ(paths[i].sign, c.signs[i]);
            // Outer outlines turn counter-clockwise, holes clockwise.
            const float area = ShoelaceArea(paths[i].points);
            EXPECT_TRUE(c.signs[i] == '+' ? area > 0.0f : area < 0.0f) << area;
        }
        // Every opaque pixel's centre lies inside an outer outline and outside every hole.
        for (int y = 0; y < c.height && !c.signs.empty(); ++y)
            for (int x = 0; x < c.width; ++x)
            {
                if (!c.opaque(x, y))
                    continue;
                // Outer outlines count +1 and holes -1. An opaque pixel must come to 1; one
                // swallowed by the hole's outline would come to 1 - 1 = 0.
                int inside = 0;
                for (const OutlinePath& path : paths)
                    if (InsideOutline(path.points, x + 0.5f, y + 0.5f))
                        inside += path.sign == '+' ? 1 : -1;
                EXPECT_EQ(inside, 1) << x << "," << y;
            }
    }
}

TEST(SpriteOutlineGenerator, PixelGrownByOneTracesThePlusShape)
{
    // Growing the pixel sets its four neighbours, five pixels in all. The diagonal cuts add half a
    // pixel at each of the four inner corners: 5 + 4 * 0.5 = 7.
    const auto pixels = MakeOutlineImage(7, 7, [](int x, int y) { return x == 3 && y == 3; });
    SpriteOutlineGenerator generator;
    // The trace cuts the plus's inner corners diagonally: the 3 x 3 corner square less four
    // half-pixel triangles.
    EXPECT_FLOAT_EQ(generator.Generate(pixels.data(), 7, 7, false, 0, true, 1, 1.0f), 7.0f);
    ASSERT_EQ(generator.GetPaths().size(), 1u);
}

TEST(SpriteOutlineGenerator, RingNetAreaIsRingMinusTracedHole)
{
    const auto pixels = MakeOutlineImage(8, 8, [](int x, int y) { return !(x >= 2 && x < 6 && y >= 2 && y < 6); });
    SpriteOutlineGenerator generator;
    const float net = generator.Generate(pixels.data(), 8, 8, false, 0, true, 0, 1.0f);
    ASSERT_EQ(generator.GetPaths().size(), 2u);
    // The hole's corners run one inside its pixels: a 2 x 2 square of corners.
    EXPECT_FLOAT_EQ(generator.GetPaths()[1].area, 4.0f);
    // More than the 48 opaque pixels, because the hole is subtracted at its traced size of 4 and
    // not at its 16 pixels. Its stored area is positive although its points turn clockwise.
    EXPECT_FLOAT_EQ(net, 64.0f - 4.0f);
}

TEST(SpriteOutlineGenerator, AutoDetailFollowsTriangleEstimate)
{
    const auto pixels = MakeOutlineImage(4, 4, [](int, int) { return true; });
    SpriteOutlineGenerator generator;
    // The net area of 16 is handed on to the estimate: 16 / 2 triangles = 8, and 1 - 0.0032552 =
    // 0.9967448.
    const float net = generator.Generate(pixels.data(), 4, 4, true, 0, true, 0, 1.0f);
    // One outer outline of 4 points: 2 triangles; 1 - (10 / 24576) * 16 / 2.
    EXPECT_NEAR(SpriteOutlineGenerator::ComputeAutoDetail(generator.GetPaths(), net), 1.0f - 10.0f / 24576.0f * 8.0f, 1e-6f);
}

TEST(SpriteOutlinePath, SimplifyRemovesDownToOneBelowTarget)
{
    // A circle-like disc gives an outline of many points; detail t removes about t of them.
    const auto pixels = MakeOutlineImage(24, 24, [](int x, int y) { return (x - 11.5f) * (x - 11.5f) + (y - 11.5f) * (y - 11.5f) < 100.0f; });
    SpriteOutlineGenerator generator;
    generator.Generate(pixels.data(), 24, 24, false, 0, true, 1, 1.0f);
    ASSERT_EQ(generator.GetPaths().size(), 1u);
    OutlinePath& path = generator.GetPaths()[0];
    const size_t traced = path.savedPoints.size();
    // Enough points that the full simplification below, which must keep at least 4, has some to
    // remove.
    ASSERT_GE(traced, 8u);
    path.Simplify(0.0f);
    EXPECT_LE(path.points.size(), traced + 4);   // clipping may add corners
    path.Simplify(1.0f);
    EXPECT_GE(path.points.size(), 4u);
    EXPECT_LT(path.points.size(), traced);
    // The simplified outline still covers every opaque pixel.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (pixels[size_t(x + y * 24)].a)
            {
                // Tested on the result of Simplify(1): an edge that cut across the disc would
                // leave some pixel centre outside.
                EXPECT_TRUE(InsideOutline(path.points, x + 0.5f, y + 0.5f)) << x << "," << y;
            }
}

TEST(SpriteOutlinePath, RemoveCollinearPointsKeepsCorners)
{
    OutlinePointArray points;
    // (2, 1) lies in the middle of an edge, and (1, 0) lies between the last point and the second,
    // so it goes only if the list is treated as closed.
    const float coords[][2] = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {0, 0}};
    for (const auto& c : coords)
    {
        OutlinePoint p;
        p.x = c[0];
        p.y = c[1];
        points.push_back(p);
    }
    RemoveCollinearPoints(points);
    ASSERT_EQ(points.size(), 4u);
    const float expected[][2] = {{2, 0}, {2, 2}, {0, 2}, {0, 0}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(points[i].x, expected[i][0]);
        EXPECT_EQ(points[i].y, expected[i][1]);
    }
}

TEST(SpriteOutlineTriangulation, RingLeavesItsHoleEmpty)
{
    // The traced hole runs a pixel inside the transparent pixels and is pushed in by one more.
    const auto pixels = MakeOutlineImage(20, 20, [](int x, int y) { return !(x >= 4 && x < 16 && y >= 4 && y < 16); });
    SpriteOutlineGenerator generator;
    generator.Generate(pixels.data(), 20, 20, false, 0, true, 0, 1.0f);
    ASSERT_EQ(generator.GetPaths().size(), 2u);
    // Whole-pixel corners, as the mesh generation rounds them before triangulating.
    for (OutlinePath& path : generator.GetPaths())
        for (OutlinePoint& p : path.points)
        {
            // floor rounds negative coordinates properly: the outer corner at -0.7071 gives
            // floor(-0.2071) = -1, where a cast to int would give 0.
            p.x = std::floor(p.x + 0.5f);
            p.y = std::floor(p.y + 0.5f);
        }
    OutlineVertexArray vertices;
    OutlineTriangleArray indices;
    ASSERT_TRUE(TriangulateOutlines(generator.GetPaths(), vertices, indices));
    ASSERT_EQ(indices.size() % 3, 0u);
    // A point is in a triangle when its three edge cross products agree in sign. Both signs are
    // accepted, so winding does not matter, and zero counts, so a point on a shared edge is
    // covered.
    auto covered = [&](float x, float y) {
        for (size_t t = 0; t < indices.size(); t += 3)
        {
            const Vector2f& a = vertices[indices[t]];
            const Vector2f& b = vertices[indices[t + 1]];
            const Vector2f& c = vertices[indices[t + 2]];
            const float d1 = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            const float d2 = (c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x);
            const float d3 = (a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x);
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0))
                return true;
        }
        return false;
    };
    EXPECT_FALSE(covered(10.0f, 10.0f));
    // Off centre but still in the opening, which runs from 6 to 14 on both axes after rounding.
    EXPECT_FALSE(covered(7.5f, 12.5f));
    EXPECT_TRUE(covered(1.5f, 1.5f));
    EXPECT_TRUE(covered(18.5f, 10.0f));
    // Column 4 is transparent, yet covered: the hole is traced at 5, pushed to 5.7071 and rounded
    // to 6, so the mesh reaches that far.
    EXPECT_TRUE(covered(4.5f, 10.0f));
    // Welded: no vertex appears twice.
    for (size_t i = 0; i < vertices.size(); ++i)
        for (size_t j = i + 1; j < vertices.size(); ++j)
            EXPECT_FALSE(vertices[i].x == vertices[j].x && vertices[i].y == vertices[j].y);
}
