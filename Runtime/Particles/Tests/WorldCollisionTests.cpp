// Particles colliding with the physics world: exact paths and cached surfaces on colliders built
// here, the raycast windows, the cache's bound, the hits scripts read and the
// "OnParticleCollision" pairs, and the same state on workers and inline.
#include "ParticleSystemFixture.h"
#include "StateHash.h"

#include "Physics/BoxCollider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"

#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/DestroyObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"

#include <functional>
#include <string>
#include <vector>

// Records the "OnParticleCollision" messages its game object gets: "<receiver> <argument>".
class ParticleHitRecorder : public Component
{
    ORBEL_CLASS(ParticleHitRecorder, Component, 232)
public:
    ParticleHitRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    // Run after recording with the message's argument, as a script's handler would.
    std::function<void(GameObject* other)> onMessage;
};
ORBEL_DECLARE_CLASS_ENTRY(ParticleHitRecorder);

namespace
{
std::vector<std::string> gHits;

void RecordParticleHit(Object* receiver, int, MessageData& data)
{
    ParticleHitRecorder& recorder = *static_cast<ParticleHitRecorder*>(receiver);
    GameObject* other = reinterpret_cast<GameObject*>(data.data);
    gHits.push_back(std::string(recorder.GetGameObject().GetName()) + " " + (other ? other->GetName() : "none"));
    if (recorder.onMessage)
        recorder.onMessage(other);
}

void RegisterWorldCollisionClasses()
{
    RegisterClass_GameManager();
    RegisterClass_GlobalGameManager();
    RegisterClass_NamedObject();
    RegisterClass_QualitySettings();
    RegisterPhysicsClasses();
    RegisterClass_ParticleHitRecorder();
}

// Stands in for the physics queries where a test counts the rays: records each batch, and hits
// every segment at its start with an upward normal when asked.
class RecordingRaycast : public IRaycast
{
public:
    int BatchIntersectSegments(const RaycastSegment* segments, int count, SegmentBatchHit* results, int, bool staticOnly) override
    {
        batches.emplace_back(segments, segments + count);
        staticOnlyFlags.push_back(staticOnly);
        if (!hitEverything)
            return 0;
        for (int i = 0; i < count; ++i)
            results[i] = {i, {segments[i].start, {0.0f, 1.0f, 0.0f}, 7, 8}};
        return count;
    }
    bool Raycast(const Ray&, float, int, RaycastHitRecord&) override { return false; }

    std::vector<std::vector<RaycastSegment>> batches;
    std::vector<bool> staticOnlyFlags;
    bool hitEverything = false;
};
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ParticleHitRecorder, &ParticleHitRecorder::InitializeClass, nullptr, nullptr)

void ParticleHitRecorder::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnParticleCollision, &RecordParticleHit, GameObject::kClassID);
}

namespace
{
class WorldCollisionTest : public ParticleSystemTest
{
protected:
    void SetUp() override
    {
        gHits.clear();
        StartRuntime(&RegisterWorldCollisionClasses);
        MakeTimeManager();
        UseWorkers(2);
        MakeManagers();
        m_PhysicsQueries = GetRaycastInterface();
    }
    static void MakeManagers()
    {
        SetManagerInContext(kPhysicsManagerIndex, CreateGameManagerFromCode(PhysicsManager::kClassID));
        SetManagerInContext(kQualitySettingsIndex, CreateGameManagerFromCode(QualitySettings::kClassID));
    }
    // Colliders go with their game objects, before the managers they report to.
    static void DestroyEveryGameObject()
    {
        std::vector<int> gameObjects;
        Object::FindAllDerivedObjects(GameObject::kClassID, &gameObjects, false);
        for (int id : gameObjects)
            if (Object* object = FindObjectByInstanceID(id))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    }
    void TearDown() override
    {
        ParticleSystem::SyncUpdateJobs();
        SetRaycastInterface(m_PhysicsQueries);
        DestroyEveryGameObject();
        SetManagerInContext(kQualitySettingsIndex, nullptr);
        ParticleSystemTest::TearDown();
    }

