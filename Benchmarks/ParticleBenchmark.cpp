// One 0.02 s frame of 10,000 live particles (none dying, no emission, no gravity) through the
// particle system component's update: the initial module's step, aging and death, integration
// and the bounds. Beside it the same work as one plain loop over arrays of structures: aging with
// the death test, the animated velocity cleared, the position moved and the box grown. The ratio
// is the cost of the component's structure of arrays and its passes.
#include <benchmark/benchmark.h>

#include "SceneBenchmarkRuntime.h"

#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Renderers/Renderer.h"

#include <algorithm>
#include <vector>

namespace
{
const int kParticleBenchCount = 10000;
const float kParticleBenchStep = 0.02f;

Vector3f BenchVelocity(int i)
{
    return Vector3f{float(i % 7) - 3.0f, float(i % 5), float(i % 3) - 1.0f};
}

struct ParticleBenchFixture
{
    SceneBenchmarkRuntime runtime{&RegisterClass_Renderer, &RegisterClass_ParticleSystem, &RegisterClass_ParticleSystemRenderer};
    ParticleSystem* system = nullptr;

    ParticleBenchFixture()
    {
        const char* components[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& gameObject = CreateGameObject("Particles", components);
        system = gameObject.GetComponent<ParticleSystem>();
        system->SetEnableEmission(false);
        system->GetInitialModule().maxNumParticles = kParticleBenchCount;
        std::vector<ParticleSystemParticle> particles(kParticleBenchCount);
        for (int i = 0; i < kParticleBenchCount; ++i)
        {
            ParticleSystemParticle& p = particles[size_t(i)];
            p = ParticleSystemParticle{};
            p.position = Vector3f{float(i % 100), float(i / 100), 0.0f};
            p.velocity = BenchVelocity(i);
            p.size = 1.0f;
            p.lifetime = p.startLifetime = 1e6f;
        }
        system->SetParticles(particles.data(), kParticleBenchCount, -1);
        system->Play();
    }
};

void BM_ComponentUpdate(benchmark::State& state)
{
    ParticleBenchFixture fixture;
    for (auto _ : state)
    {
        fixture.system->Update(kParticleBenchStep, kParticleUpdateNormal, false, 0);
        benchmark::DoNotOptimize(fixture.system->GetState().minMaxAABBMax);
    }
    state.counters["particles"] = fixture.system->GetParticleCount();
}

struct PlainParticle
{
    Vector3f position, velocity, animatedVelocity;
    float lifetime;
};

void BM_PlainArrayUpdate(benchmark::State& state)
{
    std::vector<PlainParticle> particles(kParticleBenchCount);
    for (int i = 0; i < kParticleBenchCount; ++i)
        particles[size_t(i)] = {Vector3f{float(i % 100), float(i / 100), 0.0f}, BenchVelocity(i), Vector3f{0, 0, 0}, 1e6f};
    for (auto _ : state)
    {
        Vector3f lo = particles[0].position, hi = lo;
        for (size_t i = 0; i < particles.size();)
        {
            PlainParticle& p = particles[i];
            p.animatedVelocity = Vector3f{0, 0, 0};
            p.lifetime -= kParticleBenchStep;
            if (p.lifetime < 0.0f)
            {
                p = particles.back();
                particles.pop_back();
                continue;
            }
            p.position += (p.velocity + p.animatedVelocity) * kParticleBenchStep;
            lo = Vector3f{std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
            hi = Vector3f{std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
            ++i;
        }
        benchmark::DoNotOptimize(hi);
        benchmark::DoNotOptimize(lo);
    }
    state.counters["particles"] = double(particles.size());
}
} // namespace

BENCHMARK(BM_ComponentUpdate);
BENCHMARK(BM_PlainArrayUpdate);
