/*
 * Ties a game object to one Box2D body and passes settings, forces and poses between the two.
 * CreateBody makes the body from the fields and the Transform, and ReleaseBody hands its colliders
 * on before destroying it. MovePosition and MoveRotation put a temporary velocity on the body and
 * save the real one; the velocity, drag and gravity methods heed that pending state until the
 * matching finish method restores it. Mass, centre and inertia come from ApplyMassRule, which must
 * run after any library call that recomputes them. Angles are degrees in the public rotation
 * methods and radians on the body.
 */
#include "Physics2D/Rigidbody2D.h"
#include "Physics2D/CollisionListener2D.h"

#include "Physics2D/Collider2D.h"
#include "Physics2D/Joint2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/Physics2DValues.h"

#include "Foundation/Math/Quaternion.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/AnimatorMoveData.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
void HandleAnimatorMove(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->OnAnimatorMove(reinterpret_cast<AnimatorMoveData*>(data.data));
}

// The fallback of 0.02 keeps the divisions in MovePosition and MoveRotation defined when there is
// no time manager.
float FixedStep()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

// In radians: callers hand the result to the body as it is, or convert it to degrees themselves.
float EulerZ(const Quaternionf& rotation)
{
    return QuaternionToEuler(rotation).z;
}

// Without a manager messages count as enabled, so a Transform change is then treated as coming
// from outside the step.
bool MessagesEnabled()
{
    const Physics2DManager* manager = GetPhysics2DManager();
    return manager == nullptr || manager->GetTransformMessagesEnabled();
}

Vector2f ToVector(const b2Vec2& v)
{
    return {v.x, v.y};
}

} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Rigidbody2D, &Rigidbody2D::InitializeClass, nullptr, nullptr)

void Rigidbody2D::InitializeClass()
{
    RegisterMessageMethod<&Rigidbody2D::OnTransformChanged>(kOnTransformChanged);
    RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &HandleAnimatorMove, kMessageParamAnimatorMove);
}

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Mass(1.0f), m_LinearDrag(0.0f), m_AngularDrag(0.05f), m_GravityScale(1.0f), m_FixedAngle(false),
      m_IsKinematic(false), m_Interpolate(0), m_SleepingMode(kStartAwake), m_CollisionDetection(0), m_InterpolationNode(this),
      m_DepthNode(this)
{
}

// The body's user data points at this object, so the body must not outlive it. After a Deactivate
// this does nothing, as m_Body is already null.
Rigidbody2D::~Rigidbody2D()
{
    ReleaseBody();
}

template<class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kNoInterpolation;
    m_SleepingMode = kStartAwake;
    m_CollisionDetection = 0;
}

// CreateBody copies drag, gravity scale and modes to the library without clamping them again, so
// bad stored values have to be put right here. An unknown mode falls back to its default; a mass
// of 0 becomes 0.0001.
void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampPositive2D(m_Mass);
    m_LinearDrag = Clamp2D(m_LinearDrag, 0.0f, 1000000.0f);
    m_AngularDrag = Clamp2D(m_AngularDrag, 0.0f, 1000000.0f);
    m_GravityScale = ClampSigned2D(m_GravityScale);
    if (m_Interpolate >= 3)
        m_Interpolate = kNoInterpolation;
    if (m_SleepingMode >= 3)
        m_SleepingMode = kStartAwake;
    if (m_CollisionDetection >= 2)
        m_CollisionDetection = 0;
}

Transform* Rigidbody2D::GetTransform()
{
    return GetComponent<Transform>();
}

void Rigidbody2D::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    // An inactive object gets no body here; the test for null keeps a repeated call from making a
    // second one.
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Body == nullptr)
        CreateBody();
    // For the two excluded awake modes the fields are not pushed again; a body made just above was
    // built from them already. In other modes a body may have existed before its fields changed,
    // so they are applied to it.
    if ((awakeMode & (kDidLoadFromMainThread | kDidCopyOrCreate)) == 0)
        ApplySerializedFields();
    // A new rigidbody may now be the nearest one for colliders at or below this object, so they
    // look for their body again.
    if (awakeMode & kDidCopyOrCreate)
        RecreateChildColliders();
}

void Rigidbody2D::Deactivate(int mode)
{
    Super::Deactivate(mode);
    ReleaseBody();
}

