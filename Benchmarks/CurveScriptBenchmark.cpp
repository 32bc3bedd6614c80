// Evaluating a float curve from script code: 10,000 AnimationCurve.Evaluate calls in one managed
// loop over the curve's range, beside the same evaluations of the engine's curve in C++.
#include "Foundation/Animation/AnimationCurve.h"
#include "Mono/MonoRuntime.h"
#include "Mono/ScriptingHost.h"
#include "ScriptLoopBenchmark.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <cstdlib>

namespace
{
const int kEvaluations = 10000;

MonoMethod* ScriptEvaluateLoop()
{
    // The initialiser runs once, on the first call, so the runtime starts and Setup runs a single
    // time; later calls return the stored method. Every failure exits the process, so callers
    // never get null.
    static MonoMethod* method = [] {
        if (!StartScriptingRuntime(ORBEL_CURVE_BENCH_DATA, {"CurveBenchmarkScripts.dll"}))
        {
            std::fprintf(stderr, "mono intialization failed\n");
            std::exit(1);
        }
        MonoClass* klass = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "CurveBenchmarks", "CurveLoop");
        // A missing class leaves both methods null, so the check below covers it too.
        MonoMethod* setup = klass ? mono_class_get_method_from_name(klass, "Setup", 0) : nullptr;
        MonoMethod* evaluate = klass ? mono_class_get_method_from_name(klass, "Evaluate", 1) : nullptr;
        MonoObject* exception = nullptr;
        // Short-circuiting invokes Setup only once both methods are found; the comma then discards
        // its result and tests the exception it stored.
        if (setup == nullptr || evaluate == nullptr || (mono_runtime_invoke(setup, nullptr, nullptr, &exception), exception))
        {
            std::fprintf(stderr, "benchmark script class missing or its set-up threw\n");
            std::exit(1);
        }
        return evaluate;
    }();
    return method;
}

void BM_ScriptCurveEvaluate10000_EngineVsEngine(benchmark::State& state)
{
    RunScriptLoop(state, ScriptEvaluateLoop(), kEvaluations);
}
BENCHMARK(BM_ScriptCurveEvaluate10000_EngineVsEngine)->Unit(benchmark::kMicrosecond);

// The raw baseline: the same keys and times, evaluated by the engine's curve directly.
void BM_NativeCurveEvaluate10000(benchmark::State& state)
{
    // Built before the timed loop, so adding keys is not measured.
    AnimationCurve curve;
    const float keys[][2] = {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.5f}, {1.0f, 2.0f}};
    for (const auto& key : keys)
        curve.AddKey(AnimationCurve::Key(key[0], key[1]));
    // Times run from 0 to about 0.9999: i = 2500 lands at about 0.25, the second key, and the last
    // key's time of 1 is not reached.
    const float step = 1.0f / kEvaluations;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kEvaluations; ++i)
            sum += curve.Evaluate(float(i) * step);
        // Consuming the sum keeps the evaluations from being optimised away, with one barrier per
        // pass instead of one per call.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_NativeCurveEvaluate10000)->Unit(benchmark::kMicrosecond);
}
