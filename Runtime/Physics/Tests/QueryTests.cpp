/*
 * Checks scene queries and constant forces against small scenes of boxes, spheres and bodies whose
 * expected hits can be worked out by hand. Each test builds its scene through the fixture's
 * helpers, asks the manager, a collider, a body or the raycast interface, and compares names,
 * distances and counts with known numbers. No query test runs a physics step first, so new and
 * changed colliders have to be visible to queries at once. The force test does advance time,
 * through a fixed frame that updates behaviours before it simulates.
 */
#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/BoxCollider.h"
#include "Physics/ConstantForce.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsStep.h"
#include "Physics/RaycastHit.h"
#include "Physics/Rigidbody.h"
#include "Physics/SphereCollider.h"

#include "Foundation/Math/Ray.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/BehaviourManager.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
// Minus one has every bit set, so this mask admits all 32 layers; bit n of a mask stands for layer
// n.
const int kAllLayers = -1;

const Vector3f kDown = {0.0f, -1.0f, 0.0f};
const Vector3f kRight = {1.0f, 0.0f, 0.0f};
} // namespace

class PhysicsQueryTest : public PhysicsTest
{
protected:
    // Makes a box without a Rigidbody, so its shape is static. The layer is set before the
    // collider is added, so it is already in place when the collider is created. With the default
    // size the faces lie 0.5 from the position, which the expected distances below build on.
    BoxCollider& StaticBox(const char* name, const Vector3f& position, const Vector3f& size = {1.0f, 1.0f, 1.0f}, int layer = 0)
    {
        GameObject& object = MakeObject(name, position, false);
        object.SetLayer(layer);
        BoxCollider& box = Add<BoxCollider>(object);
        box.SetSize(size);
        return box;
    }

    // Boxes of height 1 centred at y = 1, 3 and 5, and the name of the one each ray hit.
    void StackThreeBoxes()
    {
        StaticBox("Low", {0.0f, 1.0f, 0.0f});
        StaticBox("Middle", {0.0f, 3.0f, 0.0f});
        StaticBox("High", {0.0f, 5.0f, 0.0f});
    }

    // A hit without a collider becomes "none", so a table row can expect a miss in the same way as
    // a named box.
    static std::string NameOf(const RaycastHit& hit)
    {
        return hit.collider != nullptr ? hit.collider->GetGameObject().GetName() : "none";
    }

    // The fixed step as the player runs it: fixed behaviours, then the simulation.
    static void FixedFrame()
    {
        // The order matters: a force added by a behaviour must be there when the step integrates.
        // The other way round, the first step would run without it and ten frames would give only
        // nine steps' worth of velocity.
        GetFixedBehaviourManager().Update();
        PhysicsFixedStep();
    }
};

