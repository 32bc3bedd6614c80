/*
 * Turns a motor, a spring and angle limits kept in degrees into the radian values of a kit
 * revolute joint. Create fills a whole descriptor and leaves the building to Joint::FinishCreate.
 * The setters store their value first, then read the live joint back, change their own part and
 * load it again; without a live joint the stored value waits for the next Create.
 */
#include "Physics/HingeJoint.h"

#include "Physics/Kit/PhysicsKit.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <utility>

ORBEL_IMPLEMENT_CLASS(HingeJoint)

template<class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferBaseFields(transfer, kLayoutFull);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    // The bool before it takes less room than the alignment, so this pads the stream before the
    // next structure. Field order and padding are the stored layout, and changing either would
    // shift whatever is stored after it.
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferBreakFields(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

HingeJoint::HingeJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_Limits{}, m_Spring{}, m_Motor{}, m_UseLimits(false), m_UseMotor(false), m_UseSpring(false)
{
}

int HingeJoint::GetKitJointType() const
{
    return kKitJointRevolute;
}

void HingeJoint::WriteLimits(KitJointDesc& desc) const
{
    // The stored limits stay as they are; the kit gets them within one turn either way, the
    // smaller angle as its low end.
    float low = m_Limits.min;
    float high = m_Limits.max;
    const char* kOutOfBounds = "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";
    if (low < -360.0f || low > 360.0f)
    {
        // Clamps to the nearer bound: -400 becomes -360 and 400 becomes 360.
        low = low < -360.0f ? -360.0f : 360.0f;
        ErrorString(kOutOfBounds);
    }
    if (high < -360.0f || high > 360.0f)
    {
        high = high < -360.0f ? -360.0f : 360.0f;
        ErrorString(kOutOfBounds);
    }
    desc.lowLimit = {JointDegreesToRadians(low), m_Limits.minBounce, m_Limits.minHardness};
    desc.highLimit = {JointDegreesToRadians(high), m_Limits.maxBounce, m_Limits.maxHardness};
    // Whole entries are swapped, so bounce and hardness stay with their angle: min 90 and max -30
    // give a low end of about -0.524 radians with the max's bounce and a high end of about 1.571
    // with the min's.
    if (desc.lowLimit.value > desc.highLimit.value)
        std::swap(desc.lowLimit, desc.highLimit);
}

void HingeJoint::WriteMotor(KitJointDesc& desc) const
{
    desc.motor.velocityTarget = JointDegreesToRadians(m_Motor.targetVelocity);
    desc.motor.maxForce = m_Motor.force;
    desc.motor.freeSpin = m_Motor.freeSpin != 0;
}

void HingeJoint::Create()
{
    KitJointDesc desc;
    // Starts from the live joint's own description while it simulates, which carries its bodies
    // and frames over.
    BeginDescriptor(desc);
    WriteMotor(desc);
    WriteLimits(desc);
    desc.spring = {m_Spring.spring, m_Spring.damper, JointDegreesToRadians(m_Spring.targetPosition)};
    // Assigned, not or-ed in, so flags that BeginDescriptor read from a live joint do not outlive
    // a switch turned off.
    desc.revoluteFlags = (m_UseLimits ? uint32_t(kKitRevoluteLimitEnabled) : 0u) | (m_UseMotor ? uint32_t(kKitRevoluteMotorEnabled) : 0u) |
                         (m_UseSpring ? uint32_t(kKitRevoluteSpringEnabled) : 0u);
    FinishCreate(desc, 0);
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    KitJointDesc desc;
    if (!ReadBack(desc))
        return;
    WriteMotor(desc);
    LoadLive(desc);
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    KitJointDesc desc;
    if (!ReadBack(desc))
        return;
    desc.spring = {m_Spring.spring, m_Spring.damper, JointDegreesToRadians(m_Spring.targetPosition)};
    LoadLive(desc);
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    KitJointDesc desc;
    if (!ReadBack(desc))
        return;
    // The motor goes again with the limits.
    WriteLimits(desc);
    WriteMotor(desc);
    LoadLive(desc);
}

void HingeJoint::SetRevoluteFlag(uint32_t flag, bool on)
{
    KitJointDesc desc;
    if (!ReadBack(desc))
        return;
    // Only the given bit changes; the other switches keep the state the live joint has.
    desc.revoluteFlags = on ? desc.revoluteFlags | flag : desc.revoluteFlags & ~flag;
    LoadLive(desc);
}

void HingeJoint::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SetRevoluteFlag(kKitRevoluteMotorEnabled, use);
}

void HingeJoint::SetUseLimits(bool use)
{
    m_UseLimits = use;
    SetRevoluteFlag(kKitRevoluteLimitEnabled, use);
}

void HingeJoint::SetUseSpring(bool use)
{
    m_UseSpring = use;
    SetRevoluteFlag(kKitRevoluteSpringEnabled, use);
}

float HingeJoint::GetVelocity() const
{
    return m_Joint != nullptr ? JointRadiansToDegrees(m_Joint->GetVelocity()) : 0.0f;
}

float HingeJoint::GetAngle() const
{
    return m_Joint != nullptr ? JointRadiansToDegrees(m_Joint->GetAngle()) : 0.0f;
}
