/*
 * Routes allocations by label to one of several heaps and finds the owning heap again when a block
 * is freed or resized. The manager is made on first use and serves requests from a fallback heap
 * until the main thread's ThreadInitialize sets up the other allocators and turns routing on; the
 * main thread's ThreadCleanup turns it off again. Frees try the heap of the given label first,
 * then search for the owner. Per-label counters follow blocks outside the fallback heap. A
 * separate mutex-guarded map at the end records tracked allocations.
 */
#include "Foundation/Memory/MemoryManager.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/AddressSanitizer.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Memory/BlockOwners.h"
#include "Foundation/Memory/StlAllocator.h"
#include "Foundation/Memory/DynamicHeapAllocator.h"
#include "Foundation/Memory/IphoneNewLabelAllocator.h"
#include "Foundation/Memory/OrbelDefaultAllocator.h"
#include "Foundation/Memory/OrbelDefaultAllocatorInline.h"
#include "Foundation/Memory/StackAllocator.h"
#include "Foundation/Memory/TLSAllocator.h"
#include "Foundation/Memory/ThreadHeapRecord.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Foundation/Threads/Mutex.h"
#include "Foundation/Utilities/Word.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <utility>

void LinkGlobalOperators();

namespace
{
// The manager and the allocators it creates live in one static arena handed out front to back;
// nothing is returned to it, so the manager can serve allocations made by static initialisers.
template<class T>
constexpr size_t ArenaSlot()
{
    // Rounds up to 64 bytes, so that consecutive slots keep the arena's alignment: a 100-byte type
    // takes 128.
    return (sizeof(T) + 63) & ~size_t(63);
}

using TempAllocator = TLSAllocator<StackAllocator>;

// The manager, the fallback heap, the per-thread temporary allocator and the five listed allocators.
constexpr size_t kArenaSize = ArenaSlot<EngineMemoryManager>() + ArenaSlot<DynamicHeapAllocator>() + ArenaSlot<TempAllocator>() +
                              4 * ArenaSlot<OrbelDefaultAllocator>() + ArenaSlot<IphoneNewLabelAllocator>();
alignas(64) unsigned char s_Arena[kArenaSize];
// Constant initialised, so it is valid before static constructors run. It has no lock: it moves
// while the manager is constructed and during SetUpAllocators on the main thread.
size_t s_ArenaUsed = 0;

template<class T, class... Args>
T* ArenaNew(Args&&... args)
{
    const size_t slot = ArenaSlot<T>();
    // An allocator added to the manager needs its slot added to kArenaSize as well, or start-up
    // ends here.
    if (s_ArenaUsed + slot > kArenaSize)
        std::abort();
    void* storage = s_Arena + s_ArenaUsed;
    s_ArenaUsed += slot;
    return new (storage) T(std::forward<Args>(args)...);
}

// Alignment rounded up to a multiple of 16: 0-16 give 16, 32 gives 32.
inline int RoundAlignment(int alignment)
{
    // Setting the low four bits of alignment - 1 and adding one gives the next multiple of 16: 17
    // becomes (16 | 15) + 1 = 32, and 33 becomes 48.
    return alignment <= 16 ? 16 : ((alignment - 1) | 15) + 1;
}

const size_t kMainThreadTempStackSize = 128 * 1024;
const size_t kThreadTempStackSize = 64 * 1024;

// Makes the stack allocator that backs the calling thread's temporary allocations.
BaseAllocator* CreateThreadStackAllocator(size_t stackSize)
{
    void* storage = MallocWithLabel(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, "", __LINE__);
    return storage ? new (storage) StackAllocator(stackSize, "ALLOC_TEMP_THREAD") : nullptr;
}

EngineMemoryManager* ConstructMemoryManager()
{
    LinkGlobalOperators();
    InitMemoryLabelIDs();
    return ArenaNew<EngineMemoryManager>();
}
}

namespace
{
// The manager once made; the entry points read it without the guard of the first use.
std::atomic<EngineMemoryManager*> s_Manager{nullptr};

[[gnu::always_inline]] inline EngineMemoryManager& Manager()
{
    // The acquire load pairs with the release store in GetEngineMemoryManager, so a thread that
    // sees the pointer also sees the constructed manager. While it is still null, the call goes
    // through the guarded static instead.
    EngineMemoryManager* manager = s_Manager.load(std::memory_order_acquire);
    return manager ? *manager : GetEngineMemoryManager();
}
}

