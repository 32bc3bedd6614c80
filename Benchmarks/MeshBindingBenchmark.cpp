// A script's rebuild of a 10,000-vertex mesh (a 100 x 100 grid): positions, first texture
// coordinates and triangles set. From C# it goes through the bindings (the readable checks, the
// managed arrays' storage handed to the engine in place); the baseline calls the same engine
// setters from C++ with the same values from buffers it keeps.
#include "BenchmarkScriptScene.h"

#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Meshes/Mesh.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>

#include <cstdint>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Mesh);

namespace
{
const int kGridSide = 100;

struct MeshFixture
{
    Mesh* mesh = nullptr;
    ScriptingObjectPtr wrapper = nullptr;
    ScriptingClassPtr loops = nullptr;
    // The grid the C# side builds as well: vertex (x, y) at (x, y, 0) with uv (x, y) / 99.
    std::vector<Vector3f> vertices;
    std::vector<Vector2f> uv;
    std::vector<int32_t> triangles;
};

void RegisterMeshBindingBenchmarkClasses()
{
    RegisterClass_Mesh();
}

const MeshFixture* Setup()
{
    static MeshFixture* fixture = []() -> MeshFixture* {
        StartBenchmarkScriptScene({&RegisterMeshBindingBenchmarkClasses});
        static MeshFixture f;
        const float last = float(kGridSide - 1);
        for (int y = 0; y < kGridSide; ++y)
            for (int x = 0; x < kGridSide; ++x)
            {
                f.vertices.push_back(Vector3f{float(x), float(y), 0.0f});
                f.uv.push_back(Vector2f{float(x) / last, float(y) / last});
            }
        for (int y = 0; y + 1 < kGridSide; ++y)
            for (int x = 0; x + 1 < kGridSide; ++x)
            {
                const int corner = y * kGridSide + x;
                for (int index : {corner, corner + kGridSide, corner + 1, corner + 1, corner + kGridSide, corner + kGridSide + 1})
                    f.triangles.push_back(index);
            }
        f.mesh = CreateObjectFromCode<Mesh>();
        f.wrapper = ObjectToScriptingObject(f.mesh);
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "MeshChannelLoops");
        if (f.wrapper == nullptr || f.loops == nullptr)
            return nullptr;
        ScriptingInvocation prepare(f.loops, "Prepare");
        prepare.Arguments().AddInt(kGridSide);
        prepare.Invoke();
        return &f;
    }();
    return fixture;
}

void BM_ScriptSetsMeshChannels_EngineVsEngine(benchmark::State& state)
{
    const MeshFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    for (auto _ : state)
    {
        ScriptingInvocation round(f->loops, "SetChannels");
        round.Arguments().AddObject(f->wrapper);
        benchmark::DoNotOptimize(round.Invoke());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kGridSide * kGridSide);
}
BENCHMARK(BM_ScriptSetsMeshChannels_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EngineSetsMeshChannels(benchmark::State& state)
{
    const MeshFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    for (auto _ : state)
    {
        f->mesh->SetVertices(f->vertices.data(), uint32_t(f->vertices.size()));
        f->mesh->SetUv(0, f->uv.data(), uint32_t(f->uv.size()));
        f->mesh->SetIndicesFromScript(f->triangles.data(), uint32_t(f->triangles.size()), 0, kTopologyTriangles);
        f->mesh->SetSubMeshCount(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kGridSide * kGridSide);
}
BENCHMARK(BM_EngineSetsMeshChannels)->Unit(benchmark::kMicrosecond);
} // namespace
