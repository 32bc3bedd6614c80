// 16 cloths of 32 x 32 cells (1,089 particles, 3,136 structural and about 3,000 bending links
// each), hanging free under gravity.
//
// Engine against library: one fixed step of 16 interactive cloths in the main scene (the cloth's
// fixed update, the scene's step with the cloth's own passes, the results written into its lists)
// beside the same soft bodies built from the same links in the library's soft-body world and
// stepped directly with the same iterations. The ratio is the cost of the engine's cloth layer.
//
// Job threads against one thread: one cloth frame step of 16 skinned cloths, each held within 0.5
// of its skinned pose, with one cloth scene per cloth slot stepped as jobs, beside the same cloths
// all in the single slot a one-processor device has, stepped on one thread. "particles" shows that
// both step the same cloths.
#include <benchmark/benchmark.h>

#include "PhysicsBenchmarkRuntime.h"

#include "Physics/InteractiveCloth.h"
#include "Physics/Kit/ClothKit.h"
#include "Physics/PhysicsStep.h"
#include "Physics/SkinnedCloth.h"

#include "Meshes/Mesh.h"
#include "Renderers/SkinnedMeshRenderer.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace
{
const int kCloths = 16;
const int kCells = 32;
// Cells share their border particles, so 32 cells need 33 along a side. Particle (row, column) has
// index row * 33 + column, 0 to 1,088.
const int kSide = kCells + 1;
const float kSize = 2.0f;
// Read by RawCloths alone: changing it does not alter the engine's step, so the two lengths have
// to be kept equal for the ratio to mean anything.
const float kStep = 0.02f;
const int kIterations = 5;

struct Grid
{
    std::vector<Vector3f> positions;
    std::vector<int32_t> triangles;
};

// A sheet in the x-z plane at height 10, the cloths 3 apart.
Grid MakeGrid(int cloth)
{
    Grid grid;
    // Four cloths to a row: cloth 5 starts at x = 3, z = 3. The sheets are 2 wide, which leaves a
    // gap of 1 between neighbours.
    const float x0 = float(cloth % 4) * 3.0f, z0 = float(cloth / 4) * 3.0f;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
            grid.positions.push_back({x0 + kSize * float(column) / kCells, 10.0f, z0 + kSize * float(row) / kCells});
    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column)
        {
            // For row 1, column 2 the corners are 35, 36, 68 and 69, giving triangles (35, 68, 36)
            // and (36, 68, 69). Both share the diagonal 36-68 and are wound so that their normals
            // point along +y, as the normals in MakeMesh do.
            const int a = row * kSide + column, b = a + 1, c = a + kSide, d = c + 1;
            grid.triangles.insert(grid.triangles.end(), {a, c, b, b, c, d});
        }
    return grid;
}

// Builds the mesh object by hand: it is reset and told it was created before any data goes in, and
// the vertices come before the normals and indices that refer to them.
Mesh* MakeMesh(const Grid& grid)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->OnLoadedOrCreated(kDidCopyOrCreate);
    mesh->SetVertices(grid.positions.data(), uint32_t(grid.positions.size()));
    std::vector<Vector3f> normals(grid.positions.size(), Vector3f{0, 1, 0});
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    mesh->SetIndicesFromScript(grid.triangles.data(), uint32_t(grid.triangles.size()), 0, kTopologyTriangles);
    return mesh;
}

void RegisterMeshClasses()
{
    RegisterClass_Mesh();
    RegisterClass_SkinnedMeshRenderer();
}

// The runtime lives exactly as long as this object, so each benchmark run starts from fresh sheets
// at height 10.
struct EngineCloths
{
    EngineCloths()
    {
        StartPhysicsBenchmarkRuntime(&RegisterMeshClasses);
        static const char* const kPlain[] = {"Transform", nullptr};
        for (int i = 0; i < kCloths; ++i)
        {
            GameObject& object = CreateGameObject("Cloth", kPlain);
            InteractiveCloth& cloth = *static_cast<InteractiveCloth*>(AddComponentByClassID(object, InteractiveCloth::kClassID, nullptr));
            // Matches RawCloths, whose bending material keeps the library's default stiffness of
            // 1.
            cloth.SetBendingStiffness(1.0f);
            cloth.SetMesh(PPtr<Mesh>(MakeMesh(MakeGrid(i))));
            cloths.push_back(&cloth);
        }
    }
    ~EngineCloths() { StopPhysicsBenchmarkRuntime(); }
    // No frame loop runs here, so the fixed updates are called directly, all of them before the
    // one scene step they belong to.
    void Step()
    {
        for (InteractiveCloth* cloth : cloths)
            cloth->FixedUpdate();
        PhysicsFixedStep();
    }
    // A check that both sides simulate the same fall. The sheets keep falling, so two values
    // compare only after equal numbers of steps.
    float Lowest() const
    {
        float lowest = 1e9f;
        for (InteractiveCloth* cloth : cloths)
            for (uint32_t i = 0; i < cloth->GetMeshData().simulationVertexCount; ++i)
                lowest = std::min(lowest, cloth->GetVertices()[i].y);
        return lowest;
    }
    // Not owned: the components belong to their game objects and are gone once the destructor
    // stops the runtime.
    std::vector<InteractiveCloth*> cloths;
};

