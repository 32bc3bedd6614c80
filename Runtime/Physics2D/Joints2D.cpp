/*
 * Turns the stored settings of the distance, spring, hinge, slider and wheel joints into Box2D
 * joints and reads their state back. Each CreateJoint passes the CanCreateJoint gate, fills a
 * definition with anchors from FillAnchors, and hands it to FinishJointCreation, which may still
 * leave m_Joint null. Setters store their value first, then change the live joint in place where
 * Box2D allows it or call RecreateJoint where it does not, so they also work while there is no
 * joint. Casts of m_Joint rely on each class creating just one library type.
 */
#include "Physics2D/Joints2D.h"

#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DValues.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>

namespace
{
float ClampDistance(float distance)
{
    // Keeps a length above zero: 0 or a negative distance becomes 0.005.
    return Clamp2D(distance, 0.005f, 1000000.0f);
}

float ClampForce(float force)
{
    return Clamp2D(force, 0.0f, 1000000.0f);
}

JointMotor2D ClampedMotor(const JointMotor2D& motor)
{
    JointMotor2D clamped;
    // The speed keeps its sign, which gives the direction; the maximum below is a magnitude and
    // stops at 0.
    clamped.m_MotorSpeed = ClampSigned2D(motor.m_MotorSpeed);
    clamped.m_MaximumMotorForce = ClampForce(motor.m_MaximumMotorForce);
    return clamped;
}

JointSuspension2D ClampedSuspension(const JointSuspension2D& suspension)
{
    JointSuspension2D clamped;
    clamped.m_DampingRatio = Clamp2D(suspension.m_DampingRatio, 0.0f, 1.0f);
    // Zero is allowed and has a meaning of its own: the wheel then gets no spring.
    clamped.m_Frequency = Clamp2D(suspension.m_Frequency, 0.0f, 1000000.0f);
    clamped.m_Angle = ClampSigned2D(suspension.m_Angle);
    return clamped;
}

bool TimeStepCounts(float timeStep)
{
    // False for zero, negative and NaN steps alike, so callers may divide by the step; the inverse
    // stays at or below about 10000.
    return timeStep >= 0.0001f;
}

// The library's distance joint between a least and a greatest length; it clamps each against
// the other, so the range is opened first.
void SetLengthRange(b2DistanceJoint& joint, float length, float minimum, float maximum)
{
    joint.SetLength(length);
    joint.SetMaxLength(FLT_MAX);
    // Going from a rod of 1 to a rod of 3, a minimum of 3 set first would be cut to the old
    // maximum of 1. With the maximum opened, the minimum becomes 3 and the maximum then closes on
    // 3.
    joint.SetMinLength(minimum);
    joint.SetMaxLength(maximum);
}

// The relative angle of the connected (or ground) body to the own one, in radians.
float RelativeAngle(b2Body& own, b2Body& connected)
{
    // The same order as Box2D's angle of B minus angle of A: own at 20 degrees and connected at 50
    // give 30, in radians.
    return connected.GetAngle() - own.GetAngle();
}

// Before a live joint goes: its reference angle is kept for the next one when asked, else
// forgotten, so the next joint measures the bodies' relative angle afresh.
template<class LibraryJoint> void KeepReferenceAngle(const LibraryJoint* joint, bool keep, bool& hasKept, float& kept)
{
    // With no live joint the kept angle is forgotten even when keeping is asked for. So if one
    // rebuild yields no joint, the next one measures afresh.
    hasKept = keep && joint != nullptr;
    if (hasKept)
        kept = joint->GetReferenceAngle();
}

// The limit state by the old library's rule: equal limits, at or past the lower or upper one,
// or inactive.
int LimitState(bool enabled, float value, float lower, float upper, float slop)
{
    if (!enabled)
        return 0;
    // Tested before the value, which is not looked at for this state. Box2D's angular slop is 2
    // degrees, so hinge limits of 10 and 13 degrees, 3 apart and under 4, count as equal.
    if (std::fabs(upper - lower) < 2.0f * slop)
        return 3;
    if (value <= lower)
        return 1;
    if (value >= upper)
        return 2;
    return 0;
}
} // namespace

