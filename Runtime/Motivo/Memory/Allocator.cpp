/*
 * Serves requests either from the labelled heap or by moving a cursor through a fixed buffer; a
 * refused buffer request leaves the cursor where it was.
 */
#include "Motivo/Memory/Allocator.h"

#include "Foundation/Memory/Allocation.h"

namespace motivo
{
namespace memory
{
// ---- MotivoAllocator

void* MotivoAllocator::Allocate(size_t size, size_t alignment)
{
    if (!IsPowerOfTwoAlignment(alignment) || size > SIZE_MAX - alignment)
        return nullptr;
    return MallocWithLabel(size, int(alignment), m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void MotivoAllocator::Deallocate(void* p)
{
    if (p)
        FreeWithLabel(p, m_Label);
}

// ---- InPlaceAllocator

InPlaceAllocator::InPlaceAllocator(void* buffer, size_t size) : m_Cursor(static_cast<char*>(buffer)), m_Buffer(static_cast<char*>(buffer)), m_Size(size)
{
}

void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    if (!IsPowerOfTwoAlignment(alignment))
        return nullptr;
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Buffer) + m_Size;
    const uintptr_t cursor = reinterpret_cast<uintptr_t>(m_Cursor);
    // The largest possible padding must fit in what is left, even if the cursor is already
    // aligned; this also keeps AlignAddress from wrapping.
    if (alignment - 1 > end - cursor)
        return nullptr;
    const uintptr_t result = AlignAddress(cursor, alignment);
    // Compared with the space left rather than as result + size, which could overflow for a huge
    // size.
    if (result > end || size > end - result)
        return nullptr;
    m_Cursor = reinterpret_cast<char*>(result + size);
    return reinterpret_cast<void*>(result);
}

} // namespace memory
} // namespace motivo
