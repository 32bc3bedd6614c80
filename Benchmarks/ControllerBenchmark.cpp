// One frame of 100 character controllers walking over a level of 500 boxes (a floor with a grid
// of crates and steps on it): each controller makes one move through the engine, which sweeps its
// capsule up by the step offset, across and down again and writes its Transform. Beside it the
// same three sweeps per controller issued to the rigid-body library directly on the same boxes.
// The ratio of the two times is the cost of the engine's controller layer.
#include <benchmark/benchmark.h>

#include "PhysicsBenchmarkRuntime.h"

#include "Physics/BoxCollider.h"
#include "Physics/CharacterController.h"

#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
const int kBoxes = 500;
const int kWalkers = 100;
const float kRadius = 0.5f;
const float kHeight = 2.0f;
const float kSkin = 0.08f;
const float kStepOffset = 0.3f;

// The floor is box 0; the others stand in a grid, every third one a low step.
btVector3 BoxCentre(int i)
{
    if (i == 0)
        return btVector3(0, -0.5f, 0);
    const bool step = i % 3 == 0;
    return btVector3(float(i % 23) * 4.0f - 44.0f, step ? 0.1f : 1.0f, float(i / 23) * 4.0f - 44.0f);
}
btVector3 BoxHalfSize(int i)
{
    if (i == 0)
        return btVector3(50.0f, 0.5f, 50.0f);
    return i % 3 == 0 ? btVector3(1.0f, 0.1f, 1.0f) : btVector3(0.5f, 1.0f, 0.5f);
}
// Walkers start between the crates and walk in circles.
btVector3 WalkerStart(int i)
{
    return btVector3(float(i % 10) * 8.0f - 42.0f, 1.1f, float(i / 10) * 8.0f - 42.0f);
}
btVector3 WalkerMove(int i, int frame)
{
    const float angle = float(i) * 0.7f + float(frame) * 0.05f;
    return btVector3(std::cos(angle) * 0.1f, -0.05f, std::sin(angle) * 0.1f);
}

struct EngineScene
{
    std::vector<CharacterController*> walkers;
    int frame = 0;

    EngineScene()
    {
        StartPhysicsBenchmarkRuntime();

        static const char* const kPlain[] = {"Transform", nullptr};
        for (int i = 0; i < kBoxes; ++i)
        {
            GameObject& object = CreateGameObject("Box", kPlain);
            const btVector3 at = BoxCentre(i), half = BoxHalfSize(i);
            object.GetComponent<Transform>()->SetPosition({at.x(), at.y(), at.z()});
            static_cast<BoxCollider*>(AddComponentByClassID(object, BoxCollider::kClassID, nullptr))
                ->SetSize({half.x() * 2.0f, half.y() * 2.0f, half.z() * 2.0f});
        }
        for (int i = 0; i < kWalkers; ++i)
        {
            GameObject& object = CreateGameObject("Walker", kPlain);
            const btVector3 at = WalkerStart(i);
            object.GetComponent<Transform>()->SetPosition({at.x(), at.y(), at.z()});
            CharacterController& walker =
                *static_cast<CharacterController*>(AddComponentByClassID(object, CharacterController::kClassID, nullptr));
            walker.SetRadius(kRadius);
            walker.SetHeight(kHeight);
            walkers.push_back(&walker);
        }
    }
    ~EngineScene()
    {
        StopPhysicsBenchmarkRuntime();
    }
    int Frame()
    {
        int grounded = 0;
        for (int i = 0; i < kWalkers; ++i)
        {
            const btVector3 move = WalkerMove(i, frame);
            grounded += (walkers[size_t(i)]->Move({move.x(), move.y(), move.z()}) & CharacterController::kCollidedBelow) ? 1 : 0;
        }
        ++frame;
        return grounded;
    }
};

// The nearest hit of a sweep as the engine's controller takes it: the walker's own capsule is
// left out before any shape test, and a surface the sweep runs along or away from (the floor under
// a level step) does not stop it.
struct NotMe final : btCollisionWorld::ClosestConvexResultCallback
{
    NotMe(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(me), motion((to - from).normalized())
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(motion) > -1e-3f)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const btCollisionObject* self;
    btVector3 motion;
};

struct RawScene
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btVector3> positions;
    btCapsuleShape sweepShape{kRadius + kSkin, kHeight - 2.0f * kRadius};
    int frame = 0;

    btCollisionObject* Add(btCollisionShape* shape, const btVector3& at)
    {
        shapes.emplace_back(shape);
        objects.emplace_back(new btCollisionObject());
        btCollisionObject* object = objects.back().get();
        object->setCollisionShape(shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(object);
        return object;
    }
    RawScene()
    {
        for (int i = 0; i < kBoxes; ++i)
            Add(new btBoxShape(BoxHalfSize(i)), BoxCentre(i));
        for (int i = 0; i < kWalkers; ++i)
        {
            Add(new btCapsuleShape(kRadius, kHeight - 2.0f * kRadius), WalkerStart(i));
            positions.push_back(WalkerStart(i));
        }
        world.updateAabbs();
    }
    float Sweep(const btCollisionObject* self, const btVector3& from, const btVector3& motion)
    {
        const btVector3 to = from + motion;
        NotMe callback(self, from, to);
        world.convexSweepTest(&sweepShape, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), callback);
        return callback.hasHit() ? callback.m_closestHitFraction : 1.0f;
    }
    int Frame()
    {
        int grounded = 0;
        for (int i = 0; i < kWalkers; ++i)
        {
            btCollisionObject* self = objects[size_t(kBoxes + i)].get();
            btVector3& at = positions[size_t(i)];
            const btVector3 move = WalkerMove(i, frame);
            const btVector3 up(0, kStepOffset, 0), across(move.x(), 0, move.z()), down(0, move.y() - kStepOffset, 0);
            at += up * Sweep(self, at, up);
            at += across * Sweep(self, at, across);
            const float fraction = Sweep(self, at, down);
            at += down * fraction;
            grounded += fraction < 1.0f ? 1 : 0;
            self->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            world.updateSingleAabb(self);
        }
        ++frame;
        return grounded;
    }
};

// Runs frames of one scene and reports the time per controller move.
template <class Scene>
void RunFrames(benchmark::State& state)
{
    Scene scene;
    int grounded = 0;
    for (auto _ : state)
        grounded = scene.Frame();
    state.counters["grounded"] = grounded;
    state.counters["per_move_ns"] = benchmark::Counter(double(state.iterations()) * kWalkers,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineControllerMoves(benchmark::State& state)
{
    RunFrames<EngineScene>(state);
}
BENCHMARK(BM_EngineControllerMoves)->Unit(benchmark::kMicrosecond);

void BM_RawCapsuleSweeps(benchmark::State& state)
{
    RunFrames<RawScene>(state);
}
BENCHMARK(BM_RawCapsuleSweeps)->Unit(benchmark::kMicrosecond);
} // namespace