ORBEL_IMPLEMENT_CLASS(DistanceJoint2D)
ORBEL_IMPLEMENT_CLASS(SpringJoint2D)
ORBEL_IMPLEMENT_CLASS(HingeJoint2D)
ORBEL_IMPLEMENT_CLASS(SliderJoint2D)
ORBEL_IMPLEMENT_CLASS(WheelJoint2D)

// Distance joint.

template<class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The base has already visited the connected body reference; the remaining fields hold no
    // references to remap.
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    // The padding after the bool is part of the stored layout, as is the order of the calls.
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    // The same bounds as in SetDistance, for values that reached the field without the setter.
    m_Distance = ClampDistance(m_Distance);
}

void DistanceJoint2D::CreateJoint()
{
    if (!CanCreateJoint())
        return;
    b2DistanceJointDef def;
    FillAnchors(def.localAnchorA, def.localAnchorB);
    def.length = m_Distance;
    // No spring. With equal lengths the solver holds the distance rigidly; with a minimum below
    // the maximum it acts only at the two ends of the range.
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    // A rope may come closer, down to the library's least length; a rod keeps its length.
    def.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    // A distance of 3 gives a rod the range 3 to 3 and a rope about 0 to 3.
    def.maxLength = m_Distance;
    FinishJointCreation(def);
}

void DistanceJoint2D::SetDistance(float distance)
{
    m_Distance = ClampDistance(distance);
    // The cast of a null m_Joint stays null, so without a joint only the field changes, and the
    // next CreateJoint picks it up.
    if (b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(m_Joint))
        SetLengthRange(*joint, m_Distance, m_MaxDistanceOnly ? 0.0f : m_Distance, m_Distance);
}

void DistanceJoint2D::SetMaxDistanceOnly(bool maxOnly)
{
    // Setting the same value again costs no rebuild.
    if (maxOnly == m_MaxDistanceOnly)
        return;
    m_MaxDistanceOnly = maxOnly;
    // The flag is stored by now, and CreateJoint chooses the minimum length from it.
    if (m_Joint != nullptr)
        RecreateJoint();
}

// Spring joint.

template<class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SpringJoint2D)

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampDistance(m_Distance);
    m_DampingRatio = Clamp2D(m_DampingRatio, 0.0f, 1.0f);
    m_Frequency = Clamp2D(m_Frequency, 0.0f, 1000000.0f);
}

void SpringJoint2D::CreateJoint()
{
    if (!CanCreateJoint())
        return;
    b2DistanceJointDef def;
    FillAnchors(def.localAnchorA, def.localAnchorB);
    def.length = m_Distance;
    // Starts out as a rigid rod; ApplySpring then opens the range when there is a frequency.
    def.minLength = m_Distance;
    def.maxLength = m_Distance;
    FinishJointCreation(def);
    // Comes after creation because it works on m_Joint and takes the bodies from it. It returns at
    // once if no joint was made.
    ApplySpring();
}

