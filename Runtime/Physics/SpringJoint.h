#pragma once

#include "Physics/Joint.h"

// Keeps the two anchor points within a distance range: outside it a spring with a damper pulls
// them back.
class SpringJoint : public Joint
{
    ORBEL_CLASS(SpringJoint, Joint, 145)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    SpringJoint(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void Create() override;

    float GetSpring() const { return m_Spring; }
    void SetSpring(float spring);
    float GetDamper() const { return m_Damper; }
    void SetDamper(float damper);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);

protected:
    int GetKitJointType() const override;

private:
    void WriteDistances(KitJointDesc& desc) const;
    void UpdateLive();

    float m_MinDistance;
    float m_MaxDistance;
    float m_Spring;
    float m_Damper;
};

ORBEL_DECLARE_CLASS_ENTRY(SpringJoint);
