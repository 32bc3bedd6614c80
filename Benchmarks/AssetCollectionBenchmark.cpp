// One unused-asset collection over 100,000 objects, half of them reachable from a never-saved
// root through chains of references, beside two plain mark-and-sweeps of the same graph: one that
// does the collection's work without the engine (nodes on the heap found through an ID map, a
// table and an index of them, marks through ID look-ups, the unreached nodes unregistered and
// freed), and one over arrays alone (adjacency lists, a mark byte per node, an explicit stack),
// the limit a collection could reach.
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
#include <string>
#include <unordered_map>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(EditorExtension);
ORBEL_DECLARE_CLASS_ENTRY(NamedObject);

namespace
{
// A class ID the engine leaves free, inside its derivation table as the engine's own classes are.
class CollectNode : public NamedObject
{
    ORBEL_CLASS(CollectNode, NamedObject, 200)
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

// A heap node as the collection sees an object: its ID, a name, and the IDs it refers to.
struct HeapNode
{
    int id;
    std::string name;
    std::vector<int> links;
};

// The timed part of the heap-node collection; a function of its own, so an instruction count can be
// limited to it (valgrind --tool=callgrind --toggle-collect='*MarkAndSweepHeapNodes*'), as one of
// the engine's collection is to CollectUnusedAssets().
__attribute__((noinline)) int MarkAndSweepHeapNodes(std::unordered_map<int, HeapNode*>& idMap)
{
    // The table of every live node, and an index from ID to table entry.
    std::vector<HeapNode*> table;
    table.reserve(idMap.size());
    int highest = 0;
    for (const auto& entry : idMap)
    {
        table.push_back(entry.second);
        highest = entry.first > highest ? entry.first : highest;
    }
    std::vector<int> index(size_t(highest) + 1, -1);
    for (size_t i = 0; i < table.size(); ++i)
        index[size_t(table[i]->id)] = int(i);
    // Marks from the root through ID look-ups.
    std::vector<uint8_t> marked(table.size());
    std::vector<int> stack(1, index[1]);
    marked[size_t(index[1])] = 1;
    while (!stack.empty())
    {
        HeapNode* node = table[size_t(stack.back())];
        stack.pop_back();
        for (int id : node->links)
        {
            const int to = index[size_t(id)];
            if (to >= 0 && !marked[size_t(to)])
            {
                marked[size_t(to)] = 1;
                stack.push_back(to);
            }
        }
    }
    // The unreached nodes leave the ID map and are freed.
    int swept = 0;
    for (size_t i = 0; i < table.size(); ++i)
        if (!marked[i])
        {
            idMap.erase(table[i]->id);
            delete table[i];
            ++swept;
        }
    return swept;
}

void BM_MarkAndSweepOfHeapNodes(benchmark::State& state)
{
    const std::vector<std::vector<int>> graph = Graph();
    std::unordered_map<int, HeapNode*> idMap;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (size_t i = 0; i < graph.size(); ++i)
            if (idMap.find(int(i) + 1) == idMap.end())
                idMap[int(i) + 1] = new HeapNode{int(i) + 1, "node", {}};
        for (size_t i = 0; i < graph.size(); ++i)
        {
            HeapNode* node = idMap[int(i) + 1];
            node->links.clear();
            for (int to : graph[i])
                node->links.push_back(to + 1);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(MarkAndSweepHeapNodes(idMap));
    }
    for (auto& entry : idMap)
        delete entry.second;
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_MarkAndSweepOfHeapNodes)->Unit(benchmark::kMillisecond);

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
