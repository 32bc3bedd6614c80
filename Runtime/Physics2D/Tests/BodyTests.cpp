/*
 * Drives Rigidbody2D through its component interface and checks the result on three levels: the
 * component's own getters, the b2Body underneath and the Transform that gets written. Reading the
 * b2Body directly matters where the two differ on purpose, as during a pending move. Most tests
 * make an object, set it up, call Step or Frame and compare poses worked out from velocity times
 * the 0.02 s step. The Interpolation2DTest cases go through Frame instead, because what the
 * Transform shows there depends on the frame's time between steps as well as on the body's pose.
 */
#include "Physics2DTestSupport.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/Rigidbody2D.h"

#include "Foundation/Math/Quaternion.h"
#include "Scene/AnimatorMoveData.h"
#include "Scene/DestroyObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "TestSupport/SceneRuntime.h"

#include <box2d/box2d.h>

#include <cmath>

namespace
{
// Dereferences the component without a check, so the object must already have a Rigidbody2D, which
// MakeObject adds when its last argument is true.
Rigidbody2D& BodyOf(GameObject& gameObject)
{
    return *gameObject.GetComponent<Rigidbody2D>();
}

// A body that no gravity pulls.
Rigidbody2D& Weightless(GameObject& gameObject)
{
    Rigidbody2D& body = BodyOf(gameObject);
    // With no gravity the motion follows from the velocities a test sets, so expected poses are
    // plain products such as 1 unit/s x 0.02 s = 0.02.
    body.SetGravityScale(0.0f);
    return body;
}
} // namespace