EngineMemoryManager& GetEngineMemoryManager()
{
    // The language runs this initialiser once even when several threads arrive together. Nothing
    // in the construction may call an entry point of this file: s_Manager is still null then, and
    // the call would re-enter the static while it is being initialised.
    static EngineMemoryManager* manager = ConstructMemoryManager();
    s_Manager.store(manager, std::memory_order_release);
    return *manager;
}

EngineMemoryManager::EngineMemoryManager()
{
    // This heap is kept out of the allocator list, so it survives the shutdown in ThreadCleanup.
    m_FallbackAllocator = ArenaNew<DynamicHeapAllocator>(GetFallbackHeapPoolSize(), 0, true, "ALLOC_FALLBACK");
    RouteAllLabels(m_FallbackAllocator);
    SetThreadLabelSink(m_LabelBytes, m_LabelBlocks);
}

void EngineMemoryManager::RouteAllLabels(BaseAllocator* allocator)
{
    for (int i = 0; i < kMemLabelCount; ++i)
        m_LabelAllocators[i] = allocator;
}

void EngineMemoryManager::AppendAllocator(BaseAllocator* allocator)
{
    if (m_AllocatorCount >= kMaxAllocators)
        std::abort();
    m_Allocators[m_AllocatorCount++] = allocator;
}

// Runs once, on the main thread's first ThreadInitialize. Requests made while it works still go to
// the fallback heap, because routing is turned on as the last step.
void EngineMemoryManager::SetUpAllocators()
{
    m_TempAllocator = ArenaNew<TempAllocator>("ALLOC_TEMP_THREAD");

    OrbelDefaultAllocator* defaultAllocator = ArenaNew<OrbelDefaultAllocator>("ALLOC_DEFAULT");
    AppendAllocator(defaultAllocator);
    // Overwrites the whole table, so it must come before the routes set for single labels below.
    RouteAllLabels(defaultAllocator);

    if (m_TempAllocator)
        m_LabelAllocators[kMemTempAlloc] = m_TempAllocator;
    // Static strings stay on the fallback heap, so they outlive the shutdown that destroys the
    // listed heaps, and they are left out of the counters.
    m_LabelAllocators[kMemStaticString] = m_FallbackAllocator;

    BaseAllocator* newDelete = ArenaNew<IphoneNewLabelAllocator>("IOS new_delete");
    AppendAllocator(newDelete);
    m_LabelAllocators[kMemNewDelete] = newDelete;

    OrbelDefaultAllocator* gameObject = ArenaNew<OrbelDefaultAllocator>("ALLOC_GAMEOBJECT");
    AppendAllocator(gameObject);
    OrbelDefaultAllocator* gfx = ArenaNew<OrbelDefaultAllocator>("ALLOC_GFX");
    AppendAllocator(gfx);
    OrbelDefaultAllocator* profiler = ArenaNew<OrbelDefaultAllocator>("ALLOC_PROFILER");
    AppendAllocator(profiler);
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture})
        m_LabelAllocators[label] = gfx;
    m_LabelAllocators[kMemBaseObject] = gameObject;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelAllocators[label] = profiler;
    // Records the heap of a label under its concrete type, so that AllocateRouted and
    // DeallocateRouted can call Place and ReleaseIfContained directly. Labels routed elsewhere,
    // such as NewDelete, StaticString and TempAlloc, get no entry. This has to follow the last
    // route change, or the two tables would disagree.
    for (int label = 0; label < kMemLabelCount; ++label)
        for (OrbelDefaultAllocator* heap : {defaultAllocator, gameObject, gfx, profiler})
            if (m_LabelAllocators[label] == heap)
                m_LabelDefaultHeaps[label] = heap;

    m_SetUpDone = true;
    m_RoutingActive = true;
}


// The calling thread's temporary stack answers for its own blocks; every other block names its
// heap in the block owner map. A heap that answers for the mark but not for the block (a block
// it keeps cached for its thread) does not own it.
BaseAllocator* EngineMemoryManager::FindOwner(const void* p)
{
    if (m_TempAllocator && m_TempAllocator->Contains(p))
        return m_TempAllocator;
    BaseAllocator* owner = BlockOwners::OwnerOf(p);
    return owner && owner->IsActive() && owner->Contains(p) ? owner : nullptr;
}

void EngineMemoryManager::CountBlock(MemoryLabel label, BaseAllocator* owner, const void* p, int sign)
{
    // Fallback blocks are skipped for allocation and free alike, which keeps the counters
    // balanced. The size is read from the block, so a free must be counted before the block is
    // given back.
    if (!owner || owner == m_FallbackAllocator || !IsValidMemoryLabel(label))
        return;
    AddToLabel(label, sign * (long long)owner->BlockSize(p), sign);
}

