#include "MonoBenchmarkRuntime.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingMethod.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
// Calls made by one run of each managed loop.
constexpr int kCallsPerRun = 1000;

ScriptingObjectPtr Calls()
{
    static ScriptingObjectPtr calls = [] {
        StartBenchmarkScriptRuntime();
        MonoClass* klass = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "EventCalls");
        ScriptingObjectPtr object = ScriptingObjectNew(klass);
        mono_runtime_object_init(object);
        ScriptingGCHandleNew(object); // pinned for the whole run
        return object;
    }();
    return calls;
}

// One run of a managed loop; a function of its own, so an instruction count can be limited to it
// (valgrind --tool=callgrind --toggle-collect='*RunManagedLoop*').
__attribute__((noinline)) ScriptingObjectPtr RunManagedLoop(ScriptingMethodPtr method, ScriptingObjectPtr calls)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = calls;
    return invocation.Invoke();
}

// One iteration is a thousand invocations of an event of four listeners, or a thousand rounds of
// the same four listeners called directly as delegates. A first run outside the timing compiles
// the loop and what it calls.
void RunLoop(benchmark::State& state, const char* loop)
{
    ScriptingObjectPtr calls = Calls();
    ScriptingMethodPtr method = GetScriptingHost().methods.GetMethod(ScriptingObjectGetClass(calls), loop);
    RunManagedLoop(method, calls);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunManagedLoop(method, calls));
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

void BM_IntEventOfFourListeners(benchmark::State& state) { RunLoop(state, "IntEvent"); }
void BM_FourIntDelegateCalls(benchmark::State& state) { RunLoop(state, "IntDelegates"); }
void BM_StringEventOfFourListeners(benchmark::State& state) { RunLoop(state, "TextEvent"); }
void BM_FourStringDelegateCalls(benchmark::State& state) { RunLoop(state, "TextDelegates"); }
void BM_IntStringEventOfFourListeners(benchmark::State& state) { RunLoop(state, "PairEvent"); }
void BM_FourIntStringDelegateCalls(benchmark::State& state) { RunLoop(state, "PairDelegates"); }
void BM_FourArgumentEventOfFourListeners(benchmark::State& state) { RunLoop(state, "FourEvent"); }
void BM_FourFourArgumentDelegateCalls(benchmark::State& state) { RunLoop(state, "FourDelegates"); }
BENCHMARK(BM_IntEventOfFourListeners);
BENCHMARK(BM_FourIntDelegateCalls);
BENCHMARK(BM_StringEventOfFourListeners);
BENCHMARK(BM_FourStringDelegateCalls);
BENCHMARK(BM_IntStringEventOfFourListeners);
BENCHMARK(BM_FourIntStringDelegateCalls);
BENCHMARK(BM_FourArgumentEventOfFourListeners);
BENCHMARK(BM_FourFourArgumentDelegateCalls);
}