    // The physics queries replaced by the recording stand-in for the rest of the test.
    RecordingRaycast& UseRecordingRaycast()
    {
        m_Recording = std::make_unique<RecordingRaycast>();
        SetRaycastInterface(m_Recording.get());
        return *m_Recording;
    }

    // A static box; with a rigid body (no gravity, kinematic) when asked.
    GameObject& Box(const char* name, Vector3f position, Vector3f size, bool withBody = false)
    {
        const char* components[] = {"Transform", nullptr};
        GameObject& object = CreateGameObject(name, components);
        object.GetComponent<Transform>()->SetPosition(position);
        static_cast<BoxCollider*>(AddComponentByClassID(object, BoxCollider::kClassID, nullptr))->SetSize(size);
        if (withBody)
        {
            Rigidbody& body = *static_cast<Rigidbody*>(AddComponentByClassID(object, Rigidbody::kClassID, nullptr));
            body.SetIsKinematic(true);
        }
        return object;
    }
    // A floor whose top is y = 0, 100 wide.
    GameObject& Floor(const char* name = "Floor") { return Box(name, {0, -0.5f, 0}, {100, 1, 100}); }

    // A system without gravity or emission of its own colliding with the world, in world space.
    ParticleSystem& MakeColliding(int quality, const char* name = "Dust")
    {
        ParticleSystem& system = MakeSystem(name);
        system.Stop();
        system.SetEmissionRate(0.0f);
        system.GetReadOnlyState().moveWithTransform = false;
        system.GetInitialModule().maxNumParticles = 100000;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = kCollisionWorld;
        collision.quality = quality;
        return system;
    }
    static ParticleSystemParticle Grain(Vector3f position, Vector3f velocity) { return FreshParticle(position, velocity, 10.0f); }
    static void Step(ParticleSystem& system, float dt, int budget)
    {
        system.SimulateImmediate(dt, kParticleUpdateNormal, false, budget);
    }
    static void ExpectVector(Vector3f expected, Vector3f got, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(expected.x, got.x, tolerance);
        EXPECT_NEAR(expected.y, got.y, tolerance);
        EXPECT_NEAR(expected.z, got.z, tolerance);
    }

    IRaycast* m_PhysicsQueries = nullptr; // the physics module's, put back at tear-down
    std::unique_ptr<RecordingRaycast> m_Recording;
};
} // namespace

TEST_F(WorldCollisionTest, ExactPathsBounceOffColliders)
{
    // A grain 0.05 above the floor falls at (2, -10, 0) for one step of 0.01 s: its path crosses
    // the floor's top, and it leaves with the normal speed reversed by bounce (1 - dampen) and the
    // tangent scaled by 1 - dampen. In local space the system stands at x = 5; the hit is
    // reported in world space.
    const struct
    {
        float bounce, dampen;
        bool local;
        Vector3f velocity;
    } cases[] = {{1.0f, 0.0f, false, {2, 10, 0}}, {0.0f, 0.0f, false, {2, 0, 0}}, {1.0f, 0.5f, false, {1, 5, 0}},
                 {1.0f, 0.0f, true, {2, 10, 0}}};
    Floor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bounce * 100 + c.dampen * 10 + c.local);
        ParticleSystem& system = MakeColliding(0);
        system.GetReadOnlyState().moveWithTransform = c.local;
        system.GetComponent<Transform>()->SetPosition(Vector3f{c.local ? 5.0f : 0.0f, 0, 0});
        CollisionModule& collision = system.GetCollisionModule();
        collision.bounce = c.bounce;
        collision.dampen = c.dampen;
        collision.collisionMessages = true;
        system.EmitParticle(Grain({0, 0.05f, 0}, {2, -10, 0}));
        Step(system, 0.01f, 1);
        ASSERT_EQ(1, system.GetParticleCount());
        ExpectVector(c.velocity, system.GetParticlesStorage().velocity[0]);
        EXPECT_GE(system.GetParticlesStorage().position[0].y, 0.0f);
        ParticleSystem::DeliverCollisionEvents();
        ASSERT_EQ(1, system.GetSafeCollisionEventSize());
        const ParticleCollisionEvent& hit = system.GetParticlesStorage().collisionEvents.GetReadBuffer()[0];
        // The step moved the grain from (0, 0.05) to (0.02, -0.05): it crossed the top half-way.
        ExpectVector({(c.local ? 5.0f : 0.0f) + 0.01f, 0.0f, 0.0f}, hit.position);
        ExpectVector({0, 1, 0}, hit.normal);
        ExpectVector({2, -10, 0}, hit.velocity);
        DestroyGameObjectHierarchy(system.GetGameObject());
    }
}

