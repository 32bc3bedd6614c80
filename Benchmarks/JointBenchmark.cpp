// One fixed step of 50 chains of 10 boxes, each box hanging from the one above by a hinge and the
// top box from the world, swinging under gravity. The engine's step simulates the scene, checks
// every joint for breaking and writes the poses back into the Transforms; beside it the same
// bodies and hinges stepped in the rigid-body library directly, with the engine's solver
// iterations and angular drag. Neither scene lets a body sleep, so both simulate all 500 bodies in
// every step ("awake" and "lowest", the lowest body's height, show that they do the same work).
// The ratio of the two times is the cost of the engine's joint and step layers.
#include <benchmark/benchmark.h>

#include "PhysicsBenchmarkRuntime.h"

#include "Physics/BoxCollider.h"
#include "Physics/HingeJoint.h"
#include "Physics/PhysicsStep.h"
#include "Physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
const int kChains = 50;
const int kLinks = 10;
const float kStep = 0.02f;
const float kHalfSize = 0.25f;
const float kLinkLength = 1.0f;
// The engine's defaults the library's world is given too.
const int kEngineSolverIterations = 6;
const float kEngineAngularDrag = 0.05f;

// Chains stand 3 apart; each link hangs 1 below the last, tilted off the vertical so it swings.
btVector3 LinkPosition(int chain, int link)
{
    return btVector3(float(chain % 10) * 3.0f, 20.0f - float(link + 1) * kLinkLength, float(chain / 10) * 3.0f) +
           btVector3(0.3f * float(link + 1), 0, 0);
}

struct EngineScene
{
    EngineScene()
    {
        StartPhysicsBenchmarkRuntime();
        static const char* const kPlain[] = {"Transform", nullptr};
        for (int chain = 0; chain < kChains; ++chain)
        {
            Rigidbody* above = nullptr;
            for (int link = 0; link < kLinks; ++link)
            {
                GameObject& object = CreateGameObject("Link", kPlain);
                const btVector3 at = LinkPosition(chain, link);
                object.GetComponent<Transform>()->SetPosition({at.x(), at.y(), at.z()});
                static_cast<BoxCollider*>(AddComponentByClassID(object, BoxCollider::kClassID, nullptr))
                    ->SetSize({kHalfSize * 2.0f, kHalfSize * 2.0f, kHalfSize * 2.0f});
                // The body first: adding by class ID applies no component requirements.
                Rigidbody& body = *static_cast<Rigidbody*>(AddComponentByClassID(object, Rigidbody::kClassID, nullptr));
                // Never asleep, in both scenes, so every step simulates every body.
                body.SetSleepVelocity(0.0f);
                body.SetSleepAngularVelocity(0.0f);
                HingeJoint& hinge = *static_cast<HingeJoint*>(AddComponentByClassID(object, HingeJoint::kClassID, nullptr));
                hinge.SetAxis({0.0f, 0.0f, 1.0f});
                hinge.SetAnchor({0.0f, kLinkLength, 0.0f});
                hinge.SetConnectedBody(above);
                above = object.GetComponent<Rigidbody>();
                bodies.push_back(above);
            }
        }
    }
    ~EngineScene() { StopPhysicsBenchmarkRuntime(); }
    void Step() { PhysicsFixedStep(); }
    int Awake() const
    {
        int awake = 0;
        for (Rigidbody* body : bodies)
            awake += body->IsSleeping() ? 0 : 1;
        return awake;
    }
    float Lowest() const
    {
        float lowest = 1e9f;
        for (Rigidbody* body : bodies)
            lowest = std::min(lowest, body->GetPosition().y);
        return lowest;
    }
    std::vector<Rigidbody*> bodies;
};

struct RawScene
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape shape{btVector3(kHalfSize, kHalfSize, kHalfSize)};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;

    RawScene()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // As the engine's defaults: six solver iterations, and the bodies' angular drag.
        world.getSolverInfo().m_numIterations = kEngineSolverIterations;
        btVector3 inertia;
        shape.calculateLocalInertia(1.0f, inertia);
        for (int chain = 0; chain < kChains; ++chain)
        {
            btRigidBody* above = nullptr;
            for (int link = 0; link < kLinks; ++link)
            {
                states.emplace_back(new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), LinkPosition(chain, link))));
                bodies.emplace_back(new btRigidBody(1.0f, states.back().get(), &shape, inertia));
                btRigidBody* body = bodies.back().get();
                body->setDamping(0.0f, kEngineAngularDrag);
                body->setActivationState(DISABLE_DEACTIVATION);
                world.addRigidBody(body);
                const btVector3 pivot(0, kLinkLength, 0), axis(0, 0, 1);
                if (above == nullptr)
                    hinges.emplace_back(new btHingeConstraint(*body, pivot, axis));
                else
                {
                    const btVector3 inAbove = above->getWorldTransform().inverse() * (body->getWorldTransform() * pivot);
                    hinges.emplace_back(new btHingeConstraint(*body, *above, pivot, inAbove, axis, axis));
                }
                world.addConstraint(hinges.back().get(), true);
                above = body;
            }
        }
    }
    ~RawScene()
    {
        for (auto& hinge : hinges)
            world.removeConstraint(hinge.get());
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    void Step() { world.stepSimulation(kStep, 0, kStep); }
    int Awake() const
    {
        int awake = 0;
        for (const auto& body : bodies)
            awake += body->isActive() ? 1 : 0;
        return awake;
    }
    float Lowest() const
    {
        float lowest = 1e9f;
        for (const auto& body : bodies)
            lowest = std::min(lowest, float(body->getCenterOfMassPosition().y()));
        return lowest;
    }
};

template<class Scene>
void RunSteps(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.Step();
    state.counters["awake"] = scene.Awake();
    state.counters["lowest"] = scene.Lowest();
    state.counters["per_joint_ns"] = benchmark::Counter(double(state.iterations()) * kChains * kLinks,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineHingeChains(benchmark::State& state)
{
    RunSteps<EngineScene>(state);
}
BENCHMARK(BM_EngineHingeChains)->Unit(benchmark::kMicrosecond);

void BM_RawHingeChains(benchmark::State& state)
{
    RunSteps<RawScene>(state);
}
BENCHMARK(BM_RawHingeChains)->Unit(benchmark::kMicrosecond);
} // namespace
