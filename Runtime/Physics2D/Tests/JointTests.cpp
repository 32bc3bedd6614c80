/*
 * Drives the 2D joint components and checks two views of each setting: the value the component
 * stores and the value the live Box2D joint holds. Most tests build bodies A and B two units
 * apart, put a joint on A, call setters and then cast GetJoint() to the Box2D class of that kind.
 * Some setters rebuild the joint and others change it in place, so a test fetches the live pointer
 * again after a rebuild. Limits, references and units are in degrees on the component side and in
 * radians on the library side.
 */
#include "Physics2DTestSupport.h"

#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/Joints2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/Rigidbody2D.h"

#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"

#include <box2d/box2d.h>

#include <cmath>

namespace
{
// Holds the current pair of objects for a test. The pointers are plain and do not own anything:
// the objects live until a test destroys them or tear-down does.
class Joint2DTest : public Physics2DTest
{
protected:
    // Two bodies side by side; the joint on the first.
    template<class T> T& MakeJoint(bool connect = true)
    {
        // Each call overwrites m_A and m_B, so a test that loops has to destroy the earlier pair
        // first or it stays in the world beside the new one. Neither object gets a collider, so
        // only the joint makes the two bodies interact.
        m_A = &MakeObject("A", {0, 0, 0}, true);
        m_B = &MakeObject("B", {2, 0, 0}, true);
        // The joint is added before it is connected, so kinds that accept the ground body are
        // first made against it and then rebuilt on B. With connect false they stay on the ground.
        T& joint = Add<T>(*m_A);
        if (connect)
            joint.SetConnectedBody(m_B->GetComponent<Rigidbody2D>());
        return joint;
    }
    // Both accessors dereference without a check: the object must have been made with a body and
    // must not have been destroyed.
    Rigidbody2D& BodyA() { return *m_A->GetComponent<Rigidbody2D>(); }
    Rigidbody2D& BodyB() { return *m_B->GetComponent<Rigidbody2D>(); }
    GameObject* m_A = nullptr;
    GameObject* m_B = nullptr;
};

const float kPi = 3.14159265f;
} // namespace

TEST_F(Joint2DTest, AnchorsReachTheLibraryScaledByEachBodysTransform)
{
    HingeJoint2D& joint = MakeJoint<HingeJoint2D>(false);
    // The scale is changed on its own, so the explicit RecreateJoint below is what carries it to
    // the library. Anchor (1, 1) times scale (2, 3) gives (2, 3).
    TransformOf(*m_A).SetLocalScale({2, 3, 1});
    joint.SetAnchor({1, 1});
    joint.SetConnectedAnchor({4, 5});
    joint.RecreateJoint();
    b2RevoluteJoint* live = static_cast<b2RevoluteJoint*>(joint.GetJoint());
    ASSERT_NE(nullptr, live);
    EXPECT_FLOAT_EQ(2.0f, live->GetLocalAnchorA().x);
    EXPECT_FLOAT_EQ(3.0f, live->GetLocalAnchorA().y);
    // No connected body: the ground body, and the connected anchor is a world point, unscaled.
    EXPECT_EQ(GetPhysics2DGroundBody(), live->GetBodyB());
    EXPECT_FLOAT_EQ(4.0f, live->GetLocalAnchorB().x);
    EXPECT_FLOAT_EQ(5.0f, live->GetLocalAnchorB().y);

    // Once B is connected its own scale applies to the connected anchor: 4 x 0.5 = 2 and 5 x 4 =
    // 20. Connecting rebuilds the joint, so the pointer is fetched again before it is read.
    TransformOf(*m_B).SetLocalScale({0.5f, 4, 1});
    joint.SetConnectedBody(&BodyB());
    live = static_cast<b2RevoluteJoint*>(joint.GetJoint());
    ASSERT_NE(nullptr, live);
    EXPECT_EQ(BodyB().GetBody(), live->GetBodyB());
    EXPECT_FLOAT_EQ(2.0f, live->GetLocalAnchorB().x);
    EXPECT_FLOAT_EQ(20.0f, live->GetLocalAnchorB().y);
}

