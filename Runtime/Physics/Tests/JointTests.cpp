#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/CharacterJoint.h"
#include "Physics/ConfigurableJoint.h"
#include "Physics/FixedJoint.h"
#include "Physics/HingeJoint.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/Rigidbody.h"
#include "Physics/SpringJoint.h"

#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
const float kJointTestPi = 3.14159265f;

float Radians(float degrees)
{
    return degrees * kJointTestPi / 180.0f;
}

KitJointDesc LiveDescription(const Joint& joint)
{
    KitJointDesc desc;
    if (joint.GetKitJoint() != nullptr)
        joint.GetKitJoint()->SaveToDesc(desc);
    return desc;
}

int ErrorsContaining(const std::string& text)
{
    int count = 0;
    for (const std::string& error : LoggedErrors())
        if (error.find(text) != std::string::npos)
            ++count;
    return count;
}

// The rotation angle of q about the unit axis, in degrees (-180..180).
float AngleAbout(const Quaternionf& q, const Vector3f& axis)
{
    const float along = q.x * axis.x + q.y * axis.y + q.z * axis.z;
    return 2.0f * std::atan2(along, q.w) * 180.0f / kJointTestPi;
}
} // namespace

class JointTest : public PhysicsTest
{
protected:
    // A 1 kg body hanging from a hinge one unit above it, turning about z.
    HingeJoint& Pendulum(Rigidbody*& body)
    {
        body = &MakeBody("Bob", {0.0f, 0.0f, 0.0f});
        HingeJoint& hinge = Add<HingeJoint>(body->GetGameObject());
        hinge.SetAnchor({0.0f, 1.0f, 0.0f});
        hinge.SetAxis({0.0f, 0.0f, 1.0f});
        hinge.SetConnectedBody(PPtr<Rigidbody>());
        return hinge;
    }
};

TEST_F(JointTest, ANewJointHasNoBreakLimitsAndAFrameFromItsAxis)
{
    Rigidbody& body = MakeBody("Body", {0.0f, 2.0f, 0.0f});
    HingeJoint& hinge = Add<HingeJoint>(body.GetGameObject());
    EXPECT_EQ(kInfinity, hinge.GetBreakForce());
    EXPECT_EQ(kInfinity, hinge.GetBreakTorque());
    ASSERT_NE(nullptr, hinge.GetKitJoint());
    const KitJointDesc desc = LiveDescription(hinge);
    EXPECT_EQ(3.4028235e38f, desc.maxForce);
    EXPECT_EQ(3.4028235e38f, desc.maxTorque);
    EXPECT_EQ(body.GetActor(), desc.actor[0]);
    EXPECT_EQ(nullptr, desc.actor[1]) << "no connected body: the world";
    // Anchor (0, 0, 0) and axis (1, 0, 0): axis x anchor is zero, so the normal is the axis's
    // fixed perpendicular.
    EXPECT_VECTOR_NEAR((Vector3f{1.0f, 0.0f, 0.0f}), desc.localAxis[0], 1e-6f);
    EXPECT_VECTOR_NEAR((Vector3f{0.0f, 1.0f, 0.0f}), desc.localNormal[0], 1e-6f);
    // The world side in world space: the anchor where the body's anchor is now.
    EXPECT_VECTOR_NEAR((Vector3f{0.0f, 2.0f, 0.0f}), desc.localAnchor[1], 1e-6f);
    EXPECT_VECTOR_NEAR((Vector3f{0.0f, 2.0f, 0.0f}), hinge.GetConnectedAnchor(), 1e-6f);

    // A degenerate axis counts as (1, 0, 0).
    hinge.SetAxis({0.0f, 0.0f, 0.0f});
    EXPECT_VECTOR_NEAR((Vector3f{1.0f, 0.0f, 0.0f}), LiveDescription(hinge).localAxis[0], 1e-6f);

    // A break force set alone reaches the kit as it is, the other value as it is stored.
    hinge.SetBreakForce(50.0f);
    EXPECT_EQ(50.0f, LiveDescription(hinge).maxForce);
    EXPECT_EQ(kInfinity, LiveDescription(hinge).maxTorque);
    hinge.SetBreakForce(kInfinity);
    EXPECT_EQ(3.4028235e38f, LiveDescription(hinge).maxForce);
}

TEST_F(JointTest, HingeLimitsReachTheKitOrderedAndWithinOneTurn)
{
    Rigidbody& body = MakeBody("Body", {0.0f, 2.0f, 0.0f});
    HingeJoint& hinge = Add<HingeJoint>(body.GetGameObject());
    hinge.SetUseLimits(true);
    const struct
    {
        JointLimits limits;
        float low, lowBounce, high, highBounce;
        int errors;
    } cases[] = {
        {{30.0f, 0.1f, 0.0f, -30.0f, 0.2f, 0.0f}, -30.0f, 0.2f, 30.0f, 0.1f, 0},
        {{-400.0f, 0.0f, 0.0f, 20.0f, 0.0f, 0.0f}, -360.0f, 0.0f, 20.0f, 0.0f, 1},
        {{-500.0f, 0.0f, 0.0f, 720.0f, 0.0f, 0.0f}, -360.0f, 0.0f, 360.0f, 0.0f, 2},
    };
    for (const auto& c : cases)
    {
        ClearLog();
        hinge.SetLimits(c.limits);
        const KitJointDesc desc = LiveDescription(hinge);
        EXPECT_NEAR(Radians(c.low), desc.lowLimit.value, 1e-5f) << c.limits.min;
        EXPECT_FLOAT_EQ(c.lowBounce, desc.lowLimit.restitution) << c.limits.min;
        EXPECT_NEAR(Radians(c.high), desc.highLimit.value, 1e-5f) << c.limits.min;
        EXPECT_FLOAT_EQ(c.highBounce, desc.highLimit.restitution) << c.limits.min;
        EXPECT_EQ(c.errors, ErrorsContaining("Joint limits for hinge joint out of bounds.")) << c.limits.min;
        // The stored limits stay as given.
        EXPECT_EQ(c.limits.min, hinge.GetLimits().min);
    }

    // Switching the motor on changes only its flag.
    const uint32_t before = LiveDescription(hinge).revoluteFlags;
    hinge.SetUseMotor(true);
    EXPECT_EQ(before | kKitRevoluteMotorEnabled, LiveDescription(hinge).revoluteFlags);
    hinge.SetUseMotor(false);
    EXPECT_EQ(before, LiveDescription(hinge).revoluteFlags);
}