TEST_F(WorldCollisionTest, CachedSurfacesServeTheirCellAndDirection)
{
    // Quality 1: the first grain's ray (budget 1) finds the floor and caches it under its cell
    // (0.5 wide, 2 tall) and direction class (falling). With no budget left, a grain falling in
    // the same cell bounces off the cached surface; one in the next cell finds none. In local
    // space the system stands at x = 5: cells are taken in world space (5.0 to 5.5), surfaces
    // kept in the system's space.
    Floor();
    for (bool local : {false, true})
    {
        SCOPED_TRACE(local);
        ParticleSystem& system = MakeColliding(1);
        system.GetReadOnlyState().moveWithTransform = local;
        system.GetComponent<Transform>()->SetPosition(Vector3f{local ? 5.0f : 0.0f, 0, 0});
        system.EmitParticle(Grain({0.1f, 0.05f, 0.1f}, {0, -10, 0}));
        Step(system, 0.01f, 1);
        EXPECT_EQ(1u, system.GetCollisionModule().GetCachedSurfaceCount());
        ExpectVector({0, 10, 0}, system.GetParticlesStorage().velocity[0]);
        system.EmitParticle(Grain({0.4f, 0.05f, 0.3f}, {0, -10, 0}));
        system.EmitParticle(Grain({0.7f, 0.05f, 0.3f}, {0, -10, 0}));
        Step(system, 0.01f, 0);
        ASSERT_EQ(3, system.GetParticleCount());
        const ParticleSystemParticles& ps = system.GetParticlesStorage();
        ExpectVector({0, 10, 0}, ps.velocity[1]);
        EXPECT_GE(ps.position[1].y, 0.0f);
        ExpectVector({0, -10, 0}, ps.velocity[2]);
        EXPECT_LT(ps.position[2].y, 0.0f);
        DestroyGameObjectHierarchy(system.GetGameObject());
    }
}

TEST_F(WorldCollisionTest, WithoutPhysicsQueriesNothingCollides)
{
    Floor();
    SetRaycastInterface(nullptr);
    ParticleSystem& system = MakeColliding(0);
    system.EmitParticle(Grain({0, 0.05f, 0}, {0, -10, 0}));
    Step(system, 0.01f, 1);
    SetRaycastInterface(m_PhysicsQueries);
    ASSERT_EQ(1, system.GetParticleCount());
    ExpectVector({0, -10, 0}, system.GetParticlesStorage().velocity[0]);
}

TEST_F(WorldCollisionTest, RaycastWindowsAdvanceAndWrap)
{
    // Ten grains at rest. Cached qualities cast a window of the budget's size per update, the next
    // update starting where the last stopped and wrapping to the start past the end; their rays
    // test static colliders only and, for a grain that does not move, have no length. Quality 0
    // casts every grain's path, against all colliders.
    const struct
    {
        int quality, budget;
        std::vector<std::vector<uint32_t>> windows;
        bool staticOnly;
    } cases[] = {
        {1, 4, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9}, {0, 1, 2, 3}}, true},
        {3, 6, {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9}, {0, 1, 2, 3, 4, 5}}, true},
        {0, 10, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, false},
        {2, 0, {}, true},
    };
    RecordingRaycast& raycast = UseRecordingRaycast();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.quality);
        raycast.batches.clear();
        raycast.staticOnlyFlags.clear();
        ParticleSystem& system = MakeColliding(c.quality);
        for (int i = 0; i < 10; ++i)
            system.EmitParticle(Grain({float(i), 1, 0}, {0, 0, 0}));
        for (size_t frame = 0; frame < std::max<size_t>(c.windows.size(), 1); ++frame)
            Step(system, 0.02f, c.budget);
        ASSERT_EQ(c.windows.size(), raycast.batches.size());
        for (size_t frame = 0; frame < c.windows.size(); ++frame)
        {
            std::vector<uint32_t> tags;
            for (const RaycastSegment& segment : raycast.batches[frame])
            {
                tags.push_back(segment.tag);
                ExpectVector(segment.start, segment.end, 0.0f);
                ExpectVector({float(segment.tag), 1, 0}, segment.start, 0.0f);
            }
            EXPECT_EQ(c.windows[frame], tags) << "frame " << frame;
            EXPECT_EQ(c.staticOnly, raycast.staticOnlyFlags[frame]);
        }
        DestroyGameObjectHierarchy(system.GetGameObject());
    }
}

