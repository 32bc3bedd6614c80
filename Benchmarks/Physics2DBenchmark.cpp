// One fixed 2D physics step of 1,000 bodies (boxes and circles alternately, piled in columns on a
// static floor, never sleeping) through the engine, beside the same world built directly on Box2D
// and stepped the same way. The engine's step also writes every pose back into its Transform; the
// ratio of the two times is the cost of the engine's 2D layer.
#include <benchmark/benchmark.h>

#include "PhysicsBenchmarkRuntime.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/Rigidbody2D.h"

#include <box2d/box2d.h>

namespace
{
const int kBodies = 1000;
const int kWarmUpSteps = 150;
const float kStep = 0.02f;
const float kPi = 3.14159265f;

bool IsBox(int i) { return i % 2 == 0; }
// 40 columns, 25 bodies high, over the floor.
b2Vec2 PlaceOf(int i)
{
    return b2Vec2(float(i % 40) * 1.2f - 24.0f + 0.1f * float((i / 40) % 3), 0.6f + float(i / 40) * 1.1f);
}

struct EngineScene
{
    EngineScene()
    {
        StartPhysicsBenchmarkRuntime(nullptr, &RegisterPhysics2DClasses, kPhysics2DSettingsIndex, Physics2DSettings::kClassID);
        static const char* const kPlain[] = {"Transform", nullptr};
        GameObject& floor = CreateGameObject("Floor", kPlain);
        floor.GetComponent<Transform>()->SetPosition({0.0f, -0.5f, 0.0f});
        static_cast<BoxCollider2D*>(AddComponentByClassID(floor, BoxCollider2D::kClassID, nullptr))->SetSize({60.0f, 1.0f});
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject& object = CreateGameObject("Body", kPlain);
            const b2Vec2 at = PlaceOf(i);
            object.GetComponent<Transform>()->SetPosition({at.x, at.y, 0.0f});
            Rigidbody2D& body = *static_cast<Rigidbody2D*>(AddComponentByClassID(object, Rigidbody2D::kClassID, nullptr));
            body.SetSleepMode(Rigidbody2D::kNeverSleep);
            AddComponentByClassID(object, IsBox(i) ? BoxCollider2D::kClassID : CircleCollider2D::kClassID, nullptr);
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            Physics2DStepHook();
    }
    ~EngineScene() { StopPhysicsBenchmarkRuntime(); }
};

// The same world on Box2D alone, as the engine sets it up: 1 x 1 boxes with the 0.01 skin and
// circles of radius 0.5, each of mass 1 (the boxes at their own inertia, the circles scaled to
// it), friction 0.4, no restitution, angular damping 0.05, sleeping off, 8 and 3 iterations.
struct RawScene
{
    b2World world{b2Vec2(0.0f, -9.81f)};

    RawScene()
    {
        b2BodyDef floorDef;
        floorDef.position.Set(0.0f, -0.5f);
        b2PolygonShape floorShape;
        floorShape.SetAsBox(30.0f, 0.5f);
        world.CreateBody(&floorDef)->CreateFixture(&floorShape, 0.0f)->SetFriction(0.4f);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        for (int i = 0; i < kBodies; ++i)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = PlaceOf(i);
            def.angularDamping = 0.05f;
            def.allowSleep = false;
            b2FixtureDef fixture;
            fixture.shape = IsBox(i) ? static_cast<const b2Shape*>(&box) : &circle;
            fixture.density = IsBox(i) ? 1.0f : 1.0f / (kPi * 0.25f);
            fixture.friction = 0.4f;
            world.CreateBody(&def)->CreateFixture(&fixture);
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            world.Step(kStep, 8, 3);
    }
};
} // namespace

static void BM_EnginePhysics2DStep(benchmark::State& state)
{
    EngineScene scene;
    for (auto _ : state)
        Physics2DStepHook();
    state.counters["contacts"] = double(GetPhysics2DWorld()->GetContactCount());
}
BENCHMARK(BM_EnginePhysics2DStep)->Unit(benchmark::kMillisecond);

static void BM_RawBox2DStep(benchmark::State& state)
{
    RawScene scene;
    for (auto _ : state)
        scene.world.Step(kStep, 8, 3);
    state.counters["contacts"] = double(scene.world.GetContactCount());
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMillisecond);
