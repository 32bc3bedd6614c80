#pragma once

// A source of wind for vegetation and particles: directional (along its forward axis
// everywhere) or spherical (outward from its position within its radius). Enabled zones on
// active game objects are kept in one process-wide list, in the order they were enabled.

#include "Scene/Behaviour.h"
#include "Scene/IntrusiveList.h"

#include "Foundation/Math/Vector4.h"

struct AABB;

enum WindZoneMode
{
    kWindZoneDirectional = 0,
    kWindZoneSpherical = 1,
};

class WindZone : public Behaviour
{
    ORBEL_CLASS(WindZone, Behaviour, 182)
    WindZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    ~WindZone() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void AddToManager() override;
    void RemoveFromManager() override;

    // Plain values: any mode other than 0 is spherical.
    int GetMode() const { return m_Mode; }
    void SetMode(int mode) { m_Mode = mode; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float value) { m_WindMain = value; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float value) { m_WindTurbulence = value; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float value) { m_WindPulseMagnitude = value; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float value) { m_WindPulseFrequency = value; }

    // The wind this zone blows at the bounds at the time: the force direction scaled by the main
    // strength and the pulse in x, y, z, the turbulence in w.
    Vector4f ComputeWindForce(const AABB& bounds, float time);

private:
    ListNode<WindZone> m_Node;
    int m_Mode = kWindZoneDirectional;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;
};

typedef List<WindZone> WindZoneList;
WindZoneList& GetWindZoneList();
// The forces of every zone of the list summed component by component, at the time since the
// level was loaded; zero for an empty list.
Vector4f ComputeTotalWind(const WindZoneList& list, const AABB& bounds);

ORBEL_DECLARE_CLASS_ENTRY(WindZone);
