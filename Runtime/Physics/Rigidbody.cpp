/*
 * Ties a component's stored body settings to an actor in the physics kit. The actor lives in the
 * main scene while the game object is active and can be kept in a second scene while it is not;
 * Create moves it between them. While there is an actor, its live values answer the getters for
 * mass, drag and flags, and the stored fields serve when a new one is made. Poses flow both ways:
 * TransformChanged takes transform moves to the actor, and the fixed step writes actor poses back
 * through the depth buckets. The flag m_DrivenByTransform tells that write-back to leave a
 * transform alone.
 */
#include "Physics/Rigidbody.h"

#include "Physics/Collider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix3x3.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// CheckConsistency raises smaller masses to this value.
const float kMinimumMass = 1e-7f;
const float kMinimumInertia = 1.1920929e-7f;
// Has to equal the class ID in RaycastCollider's ORBEL_CLASS line. UpdateMassDistribution uses it
// to leave probes out.
const int kRaycastColliderClassID = 140;

typedef std::vector<Collider*, LabelledAllocator<Collider*, kMemTempAlloc>> ColliderList;

// The colliders whose shapes are on the actor, gathered before anything changes the shape list.
ColliderList CollidersOf(const KitActor& actor)
{
    ColliderList colliders;
    for (int i = 0; i < actor.GetShapeCount(); ++i)
        if (Collider* collider = static_cast<Collider*>(actor.GetShape(i)->userData))
            colliders.push_back(collider);
    return colliders;
}

// The kit group for contact reports: 2 when a script handles "OnCollisionStay", 1 when one
// handles "OnCollisionEnter" or "OnCollisionExit", else 0.
uint16_t ReportGroupOfInterest(uint32_t mask)
{
    // The stay bit wins: a mask of 3 gives 2, a mask of 2 gives 1.
    return (mask & 1u) ? 2 : ((mask & 2u) ? 1 : 0);
}

void HandleAnimatorMove(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->ApplyAnimatorMove(reinterpret_cast<AnimatorMoveData*>(data.data));
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Rigidbody, &Rigidbody::InitializeClass, nullptr, nullptr)

void Rigidbody::InitializeClass()
{
    RegisterMessageMethod<&Rigidbody::TransformChanged>(kOnTransformChanged);
    RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &HandleAnimatorMove, kMessageParamAnimatorMove);
}

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_Drag, "m_Drag", 0x800);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_DepthNode(this) {}

Rigidbody::~Rigidbody()
{
    // No colliders are recreated here, as the body is going away for good; their shapes are still
    // released with the actor.
    ReleaseActor(false);
    m_DepthNode.RemoveFromList();
}

Transform* Rigidbody::GetTransform()
{
    return GetComponent<Transform>();
}

bool Rigidbody::IsKinematicInKit() const
{
    // Asks the actor rather than m_IsKinematic, because loading can change the field before the
    // actor has been told.
    return m_Actor != nullptr && (m_Actor->ReadBodyFlags() & kKitBodyKinematic) != 0;
}

// ---- life of the actor