TEST_F(PhysicsQueryTest, RaysReportHitsInLayersOfTheMaskOnly)
{
    // The top faces lie at y = 0.5 and y = -2.5, so from y = 10 the distances are 9.5 and 12.5.
    // The nearer box is on layer 2: a mask without bit 2 must pass through it to the box on layer
    // 5, not stop there and report nothing.
    StaticBox("Ignored", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 2);
    StaticBox("Behind", {0.0f, -3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 5);
    const Ray ray = {{0.0f, 10.0f, 0.0f}, kDown};
    const struct
    {
        int mask;
        const char* first;
        float distance;
    } cases[] = {
        {~(1 << 2), "Behind", 12.5f},
        {1 << 2, "Ignored", 9.5f},
        {kAllLayers, "Ignored", 9.5f},
        {1 << 7, "none", 0.0f},
    };
    for (const auto& c : cases)
    {
        RaycastHit hit;
        const bool found = Manager().Raycast(ray, kInfinity, hit, c.mask);
        EXPECT_EQ(std::string(c.first), NameOf(hit)) << c.mask;
        // The yes-or-no query has to agree with the full one for every mask, including the mask of
        // the empty layer 7.
        EXPECT_EQ(found, Manager().RaycastTest(ray, kInfinity, c.mask)) << c.mask;
        if (found)
        {
            EXPECT_NEAR(c.distance, hit.distance, 1e-4f) << c.mask;
            EXPECT_VECTOR_NEAR(Vector3f({0.0f, 10.0f - c.distance, 0.0f}), hit.point, 1e-4f);
            EXPECT_VECTOR_NEAR(Vector3f({0.0f, 1.0f, 0.0f}), hit.normal, 1e-4f);
        }
    }
    // A ray too short to reach the first box.
    RaycastHit hit;
    // Nine units end at y = 1, half a unit above the nearest top face.
    EXPECT_FALSE(Manager().Raycast(ray, 9.0f, hit, kAllLayers));
}

// Each row spoils one input of a ray that would otherwise hit the target: a direction too short to
// normalise, a zero or NaN direction, a NaN or infinite origin, a negative or NaN distance.
TEST_F(PhysicsQueryTest, UnusableRaysAndCastsAnswerNoHit)
{
    StaticBox("Target", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    const Vector3f origin = {0.0f, 10.0f, 0.0f};
    const struct
    {
        Vector3f origin, direction;
        float distance;
    } cases[] = {
        {origin, {0.0f, -1e-6f, 0.0f}, kInfinity},
        {origin, {0.0f, 0.0f, 0.0f}, kInfinity},
        {origin, {0.0f, kNaN, 0.0f}, kInfinity},
        {{kNaN, 10.0f, 0.0f}, kDown, kInfinity},
        {{kInfinity, 10.0f, 0.0f}, kDown, kInfinity},
        {origin, kDown, -1.0f},
        {origin, kDown, kNaN},
    };
    for (const auto& c : cases)
    {
        const Ray ray = {c.origin, c.direction};
        RaycastHit hit;
        // A non-null pointer that is never followed. It makes the null check below prove that a
        // refused ray clears the hit, since a hit left untouched would still hold it.
        hit.collider = reinterpret_cast<Collider*>(&hit);
        EXPECT_FALSE(Manager().Raycast(ray, c.distance, hit, kAllLayers));
        EXPECT_EQ(nullptr, hit.collider);
        EXPECT_FALSE(Manager().RaycastTest(ray, c.distance, kAllLayers));
        EXPECT_TRUE(Manager().RaycastAll(ray, c.distance, kAllLayers).empty());
        // Both capsule ends are the origin, so this sweeps a sphere of radius 0.5 with the same
        // bad input.
        EXPECT_FALSE(Manager().CapsuleCast(c.origin, c.origin, 0.5f, c.direction, c.distance, hit, kAllLayers));
        EXPECT_TRUE(Manager().CapsuleCastAll(c.origin, c.origin, 0.5f, c.direction, c.distance, kAllLayers).empty());
    }
    // The spheres and the capsule start at the centre of the target, so a usable radius would find
    // it; an empty answer can only come from the radius being refused.
    for (float radius : {-1.0f, kNaN, kInfinity})
    {
        EXPECT_TRUE(Manager().OverlapSphere({0.0f, 0.0f, 0.0f}, radius, kAllLayers).empty()) << radius;
        EXPECT_FALSE(Manager().CheckSphere({0.0f, 0.0f, 0.0f}, radius, kAllLayers)) << radius;
        EXPECT_FALSE(Manager().CheckCapsule({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, radius, kAllLayers)) << radius;
    }
    // Bad input is answered quietly: none of the calls above may log anything.
    EXPECT_TRUE(m_Log->s_Entries.empty());
}

TEST_F(PhysicsQueryTest, RaycastAllReportsEachStackedBoxAndSkipsTriggersWhenAsked)
{
    StackThreeBoxes();
    BoxCollider& trigger = StaticBox("Trigger", {0.0f, 8.0f, 0.0f});
    trigger.SetIsTrigger(true);
    const Ray ray = {{0.0f, 10.0f, 0.0f}, kDown};

    std::vector<std::string> names;
    for (const RaycastHit& hit : Manager().RaycastAll(ray, kInfinity, kAllLayers))
        names.push_back(NameOf(hit));
    // Sorted by name, because the test doesn't depend on the order in which the hits are returned.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"High", "Low", "Middle", "Trigger"}), names);

    Manager().SetRaycastsHitTriggers(false);
    // The setting reaches shapes made before it changed only when they are made again.
    trigger.SetIsTrigger(false);
    trigger.SetIsTrigger(true);
    names.clear();
    for (const RaycastHit& hit : Manager().RaycastAll(ray, kInfinity, kAllLayers))
    {
        names.push_back(NameOf(hit));
        EXPECT_NEAR(10.0f - hit.point.y, hit.distance, 1e-4f);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"High", "Low", "Middle"}), names);
    RaycastHit hit;
    // The trigger's top at y = 8.5 is nearer than High's at 5.5, so getting High shows that the
    // single-hit query skips triggers too.
    ASSERT_TRUE(Manager().Raycast(ray, kInfinity, hit, kAllLayers));
    EXPECT_EQ("High", NameOf(hit));

    // A second query starts from an empty list.
    EXPECT_EQ(1u, Manager().RaycastAll({{0.0f, 2.0f, 0.0f}, kDown}, kInfinity, kAllLayers).size());
}

TEST_F(PhysicsQueryTest, CapsuleCastsSweepTheWholeCapsule)
{
    // The wall's near face is at x = 9.5 and its top at y = 5. The third row's capsule reaches
    // down to 6 - 0.5 = 5.5 and so clears it; the last row needs 8.5 units but gets 8.
    StaticBox("Wall", {10.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 10.0f});
    StaticBox("Far", {0.0f, 0.0f, 2000.0f});
    const struct
    {
        Vector3f point1, point2;
        float radius, distance;
        bool hit;
        float expected;
    } cases[] = {
        // A sphere (the points coincide): the wall's face at 9.5 less the radius.
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, kInfinity, true, 8.5f},
        // A capsule whose upper end reaches past the wall's top still hits its face.
        {{0.0f, 3.0f, 0.0f}, {0.0f, 7.0f, 0.0f}, 0.5f, kInfinity, true, 9.0f},
        // Entirely above the wall.
        {{0.0f, 6.0f, 0.0f}, {0.0f, 8.0f, 0.0f}, 0.5f, kInfinity, false, 0.0f},
        // Not far enough.
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 8.0f, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        RaycastHit hit;
        ASSERT_EQ(c.hit, Manager().CapsuleCast(c.point1, c.point2, c.radius, kRight, c.distance, hit, kAllLayers)) << c.point2.y;
        // The far box lies well off to the side of these casts, so one entry is the most a row can
        // return.
        const auto& all = Manager().CapsuleCastAll(c.point1, c.point2, c.radius, kRight, c.distance, kAllLayers);
        ASSERT_EQ(c.hit ? 1u : 0u, all.size());
        if (!c.hit)
            continue;
        EXPECT_EQ("Wall", NameOf(hit));
        EXPECT_NEAR(c.expected, hit.distance, 0.02f) << c.point2.y;
        EXPECT_NEAR(c.expected, all[0].distance, 0.02f);
        EXPECT_VECTOR_NEAR(Vector3f({-1.0f, 0.0f, 0.0f}), hit.normal, 1e-3f);
        EXPECT_EQ(0.0f, hit.uv.x);
    }
    // An infinite cast reaches far-away colliders.
    RaycastHit far;
    ASSERT_TRUE(Manager().CapsuleCast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.5f, {0.0f, 0.0f, 1.0f}, kInfinity, far, kAllLayers));
    // The face is at 2000 - 0.5 = 1999.5, and the sphere touches it one radius earlier, at 1999.
    EXPECT_NEAR(1999.0f, far.distance, 0.05f);
}

