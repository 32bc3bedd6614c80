// A script steering agents and probing the mesh (an AI picking a new goal, a line-of-sight test):
// 1,000 destinations set on one agent and 1,000 rays cast over a strip of ten tiles. From C# each
// call goes through the binding (the wrapper converted to the agent, vectors and the hit record by
// reference); the baselines call NavMeshAgent::SetDestination and NavMesh::Raycast from C++ with
// the same points on the same agent and mesh.
#include "BenchmarkScriptScene.h"

#include "NavMeshWriter/NavMeshWriter.h"
#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshAgent.h"
#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/Tiles/NavMeshQuery.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>

#include <cstdint>
#include <vector>

namespace
{
// Sets the number of points, the argument to the script's Prepare and the multiplier for items
// processed. A script round has to make this many calls too, or the rates of a pair stop being
// comparable.
const int kCalls = 1000;

struct NavigationFixture
{
    NavMesh* mesh = nullptr;
    NavMeshAgent* agent = nullptr;
    ScriptingObjectPtr wrapper = nullptr;
    ScriptingClassPtr loops = nullptr;
    // The points the C# side uses as well: destinations and ray ends along the strip.
    std::vector<Vector3f> points;
};

void RegisterNavigationBindingBenchmarkClasses()
{
    RegisterClass_Transform();
    RegisterClass_NavMeshLayers();
    RegisterClass_NavMesh();
    RegisterClass_NavMeshSettings();
    RegisterClass_NavMeshAgent();
}

// Ten tiles of 10 x 10 along x from -50, z -5 to 5, one polygon each.
std::vector<uint8_t> StripSet()
{
    NavMeshParams params{};
    params.origin[0] = -50.0f;
    params.origin[2] = -5.0f;
    params.tileWidth = 10.0f;
    params.tileHeight = 10.0f;
    // Both limits leave room to spare: the strip uses ten tiles with one polygon each.
    params.maxTiles = 16;
    params.maxPolys = 4;
    NavMeshWriter writer(params);
    for (int i = 0; i < 10; ++i)
    {
        NavWriterTile tile;
        tile.x = i;
        NavWriterPolygon ground;
        // Tile 3 runs from -20 to -10 and tile 4 starts at -10, so neighbours share an edge
        // exactly; the last tile ends at 50.
        const float x0 = -50.0f + 10.0f * float(i);
        ground.verts = {{x0, 0, -5}, {x0, 0, 5}, {x0 + 10, 0, 5}, {x0 + 10, 0, -5}};
        tile.polygons.push_back(ground);
        writer.AddTile(tile);
    }
    return writer.Write();
}

// The static initializer runs the lambda once, and every later call returns the same pointer. A
// null result is kept as well, so after a failed set-up each benchmark skips itself instead of
// trying again.
const NavigationFixture* Setup()
{
    static NavigationFixture* fixture = []() -> NavigationFixture* {
        StartBenchmarkScriptScene({&RegisterNavigationBindingBenchmarkClasses});
        static NavigationFixture f;
        // x runs from -45 to 44 and z from -4 to 4, which keeps every point inside the strip.
        // Point 100, for example, is (-35, 0, -3). As 90 is a multiple of 9, the sequence repeats
        // after 90 points.
        for (int i = 0; i < kCalls; ++i)
            f.points.push_back(Vector3f{float(i % 90 - 45), 0.0f, float(i % 9 - 4)});
        SetManagerInContext(kNavMeshLayersIndex, CreateGameManagerFromCode(NavMeshLayers::kClassID));
        f.mesh = CreateObjectFromCode<NavMesh>();
        f.mesh->SetMeshData(StripSet());
        f.mesh->Create();
        // The settings receive the mesh and are told they have loaded before the walker is
        // created, because the agent needs a mesh to stand on when the crowd slot is tested below.
        NavMeshSettings* settings = CreateObjectFromCode<NavMeshSettings>();
        SetManagerInContext(kNavMeshSettingsIndex, settings);
        settings->SetNavMesh(f.mesh);
        settings->OnLoadedOrCreated(kDidLoadFromMainThread);
        static const char* const kComponents[] = {"Transform", "NavMeshAgent", nullptr};
        GameObject& walker = CreateGameObject("Walker", kComponents);
        f.agent = walker.GetComponent<NavMeshAgent>();
        f.wrapper = ObjectToScriptingObject(f.agent);
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "NavigationLoops");
        // A negative crowd slot means the agent found no place on the mesh, so timing its calls
        // would be pointless.
        if (f.agent == nullptr || f.agent->GetCrowdSlot() < 0 || f.wrapper == nullptr || f.loops == nullptr)
            return nullptr;
        // Runs once during set-up, so the script's preparation is in no timed loop.
        ScriptingInvocation prepare(f.loops, "Prepare");
        prepare.Arguments().AddInt(kCalls);
        prepare.Invoke();
        return &f;
    }();
    return fixture;
}

void BM_ScriptSetDestination_EngineVsEngine(benchmark::State& state)
{
    const NavigationFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts or no agent on the mesh");
        return;
    }
    for (auto _ : state)
    {
        // The script loops over the points itself, so the cost of building the invocation and
        // entering managed code is paid once a round and spread over kCalls calls.
        ScriptingInvocation round(f->loops, "Destinations");
        round.Arguments().AddObject(f->wrapper);
        benchmark::DoNotOptimize(round.Invoke());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalls);
}
BENCHMARK(BM_ScriptSetDestination_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EngineSetDestination(benchmark::State& state)
{
    const NavigationFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts or no agent on the mesh");
        return;
    }
    for (auto _ : state)
    {
        // Counting the accepted destinations gives the loop a result that DoNotOptimize can keep
        // alive.
        int set = 0;
        for (const Vector3f& point : f->points)
            set += f->agent->SetDestination(point) ? 1 : 0;
        benchmark::DoNotOptimize(set);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalls);
}
BENCHMARK(BM_EngineSetDestination)->Unit(benchmark::kMicrosecond);

void BM_ScriptRaycast_EngineVsEngine(benchmark::State& state)
{
    const NavigationFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts or no agent on the mesh");
        return;
    }
    for (auto _ : state)
    {
        ScriptingInvocation round(f->loops, "Rays");
        benchmark::DoNotOptimize(round.Invoke());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalls);
}
BENCHMARK(BM_ScriptRaycast_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EngineRaycast(benchmark::State& state)
{
    const NavigationFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts or no agent on the mesh");
        return;
    }
    dtQueryFilter filter;
    // The origin lies on the edge between the fifth and sixth tiles, so a ray to x = -45 or x = 44
    // spans five tiles while one to a nearby point stays within a single tile.
    const Vector3f source{0.0f, 0.0f, 0.0f};
    for (auto _ : state)
    {
        float sum = 0.0f;
        // One record is reused for all rays of a round; adding up its distance reads the output of
        // each call.
        NavMeshHit hit;
        for (const Vector3f& point : f->points)
        {
            f->mesh->Raycast(&hit, source, point, filter);
            sum += hit.distance;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalls);
}
BENCHMARK(BM_EngineRaycast)->Unit(benchmark::kMicrosecond);
} // namespace
