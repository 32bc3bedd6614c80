// Particles meeting the collision module's planes or the physics world within one step: the
// surfaces each particle meets, the bounce, lifetime loss, kill speed and collision
// sub-emitters; the hits recorded for scripts and delivered as "OnParticleCollision".
#include "Particles/ParticleSystem.h"

#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PPtr.h"

#include <algorithm>
#include <climits>

// Finds at most one surface for each particle from first onwards, from the prepared planes or
// through FindWorldSurfaces, and leaves the bounce to RespondToCollisions. The surfaces array is
// indexed by particle index minus first.
void ParticleSystem::CollideParticles(uint32_t first, float dt)
{
    const uint32_t count = m_Particles.GetParticleCount();
    if (first >= count)
        return;
    CollisionModule& module = m_CollisionModule;
    m_Particles.SetUsesCollisionEvents(module.collisionMessages);
    const int budget = m_State.raycastBudget;
    const int32_t next = m_State.raycastStartIndex;
    // The stored index counts only inside [first, count). With first 10 and count 50, a stored 30
    // is used, while 5 or 60 falls back to 10.
    const uint32_t windowStart = next >= int32_t(first) && next < int32_t(count) ? uint32_t(next) : first;

    dynamic_array<CollisionPlane> surfaces(kMemTempAlloc);
    // A distance of kNoCollisionSurface marks a particle that meets nothing; RespondToCollisions
    // skips it.
    surfaces.resize_initialized(count - first, CollisionPlane{{0.0f, 0.0f, 0.0f}, kNoCollisionSurface, false, -1, -1});
    bool found = false;
    int cast = 0;
    const bool world = module.type == kCollisionWorld;
    if (module.type == kCollisionPlanes)
    {
        // The first prepared plane in order that the particle is within its radius of.
        for (uint32_t i = first; i < count; ++i)
            for (const ParticleCollisionPlane& plane : m_State.collisionPlanes)
                if (Dot(plane.normal, m_Particles.position[i]) + plane.offset <= module.particleRadius)
                {
                    // Collider ID 0 marks a module plane. RespondToCollisions records events for
                    // nonzero IDs only, so plane hits bounce particles but never reach scripts.
                    surfaces[i - first] = {plane.normal, plane.offset, false, 0, 0};
                    found = true;
                    break;
                }
    }
    else if (world)
    {
        if (IRaycast* raycast = GetRaycastInterface())
            cast = module.FindWorldSurfaces(m_ReadOnlyState, m_State, m_Particles, first, windowStart, budget, dt, *raycast,
                                            surfaces.data(), found);
    }
    // The next window starts a whole budget further on, added in 64 bits so that the sum cannot
    // overflow before the cap. Start 30 with budget 100 stores 130; a later call with 50 particles
    // finds that out of range and starts again at its first.
    m_State.raycastStartIndex = int32_t(std::min<int64_t>(int64_t(windowStart) + std::max(budget, 0), INT32_MAX));
    m_State.raycastBudget = std::max(budget - cast, 0);
    if (found)
        RespondToCollisions(first, dt, world, surfaces);
    // Sorted even when this call found nothing. SendMessages and GetCollisionEvents both need the
    // hits of one body side by side.
    if (m_Particles.usesCollisionEvents)
        m_Particles.collisionEvents.SortWriteBuffer();
}

