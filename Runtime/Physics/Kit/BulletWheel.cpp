#include "Physics/Kit/BulletKit.h"

#include "Physics/FiniteChecks.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kMinimumInverseMass = 1e-12f;
// Below this suspension speed (m/s) a wheel lets its body fall asleep.
const float kSettledSpeed = 0.005f;

// The part of v across the unit normal n, made unit; null when v lies along n.
btVector3 AlongPlane(const btVector3& v, const btVector3& n)
{
    const btVector3 inPlane = v - n * v.dot(n);
    return inPlane.length2() > 1e-12f ? inPlane.normalized() : btVector3(0, 0, 0);
}

// Inverse of the mass the body shows to a push along the unit direction at the offset from its
// centre of mass.
float InverseEffectiveMass(const btRigidBody& body, const btVector3& offset, const btVector3& direction)
{
    const btVector3 arm = offset.cross(direction);
    return body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
}

float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

bool KitTireFunction::IsValid() const
{
    return IsFinite(extremumSlip) && IsFinite(extremumValue) && IsFinite(asymptoteSlip) && IsFinite(asymptoteValue) && IsFinite(stiffnessFactor);
}

float KitTireFunction::Evaluate(float slip) const
{
    const float s = std::fabs(slip);
    const float extremum = std::max(extremumSlip, 1e-5f);
    float value;
    if (s < extremum)
    {
        // Rises with slope 1.5 x value / slip and reaches the extremum level.
        const float t = s / extremum;
        value = extremumValue * (1.5f * t - 0.5f * t * t * t);
    }
    else if (s < asymptoteSlip)
        value = extremumValue + (asymptoteValue - extremumValue) * Smooth((s - extremum) / (asymptoteSlip - extremum));
    else
        value = asymptoteValue;
    value *= stiffnessFactor;
    return slip < 0.0f ? -value : value;
}

bool KitWheelDesc::IsValid() const
{
    return IsFinite(suspensionTravel) && suspensionTravel >= 0.0f && IsFinite(suspension.spring) && IsFinite(suspension.damper) &&
           IsFinite(suspension.targetValue) && longitudinalTireForceFunction.IsValid() && lateralTireForceFunction.IsValid() &&
           IsFinite(inverseWheelMass) && inverseWheelMass > 0.0f && IsFinite(motorTorque) && IsFinite(brakeTorque) && IsFinite(steerAngle);
}

BulletWheel::BulletWheel(BulletShape& shape, const KitWheelDesc& desc) : m_Shape(shape), m_Desc(desc)
{
    m_Shape.GetBulletActor().GetBulletScene().AddWheel(*this);
}

BulletWheel::~BulletWheel()
{
    m_Shape.GetBulletActor().GetBulletScene().RemoveWheel(*this);
}

void BulletWheel::SetSuspensionTravel(float travel)
{
    if (IsFinite(travel) && travel >= 0.0f)
        m_Desc.suspensionTravel = travel;
}

void BulletWheel::SetSuspension(const KitSpring& spring)
{
    if (IsFinite(spring.spring) && IsFinite(spring.damper) && IsFinite(spring.targetValue))
        m_Desc.suspension = spring;
}

void BulletWheel::SetLongitudinalTireForceFunction(const KitTireFunction& function)
{
    if (function.IsValid())
        m_Desc.longitudinalTireForceFunction = function;
}

void BulletWheel::SetLateralTireForceFunction(const KitTireFunction& function)
{
    if (function.IsValid())
        m_Desc.lateralTireForceFunction = function;
}

void BulletWheel::SetInverseWheelMass(float inverseMass)
{
    if (IsFinite(inverseMass) && inverseMass > 0.0f)
        m_Desc.inverseWheelMass = inverseMass;
}

void BulletWheel::SetMotorTorque(float torque)
{
    if (IsFinite(torque))
        m_Desc.motorTorque = torque;
}

void BulletWheel::SetBrakeTorque(float torque)
{
    if (IsFinite(torque))
        m_Desc.brakeTorque = torque;
}

void BulletWheel::SetSteerAngle(float radians)
{
    if (IsFinite(radians))
        m_Desc.steerAngle = radians;
}

bool BulletWheel::GetContact(KitWheelContact& contact) const
{
    if (!m_HasContact)
        return false;
    contact = m_Contact;
    return true;
}

void BulletWheel::ForgetShape(const KitShape& shape)
{
    if (m_Contact.otherShape == &shape)
    {
        m_HasContact = false;
        m_Contact = KitWheelContact();
    }
}

float BulletWheel::Inertia() const
{
    // A solid disc: m r^2 / 2.
    const float radius = m_Shape.GetRadius();
    return 0.5f * radius * radius / std::max(m_Desc.inverseWheelMass, kMinimumInverseMass);
}

