#pragma once
// Bounces the particles of the emitter on the same game object off the physics world: each
// update casts a ray along every particle's last step; a particle that hit something is
// mirrored off the surface, loses energy, may die, and may make both game objects receive
// "OnParticleCollision". The emitter's update calls it after the animator.
#include "LegacyParticles/Particle.h"

#include "Foundation/Utilities/BitField.h"
#include "Scene/GameObject.h"

class WorldParticleCollider : public Component
{
    ORBEL_CLASS(WorldParticleCollider, Component, 76)
    WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~WorldParticleCollider() override = default;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;

    // Tests the particles of the emitter with the instance ID emitterInstanceID. Collision
    // scripts run in the middle of the loop: false when one destroyed the emitter (its array is
    // gone then and must not be touched again).
    bool UpdateParticleCollider(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime, int emitterInstanceID);

    float m_BounceFactor = 0.5f;
    float m_CollisionEnergyLoss = 0.0f;
    BitField m_CollidesWith{0xFFFFFFFFu};
    bool m_SendCollisionMessage = false;
    float m_MinKillVelocity = 0.0f;
};
ORBEL_DECLARE_CLASS_ENTRY(WorldParticleCollider);