void SpringJoint2D::ApplySpring()
{
    b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(m_Joint);
    if (joint == nullptr)
        return;
    // The library wants a stiffness and a damping; frequency 0 is a rigid rod of the length.
    float stiffness = 0.0f, damping = 0.0f;
    // Box2D derives both numbers from the bodies' masses. For a 2 kg body tied to the ground at 1
    // Hz with ratio 0.5, the angular frequency is 6.28, the stiffness 2 * 6.28 * 6.28, about 79,
    // and the damping 2 * 2 * 0.5 * 6.28, about 12.6. A later change of mass does not reach the
    // joint until this runs again.
    if (m_Frequency > 0.0f)
        b2LinearStiffness(stiffness, damping, m_Frequency, m_DampingRatio, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
    // The solver uses the stiffness only while the minimum is below the maximum, so a spring needs
    // an open range; equal lengths turn the joint into the rod.
    if (m_Frequency > 0.0f)
        SetLengthRange(*joint, m_Distance, 0.0f, FLT_MAX);
    else
        SetLengthRange(*joint, m_Distance, m_Distance, m_Distance);
}

void SpringJoint2D::SetDistance(float distance)
{
    m_Distance = ClampDistance(distance);
    ApplySpring();
}

void SpringJoint2D::SetDampingRatio(float ratio)
{
    m_DampingRatio = Clamp2D(ratio, 0.0f, 1.0f);
    // Ratio and frequency go into the stiffness and damping together, so a change of one
    // recomputes both on the live joint.
    ApplySpring();
}

void SpringJoint2D::SetFrequency(float frequency)
{
    m_Frequency = Clamp2D(frequency, 0.0f, 1000000.0f);
    ApplySpring();
}

// Hinge joint.

template<class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    // Each bool is padded separately, before the struct that follows it; grouping the two flags
    // would change the stored layout.
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

void HingeJoint2D::Reset()
{
    Super::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimit2D();
}

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor = ClampedMotor(m_Motor);
    // Each limit is bounded by itself and the pair may stay in reverse order; it is ordered only
    // on the way to Box2D.
    m_AngleLimits.m_LowerAngle = ClampSigned2D(m_AngleLimits.m_LowerAngle);
    m_AngleLimits.m_UpperAngle = ClampSigned2D(m_AngleLimits.m_UpperAngle);
}

void HingeJoint2D::CreateJoint()
{
    if (!CanCreateJoint())
        return;
    // Fetched ahead of FinishJointCreation because the reference angle is measured from both
    // bodies.
    b2Body* own = GetOwnBody();
    b2Body* connected = GetConnectedBodyPtr();
    if (own == nullptr || connected == nullptr)
        return;
    b2RevoluteJointDef def;
    FillAnchors(def.localAnchorA, def.localAnchorB);
    // Box2D reports the joint angle as the relative angle minus this reference. Own at 20 degrees
    // and connected at 50 make the reference 30 and the joint angle 0. If the connected body has
    // turned to 65 when the joint is rebuilt, the kept 30 leaves the angle at 15, and the limits
    // still apply from the original pose.
    def.referenceAngle = m_HasKeptReferenceAngle ? m_KeptReferenceAngle : RelativeAngle(*own, *connected);
    def.enableLimit = m_UseLimits;
    def.lowerAngle = m_AngleLimits.m_LowerAngle * kDegreesToRadians2D;
    def.upperAngle = m_AngleLimits.m_UpperAngle * kDegreesToRadians2D;
    // Stored limits of 90 and -30 reach the library as -30 and 90, while GetLimits goes on
    // returning them as stored.
    if (def.lowerAngle > def.upperAngle)
        std::swap(def.lowerAngle, def.upperAngle);
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians2D;
    // The motor struct is shared between joint kinds: its maximum force serves as a torque on a
    // hinge.
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    FinishJointCreation(def);
}

void HingeJoint2D::DestroyJoint(bool keepReferenceAngle)
{
    // Must come before the base call, which destroys the joint this reads from.
    KeepReferenceAngle(static_cast<b2RevoluteJoint*>(m_Joint), keepReferenceAngle, m_HasKeptReferenceAngle, m_KeptReferenceAngle);
    Super::DestroyJoint(keepReferenceAngle);
}

void HingeJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    // Switched in place, so the hinge keeps its reference angle without a rebuild.
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(m_Joint))
        joint->EnableMotor(use);
}

void HingeJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(m_Joint))
        joint->EnableLimit(use);
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampedMotor(motor);
    // Giving a motor also turns it on; a caller that wants it stored but idle must call
    // SetUseMotor(false) afterwards.
    m_UseMotor = true;
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(m_Joint))
    {
        joint->EnableMotor(true);
        joint->SetMotorSpeed(m_Motor.m_MotorSpeed * kDegreesToRadians2D);
        joint->SetMaxMotorTorque(m_Motor.m_MaximumMotorForce);
    }
}

