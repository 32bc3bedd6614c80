// Ray queries from scripts: Physics.Raycast and Physics.RaycastAll called from C# on a field of
// 500 static colliders (ten by ten columns of five boxes and spheres), beside the engine's own
// queries and the library's ray test on the same world with its stock callbacks. Every pass
// casts one ray straight down over each column; the per_ray counters give the ratios.
#include "BenchmarkScriptScene.h"

#include "Physics/BoxCollider.h"
#include "Physics/Kit/BulletKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsStep.h"
#include "Physics/RaycastHit.h"
#include "Physics/SphereCollider.h"

#include "Foundation/Math/Ray.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingInvocation.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// Builds one shared field on first use, then times six benchmarks over it in two groups: the
// closest hit of each ray, and every hit. In each group the same vertical rays go through a script
// method, through the physics manager, and straight into the collision world that the engine
// itself filled. The benchmarks only query and never step or change the field, so their order does
// not matter. Each hands the hit count of its last pass to a common check, which fails the run if
// the count is wrong and otherwise leaves a time per ray.
ORBEL_DECLARE_CLASS_ENTRY(Transform);

namespace
{
// Must match MonoBenchmarks.RayCaster.
const int kColumns = 10;
const float kSpacing = 2.0f;
const float kHeight = 20.0f;
// Rays start at y = 20 and end at y = -80, while the collider centres lie between y = 1 and y = 9,
// so each ray crosses its whole column.
const float kReach = 100.0f;
const int kLevels = 5;
const int kRays = kColumns * kColumns;

// Start of ray i, also used by Setup to place the columns, so rays pass through the collider
// centres. Ray 37 gives x = 7 * 2 - 9 = 5 and z = 3 * 2 - 9 = -3. The 9 is half the grid's width,
// (10 - 1) * 2 / 2, and has to follow any change to kColumns or kSpacing.
Vector3f Origin(int i)
{
    return {float(i % kColumns) * kSpacing - 9.0f, kHeight, float((i / kColumns) % kColumns) * kSpacing - 9.0f};
}

struct Fixture
{
    ScriptingMethodPtr raycasts = nullptr;
    ScriptingMethodPtr raycastAlls = nullptr;
    // Not owned: this is the engine's own world, so the raw tests meet the same colliders as the
    // engine's queries.
    btCollisionWorld* world = nullptr;
};

// The function-local static runs the lambda once, on the first call; later benchmarks get the
// finished fixture. Each benchmark calls this before its timed loop, which keeps the set-up out of
// the measurement.
const Fixture& Setup()
{
    static Fixture fixture = [] {
        Fixture f;
        StartBenchmarkScriptScene({&RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterPhysicsClasses});
        CreatePersistentManager();
        SetManagerInContext(kTimeManagerIndex, CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kPhysicsManagerIndex, CreateGameManagerFromCode(PhysicsManager::kClassID));
        static const char* const kPlain[] = {"Transform", nullptr};
        for (int i = 0; i < kRays * kLevels; ++i)
        {
            GameObject& object = CreateGameObject("Field", kPlain);
            const Vector3f column = Origin(i % kRays);
            // The field fills level by level: object 237 belongs to column 37 at level 2, so its y
            // is 1 + 2 * 2 = 5 and it is a box, as on every even level.
            object.GetComponent<Transform>()->SetPosition({column.x, 1.0f + 2.0f * float(i / kRays), column.z});
            AddComponentByClassID(object, (i / kRays) % 2 == 0 ? BoxCollider::kClassID : SphereCollider::kClassID, nullptr);
        }
        PhysicsFixedStep();
        ScriptingClassPtr caster = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "RayCaster");
        f.raycasts = GetScriptingHost().methods.GetMethod(caster, "Raycasts");
        f.raycastAlls = GetScriptingHost().methods.GetMethod(caster, "RaycastAlls");
        KitScene* scene = GetMainScene();
        if (f.raycasts == nullptr || f.raycastAlls == nullptr || scene == nullptr)
        {
            std::fprintf(stderr, "the ray benchmark's script or scene is missing\n");
            std::exit(1);
        }
        // The downcast is unchecked and relies on the main scene being a BulletScene; the null
        // test above has to come first.
        f.world = &static_cast<BulletScene*>(scene)->GetWorld();
        return f;
    }();
    return fixture;
}

// The method must return a boxed int, since the unboxed pointer is read as one without a check.
int ScriptCasts(ScriptingMethodPtr method)
{
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddInt(kRays);
    return *static_cast<int*>(ScriptingObjectUnbox(invocation.Invoke()));
}

