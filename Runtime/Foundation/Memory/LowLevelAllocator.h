#pragma once

#include <cstddef>

// Raw memory from the C library. Every raw block carries a 16-byte prefix whose first word
// holds the size asked for.
struct LowLevelAllocator
{
    static void* Malloc(size_t size);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* p, size_t size);
    static void Free(void* p);
    // The size asked for when p was obtained.
    static size_t SizeOf(const void* p) { return *reinterpret_cast<const size_t*>(static_cast<const char*>(p) - 16); }

    // Called when Realloc moved a block, after the C library took the old raw block back and
    // before Realloc returns: a test stands in there for another thread whose request the C
    // library serves with that raw block at once. Null (the default) calls nothing.
    using MovedHook = void (*)(void* oldBlock, void* newBlock);
    static void SetMovedHookForTests(MovedHook hook);
};