void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    if (m_Body != nullptr || world == nullptr)
        return;
    // The definition takes its values straight from the fields, so the body starts with the same
    // settings that the setters would give it. If the object is inactive or has no Transform, the
    // pose stays at the definition's default, the origin with angle 0.
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = GetTransform();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && transform != nullptr)
    {
        const Vector3f position = transform->GetPosition();
        const float angle = EulerZ(transform->GetRotation());
        // A Transform far outside the world's range is clamped, as scripts' positions are.
        def.position.Set(ClampSigned2D(position.x), ClampSigned2D(position.y));
        def.angle = std::isfinite(angle) ? angle : 0.0f;
    }
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.fixedRotation = m_FixedAngle;
    def.bullet = m_CollisionDetection == 1;
    def.allowSleep = m_SleepingMode != kNeverSleep;
    def.awake = m_SleepingMode != kStartAsleep;
    def.enabled = true;
    // Lets code that holds only the b2Body get back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Body = world->CreateBody(&def);
    // A pose remembered from an earlier body must not be blended with this one's.
    m_HasPreviousPose = false;
    // There are no fixtures yet, so a dynamic body gets m_Mass centred on its origin, with inertia
    // 1 or, at a fixed angle, 0.
    ApplyMassRule();
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddRigidbody(*this);
}

// Takes the body apart in a fixed order: listener entries, colliders, joints, the body, then the
// manager's lists. Each earlier step still needs a live body or pointers into it. Calling it again
// without a body does nothing.
void Rigidbody2D::ReleaseBody()
{
    if (m_Body == nullptr)
        return;
    CollisionListener2D::RemoveRigidbody(*this);
    // The colliders are gathered before any is touched, since rebuilding one removes fixtures from
    // the very list being walked. A collider with several fixtures is taken once.
    std::vector<Collider2D*> colliders;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        Collider2D* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    // The colliders move to another body only while the game object lives on: when the object is
    // being destroyed whole (its components one after another, the Transform possibly already
    // gone), they go with the body.
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && !gameObject->IsDestroying() && gameObject->IsActiveInHierarchy();
    for (Collider2D* collider : colliders)
    {
        // Passing this as the excluded body keeps the search for a new one from finding the body
        // about to be destroyed.
        if (active)
            collider->RecreateFixtures(false, this);
        else
            collider->DestroyFixtures(false);
    }
    // Whatever is left (colliders that could not move) goes with the body.
    for (Collider2D* collider : colliders)
        if (collider->GetShapeCount() != 0 && collider->GetAttachedRigidbody() == this)
            collider->DestroyFixtures(false);
    // The joints go first: the world would free them with the body behind their components' backs.
    Joint2D::DestroyJointsOf(*m_Body);
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyBody(m_Body);
    // Cleared before the manager is told, so that from here on the component counts as having no
    // body.
    m_Body = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbody(*this);
    else
    {
        // Without a manager the list nodes are unlinked by hand, or the lists would keep pointing
        // at this object.
        m_DepthNode.RemoveFromList();
        m_InterpolationNode.RemoveFromList();
    }
}

void Rigidbody2D::RecreateChildColliders()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = GetTransform();
    if (gameObject == nullptr || transform == nullptr)
        return;
    // Walks the hierarchy with an explicit stack instead of recursion. An inactive object ends its
    // branch, because everything below it is inactive in the hierarchy too. Colliders under a
    // nested rigidbody are rebuilt as well, and nothing is excluded from their search for a body.
    std::vector<Transform*> pending = {transform};
    while (!pending.empty())
    {
        Transform* current = pending.back();
        pending.pop_back();
        GameObject* owner = current->GetGameObjectPtr();
        if (owner == nullptr || !owner->IsActiveInHierarchy())
            continue;
        for (int i = 0; i < owner->GetComponentCount(); ++i)
        {
            Component* component = owner->GetComponentPtrAtIndex(i);
            if (component != nullptr && component->IsDerivedFrom(Collider2D::kClassID))
            {
                Collider2D* collider = static_cast<Collider2D*>(component);
                if (collider->GetEnabled())
                    collider->RecreateFixtures(false, nullptr);
            }
        }
        for (int i = 0; i < current->GetChildCount(); ++i)
            if (Transform* child = current->GetChild(i))
                pending.push_back(child);
    }
}

