#include "BenchmarkScriptScene.h"

#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingMethod.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <vector>

namespace
{
constexpr int kBehaviourCount = 10000;

// Ten thousand game objects, each with one script behaviour whose only callback is an empty Update.
struct Fixture
{
    std::vector<ScriptingObjectPtr> instances;
    ScriptingMethodPtr update = nullptr;
};

const Fixture& Setup()
{
    static Fixture fixture = [] {
        Fixture f;
        StartBenchmarkScriptScene();
        MonoClass* klass = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "EmptyUpdate");
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            MonoBehaviour* behaviour = AddBenchmarkBehaviour(klass);
            f.instances.push_back(behaviour->GetInstance());
            f.update = behaviour->GetMethod(kSlotUpdate);
        }
        GetBehaviourManager().Update(); // first starts and list integration out of the way
        return f;
    }();
    return fixture;
}

void ReportPerCall(benchmark::State& state)
{
    state.counters["per_call"] = benchmark::Counter(double(state.iterations()) * kBehaviourCount,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame's update pass over every script behaviour, as the player loop runs it.
void BM_BehaviourManagerUpdateFrame(benchmark::State& state)
{
    Setup();
    for (auto _ : state)
        GetBehaviourManager().Update();
    ReportPerCall(state);
}
BENCHMARK(BM_BehaviourManagerUpdateFrame)->Unit(benchmark::kMicrosecond);

// The same ten thousand Update methods called through the runtime's own invoke, no engine around.
void BM_RawRuntimeInvokeUpdateFrame(benchmark::State& state)
{
    const Fixture& f = Setup();
    for (auto _ : state)
    {
        for (ScriptingObjectPtr instance : f.instances)
        {
            MonoObject* exception = nullptr;
            benchmark::DoNotOptimize(mono_runtime_invoke(f.update->monoMethod, instance, nullptr, &exception));
        }
    }
    ReportPerCall(state);
}
BENCHMARK(BM_RawRuntimeInvokeUpdateFrame)->Unit(benchmark::kMicrosecond);
}
