/*
 * Checks how 2D colliders become Box2D fixtures: which body they land on, what shape and material
 * they get, which pairs touch, and how bad sizes or stored values are handled. The tests build
 * small scenes through the shared fixture's helpers, change a Transform, setter or hierarchy, and
 * read the resulting b2Fixture, its shape or its body directly. Most checks on shape and ownership
 * come straight after the change, without a Step, so they also require that fixtures are rebuilt
 * at once. Contacts are different: they are looked up in the world after a Step.
 */
#include "Physics2DTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/PhysicsMaterial2D.h"
#include "Physics2D/Rigidbody2D.h"

#include "Foundation/Math/Quaternion.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/LocalBounds.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

namespace
{

// The body-space vertices of the collider's only polygon fixture, sorted.
std::vector<std::pair<float, float>> Corners(Collider2D& collider)
{
    std::vector<std::pair<float, float>> corners;
    // The cast is unchecked and front() needs an element, so this may be called only for a
    // collider that has a fixture with a polygon shape, such as a box that is enabled and not in
    // error.
    const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(collider.GetFixtures().front()->GetShape());
    // Rounding to a thousandth absorbs the float error of rotation and scale, so the tests can
    // compare whole corner lists with exact equality.
    for (int i = 0; i < shape.m_count; ++i)
        corners.push_back({std::round(shape.m_vertices[i].x * 1000.0f) / 1000.0f, std::round(shape.m_vertices[i].y * 1000.0f) / 1000.0f});
    // The library picks its own starting vertex when it builds a polygon. Sorting by x and then y
    // makes the expected lists independent of that.
    std::sort(corners.begin(), corners.end());
    return corners;
}

float RadiusOf(Collider2D& collider)
{
    // For a circle shape m_radius is the circle's radius with the Transform's scale already
    // applied, not the value given to SetRadius. A collider without a fixture must not be passed
    // here.
    return collider.GetFixtures().front()->GetShape()->m_radius;
}

b2Body* BodyUnder(Collider2D& collider)
{
    // Null means that the collider has no fixture at all. One without a Rigidbody2D still yields a
    // body here, the shared ground body.
    return collider.GetFixtures().empty() ? nullptr : collider.GetFixtures().front()->GetBody();
}

// Whether the two colliders touch after the last step: a touching contact of the world, or a
// sensor pair of non-dynamic bodies that the manager found.
bool Touching(Collider2D& a, Collider2D& b)
{
    // The world's list also holds contacts whose bounding boxes merely overlap, which is why
    // IsTouching is asked as well.
    for (b2Contact* contact = GetPhysics2DWorld()->GetContactList(); contact != nullptr; contact = contact->GetNext())
    {
        // Each fixture's user data carries the address of its collider. Which of the two becomes
        // fixture A is up to the library, so both orders are compared.
        Collider2D* first = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
        Collider2D* second = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
        if (contact->IsTouching() && ((first == &a && second == &b) || (first == &b && second == &a)))
            return true;
    }
    for (const ColliderPairKey& pair : GetPhysics2DManager()->GetTouchingSensorPairs())
        if (pair == ColliderPairKey(&a, &b))
            return true;
    return false;
}

// Stands in for the lookup of a renderer's or mesh's local box. It answers for objects named
// "Rendered" with centre (0.5, 1) and half extents (2, 3), and returns false for others, which
// leaves a new collider at its defaults.
bool FitToOwner(GameObject& gameObject, AABB& bounds)
{
    if (std::string(gameObject.GetName()) != "Rendered")
        return false;
    bounds = {{0.5f, 1.0f, 0.0f}, {2.0f, 3.0f, 1.0f}};
    return true;
}
} // namespace

