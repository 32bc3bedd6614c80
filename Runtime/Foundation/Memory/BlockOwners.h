#pragma once

#include <cstdint>

class BaseAllocator;

// Which allocator owns a block, known from the block's address in constant time: every heap that
// hands out blocks marks the granule of each live block's user pointer in the process-wide map
// (BlockOwnerMap, OwnershipMap.h) with its owner code, so a free never asks the allocators in turn
// and never guesses. Codes 1-254 name allocators; 0 is no engine block.
namespace BlockOwners
{
// The code of a new allocator. Every code in use stops the program with a message: it never
// happens with the engine's few heaps, and a heap that could not mark its blocks would lose them.
uint8_t Register(BaseAllocator* allocator);
// An allocator that goes away gives its code back. With blocks of it still marked (live blocks a
// heap leaves to the C library at shutdown), the code is retired: those blocks then belong to no
// allocator and the code is never handed out again.
void Release(uint8_t code, bool blocksLeft);
// A moved block whose new place cannot be marked (the map could not get a table): its contents
// live only there and no owner could be told, so the program stops with a message.
[[noreturn]] void MarkFailed(const void* p);
// The live allocator that owns p's granule, or null (none, or one that went away).
BaseAllocator* OwnerOf(const void* p);
} // namespace BlockOwners
