#include "Physics2DTestSupport.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Rigidbody2D.h"

#include <string>

namespace
{
// A body of mass 2 at (2, 1) with no shape (so inertia 1) that no gravity pulls.
Rigidbody2D& FreeBody(GameObject& gameObject)
{
    Rigidbody2D& body = *gameObject.GetComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetMass(2.0f);
    return body;
}

const float kFixedStep = 0.02f;
const float kDegreesPerRadian = 57.29578f;
} // namespace

// Forces act over the next step (velocity += F / m * dt), impulses at once (velocity += J / m), on
// dynamic bodies only; relative forces turn with the body, forces off the centre turn it too.
TEST_F(Physics2DTest, ForcesAndImpulsesChangeTheVelocitiesByTheirMode)
{
    struct Case
    {
        const char* name;
        bool kinematic;
        float rotation;
        int op; // 0 AddForce, 1 AddRelativeForce, 2 AddForceAtPosition (1 right of the centre), 3 AddTorque
        Vector2f force;
        int mode;
        bool step;
        Vector2f velocity;
        float angularVelocity; // radians per second
    };
    const Case cases[] = {
        {"force", false, 0, 0, {4, 0}, 0, true, {4 / 2.0f * kFixedStep, 0}, 0},
        {"impulse", false, 0, 0, {4, 0}, 1, false, {2, 0}, 0},
        {"any other mode is an impulse", false, 0, 0, {4, 0}, 7, false, {2, 0}, 0},
        {"relative impulse on a body turned 90 degrees", false, 90, 1, {4, 0}, 1, false, {0, 2}, 0},
        {"impulse off the centre", false, 0, 2, {0, 4}, 1, false, {0, 2}, 4},
        // The angular drag of 0.05 takes a thousandth off over the step.
        {"force off the centre", false, 0, 2, {0, 4}, 0, true, {0, 4 / 2.0f * kFixedStep}, 4 * kFixedStep / (1 + kFixedStep * 0.05f)},
        {"torque impulse", false, 0, 3, {3, 0}, 1, false, {0, 0}, 3},
        {"kinematic bodies take no force", true, 0, 0, {4, 0}, 1, false, {0, 0}, 0},
        {"nor a torque", true, 0, 3, {3, 0}, 1, false, {0, 0}, 0},
        {"nor a NaN force", false, 0, 0, {kNaN, 0}, 1, false, {0, 0}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Rigidbody2D& body = FreeBody(MakeObject("Body", {2, 1, 0}, true));
        body.SetIsKinematic(c.kinematic);
        body.SetRotation(c.rotation);
        body.SetSleeping(true);
        switch (c.op)
        {
        case 0: body.AddForce(c.force, c.mode); break;
        case 1: body.AddRelativeForce(c.force, c.mode); break;
        case 2: body.AddForceAtPosition(c.force, {3, 1}, c.mode); break;
        default: body.AddTorque(c.force.x, c.mode); break;
        }
        if (c.step)
            Step();
        EXPECT_NEAR(body.GetVelocity().x, c.velocity.x, 1e-5f);
        EXPECT_NEAR(body.GetVelocity().y, c.velocity.y, 1e-5f);
        EXPECT_NEAR(body.GetAngularVelocity(), c.angularVelocity * kDegreesPerRadian, 1e-3f);
        // A body given a force or an impulse is awake.
        if (!c.kinematic && c.force.x == c.force.x)
            EXPECT_FALSE(body.IsSleeping());
    }
}

// Points, vectors and the velocities of the body's material between world and body space, for a
// body at (1, 1) turned 90 degrees and spinning at 90 degrees a second.
TEST_F(Physics2DTest, PointsAndVectorsConvertBetweenWorldAndBodySpace)
{
    Rigidbody2D& body = FreeBody(MakeObject("Body", {1, 1, 0}, true));
    body.SetRotation(90);
    body.SetAngularVelocity(90);
    const float omega = 90 / kDegreesPerRadian;
    struct Case
    {
        const char* name;
        Vector2f got, expected;
    };
    const Case cases[] = {
        {"world point to the body", body.GetPoint({1, 2}), {1, 0}},
        {"body point to the world", body.GetRelativePoint({1, 0}), {1, 2}},
        {"world vector to the body", body.GetVector({0, 1}), {1, 0}},
        {"body vector to the world", body.GetRelativeVector({1, 0}), {0, 1}},
        // One above the centre, turning anticlockwise: moving to -x at omega.
        {"velocity at a world point", body.GetPointVelocity({1, 2}), {-omega, 0}},
        {"velocity at a body point", body.GetRelativePointVelocity({1, 0}), {-omega, 0}},
        {"world centre of mass", body.GetWorldCenterOfMass(), {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(c.got.y, c.expected.y, 1e-5f);
    }
}

// A body taken out of the simulation leaves the world's queries until it is put back.
TEST_F(Physics2DTest, AnUnsimulatedBodyIsGoneFromTheQueries)
{
    GameObject& object = MakeObject("Body", {0, 0, 0}, true);
    Rigidbody2D& body = FreeBody(object);
    Add<BoxCollider2D>(object);
    const Query2DFilter everything(-1, -kInfinity, kInfinity);
    ASSERT_TRUE(body.IsSimulated());
    EXPECT_NE(GetPhysics2DManager()->OverlapPoint({0.2f, 0.2f}, everything), nullptr);
    body.SetSimulated(false);
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_EQ(GetPhysics2DManager()->OverlapPoint({0.2f, 0.2f}, everything), nullptr);
    body.SetSimulated(true);
    EXPECT_NE(GetPhysics2DManager()->OverlapPoint({0.2f, 0.2f}, everything), nullptr);
}
