// One 0.02 s step of 10,000 particles through the five motion modules as the pipeline runs them:
// rotation over life, velocity over life (local space on a world-space system, so through the
// emitter's matrix), force over life, one directional wind zone and the speed limit. Beside it
// the same arithmetic as plain loops over an array of structures. The ratio is the cost of the
// modules' structure of arrays, their separate passes and their space and curve handling.
#include <benchmark/benchmark.h>

#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include "Foundation/Math/Quaternion.h"

#include <cmath>
#include <vector>

namespace
{
const uint32_t kMotionBenchCount = 10000;
const float kMotionBenchStep = 0.02f;

Vector3f MotionBenchVelocity(uint32_t i)
{
    return Vector3f{float(i % 7) - 3.0f, float(i % 5), float(i % 3) - 1.0f};
}

// The emitter turned a quarter about z.
Matrix4x4f MotionBenchEmitter()
{
    Matrix4x4f m;
    QuaternionToMatrix4x4(Quaternionf{0.0f, 0.0f, 0.70710678f, 0.70710678f}, m);
    return m;
}

struct MotionBenchModules
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    RotationModule rotation;
    VelocityModule velocity;
    ForceModule force;
    ExternalForcesModule wind;
    ClampVelocityModule clamp;
    ParticleSystemParticles ps;

    MotionBenchModules()
    {
        ro.moveWithTransform = false;
        state.localToWorld = MotionBenchEmitter();
        InvertAffineMatrix4x4(state.localToWorld, state.worldToLocal);
        rotation.curve.scalar = 1.5f;
        velocity.x.scalar = 0.5f;
        velocity.y.scalar = 1.0f;
        velocity.z.scalar = 0.0f;
        force.x.scalar = force.z.scalar = 0.0f;
        force.y.scalar = 2.0f;
        force.inWorldSpace = true;
        clamp.magnitude.scalar = 6.0f;
        clamp.dampen = 0.5f;
        state.windZones.push_back({Vector3f{0, 0, 0}, Vector3f{-1, 0, 0}, 0, 0.0f, 0.8f});
        ps.SetUsesRotationalSpeed();
        ps.SetParticleCount(kMotionBenchCount);
        for (uint32_t i = 0; i < kMotionBenchCount; ++i)
        {
            ps.position[i] = Vector3f{float(i % 100), float(i / 100), 0.0f};
            ps.velocity[i] = MotionBenchVelocity(i);
            ps.animatedVelocity[i] = Vector3f{0, 0, 0};
            ps.rotationalSpeed[i] = 0.0f;
            ps.lifetime[i] = ps.startLifetime[i] = 1e6f;
            ps.randomSeed[i] = i * 2654435761u;
        }
    }
};

void BM_MotionModules(benchmark::State& bench)
{
    MotionBenchModules m;
    for (auto _ : bench)
    {
        for (uint32_t i = 0; i < kMotionBenchCount; ++i)
        {
            m.ps.animatedVelocity[i] = Vector3f{0, 0, 0};
            m.ps.rotationalSpeed[i] = 0.0f;
        }
        m.rotation.Update(m.ro, m.state, m.ps, 0, kMotionBenchCount);
        m.velocity.Update(m.ro, m.state, m.ps, 0, kMotionBenchCount);
        m.force.Update(m.ro, m.state, m.ps, 0, kMotionBenchCount, kMotionBenchStep);
        m.wind.Update(m.ro, m.state, m.ps, 0, kMotionBenchCount, kMotionBenchStep);
        m.clamp.Update(m.ro, m.state, m.ps, 0, kMotionBenchCount);
        benchmark::DoNotOptimize(m.ps.velocity[kMotionBenchCount - 1]);
    }
}

struct PlainMotionParticle
{
    Vector3f velocity, animatedVelocity;
    float rotationalSpeed;
};

void BM_PlainMotionLoops(benchmark::State& bench)
{
    std::vector<PlainMotionParticle> particles(kMotionBenchCount);
    for (uint32_t i = 0; i < kMotionBenchCount; ++i)
        particles[i] = {MotionBenchVelocity(i), Vector3f{0, 0, 0}, 0.0f};
    const Matrix4x4f emitter = MotionBenchEmitter();
    const Vector3f drift = emitter.MultiplyVector3(Vector3f{0.5f, 1.0f, 0.0f});
    const Vector3f push = Vector3f{0.0f, 2.0f, 0.0f} * kMotionBenchStep + Vector3f{-1, 0, 0} * (0.8f * kMotionBenchStep);
    for (auto _ : bench)
    {
        for (PlainMotionParticle& p : particles)
        {
            p.animatedVelocity = drift;
            p.rotationalSpeed = 1.5f;
            p.velocity += push;
            const Vector3f v = p.velocity + p.animatedVelocity;
            float s = Magnitude(v);
            const Vector3f u = s > 0.00001f ? v / s : Vector3f{0, 0, 0};
            if (s > 6.0f)
                s = 0.5f * s + 0.5f * 6.0f;
            p.velocity = u * s - p.animatedVelocity;
        }
        benchmark::DoNotOptimize(particles.back().velocity);
    }
}
} // namespace

BENCHMARK(BM_MotionModules);
BENCHMARK(BM_PlainMotionLoops);
