/*
 * Maps a spring, a damper and a distance range onto a kit distance joint. Create fills a new
 * descriptor between BeginDescriptor and FinishCreate, while each setter stores its field and has
 * UpdateLive patch the descriptor read back from the joint. Both paths order the range through
 * WriteDistances.
 */
#include "Physics/SpringJoint.h"

#include "Physics/Kit/PhysicsKit.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <algorithm>

ORBEL_IMPLEMENT_CLASS(SpringJoint)

template<class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferBaseFields(transfer, kLayoutNoAxis);
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_Damper, "m_Damper");
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    TransferBreakFields(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

SpringJoint::SpringJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_MinDistance(0.0f), m_MaxDistance(0.5f), m_Spring(2.0f), m_Damper(0.2f)
{
}

void SpringJoint::Reset()
{
    Super::Reset();
    // These repeat the constructor's defaults, so change both together.
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

int SpringJoint::GetKitJointType() const
{
    return kKitJointDistance;
}

void SpringJoint::WriteDistances(KitJointDesc& desc) const
{
    // The kit gets an ordered range even when the fields cross: minimum 3 with maximum 1 becomes 1
    // to 3. The fields stay as set, so scripts can change them in either order.
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
}

void SpringJoint::Create()
{
    KitJointDesc desc;
    BeginDescriptor(desc);
    desc.distanceSpring.spring = m_Spring;
    desc.distanceSpring.damper = m_Damper;
    WriteDistances(desc);
    // Added with OR to keep flags already in the descriptor; UpdateLive leaves the flags as read
    // back.
    desc.distanceFlags |= kKitDistanceMinEnabled | kKitDistanceMaxEnabled | kKitDistanceSpringEnabled;
    FinishCreate(desc, 0);
}

void SpringJoint::UpdateLive()
{
    KitJointDesc desc;
    // When there is nothing to read back, the new value just stays in its field for the next
    // Create.
    if (!ReadBack(desc))
        return;
    desc.distanceSpring.spring = m_Spring;
    desc.distanceSpring.damper = m_Damper;
    WriteDistances(desc);
    LoadLive(desc);
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = spring;
    UpdateLive();
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = damper;
    UpdateLive();
}

void SpringJoint::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    UpdateLive();
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    UpdateLive();
}
