#include "Foundation/Memory/IphoneNewLabelAllocator.h"

#include "Foundation/Memory/BlockOwners.h"
#include "Foundation/Memory/OwnershipMap.h"

#include <cstdlib>
#include <malloc.h>

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name), m_OwnerCode(BlockOwners::Register(this)) {}

// The heap keeps no count of its blocks: any may still be live, so its code is never reused.
IphoneNewLabelAllocator::~IphoneNewLabelAllocator()
{
    BlockOwners::Release(m_OwnerCode, true);
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int)
{
    void* p = std::malloc(size);
    if (p && !BlockOwnerMap().Set(p, m_OwnerCode))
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
    // The mark goes before realloc may give the old block back (see OrbelDefaultAllocator).
    OwnershipMap& owners = BlockOwnerMap();
    owners.Clear(p);
    void* q = std::realloc(p, size);
    if (!q)
    {
        owners.Set(p, m_OwnerCode);
        return nullptr;
    }
    if (!owners.Set(q, m_OwnerCode))
        BlockOwners::MarkFailed(q);
    return q;
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    BlockOwnerMap().Clear(p);
    std::free(p);
}

bool IphoneNewLabelAllocator::Contains(const void* p)
{
    return BlockOwnerMap().Get(p) == m_OwnerCode;
}

size_t IphoneNewLabelAllocator::SystemBlockSize(const void* p)
{
    return Contains(p) ? malloc_usable_size(const_cast<void*>(p)) : 0;
}
