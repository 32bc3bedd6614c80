/*
 * Ages the particles of one emitter and moves, colours and grows the survivors in place.
 * UpdateAnimator first settles the autodestruct state, then walks the array once, dropping the
 * dead and rebuilding the bounds in the record shared with the emitter. It counts on the emitter
 * having written its sizes, energy limit and space into that record beforehand. The random force
 * comes from one generator that the animators share, so what a particle draws depends on the order
 * in which they run.
 */
#include "LegacyParticles/ParticleAnimator.h"

#include "Foundation/Math/Color.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Particles/ParticleRandom.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Transfer/Transfer.h"

#include <cmath>

namespace
{
ParticleRandom gParticleAnimatorRandom(2);

void InitializeParticleAnimatorClass()
{
    AddGlobalCallback(kGlobalCallbackLevelLoaded, &ParticleAnimator::ResetRandom);
}

void CleanupParticleAnimatorClass()
{
    RemoveGlobalCallback(kGlobalCallbackLevelLoaded, &ParticleAnimator::ResetRandom);
}

Vector3f AnimatorCross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ParticleAnimator, &InitializeParticleAnimatorClass, nullptr, &CleanupParticleAnimatorClass)

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    const uint8_t alphas[5] = {10, 180, 255, 180, 10};
    for (int i = 0; i < 5; ++i)
        m_ColorAnimation[i] = ColorRGBA32{255, 255, 255, alphas[i]};
}

void ParticleAnimator::ResetRandom()
{
    gParticleAnimatorRandom.Seed(2);
}

template<class TransferFunction> void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    static const char* const kKeyNames[5] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]", "colorAnimation[3]",
                                             "colorAnimation[4]"};
    for (int i = 0; i < 5; ++i)
        transfer.Transfer(m_ColorAnimation[i], kKeyNames[i], 2048);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
    transfer.Transfer(m_SizeGrow, "sizeGrow", 2048);
    transfer.Transfer(m_RndForce, "rndForce", 2048);
    transfer.Transfer(m_Force, "force", 2048);
    transfer.Transfer(m_Damping, "damping", 2048);
    // NaN keeps no velocity; anything else is a share between none and all of it.
    m_Damping = m_Damping >= 0.0f ? (m_Damping <= 1.0f ? m_Damping : 1.0f) : 0.0f;
    transfer.Transfer(m_StopSimulation, "stopSimulation", 1);
    bool autodestruct = m_Autodestruct != 0;
    transfer.Transfer(autodestruct, "autodestruct");
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // The stored flag is just on or off. Reading on keeps state 2 if particles have already
        // been seen and otherwise arms with 1; reading off gives 0.
        m_Autodestruct = autodestruct ? (m_Autodestruct != 0 ? m_Autodestruct : 1) : 0;
        if (!std::isfinite(m_SizeGrow))
            m_SizeGrow = 0.0f;
    }
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

bool ParticleAnimator::IsAutodestructDue(const PrivateParticleInfo& info) const
{
    if (m_Autodestruct == 0)
        return false;
    if (m_Autodestruct == 2)
        return true;
    // With no particles seen yet, an empty array is not enough: the emitter must have been on at
    // some time and now be off.
    return info.hadEverEmitted && !info.isEmitting;
}

ColorRGBA32 ParticleAnimator::AnimatedColor(float energy, float startEnergy) const
{
    // t falls from 4 at birth to 0 at death; k picks the pair of keys and frac the place between
    // them. At half the energy t is 2, k is 2 and frac 0, which gives key 2 exactly.
    float t = 4.0f * energy / startEnergy;
    // The negated test also catches NaN, as from 0 / 0. Staying below 4 keeps k at 3 or less, so
    // the index 3 - k can't become negative.
    if (!(t <= 3.99999f))
        t = 3.99999f;
    if (t < 0.0f)
        t = 0.0f;
    const int k = int(t);
    const float frac = t - float(k);
    const int w = int(frac * 255.0f + 0.5f);
    const ColorRGBA32 c0 = m_ColorAnimation[4 - k];
    const ColorRGBA32 c1 = m_ColorAnimation[3 - k];
    // Floor division of a possibly negative difference.
    auto blend = [w](int a, int b) {
        // At birth with the default keys, alpha goes from 180 to 10 with w = 255: d is -43350, the
        // floored quotient -170 and the result 10.
        const int d = (b - a) * w;
        return uint8_t(a + (d >= 0 ? d / 256 : -((-d + 255) / 256)));
    };
    return ColorRGBA32{blend(c0.r, c1.r), blend(c0.g, c1.g), blend(c0.b, c1.b), blend(c0.a, c1.a)};
}

