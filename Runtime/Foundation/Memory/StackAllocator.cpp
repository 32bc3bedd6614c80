#include "Foundation/Memory/StackAllocator.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/LowLevelAllocator.h"

#include <cstdint>
#include <cstring>

namespace
{
inline uintptr_t RoundUp(uintptr_t value, size_t alignment)
{
    return (value + alignment - 1) & ~uintptr_t(alignment - 1);
}
} // namespace

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize))),
      m_BlockSize(m_Block ? blockSize : 0), m_Top(nullptr)
{
    m_ReservedBytes = m_BlockSize;
}

StackAllocator::~StackAllocator()
{
    while (m_Top)
        Deallocate(m_Top);
    LowLevelAllocator::Free(m_Block);
}

StackAllocator::Header* StackAllocator::HeaderFor(const void* p)
{
    return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(p))) - 1;
}

bool StackAllocator::InBlock(const void* p) const
{
    const char* c = static_cast<const char*>(p);
    return c >= m_Block && c < m_Block + m_BlockSize;
}

char* StackAllocator::End() const
{
    return m_Top ? static_cast<char*>(m_Top) + (HeaderFor(m_Top)->sizeAndReleased >> 1) : m_Block;
}

void* StackAllocator::Allocate(size_t size, int alignment)
{
    const size_t a = alignment < 1 ? 1 : size_t(alignment);
    const size_t hdr = RoundUp(sizeof(Header), a);
    const size_t total = RoundUp(size + hdr, a);
    char* start = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(End()), a));
    char* blockEnd = m_Block + m_BlockSize;
    char* region = start;
    if (!(InBlock(start) && total < size_t(blockEnd - start)))
    {
        region = static_cast<char*>(MallocWithLabel(total, int(a), kMemTempOverflow, 0, "", __LINE__));
        if (!region)
            return nullptr;
    }
    char* user = region + hdr;
    Header* header = HeaderFor(user);
    header->sizeAndReleased = size << 1;
    header->previous = m_Top;
    header->region = region;
    m_Top = user;
    return user;
}

void StackAllocator::Pop()
{
    Header* header = HeaderFor(m_Top);
    const bool spilled = !InBlock(m_Top);
    char* region = header->region;
    m_Top = header->previous;
    if (spilled)
        FreeWithLabel(region, kMemTempOverflow);
}

void StackAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    if (p != m_Top)
    {
        // Its space comes back once everything newer is released.
        HeaderFor(p)->sizeAndReleased |= 1;
        return;
    }
    Pop();
    while (m_Top && (HeaderFor(m_Top)->sizeAndReleased & 1))
        Pop();
}

void* StackAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (!p)
        return Allocate(size, alignment);
    const size_t a = alignment < 1 ? 1 : size_t(alignment);
    Header* header = HeaderFor(p);
    const size_t oldSize = header->sizeAndReleased >> 1;
    const char* blockEnd = m_Block + m_BlockSize;
    const char* end = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(End()), a));

    if ((size <= oldSize || p == m_Top) && InBlock(p) && reinterpret_cast<uintptr_t>(p) % a == 0 &&
        end <= blockEnd && size < size_t(blockEnd - end) + oldSize)
    {
        header->sizeAndReleased = (size << 1) | (header->sizeAndReleased & 1);
        return p;
    }

    if (InBlock(p))
    {
        void* q = Allocate(size, alignment);
        if (!q)
            return nullptr;
        memcpy(q, p, oldSize < size ? oldSize : size);
        Deallocate(p);
        return q;
    }

    // A spilled allocation grows with its heap region; the header travels with it.
    const size_t hdr = RoundUp(sizeof(Header), a);
    const size_t oldHdr = size_t(static_cast<char*>(p) - header->region);
    char* region = static_cast<char*>(ReallocWithLabel(header->region, RoundUp(size + hdr, a) + (oldHdr > hdr ? oldHdr - hdr : 0),
                                                       int(a), kMemTempOverflow, 0, "", __LINE__));
    if (!region)
        return nullptr;
    if (oldHdr != hdr)
        memmove(region + hdr - sizeof(Header), region + oldHdr - sizeof(Header), sizeof(Header) + (oldSize < size ? oldSize : size));
    char* q = region + hdr;
    Header* moved = HeaderFor(q);
    moved->sizeAndReleased = size << 1;
    moved->region = region;
    if (p == m_Top)
    {
        m_Top = q;
        return q;
    }
    for (void* entry = m_Top; entry && !InBlock(entry); entry = HeaderFor(entry)->previous)
    {
        if (HeaderFor(entry)->previous == p)
        {
            HeaderFor(entry)->previous = q;
            return q;
        }
    }
    ErrorString("Allocation no found in temp allocation list");
    return q;
}

bool StackAllocator::Contains(const void* p)
{
    if (!m_Top)
        return false;
    if (p == m_Top || InBlock(p))
        return true;
    for (void* entry = m_Top; entry && !InBlock(entry); entry = HeaderFor(entry)->previous)
        if (entry == p)
            return true;
    return false;
}

size_t StackAllocator::AllocatedBytes()
{
    size_t total = 0;
    for (void* entry = m_Top; entry; entry = HeaderFor(entry)->previous)
        total += HeaderFor(entry)->sizeAndReleased >> 1;
    return total;
}

size_t StackAllocator::AllocatedBytesWithOverhead()
{
    size_t total = 0;
    for (void* entry = m_Top; entry; entry = HeaderFor(entry)->previous)
        total += (HeaderFor(entry)->sizeAndReleased >> 1) + sizeof(Header);
    return total;
}

size_t StackAllocator::BlockSize(const void* p)
{
    return HeaderFor(p)->sizeAndReleased >> 1;
}