// Pushes fields that were written directly, without the setters, onto an existing body. It can run
// with no body too, in which case the values are just clamped and stored.
void Rigidbody2D::ApplySerializedFields()
{
    SetMass(m_Mass);
    m_LinearDrag = Clamp2D(m_LinearDrag, 0.0f, 1000000.0f);
    // A pending MovePosition needs damping 0; FinishMovePosition applies the new drag later. The
    // angular drag below follows the same rule with MoveRotation.
    if (m_Body != nullptr && !m_MovePositionPending)
        m_Body->SetLinearDamping(m_LinearDrag);
    m_AngularDrag = Clamp2D(m_AngularDrag, 0.0f, 1000000.0f);
    if (m_Body != nullptr && !m_MoveRotationPending)
        m_Body->SetAngularDamping(m_AngularDrag);
    SetGravityScale(m_GravityScale);
    SetIsKinematic(m_IsKinematic);
    if (m_Body != nullptr)
    {
        // The library recomputes mass data when the fixed-rotation flag changes, and the fixtures
        // carry density 0 there, so the mass rule has to follow.
        m_Body->SetFixedRotation(m_FixedAngle);
        ApplyMassRule();
        m_Body->SetBullet(m_CollisionDetection == 1);
    }
    m_HasPreviousPose = false;
    SetSleepMode(m_SleepingMode);
}

// Sets the library's mass data from m_Mass, the fixtures' shapes and the overrides. The shapes,
// weighed at density 1, supply the centre and the distribution; m_Mass supplies the total. The
// overrides are used when rotation is free and the fixtures have inertia. Call it after a change
// of mass, fixed angle, body type or override.
void Rigidbody2D::ApplyMassRule()
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    float fixtureMass = 0.0f;
    b2Vec2 fixtureCenter(0.0f, 0.0f);
    float fixtureInertia = 0.0f;
    // Every collider's fixtures have density 1 here; the library's fixtures carry 0 so that its
    // own recomputation (which asserts on an inertia rounding to 0) never weighs them.
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        b2MassData data;
        fixture->GetShape()->ComputeMass(&data, 1.0f);
        fixtureMass += data.mass;
        fixtureCenter += data.mass * data.center;
        fixtureInertia += data.I;
    }
    // Turns the mass-weighted sum into an average. Masses 1 at (0, 0) and 3 at (4, 0) sum to (12,
    // 0), giving the centre (3, 0). With no mass, 1 stands in so that later divisions stay
    // defined.
    if (fixtureMass > 0.0f)
        fixtureCenter *= 1.0f / fixtureMass;
    else
    {
        fixtureMass = 1.0f;
        fixtureCenter.SetZero();
    }
    b2MassData mass;
    mass.mass = m_Mass;
    mass.center = fixtureCenter;
    float inertia = 1.0f;
    if (m_FixedAngle)
        inertia = 0.0f;
    else if (fixtureInertia > 0.0f)
    {
        // ComputeMass gives inertia about the body origin, so the share due to the centre's
        // distance is taken off before scaling to the real mass. A 1 x 1 box centred at (2, 0) has
        // 4.1667 about the origin and 0.1667 about its centre; with m_Mass 3 the inertia becomes
        // 0.5.
        const float aboutCenter = fixtureInertia - fixtureMass * b2Dot(fixtureCenter, fixtureCenter);
        inertia = m_HasInertiaOverride ? m_InertiaOverride : aboutCenter * (m_Mass / fixtureMass);
        if (m_HasCenterOfMassOverride)
            mass.center.Set(m_CenterOfMassOverride.x, m_CenterOfMassOverride.y);
    }
    // An inertia that rounding (or a degenerate shape) leaves at or below 0 would trip the
    // library's check: it counts as no rotational inertia, as for edge-only bodies.
    const float offset = m_Mass * b2Dot(mass.center, mass.center);
    // Adding the offset and taking it off again repeats the library's own arithmetic, so an
    // inertia lost to float rounding shows up here first. With mass 1 at distance 100000 the
    // offset is 1e10, where adding 1 changes nothing; the second fallback then gives about 4768.
    if (!m_FixedAngle &&
        (!(inertia > 0.0f) || !std::isfinite(inertia + offset) || !((inertia + offset) - offset > 0.0f)))
        inertia = 1.0f;
    // Far from the body origin even 1 can vanish beside the offset: then the least inertia the
    // library can still tell from it.
    if (!m_FixedAngle && !((inertia + offset) - offset > 0.0f))
        inertia = offset * 4.0f * FLT_EPSILON;
    // SetMassData expects inertia about the body origin and subtracts the offset itself. For the
    // box above that is 0.5 + 12 = 12.5, which the library turns back into 0.5.
    mass.I = inertia + offset;
    m_Body->SetMassData(&mass);
}

