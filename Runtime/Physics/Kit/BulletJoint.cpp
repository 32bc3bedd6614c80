#include "Physics/Kit/BulletKit.h"

#include "Physics/FiniteChecks.h"

#include <algorithm>
#include <cmath>

namespace
{
// How much of a hard distance limit's overstep is taken back per step.
const float kDistanceCorrection = 0.2f;

bool IsFiniteLimit(const KitJointLimit& limit)
{
    return IsFinite(limit.value) && IsFinite(limit.restitution) && IsFinite(limit.hardness) && IsFinite(limit.spring) &&
           IsFinite(limit.damping);
}

// Spring and damping finite; the force limit may be +infinity (no limit) but is never NaN.
bool IsFiniteDrive(const KitJointDrive& drive)
{
    return IsFinite(drive.spring) && IsFinite(drive.damping) && !std::isnan(drive.forceLimit);
}

bool IsValidDrive(const KitJointDrive& drive)
{
    return drive.driveType >= 0 && drive.driveType <= (kKitDrivePosition | kKitDriveVelocity) && drive.spring >= 0.0f &&
           drive.damping >= 0.0f && drive.forceLimit >= 0.0f;
}

bool IsMotion(KitJointMotion motion)
{
    return motion == kKitMotionLocked || motion == kKitMotionLimited || motion == kKitMotionFree;
}

// A drive on one of the constraint's six axes (0-2 along, 3-5 about the frame's axes): the
// position bit a spring toward the target, the velocity bit a motor of at most the force limit.
// The library's springs know no force limit: a position drive with one is our own spring.
bool IsCappedSpring(const KitJointDrive& drive)
{
    return (drive.driveType & kKitDrivePosition) != 0 && drive.forceLimit < 3.4028235e38f;
}

void SetDrive(btGeneric6DofSpring2Constraint& constraint, int axis, const KitJointDrive& drive, float position, float velocity)
{
    const bool spring = (drive.driveType & kKitDrivePosition) != 0 && !IsCappedSpring(drive);
    const bool motor = (drive.driveType & kKitDriveVelocity) != 0;
    constraint.enableSpring(axis, spring);
    if (spring)
    {
        constraint.setStiffness(axis, drive.spring);
        constraint.setDamping(axis, drive.damping);
        constraint.setEquilibriumPoint(axis, position);
    }
    constraint.enableMotor(axis, motor);
    if (motor)
    {
        constraint.setTargetVelocity(axis, velocity);
        constraint.setMaxMotorForce(axis, std::min(drive.forceLimit, 3.4028235e38f));
    }
}

bool IsFiniteSpring(const KitSpring& spring)
{
    return IsFinite(spring.spring) && IsFinite(spring.damper) && IsFinite(spring.targetValue);
}

// The simulated body of an actor slot, or null for the world and for actors without a body.
BulletActor* BodyActor(KitActor* actor)
{
    BulletActor* bullet = static_cast<BulletActor*>(actor);
    return bullet != nullptr && bullet->HasBody() ? bullet : nullptr;
}

// Inverse of the mass a body shows to a push along the unit direction at the offset from its
// centre of mass.
float InverseMassAt(const btRigidBody& body, const btVector3& offset, const btVector3& direction)
{
    const btVector3 arm = offset.cross(direction);
    return body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
}

void SetRange(btGeneric6DofSpring2Constraint& constraint, int axis, KitJointMotion motion, float low, float high)
{
    if (motion == kKitMotionLocked)
        constraint.setLimit(axis, 0.0f, 0.0f);
    else if (motion == kKitMotionFree)
        constraint.setLimit(axis, 1.0f, -1.0f);
    else
        constraint.setLimit(axis, std::min(low, high), std::max(low, high));
}
} // namespace

