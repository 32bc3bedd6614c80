/*
 * Allocates shared objects on 16-byte boundaries and frees them under the memory label they were
 * allocated with.
 */
#include "Shaders/ThreadSharedObject.h"

#include "Foundation/Memory/Allocation.h"

ThreadSharedObject::~ThreadSharedObject() = default;

void* ThreadSharedObject::operator new(size_t size)
{
    return MallocWithLabel(size, 16, kMemShader, kAllocateOptionNone, "", __LINE__);
}

void ThreadSharedObject::operator delete(void* p)
{
    FreeWithLabel(p, kMemShader);
}
