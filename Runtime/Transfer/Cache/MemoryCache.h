/*
 * Provides block caches whose storage is memory supplied by the caller, two for reading and one
 * for writing. That memory must outlive them, since they keep only a pointer or reference to it.
 * The lock counts are plain totals that help find unbalanced calls and do not keep the memory in
 * place.
 */
#pragma once
#include "Transfer/Cache/CacheReaderBase.h"
#include <vector>

// Block cache over one plain memory buffer (not owned), 256-byte blocks.
class MemoryCacheReader : public CacheReaderBase
{
public:
    MemoryCacheReader(const void* data, size_t length) : m_Data(static_cast<const uint8_t*>(data)), m_Length(length) {}
    // Takes the vector's current address and size, so the vector must not be resized while the
    // reader is in use.
    explicit MemoryCacheReader(const std::vector<uint8_t>& data) : MemoryCacheReader(data.data(), data.size()) {}
    void ReadDirect(void* destination, size_t position, size_t size) override;
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void ReleaseBlock(size_t) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kBlockSize; }
    const char* GetSourceName() const override { return "MemoryStream"; }
    size_t GetDataLength() const override { return m_Length; }
    // The cast only satisfies the interface; the data was passed in as const.
    void* GetAddressOfMemory() override { return const_cast<uint8_t*>(m_Data); }
    int GetLockCount() const { return m_LockCount; }
    enum { kBlockSize = 256 };

private:
    const uint8_t* m_Data;
    size_t m_Length;
    // Acquires minus releases over all blocks together, so it is 0 once each lock has been given
    // back.
    int m_LockCount = 0;
};

// Writes into a growable byte array (not owned), 256-byte blocks.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    explicit MemoryCacheWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    bool CompleteWriting(size_t finalSize) override;
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void ReleaseBlock(size_t) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kBlockSize; }
    const char* GetSourceName() const override { return "MemoryStream"; }
    // While writing this counts whole blocks, not bytes written; it is exact only after
    // CompleteWriting.
    size_t GetDataLength() const override { return m_Data.size(); }
    int GetLockCount() const { return m_LockCount; }
    enum { kBlockSize = 256 };

private:
    // Existing content is not cleared: writing goes over it and CompleteWriting cuts off what lies
    // beyond the final size.
    std::vector<uint8_t>& m_Data;
    int m_LockCount = 0;
};

// Serves data already in memory as an array of equal blocks (not owned).
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t blockSize)
        : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize) {}
    void ReadDirect(void* destination, size_t position, size_t size) override;
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void ReleaseBlock(size_t) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetSourceName() const override { return "none"; }
    size_t GetDataLength() const override { return m_Length; }
    // Gives the first block only, so the address is good for at most m_BlockSize bytes.
    void* GetAddressOfMemory() override { return m_Blocks ? m_Blocks[0] : nullptr; }

private:
    // Needs one pointer per started block: 1000 bytes in 256-byte blocks take 4.
    uint8_t** m_Blocks;
    size_t m_Length;
    // Must not be 0, since AcquireBlock divides by it.
    size_t m_BlockSize;
};