void ParticleAnimator::UpdateAnimator(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime)
{
    if (particles.empty())
    {
        if (IsAutodestructDue(info))
            if (GameObject* gameObject = GetGameObjectPtr())
                ScheduleDelayedDestroy(gameObject, -100.0f);
        return;
    }
    if (m_Autodestruct == 1)
        m_Autodestruct = 2;
    if (m_StopSimulation)
        return;
    info.ClearBounds();

    const float dt = deltaTime;
    const Vector3f forceStep = m_Force * dt;
    const Vector3f rndStep = m_RndForce * dt;
    // Damping and growth are given per second, and the power of dt makes them independent of the
    // frame rate: damping 0.25 keeps half the velocity in each of two 0.5 second steps, 0.25 in
    // all.
    const float keep = powf(m_Damping, dt);
    const float grow = powf(m_SizeGrow + 1.0f, dt);
    Transform* transform = GetComponent<Transform>();
    Vector3f axis;
    if (info.useWorldSpace)
        axis = m_WorldRotationAxis + (transform ? transform->TransformDirection(m_LocalRotationAxis) : m_LocalRotationAxis);
    else
        axis = m_LocalRotationAxis + (transform ? transform->InverseTransformDirection(m_WorldRotationAxis) : m_WorldRotationAxis);
    const Vector3f axisStep = axis * dt;

    ParticleRandom& random = gParticleAnimatorRandom;
    uint32_t i = 0;
    while (i < particles.size())
    {
        Particle& p = particles[i];
        p.energy -= dt;
        if (!(p.energy > 0.0f))
        {
            // The last particle fills the gap, so nothing is shifted but the order changes. i
            // stays put because the moved particle hasn't been updated yet.
            p = particles[particles.size() - 1];
            particles.resize_uninitialized(particles.size() - 1);
            continue;
        }
        if (m_DoesAnimateColor)
            p.color = AnimatedColor(p.energy, p.startEnergy);
        // The three draws are made even when m_RndForce is zero, so changing that setting doesn't
        // shift the sequence for other particles.
        const float r1 = random.NextFloat();
        const float r2 = random.NextFloat();
        const float r3 = random.NextFloat();
        Vector3f v = p.velocity * keep + forceStep +
                     Vector3f{rndStep.x * (1.0f - 2.0f * r1), rndStep.y * (1.0f - 2.0f * r2), rndStep.z * (1.0f - 2.0f * r3)};
        v = v + AnimatorCross(axisStep, v);
        p.velocity = v;
        p.position += v * dt;
        p.size *= grow;
        info.GrowBounds(p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    // A bound for the whole life, not the largest current size: size 0.1, growth 1 and 3 seconds
    // give 0.1 * 2^3 = 0.8. Shrinking particles are largest at birth.
    info.maxParticleSize = m_SizeGrow >= 0.0f ? info.maxEmitterParticleSize * powf(m_SizeGrow + 1.0f, info.maxEnergy)
                                              : info.maxEmitterParticleSize;
}

void ParticleAnimator::GetColorAnimation(ColorRGBAf* colors) const
{
    for (int i = 0; i < 5; ++i)
        colors[i] = ColorRGBAf{m_ColorAnimation[i].r / 255.0f, m_ColorAnimation[i].g / 255.0f, m_ColorAnimation[i].b / 255.0f,
                               m_ColorAnimation[i].a / 255.0f};
}

void ParticleAnimator::SetColorAnimation(const ColorRGBAf* colors)
{
    for (int i = 0; i < 5; ++i)
        m_ColorAnimation[i] = ColorRGBA32{LegacyParticleColorByte(colors[i].r), LegacyParticleColorByte(colors[i].g),
                                          LegacyParticleColorByte(colors[i].b), LegacyParticleColorByte(colors[i].a)};
}
