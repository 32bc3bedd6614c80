/*
 * Keeps one Box2D joint per component in step with the component's activation and settings. The
 * lifecycle hooks and the setters lead to RecreateJoint, which destroys the old joint and calls
 * the virtual CreateJoint; a joint kind fills its definition there and passes it to
 * FinishJointCreation, which sets m_Joint. The library joint's user data points back to the
 * component, so the joints of a body can be found from the body alone. AnchoredJoint2D adds two
 * anchors, scaled by the Transforms, and the reaction queries.
 */
#include "Physics2D/Joint2D.h"

#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DValues.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

ORBEL_IMPLEMENT_CLASS(Joint2D)
ORBEL_IMPLEMENT_CLASS(AnchoredJoint2D)

template<class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping pass visits just the object reference below, so the plain flag and its padding
    // are left out of it.
    if constexpr (!TransferFunction::IsRemapping())
    {
        transfer.Transfer(m_CollideConnected, "m_CollideConnected");
        transfer.Align();
    }
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Joint2D)

void Joint2D::Reset()
{
    // Goes first, while m_Joint still matches the fields it was built from; false also makes a
    // hinge or slider forget its reference angle.
    DestroyJoint(false);
    Super::Reset();
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // A plain awake rebuilds. Any other awake has registered the behaviour, which made the joint
    // unless the registration came before a reset (a component added to an active object is
    // registered, then reset): then it is made now.
    if (awakeMode == kDidCreateFromCode || (m_Joint == nullptr && GetEnabled() && IsActiveInHierarchy()))
        RecreateJoint();
}

void Joint2D::Deactivate(int mode)
{
    // With false, the next activation measures the relative angle of the bodies as they stand
    // then.
    DestroyJoint(false);
    Super::Deactivate(mode);
}

void Joint2D::AddToManager()
{
    RecreateJoint();

}

void Joint2D::RemoveFromManager()
{
    DestroyJoint(false);
}

void Joint2D::RecreateJoint()
{
    // Asks for the reference angle to be kept, so changing a setting on a turned hinge does not
    // make its present pose the new zero. The old joint goes before the checks, so a disabled or
    // inactive component ends up with none.
    DestroyJoint(true);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && !gameObject->IsDestroying() && gameObject->IsActiveInHierarchy() && GetEnabled())
        CreateJoint();
}

void Joint2D::DestroyJoint(bool)
{
    if (m_Joint == nullptr)
        return;

    // Without a world there is nothing to destroy the joint in, and the pointer is just dropped.
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

void Joint2D::SetConnectedBody(PPtr<Rigidbody2D> body)
{
    m_ConnectedRigidBody = body;
    // Rebuilds even when no joint exists, unlike the anchor setters: the new body may allow a
    // joint that the former one, on an inactive object, ruled out.
    RecreateJoint();
}

void Joint2D::SetCollideConnected(bool collide)
{
    m_CollideConnected = collide;
    RecreateJoint();
}

bool Joint2D::CanCreateJoint()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || GetPhysics2DWorld() == nullptr)
        return false;
    // A reference that resolves to nothing passes the gate, since GetConnectedBodyPtr then answers
    // with the ground body.
    if (Rigidbody2D* connected = m_ConnectedRigidBody.Resolve())
    {
        GameObject* other = connected->GetGameObjectPtr();
        if (other == nullptr || !other->IsActiveInHierarchy())
            return false;
    }
    return true;
}

b2Body* Joint2D::GetOwnBody()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    Rigidbody2D* own = static_cast<Rigidbody2D*>(gameObject->FindComponentOfExactClass(Rigidbody2D::kClassID));
    if (own == nullptr)
        return nullptr;
    // Asked for before GetBody, so the joint does not depend on the Rigidbody2D having made its
    // body earlier.
    own->CreateBody();
    return own->GetBody();
}

b2Body* Joint2D::GetConnectedBodyPtr()
{
    if (Rigidbody2D* connected = m_ConnectedRigidBody.Resolve())
    {
        connected->CreateBody();
        return connected->GetBody();
    }
    return GetPhysics2DGroundBody();
}