void Rigidbody::Create(bool active)
{
    // An actor already in the wanted scene is kept, so calling this again with the same argument
    // changes nothing.
    if (m_Actor != nullptr && m_InMainScene == active)
        return;
    KitScene* scene = active ? GetMainScene() : GetSecondScene();
    if (scene == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    KitBodyDesc body;
    body.solverIterationCount = manager != nullptr ? manager->GetSolverIterationCount() : 6;
    KitActorDesc actorDesc;
    actorDesc.body = &body;
    actorDesc.userData = this;
    if (m_Actor != nullptr)
    {
        // Moving between the scenes keeps the whole body state; the shapes are rebuilt.
        m_Actor->SaveBodyToDesc(body);
        ReleaseActor(true);
    }
    else
    {
        // The description lists no shapes, so mass and inertia are given outright.
        // UpdateMassDistribution can replace the unit inertia later.
        body.massSpaceInertia = {1.0f, 1.0f, 1.0f};
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        if (!m_UseGravity)
            body.flags |= kKitBodyDisableGravity;
        if (m_IsKinematic)
            body.flags |= kKitBodyKinematic;
        // The constraint bits have the same values as the kit's freeze flags and can be merged
        // without translation.
        body.flags |= uint32_t(m_Constraints) & kConstraintsMask;
    }
    m_Actor = scene->CreateActor(actorDesc);
    // Without an actor the component still works: setters with a backing field store their value,
    // and getters fall back to those fields or to defaults.
    if (m_Actor == nullptr)
        return;
    m_InMainScene = active;
    // The contact report group is not part of the saved body state, so an actor new to the main
    // scene gets it from the object's current message interest.
    if (active)
        if (GameObject* gameObject = GetGameObjectPtr())
            MessageInterestChanged(gameObject->GetMessageInterest());
    UpdateInterpolationEntry();
}

void Rigidbody::ReleaseActor(bool recreateColliders)
{
    if (m_Actor != nullptr)
    {
        // Works on a copy of the list, since releasing a shape changes the actor's own. The shapes
        // go before the actor that carries them, and m_Actor is cleared before the colliders look
        // for another owner.
        const ColliderList colliders = CollidersOf(*m_Actor);
        for (Collider* collider : colliders)
            collider->ReleaseShape();
        m_Actor->GetScene().ReleaseActor(*m_Actor);
        m_Actor = nullptr;
        m_InMainScene = false;
        // The colliders find their owner again without this body: static, or a body further up.
        if (recreateColliders)
            for (Collider* collider : colliders)
                collider->CreateIgnoringBody(this);
        // With no actor left this deletes the interpolation entry, so the frame passes no longer
        // reach this body.
        UpdateInterpolationEntry();
        // Marks the stored mode as applied, so setting that same mode again does not count as a
        // change.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    m_DepthNode.RemoveFromList();
}

void Rigidbody::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    Create(active);
    // Create may have kept an existing actor, which still has the values from before the load.
    // Passing each field through its setter brings the actor up to date.
    if (!(awakeMode & kDidLoadFromMainThread))
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        if (m_Actor != nullptr)
        {
            m_Actor->SetLinearDamping(m_Drag);
            m_Actor->SetAngularDamping(m_AngularDrag);
        }
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationEntry();
    // Comes after Create, since the pose is set on the actor. An inactive body keeps the pose its
    // actor already has.
    if (active)
        UpdatePoseFromTransform();
    // A dynamic body must not keep this flag, or WriteBackPoses would go on skipping it and its
    // transform would stop following the simulation.
    if (!IsKinematicInKit())
        m_DrivenByTransform = 0;
    // Create may have left the colliders on static actors or on a body further up. The broadcast
    // asks for their shapes to be made again now that this body is in place.
    if ((awakeMode & kDidActivate) != 0)
        if (Transform* transform = GetTransform())
        {
            MessageData noArgument;
            transform->BroadcastMessage(kForceRecreateCollider, noArgument);
        }
    UpdateDepthOrdering();
}

void Rigidbody::Deactivate(int operation)
{
    // Operation 3 leaves the actor where it is; any other value moves it to the second scene with
    // its state. The depth node is removed in both cases, so the write-back no longer visits this
    // body.
    if (operation != 3)
        Create(false);
    m_DepthNode.RemoveFromList();
}

void Rigidbody::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_AngularDrag = 0.05f;
    m_Drag = 0.0f;
    m_Interpolate = kNoInterpolation;
    // Without an actor the fields are enough. With one, the setters below are needed, because they
    // change the live actor along with the field.
    if (m_Actor == nullptr)
    {
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = 0;
        m_AppliedCollisionDetection = 0;
        return;
    }
    SetMass(1.0f);
    m_Actor->SetAngularDamping(m_AngularDrag);
    m_Actor->SetLinearDamping(m_Drag);
    SetConstraints(0);
    SetIsKinematic(false);
    SetUseGravity(true);
    SetCollisionDetectionMode(0);
    UpdateInterpolationEntry();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that a mass that is not a number is replaced too.
    if (!(m_Mass > kMinimumMass))
        m_Mass = kMinimumMass;
    // Damping from a file must not spread non-numbers into the simulation.
    if (!std::isfinite(m_Drag))
        m_Drag = 0.0f;
    if (!std::isfinite(m_AngularDrag))
        m_AngularDrag = 0.05f;
}

