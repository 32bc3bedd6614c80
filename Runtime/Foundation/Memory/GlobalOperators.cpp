// The global new and delete operators go through the memory manager under label NewDelete, so
// that standard containers and strings are allocated like everything else.
#include "Foundation/Memory/Allocation.h"

#include <cstddef>
#include <new>

// Referenced by the memory manager so that this file is always linked, also where a runtime
// library that comes first in the link defines the operators too.
void LinkGlobalOperators() {}

namespace
{
// The new/delete heap keeps the C library's own alignment, so over-aligned types are served
// under label Default, whose heap honours any alignment.
void* AlignedOperatorNew(size_t size, std::align_val_t alignment, const char* file)
{
    return MallocWithLabel(size == 0 ? 4 : size, int(alignment), kMemDefault, kAllocateOptionNone, file, 0);
}

void AlignedOperatorDelete(void* p)
{
    FreeWithLabel(p, kMemDefault);
}
}

void* operator new(size_t size) { return OperatorNew(size); }
void* operator new[](size_t size) { return OperatorNewArray(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return OperatorNew(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return OperatorNewArray(size); }
void* operator new(size_t size, std::align_val_t alignment) { return AlignedOperatorNew(size, alignment, "Overloaded New"); }
void* operator new[](size_t size, std::align_val_t alignment) { return AlignedOperatorNew(size, alignment, "Overloaded New[]"); }
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return AlignedOperatorNew(size, alignment, "Overloaded New"); }
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return AlignedOperatorNew(size, alignment, "Overloaded New[]"); }

void operator delete(void* p) noexcept { OperatorDelete(p); }
void operator delete[](void* p) noexcept { OperatorDeleteArray(p); }
void operator delete(void* p, size_t) noexcept { OperatorDelete(p); }
void operator delete[](void* p, size_t) noexcept { OperatorDeleteArray(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { OperatorDelete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { OperatorDeleteArray(p); }
void operator delete(void* p, std::align_val_t) noexcept { AlignedOperatorDelete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { AlignedOperatorDelete(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { AlignedOperatorDelete(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { AlignedOperatorDelete(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { AlignedOperatorDelete(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { AlignedOperatorDelete(p); }