TEST_F(WorldCollisionTest, CacheIsEmptiedPastItsBound)
{
    // Every ray hits: each resting grain in a cell of its own stores one surface. The cache grows
    // to its bound, then is emptied before the next surface goes in.
    RecordingRaycast& raycast = UseRecordingRaycast();
    raycast.hitEverything = true;
    ParticleSystem& system = MakeColliding(1);
    const int extra = 10;
    const int count = CollisionModule::kMaxCachedSurfaces + extra;
    std::vector<ParticleSystemParticle> grains;
    for (int i = 0; i < count; ++i)
        grains.push_back(Grain({float(i % 1000), 1, float(i / 1000)}, {0, 0, 0}));
    system.SetParticles(grains.data(), count, count);
    Step(system, 0.02f, CollisionModule::kMaxCachedSurfaces);
    EXPECT_EQ(uint32_t(CollisionModule::kMaxCachedSurfaces), system.GetCollisionModule().GetCachedSurfaceCount());
    Step(system, 0.02f, extra);
    EXPECT_EQ(uint32_t(extra), system.GetCollisionModule().GetCachedSurfaceCount());
    // Resting grains do not move into a surface: none bounced or died.
    EXPECT_EQ(count, system.GetParticleCount());
}

TEST_F(WorldCollisionTest, OneMessagePairPerBodyAFrame)
{
    // Two grains hit one box and one grain another in the same frame: each box's game object and
    // the system's exchange one pair; scripts read the hits of each box.
    GameObject& left = Floor("Left");
    GameObject& right = Box("Right", {0, 0, 20}, {2, 2, 2}, true);
    ParticleSystem& system = MakeColliding(0);
    system.GetCollisionModule().collisionMessages = true;
    AddComponentByClassID(system.GetGameObject(), ParticleHitRecorder::kClassID, nullptr);
    AddComponentByClassID(left, ParticleHitRecorder::kClassID, nullptr);
    AddComponentByClassID(right, ParticleHitRecorder::kClassID, nullptr);
    // Cross in the same step, the right box's grain between the others: the hits are recorded
    // left, right, left and sorted by body before the messages go out.
    system.EmitParticle(Grain({0, 0.4f, 0}, {0, -10, 0}));
    system.EmitParticle(Grain({0, 1.4f, 20}, {0, -10, 0}));
    system.EmitParticle(Grain({3, 0.4f, 0}, {0, -10, 0}));
    Frame();
    ASSERT_EQ(4u, gHits.size());
    std::vector<std::string> sorted = gHits;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::vector<std::string>{"Dust Left", "Dust Right", "Left Dust", "Right Dust"}), sorted);
    EXPECT_EQ(3, system.GetSafeCollisionEventSize());
    ParticleSystemCollisionEvent events[4];
    EXPECT_EQ(2, system.GetCollisionEvents(left, events, 4));
    EXPECT_EQ(left.GetComponent<BoxCollider>()->GetInstanceID(), events[0].colliderInstanceID);
    EXPECT_EQ(1, system.GetCollisionEvents(left, events, 1));
    EXPECT_EQ(1, system.GetCollisionEvents(right, events, 4));
    EXPECT_NEAR(1.0f, events[0].intersection.y, 1e-3f);
    EXPECT_EQ(0, system.GetCollisionEvents(system.GetGameObject(), events, 4));
    // The next frame hits nothing: the buffers swap and the old hits are gone.
    gHits.clear();
    Frame();
    EXPECT_TRUE(gHits.empty());
    EXPECT_EQ(0, system.GetSafeCollisionEventSize());
}