// The body's pose wins while there is one; the Transform may lag behind it or hold an interpolated
// pose.
Vector2f Rigidbody2D::GetPosition()
{
    if (m_Body != nullptr)
        return ToVector(m_Body->GetPosition());
    Transform* transform = GetTransform();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f{0.0f, 0.0f, 0.0f};
    return {position.x, position.y};
}

void Rigidbody2D::SetPosition(const Vector2f& position)
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform({ClampSigned2D(position.x), ClampSigned2D(position.y)}, m_Body->GetAngle());
    // The library does not wake a teleported body, and the contacts of a sleeping one are not
    // updated: a moved sleeper would keep touching what it left until something woke it.
    m_Body->SetAwake(true);
    // A teleport ends a pending MovePosition: its velocity was worked out from the old place, so
    // the saved velocity, gravity scale and drag come back.
    FinishMovePosition();
    // Interpolating from the old pose would show the body sliding across the jump.
    m_HasPreviousPose = false;
}

// The body's angle is not wrapped, so after several turns the answer can lie beyond 360 degrees.
float Rigidbody2D::GetRotation()
{
    if (m_Body != nullptr)
        return m_Body->GetAngle() * kRadiansToDegrees2D;
    Transform* transform = GetTransform();
    return transform != nullptr ? EulerZ(transform->GetRotation()) * kRadiansToDegrees2D : 0.0f;
}

// The counterpart of SetPosition: it keeps the position, wakes the body, ends a pending
// MoveRotation and drops the previous pose. A NaN angle becomes 0.
void Rigidbody2D::SetRotation(float degrees)
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(m_Body->GetPosition(), ClampSigned2D(degrees) * kDegreesToRadians2D);
    m_Body->SetAwake(true);
    FinishMoveRotation();
    m_HasPreviousPose = false;
}

