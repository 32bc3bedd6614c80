/*
 * Gives new particles a random place in an ellipsoid shell, spreads them over the emitter's
 * movement, and adds velocity along and out of the surface. SetupParticles does this from
 * firstIndex to the end of the array, leaving earlier particles alone. The emitters of this class
 * share one generator, seeded at start and again after a level load through a callback that the
 * class hooks add and remove. Adding, removing or reordering a draw therefore changes the
 * particles that follow.
 */
#include "LegacyParticles/EllipsoidParticleEmitter.h"

#include "Foundation/Math/Matrix3x3.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Particles/ParticleRandom.h"
#include "Transfer/Transfer.h"

#include <cmath>

namespace
{
ParticleRandom gEllipsoidEmitterRandom(3);

void InitializeEllipsoidEmitterClass()
{
    AddGlobalCallback(kGlobalCallbackLevelLoaded, &EllipsoidParticleEmitter::ResetRandom);
}

void CleanupEllipsoidEmitterClass()
{
    RemoveGlobalCallback(kGlobalCallbackLevelLoaded, &EllipsoidParticleEmitter::ResetRandom);
}

// The unit vector along v, or zero when v is shorter than 0.00001.
Vector3f EllipsoidTangent(const Vector3f& v)
{
    // The cut-off avoids dividing by almost nothing. A point on the y axis, for example, has no
    // direction around that axis and gets no push from it.
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.00001f ? v * (1.0f / length) : Vector3f{0, 0, 0};
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(EllipsoidParticleEmitter, &InitializeEllipsoidEmitterClass, nullptr, &CleanupEllipsoidEmitterClass)

void EllipsoidParticleEmitter::ResetRandom()
{
    gEllipsoidEmitterRandom.Seed(3);
}

template<class TransferFunction> void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the layout of the binary data, so moving one shifts whatever is
    // read after it.
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", 2048);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        if (!std::isfinite(m_MinEmitterRange))
            m_MinEmitterRange = 0.0f;
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

void EllipsoidParticleEmitter::SetupParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                                              int firstIndex)
{
    ParticleRandom& random = gEllipsoidEmitterRandom;
    const float dt = FrameDeltaTime();
    const float twoPi = 2.0f * float(M_PI);
    const Vector3f path = m_EmitterPosition - m_PreviousEmitterPosition;
    for (uint32_t i = uint32_t(firstIndex); i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        InitParticleEnergy(random, p, dt);
        // Named locals fix the order of the draws; inside one expression C++ could evaluate them
        // in another order.
        const float r1 = random.NextFloat();
        const float r2 = random.NextFloat();
        const float r3 = random.NextFloat();
        const float r4 = random.NextFloat();
        const float r5 = random.NextFloat();
        const float tau = (1.0f - r1) * dt;
        // An even z gives directions spread evenly over the sphere: r3 = 0.25 makes z 0.5 and the
        // circle radius rho 0.866.
        const float z = 1.0f - 2.0f * r3;
        const float rho = std::sqrt(1.0f - z * z);
        const float theta = (1.0f - r4) * twoPi;
        // The cube root spreads particles evenly by volume instead of crowding the centre. With a
        // minimum range of 0.125, k runs from 0.5 (r5 = 1) to 1 (r5 = 0).
        const float k = powf(m_MinEmitterRange * r5 + (1.0f - r5), 0.33333334f);
        const Vector3f offset{m_Ellipsoid.x * rho * std::cos(theta) * k, m_Ellipsoid.y * rho * std::sin(theta) * k,
                              m_Ellipsoid.z * z * k};
        // tau is the time the particle has already flown in this frame, and r2 picks a point on
        // the emitter's path.
        p.position = m_PreviousEmitterPosition + velocity * tau + path * r2 + rotation.MultiplyVector3(offset);
        p.velocity = velocity;
        SetupCommonParticleValues(random, p, rotation);

        // Along the surface: about the y axis, then the (x, 0, -y) direction, then outward.
        const Vector3f a = EllipsoidTangent(Vector3f{offset.z, 0.0f, -offset.x});
        const Vector3f b = EllipsoidTangent(Vector3f{offset.x, 0.0f, -offset.y});
        const Vector3f c = EllipsoidTangent(offset);
        p.velocity += rotation.MultiplyVector3(a * m_TangentVelocity.x);
        p.velocity += rotation.MultiplyVector3(b * m_TangentVelocity.y);
        p.velocity += rotation.MultiplyVector3(c * m_TangentVelocity.z);

        SetupColorAndSize(random, p);
        GetPrivateInfo().GrowBounds(p.position);
    }
}
