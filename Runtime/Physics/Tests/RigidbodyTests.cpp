#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsStep.h"
#include "Physics/Rigidbody.h"

#include "TestSupport/SettingsTestSupport.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <cmath>
#include <limits>

namespace
{
// A body that only moves by what a test does to it.
Rigidbody& Weightless(Rigidbody& body)
{
    body.SetUseGravity(false);
    return body;
}
} // namespace

TEST_F(PhysicsTest, FreeFallCoversHalfGTSquaredWithinTheStepError)
{
    Rigidbody& body = MakeBody("Faller", {0.0f, 10.0f, 0.0f});
    const int steps = 50;
    Step(steps);
    const float t = steps * kStep;
    // The kit integrates velocity first: after n steps y = y0 - g dt^2 n (n + 1) / 2, which
    // lies g dt t / 2 below the exact fall.
    const float stepped = 10.0f - kGravity * kStep * kStep * steps * (steps + 1) / 2.0f;
    const float exact = 10.0f - kGravity * t * t / 2.0f;
    const float y = PositionOf(body.GetGameObject()).y;
    EXPECT_NEAR(stepped, y, 1e-3f);
    EXPECT_NEAR(exact, y, kGravity * kStep * t / 2.0f + 1e-3f);
    EXPECT_NEAR(-kGravity * t, body.GetVelocity().y, 1e-3f);
    EXPECT_NEAR(y, body.GetPosition().y, 1e-6f);
}

TEST_F(PhysicsTest, DragAndAngularDragReadBackAsSetAndSlowTheBody)
{
    // The bike's values: drag 12 and angular drag 100, well outside the library's own range.
    Rigidbody& body = Weightless(MakeBody("Bike", {0.0f, 0.0f, 0.0f}));
    body.SetDrag(12.0f);
    body.SetAngularDrag(100.0f);
    EXPECT_EQ(12.0f, body.GetDrag());
    EXPECT_EQ(100.0f, body.GetAngularDrag());
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    body.SetAngularVelocity({0.0f, 0.0f, 5.0f});
    Step(3);
    // Each step divides the velocity by 1 + drag x dt.
    EXPECT_NEAR(10.0f / std::pow(1.0f + 12.0f * kStep, 3.0f), body.GetVelocity().x, 1e-4f);
    EXPECT_NEAR(5.0f / std::pow(1.0f + 100.0f * kStep, 3.0f), body.GetAngularVelocity().z, 1e-4f);
    EXPECT_EQ(12.0f, body.GetDrag());
    EXPECT_EQ(100.0f, body.GetAngularDrag());
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityByMassAndTime)
{
    const struct
    {
        int mode;
        float velocity; // after one step, force 4 along x on a 2 kg body
    } cases[] = {
        {0, 4.0f / 2.0f * kStep}, // force
        {1, 4.0f / 2.0f},         // impulse
        {2, 4.0f},                // velocity change
        {3, 4.0f / 2.0f},         // smooth impulse
        {4, 4.0f},                // smooth velocity change
        {5, 4.0f * kStep},        // acceleration
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Rigidbody& body = Weightless(MakeBody("Pushed", {0.0f, 0.0f, 0.0f}));
        body.SetMass(2.0f);
        body.Sleep();
        body.AddForce({4.0f, 0.0f, 0.0f}, c.mode);
        EXPECT_FALSE(body.IsSleeping());
        Step();
        EXPECT_NEAR(c.velocity, body.GetVelocity().x, 1e-5f);
        EXPECT_NEAR(c.velocity * kStep, PositionOf(body.GetGameObject()).x, 1e-5f);
        DestroyGameObjectHierarchy(body.GetGameObject());
    }
}

