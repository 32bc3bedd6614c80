/*
 * Times calls from native code into managed methods, and walks over a large managed object graph.
 * Setup starts the script runtime once and looks up the target object and its empty methods, which
 * the call benchmarks then invoke through the host's invocation types or straight through Mono.
 * The graph benchmarks go through LivenessMethod, which calls Setup first and builds the graph
 * once, so both walks see the same objects. Their managed methods return a marker count, which is
 * checked after the loop.
 */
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
struct Fixture
{
    ScriptingObjectPtr target = nullptr;
    ScriptingMethodPtr empty = nullptr;
    ScriptingMethodPtr emptyStatic = nullptr;
};

const Fixture& Setup()
{
    static Fixture fixture = [] {
        Fixture f;
        StartBenchmarkScriptRuntime();
        ScriptingHost& host = GetScriptingHost();
        // Image 2 is the first script assembly, here the benchmark's own.
        MonoClass* klass = mono_class_from_name(host.assemblies.GetImage(2), "MonoBenchmarks", "Target");
        f.target = ScriptingObjectNew(klass);
        ScriptingGCHandleNew(f.target); // pinned for the whole run
        f.empty = host.methods.GetMethod(klass, "Empty");
        f.emptyStatic = host.methods.GetMethod(klass, "EmptyStatic");
        return f;
    }();
    return fixture;
}

// One callback call as the engine makes it: an invocation of a parameterless instance method.
void BM_HostCallEmptyMethod(benchmark::State& state)
{
    const Fixture& f = Setup();
    for (auto _ : state)
    {
        ScriptingInvocationNoArgs invocation(f.empty);
        invocation.object = f.target;
        benchmark::DoNotOptimize(invocation.Invoke());
    }
}
BENCHMARK(BM_HostCallEmptyMethod);

// Uses the general invocation type, which can carry an argument list, but adds no arguments to it.
// The method is static, so no object is set.
void BM_HostCallEmptyStaticWithArguments(benchmark::State& state)
{
    const Fixture& f = Setup();
    for (auto _ : state)
    {
        ScriptingInvocation invocation(f.emptyStatic);
        benchmark::DoNotOptimize(invocation.Invoke());
    }
}
BENCHMARK(BM_HostCallEmptyStaticWithArguments);

// The baseline for the instance call: the same method and object handed straight to Mono, without
// an invocation object. Given the exception pointer, Mono stores a managed exception there instead
// of letting it propagate.
void BM_RawRuntimeInvokeEmptyMethod(benchmark::State& state)
{
    const Fixture& f = Setup();
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(f.empty->monoMethod, f.target, nullptr, &exception));
    }
}
BENCHMARK(BM_RawRuntimeInvokeEmptyMethod);
}

namespace
{
// The liveness walk of the unused-asset collection over 100,000 managed objects held by one
// static field, beside a plain reflection traversal of the same graph.
ScriptingMethodPtr LivenessMethod(const char* name)
{
    Setup();
    ScriptingHost& host = GetScriptingHost();
    // Built on the first request for either method, so the cost of Build stays outside the timed
    // loops.
    static MonoClass* graph = [] {
        MonoClass* klass = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "LivenessGraph");
        ScriptingInvocation build(GetScriptingHost().methods.GetMethod(klass, "Build"));
        // This size must agree with the item count and the 10,000 markers expected in
        // RunLivenessMethod.
        build.Arguments().AddInt(100000);
        build.Invoke();
        return klass;
    }();
    return host.methods.GetMethod(graph, name);
}

void RunLivenessMethod(benchmark::State& state, const char* name)
{
    ScriptingMethodPtr method = LivenessMethod(name);
    int found = 0;
    for (auto _ : state)
    {
        ScriptingInvocationNoArgs invocation(method);
        ScriptingObjectPtr result = invocation.Invoke();
        // The method returns a boxed int. A null result becomes -1, which fails the marker check
        // below.
        found = result ? *static_cast<int*>(mono_object_unbox(result)) : -1;
    }
    if (found != 10000)
        state.SkipWithError("the walk did not find the 10,000 markers");
    state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_LivenessWalk100000Objects(benchmark::State& state)
{
    RunLivenessMethod(state, "Walk");
}
BENCHMARK(BM_LivenessWalk100000Objects)->Unit(benchmark::kMillisecond);

void BM_PlainReflectionTraversal100000Objects(benchmark::State& state)
{
    RunLivenessMethod(state, "PlainTraversal");
}
BENCHMARK(BM_PlainReflectionTraversal100000Objects)->Unit(benchmark::kMillisecond);
} // namespace