TEST_F(Joint2DTest, ASelfConnectedJointWarnsWithItsNameAsTextAndMakesNoJoint)
{
    // The name holds "% s", which printf would read as a conversion. The message comes out whole
    // only if the name is passed as an argument and not as part of the format.
    GameObject& object = MakeObject("100% self", {0, 0, 0}, true);
    DistanceJoint2D& joint = Add<DistanceJoint2D>(object);
    // Until it is connected the joint is live on the ground body, so the null afterwards comes
    // from the self-connection.
    ASSERT_NE(nullptr, joint.GetJoint());
    joint.SetConnectedBody(object.GetComponent<Rigidbody2D>());
    EXPECT_EQ(nullptr, joint.GetJoint());
    EXPECT_EQ(1u, LogCapture::CountContaining("Cannot create 2D joint on '100% self' as it connects to itself."));
    // This setter tries to rebuild and so warns again. The log count adds up over the test: one
    // from connecting and one from here.
    joint.SetCollideConnected(true);
    EXPECT_EQ(2u, LogCapture::CountContaining("as it connects to itself"));
    // A refused joint leaves the component enabled, so a later valid connection can still build
    // it.
    EXPECT_TRUE(joint.GetEnabled());
}

TEST_F(Joint2DTest, JointsWaitForEnabledActiveBodiesAndGoWithThem)
{
    DistanceJoint2D& joint = MakeJoint<DistanceJoint2D>(false);
    joint.SetEnabled(false);
    // Values set while the component is disabled are only stored. Enabling then builds the joint
    // from them, with B as the second body and the anchor at 0.5.
    joint.SetConnectedBody(&BodyB());
    joint.SetAnchor({0.5f, 0});
    EXPECT_EQ(nullptr, joint.GetJoint());
    joint.SetEnabled(true);
    ASSERT_NE(nullptr, joint.GetJoint());
    EXPECT_EQ(BodyB().GetBody(), joint.GetJoint()->GetBodyB());
    EXPECT_FLOAT_EQ(0.5f, static_cast<b2DistanceJoint*>(joint.GetJoint())->GetLocalAnchorA().x);

    // The connected body's object deactivated takes the joint; reactivating does not bring it
    // back until a setter rebuilds it.
    m_B->Deactivate();
    EXPECT_EQ(nullptr, joint.GetJoint());
    m_B->Activate();
    EXPECT_EQ(nullptr, joint.GetJoint());
    joint.SetCollideConnected(false);
    EXPECT_NE(nullptr, joint.GetJoint());

    // A destroyed connected body: the joint goes with its body, and a rebuild attaches to the
    // ground.
    DestroyGameObjectHierarchy(*m_B);
    EXPECT_EQ(nullptr, joint.GetJoint());
    joint.RecreateJoint();
    ASSERT_NE(nullptr, joint.GetJoint());
    EXPECT_EQ(GetPhysics2DGroundBody(), joint.GetJoint()->GetBodyB());
    // Steps the world so that the solver runs on the rebuilt joint after B's body has gone.
    Step(3);
}

TEST_F(Joint2DTest, NonFiniteAnchorsAreRepairedEachOnItsOwn)
{
    HingeJoint2D& joint = MakeJoint<HingeJoint2D>();
    // Repair works on a whole anchor, not on one component: the NaN in x also resets the valid y
    // from 1 to 0. The connected anchor is finite and keeps (2, 3).
    joint.SetAnchor({kNaN, 1});
    joint.SetConnectedAnchor({2, 3});
    joint.CheckConsistency();
    EXPECT_EQ(0.0f, joint.GetAnchor().x);
    EXPECT_EQ(0.0f, joint.GetAnchor().y);
    EXPECT_EQ(2.0f, joint.GetConnectedAnchor().x);
    EXPECT_EQ(3.0f, joint.GetConnectedAnchor().y);
}

