/*
 * Checks a wheel collider from its stored values up to a driving car. The first two tests put
 * single wheels under a body and compare the component's fields with the live kit shape; toggling
 * SetEnabled is their way to have that shape built again from the fields. The other three lay a
 * Ground, set a four-wheeled Car on it, let it settle for some steps and then compare its motion
 * with forces worked out by hand. Their expected numbers rest on the shared constants of the
 * fixture, so changing one constant shifts several tests.
 */
#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/BoxCollider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "Physics/WheelCollider.h"

#include "Scene/Transform.h"

#include <cmath>

namespace
{
const float kPi = 3.14159265f;

void ExpectWheelCurve(const WheelFrictionCurve& curve, float extremumSlip, float extremumValue, float asymptoteSlip,
                 float asymptoteValue, float stiffness)
{
    EXPECT_FLOAT_EQ(extremumSlip, curve.extremumSlip);
    EXPECT_FLOAT_EQ(extremumValue, curve.extremumValue);
    EXPECT_FLOAT_EQ(asymptoteSlip, curve.asymptoteSlip);
    EXPECT_FLOAT_EQ(asymptoteValue, curve.asymptoteValue);
    EXPECT_FLOAT_EQ(stiffness, curve.stiffnessFactor);
}
} // namespace

class WheelColliderTest : public PhysicsTest
{
protected:
    // The local position is set after parenting, so it counts from the parent whatever parenting
    // did to the child's own position.
    GameObject& Child(const char* name, GameObject& parent, const Vector3f& localPosition)
    {
        GameObject& child = MakeObject(name, {0.0f, 0.0f, 0.0f}, false);
        Parent(child, parent);
        child.GetComponent<Transform>()->SetLocalPosition(localPosition);
        return child;
    }

    // Centred at -0.5 and 1 high, the box has its top face at y = 0, the height the contact points
    // are checked against.
    BoxCollider& Ground()
    {
        GameObject& ground = MakeObject("Ground", {0.0f, -0.5f, 0.0f}, false);
        BoxCollider& box = Add<BoxCollider>(ground);
        box.SetSize({200.0f, 1.0f, 200.0f});
        return box;
    }

    // A 100 kg box on four sprung wheels of radius 0.4 and travel 0.3, just above the ground.
    Rigidbody& Car(std::vector<WheelCollider*>& wheels)
    {
        // At 0.8 the springs start pressed in: free length puts the body at 0.25 + 0.4 + 0.3 =
        // 0.95, so each is 0.15 short. Tests step the scene first to let this settle.
        Rigidbody& body = MakeBody("Car", {0.0f, 0.8f, 0.0f});
        Add<BoxCollider>(body.GetGameObject()).SetSize({2.0f, 0.5f, 4.0f});
        body.SetMass(kMass);
        const Vector3f corners[4] = {{-1.0f, -0.25f, 1.5f}, {1.0f, -0.25f, 1.5f}, {-1.0f, -0.25f, -1.5f}, {1.0f, -0.25f, -1.5f}};
        for (const Vector3f& corner : corners)
        {
            // The child already hangs under the body here, which a wheel needs to get its shape.
            // The setters below then act on a live wheel.
            WheelCollider& wheel = Add<WheelCollider>(Child("Wheel", body.GetGameObject(), corner));
            wheel.SetRadius(kRadius);
            wheel.SetSuspensionDistance(kTravel);
            // For the 25 kg each wheel carries, critical damping is 2 x sqrt(5000 x 25), about
            // 707. A damper of 1000 lies above it, so the car settles without bouncing.
            wheel.SetSuspensionSpring({kSpring, 1000.0f, 0.0f});
            wheel.SetMass(5.0f);
            wheels.push_back(&wheel);
        }
        return body;
    }

    static constexpr float kMass = 100.0f;
    static constexpr float kRadius = 0.4f;
    static constexpr float kTravel = 0.3f;
    // Four of these carry 100 kg with about 0.05 of the 0.3 travel used, which leaves room for
    // load shifting between the axles.
    static constexpr float kSpring = 5000.0f;
    // 75 N at each tire, 3 m/s^2 on the car: the load moving to the rear axle (about 90 N) stays
    // well inside what the front springs carry, so all four wheels keep the ground.
    static constexpr float kDriveTorque = 30.0f;
    // 150 N at each tire: 6 m/s^2, a firm stop that keeps the rear wheels down.
    static constexpr float kBrakeTorque = 60.0f;
};

