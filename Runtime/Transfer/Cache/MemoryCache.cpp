/*
 * Gives block access to memory: the readers hand out pointers straight into the caller's data,
 * while the writer grows its array to cover the requested block and cuts it to size at the end.
 */
#include "Transfer/Cache/MemoryCache.h"
#include <algorithm>
#include <cstring>

void MemoryCacheReader::ReadDirect(void* destination, size_t position, size_t size)
{
    // Only the bytes that exist are copied; callers range-check before reading.
    if (position >= m_Length || size == 0)
        return;
    std::memcpy(destination, m_Data + position, std::min(size, m_Length - position));
}

void MemoryCacheReader::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    // Counted even when the block turns out empty, so each acquire pairs with one release.
    ++m_LockCount;
    const size_t start = block * kBlockSize;
    // For a huge block number the product can wrap to an offset inside the data; the division
    // catches that case.
    if (start >= m_Length || block > m_Length / kBlockSize)
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = const_cast<uint8_t*>(m_Data) + start;
    *end = *begin + std::min<size_t>(kBlockSize, m_Length - start);
}

void MemoryCacheWriter::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    ++m_LockCount;
    const size_t needed = block * kBlockSize + kBlockSize;
    if (m_Data.size() < needed)
    {
        // At least doubling the capacity keeps the number of reallocations low. Growth may move
        // the array, which invalidates pointers from earlier calls.
        if (m_Data.capacity() < needed)
            m_Data.reserve(std::max(2 * m_Data.capacity(), needed));
        m_Data.resize(needed);
    }
    *begin = m_Data.data() + block * kBlockSize;
    *end = *begin + kBlockSize;
}

bool MemoryCacheWriter::CompleteWriting(size_t finalSize)
{
    // Drops the unused rest of the last block: 300 bytes written to an empty array leave it at 512
    // until this cuts it to 300.
    m_Data.resize(finalSize);
    m_Data.shrink_to_fit();
    return true;
}

void MemoryCacherReadBlocks::ReadDirect(void* destination, size_t position, size_t size)
{
    // The blocks need not be adjacent in memory, so one memcpy over the range would not do.
    ReadThroughBlocks(*this, destination, position, size);
}

void MemoryCacherReadBlocks::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    const size_t start = block * m_BlockSize;
    if (start >= m_Length || block > m_Length / m_BlockSize)
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min(m_BlockSize, m_Length - start);
}
