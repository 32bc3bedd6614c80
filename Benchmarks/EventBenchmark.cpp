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

// One iteration is a thousand invocations of an event of four listeners, or a thousand rounds of
// the same four listeners called directly as delegates.
void RunLoop(benchmark::State& state, const char* loop)
{
    ScriptingObjectPtr calls = Calls();
    ScriptingMethodPtr method = GetScriptingHost().methods.GetMethod(ScriptingObjectGetClass(calls), loop);
    for (auto _ : state)
    {
        ScriptingInvocationNoArgs invocation(method);
        invocation.object = calls;
        benchmark::DoNotOptimize(invocation.Invoke());
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

void BM_IntEventOfFourListeners(benchmark::State& state) { RunLoop(state, "IntEvent"); }
void BM_FourIntDelegateCalls(benchmark::State& state) { RunLoop(state, "IntDelegates"); }
void BM_StringEventOfFourListeners(benchmark::State& state) { RunLoop(state, "TextEvent"); }
void BM_FourStringDelegateCalls(benchmark::State& state) { RunLoop(state, "TextDelegates"); }
BENCHMARK(BM_IntEventOfFourListeners);
BENCHMARK(BM_FourIntDelegateCalls);
BENCHMARK(BM_StringEventOfFourListeners);
BENCHMARK(BM_FourStringDelegateCalls);
}