bool KitJointDesc::IsFinite() const
{
    for (int i = 0; i < 2; ++i)
        if (!::IsFinite(localNormal[i]) || !::IsFinite(localAxis[i]) || !::IsFinite(localAnchor[i]))
            return false;
    const KitJointLimit* limits[] = {&linearLimit, &twistLowLimit, &twistHighLimit, &swing1Limit, &swing2Limit, &lowLimit, &highLimit};
    for (const KitJointLimit* limit : limits)
        if (!IsFiniteLimit(*limit))
            return false;
    const KitJointDrive* drives[] = {&xDrive, &yDrive, &zDrive, &twistDrive, &swingDrive, &slerpDrive};
    for (const KitJointDrive* drive : drives)
        if (!IsFiniteDrive(*drive))
            return false;
    const Quaternionf& q = driveOrientation;
    if (!::IsFinite(drivePosition) || !::IsFinite(driveLinearVelocity) || !::IsFinite(driveAngularVelocity) || !::IsFinite(q.x) ||
        !::IsFinite(q.y) || !::IsFinite(q.z) || !::IsFinite(q.w) || !::IsFinite(projectionDistance) || !::IsFinite(projectionAngle) ||
        !::IsFinite(gearRatio))
        return false;
    return ::IsFinite(motor.velocityTarget) && ::IsFinite(motor.maxForce) && IsFiniteSpring(spring) && IsFiniteSpring(distanceSpring) &&
           ::IsFinite(minDistance) && ::IsFinite(maxDistance);
}

bool KitJointDesc::IsValid() const
{
    if (BodyActor(actor[0]) == nullptr && BodyActor(actor[1]) == nullptr)
        return false;
    if (actor[0] != nullptr && actor[0] == actor[1])
        return false;
    if (std::isnan(maxForce) || std::isnan(maxTorque) || !(maxForce >= 0.0f) || !(maxTorque >= 0.0f))
        return false;
    if (type != kKitJointD6 && type != kKitJointRevolute && type != kKitJointDistance)
        return false;
    const KitJointMotion motions[] = {xMotion, yMotion, zMotion, twistMotion, swing1Motion, swing2Motion};
    for (KitJointMotion motion : motions)
        if (!IsMotion(motion))
            return false;
    const KitJointDrive* drives[] = {&xDrive, &yDrive, &zDrive, &twistDrive, &swingDrive, &slerpDrive};
    for (const KitJointDrive* drive : drives)
        if (!IsValidDrive(*drive))
            return false;
    return IsFinite() && minDistance >= 0.0f && maxDistance >= 0.0f;
}

BulletJoint::BulletJoint(BulletScene& scene, const KitJointDesc& desc) : m_Scene(scene), m_Desc(desc)
{
    Build();
}

BulletJoint::~BulletJoint()
{
    Unbuild();
}

bool BulletJoint::LoadFromDesc(const KitJointDesc& desc)
{
    if (!desc.IsValid())
        return false;
    Unbuild();
    m_Desc = desc;
    Build();
    return true;
}

void BulletJoint::SetBreakable(float maxForce, float maxTorque)
{
    if (!std::isnan(maxForce) && maxForce >= 0.0f)
        m_Desc.maxForce = maxForce;
    if (!std::isnan(maxTorque) && maxTorque >= 0.0f)
        m_Desc.maxTorque = maxTorque;
}

btRigidBody& BulletJoint::BodyOf(int slot) const
{
    BulletActor* actor = BodyActor(m_Desc.actor[slot]);
    return actor != nullptr ? *actor->GetBody() : btTypedConstraint::getFixedBody();
}