void Joint2D::FinishJointCreation(b2JointDef& def)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    // Without a body of its own there is nothing to tie: no joint.
    b2Body* own = GetOwnBody();
    b2Body* connected = GetConnectedBodyPtr();
    if (own == nullptr || connected == nullptr)
        return;
    // Box2D asserts that a joint's two bodies differ.
    if (own == connected)
    {
        // The name goes in as an argument, so a '%' in it prints as itself.
        LogMessageFormatted(kLogModeWarning, GetInstanceID(), __LINE__, "Cannot create 2D joint on '%s' as it connects to itself.\n",
                            gameObject->GetName());
        return;
    }
    // Own body as A, connected as B: the anchors, the axes and the sign of the relative angles in
    // every joint kind rest on this order.
    def.bodyA = own;
    def.bodyB = connected;
    def.collideConnected = m_CollideConnected;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Joint = GetPhysics2DWorld()->CreateJoint(&def);
}

namespace
{
// Copies the list before anything changes it: destroying a joint frees the edge being walked, and
// rebuilding one links a new edge to the body. A joint is listed on both its bodies, so it is
// found from either side.
std::vector<Joint2D*> JointsOf(b2Body& body)
{
    std::vector<Joint2D*> joints;
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
        if (Joint2D* joint = reinterpret_cast<Joint2D*>(edge->joint->GetUserData().pointer))
            joints.push_back(joint);
    return joints;
}
} // namespace

void Joint2D::DestroyJointsOf(b2Body& body)
{
    for (Joint2D* joint : JointsOf(body))
        joint->DestroyJoint(false);
}

void Joint2D::RecreateJointsOf(b2Body& body)
{
    // Reaches joints still alive on the body; those already taken down by DestroyJointsOf are no
    // longer listed.
    for (Joint2D* joint : JointsOf(body))
        joint->RecreateJoint();
}

template<class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AnchoredJoint2D)

void AnchoredJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = {0.0f, 0.0f};
    m_ConnectedAnchor = {0.0f, 0.0f};
}

void AnchoredJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsFinite2D(m_Anchor))
        m_Anchor = {0.0f, 0.0f};
    if (!IsFinite2D(m_ConnectedAnchor))
        m_ConnectedAnchor = {0.0f, 0.0f};
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    if (m_Joint != nullptr)
        RecreateJoint();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (m_Joint != nullptr)
        RecreateJoint();
}

void AnchoredJoint2D::FillAnchors(b2Vec2& localA, b2Vec2& localB)
{
    // A script's non-finite anchor would poison the solver: it counts as the origin, as a stored
    // one does after the consistency check.
    const Vector2f anchor = IsFinite2D(m_Anchor) ? m_Anchor : Vector2f{0.0f, 0.0f};
    const Vector2f connectedAnchor = IsFinite2D(m_ConnectedAnchor) ? m_ConnectedAnchor : Vector2f{0.0f, 0.0f};
    // Box2D bodies have no scale, so it is multiplied into the anchor: (0.5, 1) under a scale of
    // (2, 3) becomes (1, 3).
    Vector3f scale = {1.0f, 1.0f, 1.0f};
    if (Transform* transform = GetComponent<Transform>())
        scale = transform->GetWorldScaleLossy();
    localA.Set(anchor.x * scale.x, anchor.y * scale.y);
    Vector3f connectedScale = {1.0f, 1.0f, 1.0f};
    if (Rigidbody2D* connected = m_ConnectedRigidBody.Resolve())
        if (Transform* transform = connected->GetTransform())
            connectedScale = transform->GetWorldScaleLossy();
    localB.Set(connectedAnchor.x * connectedScale.x, connectedAnchor.y * connectedScale.y);
}

Vector2f AnchoredJoint2D::GetReactionForce(float timeStep) const
{
    // Written as a negated comparison so that a NaN step is turned away too.
    if (m_Joint == nullptr || !(timeStep >= 0.0001f))
        return {0.0f, 0.0f};
    // Box2D wants the inverse step: 0.02 s gives 50.
    const b2Vec2 force = m_Joint->GetReactionForce(1.0f / timeStep);
    return {force.x, force.y};
}

float AnchoredJoint2D::GetReactionTorque(float timeStep) const
{
    if (m_Joint == nullptr || !(timeStep >= 0.0001f))
        return 0.0f;
    return m_Joint->GetReactionTorque(1.0f / timeStep);
}