TEST_F(WorldCollisionTest, ScriptsMayDestroyEitherSideWhileMessagesGoOut)
{
    // Two boxes hit in one frame. At its first message the system's script destroys the box that
    // has not been reported yet; that box's script destroys the system. No message reaches what is
    // gone, and nothing is read from it.
    GameObject& a = Box("A", {0, -0.5f, 0}, {2, 1, 2});
    GameObject& b = Box("B", {0, -0.5f, 10}, {2, 1, 2});
    ParticleSystem& system = MakeColliding(0);
    system.GetCollisionModule().collisionMessages = true;
    GameObject& dust = system.GetGameObject();
    auto recorder = [](GameObject& gameObject) -> ParticleHitRecorder& {
        return *static_cast<ParticleHitRecorder*>(AddComponentByClassID(gameObject, ParticleHitRecorder::kClassID, nullptr));
    };
    bool destroyed = false;
    recorder(dust).onMessage = [&](GameObject* other) {
        if (!destroyed)
            DestroyGameObjectHierarchy(other == &a ? b : a);
        destroyed = true;
    };
    for (GameObject* box : {&a, &b})
        recorder(*box).onMessage = [&dust](GameObject*) { DestroyGameObjectHierarchy(dust); };
    system.EmitParticle(Grain({0, 0.4f, 0}, {0, -10, 0}));
    system.EmitParticle(Grain({0, 0.4f, 10}, {0, -10, 0}));
    Frame();
    ASSERT_EQ(2u, gHits.size());
    const std::string first = gHits[0].substr(5);
    EXPECT_EQ("Dust " + first, gHits[0]);
    EXPECT_EQ(first + " Dust", gHits[1]);
    Frame();
    EXPECT_EQ(2u, gHits.size());
}

TEST_F(WorldCollisionTest, SameStateWithJobsOnWorkersOrInline)
{
    // Fountains falling onto the world at each quality, sharing the quality level's budget, two
    // of them recording hits: the same frames on three workers and inline give the same state.
    std::vector<StateHashPart> runs[2];
    const int workers[2] = {3, 0};
    for (int run = 0; run < 2; ++run)
    {
        DestroyEveryGameObject();
        for (int index : {kTimeManagerIndex, kPhysicsManagerIndex, kQualitySettingsIndex})
            SetManagerInContext(index, nullptr);
        DeleteLiveObjects();
        UseWorkers(workers[run]);
        MakeTimeManager();
        MakeManagers();
        Floor();
        Box("Step", {3, 0.5f, 2}, {1, 1, 4});
        std::vector<ParticleSystem*> systems;
        for (int q = 0; q < 3; ++q)
        {
            ParticleSystem& system = MakeSystem("Fountain", Vector3f{float(q), 1, 0});
            system.GetReadOnlyState().randomSeed = 21 + q;
            system.GetReadOnlyState().moveWithTransform = q == 1;
            system.SetEmissionRate(40.0f);
            system.SetStartSpeed(3.0f);
            system.SetGravityModifier(1.0f);
            system.GetInitialModule().ResetSeed(system.GetReadOnlyState());
            system.GetShapeModule().ResetSeed(system.GetReadOnlyState());
            CollisionModule& collision = system.GetCollisionModule();
            collision.enabled = true;
            collision.type = kCollisionWorld;
            collision.quality = q;
            collision.bounce = 0.6f;
            collision.collisionMessages = q != 2;
            system.Play();
            systems.push_back(&system);
        }
        int hits = 0;
        for (int frame = 0; frame < 25; ++frame)
        {
            Frame();
            hits += systems[0]->GetSafeCollisionEventSize();
        }
        // The grains did reach the ground, and the cached systems found it.
        EXPECT_GT(hits, 0);
        EXPECT_GT(systems[1]->GetCollisionModule().GetCachedSurfaceCount(), 0u);
        EXPECT_GT(systems[2]->GetCollisionModule().GetCachedSurfaceCount(), 0u);
        runs[run] = HashStateParts();
    }
    EXPECT_EQ("", DifferingStateHashParts(runs[0], runs[1]));
}
