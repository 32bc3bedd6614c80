#include "Foundation/Memory/OrbelDefaultAllocator.h"

#include "Foundation/Memory/AllocationHeader.h"
#include "Foundation/Memory/LowLevelAllocator.h"

#include <cstring>

using namespace AllocationHeader;

static inline void* PlaceBlock(void* raw, size_t size, int alignment)
{
    void* p = Write(raw, size, PaddingFor(raw, alignment));
    PoisonTail(p, size, static_cast<char*>(raw) + LowLevelAllocator::SizeOf(raw));
    return p;
}

OrbelDefaultAllocator::OrbelDefaultAllocator(const char* name) : BaseAllocator(name) {}

// Live blocks stay with the C library: late frees after shutdown are left alone by the manager.
OrbelDefaultAllocator::~OrbelDefaultAllocator() = default;

void OrbelDefaultAllocator::Track(const void* p, size_t size)
{
    const size_t before = m_Owned.OverheadBytes();
    m_Owned.Set(p);
    RegisterBlock(size, kBlockOverhead);
    m_OverheadBytes += m_Owned.OverheadBytes() - before;
}

void OrbelDefaultAllocator::Untrack(const void* p, size_t size)
{
    const size_t before = m_Owned.OverheadBytes();
    m_Owned.Clear(p);
    UnregisterBlock(size, kBlockOverhead);
    m_OverheadBytes -= before - m_Owned.OverheadBytes();
}

void* OrbelDefaultAllocator::Allocate(size_t size, int alignment)
{
    alignment = NormalizeAlignment(alignment);
    if (TooLarge(size, alignment))
        return nullptr;
    void* raw = LowLevelAllocator::Malloc(RawSize(size, alignment));
    if (!raw)
        return nullptr;
    void* p = PlaceBlock(raw, size, alignment);
    Mutex::AutoLock lock(m_Mutex);
    Track(p, size);
    return p;
}

void OrbelDefaultAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    {
        Mutex::AutoLock lock(m_Mutex);
        Untrack(p, SizeOf(p));
    }
    char* raw = RawOf(p);
    Unpoison(raw, LowLevelAllocator::SizeOf(raw));
    LowLevelAllocator::Free(raw);
}

void* OrbelDefaultAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (!p)
        return Allocate(size, alignment);
    alignment = NormalizeAlignment(alignment);
    if (TooLarge(size, alignment))
        return nullptr;
    const size_t oldSize = SizeOf(p);
    const size_t oldPadding = PaddingOf(p);
    char* raw = RawOf(p);
    const size_t oldRawSize = LowLevelAllocator::SizeOf(raw);
    Unpoison(raw, oldRawSize);
    char* newRaw = static_cast<char*>(LowLevelAllocator::Realloc(raw, RawSize(size, alignment)));
    if (!newRaw)
    {
        PoisonTail(p, oldSize, raw + oldRawSize);
        return nullptr;
    }
    const size_t newPadding = PaddingFor(newRaw, alignment);
    if (newPadding != oldPadding)
        memmove(newRaw + newPadding + kHeaderSize, newRaw + oldPadding + kHeaderSize, oldSize < size ? oldSize : size);
    void* q = PlaceBlock(newRaw, size, alignment);
    Mutex::AutoLock lock(m_Mutex);
    Untrack(p, oldSize);
    Track(q, size);
    return q;
}

bool OrbelDefaultAllocator::Contains(const void* p)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Owned.Test(p);
}

size_t OrbelDefaultAllocator::BlockSize(const void* p)
{
    return SizeOf(p);
}

void* OrbelDefaultAllocator::HeaderOf(const void* p)
{
    return const_cast<void*>(p);
}
