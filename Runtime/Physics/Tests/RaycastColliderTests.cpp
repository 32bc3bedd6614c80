#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/BoxCollider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/RaycastCollider.h"
#include "Physics/Rigidbody.h"

#include "Scene/Transform.h"

#include <cmath>

namespace
{
// The ends of the probe's segment as its kit capsule spans it: the box of the capsule without its
// radius, whatever the axis.
void SegmentBounds(const KitShape& shape, Vector3f& min, Vector3f& max)
{
    shape.GetWorldBounds(min, max);
    const float r = shape.GetRadius();
    min = min + Vector3f{r, r, r};
    max = max - Vector3f{r, r, r};
}
} // namespace

TEST_F(PhysicsTest, AProbeHangsFromItsCentreDownTheTransform)
{
    const float kQuarterTurn = 0.70710677f;
    const struct
    {
        const char* name;
        Vector3f scale;
        Quaternionf rotation;
        Vector3f center;
        float length;
        float kitHeight;
        Vector3f low, high; // the segment's box
    } cases[] = {
        {"plain", {1, 1, 1}, Quaternionf::identity(), {0, 0, 0}, 2.0f, 2.0f, {0, 3, 0}, {0, 5, 0}},
        {"stretched", {1, 3, 1}, Quaternionf::identity(), {0, 0, 0}, 2.0f, 6.0f, {0, -1, 0}, {0, 5, 0}},
        {"flipped", {1, -3, 1}, Quaternionf::identity(), {0, 0, 0}, 2.0f, 6.0f, {0, 5, 0}, {0, 11, 0}},
        {"raised", {1, 1, 1}, Quaternionf::identity(), {0, 1, 0}, 2.0f, 2.0f, {0, 4, 0}, {0, 6, 0}},
        // A quarter turn about z takes local -Y to world +X.
        {"turned", {1, 1, 1}, {0, 0, kQuarterTurn, kQuarterTurn}, {0, 0, 0}, 2.0f, 2.0f, {0, 5, 0}, {2, 5, 0}},
        {"no length", {1, 1, 1}, Quaternionf::identity(), {0, 0, 0}, 0.0f, 0.00001f, {0, 5, 0}, {0, 5, 0}},
    };
    for (const auto& c : cases)
    {
        GameObject& object = MakeObject(c.name, {0, 5, 0}, false);
        TransformOf(object).SetLocalScale(c.scale);
        TransformOf(object).SetLocalRotation(c.rotation);
        RaycastCollider& probe = Add<RaycastCollider>(object);
        probe.SetCenter(c.center);
        probe.SetLength(c.length);
        KitShape* shape = probe.GetShape();
        ASSERT_NE(nullptr, shape) << c.name;
        EXPECT_EQ(kKitCapsuleShape, shape->GetType());
        EXPECT_NEAR(c.kitHeight, shape->GetHeight(), 1e-6f) << c.name;
        EXPECT_FLOAT_EQ(0.00001f, shape->GetRadius()) << c.name;
        Vector3f low, high;
        SegmentBounds(*shape, low, high);
        EXPECT_VECTOR_NEAR(c.low, low, 1e-4f);
        EXPECT_VECTOR_NEAR(c.high, high, 1e-4f);
    }

    // A longer probe still hangs from its centre; a trigger made so is thicker until made anew.
    GameObject& object = MakeObject("Longer", {0, 5, 0}, false);
    RaycastCollider& probe = Add<RaycastCollider>(object);
    probe.SetLength(2.0f);
    probe.SetLength(4.0f);
    Vector3f low, high;
    SegmentBounds(*probe.GetShape(), low, high);
    EXPECT_VECTOR_NEAR(Vector3f({0, 1, 0}), low, 1e-4f);
    EXPECT_VECTOR_NEAR(Vector3f({0, 5, 0}), high, 1e-4f);
    probe.SetIsTrigger(true);
    EXPECT_FLOAT_EQ(0.00001f, probe.GetShape()->GetRadius());
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    EXPECT_FLOAT_EQ(0.05f, probe.GetShape()->GetRadius());
}

TEST_F(PhysicsTest, AProbeCarriesItsBodyWithoutChangingItsMass)
{
    BoxCollider& ground = Add<BoxCollider>(MakeObject("Ground", {0, -0.5f, 0}, false));
    ground.SetSize({10, 1, 10});
    Rigidbody& body = MakeBody("Rider", {0, 3, 0});
    BoxCollider& hull = Add<BoxCollider>(body.GetGameObject());
    hull.SetSize({0.5f, 0.5f, 0.5f});
    const float mass = body.GetMass();
    const Vector3f center = body.GetCenterOfMass();
    const Vector3f inertia = body.GetInertiaTensor();
    // The probe reaches 1.5 below the body's origin, under its box.
    GameObject& probeObject = MakeObject("Probe", {0, 3, 0}, false);
    Parent(probeObject, body.GetGameObject());
    RaycastCollider& probe = Add<RaycastCollider>(probeObject);
    probe.SetLength(1.5f);
    ASSERT_NE(nullptr, probe.GetShape());
    EXPECT_EQ(&body, probe.GetAttachedRigidbody());
    EXPECT_EQ(mass, body.GetMass());
    EXPECT_VECTOR_NEAR(center, body.GetCenterOfMass(), 1e-6f);
    EXPECT_VECTOR_NEAR(inertia, body.GetInertiaTensor(), 1e-6f);
    TransformOf(probeObject).SetLocalScale({1, 2, 1});
    EXPECT_NEAR(3.0f, probe.GetShape()->GetHeight(), 1e-6f);
    EXPECT_VECTOR_NEAR(inertia, body.GetInertiaTensor(), 1e-6f);
    TransformOf(probeObject).SetLocalScale({1, 1, 1});

    // The body (kept upright) comes to rest on the probe's tip, its box clear of the ground.
    body.SetFreezeRotation(true);
    Step(200);
    EXPECT_NEAR(1.5f, PositionOf(body.GetGameObject()).y, 0.03f);
}
