#pragma once
// The collisions a system's particles had with the physics world, for scripts and for the
// "OnParticleCollision" messages. Two buffers: the update job writes one while scripts read the
// other; the main thread swaps them once a frame.
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>

class ParticleSystem;

// One hit, in world space.
struct ParticleCollisionEvent
{
    Vector3f position;
    Vector3f normal;
    Vector3f velocity; // the particle's velocity before it bounced
    int32_t colliderInstanceID;
    // The rigid body the collider is attached to, or the collider itself when it has none.
    int32_t rigidbodyInstanceID;
};

class ParticleCollisionEvents
{
public:
    ParticleCollisionEvents();

    // Into the buffer being written (update job).
    void AddEvent(const ParticleCollisionEvent& event);
    // The buffer being written in ascending body order, so the hits of one body lie together.
    void SortWriteBuffer();
    // The buffer just written becomes the one read; the other is emptied and freed.
    void SwapBuffers();
    // One "OnParticleCollision" pair per body of the read buffer: to the system's game object
    // with the body's game object, and back. Scripts may destroy either side meanwhile: the walk
    // holds instance IDs, not this buffer, and stops when the system is gone.
    void SendMessages(ParticleSystem& system) const;
    // Both buffers emptied and freed.
    void Clear();

    const dynamic_array<ParticleCollisionEvent>& GetReadBuffer() const { return m_Buffers[1 - m_WriteIndex]; }
    const dynamic_array<ParticleCollisionEvent>& GetWriteBuffer() const { return m_Buffers[m_WriteIndex]; }

private:
    dynamic_array<ParticleCollisionEvent> m_Buffers[2];
    int m_WriteIndex = 0;
};