// Reaches the target by velocity instead of teleporting, so the body can collide on the way. From
// (0, 0) to (1, 0) with a step of 0.02 the velocity is (50, 0). The library limits travel per
// step, so a distant target is not reached in one.
void Rigidbody2D::MovePosition(const Vector2f& target)
{
    if (m_Body == nullptr || !IsFinite2D(target))
        return;
    const float dt = FixedStep();
    const b2Vec2 position = m_Body->GetPosition();
    const b2Vec2 velocity((ClampSigned2D(target.x) - position.x) / dt, (ClampSigned2D(target.y) - position.y) / dt);
    // Saved on the first call alone; a second call before the finish would otherwise save the
    // temporary velocity as the real one.
    if (!m_MovePositionPending)
        m_SavedVelocity = ToVector(m_Body->GetLinearVelocity());
    if (m_Body->GetType() != b2_staticBody)
    {
        if (velocity.LengthSquared() > 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetLinearVelocity(velocity);
    }
    // Gravity and damping would bend the computed velocity and make the body miss its target. The
    // fields keep the real values for FinishMovePosition.
    m_Body->SetGravityScale(0.0f);
    m_Body->SetLinearDamping(0.0f);
    m_MovePositionPending = true;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    if (m_Body == nullptr || !std::isfinite(degrees))
        return;
    const float delta = ClampSigned2D(degrees) * kDegreesToRadians2D - m_Body->GetAngle();
    // The short way round: (-pi, pi].
    const float turn = std::atan2(std::sin(delta), std::cos(delta));
    const float omega = turn / FixedStep();
    if (!m_MoveRotationPending)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody)
    {
        if (omega * omega > 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(omega);
    }
    m_Body->SetAngularDamping(0.0f);
    m_MoveRotationPending = true;
}

// Gives the body back its saved velocity and takes gravity scale and drag from the fields, so
// values set while the move was pending take effect now. Does nothing when no move is pending,
// which lets callers use it freely.
void Rigidbody2D::FinishMovePosition()
{
    if (!m_MovePositionPending || m_Body == nullptr)
        return;
    // Cleared first, so that from here on the velocity methods work on the body again.
    m_MovePositionPending = false;
    if (m_Body->GetType() != b2_staticBody)
    {
        if (m_SavedVelocity.x != 0.0f || m_SavedVelocity.y != 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetLinearVelocity({m_SavedVelocity.x, m_SavedVelocity.y});
    }
    m_Body->SetGravityScale(m_GravityScale);
    m_Body->SetLinearDamping(m_LinearDrag);
}

// The angular twin of FinishMovePosition; the two pending flags are independent, so either move
// can end while the other goes on.
void Rigidbody2D::FinishMoveRotation()
{
    if (!m_MoveRotationPending || m_Body == nullptr)
        return;
    m_MoveRotationPending = false;
    if (m_Body->GetType() != b2_staticBody)
    {
        if (m_SavedAngularVelocity != 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
    }
    m_Body->SetAngularDamping(m_AngularDrag);
}

// During a pending move this answers the saved velocity, so callers do not see the temporary one.
Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return {0.0f, 0.0f};
    return m_MovePositionPending ? m_SavedVelocity : ToVector(m_Body->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body == nullptr || !IsFinite2D(velocity))
        return;
    const Vector2f clamped = {ClampSigned2D(velocity.x), ClampSigned2D(velocity.y)};
    if (m_MovePositionPending)
    {
        // Changing the body now would spoil the pending move; the new velocity takes effect when
        // the move finishes.
        m_SavedVelocity = clamped;
        return;
    }
    if (m_Body->GetType() == b2_staticBody)
        return;
    // A zero velocity does not wake the body: stopping a sleeper changes nothing.
    if (clamped.x * clamped.x + clamped.y * clamped.y > 0.0f)
        m_Body->SetAwake(true);
    m_Body->SetLinearVelocity({clamped.x, clamped.y});
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0.0f;
    return (m_MoveRotationPending ? m_SavedAngularVelocity : m_Body->GetAngularVelocity()) * kRadiansToDegrees2D;
}

// Clamps in degrees, then converts; 180 becomes about 3.14 radians per second. As with
// SetVelocity, a pending move diverts the value to the saved velocity.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (m_Body == nullptr || !std::isfinite(degreesPerSecond))
        return;
    const float omega = ClampSigned2D(degreesPerSecond) * kDegreesToRadians2D;
    if (m_MoveRotationPending)
    {
        m_SavedAngularVelocity = omega;
        return;
    }
    if (m_Body->GetType() == b2_staticBody)
        return;
    if (omega != 0.0f)
        m_Body->SetAwake(true);
    m_Body->SetAngularVelocity(omega);
}

// The mass rule scales the fixtures' inertia along with the mass, so doubling the mass doubles it
// too, unless an inertia override is set.
void Rigidbody2D::SetMass(float mass)
{
    m_Mass = ClampPositive2D(mass);
    ApplyMassRule();
}

Vector2f Rigidbody2D::GetCenterOfMass() const
{
    return m_Body != nullptr ? ToVector(m_Body->GetLocalCenter()) : Vector2f{0.0f, 0.0f};
}

// The centre is in body space and is kept as an override, so later runs of the mass rule do not
// fall back to the fixtures' centre. Non-finite input is ignored, leaving any earlier override in
// place.
void Rigidbody2D::SetCenterOfMass(const Vector2f& center)
{
    if (m_Body == nullptr || !IsFinite2D(center))
        return;
    m_CenterOfMassOverride = {ClampSigned2D(center.x), ClampSigned2D(center.y)};
    m_HasCenterOfMassOverride = true;
    ApplyMassRule();
}

Vector2f Rigidbody2D::GetWorldCenterOfMass() const
{
    return m_Body != nullptr ? ToVector(m_Body->GetWorldCenter()) : Vector2f{0.0f, 0.0f};
}

float Rigidbody2D::GetInertia() const
{
    if (m_HasInertiaOverride)
        return m_InertiaOverride;
    return m_Body != nullptr ? m_Body->GetInertia() : 0.0f;
}

// Stores the value as an override, clamped to at least 0.0001, so later mass changes no longer
// scale the inertia.
void Rigidbody2D::SetInertia(float inertia)
{
    if (m_Body == nullptr)
        return;
    m_InertiaOverride = ClampPositive2D(inertia);
    m_HasInertiaOverride = true;
    ApplyMassRule();
}

void Rigidbody2D::SetDrag(float drag)
{
    m_LinearDrag = Clamp2D(drag, 0.0f, 1000000.0f);
    if (m_Body != nullptr && !m_MovePositionPending)
        m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = Clamp2D(drag, 0.0f, 1000000.0f);
    if (m_Body != nullptr && !m_MoveRotationPending)
        m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampSigned2D(scale);
    // While MovePosition is pending the body must stay at gravity scale 0; FinishMovePosition
    // applies the stored value.
    if (m_Body == nullptr || m_MovePositionPending)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // A sleeping body is not integrated and would hang in place under its new gravity.
    if (m_GravityScale != 0.0f)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    // A change of type makes the library recompute the mass from fixtures of density 0, so the
    // mass rule must come after it. For a kinematic body the rule returns at once.
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    ApplyMassRule();
    m_Body->SetAwake(true);
    if (!kinematic)
        return;
    // A body turned kinematic comes to rest. With a move pending the saved velocities are cleared
    // instead, so that the move still completes and the finish method restores zero.
    if (m_MovePositionPending || m_MoveRotationPending)
    {
        m_SavedVelocity = {0.0f, 0.0f};
        m_SavedAngularVelocity = 0.0f;
    }
    else
    {
        m_Body->SetLinearVelocity({0.0f, 0.0f});
        m_Body->SetAngularVelocity(0.0f);
    }
    Joint2D::RecreateJointsOf(*m_Body);
}

void Rigidbody2D::SetFixedAngle(bool fixed)
{
    m_FixedAngle = fixed;
    if (m_Body == nullptr)
        return;
    // The library recomputes mass data here, so the order of these two calls matters.
    m_Body->SetFixedRotation(fixed);
    ApplyMassRule();
}

bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

void Rigidbody2D::SetSleeping(bool sleeping)
{
    // Putting a body to sleep also clears its velocities and accumulated forces in the library.
    if (m_Body != nullptr)
        m_Body->SetAwake(!sleeping);
}

bool Rigidbody2D::IsSimulated() const
{
    return m_Body != nullptr && m_Body->IsEnabled();
}

// Disabling takes the body out of collision and simulation without destroying it or its fixtures.
// The state lives on the body alone: CreateBody starts each new one enabled.
void Rigidbody2D::SetSimulated(bool simulated)
{
    if (m_Body != nullptr)
        m_Body->SetEnabled(simulated);
}

void Rigidbody2D::SetInterpolation(int mode)
{
    m_Interpolate = uint8_t(mode >= 0 && mode < 3 ? mode : 0);
    // The new mode must not start from a pose stored under the old one.
    m_HasPreviousPose = false;
}

// On an existing body just the permission to sleep changes; starting asleep matters in CreateBody.
// A mode outside 0 to 2 becomes kStartAwake.
void Rigidbody2D::SetSleepMode(int mode)
{
    m_SleepingMode = uint8_t(mode >= 0 && mode < 3 ? mode : kStartAwake);
    if (m_Body == nullptr)
        return;
    m_Body->SetSleepingAllowed(m_SleepingMode != kNeverSleep);
    if (m_SleepingMode == kNeverSleep)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetCollisionDetectionMode(int mode)
{
    m_CollisionDetection = uint8_t(mode == 1 ? 1 : 0);
    // A bullet body gets continuous collision against other dynamic bodies as well, at extra cost.
    if (m_Body != nullptr)
        m_Body->SetBullet(m_CollisionDetection == 1);
}

// Mode 0 is a force that acts over the next step; any other mode is an impulse that changes
// velocity at once. With mass 2 and a step of 0.02, a force of 10 adds 0.1 to the speed, an
// impulse of 10 adds 5.
void Rigidbody2D::AddForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !IsFinite2D(force))
        return;
    m_Body->SetAwake(true);
    if (mode == 0)
        m_Body->ApplyForceToCenter({force.x, force.y}, true);
    else
        m_Body->ApplyLinearImpulse({force.x, force.y}, m_Body->GetWorldCenter(), true);
}

