/*
 * Checks the culling geometry functions against small cases whose results can be worked out by
 * hand. A plane keeps the side where normal dot p plus distance is at least 0, and boxes are held
 * either as centre and extent or as minimum and maximum. Many cases sit on or just past a
 * boundary, because whether touching counts differs from function to function. A tolerance of 0 in
 * ExpectPointNear asks for the exact value.
 */
#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
const float kGeometryInfinity = std::numeric_limits<float>::infinity();

void ExpectPointNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The unit box around the origin.
const AABB kGeometryUnitBox = {{0, 0, 0}, {1, 1, 1}};

// The six planes of the cube [-10, 10]^3, normals inward.
void CubePlanes(Plane out[6])
{
    const Vector3f normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
        out[i] = {normals[i], 10.0f};
}
} // namespace

// A box is out when its centre's plane distance plus its extent along the normal is below 0. At x
// = 11 this gives -11 + 10 + 1 = 0 and the box stays; at 11.001 it gives -0.001.
TEST(CullingGeometry, PlaneTestsKeepBoxesTouchingAPlaneAndRejectThoseWhollyOutside)
{
    Plane planes[6];
    CubePlanes(planes);
    struct Case
    {
        Vector3f centre;
        bool visible;
    } cases[] = {
        {{0, 0, 0}, true},
        {{11, 0, 0}, true}, // its nearest face lies on the plane x = 10
        {{11.001f, 0, 0}, false},
        {{0, -11, 0}, true},
        {{0, 0, -12}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.visible, TestPlanesAABB({c.centre, {1, 1, 1}}, planes)) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

TEST(CullingGeometry, PlaneTestsByCountAndMask)
{
    // 40 planes: the first 32 accept the box, the rest reject everything.
    Plane planes[40];
    for (int i = 0; i < 40; ++i)
        planes[i] = i < 32 ? Plane{{1, 0, 0}, 5.0f} : Plane{{1, 0, 0}, -100.0f};
    // At most 32 planes are tested: the rejecting ones from index 32 on aren't reached with a
    // count of 40. With a count of 0 nothing can reject.
    EXPECT_TRUE(TestPlanesAABBByCount(planes, 40, kGeometryUnitBox));
    EXPECT_TRUE(TestPlanesAABBByCount(planes, 0, kGeometryUnitBox));
    // Six planes test bits 0-5 only.
    planes[6] = {{1, 0, 0}, -100.0f};
    EXPECT_TRUE(TestPlanesAABBByCount(planes, 6, kGeometryUnitBox));
    EXPECT_FALSE(TestPlanesAABBByCount(planes, 7, kGeometryUnitBox));
    // A mask skips the rejecting plane 6 but not plane 33.
    EXPECT_TRUE(TestPlanesAABBMasked(kGeometryUnitBox, planes, 0xBFu));
    // 0x40 is bit 6 alone, while 0xBF above has bits 0 to 5 and 7.
    EXPECT_FALSE(TestPlanesAABBMasked(kGeometryUnitBox, planes, 0x40u));
}

TEST(CullingGeometry, BoxOverlapAndDistance)
{
    // The centres are 2 apart and the extents add up to 2, so the boxes share only a face.
    const AABB touching = {{2, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(IntersectAABBs(kGeometryUnitBox, touching));
    EXPECT_FALSE(IntersectAABBsStrict(kGeometryUnitBox, touching));
    EXPECT_TRUE(IntersectAABBsStrict(kGeometryUnitBox, {{1.9f, 0, 0}, {1, 1, 1}}));

    // Distance from (3, 0, 0) to the box is 2: a sphere of radius 2 only touches.
    EXPECT_FLOAT_EQ(4.0f, SqrDistancePointAABB({3, 0, 0}, kGeometryUnitBox));
    EXPECT_FALSE(IntersectAABBSphere(kGeometryUnitBox, {{3, 0, 0}, 2.0f}));
    EXPECT_TRUE(IntersectAABBSphere(kGeometryUnitBox, {{3, 0, 0}, 2.001f}));
    EXPECT_FLOAT_EQ(12.0f, SqrDistancePointAABB({3, -3, 3}, kGeometryUnitBox));

    Vector3f closest;
    float d2 = -1;
    CalculateClosestPointAABB({0.5f, 1.0f, -0.25f}, kGeometryUnitBox, closest, d2);
    EXPECT_EQ(0.0f, d2);
    ExpectPointNear({0.5f, 1.0f, -0.25f}, closest, 0);
    // Each coordinate is clamped on its own: y from 4 to 1 and z from -3 to -1, so the squared
    // distance is 9 + 4 = 13.
    CalculateClosestPointAABB({0.5f, 4.0f, -3.0f}, kGeometryUnitBox, closest, d2);
    EXPECT_FLOAT_EQ(13.0f, d2);
    ExpectPointNear({0.5f, 1.0f, -1.0f}, closest, 0);

    EXPECT_TRUE(AABBContainsPoint(kGeometryUnitBox, {1, -1, 1}));
    EXPECT_FALSE(AABBContainsPoint(kGeometryUnitBox, {1, -1.0001f, 1}));
    EXPECT_FLOAT_EQ(2.0f, TriangleArea({0, 0, 0}, {2, 0, 0}, {0, 2, 0}));
}

TEST(CullingGeometry, MinMaxBoxesMergeAndConvert)
{
    // Merging with an empty box must leave the other box as it is, so a running merge can start
    // from Empty().
    AABBMinMax empty = AABBMinMax::Empty(), merged;
    MergeAABBMinMax(merged, empty, empty);
    EXPECT_TRUE(merged.IsEmpty());
    const AABBMinMax valid = {{-1, 0, 2}, {3, 4, 6}};
    MergeAABBMinMax(merged, empty, valid);
    ExpectPointNear(valid.m_Min, merged.m_Min, 0);
    ExpectPointNear(valid.m_Max, merged.m_Max, 0);
    MergeAABBMinMax(merged, valid, {{-5, 1, 1}, {0, 9, 3}});
    ExpectPointNear({-5, 0, 1}, merged.m_Min, 0);
    ExpectPointNear({3, 9, 6}, merged.m_Max, 0);
    AABB box = valid.ToAABB();
    ExpectPointNear({1, 2, 4}, box.m_Center, 0);
    ExpectPointNear({2, 2, 2}, box.m_Extent, 0);

    AABB grown = kGeometryUnitBox;
    // x grows from [-1, 1] to [-1, 3], giving centre 1 and extent 2; z grows to [-5, 1]; y is
    // already inside.
    EncapsulatePointAABB(grown, {3, 0, -5});
    ExpectPointNear({1, 0, -2}, grown.m_Center);
    ExpectPointNear({2, 1, 3}, grown.m_Extent);

    Vector3f corners[8];
    // The box runs from (0, 0, 0) to (2, 4, 6). The checked corners fit an index whose bits 1, 2
    // and 4 pick the maximum of x, y and z: 6 is 2 + 4, so y and z are at their maximum.
    GetAABBCorners({{1, 2, 3}, {1, 2, 3}}, corners);
    ExpectPointNear({0, 0, 0}, corners[0], 0);
    ExpectPointNear({2, 0, 0}, corners[1], 0);
    ExpectPointNear({0, 4, 6}, corners[6], 0);
    // A different order: corner 2 is (max, max, min) here, where the bit order above would give
    // (min, max, min). The two functions' corner indices can't be mixed.
    GetAABBMinMaxCorners(valid, corners);
    ExpectPointNear({3, 4, 2}, corners[2], 0);
    ExpectPointNear({-1, 4, 6}, corners[7], 0);
}

TEST(CullingGeometry, BoxTransformsFollowTheRotation)
{
    // A quarter turn about z turns a box of extent (2, 1, 3) at (1, 0, 0) into extent (1, 2, 3) at (0, 1, 0).
    const float h = std::sqrt(0.5f);
    const Quaternionf quarter = {0, 0, h, h};
    const AABB box = {{1, 0, 0}, {2, 1, 3}};
    AABB out;
    TransformAABBWithPositionRotation(box, {10, 0, 0}, quarter, out);
    ExpectPointNear({10, 1, 0}, out.m_Center);
    ExpectPointNear({1, 2, 3}, out.m_Extent);
    AABB back;
    // A quarter turn maps axes onto axes, so the box stays tight and the inverse gets it back; at
    // an angle in between, each transform would enlarge it.
    InverseTransformAABBWithPositionRotation(out, {10, 0, 0}, quarter, back);
    ExpectPointNear(box.m_Center, back.m_Center);
    ExpectPointNear(box.m_Extent, back.m_Extent);

    Matrix4x4f m;
    m.MakePositionRotation({10, 0, 0}, quarter);
    TransformAABBByCorners(box, m, out);
    ExpectPointNear({10, 1, 0}, out.m_Center);
    ExpectPointNear({1, 2, 3}, out.m_Extent);
}

TEST(CullingGeometry, RaysAndSegments)
{
    float entry = 0, exit = 0;
    EXPECT_TRUE(IntersectRayAABB({{-5, 0, 0}, {1, 0, 0}}, kGeometryUnitBox, entry, exit));
    EXPECT_FLOAT_EQ(4.0f, entry);
    EXPECT_FLOAT_EQ(6.0f, exit);
    // From inside: negative entry.
    EXPECT_TRUE(IntersectRayAABB({{0, 0, 0}, {0, 1, 0}}, kGeometryUnitBox, entry));
    EXPECT_FLOAT_EQ(-1.0f, entry);
    // Box behind the origin, and a parallel ray beside it.
    EXPECT_FALSE(IntersectRayAABB({{5, 0, 0}, {1, 0, 0}}, kGeometryUnitBox, entry));
    EXPECT_FALSE(IntersectRayAABB({{-5, 3, 0}, {1, 0, 0}}, kGeometryUnitBox, entry));

    const Plane floor = {{0, 1, 0}, 2.0f}; // y = -2
    float t = 0;
    // t counts in direction vectors, not units of length: one step of (0, -2, 0) reaches y = -2.
    EXPECT_TRUE(IntersectRayPlane({{0, 0, 0}, {0, -2, 0}}, floor, t));
    EXPECT_FLOAT_EQ(1.0f, t);
    // The upward ray would meet the plane at t = -2, and the one after it is parallel to the
    // plane.
    EXPECT_FALSE(IntersectRayPlane({{0, 0, 0}, {0, 1, 0}}, floor, t));
    EXPECT_FALSE(IntersectRayPlane({{0, 0, 0}, {1, 0, 0}}, floor, t));

    Vector3f hit;
    EXPECT_TRUE(IntersectSegmentPlane({1, 0, 0}, {1, -4, 0}, floor, hit));
    ExpectPointNear({1, -2, 0}, hit);
    EXPECT_FALSE(IntersectSegmentPlane({1, 0, 0}, {1, -1, 0}, floor, hit));

    Plane planes[6];
    CubePlanes(planes);
    EXPECT_EQ(0.0f, PointDistanceOutsidePlanes({0, 0, 0}, planes, 6));
    EXPECT_EQ(0.0f, PointDistanceOutsidePlanes({50, 0, 0}, planes, 0));
    // Outside two planes, by 2 and by 5: the smaller violation.
    EXPECT_FLOAT_EQ(2.0f, PointDistanceOutsidePlanes({12, 15, 0}, planes, 6));
}

TEST(CullingGeometry, FrustumCornersSlicesAndSpheres)
{
    // Perspective 90 degrees, aspect 1, near 1, far 3: the near face spans +-1, the far +-3.
    Matrix4x4f projection, inverse;
    projection.MakePerspective(90.0f, 1.0f, 1.0f, 3.0f);
    ASSERT_TRUE(InvertMatrix4x4Full(projection, inverse));
    FrustumCorners corners;
    // The checked values fit a near face at 0 to 3 and a far face at 4 to 7, each going round from
    // its lower left corner. The view looks down -z, so near 1 is z = -1.
    GetFrustumCorners(inverse, corners);
    ExpectPointNear({-1, -1, -1}, corners[0]);
    ExpectPointNear({1, 1, -1}, corners[2]);
    ExpectPointNear({3, -3, -3}, corners[5]);
    ExpectPointNear({-3, 3, -3}, corners[7]);

    FrustumCorners whole, half;
    GetFrustumSlice(corners, whole, 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i)
        ExpectPointNear(corners[i], whole[i], 0);
    GetFrustumSlice(corners, half, 0.5f, 1.0f);
    ExpectPointNear({-2, -2, -2}, half[0]);

    // A matrix whose w vanishes everywhere gives origin corners.
    Matrix4x4f flat;
    flat.SetIdentity();
    // The last row becomes all zeros, so w is 0 for every point and there is nothing to divide by.
    flat[15] = 0;
    FrustumCorners zero;
    GetFrustumCorners(flat, zero);
    for (int i = 0; i < 8; ++i)
        ExpectPointNear({0, 0, 0}, zero[i], 0);

    // The sphere of a slice holds all eight of its corners.
    Vector3f centre;
    float radius = 0;
    CalculateSliceBoundingSphere(corners, centre, radius);
    for (int i = 0; i < 8; ++i)
        EXPECT_LE(Magnitude(corners[i] - centre), radius + 1e-4f) << i;

    // The sphere through four points of a known sphere (centre (1, 2, 3), radius 2).
    ASSERT_TRUE(CircumscribedSphere({3, 2, 3}, {1, 4, 3}, {1, 2, 5}, {-1, 2, 3}, centre, radius));
    ExpectPointNear({1, 2, 3}, centre);
    EXPECT_NEAR(2.0f, radius, 1e-4f);
    // These four points lie in the plane z = 0 and fix no single sphere.
    EXPECT_FALSE(CircumscribedSphere({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, centre, radius));
}

TEST(CullingGeometry, SpotPyramidAndSlabSteps)
{
    Matrix4x4f light;
    light.SetIdentity();
    // Moves the light to x = 1, which is where the tip of the pyramid, corner 0, is expected. The
    // base lies at z = 4 and reaches 2 to each side: x from -1 to 3.
    light.Get(0, 3) = 1.0f;
    Vector3f corners[5];
    CalculateSpotPyramidCorners(4.0f, 2.0f, light, corners);
    ExpectPointNear({1, 0, 0}, corners[0], 0);
    ExpectPointNear({-1, -2, 4}, corners[1], 0);
    ExpectPointNear({3, 2, 4}, corners[3], 0);

    // The calls narrow one shared interval, so their order matters. A positive first argument caps
    // the exit at 5 / 1 = 5, a negative one raises the entry to -2 / -1 = 2, and a cap of 1 then
    // lies before the entry. With 0 as first argument the sign of the second decides.
    float entry = 0, exit = 10;
    EXPECT_TRUE(ClipSlabParameter(1.0f, 5.0f, entry, exit));
    EXPECT_FLOAT_EQ(5.0f, exit);
    EXPECT_TRUE(ClipSlabParameter(-1.0f, -2.0f, entry, exit));
    EXPECT_FLOAT_EQ(2.0f, entry);
    EXPECT_FALSE(ClipSlabParameter(1.0f, 1.0f, entry, exit));
    EXPECT_TRUE(ClipSlabParameter(0.0f, 0.0f, entry, exit));
    EXPECT_FALSE(ClipSlabParameter(0.0f, -1.0f, entry, exit));
}

TEST(CullingGeometry, PolygonClippingAndScreenBounds)
{
    // The square [-1, 1]^2 at z = 0 clipped by x >= 0 keeps its right half.
    const Vector3f square[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    Vector3f out[8], cuts[8];
    uint8_t count = 0, cutCount = 0;
    // Two corners are kept and the edges crossing x = 0 add (0, -1, 0) and (0, 1, 0), so 4 points
    // come out, 2 of them cuts.
    ASSERT_TRUE(ClipPolygonAgainstPlane(square, 4, {{1, 0, 0}, 0.0f}, out, count, cuts, cutCount));
    ASSERT_EQ(4, count);
    EXPECT_EQ(2, cutCount);
    for (int i = 0; i < count; ++i)
        EXPECT_GE(out[i].x, 0.0f);
    // Here the plane lies past the square and nothing is left; in the next call two points don't
    // make a polygon.
    EXPECT_FALSE(ClipPolygonAgainstPlane(square, 4, {{1, 0, 0}, -5.0f}, out, count, cuts, cutCount));
    EXPECT_FALSE(ClipPolygonAgainstPlane(square, 2, {{1, 0, 0}, 5.0f}, out, count, cuts, cutCount));

    // Screen bounds never leave [-1, 1] in x and y; a polygon behind the plane adds nothing.
    Matrix4x4f identity;
    identity.SetIdentity();
    // Polygons lie one after another and counts tells where each ends. The first spans y from -5
    // to 0.5, of which -1 to 0.5 remains.
    const Vector3f polys[8] = {{-5, -5, 0.5f}, {5, -5, 0.5f}, {5, 0.5f, 0.5f}, {-5, 0.5f, 0.5f},
                               {0, 0, -9}, {1, 0, -9}, {1, 1, -9}, {0, 1, -9}};
    const uint8_t counts[2] = {4, 4};
    AABBMinMax bounds = AABBMinMax::Empty();
    CalculatePolygonsScreenBounds(polys, counts, 2, {{0, 0, 1}, 0.0f}, identity, bounds);
    ExpectPointNear({-1, -1, 0.5f}, bounds.m_Min, 0);
    ExpectPointNear({1, 0.5f, 0.5f}, bounds.m_Max, 0);
}

TEST(CullingGeometry, FrustumClippedToSceneAndExtrudedTowardTheLight)
{
    // An orthographic view volume [-1, 1]^3 inside the scene box [-2, 2]^3: nothing is cut, and
    // every corner is extruded toward the light (along -L) to the box's side x = -2.
    Matrix4x4f identity;
    identity.SetIdentity();
    FrustumCorners corners;
    GetFrustumCorners(identity, corners);
    std::vector<Vector3f> points;
    ClipFrustumToBoundsTowardLight(corners, {1, 0, 0}, {{-2, -2, -2}, {2, 2, 2}}, points);
    ASSERT_FALSE(points.empty());
    // There are as many extruded copies as originals, so half the points end at x = -2, while y
    // isn't moved.
    int extruded = 0;
    for (const Vector3f& p : points)
    {
        EXPECT_LE(std::fabs(p.y), 1.0001f);
        if (std::fabs(p.x + 2.0f) < 1e-4f)
            ++extruded;
        else
            EXPECT_LE(std::fabs(p.x), 1.0001f);
    }
    EXPECT_EQ(int(points.size()) / 2, extruded);

    // Cut by a scene box that ends at x = 0: no point lies beyond it.
    points.clear();
    // The light now runs along y, so extrusion leaves x alone and the box's end at x = 0 must hold
    // for every point.
    ClipFrustumToBoundsTowardLight(corners, {0, 1, 0}, {{-2, -2, -2}, {0, 2, 2}}, points);
    ASSERT_FALSE(points.empty());
    for (const Vector3f& p : points)
        EXPECT_LE(p.x, 1e-4f);
}

TEST(CullingGeometry, ZeroBoxAndEmptyTest)
{
    ExpectPointNear({0, 0, 0}, AABB::zero.m_Center, 0);
    ExpectPointNear({0, 0, 0}, AABB::zero.m_Extent, 0);
    // A minimum at infinity marks the box as empty even with a finite maximum; a box of size 0 is
    // still a box.
    EXPECT_TRUE((AABBMinMax{{kGeometryInfinity, kGeometryInfinity, kGeometryInfinity}, {5, 5, 5}}.IsEmpty()));
    EXPECT_FALSE((AABBMinMax{{0, 0, 0}, {0, 0, 0}}.IsEmpty()));
}
