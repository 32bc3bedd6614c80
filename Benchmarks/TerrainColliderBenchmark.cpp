// Terrain collision on a 513 x 513 heightmap over 1024 x 100 x 1024 units: 1,024 rays cast down on
// it through the engine's scene query (a terrain collider, the hit's texture coordinate included)
// beside the library's ray test on a world holding a height field shape built from the same
// samples alone; and a 64 x 64 block of heights written through the terrain data (the kit field,
// its edge information around the block, the collider's shape and the level-of-detail errors
// updated) beside storing the same block into the library's sample array alone, which shows what
// that bookkeeping costs. The per_ray and per_write counters give the ratios; the in-turn pair
// (engine and plain edit) gives engine_per_raw.
#include "BenchmarkInTurn.h"
#include "PhysicsBenchmarkRuntime.h"

#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"

#include "Foundation/Math/Ray.h"
#include "Physics/RaycastHit.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// The same edit as plain work: the samples stored into a terrain array and the library's sample
// array, the library's inner-edge information worked out for the block's cells (with the one-cell
// border their edges share), and each patch the block touches at every level given its largest
// error and its lowest and highest sample, as plain loops over the array.
struct RawTerrainEdit
{
    std::vector<short> heights = std::vector<short>(size_t(kSide) * kSide);
    std::vector<float> errors = std::vector<float>(2000), minMax = std::vector<float>(4000);

    float PatchError(int px, int pz, int level) const
    {
        const int step = 1 << level, span = 16 * step;
        const float inverse = 1.0f / float(step);
        float largest = 0.0f;
        const auto at = [&](int x, int z) { return float(heights[size_t(x) * kSide + size_t(z)]) * (kSizeY / kMostSample); };
        for (int i = 0; i <= span; ++i)
            for (int j = 0; j <= span; ++j)
            {
                const int cx = i >> level, cz = j >> level, nx = std::min(cx + 1, 16), nz = std::min(cz + 1, 16);
                const float fx = float(i & (step - 1)) * inverse, fz = float(j & (step - 1)) * inverse;
                const int x0 = px * span, z0 = pz * span;
                const float low = at(x0 + cx * step, z0 + cz * step) * (1 - fz) + at(x0 + cx * step, z0 + nz * step) * fz;
                const float high = at(x0 + nx * step, z0 + cz * step) * (1 - fz) + at(x0 + nx * step, z0 + nz * step) * fz;
                largest = std::max(largest, std::fabs(low * (1 - fx) + high * fx - at(x0 + i, z0 + j)));
            }
        return largest;
    }

    void Write(Fixture& f, int xBase, int zBase)
    {
        for (int z = 0; z < kBlock; ++z)
            for (int x = 0; x < kBlock; ++x)
            {
                const short sample = short(std::lround(f.block[size_t(z) * kBlock + x] * kMostSample));
                heights[size_t(x + xBase) * kSide + size_t(z + zBase)] = sample;
                f.rawSamples[size_t(z + zBase) * kSide + size_t(x + xBase)] = sample;
            }
        // The block's cells and their border, as the library reads a field.
        const int x0 = xBase - 3, z0 = zBase - 3, n = kBlock + 6;
        std::vector<short> cells(size_t(n) * n);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                cells[size_t(z) * n + x] = f.rawSamples[size_t(z + z0) * kSide + size_t(x + x0)];
        btHeightfieldTerrainShape shape(n, n, cells.data(), 1.0f, 0.0f, kMostSample, 1, PHY_SHORT, false);
        const float cell = kSizeXZ / float(kSide - 1);
        shape.setLocalScaling(btVector3(cell, kSizeY / kMostSample, cell));
        btTriangleInfoMap edges;
        btGenerateInternalEdgeInfo(&shape, &edges);
        shape.setTriangleInfoMap(nullptr);
        benchmark::DoNotOptimize(edges.size());
        int offset = 0;
        for (int level = 0, patches = 32; level <= 5; ++level, patches /= 2)
        {
            const int span = 16 << level;
            for (int pz = 0; pz < patches; ++pz)
                for (int px = 0; px < patches; ++px)
                {
                    if (px * span > xBase + kBlock || (px + 1) * span < xBase || pz * span > zBase + kBlock || (pz + 1) * span < zBase)
                        continue;
                    const int index = offset + px + pz * patches;
                    errors[size_t(index)] = level == 0 ? 0.0f : PatchError(px, pz, level);
                    short low = 32767, high = -32768;
                    for (int i = 0; i <= 16; ++i)
                        for (int j = 0; j <= 16; ++j)
                        {
                            const short h = heights[size_t(px * span + i * (1 << level)) * kSide + size_t(pz * span + j * (1 << level))];
                            low = std::min(low, h);
                            high = std::max(high, h);
                        }
                    minMax[size_t(index) * 2] = float(low) / kMostSample;
                    minMax[size_t(index) * 2 + 1] = float(high) / kMostSample;
                }
            offset += patches * patches;
        }
    }
};

void BM_SetHeightsBlockEngineAndPlain(benchmark::State& state)
{
    Fixture& f = const_cast<Fixture&>(Setup());
    Heightmap& heightmap = f.data->GetHeightmap();
    RawTerrainEdit raw;
    InTurnTimes times(&ThreadCpuMilliseconds);
    for (auto _ : state)
        times.Run([&]() { heightmap.SetHeights(200, 100, kBlock, kBlock, f.block.data(), false); },
                  [&]() {
                      raw.Write(f, 200, 100);
                      benchmark::ClobberMemory();
                  });
    times.Report(state);
}
BENCHMARK(BM_SetHeightsBlockEngineAndPlain)->Unit(benchmark::kMillisecond);
} // namespace
