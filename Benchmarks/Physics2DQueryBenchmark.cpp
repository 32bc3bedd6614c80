// Point queries from scripts: Physics2D.OverlapPoint called from C# at one point in each of 1,000
// static 0.8 x 0.8 boxes (40 columns of 25, a unit apart), beside the engine's own query and, on
// the same field built on Box2D alone, the library's box query with its point test, which is what
// the engine's query runs. Every pass probes each box once; the per_point counters give the ratios.
#include "BenchmarkScriptScene.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingInvocation.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <mono/metadata/class.h>

#include <cstdio>
#include <cstdlib>

ORBEL_DECLARE_CLASS_ENTRY(Transform);

namespace
{
// Must match MonoBenchmarks.PointProber.
const int kColumns = 40;
const int kBoxes = 1000;
const float kHalfSize = 0.4f;

b2Vec2 Centre(int i)
{
    return b2Vec2(float(i % kColumns), float(i / kColumns));
}

b2Vec2 Probe(int i)
{
    return Centre(i) + b2Vec2(0.1f, 0.2f);
}

// The same field on Box2D alone: the boxes as fixtures of one static body, as the engine puts
// colliders without a rigidbody on its ground body.
struct RawField
{
    b2World world{b2Vec2(0.0f, -9.81f)};
    RawField()
    {
        b2BodyDef definition;
        b2Body* ground = world.CreateBody(&definition);
        for (int i = 0; i < kBoxes; ++i)
        {
            b2PolygonShape box;
            box.SetAsBox(kHalfSize, kHalfSize, Centre(i), 0.0f);
            ground->CreateFixture(&box, 0.0f);
        }
        world.Step(0.02f, 8, 3);
    }
};

// Every fixture whose shape holds the point, the first one kept.
class RawPointQuery final : public b2QueryCallback
{
public:
    explicit RawPointQuery(const b2Vec2& point) : m_Point(point) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (fixture->TestPoint(m_Point) && m_Found == nullptr)
            m_Found = fixture;
        return true;
    }
    b2Fixture* Found() const { return m_Found; }

private:
    b2Vec2 m_Point;
    b2Fixture* m_Found = nullptr;
};

struct Fixture
{
    ScriptingMethodPtr probes = nullptr;
    RawField* raw = nullptr;
};

const Fixture& Setup()
{
    static Fixture fixture = [] {
        Fixture f;
        StartBenchmarkScriptScene({&RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterPhysics2DClasses});
        CreatePersistentManager();
        SetManagerInContext(kTimeManagerIndex, CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kPhysics2DSettingsIndex, CreateGameManagerFromCode(Physics2DSettings::kClassID));
        static const char* const kPlain[] = {"Transform", nullptr};
        for (int i = 0; i < kBoxes; ++i)
        {
            GameObject& object = CreateGameObject("Box", kPlain);
            const b2Vec2 at = Centre(i);
            object.GetComponent<Transform>()->SetPosition({at.x, at.y, 0.0f});
            static_cast<BoxCollider2D*>(AddComponentByClassID(object, BoxCollider2D::kClassID, nullptr))
                ->SetSize({2.0f * kHalfSize, 2.0f * kHalfSize});
        }
        Physics2DStepHook();
        ScriptingClassPtr prober = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "PointProber");
        f.probes = prober != nullptr ? GetScriptingHost().methods.GetMethod(prober, "Probes") : nullptr;
        if (f.probes == nullptr || GetPhysics2DManager() == nullptr)
        {
            std::fprintf(stderr, "the 2D point benchmark's script or world is missing\n");
            std::exit(1);
        }
        f.raw = new RawField();
        return f;
    }();
    return fixture;
}

void Finish(benchmark::State& state, int found)
{
    if (found != kBoxes)
        state.SkipWithError("the points did not find their boxes");
    state.counters["per_point"] =
        benchmark::Counter(double(state.iterations()) * kBoxes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScriptPhysics2DOverlapPoint_EngineVsEngine(benchmark::State& state)
{
    const Fixture& f = Setup();
    int found = 0;
    for (auto _ : state)
    {
        ScriptingInvocation invocation(f.probes);
        invocation.Arguments().AddInt(kBoxes);
        found = *static_cast<int*>(ScriptingObjectUnbox(invocation.Invoke()));
    }
    Finish(state, found);
}
BENCHMARK(BM_ScriptPhysics2DOverlapPoint_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EnginePhysics2DOverlapPoint(benchmark::State& state)
{
    Setup();
    Physics2DManager& manager = *GetPhysics2DManager();
    const Query2DFilter filter(~(1 << 2), -INFINITY, INFINITY);
    int found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (int i = 0; i < kBoxes; ++i)
        {
            const b2Vec2 p = Probe(i);
            found += manager.OverlapPoint({p.x, p.y}, filter) != nullptr ? 1 : 0;
        }
    }
    Finish(state, found);
}
BENCHMARK(BM_EnginePhysics2DOverlapPoint)->Unit(benchmark::kMicrosecond);

void BM_RawQueryAABBTestPoint(benchmark::State& state)
{
    const Fixture& f = Setup();
    int found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (int i = 0; i < kBoxes; ++i)
        {
            const b2Vec2 p = Probe(i);
            RawPointQuery query(p);
            b2AABB box;
            box.lowerBound = box.upperBound = p;
            f.raw->world.QueryAABB(&query, box);
            found += query.Found() != nullptr ? 1 : 0;
        }
    }
    Finish(state, found);
}
BENCHMARK(BM_RawQueryAABBTestPoint)->Unit(benchmark::kMicrosecond);
} // namespace
