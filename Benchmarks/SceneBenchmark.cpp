// One update pass of the behaviour manager over 10,000 behaviours, beside a plain loop of
// virtual calls over the same objects. Each reports the time per behaviour; the pass should
// stay within 1.2 times the plain loop.
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"
#include "ObjectModel/ClassRegistry.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// A behaviour whose update does a little work, so both loops call something real.
class CountingBehaviour : public Behaviour
{
    ORBEL_CLASS(CountingBehaviour, Behaviour, 27)
    CountingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    void Update() override { m_Count += 1; }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    // Hands back the same embedded node that AddToManager passed in, so the node has to stay a
    // member that lives as long as the behaviour.
    void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(m_Node); }
    BehaviourListNode m_Node;
    int m_Count = 0;
};
} // namespace
ORBEL_IMPLEMENT_CLASS(CountingBehaviour)

namespace
{
const int kBehaviourCount = 10000;

struct Scene
{
    // Start-up runs in order: thread and memory set-up, then the object runtime, then the class
    // registrations, with Behaviour ahead of the class derived from it. RunClassRegistrations
    // comes after the last of them, and the message table is built once the message handler
    // exists.
    Scene()
    {
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        InitObjectRuntime();
        RegisterClass_EditorExtension();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Behaviour();
        RegisterClass_CountingBehaviour();
        RunClassRegistrations();
        CreateMessageHandler();
        RunClassInitCallbacks();
        BuildMessageTable();
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            auto* go = static_cast<GameObject*>(Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            go->Reset();
            go->Activate();
            auto* behaviour =
                static_cast<CountingBehaviour*>(Object::CreateObjectOfClass(CountingBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            go->AddComponentToList(behaviour);
            behaviours.push_back(behaviour);
        }
        // Runs the first pass here, so whatever it costs beyond a normal pass stays out of both
        // timed loops.
        GetBehaviourManager().Update();
    }
    std::vector<Behaviour*> behaviours;
};

// Builds the scene on the first call and returns the same one afterwards, so both benchmarks
// update the same objects. They call it before their timed loop, which keeps the building out of
// the figures.
Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void BM_BehaviourManagerPass(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        GetBehaviourManager().Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(scene.behaviours.size()));
    // Rate and inversion together turn the total into seconds per behaviour: 100 passes make
    // 1,000,000 updates, and if they take 0.01 s the counter shows 10 ns.
    state.counters["per_behaviour"] =
        benchmark::Counter(double(state.iterations()) * double(scene.behaviours.size()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BehaviourManagerPass);

void BM_PlainVirtualCalls(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        // The elements are base class pointers, so each call is dispatched through the virtual
        // table, with no list handling around it.
        for (Behaviour* behaviour : scene.behaviours)
            behaviour->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(scene.behaviours.size()));
    state.counters["per_behaviour"] =
        benchmark::Counter(double(state.iterations()) * double(scene.behaviours.size()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualCalls);
} // namespace
