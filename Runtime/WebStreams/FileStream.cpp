/*
 * Receives a web file's data area, plain or LZMA-compressed, and makes its members readable from
 * memory blocks. Compressed input passes from Write through the header parser and a fixed decode
 * buffer to WriteDecompressed; plain input is copied straight into the blocks. The memory streams'
 * Finish reads the directory and then checks the CRC over the listed members. The file list and
 * the error share one mutex, while the blocks rely on order: the processed size grows after the
 * bytes are stored, so other threads read below it. The allocator at the end lends one reusable
 * dictionary buffer to a single decoder at a time.
 */
#include "WebStreams/FileStream.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/RuntimeInitialize.h"
#include "Foundation/Utilities/Crc32.h"
#include "WebStreams/WebFileHeader.h"

#include <lzma.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// ---- blocks

StreamBlocks::~StreamBlocks()
{
    uint8_t** blocks = Array();
    if (blocks == nullptr)
        return;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (blocks[i])
            ORBEL_FREE(kMemFile, blocks[i]);
    ORBEL_FREE(kMemFile, blocks);
}

// Makes just the table of block pointers; Write allocates the blocks as data reaches them. A
// second call keeps the existing table, whatever size it asks for.
bool StreamBlocks::Reserve(uint32_t size)
{
    if (!Empty())
        return true;
    // Rounds up with one slot to spare: exactly two blocks of data get three slots, and a size of
    // 0 still gets one.
    const uint32_t count = size / kStreamBlockSize + 1;
    auto* blocks = static_cast<uint8_t**>(ORBEL_MALLOC(kMemFile, count * sizeof(uint8_t*)));
    if (blocks == nullptr)
    {
        ConsolePrintf("Could not allocate decompress buffer blocks array (size %d)\n", int(size));
        return false;
    }
    std::fill(blocks, blocks + count, nullptr);
    m_Count = count;
    // Published last, so a thread that acquires the pointer also sees the count and the cleared
    // slots.
    m_Array.store(blocks, std::memory_order_release);
    return true;
}

// Copies data across block borders. It returns false when the position lies past the table or a
// block can't be allocated; parts copied before that stay in place.
bool StreamBlocks::Write(uint64_t position, const uint8_t* data, size_t length)
{
    while (length > 0)
    {
        const uint64_t index = position / kStreamBlockSize;
        if (Empty() || index >= m_Count)
            return false;
        uint8_t*& block = Array()[size_t(index)];
        if (block == nullptr)
        {
            block = static_cast<uint8_t*>(ORBEL_MALLOC(kMemFile, kStreamBlockSize));
            if (block == nullptr)
            {
                ConsolePrintf("Could not allocate small decompress buffer block (size %d)\n", int(kStreamBlockSize));
                return false;
            }
        }
        const size_t offset = size_t(position % kStreamBlockSize);
        // Stops at the end of the block: 100 bytes starting 30 before a border are copied as 30,
        // then 70 at offset 0 of the next block.
        const size_t piece = std::min(length, size_t(kStreamBlockSize) - offset);
        std::memcpy(block + offset, data, piece);
        data += piece;
        length -= piece;
        position += piece;
    }
    return true;
}

int StreamBlocks::AllocatedCount() const
{
    uint8_t** blocks = Array();
    return blocks ? int(std::count_if(blocks, blocks + m_Count, [](const uint8_t* b) { return b != nullptr; })) : 0;
}

// ---- FileStream

void FileStream::AppendFile(const std::string& name, uint64_t start, uint64_t end)
{
    Mutex::AutoLock lock(m_FilesMutex);
    // The initializer follows the entry's field order, with the end before the start. The null
    // block pointer marks a member that isn't held in memory, which VerifyCrc skips.
    m_Files.push_back({name, uint32_t(end), nullptr, uint32_t(start)});
}

bool FileStream::ReadDirectory(const uint8_t* data, size_t length)
{
    return ReadDirectoryEntries(data, length, true);
}