TEST_F(Physics2DTest, ChildCollidersWeldIntoTheAncestorsBodyWithTheirOffsetRotationAndScale)
{
    GameObject& parent = MakeObject("Body", {10.0f, 0.0f, 0.0f}, true);
    GameObject& child = MakeObject("Child", {12.0f, 1.0f, 0.0f});
    Parent(child, parent);
    TransformOf(child).SetLocalScale({2.0f, 3.0f, 1.0f});
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    Rigidbody2D& body = *parent.GetComponent<Rigidbody2D>();
    EXPECT_EQ(&body, box.GetAttachedRigidbody());
    EXPECT_EQ(body.GetBody(), BodyUnder(box));
    // In body space the child sits at (12, 1) - (10, 0) = (2, 1). The unit box scaled by (2, 3)
    // has half extents 1 and 1.5, so x runs from 1 to 3 and y from -0.5 to 2.5.
    const std::vector<std::pair<float, float>> expected = {{1.0f, -0.5f}, {1.0f, 2.5f}, {3.0f, -0.5f}, {3.0f, 2.5f}};
    EXPECT_EQ(expected, Corners(box));

    // Turned by 90 degrees about z: a general quadrilateral in body space.
    TransformOf(child).SetLocalRotation(EulerToQuaternion({0.0f, 0.0f, 1.5707964f}));
    // The quarter turn swaps the half extents around the same centre (2, 1): x is 2 ± 1.5 and y is
    // 1 ± 1. No Step comes before the check, so the Transform change itself has to rebuild the
    // fixture.
    const std::vector<std::pair<float, float>> turned = {{0.5f, 0.0f}, {0.5f, 2.0f}, {3.5f, 0.0f}, {3.5f, 2.0f}};
    EXPECT_EQ(turned, Corners(box));

    // It moves with the body.
    body.SetVelocity({0.0f, 1.0f});
    Step(5);
    // The box has no centre offset, so its bounds must be centred on the child's Transform, which
    // moves along with the parent's body.
    EXPECT_NEAR(box.GetBounds().m_Center.y, TransformOf(child).GetPosition().y, 1e-4f);
}

TEST_F(Physics2DTest, CollidersWithoutABodyAreOnTheGroundBody)
{
    GameObject& object = MakeObject("Ground", {3.0f, 0.0f, 0.0f});
    TransformOf(object).SetLocalScale({2.0f, 3.0f, 1.0f});
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody());
    EXPECT_EQ(GetPhysics2DGroundBody(), BodyUnder(box));
    // On the ground body the vertices are world coordinates: 3 ± 1 in x and 0 ± 1.5 in y. The
    // object's position is therefore baked into the shape, unlike that of a collider on its own
    // body.
    const std::vector<std::pair<float, float>> expected = {{2.0f, -1.5f}, {2.0f, 1.5f}, {4.0f, -1.5f}, {4.0f, 1.5f}};
    EXPECT_EQ(expected, Corners(box));
    const AABB bounds = box.GetBounds();
    EXPECT_NEAR(1.0f, bounds.m_Extent.x, 1e-5f);
    EXPECT_NEAR(1.5f, bounds.m_Extent.y, 1e-5f);
    // Moving the Transform rebuilds the shape where it now is.
    TransformOf(object).SetPosition({0.0f, 5.0f, 0.0f});
    EXPECT_NEAR(5.0f, box.GetBounds().m_Center.y, 1e-5f);
}

TEST_F(Physics2DTest, CirclesScaleByTheLargerAxis)
{
    // The default radius 0.5 is multiplied by the larger absolute value of the x and y scales: 0.5
    // * 2 = 1, and 0.5 * |-3| = 1.5. The z scale does not count, or the last case would give 0.5;
    // instead the radius stops at a floor of 0.0001, and the circle keeps its fixture.
    const struct
    {
        Vector3f scale;
        float radius;
    } cases[] = {{{2.0f, 0.5f, 1.0f}, 1.0f}, {{-3.0f, 1.0f, 1.0f}, 1.5f}, {{0.0f, 0.0f, 1.0f}, 0.0001f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.radius);
        GameObject& object = MakeObject("Circle", {0.0f, 0.0f, 0.0f}, true);
        TransformOf(object).SetLocalScale(c.scale);
        CircleCollider2D& circle = Add<CircleCollider2D>(object);
        ASSERT_EQ(1, circle.GetShapeCount());
        EXPECT_FLOAT_EQ(c.radius, RadiusOf(circle));
        EXPECT_FALSE(circle.GetErrorState());
    }
}

