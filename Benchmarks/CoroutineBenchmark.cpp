/*
 * Times one frame of 10,000 coroutines that yield null, once through the engine's delayed-call
 * manager and once as bare runtime invokes on a second set of enumerators. Both benchmarks share
 * the fixture that Setup builds on first use, so whichever runs first pays for it outside its
 * timed loop. The engine run moves a hand-driven clock, updates the time manager and then runs the
 * delayed calls, in that order.
 */
#include "BenchmarkScriptScene.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingMethod.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <vector>

namespace
{
constexpr int kCoroutineCount = 10000;

// Simulated seconds. Frames advance by a fixed step here, so the coroutines' time does not depend
// on how fast the machine runs.
double gNow = 10.0;
double Clock()
{
    return gNow;
}

// Ten thousand game objects, each with a script behaviour running one coroutine that yields null
// every frame; a second set of the same enumerators for the raw loop.
struct Fixture
{
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    // The vector is native memory the collector does not scan, so the enumerators are held by GC
    // handles rather than by plain pointers.
    std::vector<ScriptingGCHandle> rawEnumerators;
    MonoMethod* moveNext = nullptr;
    MonoMethod* current = nullptr;
};

Fixture& Setup()
{
    // The initialiser runs once per process. Repeated benchmark calls get the same coroutines back
    // instead of adding another 10,000.
    static Fixture fixture = [] {
        Fixture f;
        SetTimeSinceStartupSource(&Clock);
        StartBenchmarkScriptScene({&RegisterClass_TimeManager, &RegisterClass_DelayedCallManager});
        f.time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        f.calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, f.time);
        SetManagerInContext(kDelayedCallManagerIndex, f.calls);
        f.time->Update();
        f.time->Update();
        ScriptingHost& host = GetScriptingHost();
        MonoClass* klass = mono_class_from_name(host.assemblies.GetImage(2), "MonoBenchmarks", "Spinner");
        ScriptingMethodPtr spin = host.methods.GetMethod(klass, "Spin");
        for (int i = 0; i < kCoroutineCount; ++i)
        {
            MonoBehaviour* behaviour = AddBenchmarkBehaviour(klass);
            MonoObject* exception = nullptr;
            MonoObject* enumerator = mono_runtime_invoke(spin->monoMethod, behaviour->GetInstance(), nullptr, &exception);
            if (enumerator == nullptr || behaviour->CreateCoroutine(enumerator, spin) == nullptr)
            {
                std::fprintf(stderr, "coroutine could not be started\n");
                std::exit(1);
            }
            // A separate invoke gives the raw loop its own enumerator, so stepping it does not
            // advance the coroutine the engine is running.
            MonoObject* raw = mono_runtime_invoke(spin->monoMethod, behaviour->GetInstance(), nullptr, &exception);
            f.rawEnumerators.push_back(ScriptingGCHandleNew(raw));
        }
        MonoObject* sample = ScriptingGCHandleGetTarget(f.rawEnumerators[0]);
        // mono_runtime_invoke does no virtual dispatch, so the interface methods are resolved to
        // the enumerator's own implementations here. One sample serves for the whole set because
        // each enumerator comes from the same Spin method.
        f.moveNext = mono_object_get_virtual_method(sample, host.common.Method(kCommonIEnumeratorMoveNext)->monoMethod);
        f.current = mono_object_get_virtual_method(sample, host.common.Method(kCommonIEnumeratorGetCurrent)->monoMethod);
        return f;
    }();
    return fixture;
}

void ReportPerStep(benchmark::State& state)
{
    // An inverted rate is elapsed time divided by steps: a frame of 2 ms over 10,000 coroutines
    // reports 200 ns.
    state.counters["per_step"] = benchmark::Counter(double(state.iterations()) * kCoroutineCount,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame: the time steps and the after-update pass continues every coroutine once (MoveNext,
// Current, and its next step scheduled for the following frame).
void BM_CoroutinesYieldingNullFrame(benchmark::State& state)
{
    Fixture& f = Setup();
    for (auto _ : state)
    {
        gNow += 0.02;
        f.time->Update();
        f.calls->Update(kRunDynamicFrameRate);
    }
    // A coroutine that yielded null must have exactly one call waiting for the next frame, so
    // another total makes the timing meaningless.
    if (f.calls->GetPendingCallCount() != kCoroutineCount)
        state.SkipWithError("coroutines were lost");
    ReportPerStep(state);
}
BENCHMARK(BM_CoroutinesYieldingNullFrame)->Unit(benchmark::kMicrosecond);

// The same enumerators stepped by the runtime's own invoke of MoveNext and Current, nothing else.
void BM_RawRuntimeInvokeMoveNextCurrentFrame(benchmark::State& state)
{
    const Fixture& f = Setup();
    for (auto _ : state)
    {
        for (ScriptingGCHandle handle : f.rawEnumerators)
        {
            MonoObject* enumerator = ScriptingGCHandleGetTarget(handle);
            MonoObject* exception = nullptr;
            benchmark::DoNotOptimize(mono_runtime_invoke(f.moveNext, enumerator, nullptr, &exception));
            benchmark::DoNotOptimize(mono_runtime_invoke(f.current, enumerator, nullptr, &exception));
        }
    }
    ReportPerStep(state);
}
BENCHMARK(BM_RawRuntimeInvokeMoveNextCurrentFrame)->Unit(benchmark::kMicrosecond);
}