// Each thread counts in its own counters; threads that cannot keep them use the shared ones.
[[gnu::always_inline]] inline void EngineMemoryManager::AddToLabel(MemoryLabel label, long long bytes, long long blocks)
{
    if (ThreadLabelCounters* counters = GetThreadLabelCounters())
    {
        AddToThreadLabel(counters, label, bytes, blocks);
        return;
    }
    m_LabelBytes[label].fetch_add(bytes, std::memory_order_relaxed);
    m_LabelBlocks[label].fetch_add(blocks, std::memory_order_relaxed);
}

long long EngineMemoryManager::GetLabelAllocatedBytes(MemoryLabel label) const
{
    if (!IsValidMemoryLabel(label))
        return 0;
    // A block allocated on one thread and freed on another leaves a plus in the first thread's
    // counters and a minus in the second's, so a single thread's figure means little; the sum with
    // the shared counter is the result.
    long long bytes = m_LabelBytes[label].load(), blocks = 0;
    SumThreadLabel(label, bytes, blocks);
    return bytes;
}

long long EngineMemoryManager::GetLabelAllocationCount(MemoryLabel label) const
{
    if (!IsValidMemoryLabel(label))
        return 0;
    long long bytes = 0, blocks = m_LabelBlocks[label].load();
    SumThreadLabel(label, bytes, blocks);
    return blocks;
}

// The entry points of this file take the routed path inline.
[[gnu::always_inline]] inline void* EngineMemoryManager::AllocateRouted(size_t size, int alignment, MemoryLabel label, int options,
                                                                        const char* file, int line)
{
    alignment = RoundAlignment(alignment);
    // Before set-up and after shutdown the fallback heap takes the request, with no label check,
    // no counting and no out-of-memory report.
    if (!m_RoutingActive)
        return m_FallbackAllocator->Allocate(size, alignment);
    if (!IsValidMemoryLabel(label))
    {
        ErrorStringMsg("Invalid memory label %d", label);
        return nullptr;
    }

    // A temporary request that overflows to the default heap is still counted as TempAlloc. Its
    // later free with the same label misses the temporary stack, reaches FreeByOwner and is taken
    // off TempAlloc again, so the two match.
    const MemoryLabel countedLabel = label;
    if (label == kMemTempAlloc)
    {
        if (m_TempAllocator)
        {
            if (void* p = m_TempAllocator->Allocate(size, alignment))
            {
                CountBlock(countedLabel, m_TempAllocator, p, +1);
                return p;
            }
        }
        label = kMemDefault;
    }

    // A default heap's block size is the size asked for.
    if (OrbelDefaultAllocator* heap = m_LabelDefaultHeaps[label])
    {
        if (void* p = heap->Place(size, alignment))
        {
            AddToLabel(countedLabel, (long long)size, 1);
            return p;
        }
    }
    else
    {
        BaseAllocator* allocator = m_LabelAllocators[label];
        size_t blockSize = 0;
        if (void* p = allocator->AllocateSized(size, alignment, blockSize))
        {
            if (allocator != m_FallbackAllocator)
                AddToLabel(countedLabel, (long long)blockSize, 1);
            return p;
        }
    }
    if (!(options & kAllocateOptionMayFail))
        ReportOutOfMemory(size, alignment, countedLabel, file, line);
    return nullptr;
}

// Slow path for a block whose label did not lead to its heap, and for frees while routing is off.
// The block is counted before Deallocate, because its size cannot be read afterwards.
void EngineMemoryManager::FreeByOwner(void* p, MemoryLabel label)
{
    if (BaseAllocator* owner = FindOwner(p))
    {
        if (m_RoutingActive)
            CountBlock(label, owner, p, -1);
        owner->Deallocate(p);
        return;
    }
    // After shutdown the heaps are gone and their blocks are left alone. While routing is on, a
    // block no allocator owns is a fault (a pointer into a block, a block freed twice or by the
    // wrong thread's temporary stack, memory that never came from the manager): it is reported
    // and kept, never handed to the C library, which would read the engine's header as its own.
    if (m_RoutingActive)
        ReportUnownedFree(p, label);
}

