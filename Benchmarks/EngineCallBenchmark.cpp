#include "BenchmarkScriptScene.h"

#include "Mono/ScriptingInvocation.h"
#include "Scene/TimeManager.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

namespace
{
constexpr int kCallsPerLoop = 10000;

void EmptyInternalCall()
{
}

// The script scene with a time manager; the script loops of the benchmark assembly.
ScriptingClassPtr Setup()
{
    static ScriptingClassPtr loops = [] {
        StartBenchmarkScriptScene({&RegisterClass_TimeManager});
        auto* time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, time);
        time->Update();
        mono_add_internal_call("MonoBenchmarks.EngineCallLoops::Empty", reinterpret_cast<const void*>(&EmptyInternalCall));
        return mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "EngineCallLoops");
    }();
    return loops;
}

void RunLoop(benchmark::State& state, const char* method)
{
    ScriptingClassPtr loops = Setup();
    for (auto _ : state)
    {
        ScriptingInvocation loop(loops, method);
        loop.Arguments().AddInt(kCallsPerLoop);
        benchmark::DoNotOptimize(loop.Invoke());
    }
    state.counters["per_call"] = benchmark::Counter(double(state.iterations()) * kCallsPerLoop,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Time.deltaTime read from C#: an internal call answering the time manager's value.
void BM_ScriptReadsDeltaTime(benchmark::State& state)
{
    RunLoop(state, "ReadDeltaTime");
}
BENCHMARK(BM_ScriptReadsDeltaTime)->Unit(benchmark::kMicrosecond);

// Random.Range(0, 100) from C#: the managed overload and the generator's draw.
void BM_ScriptDrawsRandomRange(benchmark::State& state)
{
    RunLoop(state, "DrawRange");
}
BENCHMARK(BM_ScriptDrawsRandomRange)->Unit(benchmark::kMicrosecond);

// The same loop calling an internal call that does nothing.
void BM_ScriptCallsEmptyInternalCall(benchmark::State& state)
{
    RunLoop(state, "CallEmpty");
}
BENCHMARK(BM_ScriptCallsEmptyInternalCall)->Unit(benchmark::kMicrosecond);
}
