// One 0.02 s frame of an ellipsoid emitter at its limit of 16,250 particles (16,250 a second, one
// second of life: 325 born and 325 dying a frame, 15,925 drawn) with an animator (colour keys,
// damping, a constant and a random force, growth) and the renderer's billboard corners with a
// 2 x 2 texture sheet. Beside it the same work as plain loops over one array of structures: the
// births with the same draws, the aging, removal, colour blend, forces and bounds, and the
// corners. The ratio is the cost of the components' lookups, settings and general paths.
#include <benchmark/benchmark.h>

#include "SceneBenchmarkRuntime.h"

#include "LegacyParticles/EllipsoidParticleEmitter.h"
#include "LegacyParticles/ParticleAnimator.h"
#include "LegacyParticles/ParticleRenderer.h"

#include "Particles/ParticleRandom.h"
#include "Renderers/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const float kLegacyBenchStep = 0.02f;
const float kLegacyBenchRate = 16250.0f;

// A 2 x 2 sheet, frame 0 top left.
const Rectf kLegacyBenchFrames[4] = {{0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}};

LegacyParticleQuadSettings LegacyBenchQuadSettings()
{
    LegacyParticleQuadSettings s;
    s.modelView.SetIdentity();
    s.modelView.m_Data[14] = -20.0f; // everything in front of the camera
    s.sizeLimit = 0.25f;
    s.frames = kLegacyBenchFrames;
    s.frameCount = 4;
    return s;
}

struct LegacyBenchFixture
{
    SceneBenchmarkRuntime runtime{&RegisterClass_Renderer, &RegisterClass_ParticleEmitter, &RegisterClass_EllipsoidParticleEmitter,
                                  &RegisterClass_ParticleAnimator, &RegisterClass_ParticleRenderer};
    EllipsoidParticleEmitter* emitter = nullptr;

    LegacyBenchFixture()
    {
        const char* components[] = {"Transform", "EllipsoidParticleEmitter", "ParticleAnimator", nullptr};
        GameObject& gameObject = CreateGameObject("Sparks", components);
        emitter = gameObject.GetComponent<EllipsoidParticleEmitter>();
        emitter->m_MinEmission = emitter->m_MaxEmission = kLegacyBenchRate;
        emitter->m_MinEnergy = emitter->m_MaxEnergy = 1.0f;
        emitter->m_RndVelocity = Vector3f{1, 1, 1};
        ParticleAnimator& animator = *gameObject.GetComponent<ParticleAnimator>();
        animator.m_Damping = 0.5f;
        animator.m_Force = Vector3f{0, -9.81f, 0};
        animator.m_RndForce = Vector3f{1, 1, 1};
        animator.m_SizeGrow = 0.1f;
        // A second of frames fills the emitter to its limit.
        for (int i = 0; i < 60; ++i)
            emitter->UpdateParticleSystem(kLegacyBenchStep);
    }
};