void Rigidbody::MessageInterestChanged(uint32_t mask)
{
    if (m_Actor != nullptr)
        m_Actor->SetGroup(ReportGroupOfInterest(mask));
}

void Rigidbody::UpdatePoseFromTransform()
{
    Transform* transform = GetTransform();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    KitPose pose;
    transform->GetPositionAndRotation(pose.position, pose.rotation);
    m_Actor->SetGlobalPose(pose);
    // A kinematic body also gets the pose as its move target, so that target and pose agree. The
    // flag then records that the transform is the source.
    if (IsKinematicInKit())
    {
        m_Actor->MoveGlobalPose(pose);
        m_DrivenByTransform = 1;
    }
}

void Rigidbody::TransformChanged(int mask)
{
    if (m_Actor == nullptr)
        return;
    const bool kinematic = IsKinematicInKit();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Notifications are off while the fixed step writes poses back, and an awake dynamic body gets
    // its own pose from that same pass. Kinematic and sleeping bodies go on, because the step may
    // not write them and they have to follow a moved parent.
    if (manager != nullptr && !manager->GetTransformNotificationsEnabled() && !kinematic && !m_Actor->IsSleeping())
        return;
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return;
    // Sorts the mask into exactly one case. Position with rotation, or any scale change, sets the
    // whole pose; a single bit sets only its own part and leaves the actor's other part untouched.
    // A mask with none of these bits ends here.
    const bool both = ((mask & kPositionChanged) && (mask & kRotationChanged)) || (mask & kScaleChanged);
    const bool rotationOnly = !both && (mask & kRotationChanged);
    const bool positionOnly = !both && !rotationOnly && (mask & kPositionChanged);
    if (!both && !rotationOnly && !positionOnly)
        return;
    KitPose pose;
    transform->GetPositionAndRotation(pose.position, pose.rotation);
    if (kinematic)
    {
        // Moved by animation the body sweeps to its new pose; moved by a script it teleports.
        const bool byAnimation = (mask & 0x10) != 0;
        if (both)
        {
            // A script move makes both calls: the pose changes at once and the target is set to
            // the same place. An animated move sets just the target, which the next step travels
            // to.
            if (!byAnimation)
                m_Actor->SetGlobalPose(pose);
            m_Actor->MoveGlobalPose(pose);
        }
        else if (rotationOnly)
        {
            if (!byAnimation)
                m_Actor->SetGlobalOrientation(pose.rotation);
            m_Actor->MoveGlobalOrientation(pose.rotation);
        }
        else
        {
            if (!byAnimation)
                m_Actor->SetGlobalPosition(pose.position);
            m_Actor->MoveGlobalPosition(pose.position);
        }
        // The transform already holds this pose, so WriteBackPoses must leave it alone.
        m_DrivenByTransform = 1;
        return;
    }
    if (both)
        m_Actor->SetGlobalPose(pose);
    else if (rotationOnly)
        m_Actor->SetGlobalOrientation(pose.rotation);
    else
        m_Actor->SetGlobalPosition(pose.position);
    // The stored snapshot lies before the jump, and blending from it would draw the body somewhere
    // along the way. The next fixed step takes a new snapshot and clears this.
    if (m_InterpolationInfo != nullptr)
        m_InterpolationInfo->disabled = 1;
}

