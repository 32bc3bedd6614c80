#pragma once

#include "Foundation/Memory/BaseAllocator.h"
#include <cstdint>

// The plain C library heap for new and delete. It keeps no statistics; its owner code marks the
// blocks it handed out in the block owner map (BlockOwners.h), which answers Contains, so foreign
// pointers are never passed to the C library. The map needs no lock.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name = "IOS new_delete");
    ~IphoneNewLabelAllocator() override;

    // The alignment is not used: the C library's own 16-byte alignment is relied on.
    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    // The usable size, so that a block moved to another label keeps its contents.
    size_t BlockSize(const void* p) override { return SystemBlockSize(p); }
    // The C library's usable size of an owned block; 0 for any other pointer.
    virtual size_t SystemBlockSize(const void* p);

private:
    uint8_t m_OwnerCode;
};
