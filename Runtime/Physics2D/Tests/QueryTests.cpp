/*
 * Checks the overlap, line and ray queries of the 2D physics manager against small scenes of named
 * boxes. Each test places its boxes, runs one step and then queries through a filter of layer mask
 * and depth range. Results are compared as names joined by spaces, so a wrong order fails as well
 * as a wrong set. Ray tests also check fraction, distance, point and normal.
 */
#include "Physics2DTestSupport.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"

#include <cfloat>
#include <string>

namespace
{
// All bits of the mask are set, so no layer is left out.
const int kAllLayers = -1;

class Query2DTest : public Physics2DTest
{
protected:
    // A box collider on the ground body centred at the point, its game object named.
    static BoxCollider2D& MakeBox(const char* name, const Vector3f& centre, const Vector2f& size, unsigned layer = 0)
    {
        // No rigid body is asked for, which is why the box belongs to the ground body. Its z is
        // kept as the depth that the filter and the sort use.
        GameObject& object = MakeObject(name, centre);
        object.SetLayer(layer);
        BoxCollider2D& box = Add<BoxCollider2D>(object);
        box.SetSize(size);
        return box;
    }
    static Physics2DManager& Manager() { return *GetPhysics2DManager(); }
    static std::string Names(const dynamic_array<Collider2D*>& colliders)
    {
        // Keeps the order of the results and gives an empty string for none. Null entries are not
        // allowed, as each collider is dereferenced.
        std::string names;
        for (Collider2D* collider : colliders)
            names += std::string(names.empty() ? "" : " ") + collider->GetGameObjectPtr()->GetName();
        return names;
    }
    static std::string Names(const dynamic_array<RaycastHit2D>& hits)
    {
        std::string names;
        for (const RaycastHit2D& hit : hits)
            names += std::string(names.empty() ? "" : " ") + hit.collider->GetGameObjectPtr()->GetName();
        return names;
    }
};
} // namespace

