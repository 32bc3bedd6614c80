/*
 * Turns the scene's wind zones into velocity changes in two phases. CollectWindZones samples each
 * zone that has a transform into the state's list, with the pulse already worked into its
 * strength. Update then works from that list alone, so the steps between two collections see the
 * same wind, and an empty list ends it at once. Zones are stored in world space and brought into
 * the simulation space only in Update.
 */
#include "Particles/Modules/ExternalForcesModule.h"

#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include "Camera/WindZone.h"
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Scene/GameObject.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

float ExternalForcesModule::PulsedStrength(float windMain, float pulseMagnitude, float pulseFrequency, float tau)
{
    // Three cosines at 1, 0.375 and 0.05 times the base rate make the gusts look irregular. The
    // factor 0.333 keeps their sum within about one: at tau = 0 the result is windMain * (1 +
    // 0.999 * pulseMagnitude), the peak for positive inputs.
    const float theta = tau * 3.1415927f * pulseFrequency;
    return windMain * (1.0f + pulseMagnitude * 0.333f * ((std::cos(theta) + std::cos(0.375f * theta)) + std::cos(0.05f * theta)));
}

void ExternalForcesModule::CollectWindZones(ParticleSystemState& state)
{
    TimeManager* time = GetTimeManagerPtr();
    const float tau = time ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    WindZoneList& list = GetWindZoneList();
    state.windZones.clear();
    for (const WindZoneList::Node* node = list.front(); node != list.end(); node = node->GetNext())
    {
        WindZone& zone = *node->GetOwner();
        Transform* transform = zone.GetGameObjectPtr() ? static_cast<Transform*>(zone.GetGameObjectPtr()->GetTransformPtr()) : nullptr;
        if (transform == nullptr)
            continue;
        const Matrix4x4f m = transform->GetLocalToWorldMatrix();
        WindZoneSample sample;
        sample.position = transform->GetPosition();
        sample.direction = m.GetAxisZ();
        sample.mode = zone.GetMode();
        sample.radius = zone.GetRadius();
        sample.strength = PulsedStrength(zone.GetWindMain(), zone.GetWindPulseMagnitude(), zone.GetWindPulseFrequency(), tau);
        state.windZones.push_back(sample);
    }
}

void ExternalForcesModule::FreeWindZones(ParticleSystemState& state)
{
    state.windZones.ClearAndFreeStorage();
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                  ParticleSystemParticles& ps, uint32_t first, uint32_t end, float dt) const
{
    if (state.windZones.empty())
        return;
    Matrix4x4f W;
    // Particles that move with the transform are held in local space, so the zones must be brought
    // there before being compared with positions or added to velocities.
    if (roState.moveWithTransform)
        W = state.worldToLocal;
    else
        W.SetIdentity();
    AABB box;
    box.m_Center = (state.minMaxAABBMin + state.minMaxAABBMax) * 0.5f;
    box.m_Extent = (state.minMaxAABBMax - state.minMaxAABBMin) * 0.5f;
    for (const WindZoneSample& zone : state.windZones)
    {
        const Vector3f c = W.MultiplyPoint3(zone.position);
        const Vector3f n = W.MultiplyVector3(zone.direction);
        const float k = zone.strength * multiplier;
        if (zone.mode == kWindZoneDirectional)
        {
            const Vector3f push = n * (k * dt);
            for (uint32_t i = first; i < end; ++i)
                ps.velocity[i] += push;
        }
        else if (zone.mode == kWindZoneSpherical)
        {
            if (!IntersectAABBSphere(box, Sphere{c, zone.radius}))
                continue;
            for (uint32_t i = first; i < end; ++i)
            {
                const Vector3f delta = c - ps.position[i];
                const float l = Magnitude(delta);
                // At the centre there is no direction to pull in; a zero vector avoids dividing by
                // almost nothing.
                const Vector3f u = l > 0.00001f ? delta / l : Vector3f{0.0f, 0.0f, 0.0f};
                // Quadratic falloff: halfway out f is 0.5 and the factor 0.75. Beyond the radius f
                // is clamped to 1, so the push is zero, not reversed.
                const float f = std::clamp(l / zone.radius, 0.0f, 1.0f);
                ps.velocity[i] += u * (k * (1.0f - f * f) * dt);
            }
        }
    }
}
