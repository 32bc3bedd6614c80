// One fixed physics step of 1,000 bodies (boxes, spheres and two-shape compounds piled on a
// ground slab) through the engine, beside the same scene built directly on the rigid-body library
// and stepped with its poses read out; the same 400 steps of the pile's settling on both sides.
// The ratio of the two times is the cost of the engine's physics layer. The scene comes twice:
// quiet, and with half of the bodies reporting contacts (the library side then also walks its
// contact manifolds for them). The in-turn benchmarks step both scenes one after the other, so
// that the ratio is measured under the same conditions for both.
#include <benchmark/benchmark.h>

#include "BenchmarkInTurn.h"
#include "PhysicsBenchmarkRuntime.h"

#include "Physics/BoxCollider.h"
#include "Physics/PhysicsStep.h"
#include "Physics/Rigidbody.h"
#include "Physics/SphereCollider.h"

#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace
{
const int kBodies = 1000;
const int kWarmUpSteps = 150;
// Every run measures the same stretch of the pile's settling, so the two sides time the same steps.
const int kMeasuredSteps = 400;
const float kStep = 0.02f;

enum Kind { kBox, kSphere, kCompound };
Kind KindOf(int i) { return Kind(i % 3); }
bool Reports(int i) { return (i / 3) % 2 == 0; }
// A 10 x 10 grid of columns, ten bodies high, over the slab.
btVector3 PlaceOf(int i)
{
    return btVector3(float(i % 10) * 1.2f - 6.0f, 1.0f + float(i / 100) * 1.2f, float((i / 10) % 10) * 1.2f - 6.0f);
}

// Counts the collision messages it is sent; handles "OnCollisionStay", so its body reports all.
class ContactCounter : public Component
{
    ORBEL_CLASS(ContactCounter, Component, 20)
    ContactCounter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    uint32_t GetMessageInterest() override { return 1; }
    static void InitializeClass()
    {
        MessageHandlerFunction count = [](Object*, int, MessageData&) { ++s_Messages; };
        for (const MessageIdentifier* message : {&kOnCollisionEnter, &kOnCollisionStay, &kOnCollisionExit})
            RegisterMessageHandler(kClassID, *message, count, kMessageParamCollision);
    }
    static long s_Messages;
};
long ContactCounter::s_Messages = 0;
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ContactCounter, &ContactCounter::InitializeClass, nullptr, nullptr)

struct EngineScene
{
    explicit EngineScene(bool reports)
    {
        StartPhysicsBenchmarkRuntime(&RegisterClass_ContactCounter);

        static const char* const kPlain[] = {"Transform", nullptr};
        GameObject& ground = CreateGameObject("Ground", kPlain);
        ground.GetComponent<Transform>()->SetPosition({0.0f, -0.5f, 0.0f});
        static_cast<BoxCollider*>(AddComponentByClassID(ground, BoxCollider::kClassID, nullptr))->SetSize({40.0f, 1.0f, 40.0f});
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject& object = CreateGameObject("Body", kPlain);
            const btVector3 at = PlaceOf(i);
            object.GetComponent<Transform>()->SetPosition({at.x(), at.y(), at.z()});
            Rigidbody& body = *static_cast<Rigidbody*>(AddComponentByClassID(object, Rigidbody::kClassID, nullptr));
            if (KindOf(i) == kBox)
                AddComponentByClassID(object, BoxCollider::kClassID, nullptr);
            else if (KindOf(i) == kSphere)
                AddComponentByClassID(object, SphereCollider::kClassID, nullptr);
            else
            {
                GameObject& part = CreateGameObject("Part", kPlain);
                part.GetComponent<Transform>()->SetPosition({at.x() + 0.25f, at.y(), at.z()});
                part.GetComponent<Transform>()->SetParent(object.GetComponent<Transform>());
                static_cast<BoxCollider*>(AddComponentByClassID(object, BoxCollider::kClassID, nullptr))->SetSize({0.5f, 0.5f, 0.5f});
                static_cast<SphereCollider*>(AddComponentByClassID(part, SphereCollider::kClassID, nullptr))->SetRadius(0.3f);
            }
            // Nothing falls asleep, so every step does the same work.
            body.SetSleepVelocity(0.0f);
            body.SetSleepAngularVelocity(0.0f);
            if (reports && Reports(i))
                AddComponentByClassID(object, ContactCounter::kClassID, nullptr);
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            PhysicsFixedStep();
    }
    ~EngineScene()
    {
        StopPhysicsBenchmarkRuntime();
    }
};