btTransform BulletJoint::FrameOf(int slot, bool axisAlongZ) const
{
    btVector3 axis = ToBullet(m_Desc.localAxis[slot]);
    btVector3 normal = ToBullet(m_Desc.localNormal[slot]);
    axis = axis.length2() > 1e-10f ? axis.normalized() : btVector3(0, 0, 1);
    normal -= axis * normal.dot(axis);
    if (normal.length2() < 1e-10f)
    {
        btVector3 unused;
        btPlaneSpace1(axis, normal, unused);
    }
    normal.normalize();
    const btVector3 binormal = axis.cross(normal);
    btMatrix3x3 basis;
    if (axisAlongZ)
        basis.setValue(normal.x(), binormal.x(), axis.x(), normal.y(), binormal.y(), axis.y(), normal.z(), binormal.z(), axis.z());
    else
        basis.setValue(axis.x(), normal.x(), binormal.x(), axis.y(), normal.y(), binormal.y(), axis.z(), normal.z(), binormal.z());
    const btTransform frame(basis, ToBullet(m_Desc.localAnchor[slot]));

    BulletActor* actor = static_cast<BulletActor*>(m_Desc.actor[slot]);
    if (actor == nullptr)
        return frame;
    const btTransform actorToWorld = actor->GetActorTransform();
    if (!actor->HasBody())
        return actorToWorld * frame;
    // The library body sits at the actor's centre of mass.
    return actor->GetBody()->getWorldTransform().inverse() * actorToWorld * frame;
}

void BulletJoint::Build()
{
    m_State = kKitJointUnbound;
    m_OwnForce = 0.0f;
    if (BodyActor(m_Desc.actor[0]) == nullptr && BodyActor(m_Desc.actor[1]) == nullptr)
        return;
    // The library measures body B against body A: actor 1 is A, so angles are actor 0's.
    btRigidBody& bodyA = BodyOf(1);
    btRigidBody& bodyB = BodyOf(0);
    switch (m_Desc.type)
    {
        case kKitJointRevolute:
        {
            btHingeConstraint* hinge = KitNew<btHingeConstraint>(bodyA, bodyB, FrameOf(1, true), FrameOf(0, true), true);
            m_Constraint = hinge;
            m_HingeWrapped = hinge->getHingeAngle();
            m_HingeTurn = m_HingeWrapped;
            UpdateHingeLimit();
            break;
        }
        case kKitJointD6:
            m_Constraint = KitNew<btGeneric6DofSpring2Constraint>(bodyA, bodyB, FrameOf(1, false), FrameOf(0, false));
            ApplyD6Limits();
            ApplyD6Drives();
            break;
        case kKitJointDistance:
            // Our own: no library constraint.
            m_State = kKitJointSimulating;
            return;
    }
    m_Feedback = btJointFeedback();
    m_Constraint->setJointFeedback(&m_Feedback);
    m_Constraint->enableFeedback(true);
    m_Scene.GetWorld().addConstraint(m_Constraint, !(m_Desc.jointFlags & kKitJointCollisionEnabled));
    m_State = kKitJointSimulating;
    // A new joint moves its bodies at once.
    for (int slot = 0; slot < 2; ++slot)
        if (BulletActor* actor = BodyActor(m_Desc.actor[slot]))
            actor->GetBody()->activate(true);
}

void BulletJoint::Unbuild()
{
    if (m_Constraint != nullptr)
    {
        m_Scene.GetWorld().removeConstraint(m_Constraint);
        KitDelete(m_Constraint);
        m_Constraint = nullptr;
    }
    if (m_State == kKitJointSimulating)
        m_State = kKitJointUnbound;
}

void BulletJoint::Break()
{
    Unbuild();
    m_State = kKitJointBroken;
}

void BulletJoint::ForgetActor(const BulletActor& actor)
{
    Unbuild();
    for (KitActor*& slot : m_Desc.actor)
        if (slot == &actor)
            slot = nullptr;
}