TEST_F(Joint2DTest, SettersClampIntoTheirBounds)
{
    struct Case
    {
        const char* name;
        float given, stored;
    };
    // Distances are held between 0.005 and 1000000. NaN ends at the lower bound, the same result
    // as for zero, so a length of zero never reaches the library in these cases.
    const Case distances[] = {{"zero", 0, 0.005f}, {"two million", 2000000, 1000000}, {"NaN", kNaN, 0.005f}, {"in range", 3, 3}};
    for (const Case& c : distances)
    {
        SCOPED_TRACE(c.name);
        DistanceJoint2D& distance = MakeJoint<DistanceJoint2D>();
        distance.SetDistance(c.given);
        EXPECT_EQ(c.stored, distance.GetDistance());
        EXPECT_FLOAT_EQ(c.stored, static_cast<b2DistanceJoint*>(distance.GetJoint())->GetLength());
        // The spring shares A with the distance joint but is left on the ground body; only its
        // stored value is checked here.
        SpringJoint2D& spring = Add<SpringJoint2D>(*m_A);
        spring.SetDistance(c.given);
        EXPECT_EQ(c.stored, spring.GetDistance());
        // Both objects go before the next case, as MakeJoint will overwrite the pointers to them.
        DestroyGameObjectHierarchy(*m_A);
        DestroyGameObjectHierarchy(*m_B);
    }
    SpringJoint2D& spring = MakeJoint<SpringJoint2D>();
    spring.SetDampingRatio(1.5f);
    EXPECT_EQ(1.0f, spring.GetDampingRatio());
    spring.SetFrequency(-1);
    EXPECT_EQ(0.0f, spring.GetFrequency());

    HingeJoint2D& hinge = Add<HingeJoint2D>(*m_A);
    // Motor speed is held to plus or minus 1e6 and force to the range 0 to 1e6, each on its own.
    // So {-2e6, -5} is stored as {-1e6, 0}, and a NaN in either field becomes 0.
    const struct
    {
        JointMotor2D given, stored;
    } motors[] = {
        {{-2e6f, -5}, {-1e6f, 0}},
        {{2e6f, 2e6f}, {1e6f, 1e6f}},
        {{kNaN, kNaN}, {0, 0}},
        {{90, 50}, {90, 50}},
    };
    for (const auto& m : motors)
    {
        hinge.SetMotor(m.given);
        EXPECT_EQ(m.stored.m_MotorSpeed, hinge.GetMotor().m_MotorSpeed);
        EXPECT_EQ(m.stored.m_MaximumMotorForce, hinge.GetMotor().m_MaximumMotorForce);
    }
    // The two angles are bounded separately: -3e6 becomes -1e6 and 2e6 becomes 1e6.
    hinge.SetLimits({-3e6f, 2e6f});
    EXPECT_EQ(-1e6f, hinge.GetLimits().m_LowerAngle);
    EXPECT_EQ(1e6f, hinge.GetLimits().m_UpperAngle);

    SliderJoint2D& slider = Add<SliderJoint2D>(*m_A);
    // Slider limits are put in order when stored, unlike hinge limits. An upper value below the
    // lower one is raised to it, so {5, 2} becomes {5, 5} and is not swapped to {2, 5}.
    const struct
    {
        JointTranslationLimits2D given, stored;
    } limits[] = {
        {{5, 2}, {5, 5}},
        {{-2e6f, 3}, {-1e6f, 3}},
        {{-1, 1}, {-1, 1}},
    };
    for (const auto& l : limits)
    {
        slider.SetLimits(l.given);
        EXPECT_EQ(l.stored.m_LowerTranslation, slider.GetLimits().m_LowerTranslation);
        EXPECT_EQ(l.stored.m_UpperTranslation, slider.GetLimits().m_UpperTranslation);
        // Setting limits also switches their use on; the test never calls a separate setter for
        // that.
        EXPECT_TRUE(slider.GetUseLimits());
    }
    slider.SetAngle(5e6f);
    EXPECT_EQ(1e6f, slider.GetAngle());
}

