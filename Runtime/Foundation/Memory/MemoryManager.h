#pragma once

#include "Foundation/Memory/MemoryLabels.h"

#include <atomic>
#include <cstddef>
#include <string>

class BaseAllocator;
class OrbelDefaultAllocator;

// The process-wide memory manager: routes every label to an allocator, falls back to its own
// heap before set-up and after shutdown, and keeps per-label counters of live blocks.
class EngineMemoryManager
{
public:
    enum { kMaxAllocators = 16 };

    void* Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
    void Deallocate(void* p, MemoryLabel label);
    void* Reallocate(void* p, size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);

    BaseAllocator* GetAllocator(MemoryLabel label) { return IsValidMemoryLabel(label) ? m_LabelAllocators[label] : nullptr; }
    BaseAllocator* FindOwner(const void* p);

    void SetUpAllocators();
    void ThreadInitialize(size_t stackSize);
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);

    size_t GetTotalAllocatedMemory();
    size_t GetTotalReservedMemory();
    size_t GetTotalUnusedReservedMemory();
    void AppendMemoryOverview(std::string& text);

    // Called around the release of unused assets; nothing to do here.
    void BeginUnloadUnusedAssets() {}
    void EndUnloadUnusedAssets() {}

    // Live bytes and blocks of each label, for blocks served by the routed allocators (blocks of
    // the fallback heap are not counted). A block's bytes are its owner's BlockSize.
    long long GetLabelAllocatedBytes(MemoryLabel label) const;
    long long GetLabelAllocationCount(MemoryLabel label) const;

    bool IsSetUp() const { return m_SetUpDone; }
    bool IsRoutingActive() const { return m_RoutingActive; }
    int GetAllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetListedAllocator(int index) const { return index >= 0 && index < m_AllocatorCount ? m_Allocators[index] : nullptr; }
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }
    BaseAllocator* GetTempAllocator() const { return m_TempAllocator; }

    EngineMemoryManager();

private:
    friend void* MallocWithLabel(size_t, int, MemoryLabel, int, const char*, int);
    friend void FreeWithLabel(void*, MemoryLabel);
    friend void* OperatorNewWithLabel(size_t, MemoryLabel, bool, int, const char*, int);
    friend void* OperatorNew(size_t);
    friend void* OperatorNewArray(size_t);
    friend void OperatorDelete(void*);
    friend void OperatorDeleteArray(void*);
    // Allocate and Deallocate, inline in the file that defines them.
    void* AllocateRouted(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
    void DeallocateRouted(void* p, MemoryLabel label);
    void AppendAllocator(BaseAllocator* allocator);
    void RouteAllLabels(BaseAllocator* allocator);
    void FreeByOwner(void* p, MemoryLabel label);
    void ReportUnownedFree(void* p, MemoryLabel label);
    void ReportOutOfMemory(size_t size, int alignment, MemoryLabel label, const char* file, int line);
    void CountBlock(MemoryLabel label, BaseAllocator* owner, const void* p, int sign);
    void AddToLabel(MemoryLabel label, long long bytes, long long blocks);

    int m_AllocatorCount = 0;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    BaseAllocator* m_MainAllocators[kMaxAllocators] = {};
    BaseAllocator* m_ThreadAllocators[kMaxAllocators] = {};
    bool m_SetUpDone = false;
    bool m_RoutingActive = false;
    // The per-thread temporary allocator (serves TempAlloc); null until set-up and while no
    // per-thread stack allocator exists.
    BaseAllocator* m_TempAllocator = nullptr;
    BaseAllocator* m_FallbackAllocator = nullptr;
    BaseAllocator* m_LabelAllocators[kMemLabelCount] = {};
    // The label's allocator where it is one of the default heaps the manager made, else null:
    // the labelled entry points reach those heaps without a virtual call.
    OrbelDefaultAllocator* m_LabelDefaultHeaps[kMemLabelCount] = {};

    // Counts of threads that have ended or keep no counters of their own; each live thread
    // counts in its own (see ThreadHeapRecord.h) and the sums add them.
    std::atomic<long long> m_LabelBytes[kMemLabelCount] = {};
    std::atomic<long long> m_LabelBlocks[kMemLabelCount] = {};
};

EngineMemoryManager& GetEngineMemoryManager();

// Memory that other parts obtain outside the manager (graphics buffers); a second
// registration of the same address is logged and keeps the first entry.
void RegisterTrackedAllocation(const void* p, size_t size, const void* owner, const char* file, int line);
void UnregisterTrackedAllocation(const void* p);
// The size registered for p, or -1 when it is not registered.
long long GetTrackedAllocationSize(const void* p);
