/*
 * Carries the life of a kit joint for the joint classes built on it: creation, live changes,
 * frames and release. A subclass fills a descriptor in Create and passes it to FinishCreate, which
 * adds bodies, break values and frames, then loads it into the existing kit joint or makes a new
 * one. Setters for anchors and axes go through ApplyFrames, which reads the live joint back,
 * recalculates the masked frames and loads the result. m_Joint is null whenever no kit joint
 * exists, and the methods here test for that before using it.
 */
#include "Physics/Joint.h"

#include "Physics/Collider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/AABB.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <cmath>
#include <limits>

namespace
{
const float kSinglePrecisionPi = 3.1415927f;
const float kLargestFloat = 3.4028235e38f;
const float kDegenerateAxis = 1e-5f;

// Infinity is the stored default for break values; the kit is given the largest finite float in
// its place.
float KitLimit(float value)
{
    return value == std::numeric_limits<float>::infinity() ? kLargestFloat : value;
}

Transform* TransformOf(Rigidbody* body)
{
    return body != nullptr ? body->GetComponent<Transform>() : nullptr;
}
} // namespace

float JointDegreesToRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * kSinglePrecisionPi;
}

float JointRadiansToDegrees(float radians)
{
    return radians * 0.5f / kSinglePrecisionPi * 360.0f;
}

ORBEL_IMPLEMENT_CLASS(Joint)

template<class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    // None of the joint's own fields are transferred here. Subclasses call TransferBaseFields and
    // TransferBreakFields where their stored layout wants them, with their own fields in between.
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Joint)

template<class TransferFunction>
void Joint::TransferBaseFields(TransferFunction& transfer, Layout layout)
{
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody");
    if (layout == kLayoutBodiesOnly)
        return;
    transfer.Transfer(m_Anchor, "m_Anchor");
    if (layout == kLayoutFull)
        transfer.Transfer(m_Axis, "m_Axis");
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor");
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
}

template<class TransferFunction>
void Joint::TransferBreakFields(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
}

// The two templates are defined in this source file but called from the subclasses' files, so each
// transfer type needs its instantiation here; a new one left out would fail at link time.
#define ORBEL_INSTANTIATE_JOINT_TRANSFERS(TRANSFER)                                         \
    template void Joint::TransferBaseFields(TRANSFER& transfer, Layout layout); \
    template void Joint::TransferBreakFields(TRANSFER& transfer);
ORBEL_INSTANTIATE_JOINT_TRANSFERS(BinaryWriteTransfer)
ORBEL_INSTANTIATE_JOINT_TRANSFERS(BinaryReadTransfer)
ORBEL_INSTANTIATE_JOINT_TRANSFERS(ReferenceRemapTransfer)
ORBEL_INSTANTIATE_JOINT_TRANSFERS(TypeTreeBuilder)
#undef ORBEL_INSTANTIATE_JOINT_TRANSFERS

Joint::Joint(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Joint(nullptr), m_AutoConfigureConnectedAnchor(true), m_Anchor{0.0f, 0.0f, 0.0f},
      m_ConnectedAnchor{0.0f, 0.0f, 0.0f}, m_Axis{1.0f, 0.0f, 0.0f}, m_FramesInitialized(false),
      m_BreakForce(std::numeric_limits<float>::infinity()), m_BreakTorque(std::numeric_limits<float>::infinity()),
      m_EnableCollision(false)
{
}

Joint::~Joint()
{
    ReleaseKitJoint();
}

Transform* Joint::GetTransform()
{
    return GetComponent<Transform>();
}

bool Joint::IsActiveInHierarchyNow()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Joint::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    if (IsActiveInHierarchyNow())
        Create();
    else
        ReleaseKitJoint();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    Rigidbody* connected = m_ConnectedBody.Resolve();
    // A body cannot be joined to itself; clearing the reference leaves the joint attached to the
    // world.
    if (connected != nullptr && connected == GetComponent<Rigidbody>())
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Super::Reset();
    // A live kit joint holds frames of the values reset here: the next build makes it anew.
    ReleaseKitJoint();
    m_Anchor = {0.0f, 0.0f, 0.0f};
    // With bounds to go by, the anchor goes to their top: centre y 1 and extent y 0.5 give (0,
    // 1.5, 0). Without any it stays at the origin.
    AABB bounds;
    if (GameObject* gameObject = GetGameObjectPtr())
        if (GetRendererOrMeshLocalAABB(*gameObject, bounds))
            m_Anchor = {0.0f, bounds.m_Center.y + bounds.m_Extent.y, 0.0f};
    m_ConnectedAnchor = {0.0f, 0.0f, 0.0f};
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = {1.0f, 0.0f, 0.0f};
}