TEST_F(Joint2DTest, DefaultsOfEachKind)
{
    HingeJoint2D& hinge = MakeJoint<HingeJoint2D>();
    EXPECT_EQ(0.0f, hinge.GetLimits().m_LowerAngle);
    EXPECT_EQ(359.0f, hinge.GetLimits().m_UpperAngle);
    EXPECT_EQ(10000.0f, hinge.GetMotor().m_MaximumMotorForce);
    WheelJoint2D& wheel = Add<WheelJoint2D>(*m_A);
    // A wheel has no joint without a connected body, so this must come before the live joint is
    // read.
    wheel.SetConnectedBody(&BodyB());
    EXPECT_EQ(0.7f, wheel.GetSuspension().m_DampingRatio);
    EXPECT_EQ(2.0f, wheel.GetSuspension().m_Frequency);
    EXPECT_EQ(90.0f, wheel.GetSuspension().m_Angle);
    b2WheelJoint* live = static_cast<b2WheelJoint*>(wheel.GetJoint());
    ASSERT_NE(nullptr, live);
    // The default suspension angle of 90 degrees gives the axis (cos 90, sin 90) = (0, 1). The
    // cosine is not exactly zero in float, hence the tolerance.
    EXPECT_NEAR(0.0f, live->GetLocalAxisA().x, 1e-6f);
    EXPECT_NEAR(1.0f, live->GetLocalAxisA().y, 1e-6f);
    // The spring's stiffness from 2 Hz on the two unit masses: m = 1/2, k = m (2 pi f)^2.
    const float omega = 2.0f * kPi * 2.0f;
    // With omega = 12.566 the stiffness is 0.5 x 157.91 = 78.96, and the damping below is 2 x 0.5
    // x 0.7 x 12.566 = 8.80.
    EXPECT_NEAR(0.5f * omega * omega, live->GetStiffness(), 1e-3f);
    EXPECT_NEAR(2.0f * 0.5f * 0.7f * omega, live->GetDamping(), 1e-3f);
}

// Hinge limits are stored as given; the library only ever sees them ordered (Debian's build
// asserts on reversed ones and ends the process).
TEST_F(Joint2DTest, ReversedHingeLimitsReachTheLibraryOrdered)
{
    HingeJoint2D& hinge = MakeJoint<HingeJoint2D>(false);
    // The component gives back 30 and -30 exactly as set, while the joint built from them has -30
    // degrees (-0.5236 rad) as its lower limit and 30 as its upper.
    hinge.SetLimits({30, -30});
    EXPECT_EQ(30.0f, hinge.GetLimits().m_LowerAngle);
    EXPECT_EQ(-30.0f, hinge.GetLimits().m_UpperAngle);
    hinge.RecreateJoint();
    b2RevoluteJoint* live = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(nullptr, live);
    EXPECT_TRUE(live->IsLimitEnabled());
    EXPECT_NEAR(-30.0f * kPi / 180.0f, live->GetLowerLimit(), 1e-5f);
    EXPECT_NEAR(30.0f * kPi / 180.0f, live->GetUpperLimit(), 1e-5f);
    // This changes the live joint in place, which is why the pointer taken earlier is still used.
    // {50, 10} arrives as 0.1745 and 0.8727 rad, so ordering has to happen on this path as well as
    // at creation.
    hinge.SetLimits({50, 10});
    EXPECT_EQ(50.0f, hinge.GetLimits().m_LowerAngle);
    EXPECT_NEAR(10.0f * kPi / 180.0f, live->GetLowerLimit(), 1e-5f);
    EXPECT_NEAR(50.0f * kPi / 180.0f, live->GetUpperLimit(), 1e-5f);
    Step(5);
}