// Parses a big-endian count, then for each member a zero-terminated name, an offset and a size.
// The lock is held throughout, so other threads don't see a half-built list. The AddFile overrides
// and SetError take the same mutex again on this thread, so it has to be re-entrant.
bool FileStream::ReadDirectoryEntries(const uint8_t* data, size_t length, bool setError)
{
    Mutex::AutoLock lock(m_FilesMutex);
    // The directory may be read again as more data arrives; without this, members would be listed
    // twice.
    m_Files.clear();
    const uint8_t* cursor = data;
    const uint8_t* end = data + length;
    uint32_t count = 0;
    bool ok = ReadBigEndianUInt32(cursor, end, count);
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        std::string name;
        uint32_t offset = 0, size = 0;
        ok = ReadNulTerminatedString(cursor, end, name) && ReadBigEndianUInt32(cursor, end, offset) &&
             ReadBigEndianUInt32(cursor, end, size);
        // Added in 64 bits so that a wrapping range stays visible to AddFile: offset 0xFFFFFFF0
        // with size 0x20 ends at 0x100000010, not at 0x10.
        if (ok)
            AddFile(name, offset, uint64_t(offset) + size);
    }
    // Members read before the break stay listed. The lock is already held, so the error is
    // assigned directly.
    if (!ok && setError)
        m_Error = "Invalid Orbel Web File (Can't read Directory).";
    return ok;
}

// Runs one CRC over the members' bytes in directory order, leaving out the directory and any gaps
// between members. An expected value of 0 turns the check off.
void FileStream::VerifyCrc()
{
    if (m_ExpectedCrc == 0)
        return;
    uint32_t crc = Crc32Begin();
    for (const StreamFileEntry& file : GetFiles())
    {
        if (file.blocks == nullptr)
            continue;
        for (uint32_t position = file.start; position < file.end;)
        {
            const uint32_t offset = position % kStreamBlockSize;
            // Ends the piece at the block border, because neighbouring blocks are separate
            // allocations.
            const uint32_t piece = std::min(file.end - position, uint32_t(kStreamBlockSize) - offset);
            crc = Crc32Update(crc, file.blocks[position / kStreamBlockSize] + offset, piece);
            position += piece;
        }
    }
    crc = Crc32End(crc);
    if (crc != m_ExpectedCrc)
    {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle", m_ExpectedCrc, crc);
        SetError(message);
    }
}

// Returns a copy, so callers can loop without holding the lock. The block pointers in it still
// refer to the stream's own memory and are valid only while that lives.
std::vector<StreamFileEntry> FileStream::GetFiles()
{
    Mutex::AutoLock lock(m_FilesMutex);
    return m_Files;
}

std::string FileStream::GetError()
{
    Mutex::AutoLock lock(m_FilesMutex);
    return m_Error;
}

void FileStream::SetError(const std::string& error)
{
    Mutex::AutoLock lock(m_FilesMutex);
    // The latest error replaces an earlier one.
    m_Error = error;
}

bool FileStream::HasError()
{
    Mutex::AutoLock lock(m_FilesMutex);
    return !m_Error.empty();
}

// Lists a member once all its bytes are in. With 120 bytes processed, a member at 100 to 150 is
// left out without an error, and a later reading of the directory can add it.
void FileStream::AddFileIfComplete(const std::string& name, uint64_t start, uint64_t end, StreamBlocks& blocks)
{
    // Offsets are u32 in the file but their sum is not: a member that wraps or ends past the
    // data area is never listed.
    if (start > end || end > GetProcessedSize() || end > GetExpectedSize())
        return;
    Mutex::AutoLock lock(m_FilesMutex);
    m_Files.push_back(StreamFileEntry{name, uint32_t(end), blocks.Array(), uint32_t(start)});
}

