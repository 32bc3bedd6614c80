#include "Physics2DTestSupport.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"

#include <cmath>
#include <string>

namespace
{
class Cast2DTest : public Physics2DTest
{
protected:
    static Collider2D& MakeShape(const char* name, const Vector3f& centre, const Vector2f& size, bool circle = false, unsigned layer = 0)
    {
        GameObject& object = MakeObject(name, centre);
        object.SetLayer(layer);
        if (circle)
        {
            CircleCollider2D& shape = Add<CircleCollider2D>(object);
            shape.SetRadius(size.x);
            return shape;
        }
        BoxCollider2D& shape = Add<BoxCollider2D>(object);
        shape.SetSize(size);
        return shape;
    }
    static Physics2DManager& Manager() { return *GetPhysics2DManager(); }
    static std::string Names(const dynamic_array<RaycastHit2D>& hits)
    {
        std::string names;
        for (const RaycastHit2D& hit : hits)
            names += std::string(names.empty() ? "" : " ") + hit.collider->GetGameObjectPtr()->GetName();
        return names;
    }
};

const Query2DFilter kEverything(-1, -kInfinity, kInfinity);
// The library ends a sweep within its contact tolerance of touching.
const float kSweepTolerance = 0.02f;
} // namespace

// Circle and box casts along +x towards a unit box whose left face is at x = 3 (and a second one
// further on): each collider once, nearest first, the normal from the box towards the cast shape,
// the centroid where the shape stood at the touch.
TEST_F(Cast2DTest, ShapeCastsReportTheTouchOfEachColliderAlongTheSweep)
{
    MakeShape("Near", {3.5f, 0, 0}, {1, 1});
    MakeShape("Far", {7.5f, 0, 0}, {1, 1});
    MakeShape("Disc", {0, 4, 0}, {0.5f, 0}, true);
    MakeShape("Masked", {5.5f, 0, 0}, {1, 1}, false, 8);
    Step();

    struct Case
    {
        const char* name;
        bool box;
        Vector2f origin, size, direction;
        float angle, distance;
        int mask;
        const char* expected;
        // Of the first hit: where the shape stood, the normal, and the fraction.
        float centroidX, centroidY;
        Vector2f normal;
        float fraction;
    };
    const float kHalfDiagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {"circle of radius 0.5", false, {0, 0}, {0.5f, 0}, {1, 0}, 0, 10, -1, "Near Masked Far", 2.5f, 0, {-1, 0}, 0.25f},
        {"its direction need not be a unit", false, {0, 0}, {0.5f, 0}, {4, 0}, 0, 10, -1, "Near Masked Far", 2.5f, 0, {-1, 0}, 0.25f},
        {"an infinite cast's fraction is the distance", false, {0, 0}, {0.5f, 0}, {1, 0}, 0, kInfinity, -1, "Near Masked Far", 2.5f, 0, {-1, 0}, 2.5f},
        // Far beyond what a float squares: the sweep still ends at the box.
        {"a huge finite distance", false, {0, 0}, {0.5f, 0}, {1, 0}, 0, 1e30f, -1, "Near Masked Far", 2.5f, 0, {-1, 0}, 2.5e-30f},
        {"the mask leaves layer 8 out", false, {0, 0}, {0.5f, 0}, {1, 0}, 0, 10, ~(1 << 8), "Near Far", 2.5f, 0, {-1, 0}, 0.25f},
        {"too short to reach", false, {0, 0}, {0.5f, 0}, {1, 0}, 0, 2, -1, "", 0, 0, {}, 0},
        {"circle up onto the disc", false, {0, 0}, {0.5f, 0}, {0, 1}, 0, 10, -1, "Disc", 0, 3, {0, -1}, 0.3f},
        {"unit box", true, {0, 0}, {1, 1}, {1, 0}, 0, 10, -1, "Near Masked Far", 2.5f, 0, {-1, 0}, 0.25f},
        {"box turned 45 degrees", true, {0, 0}, {1, 1}, {1, 0}, 45, 10, -1, "Near Masked Far", 3 - kHalfDiagonal, 0, {-1, 0},
         (3 - kHalfDiagonal) / 10},
        {"box of no width", true, {0, 0}, {0.0001f, 1}, {1, 0}, 0, 10, -1, "", 0, 0, {}, 0},
        {"circle of radius 0.0001", false, {0, 0}, {0.0001f, 0}, {1, 0}, 0, 10, -1, "", 0, 0, {}, 0},
        {"NaN radius", false, {0, 0}, {kNaN, 0}, {1, 0}, 0, 10, -1, "", 0, 0, {}, 0},
        {"NaN direction", false, {0, 0}, {0.5f, 0}, {kNaN, 0}, 0, 10, -1, "", 0, 0, {}, 0},
        {"NaN distance", false, {0, 0}, {0.5f, 0}, {1, 0}, 0, kNaN, -1, "", 0, 0, {}, 0},
        {"infinite origin", false, {kInfinity, 0}, {0.5f, 0}, {1, 0}, 0, 10, -1, "", 0, 0, {}, 0},
        {"NaN angle", true, {0, 0}, {1, 1}, {1, 0}, kNaN, 10, -1, "", 0, 0, {}, 0},
        // A shape that does not move checks only where it stands.
        {"zero direction", false, {0, 0}, {0.5f, 0}, {0, 0}, 0, 10, -1, "", 0, 0, {}, 0},
        // The library reports no touch for a shape that starts deep inside a collider.
        {"starting inside the near box", false, {3.5f, 0}, {0.25f, 0}, {1, 0}, 0, 10, -1, "Masked Far", 5 - 0.25f, 0, {-1, 0}, 0.125f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Query2DFilter filter(c.mask, -kInfinity, kInfinity);
        dynamic_array<RaycastHit2D> hits(kMemPhysics);
        hits.push_back({}); // the all-results forms clear the array first
        if (c.box)
            Manager().BoxCastAll(c.origin, c.size, c.angle, c.direction, c.distance, filter, hits);
        else
            Manager().CircleCastAll(c.origin, c.size.x, c.direction, c.distance, filter, hits);
        ASSERT_EQ(Names(hits), c.expected);
        for (uint32_t i = 1; i < hits.size(); ++i)
            EXPECT_LT(hits[i - 1].fraction, hits[i].fraction);
        if (hits.empty())
            continue;
        const RaycastHit2D& hit = hits[0];
        EXPECT_NEAR(hit.centroid.x, c.centroidX, kSweepTolerance);
        EXPECT_NEAR(hit.centroid.y, c.centroidY, kSweepTolerance);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit.fraction, c.fraction, std::isinf(c.distance) ? kSweepTolerance : kSweepTolerance / 10);
        // The point lies on the surface that was hit, between the two shapes' skins.
        if (c.normal.x != 0)
            EXPECT_NEAR(hit.point.x, std::string(c.name) == "starting inside the near box" ? 5.0f : 3.0f, kSweepTolerance);
        else
            EXPECT_NEAR(hit.point.y, 3.5f, kSweepTolerance);
        const Vector2f offset = hit.point - c.origin;
        EXPECT_NEAR(hit.distance, std::sqrt(offset.x * offset.x + offset.y * offset.y), 1e-4f);
    }
}