void HingeJoint2D::SetLimits(const JointAngleLimit2D& limits)
{
    m_AngleLimits.m_LowerAngle = ClampSigned2D(limits.m_LowerAngle);
    m_AngleLimits.m_UpperAngle = ClampSigned2D(limits.m_UpperAngle);
    // Setting limits also enables them, whatever SetUseLimits said before.
    m_UseLimits = true;
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(m_Joint))
    {
        joint->EnableLimit(true);
        // Stored as given, but the library takes only ordered limits (it asserts otherwise).
        float lower = m_AngleLimits.m_LowerAngle * kDegreesToRadians2D;
        float upper = m_AngleLimits.m_UpperAngle * kDegreesToRadians2D;
        if (lower > upper)
            std::swap(lower, upper);
        joint->SetLimits(lower, upper);
    }
}

float HingeJoint2D::GetMotorTorque(float timeStep) const
{
    if (m_Joint == nullptr || !TimeStepCounts(timeStep))
        return 0.0f;
    // Box2D multiplies the motor impulse of the last step by the inverse step; a step of 0.02 s
    // means a factor of 50.
    return static_cast<b2RevoluteJoint*>(m_Joint)->GetMotorTorque(1.0f / timeStep);
}

int HingeJoint2D::GetLimitState() const
{
    const b2RevoluteJoint* joint = static_cast<const b2RevoluteJoint*>(m_Joint);
    if (joint == nullptr)
        return 0;
    // Everything is read from the live joint, in radians and with the limits in order, so the
    // stored degrees don't enter here.
    return LimitState(joint->IsLimitEnabled(), joint->GetJointAngle(), joint->GetLowerLimit(), joint->GetUpperLimit(), b2_angularSlop);
}

float HingeJoint2D::GetReferenceAngle() const
{
    // Reads the live joint only, so it is 0 without one.
    return m_Joint != nullptr ? static_cast<const b2RevoluteJoint*>(m_Joint)->GetReferenceAngle() * kRadiansToDegrees2D : 0.0f;
}

float HingeJoint2D::GetJointAngle() const
{
    return m_Joint != nullptr ? static_cast<const b2RevoluteJoint*>(m_Joint)->GetJointAngle() * kRadiansToDegrees2D : 0.0f;
}

float HingeJoint2D::GetJointSpeed() const
{
    if (m_Joint == nullptr)
        return 0.0f;
    // Connected minus own: own at 10 degrees per second and connected at 40 give 30.
    return (m_Joint->GetBodyB()->GetAngularVelocity() - m_Joint->GetBodyA()->GetAngularVelocity()) * kRadiansToDegrees2D;
}

// Slider joint.

template<class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    // The version is declared only while the type tree is built, and ahead of the base's fields.
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

namespace
{
JointTranslationLimits2D OrderedTranslationLimits(const JointTranslationLimits2D& limits)
{
    JointTranslationLimits2D ordered;
    ordered.m_LowerTranslation = ClampSigned2D(limits.m_LowerTranslation);
    // An upper limit below the lower one is raised to it, not swapped as on the hinge: 5 and 2
    // become 5 and 5.
    ordered.m_UpperTranslation = std::max(ClampSigned2D(limits.m_UpperTranslation), ordered.m_LowerTranslation);
    return ordered;
}
} // namespace

void SliderJoint2D::Reset()
{
    Super::Reset();
    m_Angle = 0.0f;
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Angle = ClampSigned2D(m_Angle);
    m_Motor = ClampedMotor(m_Motor);
    // Orders the stored pair itself, so the getter returns the limits the joint uses.
    m_TranslationLimits = OrderedTranslationLimits(m_TranslationLimits);
}

