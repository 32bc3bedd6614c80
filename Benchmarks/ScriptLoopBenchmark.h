#pragma once
// Runs a static managed loop method taking its iteration count, once per benchmark iteration;
// each run counts `count` items.
#include <benchmark/benchmark.h>

#include <mono/metadata/object.h>

inline void RunScriptLoop(benchmark::State& state, MonoMethod* method, int count)
{
    void* args[] = {&count};
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(method, nullptr, args, &exception));
        if (exception != nullptr)
        {
            state.SkipWithError("the script loop threw");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
