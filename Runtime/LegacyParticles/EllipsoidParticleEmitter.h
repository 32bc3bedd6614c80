#pragma once
// The emitter that places new particles inside an ellipsoid (or a shell of it) around itself and
// can push them along the ellipsoid's surface.
#include "LegacyParticles/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
    ORBEL_CLASS(EllipsoidParticleEmitter, ParticleEmitter, 15)
    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}
    ~EllipsoidParticleEmitter() override = default;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Re-seeds the ellipsoid emitters' generator (after each level load).
    static void ResetRandom();

    Vector3f m_Ellipsoid{1, 1, 1};
    // Lower bound of the cube of a particle's relative distance from the centre.
    float m_MinEmitterRange = 0.0f;

protected:
    void SetupParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, int firstIndex) override;
};
ORBEL_DECLARE_CLASS_ENTRY(EllipsoidParticleEmitter);