void Joint::Deactivate(int)
{
    ReleaseKitJoint();
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    m_ConnectedBody = body;
    if (IsActiveInHierarchyNow())
        Create();
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ApplyFrames(kFrameAxes);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ApplyFrames(kFrameAnchors);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    ApplyFrames(kFrameAnchors);
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    m_AutoConfigureConnectedAnchor = autoConfigure;
    ApplyFrames(kFrameAxes | kFrameAnchors);
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    if (m_Joint != nullptr)
        m_Joint->SetBreakable(KitLimit(m_BreakForce), m_BreakTorque);
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_Joint != nullptr)
        m_Joint->SetBreakable(m_BreakForce, KitLimit(m_BreakTorque));
}

void Joint::SetEnableCollision(bool enable)
{
    KitJointDesc desc;
    if (ReadBack(desc))
    {
        if (enable)
            desc.jointFlags |= kKitJointCollisionEnabled;
        else
            desc.jointFlags &= ~uint32_t(kKitJointCollisionEnabled);
        LoadLive(desc);
    }
    m_EnableCollision = enable;
}

void Joint::CalculateGlobalHingeSpace(Vector3f& globalAnchor, Vector3f& globalAxis, Vector3f& globalNormal)
{
    Vector3f axis = m_Axis;
    // The limit is compared with a squared length: (0.003, 0, 0) gives 0.000009 and falls back to
    // the x axis, (0.004, 0, 0) gives 0.000016 and is kept.
    if (SqrMagnitude(axis) < kDegenerateAxis)
        axis = {1.0f, 0.0f, 0.0f};
    // For the x axis and an anchor at (0, 1, 0) this is (0, 0, 1). An anchor at the origin or
    // along the axis gives a zero vector, so the normal is then left to OrthoNormalizeVectors.
    Vector3f normal = Cross(axis, m_Anchor);
    OrthoNormalizeVectors(axis, normal);
    Transform* transform = GetTransform();
    if (transform == nullptr)
    {
        globalAnchor = m_Anchor;
        globalAxis = axis;
        globalNormal = normal;
        return;
    }
    globalAnchor = transform->TransformPoint(m_Anchor);
    globalAxis = transform->TransformDirection(axis);
    globalNormal = transform->TransformDirection(normal);
}

void Joint::ApplyFrames(int mask)
{
    if (!IsActiveInHierarchyNow())
        return;
    KitJointDesc desc;
    if (!ReadBack(desc))
        return;
    CalculateLocalFrames(desc, mask);
    LoadLive(desc);
}

bool Joint::ReadBack(KitJointDesc& desc)
{
    if (m_Joint == nullptr)
        return false;
    desc = KitJointDesc();
    desc.type = KitJointType(GetKitJointType());
    m_Joint->SaveToDesc(desc);
    ReassertFixedSettings(desc);
    return true;
}

void Joint::ReleaseKitJoint()
{
    if (m_Joint == nullptr)
        return;
    if (KitScene* scene = GetMainScene())
        scene->ReleaseJoint(*m_Joint);
    m_Joint = nullptr;
}