// Looks at the first block alone, so the directory has to fit in it. A probe may run while data is
// still arriving and finds the members complete so far; the final call from Finish turns an
// unreadable directory into an error.
bool FileStream::ReadDirectoryFromBlocks(StreamBlocks& blocks, bool probe)
{
    // The processed size first: the blocks below it are written and published.
    const uint32_t length = std::min<uint32_t>(GetProcessedSize(), kStreamBlockSize);
    if (blocks.Empty())
        return true;
    // A probe of a healthy stream never sets the error, not even for a moment: the writing thread
    // would take it for a failure and drop the data it is given.
    const bool healthy = !HasError();
    // With nothing processed, block 0 may not exist yet. This byte gives the parser a valid
    // pointer for an empty range, and the parse then fails on the count.
    static const uint8_t kNothing = 0;
    return ReadDirectoryEntries(length ? blocks.Array()[0] : &kNothing, length, !(probe && healthy));
}

// ---- compressed

namespace
{
void* LzmaAlloc(void*, size_t count, size_t size)
{
    // Memory for liblzma goes through the function that can lend the shared dictionary.
    return WebStreamLzmaAlloc(count * size);
}

void LzmaFree(void*, void* pointer)
{
    WebStreamLzmaFree(pointer);
}

const lzma_allocator kLzmaAllocator = {&LzmaAlloc, &LzmaFree, nullptr};
}

// The largest dictionary the encoder's presets make (64 MiB); larger ones are bounded above.
const uint32_t kMaxLzmaDictionarySize = 64u << 20;

struct LzmaDecoderState
{
    lzma_stream stream = LZMA_STREAM_INIT;
};

CompressedFileStream::~CompressedFileStream()
{
    ReleaseDecoder();
}

// Can be called repeatedly, since each pointer is reset once released. Failed header reads, Finish
// and the destructor all use it.
void CompressedFileStream::ReleaseDecoder()
{
    if (m_DecodeBuffer)
        ORBEL_FREE(kMemFile, m_DecodeBuffer);
    m_DecodeBuffer = nullptr;
    if (m_Lzma)
    {
        // Must come before the delete: it gives the decoder's memory back through the allocator,
        // including a borrowed shared dictionary.
        lzma_end(&m_Lzma->stream);
        delete m_Lzma;
        m_Lzma = nullptr;
    }
    m_LzmaHeaderRead = false;
}