void BulletWheel::ApplyMotor(float dt)
{
    m_AxleSpeed += m_Desc.motorTorque / Inertia() * dt;
}

void BulletWheel::ApplyBrake(float dt)
{
    // The brake slows the wheel down to standing, never backwards.
    const float braking = std::fabs(m_Desc.brakeTorque) / Inertia() * dt;
    m_AxleSpeed = std::fabs(m_AxleSpeed) <= braking ? 0.0f : m_AxleSpeed - std::copysign(braking, m_AxleSpeed);
}

btVector3 BulletWheel::ContactVelocity() const
{
    const btRigidBody& body = *m_Shape.GetBulletActor().GetBody();
    const btVector3 point = ToBullet(m_Contact.point);
    btVector3 velocity = body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition());
    // The ground's own motion when it is a body.
    const BulletActor& ground = static_cast<BulletShape*>(m_Contact.otherShape)->GetBulletActor();
    if (ground.IsSimulatedBody())
        velocity -= ground.GetBody()->getVelocityInLocalPoint(point - ground.GetBody()->getCenterOfMassPosition());
    return velocity;
}

// Pushes the body (and, reversed, a dynamic ground) at the contact point.
static void ApplyAtContact(btRigidBody& body, const KitWheelContact& contact, const btVector3& impulse)
{
    const btVector3 point = ToBullet(contact.point);
    body.applyImpulse(impulse, point - body.getCenterOfMassPosition());
    BulletActor& ground = static_cast<BulletShape*>(contact.otherShape)->GetBulletActor();
    if (ground.IsSimulatedBody())
        ground.GetBody()->applyImpulse(-impulse, point - ground.GetBody()->getCenterOfMassPosition());
}

void BulletWheel::Suspend(float dt)
{
    BulletActor& actor = m_Shape.GetBulletActor();
    btRigidBody& body = *actor.GetBody();
    BulletScene& scene = actor.GetBulletScene();
    const btTransform pose = m_Shape.GetWorldTransform();
    const btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
    const btVector3 origin = pose.getOrigin();
    const float radius = m_Shape.GetRadius();
    const float travel = m_Desc.suspensionTravel;

    KitRaycastHit hit;
    m_HasContact = dt > 0.0f && scene.RaycastSolid(origin, -up, travel + radius, scene.GetCollisionRow(m_Shape.GetGroup()), &actor, hit);
    m_Contact = KitWheelContact();
    if (!m_HasContact)
        return;
    m_Contact.otherShape = hit.shape;
    m_Contact.point = hit.point;
    m_Contact.normal = hit.normal;

    const btVector3 normal = ToBullet(hit.normal);
    const btVector3 velocity = ContactVelocity();
    // Suspension: compression from full extension, its speed from the approach along the axis.
    const float compression = travel - (hit.distance - radius);
    const float compressionSpeed = -velocity.dot(up);
    const KitSpring& spring = m_Desc.suspension;
    // The damper never does more than stop the approach within the step (as an explicit damper it
    // would overshoot and rock a light body on stiff dampers).
    const float inverseNormalMass = InverseMassAlong(normal);
    const float normalMass = inverseNormalMass > 0.0f ? 1.0f / inverseNormalMass : 0.0f;
    float damping = spring.damper * compressionSpeed;
    if (std::fabs(damping) * dt > std::fabs(compressionSpeed) * normalMass)
        damping = compressionSpeed * normalMass / dt;
    const float suspension = std::max(spring.spring * (compression - spring.targetValue * travel) + damping, 0.0f);
    btVector3 impulse = normal * (suspension * dt);
    // Past full compression the wheel stands on its stop: what still approaches the ground stops.
    if (compression > travel)
    {
        const float approach = -velocity.dot(normal);
        if (approach > 0.0f)
            impulse += normal * (approach * normalMass);
    }
    ApplyAtContact(body, m_Contact, impulse);
    m_Contact.contactForce = suspension;
    // A body still moving on its springs does not fall asleep; one already asleep stays so.
    if (std::fabs(compressionSpeed) > kSettledSpeed && !actor.IsSleeping())
        body.activate(true);
}

float BulletWheel::InverseMassAlong(const btVector3& direction) const
{
    const btRigidBody& body = *m_Shape.GetBulletActor().GetBody();
    const btVector3 point = ToBullet(m_Contact.point);
    float inverse = InverseEffectiveMass(body, point - body.getCenterOfMassPosition(), direction);
    const BulletActor& ground = static_cast<BulletShape*>(m_Contact.otherShape)->GetBulletActor();
    if (ground.IsSimulatedBody())
        inverse += InverseEffectiveMass(*ground.GetBody(), point - ground.GetBody()->getCenterOfMassPosition(), direction);
    return inverse;
}