void Rigidbody::ApplyAnimatorMove(AnimatorMoveData* data)
{
    // The handled mark lets the motion be applied once even if several receivers get the same
    // data.
    if (m_Actor == nullptr || data == nullptr || data->hasBeenHandled)
        return;
    if (IsKinematicInKit())
    {
        // The position is a change added to the actor's own, while the rotation is absolute.
        SetPosition(m_Actor->GetGlobalPosition() + data->deltaPosition);
        SetRotation(data->rotation);
    }
    else
    {
        const Quaternionf q = m_Actor->GetGlobalOrientation();
        const Vector3f velocity = m_Actor->GetLinearVelocity();
        const float w = data->gravityWeight;
        const TimeManager* time = GetTimeManagerPtr();
        // Turns the frame's displacement into a velocity: 0.05 in a frame of 0.02 is 0.05 * 50 =
        // 2.5. Without a time manager the displacement is used as it is.
        const float inverseStep = time != nullptr ? time->GetInvDeltaTime() : 1.0f;
        if (!(m_Actor->ReadBodyFlags() & kKitBodyDisableGravity))
        {
            const PhysicsManager* manager = GetPhysicsManagerPtr();
            const Vector3f gravity = manager != nullptr ? manager->GetGravity() : Vector3f{0.0f, -9.81f, 0.0f};
            m_Actor->AddForce(gravity * -(1.0f - w), kKitForce, true);
        }
        const Quaternionf inverse = Conjugate(q);
        const Vector3f a = RotateVectorByQuat(inverse, data->deltaPosition * inverseStep);
        const Vector3f c = RotateVectorByQuat(inverse, velocity);
        // Both velocities are blended in the body's own axes. Sideways and forward motion come
        // from the animation alone; the vertical part is weighted by w. With w = 0.25, a simulated
        // -3 and an animated 1 give -0.75 + 0.75 = 0; with w = 1 the simulated fall is kept whole.
        m_Actor->SetLinearVelocity(RotateVectorByQuat(q, {a.x, w * c.y + (1.0f - w) * a.y, a.z}));
        // MoveRotation, unlike SetRotation, leaves a dynamic body's interpolation entry enabled,
        // so an animated body is still smoothed between steps.
        MoveRotation(data->rotation);
    }
    data->hasBeenHandled = true;
}

void Rigidbody::UpdateMassDistribution()
{
    // Once a script has set the centre of mass or the inertia, the automatic result must not
    // overwrite it.
    if (m_Actor == nullptr || !m_AutomaticMassDistribution)
        return;
    for (int i = 0; i < m_Actor->GetShapeCount(); ++i)
    {
        const KitShape* shape = m_Actor->GetShape(i);
        const Collider* collider = static_cast<const Collider*>(shape->userData);
        // One solid shape is enough for the kit to work the distribution out. Triggers and raycast
        // probes do not count; a shape without a collider does.
        if (!(shape->GetFlags() & kKitShapeTrigger) && (collider == nullptr || collider->GetClassID() != kRaycastColliderClassID))
        {
            // The arguments are density and total mass, and the one given as 0 is not used.
            // SetDensity makes the opposite choice.
            m_Actor->UpdateMassFromShapes(0.0f, m_Mass);
            return;
        }
    }
    // With nothing solid to measure, the body gets its mass, a centre at its origin and a unit
    // inertia.
    m_Actor->SetMass(m_Mass);
    m_Actor->SetCMassOffsetLocalPosition({0.0f, 0.0f, 0.0f});
    m_Actor->SetMassSpaceInertiaTensor({1.0f, 1.0f, 1.0f});
}

void Rigidbody::UpdateInterpolationEntry()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The entry exists only while interpolation is on and the actor is in the main scene. An
    // existing entry is kept, and its snapshot with it, so this can be called after any change
    // that might matter.
    if (m_Interpolate != kNoInterpolation && m_Actor != nullptr && m_InMainScene && manager != nullptr)
    {
        if (m_InterpolationInfo == nullptr)
        {
            m_InterpolationInfo = ORBEL_NEW(RigidbodyInterpolationInfo, kMemPhysics)(this);
            manager->GetInterpolationList().push_back(m_InterpolationInfo->node);
        }
        return;
    }
    ORBEL_DELETE(m_InterpolationInfo, kMemPhysics);
    m_InterpolationInfo = nullptr;
}