// Returns the connected anchor in world space, and in automatic mode also overwrites the stored
// one. With no rotation or scale, a joint at (2, 0, 0), anchor (0, 1, 0) and a connected body at
// (5, 0, 0), the world point is (2, 1, 0) and m_ConnectedAnchor becomes (-3, 1, 0).
Vector3f Joint::CalculateConnectedAnchor(bool autoConfigure)
{
    Transform* connected = TransformOf(m_ConnectedBody.Resolve());
    if (autoConfigure)
    {
        Transform* own = GetTransform();
        const Vector3f world = own != nullptr ? own->TransformPoint(m_Anchor) : m_Anchor;
        m_ConnectedAnchor = connected != nullptr ? connected->InverseTransformPoint(world) : world;
    }
    return connected != nullptr ? connected->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::CalculateLocalFrames(KitJointDesc& desc, int mask)
{
    Vector3f globalAnchor, globalAxis, globalNormal;
    CalculateGlobalHingeSpace(globalAnchor, globalAxis, globalNormal);
    const Vector3f connectedAnchor = CalculateConnectedAnchor(m_AutoConfigureConnectedAnchor);
    // Each body's frame goes to the slot the body occupies.
    const int ownSlot = GetOwnSlot();
    const int otherSlot = 1 - ownSlot;
    // The kit's frames are in the bodies' unscaled frames: rotation-only conversions.
    if (Transform* own = GetTransform())
    {
        // Scale stays in the result: with a scale of 2 and no rotation, an anchor at (0, 1, 0)
        // lies at an offset of (0, 2, 0), and that is what the kit gets.
        if (mask & kFrameAnchors)
            desc.localAnchor[ownSlot] = own->InverseTransformDirection(globalAnchor - own->GetPosition());
        if (mask & kFrameAxes)
        {
            desc.localNormal[ownSlot] = own->InverseTransformDirection(globalNormal);
            desc.localAxis[ownSlot] = own->InverseTransformDirection(globalAxis);
        }
    }
    if (Transform* connected = TransformOf(m_ConnectedBody.Resolve()))
    {
        if (mask & kFrameAnchors)
            desc.localAnchor[otherSlot] = connected->InverseTransformDirection(connectedAnchor - connected->GetPosition());
        if (mask & kFrameAxes)
        {
            desc.localNormal[otherSlot] = connected->InverseTransformDirection(globalNormal);
            desc.localAxis[otherSlot] = connected->InverseTransformDirection(globalAxis);
        }
    }
    else
    {
        // The world's side is given in world space.
        desc.localAnchor[otherSlot] = connectedAnchor;
        desc.localAxis[otherSlot] = globalAxis;
        desc.localNormal[otherSlot] = globalNormal;
    }
}

// Returns false, with the kit joint released, if the game object has no Rigidbody. Otherwise desc
// names both current actors, and a kit joint built for other actors has been released so that
// FinishCreate makes a new one.
bool Joint::FinalizeDescriptor(KitJointDesc& desc, int ownIndex)
{
    desc.maxForce = KitLimit(m_BreakForce);
    desc.maxTorque = KitLimit(m_BreakTorque);
    desc.userData = this;
    if (m_EnableCollision)
        desc.jointFlags |= kKitJointCollisionEnabled;
    else
        desc.jointFlags &= ~uint32_t(kKitJointCollisionEnabled);

    Rigidbody* own = GetComponent<Rigidbody>();
    if (own == nullptr)
    {
        ErrorStringObject("A Joint needs a Rigidbody on its game object to connect anything.", GetInstanceID());
        ReleaseKitJoint();
        return false;
    }
    const int connectedIndex = 1 - ownIndex;
    // The actor must exist and stand where the transform is before its pointer and the frames are
    // taken.
    own->Create(true);
    own->UpdatePoseFromTransform();
    bool ownChanged = desc.actor[ownIndex] != own->GetActor();
    desc.actor[ownIndex] = own->GetActor();

    bool released = false;
    Rigidbody* connected = m_ConnectedBody.Resolve();
    GameObject* connectedObject = connected != nullptr ? connected->GetGameObjectPtr() : nullptr;
    if (connected != nullptr && connectedObject != nullptr && connectedObject->IsActiveInHierarchy())
    {
        connected->Create(true);
        connected->UpdatePoseFromTransform();
        if (desc.actor[connectedIndex] != connected->GetActor())
        {
            desc.actor[connectedIndex] = connected->GetActor();
            ReleaseKitJoint();
            released = true;
        }
    }
    else if (desc.actor[connectedIndex] != nullptr)
    {
        // An empty actor slot stands for the world, also used while the connected object is
        // inactive.
        desc.actor[connectedIndex] = nullptr;
        ReleaseKitJoint();
        released = true;
    }
    if (!released && ownChanged)
        ReleaseKitJoint();

    // Frames are worked out on the first pass and for a new kit joint; one that lives on keeps
    // those in its descriptor, so bodies that moved apart are not pinned anew at their present
    // pose.
    if (!m_FramesInitialized || m_Joint == nullptr)
    {
        CalculateLocalFrames(desc, kFrameAxes | kFrameAnchors);
        m_FramesInitialized = true;
    }
    return true;
}

void Joint::BeginDescriptor(KitJointDesc& desc)
{
    desc = KitJointDesc();
    desc.type = KitJointType(GetKitJointType());
    if (m_Joint != nullptr && m_Joint->GetState() == kKitJointSimulating)
        m_Joint->SaveToDesc(desc);
}

bool Joint::RefuseNonFinite(const KitJointDesc& desc)
{
    if (desc.IsFinite())
        return false;
    ErrorStringObject("Invalid parameter because it was infinity or nan.", GetInstanceID());
    // The old kit joint goes as well, rather than running on with settings that no longer match
    // the stored ones.
    ReleaseKitJoint();
    return true;
}

void Joint::LoadLive(const KitJointDesc& desc)
{
    if (m_Joint != nullptr && !RefuseNonFinite(desc))
        m_Joint->LoadFromDesc(desc);
}

void Joint::FinishCreate(KitJointDesc& desc, int ownIndex)
{
    // The finite check comes second, as FinalizeDescriptor still writes limits and frames into the
    // descriptor.
    if (!FinalizeDescriptor(desc, ownIndex) || RefuseNonFinite(desc))
        return;
    // A joint released by FinalizeDescriptor is null here and falls through to a new build, as
    // does one that refuses the descriptor.
    if (m_Joint != nullptr && m_Joint->LoadFromDesc(desc))
        return;
    ReleaseKitJoint();
    // Without a main scene m_Joint stays null and the stored settings wait for the next Create.
    if (KitScene* scene = GetMainScene())
        m_Joint = scene->CreateJoint(desc);
}
