/*
 * Copies byte ranges out of a cache that hands out its data in blocks, and gives both base classes
 * a GetAddressOfMemory that logs an error and returns null.
 */
#include "Transfer/Cache/CacheReaderBase.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include <algorithm>
#include <cstring>

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

void ReadThroughBlocks(CacheReaderBase& cache, void* destination, size_t position, size_t size)
{
    // With size 0 at position 0, the subtraction for last would wrap around.
    if (size == 0)
        return;
    const size_t blockSize = cache.GetBlockSize();
    const size_t first = position / blockSize;
    const size_t last = (position + size - 1) / blockSize;
    uint8_t* out = static_cast<uint8_t*>(destination);
    // With blocks of 256 bytes, 10 bytes from position 250 take 6 from block 0 and 4 from block 1.
    for (size_t n = first; n <= last; ++n)
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        cache.AcquireBlock(n, &begin, &end);
        const size_t blockStart = n * blockSize;
        // Wanted range as offsets from the block's begin, clamped to what the block holds.
        const size_t from = std::max(position, blockStart) - blockStart;
        const size_t to = std::min(position + size, blockStart + blockSize) - blockStart;
        // Bytes past the block's valid end are not copied or reported; the destination keeps its
        // old content there.
        const size_t valid = begin ? size_t(end - begin) : 0;
        const size_t clampedTo = std::min(to, valid);
        if (clampedTo > from)
            std::memcpy(out + (blockStart + from - position), begin + from, clampedTo - from);
        cache.ReleaseBlock(n);
    }
}
