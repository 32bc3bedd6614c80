#include "Foundation/Memory/HugePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseHugePages(void* p, size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only whole huge pages inside the block are advised, so memory around it is never touched.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kHugePageSize - 1) & ~uintptr_t(kHugePageSize - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + size) & ~uintptr_t(kHugePageSize - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // a refusal leaves small pages
#else
    (void)p;
    (void)size;
#endif
}