void Rigidbody2D::AddRelativeForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr || !IsFinite2D(force))
        return;
    // Turns the force by the body's angle: at 90 degrees (1, 0) becomes (0, 1). AddForce then
    // checks the body type.
    AddForce(ToVector(m_Body->GetWorldVector({force.x, force.y})), mode);
}

// The position is in world space; a line of force that misses the centre of mass also turns the
// body.
void Rigidbody2D::AddForceAtPosition(const Vector2f& force, const Vector2f& position, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !IsFinite2D(force) || !IsFinite2D(position))
        return;
    m_Body->SetAwake(true);
    if (mode == 0)
        m_Body->ApplyForce({force.x, force.y}, {position.x, position.y}, true);
    else
        m_Body->ApplyLinearImpulse({force.x, force.y}, {position.x, position.y}, true);
}

void Rigidbody2D::AddTorque(float torque, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !std::isfinite(torque))
        return;
    m_Body->SetAwake(true);
    if (mode == 0)
        m_Body->ApplyTorque(torque, true);
    else
        m_Body->ApplyAngularImpulse(torque, true);
}

// World to body space; GetRelativePoint goes the other way. For a body at (5, 0) turned by 90
// degrees, world (5, 1) is local (1, 0).
Vector2f Rigidbody2D::GetPoint(const Vector2f& worldPoint) const
{
    return m_Body != nullptr ? ToVector(m_Body->GetLocalPoint({worldPoint.x, worldPoint.y})) : Vector2f{0.0f, 0.0f};
}