// Reads five property bytes and the unpacked size, sets up the decoder, and returns the first byte
// of compressed data with the length reduced to match. The whole header must arrive in the first
// call. On failure it returns null with the error set.
const uint8_t* CompressedFileStream::ReadLzmaHeader(const uint8_t* data, size_t& length)
{
    char message[200];
    if (length < kLzmaHeaderSize)
    {
        std::snprintf(message, sizeof(message), "Invalid Orbel Web File (LZMA header to short, got %d, needed %d).", int(length),
                      int(kLzmaHeaderSize));
        SetError(message);
        return nullptr;
    }
    lzma_filter filters[2] = {};
    filters[0].id = LZMA_FILTER_LZMA1;
    // Ends the filter chain; liblzma reads filters until it meets this id.
    filters[1].id = LZMA_VLI_UNKNOWN;
    // Allocates the options through the allocator given here, so each path after a success has to
    // release them with WebStreamLzmaFree.
    lzma_ret result = lzma_properties_decode(&filters[0], &kLzmaAllocator, data, 5);
    // Little-endian, unlike the directory's numbers: bytes 00 01 00 00 mean 256.
    const uint32_t unpackedSize = uint32_t(data[5]) | (uint32_t(data[6]) << 8) | (uint32_t(data[7]) << 16) | (uint32_t(data[8]) << 24);
    if (result == LZMA_OK)
    {
        // The header's dictionary size is what the decoder allocates. Past the largest the
        // encoder's presets use, it is bounded by the unpacked size (the decoder never looks
        // further back than the data it made); beyond that as well the file is refused.
        lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
        if (options->dict_size > kMaxLzmaDictionarySize)
        {
            if (unpackedSize > kMaxLzmaDictionarySize)
            {
                std::snprintf(message, sizeof(message),
                              "Invalid Orbel Web File (LZMA dictionary of %u bytes for %u unpacked bytes; at most %u are allowed).",
                              unsigned(options->dict_size), unsigned(unpackedSize), unsigned(kMaxLzmaDictionarySize));
                SetError(message);
                WebStreamLzmaFree(filters[0].options);
                return nullptr;
            }
            // A header asking for 256 MiB with 10 MiB of unpacked data gets a 10 MiB dictionary.
            // The lower bound keeps tiny files at liblzma's minimum.
            options->dict_size = std::max<uint32_t>(unpackedSize, LZMA_DICT_SIZE_MIN);
        }
        m_Lzma = new LzmaDecoderState;
        m_Lzma->stream.allocator = &kLzmaAllocator;
        result = lzma_raw_decoder(&m_Lzma->stream, filters);
        WebStreamLzmaFree(filters[0].options);
    }
    if (result != LZMA_OK)
    {
        std::snprintf(message, sizeof(message), "Invalid Orbel Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                      int(result), data[0], data[1], data[2], data[3], data[4]);
        SetError(message);
        // Covers both failures: bad properties, where no decoder exists yet, and a decoder that
        // could not be initialised.
        ReleaseDecoder();
        return nullptr;
    }
    m_UnpackedSize = unpackedSize;
    m_DecodeBuffer = static_cast<uint8_t*>(ORBEL_MALLOC(kMemFile, kDecodeBufferSize));
    if (m_DecodeBuffer == nullptr)
    {
        // Without it nothing can be decoded: an error, not a silent retry on the next piece.
        SetError("Invalid Orbel Web File (Decompression Failure).");
        ReleaseDecoder();
        return nullptr;
    }
    // Set last, so Decompress runs only with a working decoder and buffer.
    m_LzmaHeaderRead = true;
    length -= kLzmaHeaderSize;
    return data + kLzmaHeaderSize;
}

void CompressedFileStream::Write(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    if (!m_LzmaHeaderRead)
    {
        data = ReadLzmaHeader(data, length);
        if (data == nullptr)
            return;
    }
    Decompress(data, length);
}

// Decodes one input piece through the fixed buffer, as often as needed to use it up. The decoder
// keeps its state between calls, so input may be split anywhere.
void CompressedFileStream::Decompress(const uint8_t* data, size_t length)
{
    lzma_stream& lzma = m_Lzma->stream;
    lzma.next_in = data;
    lzma.avail_in = length;
    for (;;)
    {
        const uint32_t count = m_UnpackedCount;
        if (count >= m_UnpackedSize)
            return; // the stream ends at the unpacked size; later bytes are not data
        // Limits the output to what is still due, so the last round can't pass the unpacked size.
        const uint32_t room = std::min<uint32_t>(kDecodeBufferSize, m_UnpackedSize - count);
        lzma.next_out = m_DecodeBuffer;
        lzma.avail_out = room;
        const lzma_ret result = lzma_code(&lzma, LZMA_RUN);
        const uint32_t produced = room - uint32_t(lzma.avail_out);
        if (result != LZMA_OK && result != LZMA_STREAM_END)
        {
            SetError("Invalid Orbel Web File (Decompression Failure).");
            return;
        }
        // There was room for output, so producing nothing means that the input is used up or the
        // stream has ended.
        if (produced == 0)
            return;
        if (!WriteDecompressed(m_DecodeBuffer, produced))
            return;
        // Advanced after the store: WriteDecompressed takes the old count as its write position,
        // and readers trust the bytes below the new one.
        m_UnpackedCount = count + produced;
    }
}

void CompressedFileStream::Finish()
{
    ReleaseDecoder();
}

void CompressedFileStreamMemory::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    AddFileIfComplete(name, start, end, m_Blocks);
}

bool CompressedFileStreamMemory::WriteDecompressed(const uint8_t* bytes, uint32_t length)
{
    // The table is made with the first decoded piece, when the unpacked size is known from the
    // header.
    if (m_Blocks.Empty() && !m_Blocks.Reserve(GetExpectedSize()))
    {
        SetError("Invalid Orbel Web File (Decompression Failure).");
        return false;
    }
    if (!m_Blocks.Write(GetProcessedSize(), bytes, length))
    {
        SetError("Invalid Orbel Web File (Decompression Failure).");
        return false;
    }
    return true;
}