// The box ends at 1 on each axis. A sphere of radius 1 at y = 1.8 reaches down to 0.8 and
// overlaps; at y = 2.2 it stops at 1.2 and misses. At x = 2.5 a radius of 1.6 spans 0.9 to 4.1,
// touching both the box and the ball, whose near side is at 4.
TEST_F(PhysicsQueryTest, OverlapsTestTheShapeNotJustItsBounds)
{
    StaticBox("Box", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 2);
    GameObject& ball = MakeObject("Ball", {5.0f, 0.0f, 0.0f}, false);
    Add<SphereCollider>(ball).SetRadius(1.0f);
    const Vector3f nearCorner = {1.6f, 1.6f, 1.6f}; // 1.04 from the box's corner, inside its bounds grown by 1
    const struct
    {
        Vector3f center;
        float radius;
        int mask;
        std::vector<std::string> found;
    } cases[] = {
        {{0.0f, 1.8f, 0.0f}, 1.0f, kAllLayers, {"Box"}},
        {{0.0f, 1.8f, 0.0f}, 1.0f, ~(1 << 2), {}},
        {{0.0f, 2.2f, 0.0f}, 1.0f, kAllLayers, {}},
        {nearCorner, 1.0f, kAllLayers, {}},
        {nearCorner, 1.1f, kAllLayers, {"Box"}},
        {{2.5f, 0.0f, 0.0f}, 1.6f, kAllLayers, {"Box", "Ball"}},
        {{2.5f, 5.0f, 0.0f}, 1.6f, kAllLayers, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> names;
        for (Collider* collider : Manager().OverlapSphere(c.center, c.radius, c.mask))
            names.push_back(collider->GetGameObject().GetName());
        // Descending order, to match the table, which lists "Box" before "Ball".
        std::sort(names.begin(), names.end(), std::greater<std::string>());
        EXPECT_EQ(c.found, names) << c.center.x << " " << c.center.y << " r " << c.radius;
        EXPECT_EQ(!c.found.empty(), Manager().CheckSphere(c.center, c.radius, c.mask)) << c.center.x << " " << c.center.y;
    }
    // A capsule reaching from above the box down into it.
    EXPECT_TRUE(Manager().CheckCapsule({0.0f, 5.0f, 0.0f}, {0.0f, 1.5f, 0.0f}, 0.6f, kAllLayers));
    // The lower end reaches 2.0 - 0.6 = 1.4, above the box's top at 1; the capsule before it
    // reached 0.9.
    EXPECT_FALSE(Manager().CheckCapsule({0.0f, 5.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, 0.6f, kAllLayers));
}

// Front stands between the ray and Back and would win a scene-wide query. Asking Back directly
// must ignore it and give 9.5, the way to Back's own top at y = 0.5.
TEST_F(PhysicsQueryTest, ColliderRaycastAsksOnlyThatCollider)
{
    StaticBox("Front", {0.0f, 5.0f, 0.0f});
    BoxCollider& back = StaticBox("Back", {0.0f, 0.0f, 0.0f});
    const Ray ray = {{0.0f, 10.0f, 0.0f}, kDown};
    RaycastHit hit;
    ASSERT_TRUE(back.Raycast(ray, kInfinity, hit));
    EXPECT_EQ(&back, hit.collider);
    EXPECT_NEAR(9.5f, hit.distance, 1e-4f);
    EXPECT_FALSE(back.Raycast(ray, 9.0f, hit));
    EXPECT_FALSE(back.Raycast({{3.0f, 10.0f, 0.0f}, kDown}, kInfinity, hit));
}

// A sweep's distance is set by whichever shape touches first. Upwards the child's sphere ends at
// 2.5 and the ceiling starts at 5.5, giving 3; the body's own box alone would travel 5. Sideways
// the box's face at 0.5 meets the wall at 4.5, giving 4.
TEST_F(PhysicsQueryTest, BodySweepsMoveEverySolidShapeOfTheBody)
{
    Rigidbody& body = MakeBody("Mover", {0.0f, 0.0f, 0.0f});
    body.SetUseGravity(false);
    Add<BoxCollider>(body.GetGameObject());
    // A second, offset shape on a child leads the sweep upwards.
    GameObject& child = MakeObject("Child", {0.0f, 2.0f, 0.0f}, false);
    Parent(child, body.GetGameObject());
    Add<SphereCollider>(child).SetRadius(0.5f);
    StaticBox("Wall", {5.0f, 0.0f, 0.0f});
    StaticBox("Ceiling", {0.0f, 6.0f, 0.0f});
    StaticBox("Shelf", {0.0f, 2.0f, 6.0f});

    const struct
    {
        Vector3f direction;
        const char* first;
        float distance;
        size_t all;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, "Wall", 4.0f, 1},
        {{2.0f, 0.0f, 0.0f}, "Wall", 4.0f, 1},
        {{0.0f, 1.0f, 0.0f}, "Ceiling", 3.0f, 1},
        // Only the child's sphere is in line with the shelf.
        {{0.0f, 0.0f, 1.0f}, "Shelf", 5.0f, 1},
        {{-1.0f, 0.0f, 0.0f}, "none", 0.0f, 0},
    };
    for (const auto& c : cases)
    {
        RaycastHit hit;
        // Normalised first, so the row with length 2 must give the same distance as the unit one.
        const bool found = body.SweepTest(Normalize(c.direction), kInfinity, hit);
        EXPECT_EQ(std::string(c.first), NameOf(hit)) << c.first;
        EXPECT_EQ(c.all != 0, found);
        if (found)
        {
            EXPECT_NEAR(c.distance, hit.distance, 0.05f) << c.first;
        }
        // The ceiling row expects one entry although both shapes of the body would run into it.
        EXPECT_EQ(c.all, body.SweepTestAll(Normalize(c.direction), kInfinity).size()) << c.first;
    }
    RaycastHit hit;
    EXPECT_FALSE(body.SweepTest({1.0f, 0.0f, 0.0f}, 3.0f, hit));
    // A zero direction can't be swept; it counts as a miss and leaves no collider in the hit.
    EXPECT_FALSE(body.SweepTest({0.0f, 0.0f, 0.0f}, kInfinity, hit));
    EXPECT_EQ(nullptr, hit.collider);
}

TEST_F(PhysicsQueryTest, SegmentBatchesNameTheirSegmentsAndSkipTriggers)
{
    BoxCollider& ground = StaticBox("Ground", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
    StaticBox("Trigger", {0.0f, 2.0f, 0.0f}).SetIsTrigger(true);
    Rigidbody& body = MakeBody("Crate", {10.0f, 2.0f, 0.0f});
    body.SetUseGravity(false);
    BoxCollider& crate = Add<BoxCollider>(body.GetGameObject());

    IRaycast* raycast = GetRaycastInterface();
    ASSERT_NE(nullptr, raycast);
    const RaycastSegment segments[] = {
        {0, {0.0f, 5.0f, 0.0f}, {0.0f, -5.0f, 0.0f}},   // through the trigger onto the ground
        {1, {3.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},    // zero length
        {2, {3.0f, 5.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},    // ends above the ground
        {3, {10.0f, 5.0f, 0.0f}, {10.0f, -5.0f, 0.0f}}, // the crate first
    };
    SegmentBatchHit results[4];
    // Hits are packed at the front of the results and the count is returned. Segments 1 and 2
    // miss, so segment 3 lands in slot 1, and its index field is what ties it back to its segment.
    ASSERT_EQ(2, raycast->BatchIntersectSegments(segments, 4, results, kAllLayers, false));
    EXPECT_EQ(0, results[0].index);
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 0.0f, 0.0f}), results[0].hit.point, 1e-4f);
    EXPECT_EQ(ground.GetInstanceID(), results[0].hit.colliderInstanceID);
    // A collider without a body reports its own ID in the body's field as well.
    EXPECT_EQ(ground.GetInstanceID(), results[0].hit.rigidbodyInstanceID);
    EXPECT_EQ(3, results[1].index);
    // The crate is centred at y = 2, so its top is at 2.5.
    EXPECT_NEAR(2.5f, results[1].hit.point.y, 1e-4f);
    EXPECT_EQ(crate.GetInstanceID(), results[1].hit.colliderInstanceID);
    EXPECT_EQ(body.GetInstanceID(), results[1].hit.rigidbodyInstanceID);

    // Static shapes only: the crate's segment reaches the ground under it.
    ASSERT_EQ(2, raycast->BatchIntersectSegments(segments, 4, results, kAllLayers, true));
    EXPECT_EQ(3, results[1].index);
    EXPECT_EQ(ground.GetInstanceID(), results[1].hit.colliderInstanceID);
    EXPECT_EQ(0, raycast->BatchIntersectSegments(segments, 4, results, 1 << 9, false));

    RaycastHitRecord single;
    ASSERT_TRUE(raycast->Raycast({{10.0f, 5.0f, 0.0f}, kDown}, kInfinity, kAllLayers, single));
    EXPECT_EQ(body.GetInstanceID(), single.rigidbodyInstanceID);
}

// The world force of 4 on a mass of 2 gives 2 along x, and the relative force of 2 gives 1 along
// z, as the body isn't turned. Gravity is off so that nothing else adds velocity.
TEST_F(PhysicsQueryTest, ConstantForcePushesItsBodyOrLogsEveryStepWithoutOne)
{
    Rigidbody& body = MakeBody("Pushed", {0.0f, 0.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetMass(2.0f);
    ConstantForce& push = Add<ConstantForce>(body.GetGameObject());
    push.m_Force = {4.0f, 0.0f, 0.0f};
    push.m_RelativeForce = {0.0f, 0.0f, 2.0f};
    const float dt = Time().GetFixedDeltaTime();
    const int steps = 10;
    for (int i = 0; i < steps; ++i)
        FixedFrame();
    // a = F / m in each direction, integrated velocity first.
    EXPECT_VECTOR_NEAR(Vector3f({2.0f * dt * steps, 0.0f, 1.0f * dt * steps}), body.GetVelocity(), 1e-4f);
    // Each step moves the body by the velocity just updated, so the steps add up as 1 + 2 + ... +
    // 10 = 55, or 110 dt² in x. Moving before updating the velocity would give 45 instead.
    EXPECT_NEAR(2.0f * dt * dt * steps * (steps + 1) / 2.0f, body.GetPosition().x, 1e-4f);

    // A kinematic body still counts as present, so the force must not log an error for it.
    body.SetIsKinematic(true);
    FixedFrame();
    EXPECT_TRUE(m_Log->s_Entries.empty());

    GameObject& lonely = MakeObject("Lonely", {0.0f, 0.0f, 0.0f}, false);
    ConstantForce& orphan = Add<ConstantForce>(lonely);
    for (int i = 0; i < 3; ++i)
        FixedFrame();
    // One error for each fixed frame, three in all, compared letter for letter with the logged
    // text.
    EXPECT_EQ(std::vector<std::string>(3, "ConstantForce requires a Rigidbody component, but non is present."), LoggedErrors());
    ClearLog();
    // Disabling the component stops its updates and with them the errors; the log was cleared
    // first so that old entries don't count.
    orphan.SetEnabled(false);
    FixedFrame();
    EXPECT_TRUE(LoggedErrors().empty());
}
