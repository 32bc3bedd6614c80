// Terrain collision on a 513 x 513 heightmap over 1024 x 100 x 1024 units: 1,024 rays cast down on
// it through the engine's scene query (a terrain collider, the hit's texture coordinate included)
// beside the library's ray test on a world holding a height field shape built from the same
// samples alone; and a 64 x 64 block of heights written through the terrain data (the kit field,
// its edge information around the block dropped, the collider's shape and the level-of-detail
// errors updated) beside storing the same block into the library's sample array alone, which shows
// what that bookkeeping costs. The in-turn pairs (engine_per_raw) set the engine against plain
// work that stores the heights and their normals: the edit alone, where neither side works out
// edge information; the edit and a contact on it, where both work out the edge information of the
// 16 x 16 cells the contact reaches (the engine through its field, the plain side through the
// library over those cells); and a field of 4097 x 4097 samples made and given a collider.
#include "BenchmarkInTurn.h"
#include "PhysicsBenchmarkRuntime.h"

#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"

#include "Foundation/Math/Ray.h"
#include "Physics/Kit/BulletKit.h"
#include "Physics/RaycastHit.h"
#include "Scene/DestroyObject.h"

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
    TerrainCollider* collider = nullptr;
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
    f.collider = collider;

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

// The same edit as plain work: the samples stored into the library's sample array and the
// normals of the block's samples (central differences, the field's step and height scale) into an
// array of their own.
struct RawTerrainEdit
{
    std::vector<float> normals = std::vector<float>(size_t(kSide) * kSide * 3);

    void Write(Fixture& f, int xBase, int zBase)
    {
        for (int z = 0; z < kBlock; ++z)
            for (int x = 0; x < kBlock; ++x)
                f.rawSamples[size_t(z + zBase) * kSide + size_t(x + xBase)] = short(std::lround(f.block[size_t(z) * kBlock + x] * kMostSample));
        StoreNormals(f.rawSamples, kSide, xBase, zBase, kBlock, normals);
    }

    static void StoreNormals(const std::vector<short>& samples, int side, int xBase, int zBase, int count, std::vector<float>& normals)
    {
        const float cell = kSizeXZ / float(side - 1), height = kSizeY / kMostSample;
        const auto at = [&](int x, int z) {
            return float(samples[size_t(std::clamp(z, 0, side - 1)) * size_t(side) + size_t(std::clamp(x, 0, side - 1))]) * height;
        };
        for (int z = zBase; z < zBase + count; ++z)
            for (int x = xBase; x < xBase + count; ++x)
            {
                const float dx = (at(x + 1, z) - at(x - 1, z)) / (2.0f * cell), dz = (at(x, z + 1) - at(x, z - 1)) / (2.0f * cell);
                const float inverse = 1.0f / std::sqrt(dx * dx + 1.0f + dz * dz);
                float* normal = &normals[(size_t(z) * size_t(side) + size_t(x)) * 3];
                normal[0] = -dx * inverse;
                normal[1] = inverse;
                normal[2] = -dz * inverse;
            }
    }

    // The library's edge information of the 16 x 16 cells from (x0, z0), the cells its pass
    // reaches around them included, on a field of those cells and their ring.
    int EdgesOfCells(const Fixture& f, int x0, int z0) const
    {
        const int first = 1, n = 16 + 2 * first + 1;
        std::vector<short> cells(size_t(n) * n);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                cells[size_t(z) * n + x] = f.rawSamples[size_t(z + z0 - first) * kSide + size_t(x + x0 - first)];
        btHeightfieldTerrainShape shape(n, n, cells.data(), 1.0f, 0.0f, kMostSample, 1, false);
        const float cell = kSizeXZ / float(kSide - 1);
        shape.setLocalScaling(btVector3(cell, kSizeY / kMostSample, cell));
        btTriangleInfoMap edges;
        btGenerateInternalEdgeInfo(&shape, &edges);
        shape.setTriangleInfoMap(nullptr);
        return edges.size();
    }
};

