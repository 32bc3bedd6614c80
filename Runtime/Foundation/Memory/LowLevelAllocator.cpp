/*
 * Wraps the C library heap and hides a 16-byte prefix in front of each block. Publish writes the
 * requested size and steps past the prefix; RawOf steps back before realloc or free, so pointers
 * from elsewhere must not be passed in.
 */
#include "Foundation/Memory/LowLevelAllocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

static constexpr size_t kPrefix = 16; // as SizeOf in the header reads it

static inline void* Publish(void* raw, size_t size)
{
    *static_cast<size_t*>(raw) = size;
    return static_cast<char*>(raw) + kPrefix;
}

static inline void* RawOf(const void* p)
{
    return const_cast<char*>(static_cast<const char*>(p)) - kPrefix;
}

void* LowLevelAllocator::Malloc(size_t size)
{
    void* raw = std::malloc(size + kPrefix);
    return raw ? Publish(raw, size) : nullptr;
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    const size_t total = count * size;
    // Division undoes the product: if it wrapped, the quotient differs from count and the request
    // fails. A size of 0 skips the test, which would divide by zero.
    if (size != 0 && total / size != count)
        return nullptr;
    void* raw = std::malloc(total + kPrefix);
    if (!raw)
        return nullptr;
    memset(raw, 0, total + kPrefix);
    return Publish(raw, total);
}

namespace
{
std::atomic<LowLevelAllocator::MovedHook> s_MovedHook{nullptr};
}

void LowLevelAllocator::SetMovedHookForTests(MovedHook hook)
{
    s_MovedHook.store(hook, std::memory_order_release);
}

void* LowLevelAllocator::Realloc(void* p, size_t size)
{
    if (!p)
        return Malloc(size);
    void* raw = std::realloc(RawOf(p), size + kPrefix);
    if (!raw)
        return nullptr;
    // The prefix moves with the block but still holds the old size, so it is written again.
    void* q = Publish(raw, size);
    if (q != p)
        if (MovedHook hook = s_MovedHook.load(std::memory_order_acquire))
            hook(p, q);
    return q;
}

void LowLevelAllocator::Free(void* p)
{
    if (p)
        std::free(RawOf(p));
}

