#pragma once

#include "Foundation/Memory/MemoryLabels.h"

#include <cstddef>
#include <cstdint>

namespace motivo
{
namespace memory
{
// What the animator runtime allocates its position-independent records from. Sizes are 64-bit;
// a request that cannot be met (no memory, or a size that overflows) gives null.
class Allocator
{
public:
    virtual ~Allocator() = default;
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* p) = 0;
};

// The engine heap under one memory label: records allocated and freed one by one.
class MotivoAllocator : public Allocator
{
public:
    explicit MotivoAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* p) override;
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};

// Bumps a cursor through a buffer the caller owns; nothing is freed singly.
class InPlaceAllocator : public Allocator
{
public:
    InPlaceAllocator(void* buffer, size_t size);
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}

private:
    char* m_Cursor;
    char* m_Buffer;
    size_t m_Size;
};

inline bool IsPowerOfTwoAlignment(size_t alignment)
{
    return alignment != 0 && (alignment & (alignment - 1)) == 0;
}

inline uintptr_t AlignAddress(uintptr_t address, size_t alignment)
{
    return (address + alignment - 1) & ~uintptr_t(alignment - 1);
}

// Typed helpers over any allocator: count elements of T, null when the byte size overflows.
template<class T> T* AllocateArray(Allocator& allocator, size_t count, size_t alignment = alignof(T))
{
    if (count > size_t(-1) / sizeof(T))
        return nullptr;
    return static_cast<T*>(allocator.Allocate(count * sizeof(T), alignment));
}
} // namespace memory
} // namespace motivo
