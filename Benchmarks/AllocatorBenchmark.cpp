// Mixed small-block workload: a table of live blocks where each step frees one slot and refills
// it with a block of another size (16-512 bytes), touching the first bytes of every block. The
// threaded cases run four such tables at once, each thread its own, over one shared heap; one case
// runs it on a heap without pools (every block a large block), as the sanitizer builds have it.
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/DynamicHeapAllocator.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Memory/OrbelDefaultAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
constexpr size_t kSlots = 4096;

struct Workload
{
    std::vector<uint32_t> slot;
    std::vector<uint32_t> size;
    Workload()
    {
        uint32_t seed = 2463534242u;
        for (int i = 0; i < 1 << 16; ++i)
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            slot.push_back(seed % kSlots);
            size.push_back(16 + (seed >> 12) % 497);
        }
    }
};

const Workload& GetWorkload()
{
    static Workload workload;
    return workload;
}

template<class Alloc, class Free>
void Run(benchmark::State& state, Alloc alloc, Free release)
{
    const Workload& w = GetWorkload();
    std::vector<void*> live(kSlots, nullptr);
    size_t step = size_t(state.thread_index()) * 0x4000;
    for (auto _ : state)
    {
        const size_t i = step++ & 0xFFFF;
        void*& p = live[w.slot[i]];
        release(p);
        p = alloc(w.size[i]);
        static_cast<char*>(p)[0] = char(i);
        benchmark::DoNotOptimize(p);
    }
    for (void*& p : live)
        release(p);
    state.SetItemsProcessed(state.iterations());
}
} // namespace

static void BM_CLibraryMallocFree(benchmark::State& state)
{
    Run(state, [](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}
BENCHMARK(BM_CLibraryMallocFree);
BENCHMARK(BM_CLibraryMallocFree)->Threads(4);

static void BM_DynamicHeapAllocator(benchmark::State& state)
{
    DynamicHeapAllocator heap(0x100000, 0, state.range(0) != 0, "ALLOC_BENCH");
    Run(state, [&heap](size_t n) { return heap.Allocate(n, 16); }, [&heap](void* p) { heap.Deallocate(p); });
}
BENCHMARK(BM_DynamicHeapAllocator)->Arg(1)->Arg(0)->ArgName("locking");

// The same workload on a heap without pools, as the sanitizer builds make it: every block is a
// large block, found for its free and for ownership questions among the 4096 live ones.
static void BM_DynamicHeapAllocatorWithoutPools(benchmark::State& state)
{
    DynamicHeapAllocator heap(0, 0, true, "ALLOC_BENCH_POOLLESS");
    Run(state, [&heap](size_t n) { return heap.Allocate(n, 16); },
        [&heap](void* p) {
            benchmark::DoNotOptimize(heap.Contains(p));
            heap.Deallocate(p);
        });
}
BENCHMARK(BM_DynamicHeapAllocatorWithoutPools);

static void BM_DynamicHeapAllocatorShared(benchmark::State& state)
{
    static DynamicHeapAllocator heap(0x100000, 0, true, "ALLOC_BENCH_SHARED");
    Run(state, [](size_t n) { return heap.Allocate(n, 16); }, [](void* p) { heap.Deallocate(p); });
}
BENCHMARK(BM_DynamicHeapAllocatorShared)->Threads(4);

static void BM_OrbelDefaultAllocator(benchmark::State& state)
{
    OrbelDefaultAllocator heap("ALLOC_BENCH");
    Run(state, [&heap](size_t n) { return heap.Allocate(n, 16); }, [&heap](void* p) { heap.Deallocate(p); });
}
BENCHMARK(BM_OrbelDefaultAllocator);

static void BM_MallocWithLabelDefault(benchmark::State& state)
{
    MemoryThreadInitialize();
    Run(state, [](size_t n) { return MallocWithLabel(n, 16, kMemDefault, 0, "", 0); },
        [](void* p) { FreeWithLabel(p, kMemDefault); });
}
BENCHMARK(BM_MallocWithLabelDefault);

// The cost of a free as the memory manager makes it (the owner found from the block, then its
// heap's free) in a heap of 64 KB pools that holds the batch's own pools (about twenty) and 1 or
// 10,000 more kept by live blocks of another size range (the heap's large pools, so the batch's
// blocks lie in pools of their own in both cases and only the pool count differs), beside the C library's free of the same sizes. Each step
// allocates a batch of blocks untimed and frees them timed.
namespace
{
constexpr int kFreedBatch = 4096;

// A heap of 64 KB pools with at least pinnedPools of them, each kept by blocks that stay live.
DynamicHeapAllocator& HeapWithPools(int pinnedPools)
{
    struct Pinned
    {
        DynamicHeapAllocator heap{0x10000, 4096, true, "ALLOC_BENCH_POOLS"};
        std::vector<void*> pins;
    };
    static Pinned* heaps[2] = {};
    Pinned*& slot = heaps[pinnedPools > 1 ? 1 : 0];
    if (!slot)
    {
        slot = new Pinned;
        // Blocks of 15,000 bytes: four fill a pool, and none is a large block.
        while (slot->heap.GetPoolCount() < pinnedPools)
            for (int i = 0; i < (pinnedPools > 64 ? 64 : 1); ++i)
                slot->pins.push_back(slot->heap.Allocate(15000, 16));
    }
    return slot->heap;
}

template<class Alloc, class Free>
void RunFreedBatches(benchmark::State& state, Alloc alloc, Free release)
{
    const Workload& w = GetWorkload();
    std::vector<void*> blocks(kFreedBatch);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < kFreedBatch; ++i)
            blocks[i] = alloc(w.size[i]);
        state.ResumeTiming();
        for (void* p : blocks)
            release(p);
    }
    state.SetItemsProcessed(state.iterations() * kFreedBatch);
}
} // namespace

static void BM_CLibraryFree(benchmark::State& state)
{
    RunFreedBatches(state, [](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}
BENCHMARK(BM_CLibraryFree);

static void BM_FreeByOwnerAmongPools(benchmark::State& state)
{
    DynamicHeapAllocator& heap = HeapWithPools(int(state.range(0)));
    EngineMemoryManager& manager = GetEngineMemoryManager();
    // The pools while a batch is live.
    std::vector<void*> batch;
    for (int i = 0; i < kFreedBatch; ++i)
        batch.push_back(heap.Allocate(GetWorkload().size[i], 16));
    state.counters["pools"] = double(heap.GetPoolCount());
    for (void* p : batch)
        heap.Deallocate(p);
    RunFreedBatches(state, [&heap](size_t n) { return heap.Allocate(n, 16); },
                    [&manager](void* p) { manager.FindOwner(p)->Deallocate(p); });
}
BENCHMARK(BM_FreeByOwnerAmongPools)->Arg(1)->Arg(10000)->ArgName("pinnedPools");