void Rigidbody::UpdateDepthOrdering()
{
    // Taken out first because the transform's depth may differ from when the node was filed, and a
    // node belongs in one bucket at a time.
    m_DepthNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Transform* transform = GetTransform();
    if (m_Actor != nullptr && m_InMainScene && manager != nullptr && transform != nullptr)
        manager->AddRigidbodyToDepthBucket(transform->GetDepth(), m_DepthNode);
}

// ---- properties

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? m_Actor->GetLinearVelocity() : Vector3f{0.0f, 0.0f, 0.0f};
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // There is no stored field for velocity, so without an actor the value is dropped. The angular
    // velocity behaves the same way.
    if (m_Actor != nullptr)
        m_Actor->SetLinearVelocity(velocity);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->GetAngularVelocity() : Vector3f{0.0f, 0.0f, 0.0f};
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->SetAngularVelocity(velocity);
}

float Rigidbody::GetDrag() const
{
    // The live value comes first. The field is the one that gets serialized and that a newly made
    // actor starts from.
    return m_Actor != nullptr ? m_Actor->GetLinearDamping() : m_Drag;
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->SetLinearDamping(drag);
}

float Rigidbody::GetAngularDrag() const
{
    return m_Actor != nullptr ? m_Actor->GetAngularDamping() : m_AngularDrag;
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->SetAngularDamping(drag);
}

float Rigidbody::GetMass() const
{
    return m_Actor != nullptr ? m_Actor->GetMass() : m_Mass;
}

void Rigidbody::SetMass(float mass)
{
    // Stored first, since UpdateMassDistribution reads m_Mass. In automatic mode a new mass also
    // renews the inertia and the centre of mass; otherwise those stay as a script set them.
    m_Mass = mass;
    if (m_AutomaticMassDistribution)
        UpdateMassDistribution();
    else if (m_Actor != nullptr)
        m_Actor->SetMass(mass);
}

bool Rigidbody::GetUseGravity() const
{
    // The kit's flag means the reverse, gravity disabled, hence the comparison with 0.
    return m_Actor != nullptr ? (m_Actor->ReadBodyFlags() & kKitBodyDisableGravity) == 0 : m_UseGravity;
}

void Rigidbody::SetUseGravity(bool use)
{
    if (m_Actor != nullptr)
    {
        if (use)
        {
            m_Actor->ClearBodyFlag(kKitBodyDisableGravity);
            // A resting body has to be woken, or it would stay hanging where it sleeps after
            // gravity comes back.
            m_Actor->WakeUp(kKitWakeCounter);
        }
        else
            m_Actor->RaiseBodyFlag(kKitBodyDisableGravity);
    }
    m_UseGravity = use;
}

bool Rigidbody::GetIsKinematic() const
{
    return m_Actor != nullptr ? IsKinematicInKit() : m_IsKinematic;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (m_Actor != nullptr)
    {
        if (kinematic)
            m_Actor->RaiseBodyFlag(kKitBodyKinematic);
        else
            m_Actor->ClearBodyFlag(kKitBodyKinematic);
    }
    m_IsKinematic = kinematic;
    UpdateInterpolationEntry();
    // Until the transform moves the body again, the write-back may carry the actor's pose to it.
    m_DrivenByTransform = 0;
}

int Rigidbody::GetConstraints() const
{
    if (m_Actor == nullptr)
        return m_Constraints;
    const uint32_t flags = m_Actor->ReadBodyFlags();
    int constraints = 0;
    // Walks the freeze flags one bit at a time, from position X to rotation Z. They must stay
    // adjacent and in this order for the shift to reach each of them.
    for (uint32_t bit = kKitBodyFrozenPositionX; bit <= kKitBodyFrozenRotationZ; bit <<= 1)
        if (flags & bit)
            constraints |= int(bit);
    return constraints;
}

