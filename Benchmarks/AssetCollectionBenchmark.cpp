// One unused-asset collection over 100,000 objects, half of them reachable from a never-saved
// root through chains of references, beside a plain mark-and-sweep of the same graph held in
// arrays (adjacency lists, a mark byte per node, an explicit stack), the limit a collection
// could reach.
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"
#include "Player/SceneUtilities.h"
#include "Player/UnusedAssetCollection.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(EditorExtension);
ORBEL_DECLARE_CLASS_ENTRY(NamedObject);

namespace
{
class CollectNode : public NamedObject
{
    ORBEL_CLASS(CollectNode, NamedObject, 1001)
    CollectNode(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    std::vector<PPtr<Object>> m_Links;
};

template<class TransferFunction> void CollectNode::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Links);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(CollectNode)
ORBEL_IMPLEMENT_CLASS(CollectNode)

} // namespace

// The benchmark's own class list (the player's start-up, when linked, asks for it).
void RegisterAllClasses()
{
    RegisterClass_EditorExtension();
    RegisterClass_NamedObject();
    RegisterClass_CollectNode();
}

namespace
{

const int kObjectCount = 100000;
const int kLinks = 2;

struct Runtime
{
    Runtime()
    {
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        InitObjectRuntime();
        RegisterAllClasses();
        RunClassRegistrations();
        InitManagerContext();
    }
};

// Node i links to 2i+1 and 2i+2 when those lie in its half: the even half hangs from node 0
// (the root), the odd half from nothing. The same shape for both collectors.
std::vector<std::vector<int>> Graph()
{
    std::vector<std::vector<int>> links(kObjectCount);
    const int half = kObjectCount / 2;
    for (int i = 0; i < kObjectCount; ++i)
    {
        const int base = i < half ? 0 : half;
        const int local = i - base;
        for (int k = 1; k <= kLinks; ++k)
            if (local * kLinks + k < half)
                links[size_t(i)].push_back(base + local * kLinks + k);
    }
    return links;
}

void BM_CollectUnusedAssets(benchmark::State& state)
{
    static Runtime s_Runtime;
    const std::vector<std::vector<int>> graph = Graph();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<CollectNode*> nodes(graph.size());
        for (CollectNode*& node : nodes)
            node = static_cast<CollectNode*>(Object::CreateObjectOfClass(CollectNode::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        for (size_t i = 0; i < graph.size(); ++i)
            for (int to : graph[i])
                nodes[i]->m_Links.push_back(PPtr<Object>(nodes[size_t(to)]));
        nodes[0]->SetHideFlags(kHideDontSave);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CollectUnusedAssets());
        state.PauseTiming();
        for (size_t i = 0; i < graph.size() / 2; ++i)
            DeleteObjectNow(nodes[i]);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_CollectUnusedAssets)->Unit(benchmark::kMillisecond);

void BM_PlainMarkAndSweep(benchmark::State& state)
{
    const std::vector<std::vector<int>> graph = Graph();
    std::vector<uint8_t> marked(graph.size());
    std::vector<int> stack;
    for (auto _ : state)
    {
        std::fill(marked.begin(), marked.end(), 0);
        marked[0] = 1;
        stack.assign(1, 0);
        while (!stack.empty())
        {
            const int node = stack.back();
            stack.pop_back();
            for (int to : graph[size_t(node)])
                if (!marked[size_t(to)])
                {
                    marked[size_t(to)] = 1;
                    stack.push_back(to);
                }
        }
        int swept = 0;
        for (uint8_t mark : marked)
            swept += mark == 0;
        benchmark::DoNotOptimize(swept);
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_PlainMarkAndSweep)->Unit(benchmark::kMillisecond);
} // namespace
