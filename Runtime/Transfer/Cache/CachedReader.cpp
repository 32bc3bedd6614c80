/*
 * Moves serialized bytes between callers and a block cache, holding one locked block at a time.
 * InitRead sets the cache and range, HoldBlock swaps blocks and clips them, and CheckReadRange
 * sets the sticky m_PastEnd state that turns later reads into zeros. Slow reads go through
 * ReadAcrossBlocks, except for whole blocks, which the cache's ReadDirect delivers. End has to
 * follow to give back the last lock. The writer walks blocks in the same way through SetPosition,
 * and its CompleteWriting releases the last block before passing on the final size.
 */
#include "Transfer/Cache/CachedReader.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include <algorithm>
#include <cstdint>

enum { kLogModeRangeError = 0x11 };

void CachedReader::Init()
{
    m_Cursor = m_Begin = m_End = nullptr;
    m_Cache = nullptr;
    m_HeldBlock = kNoBlock;
    // A block size of 1 keeps the divisions by it defined before InitRead has run.
    m_BlockSize = 1;
    m_RangeStart = m_RangeEnd = 0;
    m_PastEnd = false;
    m_ActiveImage = nullptr;
    m_Images[0] = m_Images[1] = m_Images[2] = nullptr;
}

// Call End before reusing a reader: HoldBlock releases a block that is still held, and by then
// m_Cache already points to the new cache.
void CachedReader::InitRead(CacheReaderBase& cache, size_t start, size_t size)
{
    m_Cache = &cache;
    m_BlockSize = cache.GetBlockSize();
    m_RangeStart = start;
    // The sum saturates, so a size of SIZE_MAX means no upper limit instead of wrapping to a small
    // end.
    m_RangeEnd = size > SIZE_MAX - start ? SIZE_MAX : start + size;
    m_PastEnd = false;
    HoldBlock(start / m_BlockSize);
    // With 256-byte blocks, start 600 holds block 2 and gives offset 88.
    const size_t offset = start - m_HeldBlock * m_BlockSize;
    m_Cursor = m_Begin + offset;
    if (m_Cursor > m_End)
        m_Cursor = m_End;
    // The start itself is range-checked as any position is; inside the range the cursor stands
    // on it even where the held block was clipped short of it (the reads then take the slow path).
    CheckReadRange(start, 0);
    if (!m_PastEnd)
        m_Cursor = m_Begin + offset;
}

void CachedReader::SetResourceImages(ResourceImage* const images[3])
{
    for (int i = 0; i < 3; ++i)
        m_Images[i] = images ? images[i] : nullptr;
}

// Every block is clipped to the allowed range, so the fast paths can never run past it
// (nor past the data the cache holds).
void CachedReader::HoldBlock(size_t block)
{
    if (m_HeldBlock != kNoBlock)
        m_Cache->ReleaseBlock(m_HeldBlock);
    m_HeldBlock = block;
    m_Cache->AcquireBlock(block, &m_Begin, &m_End);
    // A cache may answer null for a block without data. Equal pointers make that an empty window,
    // so the size computed below is 0.
    if (!m_Begin)
        m_End = m_Begin;
    // With 256-byte blocks and a range ending at 600, block 2 starts at 512 and keeps 88 bytes; a
    // block starting at or past the range end keeps none.
    const uint64_t blockStart = uint64_t(block) * m_BlockSize;
    const uint64_t allowed = m_RangeEnd > blockStart ? m_RangeEnd - blockStart : 0;
    if (uint64_t(m_End - m_Begin) > allowed)
        m_End = m_Begin + allowed;
}

