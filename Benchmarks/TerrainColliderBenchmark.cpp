// Terrain collision on a 513 x 513 heightmap over 1024 x 100 x 1024 units: 1,024 rays cast down on
// it through the engine's scene query (a terrain collider, the hit's texture coordinate included)
// beside the library's ray test on a world holding a height field shape built from the same
// samples alone; and a 64 x 64 block of heights written through the terrain data (the kit field,
// its edge information around the block, the collider's shape and the level-of-detail errors
// updated) beside storing the same block into the library's sample array alone, which shows what
// that bookkeeping costs. The per_ray and per_write counters give the ratios.
#include "PhysicsBenchmarkRuntime.h"

#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"

#include "Foundation/Math/Ray.h"
#include "Physics/RaycastHit.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
const int kSide = 513;
const float kSizeXZ = 1024.0f;
const float kSizeY = 100.0f;
const int kRayGrid = 32;
const int kRays = kRayGrid * kRayGrid;
const int kBlock = 64;
const float kMostSample = 32766.0f;

float HeightAt(int x, int z)
{
    return 0.5f + 0.25f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

Vector3f RayOrigin(int i)
{
    const float step = kSizeXZ / kRayGrid;
    return {(float(i % kRayGrid) + 0.5f) * step, 200.0f, (float(i / kRayGrid) + 0.5f) * step};
}

struct Fixture
{
    TerrainData* data = nullptr;
    std::vector<float> block;
    std::vector<short> rawSamples;
    btHeightfieldTerrainShape* rawShape = nullptr;
    btCollisionWorld* rawWorld = nullptr;
};

// Built by a plain function, not an immediately called lambda, which gcc would first try to run
// at compile time.
Fixture MakeFixture()
{
    Fixture f;
    StartPhysicsBenchmarkRuntime(&RegisterTerrainClasses);
    std::vector<float> heights(size_t(kSide) * kSide);
    f.rawSamples.resize(heights.size());
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x)
        {
            heights[size_t(z) * kSide + x] = HeightAt(x, z);
            f.rawSamples[size_t(z) * kSide + x] = short(std::lround(HeightAt(x, z) * kMostSample));
        }
    for (int z = 0; z < kBlock; ++z)
        for (int x = 0; x < kBlock; ++x)
            f.block.push_back(HeightAt(x + 200, z + 100));
    f.data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    f.data->SetName("Ground");
    f.data->GetHeightmap().SetResolution(kSide);
    f.data->GetHeightmap().SetSize({kSizeXZ, kSizeY, kSizeXZ});
    f.data->GetHeightmap().SetHeights(0, 0, kSide, kSide, heights.data(), false);
    static const char* const kPlain[] = {"Transform", nullptr};
    GameObject& ground = CreateGameObject("Ground", kPlain);
    TerrainCollider* collider = static_cast<TerrainCollider*>(AddComponentByClassID(ground, TerrainCollider::kClassID, nullptr));
    collider->SetTerrainData(PPtr<TerrainData>(f.data));

    f.rawShape = new btHeightfieldTerrainShape(kSide, kSide, f.rawSamples.data(), 1.0f, 0.0f, kMostSample, 1, PHY_SHORT, false);
    const float cell = kSizeXZ / float(kSide - 1);
    f.rawShape->setLocalScaling(btVector3(cell, kSizeY / kMostSample, cell));
    btDefaultCollisionConfiguration* configuration = new btDefaultCollisionConfiguration();
    f.rawWorld = new btCollisionWorld(new btCollisionDispatcher(configuration), new btDbvtBroadphase(), configuration);
    btCollisionObject* object = new btCollisionObject();
    object->setCollisionShape(f.rawShape);
    // The library centres the field on its box.
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f * kSizeXZ, 0.5f * kSizeY, 0.5f * kSizeXZ)));
    f.rawWorld->addCollisionObject(object);
    f.rawWorld->updateAabbs();
    if (collider->GetShape() == nullptr)
    {
        std::fprintf(stderr, "the terrain benchmark's collider has no shape\n");
        std::exit(1);
    }
    return f;
}

const Fixture& Setup()
{
    static Fixture fixture = MakeFixture();
    return fixture;
}

// ---- rays

void FinishRays(benchmark::State& state, int hits, float heightSum)
{
    if (hits != kRays)
        state.SkipWithError("a ray missed the terrain");
    state.counters["per_ray"] = benchmark::Counter(double(state.iterations()) * kRays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["mean_height"] = heightSum / kRays;
}

void BM_EngineRaycastTerrain(benchmark::State& state)
{
    Setup();
    PhysicsManager& manager = GetPhysicsManager();
    int hits = 0;
    float heightSum = 0.0f;
    for (auto _ : state)
    {
        hits = 0;
        heightSum = 0.0f;
        for (int i = 0; i < kRays; ++i)
        {
            RaycastHit hit;
            if (manager.Raycast(Ray{RayOrigin(i), {0.0f, -1.0f, 0.0f}}, 300.0f, hit, -1))
            {
                ++hits;
                heightSum += hit.point.y;
                const Vector2f coordinate = CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, hit.faceID, 0);
                benchmark::DoNotOptimize(coordinate);
            }
        }
    }
    FinishRays(state, hits, heightSum);
}
BENCHMARK(BM_EngineRaycastTerrain)->Unit(benchmark::kMicrosecond);

void BM_RawRayTestTerrain(benchmark::State& state)
{
    const Fixture& f = Setup();
    int hits = 0;
    float heightSum = 0.0f;
    for (auto _ : state)
    {
        hits = 0;
        heightSum = 0.0f;
        for (int i = 0; i < kRays; ++i)
        {
            const Vector3f origin = RayOrigin(i);
            const btVector3 from(origin.x, origin.y, origin.z), to(origin.x, origin.y - 300.0f, origin.z);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            f.rawWorld->rayTest(from, to, callback);
            if (callback.hasHit())
            {
                ++hits;
                heightSum += callback.m_hitPointWorld.y();
            }
        }
    }
    FinishRays(state, hits, heightSum);
}
BENCHMARK(BM_RawRayTestTerrain)->Unit(benchmark::kMicrosecond);

// ---- writing heights

void BM_EngineSetHeightsBlock(benchmark::State& state)
{
    const Fixture& f = Setup();
    Heightmap& heightmap = f.data->GetHeightmap();
    for (auto _ : state)
        heightmap.SetHeights(200, 100, kBlock, kBlock, f.block.data(), false);
    state.counters["per_write"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineSetHeightsBlock)->Unit(benchmark::kMicrosecond);

void BM_RawWriteSamplesBlock(benchmark::State& state)
{
    Fixture& f = const_cast<Fixture&>(Setup());
    for (auto _ : state)
    {
        for (int z = 0; z < kBlock; ++z)
            for (int x = 0; x < kBlock; ++x)
                f.rawSamples[size_t(z + 100) * kSide + size_t(x + 200)] = short(std::lround(f.block[size_t(z) * kBlock + x] * kMostSample));
        benchmark::DoNotOptimize(f.rawSamples.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_write"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawWriteSamplesBlock)->Unit(benchmark::kMicrosecond);
} // namespace