TEST_F(Joint2DTest, HingeKeepsItsReferenceAngleAcrossARebuildAndMeasuresAfreshAfterDisabling)
{
    HingeJoint2D& hinge = MakeJoint<HingeJoint2D>();
    EXPECT_NEAR(0.0f, hinge.GetReferenceAngle(), 1e-4f);
    // The joint angle is the relative angle of the bodies less the reference angle. Turning B
    // moves only the first of these: 40 - 0 = 40.
    BodyB().SetRotation(40);
    EXPECT_NEAR(0.0f, hinge.GetReferenceAngle(), 1e-4f);
    EXPECT_NEAR(40.0f, hinge.GetJointAngle(), 1e-3f);
    // A rebuild of a live joint keeps it.
    hinge.SetConnectedBody(&BodyB());
    EXPECT_NEAR(0.0f, hinge.GetReferenceAngle(), 1e-4f);
    hinge.SetCollideConnected(true);
    EXPECT_NEAR(40.0f, hinge.GetJointAngle(), 1e-3f);
    // Disabled and enabled: the relative angle now.
    hinge.SetEnabled(false);
    // Without a live joint both angles read as exactly 0.
    EXPECT_EQ(0.0f, hinge.GetJointAngle());
    EXPECT_EQ(0.0f, hinge.GetReferenceAngle());
    hinge.SetEnabled(true);
    // Enabling measures the reference from the present pose, B at 40 and A at 0. The joint angle
    // therefore starts again at 40 - 40 = 0.
    EXPECT_NEAR(40.0f, hinge.GetReferenceAngle(), 1e-3f);
    EXPECT_NEAR(0.0f, hinge.GetJointAngle(), 1e-3f);

    // The slider likewise, across a new axis.
    SliderJoint2D& slider = Add<SliderJoint2D>(*m_A);
    // Made on the ground body, then moved to B: the live joint's angle against the ground stays.
    slider.SetConnectedBody(&BodyB());
    // B already stands at 40 here, so a fresh measurement would have given 40. The 0 shows that
    // moving a live joint to another body carries its reference over.
    EXPECT_NEAR(0.0f, slider.GetReferenceAngle(), 1e-3f);
    slider.SetEnabled(false);
    slider.SetEnabled(true);
    EXPECT_NEAR(40.0f, slider.GetReferenceAngle(), 1e-3f);
    // B is turned to 10 before the axis changes, so a reference measured again in the rebuild
    // would read 10 instead of the 40 that is kept.
    BodyB().SetRotation(10);
    slider.SetAngle(90);
    EXPECT_NEAR(40.0f, slider.GetReferenceAngle(), 1e-3f);
    EXPECT_NEAR(1.0f, static_cast<b2PrismaticJoint*>(slider.GetJoint())->GetLocalAxisA().y, 1e-6f);
}

TEST_F(Joint2DTest, MotorSpeedsCrossInDegrees)
{
    HingeJoint2D& hinge = MakeJoint<HingeJoint2D>();
    EXPECT_FALSE(hinge.GetUseMotor());
    // 57.29578 is the number of degrees in a radian, so the library should see a speed of 1.
    // SetMotor also turns the motor on, while the torque of 100 passes through without conversion.
    hinge.SetMotor({57.29578f, 100});
    EXPECT_TRUE(hinge.GetUseMotor());
    b2RevoluteJoint* revolute = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    EXPECT_TRUE(revolute->IsMotorEnabled());
    EXPECT_NEAR(1.0f, revolute->GetMotorSpeed(), 1e-5f);
    EXPECT_EQ(100.0f, revolute->GetMaxMotorTorque());

    SliderJoint2D& slider = Add<SliderJoint2D>(*m_A);
    slider.SetConnectedBody(&BodyB());
    // The slider's speed goes through the same degree conversion although its motion is linear:
    // 57.29578 reaches the library as 1.
    slider.SetMotor({57.29578f, 10});
    b2PrismaticJoint* prismatic = static_cast<b2PrismaticJoint*>(slider.GetJoint());
    EXPECT_NEAR(1.0f, prismatic->GetMotorSpeed(), 1e-5f);
    // A joint speed of 1 reads back as 57.29578: B slides along A's x axis at 1.
    Settings().SetGravity({0, 0});
    slider.SetUseMotor(false);
    hinge.SetEnabled(false);
    // No step runs between setting the velocity and reading the speed, so the result comes
    // straight from the bodies: 1 x 57.29578.
    BodyB().SetVelocity({1, 0});
    EXPECT_NEAR(57.29578f, slider.GetJointSpeed(), 1e-3f);

    // Arguments of 0 and -1 must give exactly 0, not an infinity or a NaN.
    EXPECT_EQ(0.0f, slider.GetMotorForce(0));
    EXPECT_EQ(0.0f, hinge.GetMotorTorque(0));
    EXPECT_EQ(0.0f, slider.GetReactionForce(0).x);
    EXPECT_EQ(0.0f, slider.GetReactionTorque(-1));
}

