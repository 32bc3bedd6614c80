// The geometry helpers' tolerances, on the cases their callers meet at the edges.
#include "Navigation/Tiles/NavGeometry.h"

#include <gtest/gtest.h>

namespace
{
const float kTriangle[9] = {0, 0, 0, 0, 1, 1, 1, 2, 0};
// The unit square in the winding of the tile library's polygons.
const float kSquare[12] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
} // namespace

TEST(NavGeometry, HeightOnTriangleWithinItsTolerance)
{
    struct Case
    {
        float x, z;
        bool hit;
        float h;
    };
    // Over the plane y = 2 x + z: on its corner, inside, and around its edge x = 0.
    const Case cases[] = {{0, 0, true, 0}, {0.2f, 0.5f, true, 0.9f}, {-0.00005f, 0.5f, true, 0.4999f}, {-0.001f, 0.5f, false, 0}};
    for (const Case& c : cases)
    {
        const float p[3] = {c.x, 100, c.z};
        float h = -1;
        EXPECT_EQ(NavClosestHeightPointTriangle(p, &kTriangle[0], &kTriangle[3], &kTriangle[6], h), c.hit) << c.x;
        if (c.hit)
            EXPECT_NEAR(h, c.h, 1e-4f) << c.x;
    }
}

TEST(NavGeometry, PointsSegmentsAndPolygons)
{
    const float onEdge[3] = {0, 0, 0.5f}, inside[3] = {0.5f, 0, 0.5f}, outside[3] = {1.01f, 0, 0.5f};
    EXPECT_TRUE(NavPointInPolygon(onEdge, kSquare, 4));
    EXPECT_TRUE(NavPointInPolygon(inside, kSquare, 4));
    EXPECT_FALSE(NavPointInPolygon(outside, kSquare, 4));

    // A segment along the outer side of the edge x = 1 misses; one through the square enters at
    // x = 0 and leaves at x = 1.
    float tmin, tmax;
    int segMin, segMax;
    const float a0[3] = {1.5f, 0, 0}, a1[3] = {1.5f, 0, 1};
    EXPECT_FALSE(NavIntersectSegmentPoly2D(a0, a1, kSquare, 4, tmin, tmax, segMin, segMax));
    const float b0[3] = {-1, 0, 0.5f}, b1[3] = {3, 0, 0.5f};
    ASSERT_TRUE(NavIntersectSegmentPoly2D(b0, b1, kSquare, 4, tmin, tmax, segMin, segMax));
    EXPECT_FLOAT_EQ(tmin, 0.25f);
    EXPECT_FLOAT_EQ(tmax, 0.5f);

    float t = -1;
    const float p[3] = {3, 7, 4}, a[3] = {0, 0, 0};
    EXPECT_FLOAT_EQ(NavDistancePtSegSqr2D(p, a, a, t), 25.0f);
    EXPECT_EQ(t, 0.0f);
    const float c[3] = {4, 0, 0};
    EXPECT_FLOAT_EQ(NavDistancePtSegSqr2D(p, a, c, t), 16.0f);
    EXPECT_FLOAT_EQ(t, 0.75f);

    // Squares that only touch along an edge do not overlap; ones sharing a sliver do.
    const float touching[12] = {1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0};
    const float sharing[12] = {0.9f, 0, 0, 0.9f, 0, 1, 2, 0, 1, 2, 0, 0};
    EXPECT_FALSE(NavOverlapPolyPoly2D(kSquare, 4, touching, 4));
    EXPECT_TRUE(NavOverlapPolyPoly2D(kSquare, 4, sharing, 4));
}

TEST(NavGeometry, ClosestPointOnTriangleRegions)
{
    struct Case
    {
        float p[3];
        float expected[3];
    };
    const float a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {0, 0, 4};
    const Case cases[] = {
        {{-1, 0, -1}, {0, 0, 0}},  {{5, 1, -1}, {4, 0, 0}}, {{-1, 0, 6}, {0, 0, 4}}, {{2, 3, -2}, {2, 0, 0}},
        {{-2, 0, 1}, {0, 0, 1}},   {{3, 0, 3}, {2, 0, 2}},  {{1, 5, 1}, {1, 0, 1}},
    };
    for (const Case& k : cases)
    {
        float out[3];
        NavClosestPointOnTriangle(out, k.p, a, b, c);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], k.expected[i], 1e-6f) << k.p[0] << "," << k.p[2];
    }
}

TEST(NavGeometry, SideOfBounds)
{
    const float bmin[3] = {0, 0, 0}, bmax[3] = {10, 0, 10};
    const struct
    {
        float x, z;
        int side;
    } cases[] = {{5, 5, 255}, {10, 5, 0}, {10, 10, 1}, {5, 10, 2}, {-1, 10, 3}, {-1, 5, 4}, {-1, -1, 5}, {5, -1, 6}, {10, -1, 7}};
    for (const auto& c : cases)
    {
        const float p[3] = {c.x, 0, c.z};
        EXPECT_EQ(NavClassifyPointOutsideBounds(p, bmin, bmax), c.side) << c.x << "," << c.z;
    }
}