// The same sheets as library soft bodies: the engine's masses (a third of each triangle's area per
// particle at density 1), one link per edge and one bending link across each pair of triangles.
struct RawCloths
{
    // The declaration order matters: the dispatcher and the world keep pointers to the members
    // above them, and destruction in reverse order takes the world down first.
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<btSoftBody*> bodies;

    RawCloths()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Soft bodies take gravity from the world info, not from the world's own setting; without
        // this line they would fall with the library's default.
        world.getWorldInfo().m_gravity = btVector3(0, -9.81f, 0);
        for (int i = 0; i < kCloths; ++i)
        {
            const Grid grid = MakeGrid(i);
            std::vector<float> areas(grid.positions.size(), 0.0f);
            for (size_t t = 0; t < grid.triangles.size(); t += 3)
            {
                const Vector3f& a = grid.positions[size_t(grid.triangles[t])];
                const Vector3f& b = grid.positions[size_t(grid.triangles[t + 1])];
                const Vector3f& c = grid.positions[size_t(grid.triangles[t + 2])];
                const float area = 0.5f * Magnitude(Cross(b - a, c - a));
                // A cell is 0.0625 wide, so a triangle's area is about 0.00195 and each corner
                // gets about 0.00065. An inner particle touches six triangles and ends at 0.0039,
                // one cell's area; the whole sheet sums to 4.
                for (int k = 0; k < 3; ++k)
                    areas[size_t(grid.triangles[t + size_t(k)])] += area / 3.0f;
            }
            btSoftBody* body = new btSoftBody(&world.getWorldInfo(), 0, nullptr, nullptr);
            body->m_nodes.reserve(int(grid.positions.size()));
            // Nodes are appended in position order, so the grid's triangle indices serve directly
            // as node indices below.
            for (size_t p = 0; p < grid.positions.size(); ++p)
                body->appendNode(btVector3(grid.positions[p].x, grid.positions[p].y, grid.positions[p].z), areas[p]);
            btSoftBody::Material* bending = body->appendMaterial();
            std::set<std::pair<int, int>> edges;
            std::vector<std::pair<int, int>> bends;
            // For each edge, the third corner of the first triangle that had it.
            std::map<std::pair<int, int>, int> firstOpposite;
            for (size_t t = 0; t < grid.triangles.size(); t += 3)
            {
                body->appendFace(grid.triangles[t], grid.triangles[t + 1], grid.triangles[t + 2], body->m_materials[0]);
                for (int k = 0; k < 3; ++k)
                {
                    const int a = grid.triangles[t + size_t(k)], b = grid.triangles[t + size_t((k + 1) % 3)];
                    const int c = grid.triangles[t + size_t((k + 2) % 3)];
                    // The smaller index goes first, so both triangles find the same key whichever
                    // way they run along the edge.
                    const std::pair<int, int> edge(std::min(a, b), std::max(a, b));
                    // In the first cell, triangle (0, 33, 1) stores 0 as the corner opposite edge
                    // (1, 33). Triangle (1, 33, 34) meets that edge again with corner 34, which
                    // gives the bend (0, 34). Border edges are met once and give none: 3,136 edges
                    // less 128 on the border leave 3,008 bends.
                    if (edges.insert(edge).second)
                        firstOpposite[edge] = c;
                    else
                        bends.push_back({std::min(c, firstOpposite[edge]), std::max(c, firstOpposite[edge])});
                }
            }
            // The set holds each edge once, so the library's own search for an existing link is
            // switched off with false.
            for (const auto& edge : edges)
                body->appendLink(edge.first, edge.second, body->m_materials[0], false);
            // A bend that coincides with an edge would link the same two particles twice, so it is
            // left out.
            for (const auto& bend : bends)
                if (!edges.count(bend))
                {
                    body->appendLink(bend.first, bend.second, bending, false);
                    body->m_links[body->m_links.size() - 1].m_bbending = 1;
                }
            body->m_cfg.piterations = kIterations;
            body->getCollisionShape()->setMargin(0.2f);
            // The world only refers to the body; the destructor has to remove it and then delete
            // it.
            world.addSoftBody(body);
            bodies.push_back(body);
        }
    }
    ~RawCloths()
    {
        for (btSoftBody* body : bodies)
        {
            world.removeSoftBody(body);
            delete body;
        }
    }
    // Zero substeps makes the library take one step of exactly kStep, with no time carried over
    // between calls.
    void Step() { world.stepSimulation(kStep, 0, kStep); }
    float Lowest() const
    {
        float lowest = 1e9f;
        for (btSoftBody* body : bodies)
            for (int i = 0; i < body->m_nodes.size(); ++i)
                lowest = std::min(lowest, float(body->m_nodes[i].m_x.y()));
        return lowest;
    }
};

