// The quad cache's per-pixel meshes for a 960 x 640 grid (57 meshes of up to 10,833 quads), built
// afresh each iteration after destroying the previous set, beside a plain script loop filling the
// same arrays into the same meshes.
#include "BenchmarkScriptScene.h"

#include "Meshes/Mesh.h"
#include "Mono/ScriptingInvocation.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
const int kWidth = 960;
const int kHeight = 640;
const int kMeshes = 57;

void RegisterGridBenchmarkClasses()
{
    RegisterClass_Mesh();
}

ScriptingClassPtr GridLoops()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        StartBenchmarkScriptScene({&RegisterGridBenchmarkClasses}, {"ScriptUtilities.dll", "PointGridMeshBenchmarkScripts.dll"});
        return mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "PointGridBenchmarks", "PointGridLoops");
    }();
    return loops;
}

int Build(ScriptingClassPtr loops, const char* method)
{
    ScriptingInvocation call(loops, method);
    call.Arguments().AddInt(kWidth);
    call.Arguments().AddInt(kHeight);
    ScriptingObjectPtr result = call.Invoke();
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

void RunGrid(benchmark::State& state, const char* method)
{
    ScriptingClassPtr loops = GridLoops();
    if (loops == nullptr || Build(loops, method) != kMeshes)
    {
        state.SkipWithError("the benchmark's scripts could not be loaded or built the wrong meshes");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Build(loops, method));
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_QuadMeshCacheBuild960x640(benchmark::State& state)
{
    RunGrid(state, "BuildCached");
}
BENCHMARK(BM_QuadMeshCacheBuild960x640)->Unit(benchmark::kMillisecond);

// The baseline: the same arrays filled by a plain loop into the same meshes.
void BM_PointGridPlainLoop960x640(benchmark::State& state)
{
    RunGrid(state, "BuildPlain");
}
BENCHMARK(BM_PointGridPlainLoop960x640)->Unit(benchmark::kMillisecond);
} // namespace