void Rigidbody::SetConstraints(int constraints)
{
    const int stored = constraints & kConstraintsMask;
    if (m_Actor != nullptr)
    {
        // Wakes the body only when an axis is released: going from X and Y to X alone frees Y, so
        // a sleeping body may now have to move. Adding constraints does not wake it.
        if (m_Constraints & ~stored)
            m_Actor->WakeUp(kKitWakeCounter);
        // All freeze flags are cleared before the new set is raised, as raising alone could never
        // release an axis.
        m_Actor->ClearBodyFlag(kKitBodyFrozen);
        m_Actor->RaiseBodyFlag(uint32_t(stored));
    }
    m_Constraints = stored;
}

bool Rigidbody::GetFreezeRotation() const
{
    // True only when the whole rotation mask is set; a body with one frozen rotation axis gives
    // false.
    return (GetConstraints() & kFreezeRotation) == kFreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    const int constraints = GetConstraints();
    // The position bits come through unchanged in both directions.
    SetConstraints(freeze ? (constraints | kFreezeRotation) : (constraints & ~kFreezeRotation));
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the applied mode rather than m_CollisionDetection, because loading overwrites
    // that field directly. OnLoadedOrCreated then passes the field to this method, and a
    // comparison with itself would never find a change.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    // Rebuilt shapes carry the continuous-collision skeleton of the new mode.
    for (Collider* collider : CollidersOf(*m_Actor))
        collider->RecreateShape();
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? m_Actor->GetCMassLocalPosition() : Vector3f{0.0f, 0.0f, 0.0f};
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    // Cleared even without an actor, so later mass changes no longer work out the centre or the
    // inertia.
    m_AutomaticMassDistribution = false;
    if (m_Actor != nullptr)
        m_Actor->SetCMassOffsetLocalPosition(center);
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    return m_Actor != nullptr ? m_Actor->GetCMassGlobalPosition() : Vector3f{0.0f, 0.0f, 0.0f};
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
    return m_Actor != nullptr ? RotationMatrixToQuaternion(m_Actor->GetCMassLocalOrientation()) : Quaternionf::identity();
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticMassDistribution = false;
    if (m_Actor == nullptr)
        return;
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(rotation, matrix);
    m_Actor->SetCMassOffsetLocalOrientation(matrix);
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? m_Actor->GetMassSpaceInertiaTensor() : Vector3f{1.0f, 1.0f, 1.0f};
}

void Rigidbody::SetInertiaTensor(const Vector3f& inertia)
{
    m_AutomaticMassDistribution = false;
    // The negated test also refuses components that are not numbers. The actor then keeps the
    // tensor it had.
    if (!(inertia.x > kMinimumInertia && inertia.y > kMinimumInertia && inertia.z > kMinimumInertia))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->SetMassSpaceInertiaTensor(inertia);
}

bool Rigidbody::GetDetectCollisions() const
{
    // A body without an actor answers true, which is also the state of an actor whose flag has not
    // been raised.
    return m_Actor == nullptr || (m_Actor->ReadActorFlags() & kKitActorDisableCollision) == 0;
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (m_Actor == nullptr)
        return;
    if (detect)
        m_Actor->ClearActorFlag(kKitActorDisableCollision);
    else
        m_Actor->RaiseActorFlag(kKitActorDisableCollision);
}

bool Rigidbody::GetUseConeFriction() const
{
    return m_Actor == nullptr || (m_Actor->ReadActorFlags() & kKitActorForceConeFriction) == 0;
}