// Overlaps of points, circles and areas: the colliders by ascending z, filtered by layer and depth.
TEST_F(Query2DTest, OverlapsFindCollidersInDepthOrderThroughTheFilter)
{
    // The boxes are made out of depth order, High at z 2 before Low at z -1, so returning them in
    // creation order would fail.
    MakeBox("High", {0, 0, 2}, {2, 2});
    MakeBox("Low", {0, 0, -1}, {2, 2});
    MakeBox("Masked", {0, 0, 0}, {2, 2}, 8);
    MakeBox("Far", {5, 0, 5}, {1, 1});
    Step();

    // Clears bit 8 alone, the layer Masked is on.
    const int noLayer8 = ~(1 << 8);
    struct Case
    {
        const char* name;
        int shape; // 0 point, 1 circle, 2 area
        Vector2f a, b;
        float radius;
        int mask;
        float minDepth, maxDepth;
        const char* expected;
    };
    // The circle at x 2.75 is 1.75 from both the stacked boxes' face at 1 and Far's face at 4.5,
    // so radius 1.8 reaches all four. For the skin, 4.495 + 0.01 = 4.505 passes 4.5, but 4.4 +
    // 0.01 = 4.41 does not. Depth bounds may come in either order, and non-finite shapes find
    // nothing.
    const Case cases[] = {
        {"point in three", 0, {0.5f, 0.5f}, {}, 0, kAllLayers, -kInfinity, kInfinity, "Low Masked High"},
        {"mask leaves layer 8 out", 0, {0.5f, 0.5f}, {}, 0, noLayer8, -kInfinity, kInfinity, "Low High"},
        {"depth range", 0, {0.5f, 0.5f}, {}, 0, kAllLayers, 0, 10, "Masked High"},
        {"depth range reversed", 0, {0.5f, 0.5f}, {}, 0, kAllLayers, 10, 0, "Masked High"},
        {"depth bounds included", 0, {0.5f, 0.5f}, {}, 0, kAllLayers, 2, 2, "High"},
        {"point outside", 0, {3, 3}, {}, 0, kAllLayers, -kInfinity, kInfinity, ""},
        {"NaN point", 0, {kNaN, 0}, {}, 0, kAllLayers, -kInfinity, kInfinity, ""},
        {"circle reaching all four", 1, {2.75f, 0}, {}, 1.8f, kAllLayers, -kInfinity, kInfinity, "Low Masked High Far"},
        {"circle short of it", 1, {2.0f, 2.0f}, {}, 0.2f, kAllLayers, -kInfinity, kInfinity, ""},
        {"tiny circle is a point", 1, {5, 0}, {}, 0.0f, kAllLayers, -kInfinity, kInfinity, "Far"},
        {"NaN radius", 1, {5, 0}, {}, kNaN, kAllLayers, -kInfinity, kInfinity, ""},
        {"area with corners either way", 2, {6, 1}, {4, -1}, 0, kAllLayers, -kInfinity, kInfinity, "Far"},
        // The area's skin reaches 0.01 beyond its box: 0.005 short of the far box still touches.
        {"area's skin", 2, {4.495f, -1}, {4.0f, 1}, 0, kAllLayers, -kInfinity, kInfinity, "Far"},
        {"area short of it", 2, {4.4f, -1}, {4.0f, 1}, 0, kAllLayers, -kInfinity, kInfinity, ""},
        {"infinite corner", 2, {kInfinity, -1}, {4.0f, 1}, 0, kAllLayers, -kInfinity, kInfinity, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Query2DFilter filter(c.mask, c.minDepth, c.maxDepth);
        dynamic_array<Collider2D*> found(kMemPhysics);
        found.push_back(nullptr); // cleared first
        Collider2D* first = nullptr;
        if (c.shape == 0)
        {
            Manager().OverlapPointAll(c.a, filter, found);
            first = Manager().OverlapPoint(c.a, filter);
        }
        else if (c.shape == 1)
        {
            Manager().OverlapCircleAll(c.a, c.radius, filter, found);
            first = Manager().OverlapCircle(c.a, c.radius, filter);
        }
        else
        {
            Manager().OverlapAreaAll(c.a, c.b, filter, found);
            first = Manager().OverlapArea(c.a, c.b, filter);
        }
        EXPECT_EQ(Names(found), c.expected);
        // The single-result query must pick the same collider as the head of the full list, the
        // one with the lowest z, or null when nothing is found.
        EXPECT_EQ(first, found.empty() ? nullptr : found[0]);
    }
}

// Triggers are invisible to queries unless the setting lets rays hit them.
TEST_F(Query2DTest, TriggersAreHitOnlyWhenTheSettingSaysSo)
{
    MakeBox("Trigger", {0, 0, 0}, {2, 2}).SetIsTrigger(true);
    Step();
    const Query2DFilter filter(kAllLayers, -kInfinity, kInfinity);
    // The setting is read at query time: switching it needs no further step and no change to the
    // collider.
    Settings().SetRaycastsHitTriggers(false);
    RaycastHit2D hit{};
    EXPECT_EQ(Manager().OverlapPoint({0, 0}, filter), nullptr);
    EXPECT_EQ(Manager().Raycast({-5, 0}, {1, 0}, kInfinity, filter, &hit, 1), 0);
    Settings().SetRaycastsHitTriggers(true);
    EXPECT_NE(Manager().OverlapPoint({0, 0}, filter), nullptr);
    EXPECT_EQ(Manager().Raycast({-5, 0}, {1, 0}, kInfinity, filter, &hit, 1), 1);
}

// Line and ray casts: hit records, order by fraction, the start-inside hit and the infinite ray.
TEST_F(Query2DTest, LineAndRayCastHitRecords)
{
    // Along y = 0 from x = 0: Near's left face at 3, Far's at 7 (fractions 0.3 and 0.7 of 10),
    // Wall's at 25; Start contains the origin.
    MakeBox("Far", {7.5f, 0, 0}, {1, 4});
    // Made after Far although it is nearer, so the expected order can only come from sorting by
    // fraction.
    MakeBox("Near", {3.5f, 0, 0}, {1, 4});
    MakeBox("Wall", {25.5f, 0, 5}, {1, 40});
    MakeBox("Start", {0, 0, 0}, {1, 1});
    Step();
    const Query2DFilter all(kAllLayers, -kInfinity, kInfinity);

    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    // The line ends at x 10, so Wall with its face at 25 is out of reach.
    Manager().LinecastAll({0, 0}, {10, 0}, all, hits);
    ASSERT_EQ(Names(hits), "Start Near Far");
    // A line that starts inside a box hits it at once: fraction and distance are 0, the point is
    // the start itself, and the normal points back against the direction, here (-1, 0).
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point.x, 0.0f);
    EXPECT_EQ(hits[0].normal.x, -1.0f);
    EXPECT_NEAR(hits[1].fraction, 0.3f, 1e-5f);
    EXPECT_NEAR(hits[1].distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hits[1].point.x, 3.0f, 1e-4f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hits[2].fraction, 0.7f, 1e-5f);

    // The single result past the origin's box is the nearer one; records beyond the count stay.
    RaycastHit2D out[2] = {};
    out[1].distance = 123.0f;
    // Starting at x 1 leaves Start behind, as its right face is at 0.5. Near's face at 3 is then 2
    // along a line of 10, a fraction of 0.2. With room for one result Far is dropped, and out[1]
    // keeps its marker of 123.
    EXPECT_EQ(Manager().Linecast({1, 0}, {11, 0}, all, out, 1), 1);
    EXPECT_EQ(out[0].collider->GetGameObjectPtr()->GetName(), std::string("Near"));
    EXPECT_NEAR(out[0].fraction, 0.2f, 1e-5f);
    EXPECT_EQ(out[1].distance, 123.0f);

    struct Case
    {
        const char* name;
        Vector2f origin, direction;
        float distance;
        float minDepth;
        int limit;
        int expectedCount;
        float firstFraction, firstDistance;
    };
    // At y 20 the ray clears Near and Far, whose tops are at 2, and meets only Wall. The direction
    // is normalised, so {2, 0} still gives a distance of 25 and not 12.5. Over a length of 50 the
    // fraction is 25 / 50 = 0.5, while an infinite ray reports the distance in its place. Wall's z
    // of 5 falls below a least depth of 6.
    const Case cases[] = {
        {"infinite ray: fraction is distance", {0, 20}, {2, 0}, kInfinity, -kInfinity, 4, 1, 25, 25},
        {"finite ray", {0, 20}, {1, 0}, 50, -kInfinity, 4, 1, 0.5f, 25},
        {"depth range leaves the wall out", {0, 20}, {1, 0}, 50, 6, 4, 0, 0, 0},
        {"NaN direction", {0, 20}, {kNaN, 0}, 50, -kInfinity, 4, 0, 0, 0},
        {"NaN distance", {0, 20}, {1, 0}, kNaN, -kInfinity, 4, 0, 0, 0},
        {"limit 0", {0, 20}, {1, 0}, 50, -kInfinity, 0, 0, 0, 0},
        {"zero direction inside a box", {0, 0}, {0, 0}, 50, -kInfinity, 4, 1, 0, 0},
        {"zero direction outside", {0, 20}, {0, 0}, 50, -kInfinity, 4, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Holds four records, so a case's limit must not be above 4.
        RaycastHit2D results[4] = {};
        const int count = Manager().Raycast(c.origin, c.direction, c.distance, Query2DFilter(kAllLayers, c.minDepth, kInfinity), results, c.limit);
        ASSERT_EQ(count, c.expectedCount);
        // Cases without a hit have no first record to compare; their zeros in the table are only
        // fillers.
        if (count > 0)
        {
            EXPECT_NEAR(results[0].fraction, c.firstFraction, 1e-3f);
            EXPECT_NEAR(results[0].distance, c.firstDistance, 1e-3f);
        }
    }
}