TEST_F(Physics2DTest, MassFollowsTheComponentAndInertiaTheShapes)
{
    GameObject& object = MakeObject("Box", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody2D& body = BodyOf(object);
    body.SetMass(5.0f);
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    EXPECT_FLOAT_EQ(5.0f, body.GetBody()->GetMass());
    // A 1 x 1 box of mass 5 about its centre: 5 (1 + 1) / 12, independently of the skin.
    const float inertia = body.GetInertia();
    EXPECT_NEAR(5.0f * 2.0f / 12.0f, inertia, 0.02f);
    // Inertia grows with the square of the size at constant mass: 5 (4 + 4) / 12 = 3.33 against
    // 0.83 before, hence the factor 4 below.
    box.SetSize({2.0f, 2.0f});
    EXPECT_FLOAT_EQ(5.0f, body.GetBody()->GetMass());
    EXPECT_NEAR(4.0f * inertia, body.GetInertia(), 1e-4f);

    // A second collider moves the centre but not the mass.
    BoxCollider2D& side = Add<BoxCollider2D>(object);
    // The new box keeps its 1 x 1 size, so the centre is weighted by area: (4 x 0 + 1 x 4) / 5 =
    // 0.8. The 5 in the expected 4 / 5 is the total area, not the mass, which happens to be 5 too.
    side.SetCenter({4.0f, 0.0f});
    EXPECT_FLOAT_EQ(5.0f, body.GetBody()->GetMass());
    EXPECT_NEAR(4.0f / 5.0f, body.GetCenterOfMass().x, 1e-4f);
    // Removing it brings the centre back.
    DestroyObjectWithChecks(&side, false);
    EXPECT_NEAR(0.0f, body.GetCenterOfMass().x, 1e-5f);
    EXPECT_FLOAT_EQ(5.0f, body.GetBody()->GetMass());
}

TEST_F(Physics2DTest, FixedAngleInertiaOverridesAndBodiesWithoutShapes)
{
    GameObject& object = MakeObject("Fixed", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody2D& body = BodyOf(object);
    Add<CircleCollider2D>(object);
    // A fixed angle shows as inertia 0, and neither an impulse (mode 1) nor a step force (mode 0)
    // may turn the body, so the rotation is compared exactly.
    body.SetFixedAngle(true);
    EXPECT_EQ(0.0f, body.GetInertia());
    body.AddTorque(10.0f, 1);
    body.AddTorque(10.0f, 0);
    Step();
    EXPECT_EQ(0.0f, body.GetRotation());
    // An explicit inertia is reported even while the angle is fixed.
    body.SetInertia(3.0f);
    EXPECT_EQ(3.0f, body.GetInertia());

    // Without a shape the body has its mass and inertia 1.
    Rigidbody2D& bare = BodyOf(MakeObject("Bare", {5.0f, 0.0f, 0.0f}, true));
    EXPECT_FLOAT_EQ(1.0f, bare.GetBody()->GetMass());
    EXPECT_FLOAT_EQ(1.0f, bare.GetInertia());

    // An inertia set before there is a body has no effect.
    GameObject& inactive = MakeObject("Later", {9.0f, 0.0f, 0.0f});
    // Deactivated before the component is added, so that SetInertia runs while there is no body;
    // Activate then creates it.
    inactive.Deactivate();
    Rigidbody2D& later = Add<Rigidbody2D>(inactive);
    later.SetInertia(7.0f);
    inactive.Activate();
    Add<BoxCollider2D>(inactive);
    // The box yields its own inertia instead, about 1 x (1 + 1) / 12 = 0.17 for the default mass
    // of 1.
    EXPECT_NE(7.0f, later.GetInertia());
}

TEST_F(Physics2DTest, ATinyShapesInertiaCountsAsNone)
{
    // A circle of the least radius far from the body origin: its inertia about the centre
    // rounds away to nothing; the body still gets a usable inertia and no library check trips.
    GameObject& object = MakeObject("Speck", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody2D& body = BodyOf(object);
    body.SetMass(1000000.0f);
    CircleCollider2D& circle = Add<CircleCollider2D>(object);
    circle.SetRadius(0.0001f);
    circle.SetCenter({50000.0f, 0.0f});
    // b2Body reports inertia about the body origin, so the mass times the squared distance, 1e6 x
    // 50000² = 2.5e15, is taken off to leave the part about the centre. The circle's own share, m
    // r² / 2 = 0.005, is lost at that magnitude, where neighbouring floats lie more than 2e8
    // apart. The check therefore only rules out a clearly negative remainder.
    EXPECT_GT(body.GetBody()->GetInertia() - body.GetBody()->GetMass() * 50000.0f * 50000.0f, -1.0f);
    Step();
    EXPECT_TRUE(std::isfinite(body.GetRotation()));
}

TEST_F(Physics2DTest, MovePositionDrivesByVelocityAndRestoresItAfterTheStep)
{
    Rigidbody2D& body = BodyOf(MakeObject("Mover", {0.0f, 0.0f, 0.0f}, true));
    body.SetDrag(0.5f);
    body.SetVelocity({0.0f, 3.0f});
    // The target is (1, 0). Covering 1 unit in one 0.02 s step takes 1 / 0.02 = 50 units/s, which
    // the b2Body carries until the step is done while the component still reports the saved
    // velocity.
    body.MovePosition({1.0f, 3.0f * 0.0f});
    // A script sees the velocity the body will have after the move.
    EXPECT_EQ(3.0f, body.GetVelocity().y);
    EXPECT_EQ(50.0f, body.GetBody()->GetLinearVelocity().x);
    // Gravity and damping are off for the move, since either would change the driving velocity
    // during the step and make the body miss its target.
    EXPECT_EQ(0.0f, body.GetBody()->GetGravityScale());
    EXPECT_EQ(0.0f, body.GetBody()->GetLinearDamping());
    Step();
    EXPECT_NEAR(1.0f, body.GetPosition().x, 1e-5f);
    EXPECT_EQ(0.0f, body.GetBody()->GetLinearVelocity().x);
    // Exactly 3 again: the saved velocity comes back untouched by the gravity and drag of the step
    // it sat out.
    EXPECT_EQ(3.0f, body.GetBody()->GetLinearVelocity().y);
    EXPECT_EQ(1.0f, body.GetBody()->GetGravityScale());
    EXPECT_EQ(0.5f, body.GetBody()->GetLinearDamping());
}

// The difference is wrapped to the nearer direction: from 350 to 10 it is -340, which becomes +20,
// driven at 20 / 0.02 = 1000 degrees/s.
TEST_F(Physics2DTest, MoveRotationTurnsTheShortWayRound)
{
    const struct
    {
        float from, to, turn;
    } cases[] = {{350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 90.0f, 90.0f}, {-170.0f, 170.0f, -20.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.from);
        Rigidbody2D& body = Weightless(MakeObject("Turner", {0.0f, 0.0f, 0.0f}, true));
        body.SetAngularDrag(0.0f);
        body.SetRotation(c.from);
        body.MoveRotation(c.to);
        EXPECT_NEAR(c.turn / 0.02f, body.GetBody()->GetAngularVelocity() * 57.29578f, 0.05f);
        Step();
        // The body's angle is not wrapped back into one turn: 350 to 10 ends at 370, and -170 to
        // 170 ends at -190.
        EXPECT_NEAR(c.from + c.turn, body.GetRotation(), 1e-3f);
        EXPECT_EQ(0.0f, body.GetAngularVelocity());
        EXPECT_EQ(0.0f, body.GetBody()->GetAngularDamping());
        EXPECT_TRUE(body.GetBody()->GetAngularDamping() == body.GetAngularDrag());
    }
}

TEST_F(Physics2DTest, KinematicStopsAtOnceAndDynamicDoesNotRestoreTheVelocity)
{
    Rigidbody2D& body = Weightless(MakeObject("Switch", {0.0f, 0.0f, 0.0f}, true));
    body.SetVelocity({4.0f, 0.0f});
    // The velocity is cleared by the switch itself, with no step in between, and is not kept for
    // the switch back.
    body.SetIsKinematic(true);
    EXPECT_EQ(0.0f, body.GetVelocity().x);
    body.SetIsKinematic(false);
    EXPECT_EQ(0.0f, body.GetVelocity().x);
}

TEST_F(Physics2DTest, SleepingModesAtCreationAndLater)
{
    GameObject& object = MakeObject("Asleep", {0.0f, 0.0f, 0.0f});
    object.Deactivate();
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    body.SetSleepMode(Rigidbody2D::kStartAsleep);
    // The sleep mode is applied when the body is created. The object is inactive, so no body
    // exists yet, and creating it by hand after SetSleepMode lets the mode count.
    body.CreateBody();
    EXPECT_TRUE(body.IsSleeping());
    Rigidbody2D& awake = BodyOf(MakeObject("Awake", {3.0f, 0.0f, 0.0f}, true));
    // This body already exists, so the new mode leaves it awake.
    awake.SetSleepMode(Rigidbody2D::kStartAsleep);
    EXPECT_FALSE(awake.IsSleeping());
}

// Moving a parent Transform carries its children along, so a child written before its parent would
// be dragged off its body's pose by the parent's 0.2 units. Parents first lets the child's own
// write have the last word.
TEST_F(Physics2DTest, StepWritesPosesParentsFirstAndKeepsOtherAngles)
{
    GameObject& parent = MakeObject("Parent", {0.0f, 0.0f, 5.0f}, true);
    GameObject& child = MakeObject("Child", {1.0f, 0.0f, 5.0f}, true);
    Parent(child, parent);
    Weightless(parent).SetVelocity({1.0f, 0.0f});
    Rigidbody2D& childBody = Weightless(child);
    childBody.SetVelocity({0.0f, 2.0f});
    // A tilt about x, which the 2D pose does not cover. The step must replace only x, y and the
    // rotation about z, leaving this angle and z = 5 as they were.
    TransformOf(parent).SetRotation(EulerToQuaternion({0.3f, 0.0f, 0.0f}));
    Step(10);
    // The child's world pose is its own body's pose, whatever its parent did.
    EXPECT_NEAR(childBody.GetPosition().x, TransformOf(child).GetPosition().x, 1e-4f);
    EXPECT_NEAR(childBody.GetPosition().y, TransformOf(child).GetPosition().y, 1e-4f);
    EXPECT_NEAR(1.0f, childBody.GetPosition().x, 1e-4f);
    // Ten steps of 0.02 s at 1 unit/s.
    EXPECT_NEAR(0.2f, TransformOf(parent).GetPosition().x, 1e-4f);
    EXPECT_EQ(5.0f, TransformOf(parent).GetPosition().z);
    EXPECT_NEAR(0.3f, QuaternionToEuler(TransformOf(parent).GetRotation()).x, 1e-4f);
}

TEST_F(Physics2DTest, ANonFiniteBodyPoseIsResetBeforeItIsWritten)
{
    GameObject& object = MakeObject("Lost", {2.0f, 2.0f, 0.0f}, true);
    Rigidbody2D& body = BodyOf(object);
    // Set on the b2Body itself, so the bad pose is first met when the step comes to write the
    // Transform.
    body.GetBody()->SetTransform({kNaN, 1.0f}, 0.0f);
    Step();
    EXPECT_TRUE(std::isfinite(TransformOf(object).GetPosition().x));
    // x returns to 0 and not to the starting 2, so the reset does not recover the last good
    // position.
    EXPECT_NEAR(0.0f, TransformOf(object).GetPosition().x, 1e-3f);
}

TEST_F(Physics2DTest, ScriptMovedTransformsTeleportBodies)
{
    GameObject& object = MakeObject("Moved", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody2D& body = Weightless(object);
    // The body follows during the call, as the reads below come without a step. The z of 1 has no
    // counterpart in the body.
    TransformOf(object).SetPosition({3.0f, 4.0f, 1.0f});
    EXPECT_EQ(3.0f, body.GetPosition().x);
    EXPECT_EQ(4.0f, body.GetPosition().y);
    TransformOf(object).SetRotation(EulerToQuaternion({0.0f, 0.0f, 0.5f}));
    EXPECT_NEAR(0.5f * 57.29578f, body.GetRotation(), 1e-3f);
    // Values far out of range are clamped.
    TransformOf(object).SetPosition({1.0e9f, 0.0f, 0.0f});
    EXPECT_EQ(1000000.0f, body.GetPosition().x);
}

TEST_F(Physics2DTest, AnimatorRootMotionMovesAKinematicBody)
{
    GameObject& object = MakeObject("Animated", {1.0f, 1.0f, 0.0f}, true);
    Rigidbody2D& body = BodyOf(object);
    body.SetIsKinematic(true);
    // The first two values are the motion since the last pose, not a target: 1 + 0.5 = 1.5 and 1 -
    // 0.25 = 0.75. The receiver sets the final flag, and the pose changes without a step.
    AnimatorMoveData record = {{0.5f, -0.25f, 0.0f}, EulerToQuaternion({0.0f, 0.0f, 0.2f}), 1.0f, false};
    MessageData data(kMessageParamAnimatorMove, reinterpret_cast<intptr_t>(&record));
    object.SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
    EXPECT_TRUE(record.hasBeenHandled);
    EXPECT_NEAR(1.5f, body.GetPosition().x, 1e-6f);
    EXPECT_NEAR(0.75f, body.GetPosition().y, 1e-6f);
    EXPECT_NEAR(0.2f * 57.29578f, body.GetRotation(), 1e-3f);
}

// Frames on a fixed step of 0.02 s.
class Interpolation2DTest : public Physics2DTest
{
};

TEST_F(Interpolation2DTest, InterpolatedBodySitsBetweenThePosesOfTheLastStep)
{
    GameObject& object = MakeObject("Smooth", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody2D& body = Weightless(object);
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    body.SetVelocity({1.0f, 0.0f});
    Frame(0.0);                // files the body in the interpolation list
    // Frame returns how many fixed steps it ran.
    ASSERT_EQ(1, Frame(0.02)); // records its previous pose
    ASSERT_TRUE(body.HasPreviousPose());
    const float before = body.GetPreviousPosition().x;
    const float after = body.GetPosition().x;
    ASSERT_NEAR(0.02f, after - before, 1e-6f);
    EXPECT_NEAR(before, TransformOf(object).GetPosition().x, 1e-6f) << "exactly at the step: the previous pose";
    ASSERT_EQ(0, Frame(0.03)); // halfway to the next step
    EXPECT_NEAR(before + 0.5f * (after - before), TransformOf(object).GetPosition().x, 1e-5f);
    // The fraction would be (0.05 - 0.02) / 0.02 = 1.5; it is held at 1, so an interpolated body
    // never runs past its current pose.
    Frame(0.05, false); // more than a step later, no step ran: the current pose
    EXPECT_NEAR(after, TransformOf(object).GetPosition().x, 1e-6f);
}

TEST_F(Interpolation2DTest, ExtrapolatedBodyRunsAheadAlongItsVelocities)
{
    GameObject& object = MakeObject("Ahead", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody2D& body = Weightless(object);
    // Damping would slow the spin below 90 degrees/s and spoil the expected angle.
    body.SetAngularDrag(0.0f);
    body.SetInterpolation(Rigidbody2D::kExtrapolate);
    body.SetVelocity({2.0f, 0.0f});
    body.SetAngularVelocity(90.0f);
    Frame(0.0);
    Frame(0.02);
    const float x = body.GetPosition().x;
    const float angle = body.GetRotation();
    // 0.01 s past the step: 2 x 0.01 = 0.02 units and 90 x 0.01 = 0.9 degrees ahead of the body's
    // own pose.
    Frame(0.03, false);
    EXPECT_NEAR(x + 0.02f, TransformOf(object).GetPosition().x, 1e-5f);
    EXPECT_NEAR(angle + 0.9f, QuaternionToEuler(TransformOf(object).GetRotation()).z * 57.29578f, 1e-3f);
}

TEST_F(Interpolation2DTest, InterpolationAfterHoursStillFindsTheFractionOfAStep)
{
    GameObject& object = MakeObject("Late", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody2D& body = Weightless(object);
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    body.SetVelocity({1.0f, 0.0f});
    // Ten hours in: floats of the two times are 0.004 s apart at best.
    const double start = 36000.0;
    Frame(start);
    Frame(start + 0.02);
    const float before = body.GetPreviousPosition().x;
    const float after = body.GetPosition().x;
    // 0.005 s past the step is a quarter of it. Taken between floats, that difference could only
    // come out as a multiple of about 0.004, so the subtraction has to happen in double before any
    // narrowing.
    Frame(start + 0.025, false);
    EXPECT_NEAR(before + 0.25f * (after - before), TransformOf(object).GetPosition().x, 1e-5f);
}

TEST_F(Interpolation2DTest, ModeChangesWaitForTheListToBeRebuilt)
{
    GameObject& object = MakeObject("Plain", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody2D& body = Weightless(object);
    body.SetVelocity({1.0f, 0.0f});
    Frame(0.0);
    Frame(0.02);
    // Changing the mode does not file the body by itself; until the list is rebuilt the Transform
    // keeps showing the body's current pose.
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    Frame(0.04);
    Frame(0.05, false);
    EXPECT_NEAR(body.GetPosition().x, TransformOf(object).GetPosition().x, 1e-6f) << "not in the list yet";
    // Another body's arrival rebuilds the list.
    MakeObject("Newcomer", {9.0f, 0.0f, 0.0f}, true);
    Frame(0.06);
    Frame(0.08);
    Frame(0.09, false);
    // Halfway between steps an interpolated Transform trails the body by 0.5 x 0.02 = 0.01, well
    // over the 0.001 asked for.
    EXPECT_LT(TransformOf(object).GetPosition().x, body.GetPosition().x - 0.001f);
}

TEST_F(Interpolation2DTest, ATransformSetBackToTheWrittenPoseTeleportsOnlyWithoutInterpolation)
{
    const struct
    {
        int mode;
        bool teleports;
    } cases[] = {{Rigidbody2D::kInterpolate, false}, {Rigidbody2D::kExtrapolate, true}, {Rigidbody2D::kNoInterpolation, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Each case gets a fresh runtime, so no body of the previous one remains and its frame
        // times can start from 0 again.
        StopPhysics2DRuntime();
        StartPhysics2DRuntime();
        GameObject& object = MakeObject("Shown", {0.0f, 0.0f, 0.0f}, true);
        Rigidbody2D& body = Weightless(object);
        body.SetInterpolation(c.mode);
        body.SetVelocity({1.0f, 0.0f});
        Frame(0.0);
        Frame(0.02);
        // Within 0.0001 of what the step last wrote.
        const Vector3f written = TransformOf(object).GetPosition();
        const float before = body.GetPosition().x;
        // Half the tolerance, yet large enough to change the body's x when it is taken over.
        TransformOf(object).SetPosition({written.x + 0.00005f, written.y, written.z});
        EXPECT_EQ(c.teleports, body.GetPosition().x != before);
    }
}

// The player's shutdown destroys each game object whole, its components one after another with
// its Transform first: the body's colliders then go with it, rather than moving onto the static
// ground body through the Transform already gone.
TEST_F(Physics2DTest, AnObjectDestroyedComponentByComponentTakesItsCollidersWithItsBody)
{
    GameObject& ledge = MakeObject("Ledge", {0.0f, 0.0f, 0.0f});
    Add<BoxCollider2D>(ledge);
    GameObject& disc = MakeObject("Disc", {0.0f, 2.0f, 0.0f}, true);
    Add<CircleCollider2D>(disc);
    b2World& world = *GetPhysics2DWorld();
    const int bodies = world.GetBodyCount();
    // A precondition: only with the Transform first in the list is it gone by the time the body
    // and collider are destroyed.
    ASSERT_EQ(disc.GetComponentClassIDAtIndex(0), Transform::kClassID);

    DestroyGameObjectAndComponents(disc);

    // Just the disc's body has gone; the ledge has none of its own, its box being attached to the
    // ground body.
    EXPECT_EQ(bodies - 1, world.GetBodyCount());
    int groundFixtures = 0;
    // Had the circle moved over when its body was released, the count would be 2.
    for (b2Fixture* fixture = GetPhysics2DGroundBody()->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        ++groundFixtures;
    EXPECT_EQ(1, groundFixtures) << "only the ledge's box stays on the ground body";
    // Stepping on makes the world run without the destroyed components, which would expose
    // anything still referring to them.
    Step(5);
}
