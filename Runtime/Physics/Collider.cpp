/*
 * Builds, updates and removes the one physics shape behind a collider component. A kind fills a
 * shape description and hands it to CreateShape, which puts the shape on the actor of the nearest
 * active Rigidbody up the hierarchy, or on a static actor made for it alone. The actor's userData
 * tells the two cases apart afterwards: it holds the Rigidbody, and is null on a static actor.
 * Activation, enabling and a change of body release or rebuild the shape, while layer, trigger,
 * material and pose changes edit the live one.
 */
#include "Physics/Collider.h"

#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <cmath>
#include <limits>

namespace
{
// CreateShape compares against this ID: adding a collider of this class leaves the body's mass
// distribution alone.
const int kRaycastColliderClassID = 140;
const char kCouldNotCreateActor[] = "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

bool RaycastsHitTriggers()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager the answer is true, so triggers stay open to raycasts.
    return manager == nullptr || manager->GetRaycastsHitTriggers();
}
} // namespace

Vector3f ClosestPointOnBox(const Vector3f& position, const Vector3f& min, const Vector3f& max)
{
    Vector3f point;
    // Each axis is clamped on its own: for a box from (0, 0, 0) to (2, 2, 2), position (5, 1, -3)
    // gives (2, 1, 0). fmax returns its other argument for a NaN, so a NaN coordinate ends up at
    // the box's minimum.
    for (int axis = 0; axis < 3; ++axis)
        point[axis] = std::fmin(std::fmax(position[axis], min[axis]), max[axis]);
    return point;
}

KitPose WorldPoseWithCenter(Transform& transform, const Vector3f& center)
{
    return {transform.TransformPoint(center), transform.GetRotation()};
}

bool CheckPoseFinite(const KitPose& pose)
{
    const float values[7] = {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                             pose.rotation.y, pose.rotation.z, pose.rotation.w};
    for (float value : values)
        if (!std::isfinite(value))
        {
            ErrorString("Invalid parameter because it was infinity or nan.");
            return false;
        }
    return true;
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Collider, &Collider::InitializeClass, nullptr, nullptr)

void Collider::InitializeClass()
{
    RegisterMessageMethod<&Collider::HandleLayersChanged>(kOnLayersChanged);
    RegisterMessageMethod<&Collider::HandleForceRecreate>(kForceRecreateCollider);
    RegisterMessageMethod<&Collider::TransformChanged>(kOnTransformChanged);
}

template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Kinds without a material leave the field out of the data, so SupportsMaterial must give the
    // same answer when reading and writing.
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", 0x800);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 0x800);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Collider)

Collider::~Collider()
{
    // During destruction a virtual call resolves to this class, so Collider::ReleaseShape runs
    // here and not a kind's override.
    ReleaseShape();
}

Transform* Collider::GetTransform()
{
    return GetComponent<Transform>();
}

bool Collider::IsActiveAndEnabled()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Enabled;
}

Rigidbody* Collider::FindAttachedRigidbody(Rigidbody* ignore)
{
    // The walk starts at the collider's own Transform, so a body on the same game object wins over
    // one on a parent. The ignored body and bodies on inactive objects are passed over and the
    // search goes on upward.
    for (Transform* transform = GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        Rigidbody* body = gameObject->GetComponent<Rigidbody>();
        if (body != nullptr && body != ignore && gameObject->IsActiveInHierarchy())
            return body;
    }
    return nullptr;
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    // This tells where the shape is now, not where the hierarchy says it belongs; TransformChanged
    // compares the two.
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->GetActor().userData) : nullptr;
}