void BulletJoint::D6Axes(D6Axis (&axes)[6]) const
{
    const KitJointMotion motions[6] = {m_Desc.xMotion,     m_Desc.yMotion,      m_Desc.zMotion,
                                       m_Desc.twistMotion, m_Desc.swing1Motion, m_Desc.swing2Motion};
    const float reach = m_Desc.linearLimit.value;
    // The twist record with the smaller angle is the low one.
    const bool ordered = m_Desc.twistLowLimit.value <= m_Desc.twistHighLimit.value;
    const KitJointLimit& twistLow = ordered ? m_Desc.twistLowLimit : m_Desc.twistHighLimit;
    const KitJointLimit& twistHigh = ordered ? m_Desc.twistHighLimit : m_Desc.twistLowLimit;
    const KitJointLimit* low[6] = {&m_Desc.linearLimit, &m_Desc.linearLimit, &m_Desc.linearLimit, &twistLow, &m_Desc.swing1Limit, &m_Desc.swing2Limit};
    const KitJointLimit* high[6] = {&m_Desc.linearLimit, &m_Desc.linearLimit, &m_Desc.linearLimit, &twistHigh, &m_Desc.swing1Limit, &m_Desc.swing2Limit};
    const float lowValues[6] = {-reach, -reach, -reach, twistLow.value, -m_Desc.swing1Limit.value, -m_Desc.swing2Limit.value};
    const float highValues[6] = {reach, reach, reach, twistHigh.value, m_Desc.swing1Limit.value, m_Desc.swing2Limit.value};
    const bool slerp = (m_Desc.d6Flags & kKitD6SlerpDrive) != 0;
    const KitJointDrive* drives[6] = {&m_Desc.xDrive,
                                      &m_Desc.yDrive,
                                      &m_Desc.zDrive,
                                      slerp ? &m_Desc.slerpDrive : &m_Desc.twistDrive,
                                      slerp ? &m_Desc.slerpDrive : &m_Desc.swingDrive,
                                      slerp ? &m_Desc.slerpDrive : &m_Desc.swingDrive};
    // The library measures its angles as x-y-z Euler angles of actor 0's frame in actor 1's.
    const Quaternionf& q = m_Desc.driveOrientation;
    btQuaternion orientation(q.x, q.y, q.z, q.w);
    orientation = orientation.length2() > 1e-10f ? orientation.normalized() : btQuaternion::getIdentity();
    btVector3 angles;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(orientation), angles);
    const float targets[6] = {m_Desc.drivePosition.x, m_Desc.drivePosition.y, m_Desc.drivePosition.z, angles[0], angles[1], angles[2]};
    for (int axis = 0; axis < 6; ++axis)
    {
        const bool limited = motions[axis] == kKitMotionLimited;
        axes[axis] = {motions[axis], lowValues[axis], highValues[axis], limited && low[axis]->spring > 0.0f ? low[axis] : nullptr,
                      limited && high[axis]->spring > 0.0f ? high[axis] : nullptr, drives[axis], targets[axis]};
    }
}

void BulletJoint::ApplyD6Limits()
{
    btGeneric6DofSpring2Constraint& d6 = *static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint);
    D6Axis axes[6];
    D6Axes(axes);
    // A limit with a spring is soft: the library leaves that side open and our spring acts
    // beyond it (D6PreStep).
    for (int axis = 0; axis < 6; ++axis)
    {
        const D6Axis& a = axes[axis];
        const float open = axis < 3 ? SIMD_INFINITY : SIMD_PI;
        if (a.motion == kKitMotionLimited && a.softLow != nullptr && a.softHigh != nullptr)
            SetRange(d6, axis, kKitMotionFree, 0.0f, 0.0f);
        else
            SetRange(d6, axis, a.motion, a.softLow != nullptr ? -open : a.low, a.softHigh != nullptr ? open : a.high);
    }
    for (int axis = 0; axis < 3; ++axis)
        d6.setBounce(axis, m_Desc.linearLimit.restitution);
    d6.setBounce(3, std::max(m_Desc.twistLowLimit.restitution, m_Desc.twistHighLimit.restitution));
    d6.setBounce(4, m_Desc.swing1Limit.restitution);
    d6.setBounce(5, m_Desc.swing2Limit.restitution);
}

void BulletJoint::ApplyD6Drives()
{
    if (m_Desc.type != kKitJointD6 || m_Constraint == nullptr)
        return;
    btGeneric6DofSpring2Constraint& d6 = *static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint);
    D6Axis axes[6];
    D6Axes(axes);
    const Vector3f& velocity = m_Desc.driveLinearVelocity;
    const Vector3f& spin = m_Desc.driveAngularVelocity;
    const float velocities[6] = {velocity.x, velocity.y, velocity.z, spin.x, spin.y, spin.z};
    // The library's motors turn a target velocity of actor 1 against actor 0: negated here.
    for (int axis = 0; axis < 6; ++axis)
        SetDrive(d6, axis, *axes[axis].drive, axes[axis].target, -velocities[axis]);
    for (int slot = 0; slot < 2; ++slot)
        if (BulletActor* actor = BodyActor(m_Desc.actor[slot]))
            actor->GetBody()->activate(true);
}

