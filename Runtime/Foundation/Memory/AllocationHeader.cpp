#include "Foundation/Memory/AllocationHeader.h"
#include "Foundation/Memory/AddressSanitizer.h"

#if ORBEL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace AllocationHeader
{
void PoisonTail(const void* p, size_t size, const void* rawEnd)
{
#if ORBEL_ADDRESS_SANITIZER
    const char* end = static_cast<const char*>(p) + size;
    if (end < static_cast<const char*>(rawEnd))
        ASAN_POISON_MEMORY_REGION(end, size_t(static_cast<const char*>(rawEnd) - end));
#else
    (void)p, (void)size, (void)rawEnd;
#endif
}

void Unpoison(const void* raw, size_t rawSize)
{
#if ORBEL_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(raw, rawSize);
#else
    (void)raw, (void)rawSize;
#endif
}
} // namespace AllocationHeader
