#pragma once
// The script runtime of the script-host benchmarks: the benchmark data folder with its script
// assembly at index 2; the program ends when it cannot start.
#include "Mono/MonoRuntime.h"

#include <cstdio>
#include <cstdlib>

inline void StartBenchmarkScriptRuntime()
{
    if (!StartScriptingRuntime(ORBEL_MONO_BENCH_DATA, {"MonoBenchmarkScripts.dll"}))
    {
        std::fprintf(stderr, "mono intialization failed\n");
        std::exit(1);
    }
}