void BulletJoint::SetDrivePosition(const Vector3f& position)
{
    if (!::IsFinite(position))
        return;
    m_Desc.drivePosition = position;
    ApplyD6Drives();
}

void BulletJoint::SetDriveOrientation(const Quaternionf& orientation)
{
    if (!::IsFinite(orientation.x) || !::IsFinite(orientation.y) || !::IsFinite(orientation.z) || !::IsFinite(orientation.w))
        return;
    m_Desc.driveOrientation = orientation;
    ApplyD6Drives();
}

void BulletJoint::SetDriveLinearVelocity(const Vector3f& velocity)
{
    if (!::IsFinite(velocity))
        return;
    m_Desc.driveLinearVelocity = velocity;
    ApplyD6Drives();
}

void BulletJoint::SetDriveAngularVelocity(const Vector3f& velocity)
{
    if (!::IsFinite(velocity))
        return;
    m_Desc.driveAngularVelocity = velocity;
    ApplyD6Drives();
}

float BulletJoint::GetAngle() const
{
    if (m_Desc.type != kKitJointRevolute || m_Constraint == nullptr)
        return 0.0f;
    // The library's angle wraps at half a turn; the joint's keeps counting from the last step's.
    const float wrapped = static_cast<btHingeConstraint*>(m_Constraint)->getHingeAngle();
    return m_HingeTurn + btNormalizeAngle(wrapped - m_HingeWrapped);
}

void BulletJoint::UpdateHingeLimit()
{
    btHingeConstraint& hinge = *static_cast<btHingeConstraint*>(m_Constraint);
    if (!(m_Desc.revoluteFlags & kKitRevoluteLimitEnabled))
        return;
    // The library measures its limits on the wrapped angle, about their centre, so a range of a
    // whole turn or more cannot be given to it as it is. It gets a window of the range around the
    // joint's present angle, narrower than a turn: near a limit the window's edge is that limit,
    // elsewhere its edges lie far beyond what one step can turn.
    const float low = std::min(m_Desc.lowLimit.value, m_Desc.highLimit.value);
    const float high = std::max(m_Desc.lowLimit.value, m_Desc.highLimit.value);
    const float turn = std::clamp(m_HingeTurn, low, high);
    const float reach = 0.9f * SIMD_PI;
    hinge.setLimit(std::max(low, turn - reach), std::min(high, turn + reach), 0.9f, 0.3f, 1.0f);
}

float BulletJoint::GetVelocity() const
{
    if (m_Desc.type != kKitJointRevolute || m_Constraint == nullptr)
        return 0.0f;
    const btHingeConstraint& hinge = *static_cast<btHingeConstraint*>(m_Constraint);
    const btVector3 axis = hinge.getRigidBodyA().getWorldTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
    return (hinge.getRigidBodyB().getAngularVelocity() - hinge.getRigidBodyA().getAngularVelocity()).dot(axis);
}