TEST_F(JointTest, APendulumOnALimitedHingeStaysWithinItsLimits)
{
    Rigidbody* body = nullptr;
    HingeJoint& hinge = Pendulum(body);
    hinge.SetLimits({-20.0f, 0.0f, 0.0f, 25.0f, 0.0f, 0.0f});
    hinge.SetUseLimits(true);
    // Unlimited, 5 m/s at the bottom would carry the bob over the top.
    body->SetVelocity({5.0f, 0.0f, 0.0f});
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        Step();
        const float angle = hinge.GetAngle();
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        // The joint's angle is the body's turn about the axis.
        ASSERT_NEAR(AngleAbout(body->GetRotation(), {0.0f, 0.0f, 1.0f}), angle, 0.5f) << i;
        // The bob stays on its circle about the anchor.
        const Vector3f arm = PositionOf(body->GetGameObject()) - Vector3f{0.0f, 1.0f, 0.0f};
        ASSERT_NEAR(1.0f, Magnitude(arm), 0.02f) << i;
    }
    // The limit acts once it is passed: at most one step's travel (5 rad/s for 0.02 s, under
    // 6 degrees) beyond it.
    EXPECT_GT(highest, 20.0f) << "swung out to the limit";
    EXPECT_LT(highest, 25.0f + 6.0f);
    EXPECT_GT(lowest, -20.0f - 6.0f);
    EXPECT_LT(lowest, -10.0f) << "swung back";
}

TEST_F(JointTest, HingeLimitsBeyondHalfATurnStopAMotorAtTheirAngle)
{
    // A weightless wheel driven at half a turn per second against limits the motor reaches
    // within the run; the angle counts on past 180 degrees and the body's rotation matches it.
    const struct
    {
        float low, high, speed, stop;
    } cases[] = {
        {-30.0f, 300.0f, 180.0f, 300.0f},
        {-30.0f, 300.0f, -180.0f, -30.0f},
        {-360.0f, 360.0f, 180.0f, 360.0f},
        {-250.0f, 90.0f, -180.0f, -250.0f},
    };
    float x = 0.0f;
    for (const auto& c : cases)
    {
        // Each wheel well away from the others.
        Rigidbody& body = MakeBody("Wheel", {x += 10.0f, 0.0f, 0.0f});
        body.SetUseGravity(false);
        HingeJoint& hinge = Add<HingeJoint>(body.GetGameObject());
        hinge.SetAxis({0.0f, 0.0f, 1.0f});
        hinge.SetLimits({c.low, 0.0f, 0.0f, c.high, 0.0f, 0.0f});
        hinge.SetUseLimits(true);
        hinge.SetMotor({c.speed, 1000.0f, 0});
        hinge.SetUseMotor(true);
        // 3 s at 180 degrees per second would turn 540 degrees.
        float furthest = 0.0f;
        for (int i = 0; i < 150; ++i)
        {
            Step();
            furthest = c.speed > 0.0f ? std::max(furthest, hinge.GetAngle()) : std::min(furthest, hinge.GetAngle());
        }
        EXPECT_NEAR(c.stop, hinge.GetAngle(), 2.0f) << c.low << ".." << c.high << " at " << c.speed;
        // At most one step's travel (3.6 degrees) past the limit.
        EXPECT_LT(std::fabs(furthest - c.stop), 4.0f) << c.low << ".." << c.high << " at " << c.speed;
        float expected = std::fmod(c.stop, 360.0f);
        expected = expected > 180.0f ? expected - 360.0f : expected < -180.0f ? expected + 360.0f : expected;
        const float turned = AngleAbout(body.GetRotation(), {0.0f, 0.0f, 1.0f});
        EXPECT_NEAR(0.0f, std::remainder(turned - expected, 360.0f), 2.0f) << c.low << ".." << c.high << " at " << c.speed;
    }
}