// Tests [position, position + length) against the data length and the allowed range. One failing
// call can log up to three messages, one for each bound broken; later calls return at once. With
// length 0, a position exactly at the end is still legal.
void CachedReader::CheckReadRange(size_t position, size_t length)
{
    if (m_PastEnd)
        return;
    // Saturating stops a huge length taken from damaged data from wrapping to a small end that
    // would pass the test.
    const size_t e = length > SIZE_MAX - position ? SIZE_MAX : position + length;
    const size_t dataLength = m_Cache ? m_Cache->GetDataLength() : 0;
    if (e <= dataLength && e <= m_RangeEnd && position >= m_RangeStart)
        return;
    const char* name = m_Cache ? m_Cache->GetSourceName() : "";
    const char* format = "The file '%s' is corrupted! Remove it and launch orbel again!\n[Position out of bounds! %zu %s %zu]";
    if (e > dataLength)
    {
        LogMessage(FormatString(format, name, e, ">", dataLength).c_str(), 0, "", __LINE__, kLogModeRangeError, 0, 0);
        m_PastEnd = true;
    }
    if (e > m_RangeEnd)
    {
        LogMessage(FormatString(format, name, e, ">", m_RangeEnd).c_str(), 0, "", __LINE__, kLogModeRangeError, 0, 0);
        m_PastEnd = true;
    }
    if (position < m_RangeStart)
    {
        LogMessage(FormatString(format, name, e, "<", m_RangeStart).c_str(), 0, "", __LINE__, kLogModeRangeError, 0, 0);
        m_PastEnd = true;
    }
    if (m_PastEnd)
        m_End = m_Begin; // the fast paths stop too: every later read takes the zero-filling slow path
}

size_t CachedReader::RemainingInRange() const
{
    if (m_PastEnd || !m_Cache)
        return 0;
    const size_t p = GetPosition();
    // The range may reach beyond the data, for instance after InitRead saturated it, so the
    // smaller bound counts.
    const size_t limit = std::min(m_RangeEnd, m_Cache->GetDataLength());
    return p < limit ? limit - p : 0;
}

void CachedReader::FailRead(void* destination, size_t length)
{
    if (destination != nullptr && length != 0)
        std::memset(destination, 0, length);
}

// On a failed check the cursor stays where it was.
void CachedReader::SetPosition(size_t position)
{
    CheckReadRange(position, 0);
    if (m_PastEnd)
        return;
    const size_t block = position / m_BlockSize;
    if (block != m_HeldBlock)
        HoldBlock(block);
    // In a clipped block this may place the cursor beyond m_End; Fits allows for that.
    m_Cursor = m_Begin + (position - block * m_BlockSize);
}

// Range-checks a slow-path read at the current position; zero-fills and answers false
// when it may not proceed.
bool CachedReader::StartSlowRead(void* destination, size_t length, size_t& position)
{
    position = GetPosition();
    CheckReadRange(position, length);
    // A request that fits only in part is refused whole: the destination gets zeros, not the
    // leading valid bytes.
    if (m_PastEnd)
        FailRead(destination, length);
    return !m_PastEnd;
}

// Splits the read into a head up to the next block boundary, whole blocks read directly, and a
// tail. With 256-byte blocks, 1000 bytes from position 100 become 156 through the held block, 768
// direct and 76 through the block at 1024.
void CachedReader::ReadSlow(void* destination, size_t length)
{
    size_t p;
    if (!StartSlowRead(destination, length, p))
        return;
    uint8_t* out = static_cast<uint8_t*>(destination);
    if (p % m_BlockSize != 0)
    {
        const size_t k = std::min(m_BlockSize - p % m_BlockSize, length);
        ReadAcrossBlocks(out, k);
        out += k;
        p += k;
        length -= k;
    }
    const size_t limit = std::min(m_Cache->GetDataLength(), p + length);
    const size_t whole = limit > p ? ((limit - p) / m_BlockSize) * m_BlockSize : 0;
    if (whole > 0)
    {
        m_Cache->ReadDirect(out, p, whole);
        out += whole;
        p += whole;
        length -= whole;
        // ReadDirect bypasses the held block, so the cursor must be moved past the bytes it
        // delivered.
        SetPosition(p);
    }
    while (length > 0 && !m_PastEnd)
    {
        const size_t k = std::min(m_BlockSize, length);
        ReadAcrossBlocks(out, k);
        out += k;
        length -= k;
    }
}

void CachedReader::ReadAcrossBlocks(void* destination, size_t length)
{
    size_t p;
    if (!StartSlowRead(destination, length, p))
        return;
    uint8_t* out = static_cast<uint8_t*>(destination);
    // A cursor resting at the end of a full block has the position of the next block's first byte,
    // so this moves on to that block before copying.
    SetPosition(p);
    while (length > 0)
    {
        const size_t available = m_Cursor < m_End ? size_t(m_End - m_Cursor) : 0;
        const size_t k = std::min(available, length);
        std::memcpy(out, m_Cursor, k);
        m_Cursor += k;
        out += k;
        p += k;
        length -= k;
        if (length == 0)
            break;
        const size_t before = m_HeldBlock;
        SetPosition(p);
        // The same block with no bytes left means no progress is possible, and without this exit
        // the loop would not end. A newly held block that turns out empty is caught one pass
        // later.
        if (m_PastEnd || (m_HeldBlock == before && m_Cursor >= m_End))
        {
            // The cache holds fewer bytes than it claims: never read beyond what it gave.
            FailRead(out, length);
            m_PastEnd = true;
            m_End = m_Begin;
            return;
        }
    }
}

