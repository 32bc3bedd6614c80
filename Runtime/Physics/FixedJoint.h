#pragma once

#include "Physics/Joint.h"

// Locks its body to the connected body (or the world) in all six degrees of freedom.
class FixedJoint : public Joint
{
    ORBEL_CLASS(FixedJoint, Joint, 138)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    FixedJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    void Create() override;

protected:
    int GetKitJointType() const override;
};

ORBEL_DECLARE_CLASS_ENTRY(FixedJoint);
