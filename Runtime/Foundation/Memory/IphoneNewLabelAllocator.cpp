#include "Foundation/Memory/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <malloc.h>

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator() = default;

void* IphoneNewLabelAllocator::Allocate(size_t size, int)
{
    void* p = std::malloc(size);
    if (p && !m_Owned.Set(p))
    {
        std::free(p);
        return nullptr;
    }
    return p;
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (!p)
        return Allocate(size, alignment);
    m_Owned.Clear(p);
    void* q = std::realloc(p, size);
    if (!q)
    {
        m_Owned.Set(p);
        return nullptr;
    }
    if (!m_Owned.Set(q))
    {
        std::free(q);
        return nullptr;
    }
    return q;
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    m_Owned.Clear(p);
    std::free(p);
}

bool IphoneNewLabelAllocator::Contains(const void* p)
{
    return m_Owned.Test(p);
}

size_t IphoneNewLabelAllocator::SystemBlockSize(const void* p)
{
    return Contains(p) ? malloc_usable_size(const_cast<void*>(p)) : 0;
}