// The limited forms: the first hits up to the limit, the caller's records beyond left alone.
TEST_F(Cast2DTest, LimitedShapeCastsCopyTheNearestHitsOnly)
{
    MakeShape("Near", {3.5f, 0, 0}, {1, 1});
    MakeShape("Far", {7.5f, 0, 0}, {1, 1});
    Step();
    RaycastHit2D results[3];
    for (RaycastHit2D& result : results)
        result = {{9, 9}, {9, 9}, {9, 9}, 9, 9, nullptr};
    EXPECT_EQ(Manager().CircleCast({0, 0}, 0.5f, {1, 0}, 10, kEverything, results, 0), 0);
    EXPECT_EQ(results[0].fraction, 9);
    ASSERT_EQ(Manager().CircleCast({0, 0}, 0.5f, {1, 0}, 10, kEverything, results, 1), 1);
    EXPECT_EQ(results[0].collider->GetGameObjectPtr()->GetName(), std::string("Near"));
    EXPECT_EQ(results[1].fraction, 9);
    ASSERT_EQ(Manager().BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 10, kEverything, results, 3), 2);
    EXPECT_EQ(results[1].collider->GetGameObjectPtr()->GetName(), std::string("Far"));
    EXPECT_EQ(results[2].fraction, 9);
}

