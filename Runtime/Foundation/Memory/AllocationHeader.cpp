/*
 * In address sanitizer builds, marks the bytes between a payload's end and its raw block's end as
 * unaddressable, and makes whole raw blocks addressable again.
 */
#include "Foundation/Memory/AllocationHeader.h"

#if ORBEL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>

namespace AllocationHeader
{
void PoisonTail(const void* p, size_t size, const void* rawEnd)
{
    const char* end = static_cast<const char*>(p) + size;
    if (end < static_cast<const char*>(rawEnd))
        ASAN_POISON_MEMORY_REGION(end, size_t(static_cast<const char*>(rawEnd) - end));
}

void Unpoison(const void* raw, size_t rawSize)
{
    ASAN_UNPOISON_MEMORY_REGION(raw, rawSize);
}
} // namespace AllocationHeader
#endif