void SliderJoint2D::CreateJoint()
{
    if (!CanCreateJoint())
        return;
    b2Body* own = GetOwnBody();
    b2Body* connected = GetConnectedBodyPtr();
    if (own == nullptr || connected == nullptr)
        return;
    b2PrismaticJointDef def;
    FillAnchors(def.localAnchorA, def.localAnchorB);
    const float angle = ClampSigned2D(m_Angle) * kDegreesToRadians2D;
    // The axis lies in the own body's space and turns with that body: 0 degrees gives (1, 0), 90
    // degrees gives (0, 1).
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    // A slider holds the bodies at this relative angle. Measuring it again at each rebuild would
    // lock in whatever small error the solver had left.
    def.referenceAngle = m_HasKeptReferenceAngle ? m_KeptReferenceAngle : RelativeAngle(*own, *connected);
    const JointTranslationLimits2D limits = OrderedTranslationLimits(m_TranslationLimits);
    def.enableLimit = m_UseLimits;
    def.lowerTranslation = limits.m_LowerTranslation;
    def.upperTranslation = limits.m_UpperTranslation;
    def.enableMotor = m_UseMotor;
    def.maxMotorForce = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians2D;
    FinishJointCreation(def);
}

void SliderJoint2D::DestroyJoint(bool keepReferenceAngle)
{
    // Reads the angle while the joint still exists, then lets the base destroy it.
    KeepReferenceAngle(static_cast<b2PrismaticJoint*>(m_Joint), keepReferenceAngle, m_HasKeptReferenceAngle, m_KeptReferenceAngle);
    Super::DestroyJoint(keepReferenceAngle);
}

void SliderJoint2D::SetAngle(float degrees)
{
    m_Angle = ClampSigned2D(degrees);
    // Box2D fixes the axis when the joint is made, so a new angle needs a new joint; the rebuild
    // keeps the reference angle.
    if (m_Joint != nullptr)
        RecreateJoint();
}

void SliderJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(m_Joint))
        joint->EnableMotor(use);
}

void SliderJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(m_Joint))
        joint->EnableLimit(use);
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampedMotor(motor);
    // As on the hinge, setting a motor switches it on.
    m_UseMotor = true;
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(m_Joint))
    {
        joint->EnableMotor(true);
        joint->SetMotorSpeed(m_Motor.m_MotorSpeed * kDegreesToRadians2D);
        joint->SetMaxMotorForce(m_Motor.m_MaximumMotorForce);
    }
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits)
{
    // Stored in order, so GetLimits may return another upper limit than the one passed in, and the
    // pair can go to Box2D unchanged.
    m_TranslationLimits = OrderedTranslationLimits(limits);
    m_UseLimits = true;
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(m_Joint))
    {
        joint->EnableLimit(true);
        joint->SetLimits(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    }
}

float SliderJoint2D::GetMotorForce(float timeStep) const
{
    if (m_Joint == nullptr || !TimeStepCounts(timeStep))
        return 0.0f;
    return static_cast<b2PrismaticJoint*>(m_Joint)->GetMotorForce(1.0f / timeStep);
}

int SliderJoint2D::GetLimitState() const
{
    const b2PrismaticJoint* joint = static_cast<const b2PrismaticJoint*>(m_Joint);
    if (joint == nullptr)
        return 0;
    // Lengths are compared here, hence the linear slop: at its default of 0.005, limits of 0 and
    // 0.008 count as equal.
    return LimitState(joint->IsLimitEnabled(), joint->GetJointTranslation(), joint->GetLowerLimit(), joint->GetUpperLimit(), b2_linearSlop);
}

float SliderJoint2D::GetReferenceAngle() const
{
    return m_Joint != nullptr ? static_cast<const b2PrismaticJoint*>(m_Joint)->GetReferenceAngle() * kRadiansToDegrees2D : 0.0f;
}

float SliderJoint2D::GetJointTranslation() const
{
    // Signed distance between the anchors along the slider's axis; 0 without a joint.
    return m_Joint != nullptr ? static_cast<const b2PrismaticJoint*>(m_Joint)->GetJointTranslation() : 0.0f;
}

float SliderJoint2D::GetJointSpeed() const
{
    return m_Joint != nullptr ? static_cast<const b2PrismaticJoint*>(m_Joint)->GetJointSpeed() * kRadiansToDegrees2D : 0.0f;
}

