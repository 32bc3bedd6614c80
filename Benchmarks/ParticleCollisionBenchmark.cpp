// One 0.02 s update of 10,000 grains drifting down over ground laid in 100 tiles (as a track is
// laid in pieces), colliding with the world:
// through the particle system with the cache (quality 1, a window of 256 rays an update, the
// other grains looking their cells up), and with exact paths (quality 0, every grain casts).
// Beside them the baseline, the engine again: the same 10,000 paths cast as one segment batch
// through the physics module's queries alone. The cached step over that batch is what the cache
// saves; the exact step over it is the cost of the particle system around the same casts.
#include <benchmark/benchmark.h>

#include "PhysicsBenchmarkRuntime.h"

#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Physics/BoxCollider.h"
#include "Renderers/Renderer.h"

#include "ObjectModel/ModuleInterfaces.h"

#include <vector>

namespace
{
const int kGrains = 10000;
const float kStep = 0.02f;
const int kCachedBudget = 256;
// The grains' 50 x 50 area is covered by 10 x 10 tiles.
const int kTiles = 10;
const float kTileSize = 5.0f;

void RegisterParticleClasses()
{
    RegisterClass_Renderer();
    RegisterClass_ParticleSystem();
    RegisterClass_ParticleSystemRenderer();
}

// A 100 x 100 grid, one grain a cache cell, 0.5 to 1.5 above the slab, drifting down slowly so
// that no grain reaches it while the benchmark runs.
Vector3f GrainPosition(int i)
{
    return Vector3f{float(i % 100) * 0.5f + 0.25f, 0.5f + float(i % 7) / 7.0f, float(i / 100) * 0.5f + 0.25f};
}
const Vector3f kDrift{0.0f, -0.01f, 0.0f};

struct CollisionScene
{
    ParticleSystem* system = nullptr;

    explicit CollisionScene(int quality)
    {
        StartPhysicsBenchmarkRuntime(&RegisterParticleClasses);
        static const char* const kPlain[] = {"Transform", nullptr};
        for (int tile = 0; tile < kTiles * kTiles; ++tile)
        {
            GameObject& ground = CreateGameObject("Ground", kPlain);
            const float x = (float(tile % kTiles) + 0.5f) * kTileSize, z = (float(tile / kTiles) + 0.5f) * kTileSize;
            ground.GetComponent<Transform>()->SetPosition(Vector3f{x, -0.5f, z});
            static_cast<BoxCollider*>(AddComponentByClassID(ground, BoxCollider::kClassID, nullptr))
                ->SetSize(Vector3f{kTileSize, 1.0f, kTileSize});
        }

        const char* components[] = {"Transform", "ParticleSystem", nullptr};
        system = CreateGameObject("Grains", components).GetComponent<ParticleSystem>();
        system->SetEnableEmission(false);
        system->GetReadOnlyState().moveWithTransform = false;
        system->GetInitialModule().maxNumParticles = kGrains;
        CollisionModule& collision = system->GetCollisionModule();
        collision.enabled = true;
        collision.type = kCollisionWorld;
        collision.quality = quality;
        std::vector<ParticleSystemParticle> grains(kGrains);
        for (int i = 0; i < kGrains; ++i)
        {
            ParticleSystemParticle& p = grains[size_t(i)];
            p = ParticleSystemParticle{};
            p.position = GrainPosition(i);
            p.velocity = kDrift;
            p.size = 1.0f;
            p.lifetime = p.startLifetime = 1e6f;
        }
        system->SetParticles(grains.data(), kGrains, -1);
        system->Play();
        // The cache filled as a ride fills it: windows of the budget over earlier frames.
        if (quality > 0)
            for (int frame = 0; frame < kGrains / kCachedBudget + 1; ++frame)
                system->Update(kStep, kParticleUpdateNormal, false, kCachedBudget);
    }
    ~CollisionScene() { StopPhysicsBenchmarkRuntime(); }
};

void RunComponentStep(benchmark::State& state, int quality, int budget)
{
    CollisionScene scene(quality);
    for (auto _ : state)
    {
        scene.system->Update(kStep, kParticleUpdateNormal, false, budget);
        benchmark::DoNotOptimize(scene.system->GetState().minMaxAABBMax);
    }
    state.counters["particles"] = scene.system->GetParticleCount();
    state.counters["cached"] = scene.system->GetCollisionModule().GetCachedSurfaceCount();
}

void BM_CachedWorldCollisionStep_EngineVsEngine(benchmark::State& state)
{
    RunComponentStep(state, 1, kCachedBudget);
}

void BM_ExactWorldCollisionStep_EngineVsEngine(benchmark::State& state)
{
    RunComponentStep(state, 0, kGrains);
}

void BM_EngineSegmentBatch(benchmark::State& state)
{
    CollisionScene scene(0);
    IRaycast& raycast = *GetRaycastInterface();
    std::vector<RaycastSegment> segments(kGrains);
    for (int i = 0; i < kGrains; ++i)
    {
        const Vector3f p = GrainPosition(i);
        segments[size_t(i)] = RaycastSegment{uint32_t(i), p - kDrift * kStep, p};
    }
    std::vector<SegmentBatchHit> hits(kGrains);
    for (auto _ : state)
    {
        const int found = raycast.BatchIntersectSegments(segments.data(), kGrains, hits.data(), -1, false);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["particles"] = kGrains;
}
} // namespace

BENCHMARK(BM_CachedWorldCollisionStep_EngineVsEngine);
BENCHMARK(BM_ExactWorldCollisionStep_EngineVsEngine);
BENCHMARK(BM_EngineSegmentBatch);