// The library's ray test over every column with one of its stock callbacks; answers the sum of
// what `count` reads from each callback.
template<class Callback, class Count>
int RawRays(btCollisionWorld& world, Count count)
{
    int hits = 0;
    for (int i = 0; i < kRays; ++i)
    {
        const Vector3f origin = Origin(i);
        const btVector3 from(origin.x, origin.y, origin.z), to(origin.x, origin.y - kReach, origin.z);
        // A fresh callback for each ray, because the library's callbacks keep their hits and
        // closest fraction; a reused one would carry the previous ray's result into the next.
        Callback callback(from, to);
        world.rayTest(from, to, callback);
        hits += count(callback);
    }
    return hits;
}

// `hits` is the total of a single pass, not of all iterations.
void Finish(benchmark::State& state, int hits, int expected)
{
    if (hits != expected)
        state.SkipWithError("the rays did not hit what they should");
    // A rate with kInvert becomes seconds per ray: 1,000 passes of 100 rays in 0.05 s give 0.05 /
    // 100,000, or 0.5 microseconds.
    state.counters["per_ray"] = benchmark::Counter(double(state.iterations()) * kRays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- the closest hit of each ray

void BM_ScriptPhysicsRaycast_EngineVsEngine(benchmark::State& state)
{
    const Fixture& f = Setup();
    int hits = 0;
    for (auto _ : state)
        hits = ScriptCasts(f.raycasts);
    Finish(state, hits, kRays);
}
BENCHMARK(BM_ScriptPhysicsRaycast_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EnginePhysicsRaycast(benchmark::State& state)
{
    // Called only for its effect: the manager fetched next is put in place by the set-up.
    Setup();
    PhysicsManager& manager = GetPhysicsManager();
    int hits = 0;
    for (auto _ : state)
    {
        // Reset on every pass; otherwise two passes would add up to 200 and fail the check against
        // 100.
        hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            RaycastHit hit;
            // The mask has every bit set except bit 2. Only whether the ray hit is counted, so a
            // pass adds at most one per ray.
            hits += manager.Raycast(Ray{Origin(i), {0.0f, -1.0f, 0.0f}}, kReach, hit, ~(1 << 2)) ? 1 : 0;
        }
    }
    Finish(state, hits, kRays);
}
BENCHMARK(BM_EnginePhysicsRaycast)->Unit(benchmark::kMicrosecond);

void BM_RawRayTestClosest(benchmark::State& state)
{
    const Fixture& f = Setup();
    int hits = 0;
    for (auto _ : state)
        hits = RawRays<btCollisionWorld::ClosestRayResultCallback>(*f.world, [](auto& callback) { return callback.hasHit() ? 1 : 0; });
    Finish(state, hits, kRays);
}
BENCHMARK(BM_RawRayTestClosest)->Unit(benchmark::kMicrosecond);

// ---- every hit of each ray

void BM_ScriptPhysicsRaycastAll_EngineVsEngine(benchmark::State& state)
{
    const Fixture& f = Setup();
    int hits = 0;
    for (auto _ : state)
        hits = ScriptCasts(f.raycastAlls);
    // Each ray should meet all five levels of its column, so 100 * 5 = 500 hits are expected.
    Finish(state, hits, kRays * kLevels);
}
BENCHMARK(BM_ScriptPhysicsRaycastAll_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EnginePhysicsRaycastAll(benchmark::State& state)
{
    Setup();
    PhysicsManager& manager = GetPhysicsManager();
    int hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        for (int i = 0; i < kRays; ++i)
            hits += int(manager.RaycastAll(Ray{Origin(i), {0.0f, -1.0f, 0.0f}}, kReach, ~(1 << 2)).size());
    }
    Finish(state, hits, kRays * kLevels);
}
BENCHMARK(BM_EnginePhysicsRaycastAll)->Unit(benchmark::kMicrosecond);

void BM_RawRayTestAllHits(benchmark::State& state)
{
    const Fixture& f = Setup();
    int hits = 0;
    // The callback adds one entry to m_collisionObjects per reported hit, so the array's size is
    // the ray's hit count.
    for (auto _ : state)
        hits = RawRays<btCollisionWorld::AllHitsRayResultCallback>(*f.world, [](auto& callback) { return callback.m_collisionObjects.size(); });
    Finish(state, hits, kRays * kLevels);
}
BENCHMARK(BM_RawRayTestAllHits)->Unit(benchmark::kMicrosecond);
} // namespace