void BulletJoint::PreStep(float dt)
{
    if (m_State != kKitJointSimulating)
        return;
    if (m_Desc.type == kKitJointDistance)
    {
        DistancePreStep(dt);
        return;
    }
    if (m_Desc.type == kKitJointD6)
    {
        D6PreStep(dt);
        return;
    }
    btHingeConstraint& hinge = *static_cast<btHingeConstraint*>(m_Constraint);
    m_HingeTurn = GetAngle();
    m_HingeWrapped = hinge.getHingeAngle();
    UpdateHingeLimit();
    const float velocity = GetVelocity();
    // The motor; with free spin it lets go while the joint outruns its target.
    bool motor = (m_Desc.revoluteFlags & kKitRevoluteMotorEnabled) != 0;
    const float target = m_Desc.motor.velocityTarget;
    if (motor && m_Desc.motor.freeSpin && (target >= 0.0f ? velocity > target : velocity < target))
        motor = false;
    hinge.enableAngularMotor(motor, target, std::max(0.0f, m_Desc.motor.maxForce) * dt);
    // The spring pulls the angle toward its target, damped by the joint's rate.
    if (m_Desc.revoluteFlags & kKitRevoluteSpringEnabled)
    {
        const KitSpring& spring = m_Desc.spring;
        const float torque = spring.spring * (spring.targetValue - GetAngle()) - spring.damper * velocity;
        const btVector3 axis = hinge.getRigidBodyA().getWorldTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
        if (BulletActor* actor = BodyActor(m_Desc.actor[0]))
            actor->GetBody()->applyTorqueImpulse(axis * (torque * dt));
        if (BulletActor* actor = BodyActor(m_Desc.actor[1]))
            actor->GetBody()->applyTorqueImpulse(axis * (-torque * dt));
    }
}

void BulletJoint::D6PreStep(float dt)
{
    D6Axis axes[6];
    D6Axes(axes);
    bool any = false;
    for (const D6Axis& a : axes)
        any = any || a.softLow != nullptr || a.softHigh != nullptr || IsCappedSpring(*a.drive);
    if (!any)
        return;
    btGeneric6DofSpring2Constraint& d6 = *static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint);
    d6.calculateTransforms();
    // The library's body B is actor 0: its frame's offset and turn are measured in body A's.
    btRigidBody& bodyA = d6.getRigidBodyA();
    btRigidBody& bodyB = d6.getRigidBodyB();
    const btVector3 pivotA = d6.getCalculatedTransformA().getOrigin();
    const btVector3 pivotB = d6.getCalculatedTransformB().getOrigin();
    const btVector3 armA = pivotA - bodyA.getCenterOfMassPosition();
    const btVector3 armB = pivotB - bodyB.getCenterOfMassPosition();
    for (int axis = 0; axis < 6; ++axis)
    {
        const D6Axis& a = axes[axis];
        const bool linear = axis < 3;
        const btVector3 direction = linear ? d6.getCalculatedTransformA().getBasis().getColumn(axis) : d6.getAxis(axis - 3);
        const float value = linear ? d6.getRelativePivotPosition(axis) : d6.getAngle(axis - 3);
        // The library's angles grow as body A turns about the axis against body B.
        const float rate = linear ? (bodyB.getVelocityInLocalPoint(armB) - bodyA.getVelocityInLocalPoint(armA)).dot(direction)
                                  : (bodyA.getAngularVelocity() - bodyB.getAngularVelocity()).dot(direction);
        // Force on body B along the axis (the opposite on body A); torque on body A about it.
        float push = 0.0f;
        if (a.softHigh != nullptr && value > a.high)
            push -= a.softHigh->spring * (value - a.high) + a.softHigh->damping * rate;
        else if (a.softLow != nullptr && value < a.low)
            push -= a.softLow->spring * (value - a.low) + a.softLow->damping * rate;
        // A position drive held to its force limit.
        if (IsCappedSpring(*a.drive) && a.motion != kKitMotionLocked)
        {
            const float drive = a.drive->spring * (a.target - value) - a.drive->damping * rate;
            push += std::clamp(drive, -a.drive->forceLimit, a.drive->forceLimit);
        }
        if (push == 0.0f)
            continue;
        const btVector3 impulse = direction * (push * dt);
        if (linear)
        {
            bodyB.applyImpulse(impulse, armB);
            bodyA.applyImpulse(-impulse, armA);
        }
        else
        {
            bodyA.applyTorqueImpulse(impulse);
            bodyB.applyTorqueImpulse(-impulse);
        }
        bodyA.activate(true);
        bodyB.activate(true);
    }
}