// Builds with assertions or the address sanitizer stop here after writing the message to stderr;
// others log the error and carry on, leaving the block alone.
void EngineMemoryManager::ReportUnownedFree(void* p, MemoryLabel label)
{
    const std::string message = FormatString("Could not free memory: block %p belongs to no allocator (MemoryLabel: %s)", p,
                                             GetMemoryLabelName(label));
    ErrorString(message.c_str());
#if !defined(NDEBUG) || ORBEL_ADDRESS_SANITIZER
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
#endif
}

// The label says where to look first, not who owns the block. A block allocated under Texture but
// freed under Default is refused by the default heap's ReleaseIfContained, and FreeByOwner then
// finds ALLOC_GFX through the owner map.
[[gnu::always_inline]] inline void EngineMemoryManager::DeallocateRouted(void* p, MemoryLabel label)
{
    if (!p)
        return;
    if (!m_RoutingActive)
    {
        FreeByOwner(p, label);
        return;
    }
    if (label == kMemTempAlloc && m_TempAllocator && m_TempAllocator->Contains(p))
    {
        CountBlock(label, m_TempAllocator, p, -1);
        m_TempAllocator->Deallocate(p);
        return;
    }
    size_t blockSize = 0;
    if (OrbelDefaultAllocator* heap = IsValidMemoryLabel(label) ? m_LabelDefaultHeaps[label] : nullptr)
    {
        // Test and release are one call that also returns the size, so the counter can be updated
        // after the block is gone.
        if (heap->ReleaseIfContained(p, blockSize))
            AddToLabel(label, -(long long)blockSize, -1);
        else
            FreeByOwner(p, label);
        return;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator && allocator != m_TempAllocator && allocator->DeallocateIfContained(p, blockSize))
    {
        if (allocator != m_FallbackAllocator)
            AddToLabel(label, -(long long)blockSize, -1);
        return;
    }
    FreeByOwner(p, label);
}

void* EngineMemoryManager::Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    return AllocateRouted(size, alignment, label, options, file, line);
}

void EngineMemoryManager::Deallocate(void* p, MemoryLabel label)
{
    DeallocateRouted(p, label);
}

// Resizes in place of the label's own heap when that heap holds the block, and otherwise
// allocates, copies and frees. Resizes that stay in one allocator change the byte counter by the
// difference and the block counter by 0.
void* EngineMemoryManager::Reallocate(void* p, size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    if (!p)
        return Allocate(size, alignment, label, options, file, line);
    alignment = RoundAlignment(alignment);
    if (!m_RoutingActive)
    {
        if (m_FallbackAllocator->Contains(p))
            return m_FallbackAllocator->Reallocate(p, size, alignment);
        ErrorStringMsg("Could not reallocate memory: block %p belongs to no allocator (MemoryLabel: %s)", p, GetMemoryLabelName(label));
        return nullptr;
    }
    if (!IsValidMemoryLabel(label))
    {
        ErrorStringMsg("Invalid memory label %d", label);
        return nullptr;
    }

    const MemoryLabel countedLabel = label;
    if (label == kMemTempAlloc)
    {
        if (m_TempAllocator && m_TempAllocator->Contains(p))
        {
            // Read before Reallocate, after which p may be gone.
            const size_t oldBytes = m_TempAllocator->BlockSize(p);
            if (void* q = m_TempAllocator->Reallocate(p, size, alignment))
            {
                AddToLabel(countedLabel, (long long)m_TempAllocator->BlockSize(q) - (long long)oldBytes, 0);
                return q;
            }
        }
        // If the stack held the block but could not resize it, the default heap takes over below:
        // FindOwner returns the temporary allocator, and the contents are copied before the stack
        // block is freed. This relies on a failed Reallocate leaving p intact.
        label = kMemDefault;
    }

    BaseAllocator* allocator = m_LabelAllocators[label];
    if (allocator->Contains(p))
    {
        const size_t oldBytes = allocator->BlockSize(p);
        if (void* q = allocator->Reallocate(p, size, alignment))
        {
            if (allocator != m_FallbackAllocator)
                AddToLabel(countedLabel, (long long)allocator->BlockSize(q) - (long long)oldBytes, 0);
            return q;
        }
        if (!(options & kAllocateOptionMayFail))
            ReportOutOfMemory(size, alignment, countedLabel, file, line);
        return nullptr;
    }

    // The block moves to the label's allocator. Its current owner must be known to copy it.
    BaseAllocator* owner = FindOwner(p);
    if (!owner)
    {
        ErrorStringMsg("Could not reallocate memory: block %p belongs to no allocator (MemoryLabel: %s)", p, GetMemoryLabelName(countedLabel));
        return nullptr;
    }
    // The new block is obtained before p is touched, so p stays valid when this fails.
    void* q = allocator->Allocate(size, alignment);
    if (!q)
    {
        if (!(options & kAllocateOptionMayFail))
            ReportOutOfMemory(size, alignment, countedLabel, file, line);
        return nullptr;
    }
    // The new block is added here and the old one subtracted in FreeByOwner, both under the
    // caller's label. If the heaps report 100 bytes for the old block and 200 for the new, the
    // label gains 100 bytes and 0 blocks.
    CountBlock(countedLabel, allocator, q, +1);
    // Growing from 40 to 100 bytes copies 40 and leaves the other 60 unset; shrinking from 100 to
    // 40 copies 40. The owner's size must be read before FreeByOwner releases the block.
    const size_t oldSize = owner->BlockSize(p);
    std::memcpy(q, p, oldSize < size ? oldSize : size);
    FreeByOwner(p, countedLabel);
    return q;
}