TEST_F(PhysicsTest, TorqueAndForceAtAPointTurnTheBodyByItsInertia)
{
    Rigidbody& body = Weightless(MakeBody("Turned", {0.0f, 0.0f, 0.0f}));
    body.SetMaxAngularVelocity(100.0f);
    body.SetInertiaTensor({2.0f, 2.0f, 4.0f});
    body.AddTorque({0.0f, 0.0f, 8.0f}, 1);
    EXPECT_NEAR(2.0f, body.GetAngularVelocity().z, 1e-5f);
    // An impulse of 1 along y one unit along x: linear 1 / m, angular (r x J) / I.
    body.AddForceAtPosition({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1);
    EXPECT_NEAR(1.0f, body.GetVelocity().y, 1e-5f);
    EXPECT_NEAR(2.0f + 1.0f / 4.0f, body.GetAngularVelocity().z, 1e-5f);
    EXPECT_VECTOR_NEAR(Vector3f({-2.25f, 1.0f, 0.0f}), body.GetPointVelocity({0.0f, 1.0f, 0.0f}), 1e-5f);
}

TEST_F(PhysicsTest, ForcesOnAKinematicBodyDoNothingEvenAfterItTurnsDynamic)
{
    Rigidbody& body = Weightless(MakeBody("Kinematic", {1.0f, 2.0f, 3.0f}));
    body.SetIsKinematic(true);
    for (int mode = 0; mode < 6; ++mode)
    {
        body.AddForce({5.0f, 0.0f, 0.0f}, mode);
        body.AddRelativeForce({0.0f, 5.0f, 0.0f}, mode);
        body.AddTorque({0.0f, 0.0f, 5.0f}, mode);
        body.AddRelativeTorque({5.0f, 0.0f, 0.0f}, mode);
        body.AddForceAtPosition({0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, mode);
        body.AddExplosionForce(50.0f, {0.0f, 0.0f, 0.0f}, 10.0f, 0.0f, mode);
    }
    Step();
    body.SetIsKinematic(false);
    Step(2);
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 0.0f, 0.0f}), body.GetVelocity(), 0.0f);
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 0.0f, 0.0f}), body.GetAngularVelocity(), 0.0f);
    EXPECT_VECTOR_NEAR(Vector3f({1.0f, 2.0f, 3.0f}), PositionOf(body.GetGameObject()), 1e-6f);
}

TEST_F(PhysicsTest, AParkedBodyKeepsItsVelocityAndComesBackToTheMainScene)
{
    Rigidbody& body = Weightless(MakeBody("Parked", {0.0f, 0.0f, 0.0f}));
    body.SetVelocity({3.0f, 0.0f, 0.0f});
    body.SetDrag(0.5f);
    ASSERT_TRUE(body.IsInMainScene());
    ASSERT_EQ(&Manager().GetDepthBucket(0).front()->GetOwner()->GetGameObject(), &body.GetGameObject());

    body.GetGameObject().SetActive(false);
    ASSERT_NE(nullptr, body.GetActor());
    EXPECT_FALSE(body.IsInMainScene());
    EXPECT_EQ(GetSecondScene(), &body.GetActor()->GetScene());
    EXPECT_TRUE(Manager().GetDepthBucket(0).empty());
    Step(5);
    EXPECT_EQ(3.0f, body.GetVelocity().x);

    body.GetGameObject().SetActive(true);
    EXPECT_TRUE(body.IsInMainScene());
    EXPECT_EQ(3.0f, body.GetVelocity().x);
    EXPECT_EQ(0.5f, body.GetDrag());
    EXPECT_FALSE(body.GetUseGravity());
    Step();
    EXPECT_NEAR(3.0f / (1.0f + 0.5f * kStep) * kStep, PositionOf(body.GetGameObject()).x, 1e-5f);
}