// The contact a body resting on the block's middle makes: its triangle's edge information.
void ReachBlockMiddle(const Fixture& f)
{
    const Collider* collider = f.collider;
    const BulletShape* shape = static_cast<const BulletShape*>(collider->GetShape());
    const btHeightfieldTerrainShape* library = static_cast<const btHeightfieldTerrainShape*>(shape->GetLibraryShape());
    // The kit field's rows run along the terrain's z, its columns along x.
    shape->GetHeightField()->ReachEdgeInfo(library->getTriangleInfoMap(), 2 * (100 + kBlock / 2), 200 + kBlock / 2);
}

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
                      benchmark::DoNotOptimize(raw.normals.data());
                      benchmark::ClobberMemory();
                  });
    times.Report(state);
}
BENCHMARK(BM_SetHeightsBlockEngineAndPlain)->Unit(benchmark::kMillisecond);

void BM_SetHeightsBlockAndAContactEngineAndPlain(benchmark::State& state)
{
    Fixture& f = const_cast<Fixture&>(Setup());
    Heightmap& heightmap = f.data->GetHeightmap();
    RawTerrainEdit raw;
    InTurnTimes times(&ThreadCpuMilliseconds);
    int edges = 0;
    for (auto _ : state)
        times.Run(
            [&]() {
                heightmap.SetHeights(200, 100, kBlock, kBlock, f.block.data(), false);
                ReachBlockMiddle(f);
            },
            [&]() {
                raw.Write(f, 200, 100);
                // The tile of 16 x 16 cells holding the block's middle.
                edges = raw.EdgesOfCells(f, (200 + kBlock / 2) / 16 * 16, (100 + kBlock / 2) / 16 * 16);
                benchmark::DoNotOptimize(raw.normals.data());
                benchmark::ClobberMemory();
            });
    benchmark::DoNotOptimize(edges);
    times.Report(state);
}
BENCHMARK(BM_SetHeightsBlockAndAContactEngineAndPlain)->Unit(benchmark::kMillisecond);

// A field of 4097 x 4097 samples: the engine's terrain data made with its heights and given a
// collider, beside the samples stored and their normals worked out.
void BM_Side4097WithAColliderEngineAndPlain(benchmark::State& state)
{
    Setup();
    const int side = 4097;
    std::vector<float> heights(size_t(side) * side);
    std::vector<short> samples(heights.size());
    std::vector<float> normals(heights.size() * 3);
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            heights[size_t(z) * side + x] = HeightAt(x, z);
    InTurnTimes times(&SteadyMilliseconds);
    for (auto _ : state)
    {
        TerrainData* data = nullptr;
        GameObject* ground = nullptr;
        times.Run(
            [&]() {
                data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
                data->GetHeightmap().SetResolution(side);
                data->GetHeightmap().SetSize({kSizeXZ, kSizeY, kSizeXZ});
                data->GetHeightmap().SetHeights(0, 0, side, side, heights.data(), false);
                static const char* const kPlain[] = {"Transform", nullptr};
                ground = &CreateGameObject("Large ground", kPlain);
                TerrainCollider* collider = static_cast<TerrainCollider*>(AddComponentByClassID(*ground, TerrainCollider::kClassID, nullptr));
                collider->SetTerrainData(PPtr<TerrainData>(data));
                benchmark::DoNotOptimize(collider->GetShape());
            },
            [&]() {
                for (size_t i = 0; i < heights.size(); ++i)
                    samples[i] = short(std::lround(heights[i] * kMostSample));
                RawTerrainEdit::StoreNormals(samples, side, 0, 0, side, normals);
                benchmark::DoNotOptimize(normals.data());
                benchmark::ClobberMemory();
            });
        state.PauseTiming();
        DestroyGameObjectHierarchy(*ground);
        DestroyObjectWithChecks(data, true);
        state.ResumeTiming();
    }
    times.Report(state);
}
BENCHMARK(BM_Side4097WithAColliderEngineAndPlain)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