// Gives the calling thread its temporary stack. The main thread's first call also sets up the
// allocators, and must do so before the stack part, because m_TempAllocator is made there. A
// stackSize of 0 takes the default: 128 KiB for that first main-thread call, 64 KiB otherwise.
void EngineMemoryManager::ThreadInitialize(size_t stackSize)
{
    size_t size = kThreadTempStackSize;
    if (CurrentThreadIsMainThread() && !m_SetUpDone)
    {
        SetUpAllocators();
        size = kMainThreadTempStackSize;
    }
    if (stackSize != 0)
        size = stackSize;
    // A thread that has its stack keeps it: replacing it would orphan its live temporary blocks.
    if (m_TempAllocator && !m_TempAllocator->IsActive())
    {
        if (BaseAllocator* stack = CreateThreadStackAllocator(size))
            m_TempAllocator->ThreadInitialize(stack);
    }
}

// Each thread cleans up its own state in the allocators; the main thread goes on to shut the
// manager down. That part takes no lock, so other threads must have finished with the manager by
// then.
void EngineMemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (m_TempAllocator)
        m_TempAllocator->ThreadCleanup();

    if (!CurrentThreadIsMainThread())
        return;
    // Shutdown: every label falls back to the fallback heap, which stays usable for late frees.
    m_TempAllocator = nullptr;
    // Cleared before the heaps are destroyed, so that requests made by their destructors take the
    // fallback path.
    m_RoutingActive = false;
    // Newest first, the reverse of SetUpAllocators. The listed allocators have their destructors
    // called by hand because they were placed in the arena, whose memory is not released.
    for (int i = m_AllocatorCount - 1; i >= 0; --i)
    {
        m_Allocators[i]->~BaseAllocator();
        if (m_MainAllocators[i])
            m_MainAllocators[i]->~BaseAllocator();
        if (m_ThreadAllocators[i])
            m_ThreadAllocators[i]->~BaseAllocator();
        m_Allocators[i] = m_MainAllocators[i] = m_ThreadAllocators[i] = nullptr;
    }
    m_AllocatorCount = 0;
    RouteAllLabels(m_FallbackAllocator);
    for (OrbelDefaultAllocator*& heap : m_LabelDefaultHeaps)
        heap = nullptr;
}