// The scene is built before the loop and read after it, so neither is timed.
template<class Scene>
void RunSteps(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.Step();
    state.counters["lowest"] = scene.Lowest();
    // An inverted rate is time per item: each step counts 16 * 33 * 33 = 17,424 particles, so a
    // step of 1.7424 ms reports 100 ns.
    state.counters["per_particle_ns"] =
        benchmark::Counter(double(state.iterations()) * kCloths * kSide * kSide, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineInteractiveCloths(benchmark::State& state)
{
    RunSteps<EngineCloths>(state);
}
BENCHMARK(BM_EngineInteractiveCloths)->Unit(benchmark::kMillisecond);

void BM_RawSoftBodies(benchmark::State& state)
{
    RunSteps<RawCloths>(state);
}
BENCHMARK(BM_RawSoftBodies)->Unit(benchmark::kMillisecond);

// ---- skinned cloths in the cloth scenes

int gProcessors = 1;
// The count source is a plain function pointer and cannot carry a value, so the number passes
// through a global.
int Processors()
{
    return gProcessors;
}

struct SkinnedCloths
{
    explicit SkinnedCloths(int processors)
    {
        // The count and its source are in place before the runtime starts, so start-up already
        // sees the benchmark's number and not the machine's.
        gProcessors = processors;
        SetPhysicsProcessorCountSource(&Processors);
        StartPhysicsBenchmarkRuntime(&RegisterMeshClasses);
        GetTimeManager().SetCaptureFramerate(50);
        static const char* const kParts[] = {"Transform", "SkinnedMeshRenderer", nullptr};
        for (int i = 0; i < kCloths; ++i)
        {
            GameObject& object = CreateGameObject("Character", kParts);
            Mesh* mesh = MakeMesh(MakeGrid(i));
            // The mesh is set before the cloth is added, because the cloth's coefficient count is
            // read right after.
            object.GetComponent<SkinnedMeshRenderer>()->SetMesh(PPtr<Mesh>(mesh));
            SkinnedCloth& cloth = *static_cast<SkinnedCloth*>(AddComponentByClassID(object, SkinnedCloth::kClassID, nullptr));
            std::vector<ClothConstrainCoefficients> coefficients(cloth.GetCoefficients().size());
            for (ClothConstrainCoefficients& c : coefficients)
                c.maxDistance = 0.5f;
            cloth.SetCoefficients(coefficients.data(), coefficients.size());
            cloth.SetEnabledFading(true, 0.0f);
            cloth.LateUpdate();
            // The skinned pose the cloth is held to: the mesh as it is.
            targets.push_back(MakeGrid(i).positions);
            // The pose stays in targets as long as the scene. When the outer vector grows, the
            // inner vectors move but their data does not, so pointers passed earlier remain valid.
            cloth.UpdateSkinnedClothFromSkin(targets.back().data(), nullptr, nullptr, int(sizeof(Vector3f)));
            cloths.push_back(&cloth);
        }
        // Time is advanced here and not in Step, which keeps clock updates out of the measurement.
        GetTimeManager().Update();
        GetTimeManager().Update();
    }
    // The runtime stops while the count source is still set; clearing it afterwards keeps this
    // count from reaching the next benchmark.
    ~SkinnedCloths()
    {
        StopPhysicsBenchmarkRuntime();
        SetPhysicsProcessorCountSource(nullptr);
    }
    void Step() { PhysicsClothFrameStep(); }
    // Counts distinct scenes, so cloths that share a slot add one between them.
    int Scenes() const
    {
        std::set<KitScene*> scenes;
        for (SkinnedCloth* cloth : cloths)
            scenes.insert(cloth->GetKitScene());
        return int(scenes.size());
    }
    int Particles() const
    {
        int particles = 0;
        // A cloth without a simulated counterpart adds 0, so a setup that failed shows as a lower
        // total.
        for (SkinnedCloth* cloth : cloths)
            particles += cloth->GetKitCloth() != nullptr ? int(cloth->GetKitCloth()->GetNumberOfParticles()) : 0;
        return particles;
    }
    std::vector<SkinnedCloth*> cloths;
    std::vector<std::vector<Vector3f>> targets;
};

void RunFrames(benchmark::State& state, int processors)
{
    SkinnedCloths scene(processors);
    for (auto _ : state)
        scene.Step();
    state.counters["scenes"] = scene.Scenes();
    state.counters["particles"] = scene.Particles();
}

void BM_SkinnedClothSlotsOnJobThreads_EngineVsEngine(benchmark::State& state)
{
    // hardware_concurrency may return 0 when the count is unknown; the floor of 2 keeps this run
    // apart from the single-slot one.
    RunFrames(state, int(std::max(2u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_SkinnedClothSlotsOnJobThreads_EngineVsEngine)->Unit(benchmark::kMillisecond);

void BM_SkinnedClothsInOneSlotOnOneThread(benchmark::State& state)
{
    RunFrames(state, 1);
}
BENCHMARK(BM_SkinnedClothsInOneSlotOnOneThread)->Unit(benchmark::kMillisecond);
} // namespace