void Rigidbody::SetUseConeFriction(bool use)
{
    if (m_Actor == nullptr)
        return;
    if (use)
        m_Actor->ClearActorFlag(kKitActorForceConeFriction);
    else
        m_Actor->RaiseActorFlag(kKitActorForceConeFriction);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? m_Actor->GetGlobalPosition() : Vector3f{0.0f, 0.0f, 0.0f};
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (IsKinematicInKit())
    {
        // Setting the target along with the pose keeps the next step from heading for an earlier
        // one. Clearing the flag lets the write-back bring this position to the transform.
        m_Actor->SetGlobalPosition(position);
        m_Actor->MoveGlobalPosition(position);
        m_DrivenByTransform = 0;
        return;
    }
    // As in TransformChanged, a jump makes the snapshot useless until the next fixed step.
    if (m_InterpolationInfo != nullptr)
        m_InterpolationInfo->disabled = 1;
    m_Actor->SetGlobalPosition(position);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? m_Actor->GetGlobalOrientation() : Quaternionf::identity();
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (IsKinematicInKit())
    {
        m_Actor->SetGlobalOrientation(rotation);
        m_Actor->MoveGlobalOrientation(rotation);
        m_DrivenByTransform = 0;
        return;
    }
    if (m_InterpolationInfo != nullptr)
        m_InterpolationInfo->disabled = 1;
    m_Actor->SetGlobalOrientation(rotation);
}

void Rigidbody::SetInterpolation(int interpolation)
{
    m_Interpolate = uint8_t(interpolation);
    UpdateInterpolationEntry();
}

int Rigidbody::GetSolverIterationCount() const
{
    return m_Actor != nullptr ? m_Actor->GetSolverIterationCount() : 0;
}

void Rigidbody::SetSolverIterationCount(int count)
{
    if (m_Actor != nullptr)
        m_Actor->SetSolverIterationCount(count);
}

float Rigidbody::GetSleepVelocity() const
{
    return m_Actor != nullptr ? m_Actor->GetSleepLinearVelocity() : 0.0f;
}

void Rigidbody::SetSleepVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->SetSleepLinearVelocity(velocity);
}

float Rigidbody::GetSleepAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->GetSleepAngularVelocity() : 0.0f;
}

void Rigidbody::SetSleepAngularVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->SetSleepAngularVelocity(velocity);
}

float Rigidbody::GetMaxAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->GetMaxAngularVelocity() : 0.0f;
}

void Rigidbody::SetMaxAngularVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->SetMaxAngularVelocity(velocity);
}

// ---- forces and moves

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // A kinematic body is moved by its pose and takes no forces. The other force methods share
    // this rule.
    if (m_Actor != nullptr && !IsKinematicInKit())
        m_Actor->AddForce(force, mode, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr && !IsKinematicInKit())
        m_Actor->AddLocalForce(force, mode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !IsKinematicInKit())
        m_Actor->AddTorque(torque, mode, true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !IsKinematicInKit())
        m_Actor->AddLocalTorque(torque, mode, true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (m_Actor != nullptr && !IsKinematicInKit())
        m_Actor->AddForceAtPos(force, position, mode, true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
    if (m_Actor == nullptr || IsKinematicInKit())
        return;
    // The direction is measured from a point lowered by the modifier, which tilts the push
    // upwards. With the explosion at the origin, a modifier of 3 and a nearest point of (4, 0, 0),
    // it is (4, 3, 0) / 5 = (0.8, 0.6, 0).
    const Vector3f center = {position.x, position.y - upwardsModifier, position.z};
    Vector3f point;
    float sqrDistance;
    // The distance is taken from the real position, so the modifier changes the direction and the
    // point of attack but not the strength.
    ClosestPointOnBounds(position, point, sqrDistance);
    if (upwardsModifier != 0.0f)
    {
        float unused;
        ClosestPointOnBounds(center, point, unused);
    }
    // Falls off in a straight line: at distance 4 of radius 10 the factor is 0.6, and from 10 on
    // it is 0. A radius of nearly 0 means no falloff, so the full force acts at any distance.
    float falloff = 1.0f;
    if (radius > 1e-5f)
        falloff = 1.0f - std::clamp(std::sqrt(sqrDistance) / radius, 0.0f, 1.0f);
    // When the centre lies inside the bounds the difference is zero, and the push goes straight
    // up.
    const Vector3f direction = NormalizeSafe(point - center, {0.0f, 1.0f, 0.0f});
    m_Actor->AddForceAtPos(direction * (falloff * force), point, mode, true);
}

Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
    return m_Actor != nullptr ? m_Actor->GetPointVelocity(worldPoint) : Vector3f{0.0f, 0.0f, 0.0f};
}

Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const
{
    return m_Actor != nullptr ? m_Actor->GetLocalPointVelocity(localPoint) : Vector3f{0.0f, 0.0f, 0.0f};
}

