#pragma once
// File streams over a web file's data area: they receive its bytes piece by piece in arrival
// order (on the loader's worker thread), unpack them when compressed, keep the unpacked bytes in
// 102,400-byte blocks that serialized files are read from in place, read the directory at their
// start and list the members whose bytes are all present, and check the members' CRC-32 at the end.
#include "Foundation/Threads/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct StreamFileEntry
{
    std::string name;
    uint32_t end;      // one past the member's last byte in the unpacked data area
    uint8_t** blocks;  // the stream's block array (null for streams that keep no blocks)
    uint32_t start;    // the member's first byte
};

// The unpacked bytes: an array of blocks of kStreamBlockSize bytes, size / block size + 1 of them.
// A block is allocated ("File" label) when first written, so a claimed size costs memory only as
// the bytes arrive. The writing thread publishes the array; readers on other threads look at
// blocks below the stream's processed size only.
enum { kStreamBlockSize = 102400 };
class StreamBlocks
{
public:
    ~StreamBlocks();
    // Sizes the array for `size` bytes; false (with the console message) when it cannot be had.
    bool Reserve(uint32_t size);
    // Copies the bytes to `position` onwards, split at block boundaries; false when a block cannot
    // be allocated or the bytes run past the array (nothing is written through a missing block).
    bool Write(uint64_t position, const uint8_t* data, size_t length);
    uint8_t** Array() const { return m_Array.load(std::memory_order_acquire); }
    bool Empty() const { return Array() == nullptr; }
    int Count() const { return Empty() ? 0 : int(m_Count); }
    // The allocated blocks (the rest come when written).
    int AllocatedCount() const;

private:
    std::atomic<uint8_t**> m_Array{nullptr};
    uint32_t m_Count = 0;
};

class FileStream
{
public:
    enum Kind
    {
        kCompressedMemory = 0,
        kCompressedDiskCache = 1,
        kUncompressedMemory = 2,
        kUncompressedDiskCache = 3,
    };

    // Offers one directory entry (offsets of the unpacked data area, computed in 64 bits).
    virtual void AddFile(const std::string& name, uint64_t start, uint64_t end) = 0;
    virtual ~FileStream() = default;
    // No more data will come (or the loader stops).
    virtual void Finish() = 0;
    // The next piece of the data area as stored.
    virtual void Write(const uint8_t* data, size_t length) = 0;
    virtual Kind GetKind() const = 0;
    virtual uint32_t GetExpectedSize() const = 0;
    virtual uint32_t GetProcessedSize() const = 0;

    // Reads the directory (a big-endian count, then per member a name, an offset and a size);
    // false with the directory error when it does not end inside the bytes. Entries offered
    // before the failure stay listed.
    bool ReadDirectory(const uint8_t* data, size_t length);
    // Compares the listed members' CRC-32 with the expected one (0: no check); sets the error on
    // a mismatch.
    void VerifyCrc();

    std::vector<StreamFileEntry> GetFiles();
    std::string GetError();
    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }

protected:
    void SetError(const std::string& error);
    bool HasError();
    // Lists the entry as it is, without blocks (for streams that keep their members elsewhere).
    void AppendFile(const std::string& name, uint64_t start, uint64_t end);
    // For the in-memory streams: lists the entry when start <= end <= the processed size, else
    // drops it (a later directory read lists it again once complete).
    void AddFileIfComplete(const std::string& name, uint64_t start, uint64_t end, StreamBlocks& blocks);
    // True when there are no blocks yet; else reads the directory over the first block's bytes.
    // In probe mode a healthy stream is left healthy when the read fails: the directory may not
    // have arrived yet.
    bool ReadDirectoryFromBlocks(StreamBlocks& blocks, bool probe);

    // ReadDirectory, setting the directory error on failure only when asked.
    bool ReadDirectoryEntries(const uint8_t* data, size_t length, bool setError);

    std::vector<StreamFileEntry> m_Files;
    Mutex m_FilesMutex; // guards m_Files and m_Error
    std::string m_Error;
    uint32_t m_ExpectedCrc = 0;
};

struct LzmaDecoderState;

// A data area that is one LZMA stream (13-byte header: 5 property bytes, the unpacked size as
// 64-bit little-endian of which the low 32 bits count, then the compressed data). Subclasses
// keep the unpacked bytes.
class CompressedFileStream : public FileStream
{
public:
    ~CompressedFileStream() override;
    void Write(const uint8_t* data, size_t length) override;
    void Finish() override;
    uint32_t GetExpectedSize() const override { return m_UnpackedSize; }
    uint32_t GetProcessedSize() const override { return m_UnpackedCount; }

    enum { kLzmaHeaderSize = 13, kDecodeBufferSize = 0x40000 };

protected:
    // Takes the next `length` bytes of the decode buffer; GetProcessedSize() is still the
    // position of their first byte. False ends the piece (the subclass set the error).
    virtual bool WriteDecompressed(const uint8_t* bytes, uint32_t length) = 0;

private:
    // The data after the header, or null (with the error set) when it cannot be read.
    const uint8_t* ReadLzmaHeader(const uint8_t* data, size_t& length);
    void Decompress(const uint8_t* data, size_t length);
    void ReleaseDecoder();

    LzmaDecoderState* m_Lzma = nullptr; // liblzma's decoder, while the header is read
    bool m_LzmaHeaderRead = false;
    uint32_t m_UnpackedSize = 0;
    std::atomic<uint32_t> m_UnpackedCount{0}; // read across threads: it only grows
    uint8_t* m_DecodeBuffer = nullptr;
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Finish() override;
    Kind GetKind() const override { return kCompressedMemory; }
    bool ReadDirectoryFromBlocks(bool probe) { return FileStream::ReadDirectoryFromBlocks(m_Blocks, probe); }
    StreamBlocks& Blocks() { return m_Blocks; }

protected:
    bool WriteDecompressed(const uint8_t* bytes, uint32_t length) override;

private:
    StreamBlocks m_Blocks;
};

// A data area stored plain; its size (completeFileSize - headerSize) is set by the loader.
class UncompressedFileStream : public FileStream
{
public:
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Write(const uint8_t* data, size_t length) override;
    void Finish() override;
    Kind GetKind() const override { return kUncompressedMemory; }
    uint32_t GetExpectedSize() const override { return m_ExpectedSize; }
    uint32_t GetProcessedSize() const override { return m_ReceivedSize; }
    void SetExpectedSize(uint32_t size) { m_ExpectedSize = size; }
    bool ReadDirectoryFromBlocks(bool probe) { return FileStream::ReadDirectoryFromBlocks(m_Blocks, probe); }
    StreamBlocks& Blocks() { return m_Blocks; }

private:
    StreamBlocks m_Blocks;
    uint32_t m_ExpectedSize = 0;
    std::atomic<uint32_t> m_ReceivedSize{0};
};

// The decoder's memory ("File" label). An 8,388,608-byte request (an 8 MB dictionary) is served
// from one shared buffer while no other stream holds it; freeing it only marks it free.
void* WebStreamLzmaAlloc(size_t size);
void WebStreamLzmaFree(void* pointer);
// Frees the shared dictionary (engine shutdown).
void FreeSharedLzmaDictionary();
// Whether a stream holds the shared dictionary now.
bool IsSharedLzmaDictionaryInUse();
