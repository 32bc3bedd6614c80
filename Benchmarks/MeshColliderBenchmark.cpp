// Mesh collision on a terrain-like grid of 100 x 100 cells (20,000 triangles, 10,201 vertices):
// cooking it through the engine (extraction, welding, the cooked stream and the kit mesh with its
// tree) beside building the library's shape straight from the same arrays; and 1,024 rays cast
// down on it through the engine's scene query (a mesh collider, the hit's triangle and weights
// included) beside the library's ray test on a world holding that shape alone. The per_ray and
// per_cook counters give the ratios.
#include "PhysicsBenchmarkRuntime.h"

#include "Physics/MeshCollider.h"
#include "Physics/MeshCooking.h"
#include "Physics/RaycastHit.h"

#include "Foundation/Math/Ray.h"
#include "Meshes/Mesh.h"

#include <btBulletCollisionCommon.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
// The terrain is 100 x 0.5 = 50 units on a side. Vertex numbers must fit the 16-bit index array:
// 101 x 101 gives a highest index of 10,200, and the largest kCells that still fits 65,535 is 255.
const int kCells = 100;
const int kSide = kCells + 1;
const float kCellSize = 0.5f;
const int kRayGrid = 32;
const int kRays = kRayGrid * kRayGrid;

// The same triangles are held in two index widths: 16-bit ones for the library's shape and 32-bit
// ones for the engine mesh's script setter. Both lists are filled in one loop, so the two sides
// get identical geometry.
struct GridArrays
{
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
    std::vector<int32_t> scriptIndices;
};

// Built by a plain function, not an immediately called lambda: gcc would first try to run the
// lambda (implicitly constexpr) at compile time and spend seconds building the data there
// before giving up.
GridArrays MakeGrid()
{
    GridArrays g;
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x)
            g.points.push_back({x * kCellSize, 0.5f * std::sin(x * 0.3f) * std::cos(z * 0.2f), z * kCellSize});
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x)
        {
            // Vertices run along x first, so the next row is kSide further on. For the first cell
            // a = 0, b = 1, c = 101 and d = 102, giving triangles 0, 101, 1 and 1, 101, 102. Both
            // wind so that cross(second - first, third - first) points up, towards the incoming
            // rays.
            const int a = z * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
            for (int index : {a, c, b, b, c, d})
            {
                g.indices.push_back(uint16_t(index));
                g.scriptIndices.push_back(index);
            }
        }
    return g;
}

const GridArrays& Grid()
{
    // The grid has to live as long as the process, because the library's index array points into
    // these vectors instead of copying them.
    static GridArrays grid = MakeGrid();
    return grid;
}

// Rays start at the centres of a 32 x 32 grid laid over the terrain. The step is 50 / 32 = 1.5625,
// so x and z run from 0.78125 to 49.21875 and stay off the outer border. Ray 33 is column 1, row
// 1, at (2.34375, 10, 2.34375). The terrain's height stays within 0.5 of zero, so each ray begins
// well above it.
Vector3f RayOrigin(int i)
{
    const float step = kCells * kCellSize / kRayGrid;
    return {(float(i % kRayGrid) + 0.5f) * step, 10.0f, (float(i / kRayGrid) + 0.5f) * step};
}

// Everything here is built once by Setup and kept until the process ends, shared by the benchmarks
// that need a finished mesh or world.
struct Fixture
{
    Mesh* mesh = nullptr;
    btTriangleIndexVertexArray* rawArray = nullptr;
    btBvhTriangleMeshShape* rawShape = nullptr;
    btCollisionWorld* rawWorld = nullptr;
};

void RegisterMeshClass()
{
    RegisterClass_Mesh();
}