TEST_F(Joint2DTest, WheelsNeedAConnectedBodyAndTheirJointGetsBoundedValues)
{
    WheelJoint2D& wheel = MakeJoint<WheelJoint2D>(false);
    EXPECT_EQ(nullptr, wheel.GetJoint());
    // A wheel without a connected body is a normal state: it makes no joint and logs nothing,
    // unlike a self-connected joint.
    EXPECT_EQ(0u, LogCapture::Entries().size());
    wheel.SetConnectedBody(&BodyB());
    ASSERT_NE(nullptr, wheel.GetJoint());

    // Stored as given, bounded on the way to the joint.
    wheel.SetSuspension({3, -5, 90});
    EXPECT_EQ(3.0f, wheel.GetSuspension().m_DampingRatio);
    EXPECT_EQ(-5.0f, wheel.GetSuspension().m_Frequency);
    b2WheelJoint* live = static_cast<b2WheelJoint*>(wheel.GetJoint());
    // A frequency of -5 is taken as 0 for the joint. Omega is then 0, and stiffness and damping
    // both vanish whatever the damping ratio.
    EXPECT_EQ(0.0f, live->GetStiffness());
    EXPECT_EQ(0.0f, live->GetDamping());
    wheel.SetMotor({90, -100});
    EXPECT_EQ(-100.0f, wheel.GetMotor().m_MaximumMotorForce);
    // The component still reports -100, while the live joint, reached through the same pointer,
    // has its torque raised to 0.
    EXPECT_EQ(0.0f, live->GetMaxMotorTorque());
    wheel.SetSuspension({3, 4, 90});
    live = static_cast<b2WheelJoint*>(wheel.GetJoint());
    const float omega = 2.0f * kPi * 4.0f;
    // The ratio of 3 counts as 1 here: damping is 2 x 0.5 x 1 x 25.13 = 25.13, where the stored
    // ratio would give 75.4.
    EXPECT_NEAR(2.0f * 0.5f * 1.0f * omega, live->GetDamping(), 1e-3f);
    // CheckConsistency writes the bounds back into the stored values, so from here on the getters
    // agree with what the joint was given.
    wheel.CheckConsistency();
    EXPECT_EQ(1.0f, wheel.GetSuspension().m_DampingRatio);
    EXPECT_EQ(0.0f, wheel.GetMotor().m_MaximumMotorForce);
    Step(20);
    EXPECT_TRUE(std::isfinite(BodyB().GetPosition().y));
}

