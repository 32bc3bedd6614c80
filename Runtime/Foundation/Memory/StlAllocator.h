#pragma once

#include "Foundation/Memory/Allocation.h"

#include <cstddef>
#include <cstdlib>

// A standard-library allocator that allocates under a fixed memory label.
template<class T, MemoryLabel Label>
class LabelledAllocator
{
public:
    using value_type = T;
    template<class U>
    struct rebind
    {
        using other = LabelledAllocator<U, Label>;
    };

    LabelledAllocator() noexcept = default;
    template<class U>
    LabelledAllocator(const LabelledAllocator<U, Label>&) noexcept {}

    T* allocate(size_t n)
    {
        void* p = MallocWithLabel(n * sizeof(T), alignof(T) > 16 ? int(alignof(T)) : 16, Label, kAllocateOptionNone, "", __LINE__);
        // Containers cannot go on without their storage; the manager has already reported why.
        if (!p)
            std::abort();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { FreeWithLabel(p, Label); }

    template<class U>
    bool operator==(const LabelledAllocator<U, Label>&) const noexcept { return true; }
    template<class U>
    bool operator!=(const LabelledAllocator<U, Label>&) const noexcept { return false; }
};