TEST_F(Physics2DTest, DegenerateBoxesAreInErrorWithoutAFixture)
{
    // Corners closer than the weld distance merge, so a box of 0.04 collapses while one of 0.06
    // survives. A negative size is first raised to a tiny positive one, which then collapses in
    // the same way.
    const struct
    {
        const char* name;
        Vector2f size;
        Vector3f scale;
        bool error;
    } cases[] = {
        {"0.04 box", {0.04f, 0.04f}, {1.0f, 1.0f, 1.0f}, true},
        {"0.06 box", {0.06f, 0.06f}, {1.0f, 1.0f, 1.0f}, false},
        {"flattened by its scale", {1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, true},
        {"negative size raised", {-1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, true},
        {"beyond the float range", {1.0e30f, 1.0e30f}, {1.0f, 1.0f, 1.0f}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& object = MakeObject("Box", {0.0f, 0.0f, 0.0f}, true);
        TransformOf(object).SetLocalScale(c.scale);
        BoxCollider2D& box = Add<BoxCollider2D>(object);
        box.SetSize(c.size);
        EXPECT_EQ(c.error, box.GetErrorState());
        EXPECT_EQ(c.error ? 0 : 1, box.GetShapeCount());
        if (c.error)
        {
            // A point at the Transform.
            EXPECT_EQ(0.0f, box.GetBounds().m_Extent.x);
        }
    }
    // Degenerate boxes go into the error state silently, even the one of 1e30. The message checked
    // in the next test belongs to shapes that are valid polygons but too large for the library's
    // mass data.
    EXPECT_TRUE(LoggedErrors().empty());
}

// A shape whose mass or inertia the library cannot hold in floats (it would stop the process on
// its own check) is left out with a message, on a body or on the ground, set by a script or in a
// contact handler; made small again it gets its fixture back. Large shapes it can hold keep theirs.
TEST_F(Physics2DTest, ShapesTooLargeForTheLibraryAreLeftOutWithAMessage)
{
    const char* kTooLarge = "is too large for the physics world";
    // The limits follow from the largest float, about 3.4e38. A circle's inertia contains the
    // square of its centre's distance: 1.9e19 squared is 3.6e38 and overflows, 1e12 squared does
    // not. A box's inertia grows with the fourth power of its side: 1e13 gives about 1e52, while
    // 1e8 gives about 1e32 and fits.
    const struct
    {
        const char* name;
        bool circle, withBody;
        Vector2f value; // the box's size or the circle's centre
        float scale;
        bool fits;
    } cases[] = {
        {"circle centred at 1.9e19", true, true, {1.9e19f, 0}, 1, false},
        {"circle centred at 1e30", true, true, {1e30f, 0}, 1, false},
        {"circle at 1 under a scale of 1e20", true, true, {1, 0}, 1e20f, false},
        {"box of 1e13", false, true, {1e13f, 1e13f}, 1, false},
        {"box of 1e19", false, true, {1e19f, 1e19f}, 1, false},
        {"box of 1e13 on the ground", false, false, {1e13f, 1e13f}, 1, false},
        {"circle centred at 1e12", true, true, {1e12f, 0}, 1, true},
        {"box of 1e6", false, true, {1e6f, 1e6f}, 1, true},
        {"box of 1e8 on the ground", false, false, {1e8f, 1e8f}, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs an empty log, or an earlier case's message would count for this one. The
        // reset comes first because a plain assignment would construct the new capture while the
        // old one still exists.
        m_Log.reset();
        m_Log = std::make_unique<LogCapture>();
        GameObject& object = MakeObject("Big", {0, 0, 0}, c.withBody);
        TransformOf(object).SetLocalScale({c.scale, c.scale, 1});
        Collider2D* collider;
        if (c.circle)
        {
            CircleCollider2D& circle = Add<CircleCollider2D>(object);
            circle.SetCenter(c.value);
            collider = &circle;
        }
        else
        {
            BoxCollider2D& box = Add<BoxCollider2D>(object);
            box.SetSize(c.value);
            collider = &box;
        }
        // Stepping with the shape in place shows that the library accepts what was kept, not just
        // that a fixture could be created.
        Step(3);
        EXPECT_EQ(c.fits ? 1 : 0, collider->GetShapeCount());
        EXPECT_EQ(!c.fits, collider->GetErrorState());
        EXPECT_EQ(!c.fits, LoggedError(kTooLarge));
        TransformOf(object).SetLocalScale({1, 1, 1});
        if (c.circle)
            static_cast<CircleCollider2D*>(collider)->SetCenter({0, 0});
        else
            static_cast<BoxCollider2D*>(collider)->SetSize({1, 1});
        EXPECT_EQ(1, collider->GetShapeCount()) << "made small again";
        EXPECT_FALSE(collider->GetErrorState());
        // Every case builds its object at the origin, so a leftover one would overlap the next
        // case's object and take part in its steps.
        DestroyGameObjectHierarchy(object);
    }

    // A box that grows tenfold with every contact message it gets: once too large it has no
    // shape, so nothing touches it any more and it stops growing.
    m_Log.reset();
    m_Log = std::make_unique<LogCapture>();
    GameObject& ground = MakeObject("Ground", {0, -2, 0});
    Add<BoxCollider2D>(ground).SetSize({100, 1});
    GameObject& grower = MakeObject("Grower", {0, 0, 0}, true);
    BoxCollider2D& box = Add<BoxCollider2D>(grower);
    // The size is changed from inside the contact message, while the step's contacts are being
    // reported. Starting at 1, ten messages bring the side to 1e10, whose fourth power is beyond a
    // float.
    Add<ContactRecorder2D>(grower).onMessage = [&](const char*) { box.SetSize(box.GetSize() * 10.0f); };
    Step(200);
    EXPECT_EQ(0, box.GetShapeCount());
    EXPECT_TRUE(LoggedError(kTooLarge));
}

TEST_F(Physics2DTest, PolygonValidityWeldsAndNeedsArea)
{
    // A polygon needs three to eight points, and an area after welding. In "welded corner" the
    // last two points are 0.04 apart and merge, leaving a triangle. In "inner point dropped" (1,
    // 1) lies inside the hull of the other four, so a concave outline is accepted as its convex
    // hull.
    const struct
    {
        const char* name;
        std::vector<Vector2f> points;
        int hullSize; // 0: invalid
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4},
        {"two points", {{0, 0}, {1, 0}}, 0},
        {"nine points", std::vector<Vector2f>(9, Vector2f{0, 0}), 0},
        {"welded corner", {{0, 0}, {1, 0}, {1, 1}, {1.04f, 1.0f}}, 3},
        {"inner point dropped", {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, 4},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, 0},
        {"a NaN corner", {{0, 0}, {1, 0}, {kNaN, 1}}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Vector2f> hull;
        EXPECT_EQ(c.hullSize != 0, IsValidPolygon2D(c.points.data(), int(c.points.size()), &hull));
        if (c.hullSize != 0)
            EXPECT_EQ(size_t(c.hullSize), hull.size());
    }
}

TEST_F(Physics2DTest, SettersRebuildOnlyOnChange)
{
    BoxCollider2D& box = Add<BoxCollider2D>(MakeObject("Box", {0.0f, 0.0f, 0.0f}, true));
    // The fixture's address serves as the sign of a rebuild: setting the default size 1 x 1 again
    // must leave the same fixture in place.
    b2Fixture* first = box.GetFixtures().front();
    box.SetSize({1.0f, 1.0f});
    EXPECT_EQ(first, box.GetFixtures().front());
    box.SetSize({2.0f, 1.0f});
    EXPECT_NEAR(1.0f, box.GetBounds().m_Extent.x, 1e-5f);
    box.SetSize({kNaN, 1.0f});
    EXPECT_EQ(2.0f, box.GetSize().x) << "a non-finite size is ignored";

    // A circle's radius set while it is disabled waits for it to be enabled.
    CircleCollider2D& circle = Add<CircleCollider2D>(MakeObject("Circle", {5.0f, 0.0f, 0.0f}, true));
    circle.SetEnabled(false);
    EXPECT_EQ(0, circle.GetShapeCount());
    circle.SetRadius(2.0f);
    EXPECT_EQ(0, circle.GetShapeCount());
    circle.SetEnabled(true);
    EXPECT_FLOAT_EQ(2.0f, RadiusOf(circle));
    // An infinite radius is clamped to 1000000, whereas a NaN size on the box above is ignored and
    // keeps the previous value.
    circle.SetRadius(kInfinity);
    EXPECT_FLOAT_EQ(1000000.0f, RadiusOf(circle));
}

TEST_F(Physics2DTest, CollidersMoveBetweenBodiesAsBodiesComeAndGo)
{
    // The middle object starts without a body, so the circle has to search past its direct parent
    // to find one two levels up.
    GameObject& grandparent = MakeObject("Grandparent", {0.0f, 0.0f, 0.0f}, true);
    GameObject& parent = MakeObject("Parent", {0.0f, 0.0f, 0.0f});
    GameObject& child = MakeObject("Child", {0.0f, 0.0f, 0.0f});
    Parent(parent, grandparent);
    Parent(child, parent);
    CircleCollider2D& circle = Add<CircleCollider2D>(child);
    Rigidbody2D& outer = *grandparent.GetComponent<Rigidbody2D>();
    EXPECT_EQ(&outer, circle.GetAttachedRigidbody());

    // A body added nearer takes the collider.
    Rigidbody2D& inner = Add<Rigidbody2D>(parent);
    EXPECT_EQ(&inner, circle.GetAttachedRigidbody());
    // The mass is the Rigidbody2D's own 1 and does not come from the circle's area, which is about
    // 0.785 for radius 0.5.
    EXPECT_FLOAT_EQ(1.0f, inner.GetBody()->GetMass());
    // Destroying only that body gives it back to the next ancestor.
    DestroyObjectWithChecks(&inner, false);
    EXPECT_EQ(&outer, circle.GetAttachedRigidbody());
    // And without any body it is on the ground.
    DestroyObjectWithChecks(&outer, false);
    EXPECT_EQ(GetPhysics2DGroundBody(), BodyUnder(circle));

    // Deactivating a body's game object destroys the fixtures below it.
    Add<Rigidbody2D>(grandparent);
    EXPECT_NE(nullptr, circle.GetAttachedRigidbody());
    grandparent.Deactivate();
    EXPECT_EQ(0, circle.GetShapeCount());
    grandparent.Activate();
    EXPECT_EQ(grandparent.GetComponent<Rigidbody2D>(), circle.GetAttachedRigidbody());

    // Re-parenting under another body moves it too.
    GameObject& other = MakeObject("Other", {4.0f, 0.0f, 0.0f}, true);
    Parent(child, other);
    EXPECT_EQ(other.GetComponent<Rigidbody2D>(), circle.GetAttachedRigidbody());
}

TEST_F(Physics2DTest, AddedCollidersFitTheOwnersLocalBox)
{
    // The function is installed globally and consulted when a collider is added, so it has to be
    // set before the Add calls.
    SetRendererOrMeshLocalAABBFunction(&FitToOwner);
    BoxCollider2D& box = Add<BoxCollider2D>(MakeObject("Rendered", {0.0f, 0.0f, 0.0f}));
    // The box takes twice the half extents: 2 * 2 = 4 and 2 * 3 = 6.
    EXPECT_EQ(4.0f, box.GetSize().x);
    EXPECT_EQ(6.0f, box.GetSize().y);
    EXPECT_EQ(0.5f, box.GetCenter().x);
    CircleCollider2D& circle = Add<CircleCollider2D>(MakeObject("Rendered", {0.0f, 0.0f, 0.0f}));
    // A circle takes the larger of the x and y half extents, 3, so that it spans the longer side
    // of the local box.
    EXPECT_EQ(3.0f, circle.GetRadius());
    EXPECT_EQ(1.0f, circle.GetCenter().y);
    BoxCollider2D& plain = Add<BoxCollider2D>(MakeObject("Empty", {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(1.0f, plain.GetSize().x);
    CircleCollider2D& round = Add<CircleCollider2D>(MakeObject("Empty", {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(0.5f, round.GetRadius());
    // Removed again so that colliders added by later tests keep their default size. The checks
    // above are EXPECT and not ASSERT, so a failure among them still reaches this line.
    SetRendererOrMeshLocalAABBFunction(nullptr);
}

TEST_F(Physics2DTest, PairsTouchByBodyTypesTriggersAndEnabledState)
{
    enum Kind { kStatic, kKinematic, kDynamic };
    // The table amounts to one rule: a pair touches if either side is dynamic, or if one side is a
    // trigger and at least one is kinematic. Two static colliders never touch, trigger or not.
    const struct
    {
        const char* name;
        Kind a;
        bool aTrigger;
        Kind b;
        bool bTrigger;
        bool touch;
    } cases[] = {
        {"static, static trigger", kStatic, false, kStatic, true, false},
        {"kinematic trigger, static", kKinematic, true, kStatic, false, true},
        {"kinematic, static", kKinematic, false, kStatic, false, false},
        {"kinematic, kinematic", kKinematic, false, kKinematic, false, false},
        {"kinematic trigger, kinematic trigger", kKinematic, true, kKinematic, true, true},
        {"kinematic, kinematic trigger", kKinematic, false, kKinematic, true, true},
        {"dynamic, static", kDynamic, false, kStatic, false, true},
        {"dynamic, kinematic", kDynamic, false, kKinematic, false, true},
        {"dynamic trigger, static", kDynamic, true, kStatic, false, true},
        {"dynamic, dynamic", kDynamic, false, kDynamic, false, true},
    };
    // Without gravity the dynamic boxes do not fall out of the overlap they are created in.
    Settings().SetGravity({0.0f, 0.0f});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto make = [&](Kind kind, bool trigger, float x) -> BoxCollider2D& {
            GameObject& object = MakeObject("Party", {x, 0.0f, 0.0f}, kind != kStatic);
            if (kind == kKinematic)
                object.GetComponent<Rigidbody2D>()->SetIsKinematic(true);
            BoxCollider2D& box = Add<BoxCollider2D>(object);
            box.SetIsTrigger(trigger);
            return box;
        };
        // The index of the case, taken from the address of c, puts each pair 100 units from the
        // last, so earlier pairs cannot interfere. That needs c to be a reference into the array.
        // Within a pair, unit boxes 0.5 apart overlap by half.
        BoxCollider2D& a = make(c.a, c.aTrigger, 100.0f * float(&c - cases));
        BoxCollider2D& b = make(c.b, c.bTrigger, 100.0f * float(&c - cases) + 0.5f);
        Step();
        EXPECT_EQ(c.touch, Touching(a, b));
        // A disabled collider touches nothing.
        a.SetEnabled(false);
        // Disabling has already removed the fixtures, so Refilter must also cope with a collider
        // that has none.
        a.Refilter();
        Step();
        EXPECT_FALSE(Touching(a, b));
    }
}

TEST_F(Physics2DTest, IgnoredPairsAndLayersStopContacts)
{
    Settings().SetGravity({0.0f, 0.0f});
    GameObject& left = MakeObject("Left", {0.0f, 0.0f, 0.0f}, true);
    GameObject& right = MakeObject("Right", {0.5f, 0.0f, 0.0f});
    BoxCollider2D& a = Add<BoxCollider2D>(left);
    BoxCollider2D& b = Add<BoxCollider2D>(right);
    Step();
    ASSERT_TRUE(Touching(a, b));
    Physics2DManager& manager = *GetPhysics2DManager();
    manager.IgnoreCollision(&a, &b, true);
    // Asked with the arguments swapped, because an ignored pair has no order.
    EXPECT_TRUE(manager.GetIgnoreCollision(&b, &a));
    Step();
    EXPECT_FALSE(Touching(a, b));
    // The same collider twice and null do nothing.
    manager.IgnoreCollision(&a, &a, true);
    manager.IgnoreCollision(&a, nullptr, true);
    EXPECT_FALSE(manager.GetIgnoreCollision(&a, &a));
    // Deactivating a collider's game object forgets its ignored pairs.
    right.Deactivate();
    right.Activate();
    EXPECT_FALSE(manager.GetIgnoreCollision(&a, &b));
    Step();
    EXPECT_TRUE(Touching(a, b));

    // Layers that do not collide.
    left.SetLayer(8);
    right.SetLayer(9);
    Settings().IgnoreLayerCollision(8, 9, true);
    // The contact between the two boxes already exists, and Box2D applies its filter again only to
    // contacts flagged for it. Refilter sets that flag, and the next step drops the contact.
    a.Refilter();
    Step();
    EXPECT_FALSE(Touching(a, b));
}

TEST_F(Physics2DTest, MaterialsFallBackToTheDefaultAndThenToFixedValues)
{
    BoxCollider2D& box = Add<BoxCollider2D>(MakeObject("Box", {0.0f, 0.0f, 0.0f}, true));
    // With neither a shared nor a default material, friction is 0.4 and restitution 0.
    EXPECT_FLOAT_EQ(0.4f, box.GetFixtures().front()->GetFriction());
    EXPECT_FLOAT_EQ(0.0f, box.GetFixtures().front()->GetRestitution());
    PhysicsMaterial2D& fallback = *CreateObjectFromCode<PhysicsMaterial2D>(kDidCreateFromCode);
    fallback.SetFriction(0.9f);
    Settings().SetDefaultMaterial(PPtr<PhysicsMaterial2D>(&fallback));
    PhysicsMaterial2D& bouncy = *CreateObjectFromCode<PhysicsMaterial2D>(kDidCreateFromCode);
    bouncy.SetBounciness(0.8f);
    // Materials are read when fixtures are built, so each size change in this test is there to
    // force a rebuild. The new size must differ from the current one, since setting the same size
    // does nothing.
    box.SetSize({2.0f, 2.0f});
    EXPECT_FLOAT_EQ(0.9f, box.GetFixtures().front()->GetFriction());
    // A shared material reaches the fixtures when they are built again.
    box.SetSharedMaterial(PPtr<PhysicsMaterial2D>(&bouncy));
    // Still the old value: assigning the material alone does not touch the existing fixture.
    EXPECT_FLOAT_EQ(0.0f, box.GetFixtures().front()->GetRestitution());
    box.SetSize({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(0.8f, box.GetFixtures().front()->GetRestitution());
    // A destroyed material falls back again.
    DestroyObjectWithChecks(&bouncy, false);
    box.SetSize({2.0f, 2.0f});
    EXPECT_FLOAT_EQ(0.9f, box.GetFixtures().front()->GetFriction());
}

// A level written by our writer: a disc with a body above a static ledge, with stored values
// that need repair on two spare objects.
TEST_F(Physics2DTest, ALoadedDiscDropsOntoItsLedgeAndBadStoredValuesAreRepaired)
{
    GameObject& disc = MakeObject("Disc", {0.0f, 2.0f, 0.0f}, true);
    Add<CircleCollider2D>(disc).SetRadius(0.5f);
    GameObject& ledge = MakeObject("Ledge", {0.0f, 0.0f, 0.0f});
    Add<BoxCollider2D>(ledge).SetSize({4.0f, 0.5f});
    GameObject& spare = MakeObject("Spare", {8.0f, 0.0f, 0.0f}, true);
    Add<BoxCollider2D>(spare);
    Add<CircleCollider2D>(spare);

    SerializedFileWriter writer;
    int32_t localID = 1;
    for (GameObject* object : {&disc, &ledge})
        AddGameObjectToLevel(writer, *object, localID);
    // The spare's game object and Transform are written normally. Its other three components go
    // through the patching lambda below, which continues the same run of local IDs.
    writer.AddObject(&spare, localID++);
    writer.AddObject(spare.GetComponent<Transform>(), localID++);
    // Stored faults: NaN mass and interpolation 7 on the body, an infinite box size with a NaN
    // centre, a NaN radius.
    auto patched = [&](Object& object, size_t fromEnd, std::vector<std::pair<size_t, uint32_t>> words) {
        // The ID mapped here must be the one the raw bytes are added under, so localID advances
        // only in the AddRawObject call.
        writer.MapExternalObject(object.GetInstanceID(), 0, localID);
        std::vector<uint8_t> bytes = writer.WriteObjectData(object);
        // Positions count back from the end of the object's data, so they depend on the layout of
        // its last fields. A field added at the end of one of these classes shifts them, and
        // fromEnd has to grow with it.
        for (const auto& [offset, word] : words)
            std::memcpy(&bytes[bytes.size() - fromEnd + offset], &word, 4);
        writer.AddRawObject(localID++, object.GetClassID(), bytes);
    };
    uint32_t nan, inf;
    std::memcpy(&nan, &kNaN, 4);
    std::memcpy(&inf, &kInfinity, 4);
    // The second word covers four bytes at once. In little-endian order 0x00070000 puts the 7 in
    // the third of them, 18 bytes into the last 24, and writes zero to its neighbours.
    patched(*spare.GetComponent<Rigidbody2D>(), 24, {{0, nan}, {16, 0x00070000u}});
    // The last 16 bytes are the size followed by the centre, so the patch hits the x of each and
    // leaves both y values as they were.
    patched(*spare.GetComponent<BoxCollider2D>(), 16, {{0, inf}, {8, nan}});
    patched(*spare.GetComponent<CircleCollider2D>(), 12, {{0, nan}});
    const std::string folder = MakeTemporaryFolder("orbel-physics2d-");
    ASSERT_TRUE(writer.WriteToFile(folder + "/level1"));
    // The originals go before the level is read, so the disc that falls later meets the loaded
    // ledge alone.
    for (GameObject* object : {&disc, &ledge, &spare})
        DestroyGameObjectHierarchy(*object);

    std::map<std::string, GameObject*> loaded;
    for (Object* object : ReadLevelFile(folder + "/level1"))
        if (object->GetClassID() == GameObject::kClassID)
            loaded[static_cast<GameObject*>(object)->GetName()] = static_cast<GameObject*>(object);
    std::filesystem::remove_all(folder);
    // This has to stop the test on failure: operator[] on a missing name would insert a null
    // pointer, which the next lines dereference.
    ASSERT_EQ(3u, loaded.size());
    Rigidbody2D& body = *loaded["Disc"]->GetComponent<Rigidbody2D>();
    ASSERT_NE(nullptr, body.GetBody());
    EXPECT_EQ(&body, loaded["Disc"]->GetComponent<CircleCollider2D>()->GetAttachedRigidbody());
    // The steps must cover the fall of 1.25, from y = 2 to 0.75, and then the time at rest that
    // Box2D wants before it lets a body sleep.
    Step(200);
    // On the ledge's top (0.25) by the radius, within the library's slop.
    EXPECT_NEAR(0.75f, TransformOf(*loaded["Disc"]).GetPosition().y, 0.02f);
    EXPECT_TRUE(body.IsSleeping());

    Rigidbody2D& spareBody = *loaded["Spare"]->GetComponent<Rigidbody2D>();
    // Repairs differ by field: a NaN mass or radius becomes the minimum 0.0001, while an
    // interpolation out of range, an infinite size and a NaN centre return to their defaults.
    EXPECT_EQ(0.0001f, spareBody.GetMass());
    EXPECT_EQ(0, spareBody.GetInterpolation());
    BoxCollider2D& box = *loaded["Spare"]->GetComponent<BoxCollider2D>();
    EXPECT_EQ(1.0f, box.GetSize().x);
    EXPECT_EQ(0.0f, box.GetCenter().x);
    EXPECT_EQ(1, box.GetShapeCount());
    EXPECT_EQ(0.0001f, loaded["Spare"]->GetComponent<CircleCollider2D>()->GetRadius());
    // The spare body has been through the same 200 steps, so a NaN left in its mass or shapes
    // would have shown up in its position by now.
    EXPECT_TRUE(std::isfinite(spareBody.GetPosition().y));
}