TEST_F(Joint2DTest, DistanceRopeAndSpringHoldTheirLengthsByKind)
{
    // Without gravity B moves only through its starting velocity and the joint.
    Settings().SetGravity({0, 0});
    struct Case
    {
        const char* name;
        int kind; // 0 distance, 1 rope, 2 spring of frequency 0
        float pull;
        float lowest, highest;
    };
    const Case cases[] = {
        {"distance joint pushed in stays at its length", 0, -3, 1.9f, 2.1f},
        {"distance joint pulled out stays at its length", 0, 3, 1.9f, 2.1f},
        {"rope pushed in comes closer", 1, -3, 0.0f, 1.5f},
        {"rope pulled out stays within its length", 1, 3, 1.9f, 2.1f},
        {"spring of frequency 0 is rigid", 2, -3, 1.9f, 2.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_A = &MakeObject("A", {0, 0, 0}, true);
        m_B = &MakeObject("B", {2, 0, 0}, true);
        // A kinematic A stays at the origin when the joint pulls on it, so B's x can be read
        // directly as the distance between the two.
        BodyA().SetIsKinematic(true);
        if (c.kind == 2)
        {
            SpringJoint2D& spring = Add<SpringJoint2D>(*m_A);
            spring.SetConnectedBody(&BodyB());
            spring.SetDistance(2);
            spring.SetFrequency(0);
        }
        else
        {
            DistanceJoint2D& distance = Add<DistanceJoint2D>(*m_A);
            distance.SetConnectedBody(&BodyB());
            distance.SetDistance(2);
            // Kind 1 limits only the greatest distance, which makes a rope: B may come closer than
            // 2 but not go further. Kind 0 holds the length both ways.
            distance.SetMaxDistanceOnly(c.kind == 1);
        }
        BodyB().SetVelocity({c.pull, 0});
        Step(20);
        EXPECT_GE(BodyB().GetPosition().x, c.lowest);
        EXPECT_LE(BodyB().GetPosition().x, c.highest);
        DestroyGameObjectHierarchy(*m_A);
        DestroyGameObjectHierarchy(*m_B);
    }
}

TEST_F(Joint2DTest, LimitStatesFollowTheJointAgainstItsLimits)
{
    HingeJoint2D& hinge = MakeJoint<HingeJoint2D>();
    EXPECT_EQ(0, hinge.GetLimitState());
    const struct
    {
        float lower, upper, turn;
        // State 0 is between the limits or without any, 1 is at or below the lower, 2 at or above
        // the upper, and 3 is for equal limits. The last case gives {10, -10}, which is ordered to
        // -10 and 10, so a turn of 20 is past the upper one.
        int state;
    } cases[] = {{-10, 10, 0, 0}, {-10, 10, -20, 1}, {-10, 10, 20, 2}, {5, 5, 0, 3}, {10, -10, 20, 2}};
    for (const auto& c : cases)
    {
        // Disabling, turning B back to 0 and enabling makes the hinge measure a reference of 0.
        // Without this the turn left by the previous case would shift the next one.
        hinge.SetEnabled(false);
        BodyB().SetRotation(0);
        hinge.SetEnabled(true);
        hinge.SetLimits({c.lower, c.upper});
        BodyB().SetRotation(c.turn);
        // Rebuilds the joint at the new angle. A live joint keeps its reference across a rebuild,
        // so the turn still counts against the limits.
        hinge.SetCollideConnected(false);
        EXPECT_EQ(c.state, hinge.GetLimitState()) << c.lower << " " << c.upper << " " << c.turn;
    }
    // B is still turned 20 degrees from the last case, so the 0 comes from the limits being off
    // and not from the angle.
    hinge.SetUseLimits(false);
    EXPECT_EQ(0, hinge.GetLimitState());
}

// The spring's frequency and damping ratio reach the library as a stiffness and a damping for
// the two bodies' reduced mass, at creation and at every change; frequency 0 is a rigid rod.
TEST_F(Joint2DTest, SpringSettingsBecomeTheLibrarysStiffnessAndDamping)
{
    SpringJoint2D& spring = MakeJoint<SpringJoint2D>();
    // The mass is set before the frequency and damping, so the later setters compute with the new
    // reduced mass.
    BodyB().SetMass(3);
    spring.SetDampingRatio(0.5f);
    spring.SetFrequency(2);
    b2DistanceJoint* live = static_cast<b2DistanceJoint*>(spring.GetJoint());
    ASSERT_NE(nullptr, live);
    // Reduced mass 1 x 3 / (1 + 3) = 0.75; k = m w^2, c = 2 m zeta w.
    const float omega = 2.0f * kPi * 2.0f;
    // In numbers: stiffness is 0.75 x 157.91 = 118.4 and damping is 2 x 0.75 x 0.5 x 12.566 =
    // 9.42.
    EXPECT_NEAR(0.75f * omega * omega, live->GetStiffness(), 1e-3f);
    EXPECT_NEAR(2.0f * 0.75f * 0.5f * omega, live->GetDamping(), 1e-3f);
    // A soft spring needs room between its shortest and longest length, or its stiffness could
    // have no effect.
    EXPECT_LT(live->GetMinLength(), live->GetMaxLength());
    spring.SetFrequency(0);
    EXPECT_EQ(0.0f, live->GetStiffness());
    // A rigid rod is made by setting both length bounds to the spring's distance, which is 1 here
    // as the test has not set one. The same live joint is changed in place.
    EXPECT_FLOAT_EQ(1.0f, live->GetMinLength());
    EXPECT_FLOAT_EQ(1.0f, live->GetMaxLength());
    // With the frequency at 0 a new distance must move both bounds together, or the rod would gain
    // slack.
    spring.SetDistance(1.5f);
    EXPECT_FLOAT_EQ(1.5f, live->GetMinLength());
    EXPECT_FLOAT_EQ(1.5f, live->GetMaxLength());
}