// Walks the particles with their surfaces in step. The index advances only past a particle that
// stays alive, because a kill puts another particle into the same slot.
void ParticleSystem::RespondToCollisions(uint32_t first, float dt, bool world, dynamic_array<CollisionPlane>& surfaces)
{
    const CollisionModule& module = m_CollisionModule;
    const float bounceFactor = 1.0f - module.bounce;
    const float dampenFactor = 1.0f - module.dampen;
    const float radius = module.particleRadius;
    const float minKillSpeed2 = module.minKillSpeed * module.minKillSpeed;
    const bool local = m_ReadOnlyState.moveWithTransform;
    const std::vector<SubEmitterTableEntry>& collisions = m_State.subEmitterTables[kSubEmitterCollision];
    for (uint32_t i = first; i < m_Particles.GetParticleCount();)
    {
        const CollisionPlane& surface = surfaces[i - first];
        if (surface.distance == kNoCollisionSurface)
        {
            ++i;
            continue;
        }
        const Vector3f n = surface.normal;
        const Vector3f p = m_Particles.position[i];
        const Vector3f V = m_Particles.velocity[i] + m_Particles.animatedVelocity[i];
        Vector3f c;
        if (world)
        {
            // Where this step's move crossed the surface; a cached surface counts only when the
            // particle moved into it within the step.
            const Vector3f D = V * dt;
            const float nd = Dot(n, D);
            // A move parallel to the surface has no crossing point and would divide by zero below.
            if (!(surface.exact || nd < 0.0f) || nd == 0.0f)
            {
                ++i;
                continue;
            }
            const Vector3f p0 = p - D;
            // The share of the move done at the crossing. With normal (0, 1, 0), distance 0, a
            // start height of 3 and a move of -4, s is 3/4. Surfaces that are not exact must be
            // crossed within the step, so s has to lie in 0 to 1.
            const float s = -(Dot(n, p0) + surface.distance) / nd;
            if (!surface.exact && !(s >= 0.0f && s <= 1.0f))
            {
                ++i;
                continue;
            }
            c = p0 + D * s + n * 0.00001f;
        }
        else
        {
            const float e = Dot(n, p) + surface.distance;
            const float nv = Dot(n, V);
            if (!(e <= radius) || nv == 0.0f)
            {
                ++i;
                continue;
            }
            // Slides along the velocity to where the centre is exactly one radius from the plane.
            // With radius 0.5, e 0.2 and nv -3 the factor is -0.1: a tenth of a second back, where
            // the distance is 0.2 + 0.3 = 0.5.
            c = p + V * (-(e - radius) / nv);
        }
        // Mirror the part of the move past the contact and the velocity in the surface, then
        // scale: the tangent by 1 - dampen, the normal by bounce (1 - dampen).
        Vector3f R = p - c;
        // With bounce 0.5 and dampen 0.2, a normal part of -1 is mirrored to 1, dampened to 0.8
        // and cut by half of that to 0.4; a tangent part of 1 ends at 0.8.
        R = R - n * (2.0f * Dot(R, n));
        R = R * dampenFactor;
        R = R - n * (bounceFactor * Dot(n, R));
        m_Particles.position[i] = c + R;
        Vector3f W = V - n * (2.0f * Dot(V, n));
        W = W * dampenFactor;
        W = W - n * (bounceFactor * Dot(n, W));
        // The animated part is stored apart and added again wherever the full velocity is needed,
        // so it is taken off here to make the sum equal W.
        m_Particles.velocity[i] = W - m_Particles.animatedVelocity[i];
        for (uint32_t k = 0; k < collisions.size(); ++k)
        {
            EmissionState accumulator;
            TriggerSubEmitter(accumulator, collisions[k], m_ReadOnlyState, m_State, m_Particles, kSubEmitterCollision, int(k), i,
                              0.0f, 0.0001f, 1.0f);
        }
        // The loss is a share of the starting lifetime, not of what is left: 0.25 of a particle
        // that started with 4 takes 1 at each hit.
        m_Particles.lifetime[i] -= module.energyLossOnCollision * m_Particles.startLifetime[i];
        if (m_Particles.usesCollisionEvents && surface.colliderInstanceID != 0)
        {
            ParticleCollisionEvent event{c, n, V, surface.colliderInstanceID, surface.rigidbodyInstanceID};
            // Particles that move with the transform are simulated in its space, while events are
            // in world space.
            if (local)
            {
                event.position = m_State.localToWorld.MultiplyPoint3(c);
                event.normal = m_State.localToWorld.MultiplyVector3(n);
                event.velocity = m_State.localToWorld.MultiplyVector3(V);
            }
            m_Particles.collisionEvents.AddEvent(event);
        }
        // Tested after the event and the sub-emitters, so a hit that kills still counts. Speeds
        // are compared squared, which avoids a square root.
        if (m_Particles.lifetime[i] < 0.0f || SqrMagnitude(W) < minKillSpeed2)
        {
            // The last particle moves into slot i, its surface with it, and is looked at next.
            KillParticle(i);
            surfaces[i - first] = surfaces.back();
            // Keeps the array as long as the particles left from first on, so back() goes on
            // matching the last particle.
            surfaces.pop_back();
            continue;
        }
        ++i;
    }
}

// --- Collision events

void ParticleSystem::DeliverCollisionEvents()
{
    // Messages may destroy systems and change the list: the walk holds instance IDs.
    dynamic_array<int> systems(kMemTempAlloc);
    for (int i = 0; i < GetActiveCount(); ++i)
        if (GetActive(i)->m_CollisionModule.collisionMessages)
            systems.push_back(GetActive(i)->GetInstanceID());
    for (int id : systems)
    {
        ParticleSystem* system = static_cast<ParticleSystem*>(ResolveInstanceID(id, ParticleSystem::kClassID));
        if (system == nullptr)
            continue;
        ParticleCollisionEvents& events = system->m_Particles.collisionEvents;
        // The swap comes first because SendMessages reads the read buffer. Later calls to
        // GetCollisionEvents see these same hits until the next swap.
        events.SwapBuffers();
        events.SendMessages(*system);
    }
}

// Counts the hits of all bodies together, so it is an upper bound for what GetCollisionEvents can
// copy for one game object.
int ParticleSystem::GetSafeCollisionEventSize() const
{
    return int(m_Particles.collisionEvents.GetReadBuffer().size());
}

// Skips to the first hit whose body sits on the game object, then copies until the run ends or n
// is reached, and returns the number copied. For bodies 3, 7, 7, 9 with 7 on the object and n 5,
// it passes one hit and copies two.
int ParticleSystem::GetCollisionEvents(GameObject& gameObject, ParticleSystemCollisionEvent* out, int n) const
{
    const dynamic_array<ParticleCollisionEvent>& events = m_Particles.collisionEvents.GetReadBuffer();
    auto belongs = [&](const ParticleCollisionEvent& event) {
        Component* component = static_cast<Component*>(ResolveInstanceID(event.rigidbodyInstanceID, Component::kClassID));
        return component != nullptr && component->GetGameObjectPtr() == &gameObject;
    };
    uint32_t i = 0;
    while (i < events.size() && !belongs(events[i]))
        ++i;
    int copied = 0;
    for (; i < events.size() && copied < n && belongs(events[i]); ++i, ++copied)
        out[copied] = {events[i].position, events[i].normal, events[i].velocity, events[i].colliderInstanceID};
    return copied;
}