// Wheel joint.

template<class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(WheelJoint2D)

void WheelJoint2D::Reset()
{
    Super::Reset();
    m_Suspension = JointSuspension2D();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
}

void WheelJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Writes the bounded values back to the fields. The setters store theirs unbounded, so until
    // this runs the getters may return values beyond what the joint uses.
    m_Suspension = ClampedSuspension(m_Suspension);
    m_Motor = ClampedMotor(m_Motor);
}

void WheelJoint2D::CreateJoint()
{
    // A wheel needs a connected body: it never turns on the ground body.
    if (!CanCreateJoint() || m_ConnectedRigidBody.Resolve() == nullptr)
        return;
    // The connected reference resolved just above, so GetConnectedBodyPtr does not fall back to
    // the ground body here.
    b2Body* own = GetOwnBody();
    b2Body* connected = GetConnectedBodyPtr();
    if (own == nullptr || connected == nullptr)
        return;
    // The stored values may be a script's, beyond the bounds: the joint gets them bounded.
    const JointSuspension2D suspension = ClampedSuspension(m_Suspension);
    const JointMotor2D motor = ClampedMotor(m_Motor);
    b2WheelJointDef def;
    FillAnchors(def.localAnchorA, def.localAnchorB);
    // The default of 90 degrees gives 0.25 * 2 * 3.1415927, about 1.571, and so an axis of (0, 1):
    // the suspension moves along the own body's y axis.
    const float angle = suspension.m_Angle / 360.0f * 2.0f * 3.1415927f;
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.enableMotor = m_UseMotor;
    def.maxMotorTorque = motor.m_MaximumMotorForce;
    def.motorSpeed = motor.m_MotorSpeed * kDegreesToRadians2D;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    // At frequency 0 the stiffness stays 0 and, as no limit is enabled, the wheel slides freely
    // along the axis. This differs from SpringJoint2D, where 0 means rigid.
    if (suspension.m_Frequency > 0.0f)
        b2LinearStiffness(def.stiffness, def.damping, suspension.m_Frequency, suspension.m_DampingRatio, own, connected);
    FinishJointCreation(def);
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension)
{
    m_Suspension = suspension;
    // The rebuild passes through CreateJoint, which bounds the values and computes stiffness and
    // damping from the present masses.
    if (m_Joint != nullptr)
        RecreateJoint();
}

void WheelJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    if (b2WheelJoint* joint = static_cast<b2WheelJoint*>(m_Joint))
        joint->EnableMotor(use);
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = motor;
    m_UseMotor = true;
    if (b2WheelJoint* joint = static_cast<b2WheelJoint*>(m_Joint))
    {
        // Bounds a copy for the live joint; m_Motor keeps the caller's values, and CreateJoint
        // bounds them again on a rebuild.
        const JointMotor2D bounded = ClampedMotor(motor);
        joint->EnableMotor(true);
        joint->SetMotorSpeed(bounded.m_MotorSpeed * kDegreesToRadians2D);
        joint->SetMaxMotorTorque(bounded.m_MaximumMotorForce);
    }
}

float WheelJoint2D::GetMotorTorque(float timeStep) const
{
    if (m_Joint == nullptr || !TimeStepCounts(timeStep))
        return 0.0f;
    return static_cast<b2WheelJoint*>(m_Joint)->GetMotorTorque(1.0f / timeStep);
}

float WheelJoint2D::GetJointTranslation() const
{
    // Displacement along the suspension axis, 0 while the two anchors coincide.
    return m_Joint != nullptr ? static_cast<const b2WheelJoint*>(m_Joint)->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::GetJointSpeed() const
{
    if (m_Joint == nullptr)
        return 0.0f;
    // The wheel's spin relative to the own body: a wheel turning together with a rotating car body
    // reads 0.
    return (m_Joint->GetBodyB()->GetAngularVelocity() - m_Joint->GetBodyA()->GetAngularVelocity()) * kRadiansToDegrees2D;
}
