#pragma once

#include "Foundation/Math/Vector3.h"
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"

// Pushes its game object's Rigidbody at every fixed step with a force and a torque in world
// space and a force and a torque in the body's space.
class ConstantForce : public Behaviour
{
    ORBEL_CLASS(ConstantForce, Behaviour, 75)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    ConstantForce(MemoryLabel label, ObjectCreationMode mode);
    ~ConstantForce() override;

    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;

private:
    BehaviourListNode m_FixedUpdateNode;
};

ORBEL_DECLARE_CLASS_ENTRY(ConstantForce);
