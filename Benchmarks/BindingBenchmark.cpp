/*
 * Times calls from script code into native code, with the loop over the calls inside a managed
 * method, so that entering the runtime is paid once per 100,000 calls. Setup builds the script
 * scene on first use and keeps one behaviour instance and two method handles, which both
 * benchmarks share. Run invokes the chosen method on that instance and turns the total into a time
 * per call.
 */
#include "BenchmarkScriptScene.h"

#include "Mono/ScriptingInvocation.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

namespace
{
constexpr int kCallsPerRun = 100000;

bool RawEmpty(MonoObject*)
{
    return true;
}

// One script behaviour whose managed loops make the calls.
struct Fixture
{
    ScriptingObjectPtr instance = nullptr;
    ScriptingMethodPtr readEnabled = nullptr;
    ScriptingMethodPtr callRawEmpty = nullptr;
};

const Fixture& Setup()
{
    static Fixture fixture = [] {
        Fixture f;
        StartBenchmarkScriptScene();
        // The string has to match the managed namespace, class and method, and the registration
        // has to come before the script first calls it.
        mono_add_internal_call("MonoBenchmarks.EnabledReader::RawEmpty", reinterpret_cast<const void*>(&RawEmpty));
        ScriptingHost& host = GetScriptingHost();
        MonoClass* klass = mono_class_from_name(host.assemblies.GetImage(2), "MonoBenchmarks", "EnabledReader");
        f.instance = AddBenchmarkBehaviour(klass)->GetInstance();
        f.readEnabled = host.methods.GetMethod(klass, "ReadEnabled");
        f.callRawEmpty = host.methods.GetMethod(klass, "CallRawEmpty");
        return f;
    }();
    return fixture;
}

void Run(benchmark::State& state, ScriptingMethodPtr method)
{
    const Fixture& f = Setup();
    for (auto _ : state)
    {
        ScriptingInvocation invocation(method);
        invocation.object = f.instance;
        invocation.Arguments().AddInt(kCallsPerRun);
        benchmark::DoNotOptimize(invocation.Invoke());
    }
    // An inverted rate is seconds per call: 10 iterations in 0.02 s are 1,000,000 calls, or 20 ns
    // each.
    state.counters["per_call"] = benchmark::Counter(double(state.iterations()) * kCallsPerRun,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScriptReadsBehaviourEnabled(benchmark::State& state)
{
    Run(state, Setup().readEnabled);
}
BENCHMARK(BM_ScriptReadsBehaviourEnabled)->Unit(benchmark::kMicrosecond);

void BM_ScriptCallsEmptyRawInternalCall(benchmark::State& state)
{
    Run(state, Setup().callRawEmpty);
}
BENCHMARK(BM_ScriptCallsEmptyRawInternalCall)->Unit(benchmark::kMicrosecond);
}