void EngineMemoryManager::FrameMaintenance(bool cleanup)
{
    if (m_TempAllocator)
        m_TempAllocator->FrameMaintenance(cleanup);
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

// The fallback heap is not in the list, so its blocks are not part of this sum or of the reserved
// one.
size_t EngineMemoryManager::GetTotalAllocatedMemory()
{
    size_t total = m_TempAllocator ? m_TempAllocator->AllocatedBytes() : 0;
    for (int i = 0; i < m_AllocatorCount; ++i)
        total += m_Allocators[i]->AllocatedBytes();
    return total;
}

size_t EngineMemoryManager::GetTotalReservedMemory()
{
    size_t total = m_TempAllocator ? m_TempAllocator->ReservedBytes() : 0;
    for (int i = 0; i < m_AllocatorCount; ++i)
        total += m_Allocators[i]->ReservedBytes();
    return total;
}

size_t EngineMemoryManager::GetTotalUnusedReservedMemory()
{
    return GetTotalReservedMemory() - GetTotalAllocatedMemory();
}

void EngineMemoryManager::AppendMemoryOverview(std::string& text)
{
    text += "Memory overview\n\n";
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        text += FormatString("\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                             allocator->AllocatedBytes(), allocator->PeakAllocatedBytes(), allocator->ReservedBytes());
    }
}

// The buffer is reserved up front so that appending need not grow it for reports up to that
// length. The string uses operator new, so the report itself allocates through the manager under
// NewDelete.
void EngineMemoryManager::ReportOutOfMemory(size_t size, int alignment, MemoryLabel label, const char* file, int line)
{
    std::string report;
    report.reserve(30720);
    report += "Could not allocate memory: System out of memory!\n";
    report += FormatString("Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, alignment, GetMemoryLabelName(label));
    report += FormatString("Allocation happend at: Line:%d in %s\n", line, file ? file : "");
    AppendMemoryOverview(report);
    ConsolePrintf("%s", report.c_str());
    LogMessage(report.c_str(), 0, "", line, kLogModeOutOfMemory, 0, 0);
}

// Entry points.

void* MallocWithLabel(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    return Manager().AllocateRouted(size, alignment, label, options, file, line);
}

void* ReallocWithLabel(void* p, size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    return Manager().Reallocate(p, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* p, MemoryLabel label)
{
    Manager().DeallocateRouted(p, label);
}

void* OperatorNewWithLabel(size_t size, MemoryLabel label, bool, int alignment, const char* file, int line)
{
    return Manager().AllocateRouted(size, alignment, label, kAllocateOptionNone, file, line);
}

void* OperatorNew(size_t size)
{
    return Manager().AllocateRouted(size == 0 ? 4 : size, 16, kMemNewDelete, kAllocateOptionNone, "Overloaded New", 0);
}

void* OperatorNewArray(size_t size)
{
    return Manager().AllocateRouted(size == 0 ? 4 : size, 16, kMemNewDelete, kAllocateOptionNone, "Overloaded New[]", 0);
}

void OperatorDelete(void* p)
{
    Manager().DeallocateRouted(p, kMemNewDelete);
}

void OperatorDeleteArray(void* p)
{
    Manager().DeallocateRouted(p, kMemNewDelete);
}

void MemoryThreadInitialize()
{
    Manager().ThreadInitialize(0);
}

void MemoryThreadCleanup()
{
    Manager().ThreadCleanup();
}

// Tracked allocations.

namespace
{
// One entry of the tracked map, whose key is the allocation's address. The owner falls back to
// that address when the caller gives none.
struct TrackedAllocation
{
    int size;
    const void* owner;
    // Kept as a pointer, so the string must outlive the entry; a literal such as __FILE__ does.
    const char* file;
    int line;
};

using TrackedMap = std::map<uintptr_t, TrackedAllocation, std::less<uintptr_t>,
                            LabelledAllocator<std::pair<const uintptr_t, TrackedAllocation>, kMemMemoryProfiler>>;

TrackedMap* s_TrackedAllocations = nullptr; // guarded by s_TrackedMutex
Mutex s_TrackedMutex;
}

// The map is created under the lock on first use. An address already present keeps its first
// record and an error is logged, so it must be unregistered before it can be recorded anew.
void RegisterTrackedAllocation(const void* p, size_t size, const void* owner, const char* file, int line)
{
    Mutex::AutoLock lock(s_TrackedMutex);
    if (!s_TrackedAllocations)
        s_TrackedAllocations = ORBEL_NEW(TrackedMap, kMemNewDelete)();
    const uintptr_t key = reinterpret_cast<uintptr_t>(p);
    auto found = s_TrackedAllocations->find(key);
    if (found != s_TrackedAllocations->end())
    {
        const TrackedAllocation& stored = found->second;
        std::string message = FormatString("allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                                           p, stored.file ? stored.file : "", stored.line, stored.size, file ? file : "", line, int(size));
        LogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0);
        return;
    }
    s_TrackedAllocations->emplace(key, TrackedAllocation{int(size), owner ? owner : p, file, line});
}

// Null and addresses that were not registered are ignored; erasing an absent key does nothing.
void UnregisterTrackedAllocation(const void* p)
{
    if (!p)
        return;
    Mutex::AutoLock lock(s_TrackedMutex);
    if (s_TrackedAllocations)
        s_TrackedAllocations->erase(reinterpret_cast<uintptr_t>(p));
}

// An unknown address gives -1, which keeps it apart from a registered size of 0.
long long GetTrackedAllocationSize(const void* p)
{
    Mutex::AutoLock lock(s_TrackedMutex);
    if (!s_TrackedAllocations)
        return -1;
    auto found = s_TrackedAllocations->find(reinterpret_cast<uintptr_t>(p));
    return found == s_TrackedAllocations->end() ? -1 : found->second.size;
}
