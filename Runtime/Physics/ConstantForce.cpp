/*
 * Applies four stored vectors to the game object's Rigidbody each time the fixed-step manager
 * calls FixedUpdate, with AddToManager and RemoveFromManager putting this object's list node into
 * that manager and taking it out.
 */
#include "Physics/ConstantForce.h"

#include "Physics/Rigidbody.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

namespace
{
// Before the fixed updates of scripts with the default order.
const int kExecutionOrder = -1;
}

ORBEL_IMPLEMENT_CLASS(ConstantForce)

template<class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

ConstantForce::ConstantForce(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Force{0.0f, 0.0f, 0.0f}, m_RelativeForce{0.0f, 0.0f, 0.0f}, m_Torque{0.0f, 0.0f, 0.0f},
      m_RelativeTorque{0.0f, 0.0f, 0.0f}, m_FixedUpdateNode(this)
{
}

ConstantForce::~ConstantForce()
{
    // The node is part of this object, so a list that still held it would point into freed memory.
    m_FixedUpdateNode.RemoveFromList();
}

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = {0.0f, 0.0f, 0.0f};
}

void ConstantForce::FixedUpdate()
{
    // Looked up at each step instead of being cached, so a body added or removed between steps is
    // noticed.
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body == nullptr)
    {
        // Nothing disables the behaviour here, so the error comes again at each step until a body
        // is present.
        ErrorStringObject("ConstantForce requires a Rigidbody component, but non is present.", GetInstanceID());
        return;
    }
    body->AddForce(m_Force, 0);
    body->AddRelativeForce(m_RelativeForce, 0);
    body->AddTorque(m_Torque, 0);
    body->AddRelativeTorque(m_RelativeTorque, 0);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, kExecutionOrder);
}

void ConstantForce::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}
