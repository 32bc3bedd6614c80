/*
 * Appends bytes to one contiguous buffer and reads them back from a separate position, never past
 * what was written. Growth moves the contents into memory the stream owns. A failed read or store
 * changes nothing, but only the read reports it.
 */
#include "Physics/MemoryStream.h"

#include "Foundation/Memory/Allocation.h"

#include <cstring>

namespace
{
const size_t kStreamGrowth = 4096;

uint8_t* NewStreamBuffer(size_t capacity)
{
    if (capacity == 0)
        return nullptr;
    uint8_t* buffer = static_cast<uint8_t*>(MallocWithLabel(capacity, 16, kMemPhysics, kAllocateOptionMayFail, "", __LINE__));
    if (buffer != nullptr)
        std::memset(buffer, 0, capacity);
    return buffer;
}
} // namespace

// A passed buffer counts as already holding length readable bytes; with null, length is only the
// starting capacity of an empty, owned stream.
MemoryStream::MemoryStream(uint8_t* buffer, size_t length)
    : m_Owned(buffer == nullptr), m_WritePosition(buffer != nullptr ? length : 0), m_Capacity(length),
      m_Buffer(buffer != nullptr ? buffer : NewStreamBuffer(length))
{
    if (m_Buffer == nullptr)
        m_Capacity = m_WritePosition = 0;
}

MemoryStream::~MemoryStream()
{
    if (m_Owned && m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, kMemPhysics);
}

bool MemoryStream::ReadBuffer(void* destination, size_t size)
{
    // Comparing against the unread remainder avoids a sum that could wrap for a huge size.
    if (size > m_WritePosition - m_ReadPosition)
        return false;
    if (size != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += size;
    return true;
}

KitStream& MemoryStream::StoreBuffer(const void* source, size_t size)
{
    if (size == 0)
        return *this;
    // With capacity 4096 and 4000 bytes written, 95 more fit, while 96 grow the buffer to 8192.
    if (size >= m_Capacity - m_WritePosition)
    {
        // A store that exactly fills the buffer grows it too.
        const size_t growth = size <= kStreamGrowth ? kStreamGrowth : 2 * size;
        if (growth > SIZE_MAX - m_Capacity)
            return *this;
        // Allocating before the old buffer is released keeps the stored bytes intact on failure.
        uint8_t* grown = NewStreamBuffer(m_Capacity + growth);
        if (grown == nullptr)
            return *this;
        if (m_WritePosition != 0)
            std::memcpy(grown, m_Buffer, m_WritePosition);
        // A caller's buffer stays the caller's.
        if (m_Owned && m_Buffer != nullptr)
            FreeWithLabel(m_Buffer, kMemPhysics);
        m_Buffer = grown;
        m_Owned = true;
        m_Capacity += growth;
    }
    std::memcpy(m_Buffer + m_WritePosition, source, size);
    m_WritePosition += size;
    return *this;
}
