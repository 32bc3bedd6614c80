/*
 * Turns a zone's settings and transform into a force at a box, and sums such forces over a list. A
 * zone links its own node into the shared list when added to the manager and unlinks it when
 * removed or destroyed, so the list keeps no node of a dead zone. Summing reads the time once, so
 * all zones pulse at the same moment.
 */
#include "Camera/WindZone.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/MathConstants.h"

#include <cmath>

ORBEL_IMPLEMENT_CLASS(WindZone)

template<class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    // The base class comes first, so the zone's own fields end the stored form in the order below.
    Super::Transfer(transfer);
    TRANSFER(m_Mode);
    TRANSFER(m_Radius);
    TRANSFER(m_WindMain);
    TRANSFER(m_WindTurbulence);
    TRANSFER(m_WindPulseMagnitude);
    TRANSFER(m_WindPulseFrequency);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(WindZone)

WindZone::~WindZone()
{
    m_Node.RemoveFromList();
}

void WindZone::AddToManager()
{
    GetWindZoneList().push_back(m_Node);
}

void WindZone::RemoveFromManager()
{
    m_Node.RemoveFromList();
}

WindZoneList& GetWindZoneList()
{
    static WindZoneList list;
    return list;
}

namespace
{
// A zero vector stays zero instead of being divided by its length.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3f{v.x / length, v.y / length, v.z / length} : Vector3f{0, 0, 0};
}
} // namespace

Vector4f WindZone::ComputeWindForce(const AABB& bounds, float time)
{
    const Transform* transform = GetComponent<Transform>();
    const Vector3f position = transform ? transform->GetPosition() : Vector3f{0, 0, 0};
    const Vector3f& center = bounds.m_Center;
    // At frequency 0.01, 100 units of time advance the phase by pi; moving the box 10 units along
    // x or z shifts it by 1.
    const float phase = time * kPI * m_WindPulseFrequency + center.x * 0.1f + center.z * 0.1f;
    const float pulse = 1.0f + m_WindPulseMagnitude * (std::cos(phase) + std::cos(phase * 0.375f) + std::cos(phase * 0.05f)) * 0.333f;
    if (m_Mode == kWindZoneDirectional)
    {
        const Vector3f forward = NormalizedOrZero(transform ? transform->TransformDirection({0, 0, 1}) : Vector3f{0, 0, 1});
        const float strength = m_WindMain * pulse;
        return {forward.x * strength, forward.y * strength, forward.z * strength, m_WindTurbulence * pulse};
    }
    // With radius 20 and a box 10 units away this is 1 - 100 / 400 = 0.75.
    const float attenuation = 1.0f - SqrDistancePointAABB(position, bounds) / (m_Radius * m_Radius);
    // A NaN (a zero radius at the zone's own position) blows nothing either.
    if (!(attenuation > 0.0f))
        return {0, 0, 0, 0};
    const Vector3f target{center.x, center.y + 0.5f * bounds.m_Extent.y, center.z};
    // A zone exactly at the target has no direction: x, y and z become 0 while w keeps its
    // turbulence.
    const Vector3f direction = NormalizedOrZero({target.x - position.x, target.y - position.y, target.z - position.z});
    const float strength = m_WindMain * pulse * attenuation;
    return {direction.x * strength, direction.y * strength, direction.z * strength, m_WindTurbulence * pulse * attenuation};
}

Vector4f ComputeTotalWind(const WindZoneList& list, const AABB& bounds)
{
    const TimeManager* time = GetTimeManagerPtr();
    const float now = time ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    Vector4f total{0, 0, 0, 0};
    for (const WindZoneList::Node* node = list.front(); node != list.end(); node = node->GetNext())
        total = total + node->GetOwner()->ComputeWindForce(bounds, now);
    return total;
}
