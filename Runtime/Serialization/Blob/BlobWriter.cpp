/*
 * Manages the output buffer and a stack of frames, one per structure being written. BeginOffsetPtr
 * writes a link to where the next Push will open its frame, so nothing may be appended between the
 * two calls.
 */
#include "Serialization/Blob/BlobWriter.h"

namespace
{
size_t AlignUp(size_t value, size_t alignment)
{
    // Works only for powers of two: 13 aligned to 8 gives 20 & ~7 = 16.
    return (value + alignment - 1) & ~(alignment - 1);
}
} // namespace

void BlobWriter::Push(size_t size, const void* source, size_t alignment)
{
    const size_t start = AlignUp(m_Output.size(), alignment);
    m_Frames.push_back(Frame{start, 0, source, size});
    const uint32_t end = uint32_t(start + size);
    // Grows geometrically: one buffer serves the whole graph.
    if (m_Output.capacity() < end)
        m_Output.Reserve(end > m_Output.capacity() * 2 ? end : m_Output.capacity() * 2);
    m_Output.resize_initialized(end, 0);
    m_Pending = false;
}

void BlobWriter::Pop()
{
    m_Frames.pop_back();
}

void BlobWriter::AlignFrame(size_t mask)
{
    Frame& frame = m_Frames.back();
    frame.position = (frame.position + mask) & ~mask;
}

void BlobWriter::WriteBytes(const void* data, size_t size)
{
    Frame& frame = m_Frames.back();
    // A transfer routine that lists more than its structure holds must not write past the frame.
    if (frame.position + size <= frame.size)
        std::memcpy(m_Output.data() + frame.start + frame.position, data, size);
    // Advances even when the bytes were skipped, so later fields do not slide into the gap.
    frame.position += size;
}

bool BlobWriter::BeginOffsetPtr(bool nonNull, size_t targetAlignment)
{
    m_Pending = nonNull;
    Frame& frame = m_Frames.back();
    const size_t linkPlace = frame.start + frame.position;
    int64_t offset = 0;
    // With 20 bytes written, a link at 8 and alignment 8, the target starts at 24 and the offset
    // is 16.
    if (nonNull)
        offset = static_cast<int64_t>(AlignUp(m_Output.size(), targetAlignment)) - static_cast<int64_t>(linkPlace);
    WriteBytes(&offset, sizeof(offset));
    return nonNull;
}
