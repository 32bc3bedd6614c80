/*
 * Gives new particles their start values and begins each simulation step for the living ones.
 * Start appends the survivors of an emission record one by one, while StartRange fills slots that
 * already exist; both hand the drawn values to InitParticle. The two share one generator, so the
 * number and order of draws decide what a given seed produces. Update applies gravity and zeroes
 * animatedVelocity and rotationalSpeed, so modules that add to these must run after it.
 */
#include "Particles/Modules/InitialModule.h"

#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include "ObjectModel/ModuleInterfaces.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>

namespace
{
// Seeds for systems stored with seed 0, counted on from 0 before each use.
std::atomic<uint32_t> gInitialModuleSeedCounter{0};

Matrix4x4f IdentityMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}
} // namespace

InitialModule::InitialModule() : ParticleSystemModule(true)
{
}

void InitialModule::ResetSeedCounterForTests()
{
    gInitialModuleSeedCounter = 0;
}

void InitialModule::CheckConsistency()
{
    // The scalar is corrected before BuildCurves, so anything built from it sees the clamped
    // value.
    startLifetime.scalar = ClampParticleSetting(startLifetime.scalar, 0.05f, 100000.0f);
    startLifetime.BuildCurves();
    startSize.scalar = ClampParticleSetting(startSize.scalar, 0.0f, FLT_MAX);
    startSize.BuildCurves();
    if (maxNumParticles < 1)
        maxNumParticles = 0;
    // Factors read from data must be numbers: a NaN would spread to every particle.
    if (!std::isfinite(gravityModifier))
        gravityModifier = 0.0f;
    if (!std::isfinite(inheritVelocity))
        inheritVelocity = 0.0f;
}

// The increment is atomic, so callers on different threads still receive different seeds. Counting
// before returning keeps 0, which means "no seed stored", from being handed out until the counter
// wraps.
uint32_t InitialModule::NextCountedSeed()
{
    return ++gInitialModuleSeedCounter;
}

void InitialModule::ResetSeed(const ParticleSystemReadOnlyState& roState)
{
    // A stored seed replays the same particles after each reset; with seed 0 every reset takes a
    // fresh number and the result differs.
    uint32_t seed = roState.randomSeed;
    if (seed == 0)
        seed = NextCountedSeed();
    random.Seed(seed);
}

Vector3f InitialModule::GetGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state) const
{
    IPhysics* physics = GetPhysicsInterface();
    if (physics == nullptr)
        return {0.0f, 0.0f, 0.0f};
    Vector3f g = physics->GetGravity() * gravityModifier;
    // Gravity is a direction, so it is transformed as a vector, without the emitter's translation.
    if (roState.moveWithTransform)
        g = state.worldToLocal.MultiplyVector3(g);
    return g;
}

// Writes every start value of slot i, which must already exist. The arrays for rotational speed
// and axis are touched only behind their flags.
void InitialModule::InitParticle(ParticleSystemParticles& ps, uint32_t i, const Matrix4x4f& matrix, float lifetime,
                                 float startL, float size, float rotation, ColorRGBA32 color)
{
    ps.position[i] = matrix.GetPosition();
    // The emitter's forward axis serves as the first velocity. ShapeModule::Finish keeps the
    // length of this vector as the speed and replaces its direction.
    ps.velocity[i] = matrix.MultiplyVector3(Vector3f{0.0f, 0.0f, 1.0f});
    ps.animatedVelocity[i] = Vector3f{0.0f, 0.0f, 0.0f};
    ps.lifetime[i] = lifetime;
    ps.startLifetime[i] = startL;
    ps.size[i] = std::max(size, 0.0f);
    ps.rotation[i] = rotation;
    if (ps.usesRotationalSpeed)
        ps.rotationalSpeed[i] = 0.0f;
    ps.color[i] = color;
    // This is the particle's second draw; modules derive their repeatable per-particle values from
    // it.
    ps.randomSeed[i] = random.Next();
    if (ps.usesAxisOfRotation)
        ps.axisOfRotation[i] = Vector3f{0.0f, 0.0f, 1.0f};
    for (int a = 0; a < ps.numEmitAccumulators; ++a)
        ps.emitAccumulator[a][i] = 0.0f;
}

void InitialModule::Start(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                          ParticleSystemParticles& ps, const EmissionRecord& record)
{
    const float tn = record.time / roState.lengthInSec;
    const Matrix4x4f matrix = roState.moveWithTransform ? IdentityMatrix() : state.localToWorld;
    for (int32_t i = 0; i < record.count; ++i)
    {
        // One word feeds the colour byte and r, and r is shared by size, lifetime and rotation, so
        // these vary together within a particle.
        const uint32_t word = random.Next();
        const float r = ParticleRandom::ToFloat(word);
        const ColorRGBA32 color = startColor.Evaluate(tn, ParticleRandom::ToByte(word));
        const float size = startSize.Evaluate(tn, r);
        const float lifetime = startLifetime.Evaluate(tn, r);
        const float rotation = startRotation.Evaluate(tn, r);
        // Rate particles come first in the record and are spread over the step; the burst
        // particles after them get no offset. With fraction 0.5 and spacing 0.1, particles 0 and 1
        // are offset by 0.05 and 0.15.
        const float offset = i < record.rateCount ? (float(i) + record.fraction) * record.spacing : 0.0f;
        const float life = std::max(lifetime, 0.0f);
        // With life 1, elapsed 0.2 and offset 0.15, 0.65 remains. A particle already past its end
        // is not added, but its first word has been drawn, so the generator still advances.
        const float remaining = life - record.elapsed - offset;
        if (remaining < 0.0f)
            continue;
        const uint32_t index = ps.AddParticle();
        InitParticle(ps, index, matrix, remaining, life, size, rotation, color);
    }
}

// Unlike Start, this gives each particle its whole lifetime, with no elapsed time taken off, and
// takes the matrix from the caller.
void InitialModule::StartRange(const ParticleSystemReadOnlyState& roState, ParticleSystemParticles& ps,
                               const Matrix4x4f& matrix, uint32_t first, float time)
{
    const float tn = time / roState.lengthInSec;
    const uint32_t count = ps.GetParticleCount();
    for (uint32_t i = first; i < count; ++i)
    {
        const uint32_t word = random.Next();
        const float r = ParticleRandom::ToFloat(word);
        const ColorRGBA32 color = startColor.Evaluate(tn, ParticleRandom::ToByte(word));
        const float size = startSize.Evaluate(tn, r);
        const float life = std::max(startLifetime.Evaluate(tn, r), 0.0f);
        const float rotation = startRotation.Evaluate(tn, r);
        InitParticle(ps, i, matrix, life, life, size, rotation, color);
    }
}

void InitialModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                           ParticleSystemParticles& ps, uint32_t first, uint32_t end, float dt) const
{
    const Vector3f a = GetGravity(roState, state) * dt;
    // A gravity step too small to matter skips the loop; the comparison is on the squared length,
    // which saves a root.
    if (SqrMagnitude(a) >= std::bit_cast<float>(0x322BCC76u))
        for (uint32_t i = first; i < end; ++i)
            ps.velocity[i] += a;
    for (uint32_t i = first; i < end; ++i)
        ps.animatedVelocity[i] = Vector3f{0.0f, 0.0f, 0.0f};
    if (ps.usesRotationalSpeed)
        for (uint32_t i = first; i < end; ++i)
            ps.rotationalSpeed[i] = 0.0f;
}