uint16_t Collider::GetMaterialIndex() const
{
    PhysicMaterial* material = m_Material.Resolve();
    // Index 0 is used when no material is assigned or the reference does not resolve.
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

void Collider::CreateShape(KitShapeDesc& desc, bool setMaterial, Rigidbody* ignore)
{
    KitScene* scene = GetMainScene();
    GameObject* gameObject = GetGameObjectPtr();
    if (scene == nullptr || gameObject == nullptr)
        return;
    // SetIsTrigger applies the same pair of flags to a live shape, so a change to this rule has to
    // be made in both places.
    if (m_IsTrigger)
    {
        desc.flags |= kKitShapeTrigger;
        if (!RaycastsHitTriggers())
            desc.flags |= kKitShapeDisableRaycasting;
    }
    Rigidbody* body = FindAttachedRigidbody(ignore);
    desc.userData = this;
    if (setMaterial)
        desc.materialIndex = GetMaterialIndex();
    desc.group = uint16_t(gameObject->GetLayer());
    // The check runs before an actor or a skeleton is made, so this return has nothing to release.
    if (!desc.IsValid())
    {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                          GetInstanceID());
        return;
    }
    if (body == nullptr)
    {
        // The shape starts at the static actor's origin; the kind places it.
        desc.localPose = KitPose::Identity();
        KitActorDesc actorDesc;
        actorDesc.shape = &desc;
        KitActor* actor = scene->CreateActor(actorDesc);
        if (actor == nullptr)
        {
            ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
            return;
        }
        m_Shape = actor->GetShape(0);
        SyncShapePose();
        // The actor is new, so its group has to be derived from the game object's current message
        // interest; otherwise it would wait for the next change of interest.
        MessageInterestChanged(gameObject->GetMessageInterest());
        return;
    }
    // Mode 0 gets no skeleton; the other modes ask the kind for one, and mode 2 also sets the
    // dynamic-dynamic flag. Until a shape takes the skeleton this method must release it, which
    // both failure paths below do.
    if (body->GetCollisionDetectionMode() != 0)
    {
        if (body->GetCollisionDetectionMode() == 2)
            desc.flags |= kKitShapeDynamicDynamicCCD;
        desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
    }
    // The actor is fetched after this call, not before, because the body may not have had one yet.
    body->Create(true);
    KitActor* actor = body->GetActor();
    Transform* transform = GetTransform();
    Transform* bodyTransform = body->GetTransform();
    if (actor == nullptr || transform == nullptr || bodyTransform == nullptr)
    {
        ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
        if (KitSDK* sdk = GetPhysicsSDK())
            sdk->ReleaseCCDSkeleton(desc.ccdSkeleton);
        return;
    }
    // The world pose the kind left in the description is replaced by one in the body's frame. If
    // that pose is not finite, no shape is created.
    if (GetRelativePose(*transform, *bodyTransform, desc.localPose))
        m_Shape = actor->CreateShape(desc);
    if (m_Shape == nullptr)
        if (KitSDK* sdk = GetPhysicsSDK())
            sdk->ReleaseCCDSkeleton(desc.ccdSkeleton);
    // The body's mass spreads over its solid shapes, the new one included.
    if (!m_IsTrigger && GetClassID() != kRaycastColliderClassID)
        actor->UpdateMassFromShapes(0.0f, actor->GetMass());
}

void Collider::ReleaseShape()
{
    if (m_Shape == nullptr)
        return;
    // The skeleton and the actor are read first because the shape cannot be asked once it is
    // released. The skeleton goes last, when the shape no longer refers to it.
    KitCCDSkeleton* skeleton = m_Shape->GetCCDSkeleton();
    KitActor& actor = m_Shape->GetActor();
    // A body's actor can hold shapes of other colliders, so just this shape is removed; a static
    // actor was made for this shape and goes with it.
    if (actor.userData != nullptr)
        actor.ReleaseShape(*m_Shape);
    else
        actor.GetScene().ReleaseActor(actor);
    m_Shape = nullptr;
    if (KitSDK* sdk = GetPhysicsSDK())
        sdk->ReleaseCCDSkeleton(skeleton);
}

void Collider::RecreateShape()
{
    // A collider without a shape stays without one, so a rebuild does not bring back a disabled or
    // inactive collider.
    if (m_Shape == nullptr)
        return;
    ReleaseShape();
    Create(nullptr);
}

KitShape* Collider::CreateIfNeeded()
{
    // An existing shape is kept and returned, so repeated calls do not add a second one.
    if (m_Shape == nullptr && IsActiveAndEnabled())
        Create(nullptr);
    return m_Shape;
}

void Collider::CreateIgnoringBody(Rigidbody* body)
{
    if (IsActiveAndEnabled())
        Create(body);
}

