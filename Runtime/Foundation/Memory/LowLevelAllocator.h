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
};