void BM_LegacyComponents(benchmark::State& state)
{
    LegacyBenchFixture fixture;
    const LegacyParticleQuadSettings settings = LegacyBenchQuadSettings();
    std::vector<LegacyParticleVertex> out(4 * kMaxLegacyParticles);
    for (auto _ : state)
    {
        fixture.emitter->UpdateParticleSystem(kLegacyBenchStep);
        const ParticleArray& particles = fixture.emitter->GetParticles();
        BuildLegacyParticleQuads(particles.data(), particles.size(), settings, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = fixture.emitter->GetParticleCount();
}

struct PlainLegacyParticle
{
    Vector3f position, velocity;
    float size, rotation, angularVelocity, energy, startEnergy;
    ColorRGBA32 color;
};

// The births of one frame: inside the unit sphere, a random velocity inside the unit sphere,
// random angular velocity and size draws, as the ellipsoid emitter makes them.
void PlainBirths(std::vector<PlainLegacyParticle>& particles, ParticleRandom& random, float& carried)
{
    const float f = kLegacyBenchRate * kLegacyBenchStep + carried;
    uint32_t count = uint32_t(f);
    carried = f - float(count);
    count = std::min<uint32_t>(count, uint32_t(kMaxLegacyParticles) - uint32_t(particles.size()));
    const float twoPi = 6.2831855f;
    auto inSphere = [&random, twoPi]() {
        const float z = 1.0f - 2.0f * random.NextFloat();
        const float theta = (1.0f - random.NextFloat()) * twoPi;
        const float k = powf(random.NextFloat(), 0.33333334f);
        const float rho = std::sqrt(1.0f - z * z);
        return Vector3f{rho * std::cos(theta) * k, rho * std::sin(theta) * k, z * k};
    };
    for (uint32_t n = 0; n < count; ++n)
    {
        PlainLegacyParticle p{};
        p.startEnergy = 1.0f;
        random.NextFloat(); // the energy
        p.energy = 1.0f + kLegacyBenchStep + 0.001f;
        random.NextFloat(); // the moment in the frame
        random.NextFloat(); // the place on the emitter's path
        p.position = inSphere();
        p.velocity = inSphere();
        p.angularVelocity = (1.0f - 2.0f * random.NextFloat()) * 0.0f;
        p.color = ColorRGBA32{255, 255, 255, 255};
        const float b = random.NextFloat();
        p.size = 0.1f * b + 0.1f * (1.0f - b);
        particles.push_back(p);
    }
}

void BM_PlainLegacyLoops(benchmark::State& state)
{
    std::vector<PlainLegacyParticle> particles;
    particles.reserve(kMaxLegacyParticles);
    ParticleRandom births(3), forces(2);
    float carried = 0.0f;
    const ColorRGBA32 keys[5] = {{255, 255, 255, 10}, {255, 255, 255, 180}, {255, 255, 255, 255}, {255, 255, 255, 180}, {255, 255, 255, 10}};
    std::vector<LegacyParticleVertex> out(4 * kMaxLegacyParticles);
    const LegacyParticleQuadSettings settings = LegacyBenchQuadSettings();
    auto frame = [&]() {
        PlainBirths(particles, births, carried);
        const float dt = kLegacyBenchStep;
        const float keep = powf(0.5f, dt), grow = powf(1.1f, dt);
        const Vector3f force{0, -9.81f * dt, 0};
        const float rnd = dt;
        Vector3f lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (size_t i = 0; i < particles.size();)
        {
            PlainLegacyParticle& p = particles[i];
            p.energy -= dt;
            if (!(p.energy > 0.0f))
            {
                p = particles.back();
                particles.pop_back();
                continue;
            }
            float t = std::min(4.0f * p.energy / p.startEnergy, 3.99999f);
            const int k = int(t);
            const int w = int((t - float(k)) * 255.0f + 0.5f);
            const ColorRGBA32 c0 = keys[4 - k], c1 = keys[3 - k];
            auto blend = [w](int a, int b) { return uint8_t(a + (((b - a) * w) >> 8)); };
            p.color = ColorRGBA32{blend(c0.r, c1.r), blend(c0.g, c1.g), blend(c0.b, c1.b), blend(c0.a, c1.a)};
            const float r1 = forces.NextFloat(), r2 = forces.NextFloat(), r3 = forces.NextFloat();
            p.velocity = p.velocity * keep + force + Vector3f{rnd * (1 - 2 * r1), rnd * (1 - 2 * r2), rnd * (1 - 2 * r3)};
            p.position += p.velocity * dt;
            p.size *= grow;
            lo = Vector3f{std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
            hi = Vector3f{std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
            p.rotation += p.angularVelocity * dt;
            ++i;
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        // Billboards of rotation 0 with the sheet frame of their energy.
        LegacyParticleVertex* v = out.data();
        for (const PlainLegacyParticle& p : particles)
        {
            const Vector3f c = settings.modelView.MultiplyPoint3(p.position);
            const float h = std::min(p.size, -c.z * settings.sizeLimit) * 0.5f;
            const float life = std::max(0.0f, std::min(p.energy / p.startEnergy, 1.0f));
            const Rectf& f = kLegacyBenchFrames[int((1.0f - life) * 4.0f) % 4];
            const Vector3f corners[4] = {c + Vector3f{-h, h, 0}, c + Vector3f{h, h, 0}, c + Vector3f{h, -h, 0}, c + Vector3f{-h, -h, 0}};
            const float us[4] = {f.x, f.x + f.width, f.x + f.width, f.x}, vs[4] = {f.y + f.height, f.y + f.height, f.y, f.y};
            for (int k = 0; k < 4; ++k, ++v)
            {
                v->position = corners[k];
                v->normal = Vector3f{0, 0, 1};
                v->color = p.color;
                v->uv[0] = us[k];
                v->uv[1] = vs[k];
            }
        }
    };
    for (int i = 0; i < 60; ++i)
        frame();
    for (auto _ : state)
    {
        frame();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = double(particles.size());
}
} // namespace

BENCHMARK(BM_LegacyComponents);
BENCHMARK(BM_PlainLegacyLoops);
BENCHMARK_MAIN();
