#pragma once
// The script runtime of the script-host benchmarks: the benchmark data folder with its script
// assemblies from index 2 (the Mono benchmark's unless others are named); the program ends when it
// cannot start.
#include "Mono/MonoRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline void StartBenchmarkScriptRuntime(const std::vector<std::string>& assemblies = {"MonoBenchmarkScripts.dll"})
{
    if (!StartScriptingRuntime(ORBEL_MONO_BENCH_DATA, assemblies))
    {
        std::fprintf(stderr, "mono intialization failed\n");
        std::exit(1);
    }
}