void BulletJoint::Project()
{
    if (m_State != kKitJointSimulating || m_Desc.type != kKitJointD6 || m_Desc.projectionMode == 0 || m_Constraint == nullptr)
        return;
    btGeneric6DofSpring2Constraint& d6 = *static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint);
    d6.calculateTransforms();
    D6Axis axes[6];
    D6Axes(axes);
    // The body put back is the one the joint carries (actor 0, or actor 1 when actor 0 cannot
    // move); actor 0 is moved against the pivot offset, actor 1 with it.
    BulletActor* own = BodyActor(m_Desc.actor[0]);
    BulletActor* other = BodyActor(m_Desc.actor[1]);
    const bool moveOwn = own != nullptr && own->IsSimulatedBody();
    BulletActor* moved = moveOwn ? own : other;
    if (moved == nullptr || !moved->IsSimulatedBody())
        return;
    btRigidBody& body = *moved->GetBody();
    const float sign = moveOwn ? -1.0f : 1.0f;

    // How far the anchors lie apart, and how far the frames have turned, outside what the hard
    // motions allow (soft limits and free motions are left to the solver and our springs).
    btVector3 linearError(0, 0, 0), angularError(0, 0, 0);
    for (int axis = 0; axis < 6; ++axis)
    {
        const D6Axis& a = axes[axis];
        if (a.motion == kKitMotionFree || a.softLow != nullptr || a.softHigh != nullptr)
            continue;
        const float value = axis < 3 ? d6.getRelativePivotPosition(axis) : d6.getAngle(axis - 3);
        const float allowed = a.motion == kKitMotionLocked ? 0.0f : std::clamp(value, a.low, a.high);
        if (axis < 3)
            linearError += d6.getCalculatedTransformA().getBasis().getColumn(axis) * (value - allowed);
        else
            angularError += d6.getAxis(axis - 3) * (value - allowed);
    }

    // The solver let the joint come apart further than the projection distance: the body is put
    // back to that distance and loses its speed away from the joint.
    const float length = linearError.length();
    if (length > m_Desc.projectionDistance)
    {
        const btVector3 shift = linearError / length * ((length - m_Desc.projectionDistance) * sign);
        btTransform transform = body.getWorldTransform();
        transform.setOrigin(transform.getOrigin() + shift);
        body.setWorldTransform(transform);
        body.setInterpolationWorldTransform(transform);
        const float away = body.getLinearVelocity().dot(shift) / shift.length();
        if (away < 0.0f)
            body.setLinearVelocity(body.getLinearVelocity() - shift / shift.length() * away);
    }

    // Mode 1 also holds the angle: a body turned further than the projection angle is turned
    // back to it about the joint's anchor on that body and loses its spin away from the joint.
    // (Mode 2 projects the distance only.)
    const float angle = angularError.length();
    if (m_Desc.projectionMode != 1 || !(angle > m_Desc.projectionAngle))
        return;
    // The library's angles turn the other way from its pivot offsets: actor 0 is turned with
    // the error, actor 1 against it.
    const btVector3 axis = angularError / angle * -sign;
    const btQuaternion turn(axis, angle - m_Desc.projectionAngle);
    const btVector3 pivot = moveOwn ? d6.getCalculatedTransformB().getOrigin() : d6.getCalculatedTransformA().getOrigin();
    btTransform transform = body.getWorldTransform();
    transform.setOrigin(pivot + quatRotate(turn, transform.getOrigin() - pivot));
    transform.setRotation((turn * transform.getRotation()).normalized());
    body.setWorldTransform(transform);
    body.setInterpolationWorldTransform(transform);
    const float spinAway = body.getAngularVelocity().dot(axis);
    if (spinAway < 0.0f)
        body.setAngularVelocity(body.getAngularVelocity() - axis * spinAway);
}

