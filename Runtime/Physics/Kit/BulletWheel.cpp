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

// Mass the body shows to a push along the unit direction at the offset from its centre of mass.
float EffectiveMass(const btRigidBody& body, const btVector3& offset, const btVector3& direction)
{
    const btVector3 arm = offset.cross(direction);
    const float inverse = body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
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
    const btVector3 offset = ToBullet(hit.point) - body.getCenterOfMassPosition();
    const btVector3 velocity = ContactVelocity();
    // Suspension: compression from full extension, its speed from the approach along the axis.
    const float compression = travel - (hit.distance - radius);
    const float compressionSpeed = -velocity.dot(up);
    const KitSpring& spring = m_Desc.suspension;
    // The damper never does more than stop the approach within the step (as an explicit damper it
    // would overshoot and rock a light body on stiff dampers).
    const float normalMass = EffectiveMass(body, offset, normal);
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

void BulletWheel::Drive(float dt)
{
    if (!m_HasContact)
    {
        ApplyMotor(dt);
        ApplyBrake(dt);
        return;
    }
    btRigidBody& body = *m_Shape.GetBulletActor().GetBody();
    const btTransform pose = m_Shape.GetWorldTransform();
    const btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
    const float radius = m_Shape.GetRadius();
    const float inertia = Inertia();
    const btVector3 normal = ToBullet(m_Contact.normal);
    const btVector3 offset = ToBullet(m_Contact.point) - body.getCenterOfMassPosition();
    const btVector3 velocity = ContactVelocity();

    // The wheel's directions on the ground.
    const btVector3 steered = quatRotate(btQuaternion(up, m_Desc.steerAngle), pose.getBasis() * btVector3(0, 0, 1));
    btVector3 forward = AlongPlane(steered, normal);
    if (forward.isZero())
        forward = AlongPlane(pose.getBasis() * btVector3(1, 0, 0), normal).cross(normal);
    const btVector3 sideways = normal.cross(forward);
    const float groundSpeed = velocity.dot(forward);
    const float sideSpeed = velocity.dot(sideways);

    // Along the wheel: the motor spins the wheel, the slip between rim and ground pushes the body
    // and holds the wheel back. No push overshoots the slip it answers within one step.
    ApplyMotor(dt);
    const float slip = m_AxleSpeed * radius - groundSpeed;
    const float forwardMass = EffectiveMass(body, offset, forward);
    const float forwardRate = dt * (radius * radius / inertia + (forwardMass > 0.0f ? 1.0f / forwardMass : 0.0f));
    float forwardForce = m_Desc.longitudinalTireForceFunction.Evaluate(slip);
    if (forwardRate > 0.0f && std::fabs(forwardForce) > std::fabs(slip) / forwardRate)
        forwardForce = slip / forwardRate;
    m_AxleSpeed -= forwardForce * radius / inertia * dt;
    ApplyBrake(dt);

    // Across the wheel: the tire resists sliding sideways.
    const float sideMass = EffectiveMass(body, offset, sideways);
    float sideForce = -m_Desc.lateralTireForceFunction.Evaluate(sideSpeed);
    if (std::fabs(sideForce) * dt > std::fabs(sideSpeed) * sideMass)
        sideForce = -sideSpeed * sideMass / dt;

    ApplyAtContact(body, m_Contact, (forward * forwardForce + sideways * sideForce) * dt);
    m_Contact.longitudinalDirection = FromBullet(forward);
    m_Contact.lateralDirection = FromBullet(sideways);
    m_Contact.longitudinalSlip = slip;
    m_Contact.lateralSlip = sideSpeed;
}