// Describes the grid to the library without copying it: the returned array keeps pointers into the
// grid's vectors, so the grid must outlive it. The caller owns the array.
btTriangleIndexVertexArray* RawArray(const GridArrays& grid)
{
    btIndexedMesh part;
    part.m_numTriangles = int(grid.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(grid.indices.data());
    // The stride is counted per triangle, not per index: 3 x 2 = 6 bytes.
    part.m_triangleIndexStride = 3 * sizeof(uint16_t);
    part.m_numVertices = int(grid.points.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(grid.points.data());
    part.m_vertexStride = sizeof(Vector3f);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    btTriangleIndexVertexArray* array = new btTriangleIndexVertexArray();
    // The index type is passed again because addIndexedMesh overwrites the part's own m_indexType
    // with this argument, whose default is 32-bit integers.
    array->addIndexedMesh(part, PHY_SHORT);
    return array;
}

const Fixture& Setup()
{
    // The lambda runs on the first call only; later calls return the finished fixture. The runtime
    // is started before the first engine object is created.
    static Fixture fixture = [] {
        Fixture f;
        StartPhysicsBenchmarkRuntime(&RegisterMeshClass);
        const GridArrays& grid = Grid();
        f.mesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        f.mesh->Reset();
        f.mesh->OnLoadedOrCreated(kDidCopyOrCreate);
        f.mesh->SetVertices(grid.points.data(), uint32_t(grid.points.size()));
        f.mesh->SetIndicesFromScript(grid.scriptIndices.data(), uint32_t(grid.scriptIndices.size()), 0, kTopologyTriangles);
        static const char* const kPlain[] = {"Transform", nullptr};
        GameObject& ground = CreateGameObject("Ground", kPlain);
        MeshCollider* collider = static_cast<MeshCollider*>(AddComponentByClassID(ground, MeshCollider::kClassID, nullptr));
        collider->SetSharedMesh(PPtr<Mesh>(f.mesh));
        f.rawArray = RawArray(grid);
        // The two flags ask for quantized bounds and for the tree to be built at once.
        // BM_RawBuildShape passes the same flags, so it times the same kind of shape.
        f.rawShape = new btBvhTriangleMeshShape(f.rawArray, true, true);
        btDefaultCollisionConfiguration* configuration = new btDefaultCollisionConfiguration();
        f.rawWorld = new btCollisionWorld(new btCollisionDispatcher(configuration), new btDbvtBroadphase(), configuration);
        btCollisionObject* object = new btCollisionObject();
        object->setCollisionShape(f.rawShape);
        f.rawWorld->addCollisionObject(object);
        f.rawWorld->updateAabbs();
        // Without a shape or a cooked mesh the timings would mean nothing, so the process ends
        // here, before a benchmark loop starts.
        if (collider->GetShape() == nullptr || f.mesh->GetTriangleCollisionMesh() == nullptr)
        {
            std::fprintf(stderr, "the mesh benchmark's collider has no shape\n");
            std::exit(1);
        }
        return f;
    }();
    return fixture;
}

// ---- cooking

void BM_EngineCookMesh(benchmark::State& state)
{
    const Fixture& f = Setup();
    Matrix4x4f identity;
    identity.SetIdentity();
    for (auto _ : state)
    {
        // Creation and release are both timed, just as the raw benchmark times its deletes.
        void* kitMesh = CreateCollisionMesh(*f.mesh, false, identity, 0);
        benchmark::DoNotOptimize(kitMesh);
        ReleaseCollisionMesh(false, kitMesh);
    }
    // An inverted rate reads as seconds per cook: 10 iterations in 0.5 s give 0.05.
    state.counters["per_cook"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineCookMesh)->Unit(benchmark::kMillisecond);

void BM_RawBuildShape(benchmark::State& state)
{
    Setup();
    const GridArrays& grid = Grid();
    for (auto _ : state)
    {
        btTriangleIndexVertexArray* array = RawArray(grid);
        btBvhTriangleMeshShape* shape = new btBvhTriangleMeshShape(array, true, true);
        benchmark::DoNotOptimize(shape);
        // The shape refers to the array but does not own it, so the shape goes first and the array
        // is deleted separately.
        delete shape;
        delete array;
    }
    state.counters["per_cook"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawBuildShape)->Unit(benchmark::kMillisecond);

// ---- rays

void FinishRays(benchmark::State& state, int hits)
{
    // The count comes from the last pass alone, since callers reset it at the start of each pass.
    // With one miss it is 1,023 and the result is reported as an error.
    if (hits != kRays)
        state.SkipWithError("a ray missed the mesh");
    state.counters["per_ray"] = benchmark::Counter(double(state.iterations()) * kRays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineRaycastMesh(benchmark::State& state)
{
    Setup();
    PhysicsManager& manager = GetPhysicsManager();
    int hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            RaycastHit hit;
            // The ray runs 100 units down, from y = 10 to y = -90, the same segment the raw test
            // casts.
            hits += manager.Raycast(Ray{RayOrigin(i), {0.0f, -1.0f, 0.0f}}, 100.0f, hit, -1) ? 1 : 0;
        }
    }
    FinishRays(state, hits);
}
BENCHMARK(BM_EngineRaycastMesh)->Unit(benchmark::kMicrosecond);

void BM_RawRayTestMesh(benchmark::State& state)
{
    const Fixture& f = Setup();
    int hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            const Vector3f origin = RayOrigin(i);
            const btVector3 from(origin.x, origin.y, origin.z), to(origin.x, origin.y - 100.0f, origin.z);
            // The callback keeps the closest hit found so far, so each ray needs a fresh one; a
            // reused one would still report an earlier ray's hit.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            f.rawWorld->rayTest(from, to, callback);
            hits += callback.hasHit() ? 1 : 0;
        }
    }
    FinishRays(state, hits);
}
BENCHMARK(BM_RawRayTestMesh)->Unit(benchmark::kMicrosecond);
} // namespace
