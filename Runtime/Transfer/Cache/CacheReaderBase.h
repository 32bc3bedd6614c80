#pragma once
#include <cstddef>
#include <cstdint>

// Block interface under the buffered reader of serialized data: numbered blocks of a
// fixed size, locked while in use, plus direct reads of large ranges.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}
    virtual void ReadDirect(void* destination, size_t position, size_t size) = 0;
    // Makes block `block` available; end is one past its last valid byte.
    virtual void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void ReleaseBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual const char* GetSourceName() const = 0;
    virtual size_t GetDataLength() const = 0;
    virtual void* GetAddressOfMemory();
};

// Reads [position, position + size) block by block through AcquireBlock/ReleaseBlock;
// bytes that no block holds are left untouched.
void ReadThroughBlocks(CacheReaderBase& cache, void* destination, size_t position, size_t size);

// Writable counterpart for the buffered writer.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}
    virtual bool CompleteWriting(size_t finalSize) = 0;
    virtual int QueryState() { return 0; }
    virtual void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void ReleaseBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual const char* GetSourceName() const = 0;
    virtual size_t GetDataLength() const = 0;
    virtual void* GetAddressOfMemory();
};
