// Mixed small-block workload: a table of live blocks where each step frees one slot and refills
// it with a block of another size (16-512 bytes), touching the first bytes of every block. The
// threaded cases run four such tables at once, each thread its own, over one shared heap; one case
// runs it on a heap without pools (every block a large block), as the sanitizer builds have it.
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/DynamicHeapAllocator.h"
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
