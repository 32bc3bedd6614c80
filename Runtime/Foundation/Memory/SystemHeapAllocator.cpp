#include "Foundation/Memory/SystemHeapAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>

namespace
{
// The set's own nodes come straight from the C library so that it never re-enters the
// memory manager.
template<class T>
struct CLibraryAllocator
{
    using value_type = T;
    CLibraryAllocator() = default;
    template<class U> CLibraryAllocator(const CLibraryAllocator<U>&) {}
    T* allocate(size_t n)
    {
        void* p = std::malloc(n * sizeof(T));
        if (!p)
            std::abort();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { std::free(p); }
    template<class U> bool operator==(const CLibraryAllocator<U>&) const { return true; }
};

// Addresses are stored disguised so that the set does not keep leaked blocks reachable for
// leak checkers.
inline uintptr_t Disguise(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) ^ uintptr_t(0x5a5a5a5a5a5a5a5aull);
}

struct BlockHeader
{
    void* raw;
    size_t size;
};
static_assert(sizeof(BlockHeader) == 16, "the header fills the 16 bytes before a block");

inline BlockHeader* HeaderBefore(const void* p)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(p)) - sizeof(BlockHeader));
}

inline size_t OverheadFor(int alignment)
{
    return sizeof(BlockHeader) + size_t(alignment);
}
}

struct SystemHeapAllocator::LiveBlockSet
{
    std::unordered_set<uintptr_t, std::hash<uintptr_t>, std::equal_to<uintptr_t>, CLibraryAllocator<uintptr_t>> blocks;
};

SystemHeapAllocator::SystemHeapAllocator(const char* name)
    : BaseAllocator(name)
{
    void* storage = std::malloc(sizeof(LiveBlockSet));
    if (!storage)
        std::abort();
    m_LiveBlocks = new (storage) LiveBlockSet();
}

SystemHeapAllocator::~SystemHeapAllocator()
{
    m_LiveBlocks->~LiveBlockSet();
    std::free(m_LiveBlocks);
}

void* SystemHeapAllocator::Allocate(size_t size, int alignment)
{
    if (alignment < 16)
        alignment = 16;
    if (size > SIZE_MAX - OverheadFor(alignment))
        return nullptr;
    void* raw = std::malloc(size + OverheadFor(alignment));
    if (!raw)
        return nullptr;
    uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + sizeof(BlockHeader) + uintptr_t(alignment) - 1) & ~(uintptr_t(alignment) - 1);
    void* p = reinterpret_cast<void*>(user);
    BlockHeader* header = HeaderBefore(p);
    header->raw = raw;
    header->size = size;

    Mutex::AutoLock lock(m_Mutex);
    m_LiveBlocks->blocks.insert(Disguise(p));
    RegisterBlock(size, sizeof(BlockHeader));
    return p;
}

void* SystemHeapAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (!p)
        return Allocate(size, alignment);
    void* moved = Allocate(size, alignment);
    if (!moved)
        return nullptr;
    size_t oldSize = HeaderBefore(p)->size;
    std::memcpy(moved, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return moved;
}

void SystemHeapAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    BlockHeader* header = HeaderBefore(p);
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_LiveBlocks->blocks.erase(Disguise(p)) == 0)
            return; // not ours: leave it alone rather than corrupt the C heap
        UnregisterBlock(header->size, sizeof(BlockHeader));
    }
    std::free(header->raw);
}

bool SystemHeapAllocator::Contains(const void* p)
{
    if (!p)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    return m_LiveBlocks->blocks.count(Disguise(p)) != 0;
}

size_t SystemHeapAllocator::BlockSize(const void* p)
{
    if (!Contains(p))
        return 0;
    return HeaderBefore(p)->size;
}