TEST_F(JointTest, AHingeMotorTurnsTheBodyAtItsTargetSpeed)
{
    Rigidbody& body = MakeBody("Wheel", {0.0f, 0.0f, 0.0f});
    body.SetUseGravity(false);
    HingeJoint& hinge = Add<HingeJoint>(body.GetGameObject());
    hinge.SetAxis({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(0.0f, hinge.GetVelocity());
    hinge.SetMotor({90.0f, 1000.0f, 0});
    hinge.SetUseMotor(true);
    Step(50);
    EXPECT_NEAR(90.0f, hinge.GetVelocity(), 1.0f);
    EXPECT_NEAR(Radians(90.0f), body.GetAngularVelocity().z, 0.02f);
    // A weak motor with free spin lets a faster joint run on.
    hinge.SetMotor({10.0f, 0.01f, 1});
    Step(10);
    EXPECT_NEAR(90.0f, hinge.GetVelocity(), 1.0f);
    hinge.SetMotor({10.0f, 1000.0f, 0});
    Step(10);
    EXPECT_NEAR(10.0f, hinge.GetVelocity(), 1.0f);

    // A spring turns the body toward its target angle and holds it there.
    hinge.SetUseMotor(false);
    hinge.SetSpring({20.0f, 5.0f, 45.0f});
    hinge.SetUseSpring(true);
    Step(300);
    EXPECT_NEAR(45.0f, hinge.GetAngle(), 1.0f);
    EXPECT_NEAR(0.0f, hinge.GetVelocity(), 1.0f);
}

TEST_F(JointTest, SpringJointsStartWithTheirDefaultsAndOrderTheirDistances)
{
    Rigidbody& body = MakeBody("Body", {0.0f, 0.0f, 0.0f});
    SpringJoint& spring = Add<SpringJoint>(body.GetGameObject());
    EXPECT_FLOAT_EQ(2.0f, spring.GetSpring());
    EXPECT_FLOAT_EQ(0.2f, spring.GetDamper());
    EXPECT_FLOAT_EQ(0.0f, spring.GetMinDistance());
    EXPECT_FLOAT_EQ(0.5f, spring.GetMaxDistance());
    spring.SetMinDistance(2.0f);
    spring.SetMaxDistance(1.0f);
    const KitJointDesc desc = LiveDescription(spring);
    EXPECT_EQ(1.0f, desc.minDistance);
    EXPECT_EQ(2.0f, desc.maxDistance);
    EXPECT_EQ(2.0f, spring.GetMinDistance()) << "stored as given";
    EXPECT_EQ(uint32_t(kKitDistanceMinEnabled | kKitDistanceMaxEnabled | kKitDistanceSpringEnabled), desc.distanceFlags & 7u);
}

TEST_F(JointTest, ASpringJointHoldsAHangingBodyWhereItsSpringCarriesTheWeight)
{
    // The anchor point starts 1 below its world point; range 0..0.5, so the spring carries
    // the weight at 0.5 + m g / k.
    Rigidbody& body = MakeBody("Bob", {0.0f, 0.0f, 0.0f});
    SpringJoint& spring = Add<SpringJoint>(body.GetGameObject());
    spring.SetAutoConfigureConnectedAnchor(false);
    spring.SetConnectedAnchor({0.0f, 1.0f, 0.0f});
    spring.SetSpring(100.0f);
    spring.SetDamper(10.0f);
    spring.SetConnectedBody(PPtr<Rigidbody>());
    Step(400);
    EXPECT_NEAR(1.0f - 0.5f - kGravity / 100.0f, PositionOf(body.GetGameObject()).y, 0.01f);
    EXPECT_NEAR(0.0f, Magnitude(body.GetVelocity()), 0.01f);
}

TEST_F(JointTest, ABrokenJointTellsItsGameObjectOnceAndIsGone)
{
    Rigidbody& body = MakeBody("Bob", {0.0f, 0.0f, 0.0f});
    Add<ContactRecorder>(body.GetGameObject());
    FixedJoint& joint = Add<FixedJoint>(body.GetGameObject());
    joint.SetBreakForce(100.0f);
    // A few steps, while the body is awake (a sleeping body's joint carries nothing).
    Step(5);
    EXPECT_TRUE(gMessages.empty()) << "the weight, 9.81 N, is below the limit";
    EXPECT_NEAR(0.0f, PositionOf(body.GetGameObject()).y, 1e-3f);

    joint.SetBreakForce(5.0f);
    Step();
    ASSERT_EQ(1u, gMessages.size());
    // The value travels as a whole number: the force that broke the joint, about the weight.
    const std::string prefix = "Bob OnJointBreak ";
    ASSERT_EQ(0u, gMessages[0].find(prefix));
    const int value = std::atoi(gMessages[0].c_str() + prefix.size());
    EXPECT_GE(value, 9);
    EXPECT_LE(value, 12);
    EXPECT_EQ(nullptr, body.GetGameObject().GetComponent<FixedJoint>());
    Step(10);
    EXPECT_EQ(1u, gMessages.size());
    EXPECT_LT(PositionOf(body.GetGameObject()).y, -0.05f) << "falls once free";
}

TEST_F(JointTest, AFixedJointCarriesItsConnectedBodyAtTheAutomaticAnchor)
{
    Rigidbody& a = MakeBody("A", {0.0f, 0.0f, 0.0f});
    Rigidbody& b = MakeBody("B", {3.0f, 0.0f, 0.0f});
    FixedJoint& joint = Add<FixedJoint>(a.GetGameObject());
    joint.SetAnchor({0.0f, 1.0f, 0.0f});
    joint.SetConnectedBody(&b);
    // The anchor's world point seen from B.
    EXPECT_VECTOR_NEAR((Vector3f{-3.0f, 1.0f, 0.0f}), joint.GetConnectedAnchor(), 1e-5f);
    KitJoint* live = joint.GetKitJoint();
    ASSERT_NE(nullptr, live);
    EXPECT_EQ(b.GetActor(), LiveDescription(joint).actor[1]);
    // The same body again rebuilds in place.
    joint.SetConnectedBody(&b);
    EXPECT_EQ(live, joint.GetKitJoint());
    a.SetVelocity({0.0f, 0.0f, 1.0f});
    Step(50);
    const Vector3f pa = PositionOf(a.GetGameObject()), pb = PositionOf(b.GetGameObject());
    EXPECT_LT(pa.y, -1.0f) << "both fall";
    EXPECT_NEAR(3.0f, Magnitude(pb - pa), 0.01f);
    // Clearing the connected body joins A to the world: a new kit joint.
    joint.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_EQ(nullptr, LiveDescription(joint).actor[1]);
}

TEST_F(JointTest, NonFiniteValuesMakeNoKitJoint)
{
    Rigidbody& body = MakeBody("Body", {0.0f, 0.0f, 0.0f});
    HingeJoint& hinge = Add<HingeJoint>(body.GetGameObject());
    ASSERT_NE(nullptr, hinge.GetKitJoint());
    ClearLog();
    hinge.SetAnchor({kNaN, 0.0f, 0.0f});
    hinge.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    EXPECT_TRUE(LoggedError("Invalid parameter because it was infinity or nan."));
    hinge.SetAnchor({0.0f, 0.0f, 0.0f});
    hinge.SetMotor({kInfinity, 1.0f, 0});
    hinge.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    hinge.SetMotor({0.0f, 1.0f, 0});
    hinge.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_NE(nullptr, hinge.GetKitJoint());
}

TEST_F(JointTest, ACharacterJointLimitsTwistAndSwingAndClampsStoredLimitsWhenChecked)
{
    Rigidbody& body = MakeBody("Arm", {0.0f, 0.0f, 0.0f});
    body.GetGameObject().GetComponent<Transform>()->SetRotation(EulerToQuaternion({0.0f, 0.5f, 0.0f}));
    CharacterJoint& joint = Add<CharacterJoint>(body.GetGameObject());
    EXPECT_EQ(-20.0f, joint.GetLowTwistLimit().limit);
    EXPECT_EQ(70.0f, joint.GetHighTwistLimit().limit);
    EXPECT_EQ(40.0f, joint.GetSwing1Limit().limit);
    EXPECT_EQ(0.0f, joint.GetSwing2Limit().limit);
    KitJointDesc desc = LiveDescription(joint);
    EXPECT_EQ(kKitJointD6, desc.type);
    EXPECT_EQ(kKitMotionLocked, desc.xMotion);
    EXPECT_EQ(kKitMotionLocked, desc.yMotion);
    EXPECT_EQ(kKitMotionLocked, desc.zMotion);
    EXPECT_EQ(kKitMotionLimited, desc.twistMotion);
    EXPECT_EQ(kKitMotionLimited, desc.swing1Motion);
    EXPECT_EQ(kKitMotionLimited, desc.swing2Motion);
    EXPECT_NEAR(Radians(-20.0f), desc.twistLowLimit.value, 1e-5f);
    EXPECT_NEAR(Radians(70.0f), desc.twistHighLimit.value, 1e-5f);
    EXPECT_NEAR(Radians(40.0f), desc.swing1Limit.value, 1e-5f);
    EXPECT_EQ(0.0f, desc.swing2Limit.value);
    // The target rotation is the body's world rotation at the build.
    const Quaternionf built = body.GetGameObject().GetComponent<Transform>()->GetRotation();
    EXPECT_NEAR(built.y, joint.GetTargetRotation().y, 1e-6f);
    EXPECT_NEAR(built.w, joint.GetTargetRotation().w, 1e-6f);

    // Twist limits in the wrong order reach the kit ordered, each with its own bounce.
    joint.SetLowTwistLimit({100.0f, 0.5f, 0.0f, 0.0f});
    joint.SetHighTwistLimit({50.0f, 0.25f, 0.0f, 0.0f});
    desc = LiveDescription(joint);
    EXPECT_NEAR(Radians(50.0f), desc.twistLowLimit.value, 1e-5f);
    EXPECT_EQ(0.25f, desc.twistLowLimit.restitution);
    EXPECT_NEAR(Radians(100.0f), desc.twistHighLimit.value, 1e-5f);
    EXPECT_EQ(0.5f, desc.twistHighLimit.restitution);

    joint.SetLowTwistLimit({-200.0f, 0.0f, 0.0f, 0.0f});
    joint.SetSwing1Limit({-5.0f, 0.0f, 0.0f, 0.0f});
    joint.SetSwing2Limit({300.0f, 0.0f, 0.0f, 0.0f});
    joint.CheckConsistency();
    EXPECT_EQ(-180.0f, joint.GetLowTwistLimit().limit);
    EXPECT_EQ(0.0f, joint.GetSwing1Limit().limit);
    EXPECT_EQ(180.0f, joint.GetSwing2Limit().limit);

    // Without a kit joint a target rotation is not kept.
    body.GetGameObject().Deactivate(0);
    ASSERT_EQ(nullptr, joint.GetKitJoint());
    joint.SetTargetRotation(EulerToQuaternion({1.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(built.w, joint.GetTargetRotation().w, 1e-6f);
}

TEST_F(JointTest, ACharacterJointHoldsItsAnchorAndStopsTheSwingAtItsLimit)
{
    // A bob hanging one below its anchor, swing 1 about z limited to 30 degrees: pushed sideways
    // it swings no further, and it stays one unit from the anchor.
    Rigidbody& body = MakeBody("Bob", {0.0f, 0.0f, 0.0f});
    CharacterJoint& joint = Add<CharacterJoint>(body.GetGameObject());
    joint.SetAxis({0.0f, 1.0f, 0.0f});
    joint.SetSwingAxis({0.0f, 0.0f, 1.0f});
    joint.SetAnchor({0.0f, 1.0f, 0.0f});
    joint.SetSwing1Limit({30.0f, 0.0f, 0.0f, 0.0f});
    joint.SetSwing2Limit({30.0f, 0.0f, 0.0f, 0.0f});
    joint.SetConnectedBody(PPtr<Rigidbody>());
    body.SetVelocity({4.0f, 0.0f, 0.0f});
    float widest = 0.0f;
    for (int i = 0; i < 150; ++i)
    {
        Step();
        const Vector3f arm = PositionOf(body.GetGameObject()) - Vector3f{0.0f, 1.0f, 0.0f};
        ASSERT_NEAR(1.0f, Magnitude(arm), 0.02f) << i;
        widest = std::max(widest, std::atan2(std::fabs(arm.x), -arm.y) * 180.0f / kJointTestPi);
    }
    EXPECT_GT(widest, 25.0f);
    EXPECT_LT(widest, 33.0f);
}

class ConfigurableJointTest : public PhysicsTest
{
protected:
    // A weightless body at the origin on a configurable joint to the world, every motion free.
    ConfigurableJoint& Floating(Rigidbody*& body)
    {
        body = &MakeBody("Body", {0.0f, 0.0f, 0.0f});
        body->SetUseGravity(false);
        return Add<ConfigurableJoint>(body->GetGameObject());
    }
    // A joint to the world on the body, every motion locked.
    ConfigurableJoint& Locked(Rigidbody& body)
    {
        ConfigurableJoint& joint = Add<ConfigurableJoint>(body.GetGameObject());
        for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                         &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion, &ConfigurableJoint::SetAngularZMotion})
            (joint.*set)(ConfigurableJoint::kMotionLocked);
        return joint;
    }
    // A weightless body at (x, 0, 0) locked to the world there, with the projection mode, after
    // one step.
    Rigidbody& LockedWeightless(float x, int projectionMode, float projectionDistance, float projectionAngle)
    {
        Rigidbody& body = MakeBody("Body", {x, 0.0f, 0.0f});
        body.SetUseGravity(false);
        ConfigurableJoint& joint = Locked(body);
        joint.SetProjectionMode(projectionMode);
        joint.SetProjectionDistance(projectionDistance);
        joint.SetProjectionAngle(projectionAngle);
        Step();
        return body;
    }
};

TEST_F(ConfigurableJointTest, ANewJointIsFreeOnAllSixAxesWithItsDrivesOff)
{
    Rigidbody* body = nullptr;
    ConfigurableJoint& joint = Floating(body);
    EXPECT_VECTOR_NEAR((Vector3f{0.0f, 1.0f, 0.0f}), joint.GetSecondaryAxis(), 0.0f);
    EXPECT_EQ(0.1f, joint.GetProjectionDistance());
    EXPECT_EQ(5.0f, joint.GetProjectionAngle());
    ASSERT_NE(nullptr, joint.GetKitJoint());
    const KitJointDesc desc = LiveDescription(joint);
    EXPECT_EQ(kKitJointD6, desc.type);
    for (KitJointMotion motion : {desc.xMotion, desc.yMotion, desc.zMotion, desc.twistMotion, desc.swing1Motion, desc.swing2Motion})
        EXPECT_EQ(kKitMotionFree, motion);
    for (const KitJointDrive& drive : {desc.xDrive, desc.yDrive, desc.zDrive, desc.twistDrive, desc.swingDrive, desc.slerpDrive})
    {
        EXPECT_EQ(0, drive.driveType);
        EXPECT_EQ(3.4028235e38f, drive.forceLimit) << "unlimited in force";
    }
    EXPECT_EQ(0u, desc.d6Flags);
    EXPECT_NEAR(Radians(5.0f), desc.projectionAngle, 1e-6f);

    // The rotation drive mode: 0 no slerp flag, any other value the flag.
    joint.SetRotationDriveMode(1);
    EXPECT_EQ(uint32_t(kKitD6SlerpDrive), LiveDescription(joint).d6Flags);
    joint.SetRotationDriveMode(7);
    EXPECT_EQ(uint32_t(kKitD6SlerpDrive), LiveDescription(joint).d6Flags);
    joint.SetRotationDriveMode(0);
    EXPECT_EQ(0u, LiveDescription(joint).d6Flags);

    // A target rotation reaches the kit exactly as set, not normalised.
    const Quaternionf unnormalised{0.0f, 0.0f, 0.0f, 2.0f};
    joint.SetTargetRotation(unnormalised);
    EXPECT_EQ(2.0f, LiveDescription(joint).driveOrientation.w);
    EXPECT_EQ(2.0f, joint.GetTargetRotation().w);

    // A drive reaches the kit field for field.
    joint.SetYDrive({3, 10.0f, 2.0f, 50.0f});
    const KitJointDrive y = LiveDescription(joint).yDrive;
    EXPECT_EQ(3, y.driveType);
    EXPECT_EQ(10.0f, y.spring);
    EXPECT_EQ(2.0f, y.damping);
    EXPECT_EQ(50.0f, y.forceLimit);
}

TEST_F(ConfigurableJointTest, TwistLimitsReachTheKitInRadiansAndOrdered)
{
    Rigidbody* body = nullptr;
    ConfigurableJoint& joint = Floating(body);
    joint.SetAngularXMotion(ConfigurableJoint::kMotionLimited);
    const struct
    {
        float low, high;
    } cases[] = {{-30.0f, 60.0f}, {60.0f, -30.0f}};
    for (const auto& c : cases)
    {
        joint.SetLowAngularXLimit({c.low, 0.0f, 0.0f, 0.0f});
        joint.SetHighAngularXLimit({c.high, 0.0f, 0.0f, 0.0f});
        const KitJointDesc desc = LiveDescription(joint);
        EXPECT_EQ(kKitMotionLimited, desc.twistMotion);
        EXPECT_NEAR(Radians(-30.0f), desc.twistLowLimit.value, 1e-5f) << c.low;
        EXPECT_NEAR(Radians(60.0f), desc.twistHighLimit.value, 1e-5f) << c.low;
        EXPECT_EQ(c.low, joint.GetLowAngularXLimit().limit) << "stored as given";
    }
    // Linear limits pass unconverted, with their bounce, spring and damper.
    joint.SetLinearLimit({0.5f, 0.1f, 20.0f, 2.0f});
    const KitJointLimit linear = LiveDescription(joint).linearLimit;
    EXPECT_EQ(0.5f, linear.value);
    EXPECT_EQ(0.1f, linear.restitution);
    EXPECT_EQ(20.0f, linear.spring);
    EXPECT_EQ(2.0f, linear.damping);

    // A motion the kit has no value for is refused and the stored one kept.
    ClearLog();
    joint.SetXMotion(5);
    EXPECT_EQ(ConfigurableJoint::kMotionFree, joint.GetXMotion());
    EXPECT_TRUE(LoggedError("Joint motion 5 is not one of"));
    joint.SetZDrive({9, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(0, joint.GetZDrive().mode);
    EXPECT_TRUE(LoggedError("Joint drive mode 9 is not between"));
}

TEST_F(ConfigurableJointTest, WorldSpaceAxesIgnoreTheBodysRotation)
{
    // The body turned a quarter about z: its x axis points along world y.
    for (bool worldSpace : {false, true})
    {
        Rigidbody& body = MakeBody(worldSpace ? "World" : "Local", {0.0f, 0.0f, 0.0f});
        body.GetGameObject().GetComponent<Transform>()->SetRotation(EulerToQuaternion({0.0f, 0.0f, Radians(90.0f)}));
        ConfigurableJoint& joint = Add<ConfigurableJoint>(body.GetGameObject());
        joint.SetConfiguredInWorldSpace(worldSpace);
        // The world's side of the frame is given in world space.
        const Vector3f axis = LiveDescription(joint).localAxis[1];
        SCOPED_TRACE(worldSpace);
        EXPECT_VECTOR_NEAR(worldSpace ? (Vector3f{1.0f, 0.0f, 0.0f}) : (Vector3f{0.0f, 1.0f, 0.0f}), axis, 1e-5f);
    }
}

TEST_F(ConfigurableJointTest, SwappedBodiesPutTheOwnBodyAndItsFramesInSlotOne)
{
    Rigidbody& own = MakeBody("Own", {0.0f, 0.0f, 0.0f});
    Rigidbody& other = MakeBody("Other", {2.0f, 0.0f, 0.0f});
    ConfigurableJoint& joint = Add<ConfigurableJoint>(own.GetGameObject());
    joint.SetAnchor({0.0f, 1.0f, 0.0f});
    joint.SetConnectedBody(&other);
    KitJointDesc desc = LiveDescription(joint);
    EXPECT_EQ(own.GetActor(), desc.actor[0]);
    EXPECT_VECTOR_NEAR((Vector3f{0.0f, 1.0f, 0.0f}), desc.localAnchor[0], 1e-5f);
    EXPECT_VECTOR_NEAR((Vector3f{-2.0f, 1.0f, 0.0f}), desc.localAnchor[1], 1e-5f);

    joint.SetSwapBodies(true);
    ASSERT_NE(nullptr, joint.GetKitJoint());
    desc = LiveDescription(joint);
    EXPECT_EQ(own.GetActor(), desc.actor[1]);
    EXPECT_EQ(other.GetActor(), desc.actor[0]);
    EXPECT_VECTOR_NEAR((Vector3f{0.0f, 1.0f, 0.0f}), desc.localAnchor[1], 1e-5f);
    EXPECT_VECTOR_NEAR((Vector3f{-2.0f, 1.0f, 0.0f}), desc.localAnchor[0], 1e-5f);

    // A new secondary axis keeps the pairing: the own body's normal in slot 1.
    own.GetGameObject().GetComponent<Transform>()->SetRotation(EulerToQuaternion({0.0f, Radians(90.0f), 0.0f}));
    joint.SetSecondaryAxis({0.0f, 0.0f, 1.0f});
    desc = LiveDescription(joint);
    EXPECT_EQ(own.GetActor(), desc.actor[1]);
    EXPECT_VECTOR_NEAR((Vector3f{0.0f, 0.0f, 1.0f}), desc.localNormal[1], 1e-5f);
    // The other body sees the own body's z, turned a quarter about y: world x.
    EXPECT_VECTOR_NEAR((Vector3f{1.0f, 0.0f, 0.0f}), desc.localNormal[0], 1e-5f);

    // On an inactive joint either switch builds nothing until the game object is activated.
    own.GetGameObject().Deactivate(0);
    ASSERT_EQ(nullptr, joint.GetKitJoint());
    joint.SetSwapBodies(false);
    joint.SetConfiguredInWorldSpace(true);
    EXPECT_EQ(nullptr, joint.GetKitJoint());
    own.GetGameObject().Activate();
    ASSERT_NE(nullptr, joint.GetKitJoint());
    EXPECT_EQ(own.GetActor(), LiveDescription(joint).actor[0]);
}

TEST_F(ConfigurableJointTest, DrivesMoveTheBodyToTheirTargets)
{
    // Only x is free: a position drive pulls the body to its target along x and holds it there.
    Rigidbody* body = nullptr;
    ConfigurableJoint& joint = Floating(body);
    joint.SetYMotion(ConfigurableJoint::kMotionLocked);
    joint.SetZMotion(ConfigurableJoint::kMotionLocked);
    joint.SetAngularXMotion(ConfigurableJoint::kMotionLocked);
    joint.SetAngularYMotion(ConfigurableJoint::kMotionLocked);
    joint.SetAngularZMotion(ConfigurableJoint::kMotionLocked);
    joint.SetXDrive({1, 50.0f, 10.0f, 1000.0f});
    joint.SetTargetPosition({1.5f, 0.0f, 0.0f});
    Step(300);
    EXPECT_VECTOR_NEAR((Vector3f{1.5f, 0.0f, 0.0f}), PositionOf(body->GetGameObject()), 0.02f);

    // A velocity drive runs it at its target speed.
    joint.SetXDrive({2, 0.0f, 0.0f, 1000.0f});
    joint.SetTargetVelocity({-2.0f, 0.0f, 0.0f});
    Step(20);
    EXPECT_NEAR(-2.0f, body->GetVelocity().x, 0.05f);

    // The twist drive turns it to the target rotation about the axis (x).
    joint.SetXDrive({0, 0.0f, 0.0f, 1000.0f});
    joint.SetXMotion(ConfigurableJoint::kMotionLocked);
    joint.SetAngularXMotion(ConfigurableJoint::kMotionFree);
    joint.SetAngularXDrive({1, 20.0f, 5.0f, 1000.0f});
    const float half = Radians(40.0f) * 0.5f;
    joint.SetTargetRotation(Quaternionf{std::sin(half), 0.0f, 0.0f, std::cos(half)});
    Step(300);
    const Quaternionf turned = body->GetRotation();
    EXPECT_NEAR(40.0f, 2.0f * std::atan2(turned.x, turned.w) * 180.0f / kJointTestPi, 1.0f);

    // An angular velocity drive spins it about the axis at the target rate.
    joint.SetAngularXDrive({2, 0.0f, 0.0f, 1000.0f});
    joint.SetTargetAngularVelocity({1.5f, 0.0f, 0.0f});
    Step(20);
    EXPECT_NEAR(1.5f, body->GetAngularVelocity().x, 0.05f);
}

TEST_F(ConfigurableJointTest, SoftLimitsAndCappedDrivesCarryAHangingBodyAsTheirSpringsSay)
{
    // A 1 kg body under gravity free to move along y only, on a joint to the world at its start.
    const float weight = 9.81f;
    const struct
    {
        const char* what;
        int yMotion;
        SoftJointLimit limit;
        JointDrive drive;
        int steps;
        float y, tolerance;
    } cases[] = {
        // A hard limit stops it at its distance; a soft one lets it on until its spring carries
        // the weight.
        {"hard limit", ConfigurableJoint::kMotionLimited, {0.5f, 0.0f, 0.0f, 0.0f}, {0, 0.0f, 0.0f, 3.4028235e38f}, 300, -0.5f, 0.01f},
        {"soft limit", ConfigurableJoint::kMotionLimited, {0.5f, 0.0f, 200.0f, 20.0f}, {0, 0.0f, 0.0f, 3.4028235e38f}, 300,
         -0.5f - weight / 200.0f, 0.005f},
        // A position drive toward y = 0 whose force limit is above the weight holds the body
        // where its spring carries it; one below the weight lets it fall, slowed by that force
        // (50 steps of 0.02 s at the net acceleration fall a * dt^2 * 50 * 51 / 2).
        {"drive over the weight", ConfigurableJoint::kMotionFree, {0.0f, 0.0f, 0.0f, 0.0f}, {1, 100.0f, 20.0f, 20.0f}, 300,
         -weight / 100.0f, 0.005f},
        {"drive under the weight", ConfigurableJoint::kMotionFree, {0.0f, 0.0f, 0.0f, 0.0f}, {1, 100.0f, 20.0f, 5.0f}, 50,
         -(weight - 5.0f) * 0.02f * 0.02f * 50.0f * 51.0f / 2.0f, 0.15f},
    };
    float x = 0.0f;
    for (const auto& c : cases)
    {
        Rigidbody& body = MakeBody("Body", {x += 10.0f, 0.0f, 0.0f});
        ConfigurableJoint& joint = Locked(body);
        joint.SetYMotion(c.yMotion);
        joint.SetLinearLimit(c.limit);
        joint.SetYDrive(c.drive);
        joint.SetTargetPosition({0.0f, 0.0f, 0.0f});
        Step(c.steps);
        EXPECT_NEAR(c.y, PositionOf(body.GetGameObject()).y, c.tolerance) << c.what;
        EXPECT_NEAR(x, PositionOf(body.GetGameObject()).x, 0.01f) << c.what;
    }
}

TEST_F(ConfigurableJointTest, ASoftTwistLimitGivesWayToATorqueUntilItsSpringAnswersIt)
{
    // A weightless body free to turn about x only, limited to 0..30 degrees, pushed below the low
    // limit by 1 N m: a hard low limit holds it at 0, a soft one of spring 10 N m per radian 0.1 rad
    // beyond it. A soft high limit leaves the low side hard. The joint's twist is the connected
    // body's (here the world's) against the own body's, so the body turns the opposite way.
    const struct
    {
        SoftJointLimit low, high;
        float angle;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f, 0.0f}, 0.0f},
        {{0.0f, 0.0f, 10.0f, 2.0f}, {30.0f, 0.0f, 0.0f, 0.0f}, 0.1f * 180.0f / kJointTestPi},
        {{0.0f, 0.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 10.0f, 2.0f}, 0.0f},
    };
    float x = 0.0f;
    for (const auto& c : cases)
    {
        Rigidbody* body = &MakeBody("Body", {x += 10.0f, 0.0f, 0.0f});
        body->SetUseGravity(false);
        ConfigurableJoint& joint = Locked(*body);
        joint.SetLowAngularXLimit(c.low);
        joint.SetHighAngularXLimit(c.high);
        joint.SetAngularXMotion(ConfigurableJoint::kMotionLimited);
        for (int i = 0; i < 300; ++i)
        {
            body->AddTorque({1.0f, 0.0f, 0.0f}, 0);
            Step();
        }
        const Quaternionf turned = body->GetRotation();
        EXPECT_NEAR(c.angle, AngleAbout(turned, {1.0f, 0.0f, 0.0f}), 0.5f) << c.low.spring << " " << c.high.spring;
    }
}

TEST_F(ConfigurableJointTest, ProjectionPutsAStrayBodyBackToItsDistance)
{
    // A weightless body locked to the world where it starts, then put 2 m off along x: one step
    // of the solver alone takes back only part of that; projection leaves it at the projection
    // distance from its anchor, not moving further away.
    const struct
    {
        int mode;
        float distance;
    } cases[] = {{0, 0.1f}, {1, 0.1f}, {2, 0.5f}};
    float x = 0.0f;
    for (const auto& c : cases)
    {
        Rigidbody& body = LockedWeightless(x += 10.0f, c.mode, c.distance, 5.0f);
        body.SetPosition({x + 2.0f, 0.0f, 0.0f});
        Step();
        const float off = PositionOf(body.GetGameObject()).x - x;
        if (c.mode == 0)
            EXPECT_GT(off, 2.0f * c.distance) << "no projection";
        else
        {
            EXPECT_NEAR(c.distance, off, 0.01f) << c.mode;
            EXPECT_LE(body.GetVelocity().x, 0.0f) << c.mode;
        }
    }
}

TEST_F(ConfigurableJointTest, AngularProjectionTurnsAStrayBodyBackToItsAngle)
{
    // A weightless body locked to the world where it starts, then turned 60 degrees about y:
    // one step of the solver alone turns back only part of that; mode 1 leaves it at the
    // projection angle, not turning further away, and in place; mode 2 projects the distance
    // only.
    const struct
    {
        int mode;
        float angle;
    } cases[] = {{0, 5.0f}, {1, 5.0f}, {1, 20.0f}, {2, 5.0f}};
    float x = 0.0f;
    for (const auto& c : cases)
    {
        Rigidbody& body = LockedWeightless(x += 10.0f, c.mode, 0.1f, c.angle);
        const float half = 30.0f * kJointTestPi / 180.0f;
        body.SetRotation(Quaternionf{0.0f, std::sin(half), 0.0f, std::cos(half)});
        Step();
        const float turned = AngleAbout(body.GetRotation(), {0.0f, 1.0f, 0.0f});
        if (c.mode != 1)
            EXPECT_GT(turned, 2.0f * c.angle) << "no angular projection in mode " << c.mode;
        else
        {
            EXPECT_NEAR(c.angle, turned, 0.5f) << c.angle;
            EXPECT_LE(body.GetAngularVelocity().y, 1e-4f) << c.angle;
            EXPECT_NEAR(x, PositionOf(body.GetGameObject()).x, 0.01f) << c.angle;
        }
    }

    // A joint whose own body is kinematic turns the connected body back instead.
    Rigidbody& anchor = MakeBody("Anchor", {x += 10.0f, 0.0f, 0.0f});
    anchor.SetIsKinematic(true);
    Rigidbody& carried = MakeBody("Carried", {x, 0.0f, 0.0f});
    carried.SetUseGravity(false);
    ConfigurableJoint& joint = Locked(anchor);
    joint.SetConnectedBody(&carried);
    joint.SetProjectionMode(1);
    joint.SetProjectionAngle(5.0f);
    Step();
    const float half = 30.0f * kJointTestPi / 180.0f;
    carried.SetRotation(Quaternionf{0.0f, std::sin(half), 0.0f, std::cos(half)});
    Step();
    EXPECT_NEAR(5.0f, AngleAbout(carried.GetRotation(), {0.0f, 1.0f, 0.0f}), 0.5f);
    EXPECT_NEAR(x, PositionOf(carried.GetGameObject()).x, 0.01f);
}

TEST_F(ConfigurableJointTest, NonFiniteTargetsMakeNoKitJoint)
{
    Rigidbody* body = nullptr;
    ConfigurableJoint& joint = Floating(body);
    ClearLog();
    joint.SetTargetVelocity({kNaN, 0.0f, 0.0f});
    EXPECT_EQ(0.0f, LiveDescription(joint).driveLinearVelocity.x) << "the live joint keeps its finite target";
    joint.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_EQ(nullptr, joint.GetKitJoint());
    EXPECT_TRUE(LoggedError("Invalid parameter because it was infinity or nan."));
    joint.SetTargetVelocity({0.0f, 0.0f, 0.0f});
    joint.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_NE(nullptr, joint.GetKitJoint());
}