void CompressedFileStreamMemory::Finish()
{
    // The directory comes first because VerifyCrc walks the list it fills.
    ReadDirectoryFromBlocks(false);
    VerifyCrc();
    CompressedFileStream::Finish();
}

// ---- uncompressed

void UncompressedFileStream::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    AddFileIfComplete(name, start, end, m_Blocks);
}

void UncompressedFileStream::Write(const uint8_t* data, size_t length)
{
    if (m_Blocks.Empty() && !m_Blocks.Reserve(m_ExpectedSize))
        return;
    const uint64_t before = m_ReceivedSize;
    // Summed in 64 bits, so a huge total can't wrap below the expected size. A piece that goes
    // past that size is dropped whole.
    const uint64_t total = before + length;
    if (total > m_ExpectedSize)
    {
        // The total stays increased, so the loader's length check reports the file as bad.
        m_ReceivedSize = uint32_t(std::min<uint64_t>(total, 0xFFFFFFFFu));
        ErrorStringMsg("Processing more than expected, %d < %d", int(total), int(m_ExpectedSize));
        return;
    }
    if (!m_Blocks.Write(before, data, length))
        SetError("Invalid Orbel Web File (Decompression Failure).");
    // Published after the copy: readers on other threads look only below it.
    m_ReceivedSize = uint32_t(total);
}

void UncompressedFileStream::Finish()
{
    ReadDirectoryFromBlocks(false);
    VerifyCrc();
}

// ---- decoder memory

namespace
{
// Requests for exactly this size, 8 MiB, can use the shared buffer; other sizes go to the heap.
const size_t kSharedDictionarySize = 8388608;
Mutex gSharedDictionaryMutex;
void* gSharedDictionary = nullptr;
bool gSharedDictionaryInUse = false;

void CleanupSharedDictionary()
{
    FreeSharedLzmaDictionary();
}
RegisterRuntimeInitializeAndCleanup s_RegisterDictionaryCleanup(nullptr, CleanupSharedDictionary, 0);
}

// The shared buffer is created on first need and kept between decoders. While it is on loan, or if
// it can't be allocated, a request of its size falls through to the heap.
void* WebStreamLzmaAlloc(size_t size)
{
    if (size == kSharedDictionarySize)
    {
        Mutex::AutoLock lock(gSharedDictionaryMutex);
        if (!gSharedDictionaryInUse)
        {
            if (gSharedDictionary == nullptr)
                gSharedDictionary = ORBEL_MALLOC_ALIGNED(kMemFile, kSharedDictionarySize, 16);
            if (gSharedDictionary != nullptr)
            {
                gSharedDictionaryInUse = true;
                return gSharedDictionary;
            }
        }
    }
    return ORBEL_MALLOC(kMemFile, size);
}

void WebStreamLzmaFree(void* pointer)
{
    if (pointer == nullptr)
        return;
    {
        Mutex::AutoLock lock(gSharedDictionaryMutex);
        // The address tells the two kinds of memory apart. A returned shared buffer is marked free
        // and kept for the next decoder.
        if (pointer == gSharedDictionary)
        {
            gSharedDictionaryInUse = false;
            return;
        }
    }
    ORBEL_FREE(kMemFile, pointer);
}

void FreeSharedLzmaDictionary()
{
    Mutex::AutoLock lock(gSharedDictionaryMutex);
    // A buffer on loan is left alone, since a decoder still uses it; a later call can free it
    // after its return.
    if (gSharedDictionary && !gSharedDictionaryInUse)
    {
        ORBEL_FREE(kMemFile, gSharedDictionary);
        gSharedDictionary = nullptr;
    }
}

bool IsSharedLzmaDictionaryInUse()
{
    Mutex::AutoLock lock(gSharedDictionaryMutex);
    return gSharedDictionaryInUse;
}