Vector2f Rigidbody2D::GetRelativePoint(const Vector2f& localPoint) const
{
    return m_Body != nullptr ? ToVector(m_Body->GetWorldPoint({localPoint.x, localPoint.y})) : Vector2f{0.0f, 0.0f};
}

// Directions are rotated but not shifted by the body's position, which is the difference from
// GetPoint.
Vector2f Rigidbody2D::GetVector(const Vector2f& worldVector) const
{
    return m_Body != nullptr ? ToVector(m_Body->GetLocalVector({worldVector.x, worldVector.y})) : Vector2f{0.0f, 0.0f};
}

Vector2f Rigidbody2D::GetRelativeVector(const Vector2f& localVector) const
{
    return m_Body != nullptr ? ToVector(m_Body->GetWorldVector({localVector.x, localVector.y})) : Vector2f{0.0f, 0.0f};
}

// Adds the spin's share to the linear velocity: at 2 radians per second, a point 1 to the right of
// the centre of mass moves at (0, 2) when the body itself does not travel.
Vector2f Rigidbody2D::GetPointVelocity(const Vector2f& worldPoint) const
{
    return m_Body != nullptr ? ToVector(m_Body->GetLinearVelocityFromWorldPoint({worldPoint.x, worldPoint.y})) : Vector2f{0.0f, 0.0f};
}

Vector2f Rigidbody2D::GetRelativePointVelocity(const Vector2f& localPoint) const
{
    return m_Body != nullptr ? ToVector(m_Body->GetLinearVelocityFromLocalPoint({localPoint.x, localPoint.y})) : Vector2f{0.0f, 0.0f};
}

void Rigidbody2D::StorePreviousPose()
{
    m_PreviousPosition = GetBodyPosition3D();
    m_PreviousRotation = GetBodyRotation3D();
    m_HasPreviousPose = true;
}

// The body has no depth, so z comes from the Transform and x and y from the body.
Vector3f Rigidbody2D::GetBodyPosition3D()
{
    Transform* transform = GetTransform();
    Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f{0.0f, 0.0f, 0.0f};
    if (m_Body != nullptr)
    {
        position.x = m_Body->GetPosition().x;
        position.y = m_Body->GetPosition().y;
    }
    return position;
}

Quaternionf Rigidbody2D::GetBodyRotation3D()
{
    // Built from the angle alone, so a tilt of the Transform about x or y is not part of the
    // result.
    if (m_Body != nullptr)
        return EulerToQuaternion({0.0f, 0.0f, m_Body->GetAngle()});
    Transform* transform = GetTransform();
    return transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
}

void Rigidbody2D::ResetNonFinitePose()
{
    if (m_Body == nullptr)
        return;
    // Starts again from the origin at rest. The velocities are cleared too, as a non-finite one
    // would spoil the new pose in the next step.
    m_Body->SetTransform({0.0f, 0.0f}, 0.0f);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity({0.0f, 0.0f});
        m_Body->SetAngularVelocity(0.0f);
    }
    Joint2D::RecreateJointsOf(*m_Body);
}

// Carries a Transform change over to the body. Bit 1 of flags stands for position, 2 for rotation
// and 8 for scale. Changes from outside the step teleport the body and end pending moves; those
// made while the step writes poses leave pending moves and the previous pose alone.
void Rigidbody2D::OnTransformChanged(int flags)
{
    Transform* transform = GetTransform();
    if (m_Body == nullptr || transform == nullptr)
        return;
    const bool messagesEnabled = MessagesEnabled();
    if (!messagesEnabled)
    {
        // The step is writing poses: a kinematic or sleeping body follows a parent written by
        // the step; an awake dynamic body keeps its own pose.
        if (m_WritingTransform)
            return;
        if (m_Body->GetType() != b2_kinematicBody && m_Body->IsAwake())
            return;
    }
    if (flags & 0x20)
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->AddRigidbody(*this);
    const Vector3f position = transform->GetPosition();
    bool positionCounts = (flags & 1) != 0;
    // With interpolation on, a position within 0.0001 of the last written one is taken as that
    // same pose coming back, and does not teleport the body. At a last written x of 1, 1.00005 is
    // ignored and 1.001 counts.
    if (positionCounts && m_HasPreviousPose && m_Interpolate == kInterpolate &&
        std::fabs(position.x - m_LastWrittenPosition.x) < 0.0001f && std::fabs(position.y - m_LastWrittenPosition.y) < 0.0001f)
        positionCounts = false;
    if (flags & (1 | 2))
    {
        // Starts from the body's own pose, so the part that did not change is kept.
        b2Vec2 target = m_Body->GetPosition();
        float angle = m_Body->GetAngle();
        if (flags & 1)
            target.Set(ClampSigned2D(position.x), ClampSigned2D(position.y));
        if (flags & 2)
        {
            const float z = EulerZ(transform->GetRotation());
            angle = std::isfinite(z) ? z : 0.0f;
        }
        if ((flags & 2) || positionCounts)
        {
            m_Body->SetTransform(target, angle);
            m_Body->SetAwake(true);
        }
        if (messagesEnabled)
        {
            if (positionCounts)
                m_HasPreviousPose = false;
            if (flags & 1)
                FinishMovePosition();
            if (flags & 2)
                FinishMoveRotation();
        }
    }
    // Joints hold anchors and reference angles taken from the old pose and scale.
    if (flags & (1 | 2 | 8))
        Joint2D::RecreateJointsOf(*m_Body);
}

