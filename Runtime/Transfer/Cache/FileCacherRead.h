#pragma once
#include "Transfer/Cache/CacheReaderBase.h"
#include <map>
#include <string>

class File;

// Caches a bounded number of fixed-size blocks of a file on disk; least recently used
// unlocked blocks are evicted first.
class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const std::string& path, size_t blockSize, size_t maxBlockCount);
    ~FileCacherRead() override;

    void ReadDirect(void* destination, size_t position, size_t size) override;
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void ReleaseBlock(size_t block) override;
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetSourceName() const override { return m_Path.c_str(); }
    size_t GetDataLength() const override { return m_FileSize; }

    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool IsBlockCached(size_t block) const { return m_Blocks.count(block) != 0; }

private:
    struct CacheBlock
    {
        uint8_t* data;
        int lockCount;
        uint64_t lastUse;
    };
    size_t ValidBytesOfBlock(size_t block) const;
    // The map entry of the block, or the end; the block acquired last is found without a search.
    std::map<size_t, CacheBlock>::iterator FindBlock(size_t block);
    void EvictOne();
    bool ReadFile(void* destination, size_t position, size_t size);

    std::map<size_t, CacheBlock> m_Blocks;
    // The block acquired last: objects read one after another mostly lie in the same block.
    std::map<size_t, CacheBlock>::iterator m_Last = m_Blocks.end();
    size_t m_BlockSize;
    size_t m_MaxBlockCount;
    size_t m_FileSize = 0;
    uint64_t m_UseCounter = 0;
    std::string m_Path;
    File* m_File;
};