TEST_F(PhysicsTest, ConstraintsWakeOnlyWhenAFreezeIsLifted)
{
    Rigidbody& body = MakeBody("Frozen", {0.0f, 0.0f, 0.0f});
    body.SetConstraints(0xFF);
    EXPECT_EQ(0x7e, body.GetConstraints());
    body.SetConstraints(2);
    body.Sleep();
    body.SetConstraints(6);
    EXPECT_TRUE(body.IsSleeping());
    body.SetConstraints(0);
    EXPECT_FALSE(body.IsSleeping());

    // Frozen y: gravity moves nothing; frozen rotation keeps torque out.
    body.SetConstraints(4 | Rigidbody::kFreezeRotation);
    EXPECT_TRUE(body.GetFreezeRotation());
    body.AddTorque({0.0f, 0.0f, 3.0f}, 2);
    Step(3);
    EXPECT_EQ(0.0f, PositionOf(body.GetGameObject()).y);
    EXPECT_EQ(0.0f, body.GetAngularVelocity().z);
    body.SetFreezeRotation(false);
    EXPECT_EQ(4, body.GetConstraints());
}

TEST_F(PhysicsTest, StoredMassesThatAreNotPositiveBecomeTheSmallestMass)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float stored, expected;
    } cases[] = {{0.0f, 1e-7f}, {nan, 1e-7f}, {-3.0f, 1e-7f}, {2.0f, 2.0f}};
    GameObject& holder = MakeObject("Holder", {0.0f, 0.0f, 0.0f}, false);
    for (const auto& c : cases)
    {
        Rigidbody& source = *static_cast<Rigidbody*>(Object::CreateObjectOfClass(Rigidbody::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        source.Reset();
        source.SetMass(c.stored);
        const std::vector<uint8_t> bytes = WriteObjectBytes(source);
        Rigidbody& loaded = *static_cast<Rigidbody*>(Object::CreateObjectOfClass(Rigidbody::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ReadObjectBytes(bytes, loaded);
        loaded.CheckConsistency();
        holder.AddComponentInternal(&loaded);
        loaded.OnLoadedOrCreated(kDidLoadThreaded);
        EXPECT_EQ(c.expected, loaded.GetMass()) << c.stored;
        DeleteObjectNow(&source);
        holder.RemoveComponentAtIndex(holder.GetComponentIndex(&loaded));
        DeleteObjectNow(&loaded);
    }
}

TEST_F(PhysicsTest, TransformMovesTeleportDynamicBodiesAndDriveKinematicOnes)
{
    Rigidbody& dynamicBody = Weightless(MakeBody("Dynamic", {0.0f, 0.0f, 0.0f}));
    dynamicBody.GetTransform()->SetPosition({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(2.0f, dynamicBody.GetPosition().x);
    EXPECT_FALSE(dynamicBody.IsDrivenByTransform());

    Rigidbody& kinematic = Weightless(MakeBody("Kinematic", {0.0f, 0.0f, 0.0f}));
    kinematic.SetIsKinematic(true);
    kinematic.GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(kinematic.IsDrivenByTransform());
    EXPECT_EQ(1.0f, kinematic.GetPosition().y);
    // A kinematic move sweeps during the next step, with the velocity that covers it.
    kinematic.MovePosition({0.0f, 1.0f, 0.5f});
    EXPECT_FALSE(kinematic.IsDrivenByTransform());
    EXPECT_EQ(0.0f, kinematic.GetPosition().z);
    Step();
    EXPECT_NEAR(0.5f, kinematic.GetPosition().z, 1e-6f);
    EXPECT_NEAR(0.5f / kStep, kinematic.GetVelocity().z, 1e-3f);
    EXPECT_NEAR(0.5f, PositionOf(kinematic.GetGameObject()).z, 1e-6f);
}

namespace
{
double s_Now = 0.0;
double FakeNow()
{
    return s_Now;
}

// Frames of the player loop's time and physics passes on a fake clock.
class InterpolationTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        s_Now = 0.0;
        SetTimeSinceStartupSource(&FakeNow);
        Time().ResetTime();
    }
    void TearDown() override
    {
        SetTimeSinceStartupSource(nullptr);
        PhysicsTest::TearDown();
    }
    // One frame at the clock's time; the fixed steps run unless left out.
    int Frame(double now, bool runFixedSteps = true)
    {
        s_Now = now;
        TimeManager& time = Time();
        time.Update();
        int steps = 0;
        while (runFixedSteps && time.StepFixedTime())
        {
            if (steps++ == 0)
                ResetInterpolatedPoses();
            PhysicsFixedStep();
        }
        PhysicsInterpolateFrame();
        return steps;
    }
};
} // namespace

TEST_F(InterpolationTest, InterpolatedBodySitsBetweenThePosesOfTheLastStep)
{
    Rigidbody& body = Weightless(MakeBody("Smooth", {0.0f, 0.0f, 0.0f}));
    body.SetInterpolation(Rigidbody::kInterpolate);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    ASSERT_NE(nullptr, body.GetInterpolationInfo());
    Frame(0.0);                   // first fixed step at time 0
    ASSERT_EQ(1, Frame(0.0));     // the second frame's step lands at 0.02
    const float before = body.GetInterpolationInfo()->position.x;
    const float after = body.GetPosition().x;
    ASSERT_NEAR(0.02f, after - before, 1e-6f);
    // Exactly at the step the previous pose shows.
    EXPECT_NEAR(before, PositionOf(body.GetGameObject()).x, 1e-6f);

    ASSERT_EQ(0, Frame(0.005));   // 0.005 s after the step: a quarter of the way
    EXPECT_NEAR(before + 0.25f * (after - before), PositionOf(body.GetGameObject()).x, 1e-5f);
    Frame(0.03, false);           // 0.03 s after it (no step ran): on the step's pose
    EXPECT_NEAR(after, PositionOf(body.GetGameObject()).x, 1e-6f);
}

TEST_F(InterpolationTest, ExtrapolatedBodyRunsAheadAlongItsVelocity)
{
    Rigidbody& body = Weightless(MakeBody("Ahead", {0.0f, 0.0f, 0.0f}));
    body.SetInterpolation(Rigidbody::kExtrapolate);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.SetAngularVelocity({0.0f, 0.0f, 2.0f});
    Frame(0.0);
    Frame(0.0);
    const KitPose pose = body.GetActor()->GetGlobalPose();
    Frame(0.03, false); // 0.03 s after the step
    EXPECT_NEAR(pose.position.x + 0.03f, PositionOf(body.GetGameObject()).x, 1e-5f);
    // Turned further about z by the angular velocity (2 rad/s less its angular drag) x 0.03 s.
    const Quaternionf shown = body.GetTransform()->GetRotation();
    EXPECT_NEAR(body.GetAngularVelocity().z * 0.03f, QuaternionAngle(pose.rotation, shown), 1e-5f);
    EXPECT_NEAR(2.0f / (1.0f + 0.05f * kStep) / (1.0f + 0.05f * kStep), body.GetAngularVelocity().z, 1e-5f);
    // The next frame's reset puts the true pose back before the fixed step.
    ResetInterpolatedPoses();
    EXPECT_NEAR(pose.position.x, PositionOf(body.GetGameObject()).x, 1e-6f);
}

TEST_F(InterpolationTest, ABodyPlacedByScriptIsNotInterpolatedUntilTheNextStep)
{
    Rigidbody& body = Weightless(MakeBody("Teleported", {0.0f, 0.0f, 0.0f}));
    body.SetInterpolation(Rigidbody::kInterpolate);
    Frame(0.0);
    Frame(0.0);
    body.GetTransform()->SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(1, body.GetInterpolationInfo()->disabled);
    EXPECT_EQ(5.0f, body.GetPosition().x);
    Frame(0.005);
    // The interpolation leaves the transform where the script put it.
    EXPECT_EQ(5.0f, PositionOf(body.GetGameObject()).x);
    // The body's own position setter skips the interpolation the same way.
    Frame(0.02);
    body.SetPosition({7.0f, 0.0f, 0.0f});
    Frame(0.025);
    EXPECT_EQ(5.0f, PositionOf(body.GetGameObject()).x);
}