void BulletWheel::BeginDrive(float dt)
{
    m_ForwardImpulse = m_SidewaysImpulse = m_BrakeImpulse = 0.0f;
    m_ForwardLimit = m_SidewaysLimit = 0.0f;
    if (!m_HasContact)
    {
        ApplyMotor(dt);
        ApplyBrake(dt);
        return;
    }
    const btTransform pose = m_Shape.GetWorldTransform();
    const btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
    const btVector3 normal = ToBullet(m_Contact.normal);
    const btVector3 velocity = ContactVelocity();

    // The wheel's directions on the ground.
    const btVector3 steered = quatRotate(btQuaternion(up, m_Desc.steerAngle), pose.getBasis() * btVector3(0, 0, 1));
    m_Forward = AlongPlane(steered, normal);
    if (m_Forward.isZero())
        m_Forward = AlongPlane(pose.getBasis() * btVector3(1, 0, 0), normal).cross(normal);
    m_Sideways = normal.cross(m_Forward);

    // The motor spins the wheel; the slips are the ones the tire meets with the brake applied
    // (a braked wheel slows toward standing, never past it).
    ApplyMotor(dt);
    const float braking = std::fabs(m_Desc.brakeTorque) / Inertia() * dt;
    const float braked = std::fabs(m_AxleSpeed) <= braking ? 0.0f : m_AxleSpeed - std::copysign(braking, m_AxleSpeed);
    const float slip = braked * m_Shape.GetRadius() - velocity.dot(m_Forward);
    const float sideSpeed = velocity.dot(m_Sideways);
    // The curves say how much force each direction can carry within this step.
    m_ForwardLimit = std::fabs(m_Desc.longitudinalTireForceFunction.Evaluate(slip)) * dt;
    m_SidewaysLimit = std::fabs(m_Desc.lateralTireForceFunction.Evaluate(sideSpeed)) * dt;

    m_Contact.longitudinalDirection = FromBullet(m_Forward);
    m_Contact.lateralDirection = FromBullet(m_Sideways);
    m_Contact.longitudinalSlip = slip;
    m_Contact.lateralSlip = sideSpeed;
}

void BulletWheel::SolveTire(float dt)
{
    if (!m_HasContact)
        return;
    btRigidBody& body = *m_Shape.GetBulletActor().GetBody();
    const float radius = m_Shape.GetRadius();
    const float inertia = Inertia();

    // The brake holds the axle still with at most its torque over the step.
    if (m_Desc.brakeTorque != 0.0f)
    {
        const float limit = std::fabs(m_Desc.brakeTorque) * dt;
        const float total = std::clamp(m_BrakeImpulse - m_AxleSpeed * inertia, -limit, limit);
        m_AxleSpeed += (total - m_BrakeImpulse) / inertia;
        m_BrakeImpulse = total;
    }

    // Along the wheel the tire works to bring rim and ground to the same speed, pushing the body
    // and holding the wheel back; across it, to stop the sliding. Each carries at most what its
    // curve gives for the slip it sees, so a tire past its grip slides.
    const float slip = m_AxleSpeed * radius - ContactVelocity().dot(m_Forward);
    m_ForwardLimit = std::max(m_ForwardLimit, std::fabs(m_Desc.longitudinalTireForceFunction.Evaluate(slip)) * dt);
    const float forwardRate = radius * radius / inertia + InverseMassAlong(m_Forward);
    if (forwardRate > 0.0f)
    {
        const float total = std::clamp(m_ForwardImpulse + slip / forwardRate, -m_ForwardLimit, m_ForwardLimit);
        const float impulse = total - m_ForwardImpulse;
        m_ForwardImpulse = total;
        m_AxleSpeed -= impulse * radius / inertia;
        ApplyAtContact(body, m_Contact, m_Forward * impulse);
    }

    const float sideSpeed = ContactVelocity().dot(m_Sideways);
    m_SidewaysLimit = std::max(m_SidewaysLimit, std::fabs(m_Desc.lateralTireForceFunction.Evaluate(sideSpeed)) * dt);
    const float sideRate = InverseMassAlong(m_Sideways);
    if (sideRate > 0.0f)
    {
        const float total = std::clamp(m_SidewaysImpulse - sideSpeed / sideRate, -m_SidewaysLimit, m_SidewaysLimit);
        const float impulse = total - m_SidewaysImpulse;
        m_SidewaysImpulse = total;
        ApplyAtContact(body, m_Contact, m_Sideways * impulse);
    }
}
