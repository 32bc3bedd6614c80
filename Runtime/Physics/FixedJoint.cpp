#include "Physics/FixedJoint.h"

#include "Physics/Kit/PhysicsKit.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

ORBEL_IMPLEMENT_CLASS(FixedJoint)

template<class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    // Only the bodies and the break values are stored: anchor, axis and connected anchor keep
    // their defaults.
    Super::Transfer(transfer);
    TransferBaseFields(transfer, kLayoutBodiesOnly);
    TransferBreakFields(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

int FixedJoint::GetKitJointType() const
{
    return kKitJointD6;
}

void FixedJoint::Create()
{
    KitJointDesc desc;
    desc.type = kKitJointD6;
    desc.xMotion = desc.yMotion = desc.zMotion = kKitMotionLocked;
    desc.twistMotion = desc.swing1Motion = desc.swing2Motion = kKitMotionLocked;
    // A live joint keeps the motions it has.
    if (m_Joint != nullptr && m_Joint->GetState() == kKitJointSimulating)
        m_Joint->SaveToDesc(desc);
    FinishCreate(desc, 0);
}
