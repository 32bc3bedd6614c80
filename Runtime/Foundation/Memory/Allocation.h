#pragma once

#include "Foundation/Memory/MemoryLabels.h"

#include <cstddef>
#include <new>
#include <utility>

// Options of the labelled entry points.
enum AllocationOptions
{
    kAllocateOptionNone = 0,
    kAllocateOptionMayFail = 1 // a failed request returns null without a report
};

// The labelled allocation entry points of the memory manager. file and line are the caller's
// position, used only in reports; most callers pass an empty file name.
void* MallocWithLabel(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
void* ReallocWithLabel(void* p, size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
void FreeWithLabel(void* p, MemoryLabel label);
void* OperatorNewWithLabel(size_t size, MemoryLabel label, bool flag, int alignment, const char* file, int line);

// What the global new and delete operators call (label NewDelete).
void* OperatorNew(size_t size);
void* OperatorNewArray(size_t size);
void OperatorDelete(void* p);
void OperatorDeleteArray(void* p);

// Per-thread start and end of the memory manager (per-thread temporary allocator).
void MemoryThreadInitialize();
void MemoryThreadCleanup();

// Labelled placement new: new (label, true, alignment, file, line) T(...).
inline void* operator new(size_t size, MemoryLabel label, bool flag, int alignment, const char* file, int line)
{
    return OperatorNewWithLabel(size, label, flag, alignment, file, line);
}
inline void operator delete(void* p, MemoryLabel label, bool, int, const char*, int)
{
    FreeWithLabel(p, label);
}

#define ORBEL_MALLOC(label, size) MallocWithLabel((size), 16, (label), kAllocateOptionNone, "", __LINE__)
#define ORBEL_MALLOC_ALIGNED(label, size, align) MallocWithLabel((size), (align), (label), kAllocateOptionNone, "", __LINE__)
#define ORBEL_REALLOC(label, p, size) ReallocWithLabel((p), (size), 16, (label), kAllocateOptionNone, "", __LINE__)
#define ORBEL_FREE(label, p) FreeWithLabel((p), (label))
// ORBEL_NEW(T, label)(constructor arguments); release with ORBEL_DELETE(p, label).
#define ORBEL_NEW(type, label) new ((label), true, int(alignof(type)), "", __LINE__) type
#define ORBEL_DELETE(p, label) DeleteWithLabel((p), (label))

template<class T>
void DeleteWithLabel(T* p, MemoryLabel label)
{
    if (!p)
        return;
    p->~T();
    FreeWithLabel(const_cast<void*>(static_cast<const volatile void*>(p)), label);
}