void Rigidbody::ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance) const
{
    // With no shapes to measure, the centre of mass stands in for the bounds; without an actor
    // that is the world origin.
    if (m_Actor == nullptr || m_Actor->GetShapeCount() == 0)
    {
        point = GetWorldCenterOfMass();
        sqrDistance = SqrMagnitude(position - point);
        return;
    }
    // Starting from infinity lets the first shape win. The boxes are the shapes' world bounds, so
    // the point may lie off the real surface, and a position inside a box gives distance 0.
    sqrDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < m_Actor->GetShapeCount(); ++i)
    {
        Vector3f min, max;
        m_Actor->GetShape(i)->GetWorldBounds(min, max);
        const Vector3f candidate = ClosestPointOnBox(position, min, max);
        const float distance = SqrMagnitude(position - candidate);
        if (distance < sqrDistance)
        {
            sqrDistance = distance;
            point = candidate;
        }
    }
}

void Rigidbody::SetDensity(float density)
{
    // The resulting mass lives in the actor only; m_Mass keeps its old value.
    if (m_Actor != nullptr)
        m_Actor->UpdateMassFromShapes(density, 0.0f);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (IsKinematicInKit())
    {
        // Only the target is set, so the body travels there during the next step, and with the
        // flag cleared the write-back takes the transform along. SetPosition would jump at once.
        m_Actor->MoveGlobalPosition(position);
        m_DrivenByTransform = 0;
    }
    else
        m_Actor->SetGlobalPosition(position);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (IsKinematicInKit())
    {
        m_Actor->MoveGlobalOrientation(rotation);
        m_DrivenByTransform = 0;
    }
    else
        m_Actor->SetGlobalOrientation(rotation);
}

void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->PutToSleep();
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->IsSleeping();
}

void Rigidbody::WakeUp()
{
    // The counter sets how long the body stays awake before it may fall asleep again.
    if (m_Actor != nullptr)
        m_Actor->WakeUp(kKitWakeCounter);
}

// ---- helpers

Quaternionf RotationMatrixToQuaternion(const Matrix3x3f& m)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    Quaternionf q;
    // For a rotation matrix the trace is 4w² - 1, so s is 2w and here at least 1, which makes it a
    // good divisor. The identity has trace 3: s = 2, w = 1, and x, y and z are 0.
    if (trace >= 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        const float r = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * r;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * r;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * r;
        return q;
    }
    // With a negative trace w may be near 0, so the largest diagonal element picks the component
    // to divide by. A half turn about X has the diagonal (1, -1, -1): i = 0, s = sqrt(1 + 2 + 1) =
    // 2, and q is (1, 0, 0, 0).
    int i = 0;
    if (m.Get(1, 1) > m.Get(0, 0))
        i = 1;
    if (m.Get(2, 2) > m.Get(i, i))
        i = 2;
    // j and k follow i in cyclic order, which gives w below the same sign convention as the first
    // branch.
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float s = std::sqrt(m.Get(i, i) - (m.Get(j, j) + m.Get(k, k)) + 1.0f);
    const float r = 0.5f / s;
    q[i] = s * 0.5f;
    q[j] = (m.Get(i, j) + m.Get(j, i)) * r;
    q[k] = (m.Get(i, k) + m.Get(k, i)) * r;
    q.w = (m.Get(k, j) - m.Get(j, k)) * r;
    return q;
}
