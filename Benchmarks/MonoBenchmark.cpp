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