void Collider::HandleForceRecreate()
{
    if (IsActiveAndEnabled())
        Create(nullptr);
}

void Collider::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    if (!IsActiveAndEnabled())
    {
        ReleaseShape();
        return;
    }
    // A shape that already exists may have been made from older field values, so the loaded
    // material and trigger state are pushed into it. Without a shape, CreateIfNeeded builds one
    // from the fields.
    if (m_Shape != nullptr)
    {
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfNeeded();
}

void Collider::Deactivate(int)
{
    ReleaseShape();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // The same two calls serve both directions: after disabling, CreateIfNeeded does nothing;
    // after enabling, it builds a shape if the game object is active.
    ReleaseShape();
    CreateIfNeeded();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    m_Shape->SetFlag(kKitShapeTrigger, trigger);
    // Turning the trigger off clears this flag whatever the raycast setting says, so a solid shape
    // is not left hidden from rays.
    m_Shape->SetFlag(kKitShapeDisableRaycasting, trigger && !RaycastsHitTriggers());
    UpdateBodyMass();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
        ErrorStringObject((std::string("Setting the Material property is not supported for Colliders of type ") +
                           Object::GetClassName(this) + ".")
                              .c_str(),
                          GetInstanceID());
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->SetMaterialIndex(GetMaterialIndex());
}

void Collider::HandleLayersChanged()
{
    if (m_Shape != nullptr)
        if (GameObject* gameObject = GetGameObjectPtr())
            m_Shape->SetGroup(uint16_t(gameObject->GetLayer()));
}

void Collider::MessageInterestChanged(uint32_t mask)
{
    // A body's actor may be shared by several colliders, so one of them does not set its group.
    if (m_Shape == nullptr || m_Shape->GetActor().userData != nullptr)
        return;
    // Bit 1 outranks bit 2: mask 3 gives group 2, mask 2 gives group 1 and mask 4 gives group 0.
    m_Shape->GetActor().SetGroup((mask & 1u) ? 2 : ((mask & 2u) ? 1 : 0));
}

void Collider::TransformChanged(int mask)
{
    // A new parent alone is not enough: moving between two parents under the same body keeps the
    // shape, and it is rebuilt when the walk finds a different body from the one holding it.
    if (m_Shape != nullptr && (mask & kParentingChanged) && GetAttachedRigidbody() != FindAttachedRigidbody(nullptr))
        RecreateShape();
}

bool Collider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose)
{
    if (&colliderTransform == &bodyTransform)
    {
        pose = KitPose::Identity();
        return true;
    }
    KitPose world;
    colliderTransform.GetPositionAndRotation(world.position, world.rotation);
    return RelativePose(world, bodyTransform, pose);
}

bool Collider::GetRelativePoseWithCenter(Transform& colliderTransform, Transform& bodyTransform, const Vector3f& center, KitPose& pose)
{
    return RelativePose(WorldPoseWithCenter(colliderTransform, center), bodyTransform, pose);
}

bool Collider::RelativePose(const KitPose& world, Transform& bodyTransform, KitPose& pose)
{
    KitPose body;
    bodyTransform.GetPositionAndRotation(body.position, body.rotation);
    // The conjugate is the inverse for a unit quaternion only. With the body at (10, 0, 0) turned
    // 180 degrees about Y, a collider at (12, 0, 0) lies at (-2, 0, 0) in its frame. The pose is
    // written even when the check fails, so callers must look at the result.
    const Quaternionf inverse = Conjugate(body.rotation);
    pose = {RotateVectorByQuat(inverse, world.position - body.position), inverse * world.rotation};
    return CheckPoseFinite(pose);
}

void Collider::CreateShapeAt(KitShapeDesc& desc, const KitPose& worldPose, Rigidbody* ignore)
{
    desc.localPose = worldPose;
    CreateShape(desc, true, ignore);
}

void Collider::ShapeSizeChanged()
{
    UpdateBodyMass();
    UpdateCCDSkeleton();
}

void Collider::SyncShapePose()
{
    if (m_Shape == nullptr)
        return;
    if (Transform* transform = GetTransform())
    {
        KitPose pose;
        transform->GetPositionAndRotation(pose.position, pose.rotation);
        m_Shape->SetGlobalPose(pose);
    }
}