void CachedReader::Skip(size_t length)
{
    // No range check is needed here because m_End is already clipped to the range.
    if (Fits(length))
        m_Cursor += length;
    else
    {
        const size_t p = GetPosition();
        SetPosition(length > SIZE_MAX - p ? SIZE_MAX : p + length);
    }
}

// Alignment counts from the start of the allowed range (the object's first byte), not from the
// cache's: a file read in place inside a larger one (a member of a web file or bundle) may start
// at any offset.
void CachedReader::Align()
{
    if (m_PastEnd)
        return;
    const size_t position = GetPosition();
    // With a range start of 10 and position 15, the offset 5 rounds up to 8 and gives 18, whereas
    // counting from 0 would give 16.
    const size_t aligned = m_RangeStart + ((position - m_RangeStart + 3) & ~size_t(3));
    if (aligned - position <= size_t(m_End - m_Cursor))
        m_Cursor += aligned - position;
    else
        SetPosition(aligned);
}

// Returns the position reached and unlocks the block. m_PastEnd is kept, so IsPastEnd still
// answers afterwards, but GetPosition means nothing until the next InitRead.
size_t CachedReader::End()
{
    const size_t p = m_Cache ? GetPosition() : 0;
    CheckReadRange(p, 0);
    if (m_HeldBlock != kNoBlock && m_Cache)
        m_Cache->ReleaseBlock(m_HeldBlock);
    m_HeldBlock = kNoBlock;
    m_Cursor = m_Begin = m_End = nullptr;
    return p;
}

// ---- CachedWriter

void CachedWriter::InitWrite(CacheWriterBase& writer)
{
    m_Cache = &writer;
    m_BlockSize = writer.GetBlockSize();
    m_HeldBlock = 0;
    writer.AcquireBlock(0, &m_Begin, &m_End);
    m_Cursor = m_Begin;
}

void CachedWriter::WriteSlow(const void* source, size_t length)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (length > 0)
    {
        const size_t k = std::min(m_BlockSize, length);
        WriteAcrossBlocks(in, k);
        in += k;
        length -= k;
    }
}

void CachedWriter::WriteAcrossBlocks(const void* source, size_t length)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (length > 0)
    {
        const size_t room = m_Cursor < m_End ? size_t(m_End - m_Cursor) : 0;
        const size_t k = std::min(room, length);
        std::memcpy(m_Cursor, in, k);
        in += k;
        length -= k;
        // SetPosition places the cursor itself, so the new position is worked out from the old
        // cursor plus k. With 256-byte blocks, 10 bytes written at 250 copy 6, move to block 1 at
        // position 256, then copy 4.
        const size_t p = GetPosition() + k;
        SetPosition(p);
    }
}

void CachedWriter::SetPosition(size_t position)
{
    const size_t block = position / m_BlockSize;
    if (block != m_HeldBlock)
    {
        m_Cache->ReleaseBlock(m_HeldBlock);
        m_HeldBlock = block;
        // Both pointers must be taken afresh, since acquiring may move the storage, as it does
        // when MemoryCacheWriter's array grows.
        m_Cache->AcquireBlock(block, &m_Begin, &m_End);
    }
    m_Cursor = m_Begin + (position - block * m_BlockSize);
}

// Pads with zeros to a multiple of 4 counted from the cache's first byte, not from a range start
// as the reader does. Position 13 gets three zeros.
void CachedWriter::Align()
{
    const uint8_t zero = 0;
    while (GetPosition() % 4 != 0)
        Write(zero);
}

bool CachedWriter::CompleteWriting()
{
    // The final size is where the cursor stands, not the highest byte written, so after seeking
    // back, return to the end before calling this.
    const size_t size = GetPosition();
    // The block goes back first because completing may shrink or move the storage under it.
    m_Cache->ReleaseBlock(m_HeldBlock);
    return m_Cache->CompleteWriting(size);
}