// A 3D ray from the camera's side through colliders at different depths: the collider nearest the
// ray's origin first, each where the ray crosses its plane inside it; distance is the ray's
// parameter there and fraction that over the distance.
TEST_F(Cast2DTest, RayIntersectionsMeetEachColliderWhereTheRayCrossesItsDepth)
{
    MakeShape("Front", {0, 0, 0}, {2, 2});
    MakeShape("Back", {0, 0, 5}, {2, 2});
    MakeShape("Masked", {0, 0, 2}, {2, 2}, false, 8);
    Step();

    const float slant = std::sqrt(1.25f); // the length of (0.5, 0, 1)
    struct Case
    {
        const char* name;
        Vector3f origin, direction;
        float distance;
        int mask;
        const char* expected;
        Vector2f point;  // of the first hit
        float distance0; // of the first hit
        float fraction0;
    };
    const Case cases[] = {
        {"towards +z", {0.5f, 0.5f, -10}, {0, 0, 1}, 100, -1, "Front Masked Back", {0.5f, 0.5f}, 10, 0.1f},
        {"its direction need not be a unit", {0.5f, 0.5f, -10}, {0, 0, 3}, 100, ~(1 << 8), "Front Back", {0.5f, 0.5f}, 10, 0.1f},
        {"infinite: the fraction is the distance", {0.5f, 0.5f, -10}, {0, 0, 1}, kInfinity, -1, "Front Masked Back", {0.5f, 0.5f}, 10, 10},
        {"a huge finite distance", {0.5f, 0.5f, -10}, {0, 0, 1}, 1e30f, -1, "Front Masked Back", {0.5f, 0.5f}, 10, 1e-29f},
        {"towards -z", {0.5f, 0.5f, 10}, {0, 0, -1}, 100, -1, "Back Masked Front", {0.5f, 0.5f}, 5, 0.05f},
        {"short of the back", {0.5f, 0.5f, -10}, {0, 0, 1}, 12, ~(1 << 8), "Front", {0.5f, 0.5f}, 10, 10.0f / 12},
        // Crossing z = 0 at x = 0, inside; z = 5 at x = 2.5, outside.
        {"slanted", {-5, 0.5f, -10}, {0.5f, 0, 1}, 100, ~(1 << 8), "Front", {0, 0.5f}, 10 * slant, 10 * slant / 100},
        {"starting between them", {0.5f, 0.5f, 1}, {0, 0, 1}, 100, -1, "Masked Back", {0.5f, 0.5f}, 1, 0.01f},
        {"parallel to the plane", {0.5f, 0.5f, 0}, {1, 0, 0}, 100, -1, "", {}, 0, 0},
        {"zero direction", {0.5f, 0.5f, -10}, {0, 0, 0}, 100, -1, "", {}, 0, 0},
        {"NaN direction", {0.5f, 0.5f, -10}, {0, 0, kNaN}, 100, -1, "", {}, 0, 0},
        {"NaN distance", {0.5f, 0.5f, -10}, {0, 0, 1}, kNaN, -1, "", {}, 0, 0},
        {"missing them", {5, 5, -10}, {0, 0, 1}, 100, -1, "", {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<RaycastHit2D> hits(kMemPhysics);
        hits.push_back({});
        Manager().GetRayIntersectionAll(c.origin, c.direction, c.distance, c.mask, hits);
        ASSERT_EQ(Names(hits), c.expected);
        if (hits.empty())
            continue;
        EXPECT_NEAR(hits[0].point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(hits[0].point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(hits[0].distance, c.distance0, 1e-3f);
        EXPECT_NEAR(hits[0].fraction, c.fraction0, 1e-4f);
    }

    RaycastHit2D single{{9, 9}, {9, 9}, {9, 9}, 9, 9, nullptr};
    EXPECT_EQ(Manager().GetRayIntersection({0.5f, 0.5f, -10}, {0, 0, 1}, 100, -1, &single, 0), 0);
    EXPECT_EQ(single.fraction, 9);
    ASSERT_EQ(Manager().GetRayIntersection({0.5f, 0.5f, -10}, {0, 0, 1}, 100, -1, &single, 1), 1);
    EXPECT_EQ(single.collider->GetGameObjectPtr()->GetName(), std::string("Front"));
    EXPECT_NEAR(single.distance, 10, 1e-3f);
}

// A cast shape whose mass data the library cannot hold in floats is refused with a message
// instead of reaching the library's own check, which would stop the process.
TEST_F(Cast2DTest, ShapeCastsTooLargeForTheLibraryAreRefused)
{
    MakeShape("Box", {3.5f, 0, 0}, {1, 1});
    Step();
    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    EXPECT_EQ(0, Manager().BoxCastAll({0, 0}, {1e20f, 1e20f}, 0, {1, 0}, 10, kEverything, hits));
    EXPECT_TRUE(LoggedError("The shape of a 2D shape cast is too large for the physics world"));
    EXPECT_EQ(0, Manager().CircleCastAll({0, 0}, 1e20f, {1, 0}, 10, kEverything, hits));
    m_Log.reset();
    m_Log = std::make_unique<LogCapture>();
    EXPECT_EQ("Box", (Manager().BoxCastAll({0, 0}, {1, 1}, 0, {1, 0}, 10, kEverything, hits), Names(hits)));
    EXPECT_FALSE(LoggedError("too large"));
}