// The same scene on the library alone, set up as the engine sets up its own: shapes with the same
// margins, friction 0.6 per contact (the library multiplies the two bodies' values), six solver
// iterations, the same allowed penetration, damping 0.05 on rotation, sleeping off, the compounds
// centred on their principal axes; after each step every moving body's pose read out and, when
// half of the bodies report, the touching points of their manifolds gathered with their normals
// and summed forces.
struct RawScene
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    struct Pose
    {
        btVector3 position;
        btQuaternion rotation;
    };
    std::vector<Pose> poses;
    struct Contact
    {
        btVector3 point, normal;
    };
    std::vector<Contact> contacts;
    std::vector<btVector3> forces;
    bool reporting;

    btRigidBody* AddBody(float mass, btCollisionShape* shape, const btVector3& at, bool reports)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        return AddBody(info, reports);
    }
    btRigidBody* AddBody(const btRigidBody::btRigidBodyConstructionInfo& info, bool reports)
    {
        bodies.emplace_back(new btRigidBody(info));
        btRigidBody* body = bodies.back().get();
        body->setDamping(0.0f, 0.05f);
        body->setFriction(0.7745967f);
        body->setSleepingThresholds(0.0f, 0.0f);
        body->setUserIndex(reports ? 1 : 0);
        world.addRigidBody(body);
        return body;
    }
    // A box with a sphere beside it, its mass shared by volume and centred as the engine centres a
    // body of several colliders: the children placed about the principal axes.
    void AddCompound(btCollisionShape* box, btCollisionShape* sphere, const btVector3& at, bool reports)
    {
        const btTransform sphereAt(btQuaternion::getIdentity(), btVector3(0.25f, 0, 0));
        btCompoundShape parts(false, 2);
        parts.addChildShape(btTransform::getIdentity(), box);
        parts.addChildShape(sphereAt, sphere);
        const float boxVolume = 0.5f * 0.5f * 0.5f, sphereVolume = 4.0f / 3.0f * SIMD_PI * 0.3f * 0.3f * 0.3f;
        float masses[2] = {boxVolume / (boxVolume + sphereVolume), sphereVolume / (boxVolume + sphereVolume)};
        btTransform principal;
        btVector3 inertia;
        parts.calculatePrincipalAxisTransform(masses, principal, inertia);
        btCompoundShape* compound = new btCompoundShape();
        compound->addChildShape(principal.inverse(), box);
        compound->addChildShape(principal.inverse() * sphereAt, sphere);
        Keep(compound);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at) * principal;
        AddBody(info, reports);
    }
    btCollisionShape* Keep(btCollisionShape* shape)
    {
        shapes.emplace_back(shape);
        return shape;
    }
    explicit RawScene(bool withReports) : reporting(withReports)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 6;
        world.getSolverInfo().m_linearSlop = 0.01f;
        btBoxShape* ground = new btBoxShape(btVector3(20.0f, 0.5f, 20.0f));
        AddBody(0.0f, Keep(ground), btVector3(0, -0.5f, 0), false);
        btBoxShape* box = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
        Keep(box);
        btSphereShape* sphere = new btSphereShape(0.5f);
        Keep(sphere);
        btBoxShape* smallBox = new btBoxShape(btVector3(0.25f, 0.25f, 0.25f));
        Keep(smallBox);
        btSphereShape* smallSphere = new btSphereShape(0.3f);
        Keep(smallSphere);
        for (int i = 0; i < kBodies; ++i)
        {
            if (KindOf(i) == kCompound)
            {
                AddCompound(smallBox, smallSphere, PlaceOf(i), reporting && Reports(i));
                continue;
            }
            btCollisionShape* shape = KindOf(i) == kBox ? static_cast<btCollisionShape*>(box) : sphere;
            AddBody(1.0f, shape, PlaceOf(i), reporting && Reports(i));
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }
    ~RawScene()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    long Step()
    {
        world.stepSimulation(kStep, 0, kStep);
        // Each moving body's place and rotation, where a renderer would read them.
        poses.resize(bodies.size());
        for (size_t b = 0; b < bodies.size(); ++b)
            if (!bodies[b]->isStaticObject())
            {
                const btTransform& pose = bodies[b]->getWorldTransform();
                poses[b] = {pose.getOrigin(), pose.getRotation()};
            }
        // What a contact handler is given: each touching point of a reporting body's manifolds
        // with its normal, and the manifold's summed normal force.
        contacts.clear();
        forces.clear();
        if (!reporting)
            return 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getBody0()->getUserIndex() == 0 && manifold->getBody1()->getUserIndex() == 0)
                continue;
            btVector3 force(0, 0, 0);
            for (int p = 0; p < manifold->getNumContacts(); ++p)
            {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() > 0.01f)
                    continue;
                contacts.push_back({(point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f, point.m_normalWorldOnB});
                force += point.m_normalWorldOnB * (point.getAppliedImpulse() / kStep);
            }
            forces.push_back(force);
        }
        return long(contacts.size());
    }
};
} // namespace

// The argument is 1 when half of the bodies report contacts, 0 for the quiet scene.
static void BM_EnginePhysicsStep(benchmark::State& state)
{
    EngineScene scene(state.range(0) != 0);
    ContactCounter::s_Messages = 0;
    for (auto _ : state)
        PhysicsFixedStep();
    state.counters["messages_per_step"] = double(ContactCounter::s_Messages) / double(state.iterations());
}
BENCHMARK(BM_EnginePhysicsStep)->ArgName("reports")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredSteps);

static void BM_RawLibraryStep(benchmark::State& state)
{
    RawScene scene(state.range(0) != 0);
    long points = 0;
    for (auto _ : state)
        points += scene.Step();
    state.counters["reported_points_per_step"] = double(points) / double(state.iterations());
}
BENCHMARK(BM_RawLibraryStep)->ArgName("reports")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredSteps);

// Both scenes side by side, a step of one then a step of the other, in the thread's CPU time.
static void BM_EngineAndRawStepsInTurn(benchmark::State& state)
{
    EngineScene engine(state.range(0) != 0);
    RawScene raw(state.range(0) != 0);
    InTurnTimes times(&ThreadCpuMilliseconds);
    for (auto _ : state)
        times.Run([] { PhysicsFixedStep(); }, [&] { benchmark::DoNotOptimize(raw.Step()); });
    times.Report(state);
}
BENCHMARK(BM_EngineAndRawStepsInTurn)->ArgName("reports")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredSteps);

