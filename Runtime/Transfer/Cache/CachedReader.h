/*
 * Serves small reads and writes inline with a bounds test and a memcpy while the bytes lie in the
 * held block, and falls back to the slow routines otherwise. A reader runs from InitRead to End, a
 * writer from InitWrite to CompleteWriting. Both derive their position from the cursor, the
 * block's start and the block's number, so code that changes the block must refresh the pointers
 * with it.
 */
#pragma once
#include "Transfer/Cache/CacheReaderBase.h"
#include <cstring>

class ResourceImage;

// Buffered reader over a block cache: holds one block at a time, reads by moving a raw
// cursor inside it. Every read is confined to the allowed range given to InitRead; the
// first violation logs the corruption message and from then on reads give zeros.
class CachedReader
{
public:
    CachedReader() { Init(); }
    void Init();
    void InitRead(CacheReaderBase& cache, size_t start, size_t size);
    void SetResourceImages(ResourceImage* const images[3]);

    void Read(void* destination, size_t length)
    {
        if (length == 0)
            return;
        if (Fits(length))
        {
            std::memcpy(destination, m_Cursor, length);
            m_Cursor += length;
        }
        else
            ReadSlow(destination, length);
    }
    // Copies the raw bytes of T without swapping their order, so T must be trivially copyable.
    template<class T> void Read(T& value)
    {
        if (Fits(sizeof(T)))
        {
            std::memcpy(&value, m_Cursor, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
            ReadAcrossBlocks(&value, sizeof(T));
    }
    void ReadAcrossBlocks(void* destination, size_t length);
    void Skip(size_t length);
    void Align();
    void SetPosition(size_t position);
    // This also holds with the cursor at the end of a block: 256 bytes into block 2 of 256-byte
    // blocks gives 768, the first byte of block 3.
    size_t GetPosition() const { return size_t(m_Cursor - m_Begin) + m_HeldBlock * m_BlockSize; }
    size_t End();
    void CheckReadRange(size_t position, size_t length);

    bool IsPastEnd() const { return m_PastEnd; }
    // Bytes left before the end of the allowed range (0 once past it).
    size_t RemainingInRange() const;
    CacheReaderBase* GetCache() const { return m_Cache; }

    ResourceImage* GetActiveResourceImage() const { return m_ActiveImage; }
    // An index outside 0 to 2 clears the active image.
    void SetActiveResourceImage(int index) { m_ActiveImage = (index >= 0 && index < 3) ? m_Images[index] : nullptr; }
    void ClearActiveResourceImage() { m_ActiveImage = nullptr; }
    // Unlike the setter above, this does not check the index, which must be 0 to 2.
    ResourceImage* GetResourceImage(int index) const { return m_Images[index]; }

private:
    // The first test guards the subtraction: a cursor beyond a clipped m_End would otherwise yield
    // a huge unsigned room.
    bool Fits(size_t length) const { return m_Cursor <= m_End && length <= size_t(m_End - m_Cursor); }
    void ReadSlow(void* destination, size_t length);
    bool StartSlowRead(void* destination, size_t length, size_t& position);
    void HoldBlock(size_t block);
    void FailRead(void* destination, size_t length);

    uint8_t* m_Cursor;
    uint8_t* m_Begin;
    // One past the last readable byte, already clipped to the range; equal to m_Begin after a
    // range failure.
    uint8_t* m_End;
    CacheReaderBase* m_Cache;
    size_t m_HeldBlock; // kNoBlock when none
    size_t m_BlockSize;
    size_t m_RangeStart;
    size_t m_RangeEnd;
    // Once set, stays set until Init or InitRead.
    bool m_PastEnd;
    // SetResourceImages leaves this alone, so select the image again after changing the set.
    ResourceImage* m_ActiveImage;
    ResourceImage* m_Images[3];
    static constexpr size_t kNoBlock = ~size_t(0);
};

// Buffered writer over a writable block cache.
class CachedWriter
{
public:
    void InitWrite(CacheWriterBase& writer);
    void Write(const void* source, size_t length)
    {
        if (length == 0)
            return;
        // The comparison is strict so that a write filling the block exactly takes the slow path,
        // where SetPosition moves on to the next block.
        if (length < size_t(m_End - m_Cursor))
        {
            std::memcpy(m_Cursor, source, length);
            m_Cursor += length;
        }
        else
            WriteSlow(source, length);
    }
    template<class T> void Write(const T& value)
    {
        if (sizeof(T) < size_t(m_End - m_Cursor))
        {
            std::memcpy(m_Cursor, &value, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
            WriteAcrossBlocks(&value, sizeof(T));
    }
    void WriteAcrossBlocks(const void* source, size_t length);
    void SetPosition(size_t position);
    size_t GetPosition() const { return size_t(m_Cursor - m_Begin) + m_HeldBlock * m_BlockSize; }
    void Align();
    bool CompleteWriting();
    CacheWriterBase* GetCache() const { return m_Cache; }

private:
    void WriteSlow(const void* source, size_t length);

    uint8_t* m_Cursor = nullptr;
    uint8_t* m_Begin = nullptr;
    uint8_t* m_End = nullptr;
    size_t m_HeldBlock = 0;
    size_t m_BlockSize = 1;
    CacheWriterBase* m_Cache = nullptr;
};