void Collider::SyncShapePoseWithCenter(const Vector3f& center)
{
    if (m_Shape == nullptr)
        return;
    if (Transform* transform = GetTransform())
        m_Shape->SetGlobalPose(WorldPoseWithCenter(*transform, center));
}

void Collider::MoveStaticActorTo(const KitPose& pose)
{
    if (m_Shape == nullptr)
        return;
    // Meant for static actors: on a shape held by a body this would move the whole body.
    m_Shape->GetActor().SetGlobalPosition(pose.position);
    m_Shape->GetActor().SetGlobalOrientation(pose.rotation);
}

void Collider::UpdateBodyMass()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

KitCCDSkeleton* Collider::CreateCCDSkeleton(float)
{
    return nullptr;
}

KitCCDSkeleton* Collider::MakeSkeleton(const Vector3f* points, int pointCount, const uint32_t* indices, int triangleCount)
{
    KitSDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->CreateCCDSkeleton(points, pointCount, indices, triangleCount) : nullptr;
}

void Collider::UpdateCCDSkeleton()
{
    Rigidbody* body = GetAttachedRigidbody();
    if (m_Shape == nullptr || body == nullptr || body->GetCollisionDetectionMode() == 0)
        return;
    KitCCDSkeleton* old = m_Shape->GetCCDSkeleton();
    // The new skeleton is set before the old one is released, so the shape does not refer to a
    // released one in between.
    m_Shape->SetCCDSkeleton(CreateCCDSkeleton(0.5f));
    if (KitSDK* sdk = GetPhysicsSDK())
        sdk->ReleaseCCDSkeleton(old);
}

void Collider::ApplyTransformChange(int mask)
{
    // The qualified call bypasses a kind's override, which may itself lead here. It can rebuild
    // the shape and end without one, hence the test that follows.
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
        return;
    if (Rigidbody* body = GetAttachedRigidbody())
    {
        Transform* transform = GetTransform();
        Transform* bodyTransform = body->GetTransform();
        KitPose pose;
        if (transform != nullptr && bodyTransform != nullptr && GetRelativePose(*transform, *bodyTransform, pose))
            m_Shape->SetLocalPose(pose);
        // A collider on the body's own game object moves along with it, so a plain move leaves the
        // mass distribution as it was. On another object it may have shifted within the body, and
        // a scale or geometry change alters it in either case.
        if (body->GetGameObjectPtr() != GetGameObjectPtr() || (mask & kScaleChanged) || (mask & kGeometryChanged))
            UpdateBodyMass();
    }
    else
        SyncShapePose();
    if (mask & kScaleChanged)
        ScaleChanged();
}

AABB Collider::GetWorldBounds()
{
    if (m_Shape == nullptr)
    {
        // Without a shape the bounds are a point of zero size at the Transform's position.
        Transform* transform = GetTransform();
        return {transform != nullptr ? transform->GetPosition() : Vector3f{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    }
    Vector3f min, max;
    m_Shape->GetWorldBounds(min, max);
    // Center and half size: corners (0, 0, 0) and (4, 2, 2) give center (2, 1, 1) and extent (2,
    // 1, 1).
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

void Collider::ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance)
{
    sqrDistance = std::numeric_limits<float>::infinity();
    if (m_Shape == nullptr)
    {
        Transform* transform = GetTransform();
        point = transform != nullptr ? transform->GetPosition() : Vector3f{0.0f, 0.0f, 0.0f};
        sqrDistance = SqrMagnitude(position - point);
        return;
    }
    const AABB bounds = GetWorldBounds();
    // The distance is to the axis-aligned bounds, not to the shape's surface, so a position inside
    // the bounds gives 0 even if it is outside the shape.
    point = ClosestPointOnBox(position, bounds.GetMin(), bounds.GetMax());
    sqrDistance = SqrMagnitude(position - point);
}

Vector2f Collider::GetRaycastTextureCoord(const Vector2f& uv, const Vector3f& point, uint32_t face, int channel) const
{
    (void)uv;
    (void)point;
    (void)face;
    (void)channel;
    return {0.0f, 0.0f};
}
