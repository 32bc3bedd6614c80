// A script's round trip of 10,000 particles: SetParticles of records it keeps, then GetParticles
// into a second array. From C# it goes through the bindings (the wait for the update jobs, the
// managed arrays' storage handed to the system in place, the lifetimes clamped in the caller's
// array); the baseline copies the same records into the system's storage and back from C++.
#include "BenchmarkScriptScene.h"

#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticlesModule.h"
#include "Renderers/Renderer.h"
#include "Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>

#include <cstdint>
#include <vector>

namespace
{
const int kRecordCount = 10000;

struct ParticleRecordFixture
{
    ParticleSystem* system = nullptr;
    ScriptingObjectPtr wrapper = nullptr;
    ScriptingClassPtr loops = nullptr;
    // The records the C# side builds as well: particle i at (i mod 100, i div 100, 0), moving up.
    std::vector<ParticleSystemParticle> records;
    std::vector<ParticleSystemParticle> read;
};

void RegisterParticleBindingBenchmarkClasses()
{
    RegisterClass_Transform();
    RegisterClass_Renderer();
    RegisterParticlesClasses();
}

const ParticleRecordFixture* Setup()
{
    static ParticleRecordFixture* fixture = []() -> ParticleRecordFixture* {
        StartBenchmarkScriptScene({&RegisterParticleBindingBenchmarkClasses});
        static ParticleRecordFixture f;
        for (int i = 0; i < kRecordCount; ++i)
        {
            ParticleSystemParticle p{};
            p.position = Vector3f{float(i % 100), float(i / 100), 0.0f};
            p.velocity = Vector3f{0.0f, 1.0f, 0.0f};
            p.size = 1.0f;
            p.color = ColorRGBA32{255, 255, 255, 255};
            p.randomSeed = uint32_t(i);
            p.lifetime = p.startLifetime = 5.0f;
            f.records.push_back(p);
        }
        f.read.resize(f.records.size());
        const char* components[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& gameObject = CreateGameObject("Records", components);
        f.system = gameObject.GetComponent<ParticleSystem>();
        f.system->SetEnableEmission(false);
        f.system->Pause();
        f.wrapper = ObjectToScriptingObject(f.system);
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "ParticleRecordLoops");
        if (f.system == nullptr || f.wrapper == nullptr || f.loops == nullptr)
            return nullptr;
        ScriptingInvocation prepare(f.loops, "Prepare");
        prepare.Arguments().AddInt(kRecordCount);
        prepare.Invoke();
        return &f;
    }();
    return fixture;
}

void BM_ScriptSetsAndGetsParticles_EngineVsEngine(benchmark::State& state)
{
    const ParticleRecordFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    for (auto _ : state)
    {
        ScriptingInvocation round(f->loops, "RoundTrip");
        round.Arguments().AddObject(f->wrapper);
        benchmark::DoNotOptimize(round.Invoke());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordCount);
}
BENCHMARK(BM_ScriptSetsAndGetsParticles_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EngineSetsAndGetsParticles(benchmark::State& state)
{
    ParticleRecordFixture* f = const_cast<ParticleRecordFixture*>(Setup());
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    for (auto _ : state)
    {
        f->system->SetParticles(f->records.data(), kRecordCount, kRecordCount);
        benchmark::DoNotOptimize(f->system->GetParticles(f->read.data(), kRecordCount));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordCount);
}
BENCHMARK(BM_EngineSetsAndGetsParticles)->Unit(benchmark::kMicrosecond);
} // namespace