// Applies the animation's motion once per record. A kinematic body is moved directly; otherwise
// the motion becomes a velocity and a MoveRotation, so the solver still handles collisions.
void Rigidbody2D::OnAnimatorMove(AnimatorMoveData* record)
{
    if (m_Body == nullptr || record == nullptr || record->hasBeenHandled)
        return;
    const float targetAngle = EulerZ(record->rotation);
    if (m_Body->GetType() == b2_kinematicBody)
    {
        const b2Vec2 position = m_Body->GetPosition();
        // A non-finite target angle keeps the present one.
        m_Body->SetTransform({ClampSigned2D(position.x + record->deltaPosition.x), ClampSigned2D(position.y + record->deltaPosition.y)},
                             std::isfinite(targetAngle) ? targetAngle : m_Body->GetAngle());
    }
    else
    {
        Transform* transform = GetTransform();
        const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
        const TimeManager* time = GetTimeManagerPtr();
        const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 1.0f;
        // Turns the frame's displacement into a velocity: 0.1 at 50 frames per second is 5 per
        // second.
        const Vector3f animated = record->deltaPosition * inverseDelta;
        const Vector2f velocity2 = GetVelocity();
        const Quaternionf inverse = Conjugate(rotation);
        const Vector3f localAnimated = RotateVectorByQuat(inverse, animated);
        const Vector3f localCurrent = RotateVectorByQuat(inverse, Vector3f{velocity2.x, velocity2.y, 0.0f});
        const float w = record->gravityWeight;
        // Blended along the object's own y axis: weight 1 keeps the body's current velocity there,
        // 0 takes the animation's. With w = 0.25, current -4 and animated 2 the result is -1 + 1.5
        // = 0.5.
        const Vector3f local = {localAnimated.x, w * localCurrent.y + (1.0f - w) * localAnimated.y, localAnimated.z};
        if (m_GravityScale > 0.0f)
            if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            {
                const Vector2f gravity = settings->GetGravity();
                // Cancels the part of gravity that the animation replaces. With w = 0, scale 1,
                // mass 2 and gravity (0, -9.81) the force is (0, 19.62), equal and opposite to the
                // weight.
                const float k = -(1.0f - w) * m_GravityScale * m_Mass;
                AddForce({gravity.x * k, gravity.y * k}, 0);
            }
        const Vector3f world = RotateVectorByQuat(rotation, local);
        SetVelocity({world.x, world.y});
        MoveRotation(targetAngle * kRadiansToDegrees2D);
    }
    m_Body->SetAwake(true);
    // Marks the record so that a later handler which checks the flag, as this one does, leaves it
    // alone.
    record->hasBeenHandled = true;
}

// Answers the nearest rigidbody at or above the object. Inactive owners and the excluded body are
// passed over and the search goes on with the parent, so a collider can find the next body up
// while its own is being released. Null when none is found.
Rigidbody2D* FindAttachedRigidbody2D(GameObject* gameObject, Rigidbody2D* excluded)
{
    Transform* transform = gameObject != nullptr ? gameObject->GetComponent<Transform>() : nullptr;
    for (; transform != nullptr; transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr || !owner->IsActiveInHierarchy())
            continue;
        Component* component = owner->FindComponentOfExactClass(Rigidbody2D::kClassID);
        if (component != nullptr && component != excluded)
            return static_cast<Rigidbody2D*>(component);
    }
    return nullptr;
}