void BulletJoint::DistancePreStep(float dt)
{
    m_OwnForce = 0.0f;
    BulletActor* actors[2] = {BodyActor(m_Desc.actor[0]), BodyActor(m_Desc.actor[1])};
    btVector3 points[2];
    btVector3 velocities[2];
    for (int slot = 0; slot < 2; ++slot)
    {
        BulletActor* actor = static_cast<BulletActor*>(m_Desc.actor[slot]);
        const btVector3 anchor = ToBullet(m_Desc.localAnchor[slot]);
        points[slot] = actor != nullptr ? actor->GetActorTransform() * anchor : anchor;
        velocities[slot] = actors[slot] != nullptr
                               ? actors[slot]->GetBody()->getVelocityInLocalPoint(points[slot] - actors[slot]->GetBody()->getCenterOfMassPosition())
                               : btVector3(0, 0, 0);
    }
    const btVector3 between = points[0] - points[1];
    const float distance = between.length();
    if (distance < 1e-6f)
        return;
    const btVector3 direction = between / distance;
    const float minimum = std::min(m_Desc.minDistance, m_Desc.maxDistance);
    const float maximum = std::max(m_Desc.minDistance, m_Desc.maxDistance);
    float overstep = 0.0f;
    if ((m_Desc.distanceFlags & kKitDistanceMaxEnabled) && distance > maximum)
        overstep = distance - maximum;
    else if ((m_Desc.distanceFlags & kKitDistanceMinEnabled) && distance < minimum)
        overstep = distance - minimum;
    else
        return;
    const float separating = (velocities[0] - velocities[1]).dot(direction);
    float inverseMass = 0.0f;
    for (int slot = 0; slot < 2; ++slot)
        if (actors[slot] != nullptr)
            inverseMass += InverseMassAt(*actors[slot]->GetBody(), points[slot] - actors[slot]->GetBody()->getCenterOfMassPosition(), direction);
    if (!(inverseMass > 0.0f))
        return;
    // Force along the direction from anchor 1 to anchor 0, on actor 0.
    float force;
    if (m_Desc.distanceFlags & kKitDistanceSpringEnabled)
    {
        force = -(m_Desc.distanceSpring.spring * overstep + m_Desc.distanceSpring.damper * separating);
        // Never more than stops the motion that the spring answers within the step.
        const float stopping = std::fabs(separating) / inverseMass / dt + std::fabs(overstep) * kDistanceCorrection / inverseMass / (dt * dt);
        force = std::clamp(force, -stopping, stopping);
    }
    else
    {
        // A hard limit: stop the motion out of the range and take back part of the overstep.
        const float wanted = -(separating + overstep * kDistanceCorrection / dt);
        force = wanted / inverseMass / dt;
        if (overstep > 0.0f ? force > 0.0f : force < 0.0f)
            return;
    }
    m_OwnForce = std::fabs(force);
    const btVector3 impulse = direction * (force * dt);
    if (actors[0] != nullptr)
        actors[0]->GetBody()->applyImpulse(impulse, points[0] - actors[0]->GetBody()->getCenterOfMassPosition());
    if (actors[1] != nullptr)
        actors[1]->GetBody()->applyImpulse(-impulse, points[1] - actors[1]->GetBody()->getCenterOfMassPosition());
    for (BulletActor* actor : actors)
        if (actor != nullptr)
            actor->GetBody()->activate(true);
}

bool BulletJoint::CheckBreak(float dt, float& value)
{
    (void)dt;
    if (m_State != kKitJointSimulating)
        return false;
    float force = m_OwnForce;
    float torque = 0.0f;
    if (m_Constraint != nullptr)
    {
        // Actor 0 is the library's body B; its torque is taken about the joint's anchor.
        const btVector3 appliedForce = m_Feedback.m_appliedForceBodyB;
        const btRigidBody& body = m_Constraint->getRigidBodyB();
        const btVector3 anchor = body.getWorldTransform() * FrameOf(0, false).getOrigin();
        const btVector3 appliedTorque = m_Feedback.m_appliedTorqueBodyB - (anchor - body.getCenterOfMassPosition()).cross(appliedForce);
        force = appliedForce.length();
        torque = appliedTorque.length();
        m_Feedback = btJointFeedback();
    }
    if (force > m_Desc.maxForce)
    {
        value = force;
        return true;
    }
    if (torque > m_Desc.maxTorque)
    {
        value = torque;
        return true;
    }
    return false;
}