TEST_F(WheelColliderTest, AWheelTakesItsDefaultsOnlyUnderABodyAndScalesWithY)
{
    GameObject& car = MakeBody("Car", {0.0f, 5.0f, 0.0f}).GetGameObject();
    // The child has nothing to take a size from, so the fallback radius 1 and travel 0.1 apply,
    // along with the component's own curves instead of the kit's.
    WheelCollider& wheel = Add<WheelCollider>(Child("Wheel", car, {0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(1.0f, wheel.GetRadius());
    EXPECT_FLOAT_EQ(0.1f, wheel.GetSuspensionDistance());
    ExpectWheelCurve(wheel.GetForwardFriction(), 1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f);
    ExpectWheelCurve(wheel.GetSidewaysFriction(), 1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f);
    ASSERT_NE(nullptr, wheel.GetShape());
    ASSERT_NE(nullptr, wheel.GetShape()->AsWheel());
    EXPECT_FLOAT_EQ(1.0f, wheel.GetShape()->GetRadius());
    EXPECT_FLOAT_EQ(0.1f, wheel.GetShape()->AsWheel()->GetSuspensionTravel());
    EXPECT_EQ(2, wheel.GetShape()->GetMaterialIndex());
    EXPECT_EQ(wheel.GetAttachedRigidbody(), car.GetComponent<Rigidbody>());

    // Only the Y scale counts, by its size.
    GameObject& scaled = Child("Scaled", car, {0.0f, 0.0f, 0.0f});
    // Uneven on purpose: with y = 2 the radius 0.5 becomes 1.0 and the travel 0.25 becomes 0.5,
    // while using x or z would give other numbers.
    scaled.GetComponent<Transform>()->SetLocalScale({3.0f, 2.0f, 5.0f});
    WheelCollider& big = Add<WheelCollider>(scaled);
    big.SetRadius(0.5f);
    big.SetSuspensionDistance(0.25f);
    EXPECT_FLOAT_EQ(1.0f, big.GetShape()->GetRadius());
    EXPECT_FLOAT_EQ(0.5f, big.GetShape()->AsWheel()->GetSuspensionTravel());

    // A trigger request does not make a wheel a trigger.
    big.SetIsTrigger(true);
    // Building the shape is what clears the trigger flag, so the wheel has to be switched off and
    // on before the check.
    big.SetEnabled(false);
    big.SetEnabled(true);
    EXPECT_FALSE(big.GetIsTrigger());

    ClearLog();
    GameObject& loose = MakeObject("Loose", {0.0f, 0.0f, 0.0f}, false);
    WheelCollider& alone = Add<WheelCollider>(loose);
    EXPECT_EQ(nullptr, alone.GetShape());
    EXPECT_TRUE(LoggedError("WheelCollider requires an attached Rigidbody to function."));
    // Its values wait for a body.
    alone.SetRadius(0.3f);
    Add<Rigidbody>(loose);
    // Adding the body is followed by a toggle so that the shape is built with a body present; the
    // radius set while there was none must show up in it.
    alone.SetEnabled(false);
    alone.SetEnabled(true);
    ASSERT_NE(nullptr, alone.GetShape());
    EXPECT_FLOAT_EQ(0.3f, alone.GetShape()->GetRadius());
}

TEST_F(WheelColliderTest, LiveValuesExistOnlyWithTheWheelAndBadValuesMakeNoWheel)
{
    GameObject& car = MakeBody("Car", {0.0f, 5.0f, 0.0f}).GetGameObject();
    WheelCollider& wheel = Add<WheelCollider>(Child("Wheel", car, {0.0f, 0.0f, 0.0f}));
    wheel.SetSteerAngle(30.0f);
    wheel.SetMotorTorque(12.0f);
    EXPECT_NEAR(30.0f, wheel.GetSteerAngle(), 1e-4f);
    EXPECT_FLOAT_EQ(12.0f, wheel.GetMotorTorque());
    // Steering and torque live in the kit wheel alone. Without it the getters answer 0, and a
    // rebuilt wheel does not get the old values back.
    wheel.SetEnabled(false);
    EXPECT_EQ(0.0f, wheel.GetSteerAngle());
    EXPECT_EQ(0.0f, wheel.GetMotorTorque());
    wheel.SetEnabled(true);
    EXPECT_EQ(0.0f, wheel.GetSteerAngle()) << "a new wheel starts straight";

    const struct
    {
        float mass;
        float stored;
    } masses[] = {{0.0f, 0.00001f}, {-3.0f, 0.00001f}, {kNaN, 0.00001f}, {2.0f, 2.0f}};
    for (const auto& c : masses)
    {
        wheel.SetMass(c.mass);
        EXPECT_FLOAT_EQ(c.stored, wheel.GetMass()) << c.mass;
        // The tolerance grows with the expected value: for the smallest mass the inverse is
        // 100000, where a fixed small margin would be finer than a float can hold.
        EXPECT_NEAR(1.0f / c.stored, wheel.GetShape()->AsWheel()->GetInverseWheelMass(), 1.0f / c.stored * 1e-5f) << c.mass;
    }

    ClearLog();
    wheel.SetRadius(kInfinity);
    wheel.SetEnabled(false);
    wheel.SetEnabled(true);
    EXPECT_EQ(nullptr, wheel.GetShape());
    EXPECT_TRUE(LoggedError("This collider has some illegal parameters."));
    // The radius is made good again first, so the NaN in the curve is the one reason left for the
    // wheel to be refused.
    wheel.SetRadius(1.0f);
    WheelFrictionCurve curve = wheel.GetForwardFriction();
    curve.asymptoteValue = kNaN;
    wheel.SetForwardFriction(curve);
    wheel.SetEnabled(false);
    wheel.SetEnabled(true);
    EXPECT_EQ(nullptr, wheel.GetShape());
}

TEST_F(WheelColliderTest, ACarRestsOnItsSpringsDrivesUnderMotorTorqueAndStopsUnderBrakes)
{
    BoxCollider& ground = Ground();
    std::vector<WheelCollider*> wheels;
    Rigidbody& car = Car(wheels);
    // No step has run, so there is no contact yet. The -1 marks the record, since a real contact
    // would overwrite it.
    WheelHit untouched{};
    untouched.force = -1.0f;
    WheelHit hit = untouched;
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(-1.0f, hit.force) << "the record stays as it was";

    Step(150);
    // Hooke: each spring holds a quarter of the weight.
    const float compression = kMass * kGravity / (4.0f * kSpring);
    // The wheels hang 0.25 below the body's origin. With gravity at 9.81 the compression is 981 /
    // 20000 = 0.049, which gives a height of about 0.90.
    const float restHeight = 0.25f + kRadius + kTravel - compression;
    EXPECT_NEAR(restHeight, PositionOf(car.GetGameObject()).y, 0.01f);
    EXPECT_LT(Magnitude(car.GetVelocity()), 0.05f);
    for (WheelCollider* wheel : wheels)
    {
        ASSERT_TRUE(wheel->IsGrounded());
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_EQ(&ground, hit.collider);
        EXPECT_NEAR(kMass * kGravity / 4.0f, hit.force, kMass * kGravity / 4.0f * 0.05f);
        // The library's rays against convex shapes are good to about a millimetre.
        EXPECT_VECTOR_NEAR((Vector3f{0.0f, 1.0f, 0.0f}), hit.normal, 1e-3f);
        EXPECT_VECTOR_NEAR((Vector3f{0.0f, 0.0f, 1.0f}), hit.forwardDir, 1e-3f);
        EXPECT_VECTOR_NEAR((Vector3f{1.0f, 0.0f, 0.0f}), hit.sidewaysDir, 1e-3f);
        EXPECT_NEAR(0.0f, hit.point.y, 1e-3f);
    }

    for (WheelCollider* wheel : wheels)
        wheel->SetMotorTorque(kDriveTorque);
    // Two seconds at 3 m/s^2 would reach 6 m/s; the bounds below ask for much less, to allow for
    // the wheels' own spin-up.
    Step(100);
    const Vector3f driving = car.GetVelocity();
    EXPECT_GT(driving.z, 2.0f);
    EXPECT_NEAR(0.0f, driving.x, 0.05f);
    EXPECT_GT(PositionOf(car.GetGameObject()).z, 1.0f);

    // Rolling freely the wheels turn with the ground: v / r radians per second.
    for (WheelCollider* wheel : wheels)
        wheel->SetMotorTorque(0.0f);
    Step(20);
    // Turns m/s into revolutions per minute: 6 m/s on a 0.4 radius is 15 rad/s, or about 143 rpm.
    const float rolling = car.GetVelocity().z / kRadius / (2.0f * kPi) * 60.0f;
    for (WheelCollider* wheel : wheels)
        EXPECT_NEAR(rolling, wheel->GetRpm(), rolling * 0.03f);

    for (WheelCollider* wheel : wheels)
        wheel->SetBrakeTorque(kBrakeTorque);
    // At 6 m/s^2 a car doing 6 m/s stops in about one second, so three seconds also show that it
    // stays stopped.
    Step(150);
    EXPECT_LT(Magnitude(car.GetVelocity()), 0.05f);
    for (WheelCollider* wheel : wheels)
        EXPECT_NEAR(0.0f, wheel->GetRpm(), 0.5f);
}

TEST_F(WheelColliderTest, ASteeredWheelPushesAcrossItsTurnedDirection)
{
    Ground();
    std::vector<WheelCollider*> wheels;
    Rigidbody& car = Car(wheels);
    Step(100);
    // The front wheels (+z) turn left (a positive angle about up turns +z toward +x).
    wheels[0]->SetSteerAngle(20.0f);
    wheels[1]->SetSteerAngle(20.0f);
    for (WheelCollider* wheel : wheels)
        wheel->SetMotorTorque(kDriveTorque);
    Step(100);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    const Vector3f heading = RotateVectorByQuat(car.GetRotation(), {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(std::cos(20.0f * kPi / 180.0f), Dot(heading, hit.forwardDir), 0.01f);
    // The cosine is the same for +20 and -20 degrees; the sign of the cross product tells the two
    // apart. For +z turned toward +x its y is sin 20, about 0.34.
    EXPECT_GT(Cross(heading, hit.forwardDir).y, 0.0f) << "turned toward the right-hand side, +x";
    EXPECT_GT(car.GetAngularVelocity().y, 0.05f);
}

TEST_F(WheelColliderTest, ALockedWheelSlidesWithTheForceItsCurveGivesPastTheAsymptote)
{
    Ground();
    std::vector<WheelCollider*> wheels;
    Rigidbody& car = Car(wheels);
    Step(150);
    // A low-grip curve: 200 N at a slip of 1 m/s, 100 N from 2 m/s on.
    const WheelFrictionCurve slippery{1.0f, 20000.0f, 2.0f, 10000.0f, 0.01f};
    for (WheelCollider* wheel : wheels)
    {
        wheel->SetForwardFriction(slippery);
        // The tire can turn the wheel with at most 200 N x 0.4 m = 80 N m, so this brake holds it
        // locked.
        wheel->SetBrakeTorque(1000.0f);
    }
    car.SetVelocity({0.0f, 0.0f, 8.0f});
    // This step stays out of the measured ten. The car loses about 0.08 m/s a step, so it is still
    // near 7 m/s at the end, well on the flat part of the curve.
    Step(1);
    const float before = car.GetVelocity().z;
    Step(10);
    // Four locked wheels sliding at more than 2 m/s: 400 N on 100 kg for 0.2 s.
    EXPECT_NEAR(before - 0.8f, car.GetVelocity().z, 0.08f);
    WheelHit hit;
    ASSERT_TRUE(wheels[2]->GetGroundHit(hit));
    // Slip is negative because the locked tread moves forward slower than the car does over the
    // ground.
    EXPECT_LT(hit.forwardSlip, -2.0f);
    EXPECT_EQ(0.0f, wheels[2]->GetRpm());
}
