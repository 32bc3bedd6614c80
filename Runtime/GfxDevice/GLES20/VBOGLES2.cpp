/*
 * Keeps vertices and indices in GL buffers, or in client memory for small dynamic data, and draws
 * them with glDrawElements. Setting data decides where it lives. Both draw entry points check
 * their indices, turn quads into triangles and meet in one function that resolves the channels,
 * binds the buffers and then the attributes. Stream locks write into the current buffer, which
 * rotates among three for dynamic data, and must be unlocked before drawing. After a context loss
 * the buffer names are forgotten first, then rebuilt from whatever CPU copies remain.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES20/VBOGLES2.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/VertexBindingGLES.h"
#include "GfxDevice/GLES20/DynamicVBOGLES2.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"
#include "Foundation/Math/VertexChannels.h"
#include "Foundation/Memory/Allocation.h"

#include <cstring>

namespace
{
// Small dynamic data is drawn from client memory when the driver prefers it.
const size_t kMaxClientArrayBytesGLES2 = 1024;

// Adds as integers because base is null when a buffer is bound; the result is then a plain byte
// offset, so null and 12 give the address 12.
const void* ChannelPointerGLES2(const uint8_t* base, size_t offset)
{
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

// Quads a, b, c, d as the triangles a, b, c and a, c, d in a block from the heap.
struct QuadTrianglesGLES2
{
    // Each quad yields six 16-bit indices, or 12 bytes: 8 indices make 2 quads and a block of 24 +
    // 2 bytes. The extra 2 keep the request above zero when there are no quads. Indices beyond a
    // multiple of four are dropped, so 10 also make 2 quads.
    QuadTrianglesGLES2(const uint16_t* quads, uint32_t indexCount)
        : quadCount(int(indexCount / 4)),
          indices(static_cast<uint16_t*>(ORBEL_MALLOC(kMemDynamicGeometry, size_t(quadCount) * 12 + 2)))
    {
        QuadsToTriangles(indices, size_t(quadCount) * 12, quads, quadCount);
    }
    ~QuadTrianglesGLES2() { ORBEL_FREE(kMemDynamicGeometry, indices); }
    // The destructor frees the block, so a copy would free it twice.
    QuadTrianglesGLES2(const QuadTrianglesGLES2&) = delete;
    QuadTrianglesGLES2& operator=(const QuadTrianglesGLES2&) = delete;

    uint32_t Count() const { return uint32_t(quadCount) * 6; }

    // Has to stay declared before indices, whose initialiser reads it; members are initialised in
    // order of declaration.
    int quadCount;
    uint16_t* indices;
};
}

// Works in two passes: ordinary inputs first, then generated texture coordinates, which replace
// the pointers of their locations. The right array buffer must be bound before the call, because
// glVertexAttribPointer records the current binding with each pointer.
void BindVertexAttributesGLES2(const VertexChannelBinding& binding, const void* const pointers[kVertexChannelCount],
                               const uint32_t strides[kVertexChannelCount], const int componentCounts[kVertexChannelCount],
                               const unsigned types[kVertexChannelCount], uint32_t missingChannels)
{
    GfxDeviceGLESBase& device = GetGLESDevice();
    DeviceStateGLES& state = device.GetState();
    const GraphicsCaps& caps = gGraphicsCaps;

    // The inputs whose usual channel is missing go, and so do those whose channel is not bound.
    static const int kInputOfChannel[kVertexChannelCount] = {1, 3, 2, 5, 6, 7};
    // The table turns a channel into an input bit: a missing channel 0 clears bit 1, and a missing
    // channel 1 clears bit 3.
    uint32_t inputs = binding.targetMask;
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (missingChannels & (1u << c))
            inputs &= ~(1u << kInputOfChannel[c]);
    uint32_t bound = 0;
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (componentCounts[c] > 0 && !(missingChannels & (1u << c)))
            bound |= 1u << c;

    // Both passes work on this copy of the mask, which is written back at the end. It has to match
    // GL's real state, or a needed enable or disable would be skipped.
    uint32_t enabled = state.enabledAttributes;
    for (int location = 0; location < kAttributeLocationCount && location < caps.maxVertexAttribs; ++location)
    {
        const int input = ShaderInputOfAttributeLocation(location);
        const uint32_t bit = 1u << location;
        const int channel = (inputs & (1u << input)) ? SourceChannelForInput(binding, input, bound) : -1;
        if (channel < 0)
        {
            // An array left enabled would still be fetched by the next draw through its old
            // pointer.
            if (enabled & bit)
                GLES_CHK(glDisableVertexAttribArray(location));
            enabled &= ~bit;
            continue;
        }
        if (!(enabled & bit))
            GLES_CHK(glEnableVertexAttribArray(location));
        enabled |= bit;
        // Colours are always normalised, positions never, the rest when they are bytes.
        const bool normalized = location == 1 || (location != 0 && types[channel] == GL_BYTE);
        // With normalisation a GL_BYTE of 127 reaches the shader as 1.0, without it as 127.0.
        // Float types ignore the flag.
        GLES_CHK(glVertexAttribPointer(location, componentCounts[channel], types[channel], normalized ? GL_TRUE : GL_FALSE,
                                       strides[channel], pointers[channel]));
    }

    // Generated texture coordinates read the position or normal of the vertex.
    const struct
    {
        bool any;
        int channel;
        bool (GfxDeviceGLESBase::*required)(int) const;
    } texGen[2] = {{device.AnyPositionRequiredForTexGen(), kVertexChannelPosition, &GfxDeviceGLESBase::IsPositionRequiredForTexGen},
                   {device.AnyNormalRequiredForTexGen(), kVertexChannelNormal, &GfxDeviceGLESBase::IsNormalRequiredForTexGen}};
    // Position runs before normal, so a unit that requires both ends up with the normal.
    for (const auto& source : texGen)
    {
        const int c = source.channel;
        if (!source.any || !(binding.sourceMask & (1u << c)) || !(bound & (1u << c)))
            continue;
        // Texture unit n reads location 3 + n, so unit 2 uses location 5 and mask bit 32. The loop
        // stops at the limit of units, of GL attributes or of locations, whichever comes first.
        for (int unit = 0; unit < caps.maxTexUnits && 3 + unit < caps.maxVertexAttribs && 3 + unit < kAttributeLocationCount; ++unit)
        {
            if (!(device.*source.required)(unit))
                continue;
            const uint32_t bit = 1u << (3 + unit);
            if (!(enabled & bit))
                GLES_CHK(glEnableVertexAttribArray(3 + unit));
            enabled |= bit;
                GLES_CHK(glVertexAttribPointer(3 + unit, componentCounts[c], types[c], GL_FALSE, strides[c], pointers[c]));
        }
    }
    state.enabledAttributes = enabled;
}

GLES2VBO::~GLES2VBO()
{
    ReleaseGpuBuffers();
}

void GLES2VBO::SetVertexData(const VertexBufferData& data)
{
    std::memcpy(m_Streams, data.GetStreams(), sizeof(m_Streams));
    BufferAllVertexData(data);
    std::memcpy(m_Channels, data.GetChannels(), sizeof(m_Channels));
    // Storage is only replaced when the data has outgrown it: 3000 bytes go into an existing
    // 4096-byte buffer, which keeps its size.
    UploadVertices(m_DataSize > m_VertexBufferSize);
}

// Dynamic data gets three buffers, other data one. Passing reallocate gives the buffers new
// storage; otherwise their contents are overwritten in place, which requires that the data fits.
void GLES2VBO::UploadVertices(bool reallocate)
{
    const bool dynamic = HasStreamWithMode(kStreamModeDynamic);
    const int needed = dynamic ? 3 : 1;
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // All three conditions must hold for client arrays; data of exactly 1024 bytes still
    // qualifies.
    m_VerticesInBuffer = !(dynamic && gGraphicsCaps.preferClientArraysForDynamicData && m_DataSize <= kMaxClientArrayBytesGLES2);
    m_CurrentBuffer = 0;
    if (!m_VerticesInBuffer)
    {
        // Client arrays: draws point into the CPU copy.
        DeleteVertexBuffers(0);
        return;
    }
    if (!m_VertexBuffers[0])
    {
        GLES_CHK(glGenBuffers(needed, m_VertexBuffers));
        reallocate = true;
    }
    else if (dynamic && !m_VertexBuffers[1])
    {
        // Going from static to dynamic keeps buffer 0 and adds two. The new names have no storage
        // yet, so all three are allocated at the same size.
        GLES_CHK(glGenBuffers(2, m_VertexBuffers + 1));
        reallocate = true;
    }
    else if (!dynamic && m_VertexBuffers[1])
        DeleteVertexBuffers(1);

    GfxDeviceStats& stats = GetGLESDevice().GetFrameStats();
    for (int i = 0; i < needed; ++i)
    {
        // Each buffer receives the full data, so whichever one a lock rotates to starts out
        // complete. A dynamic set of 2000 bytes therefore counts as 3 uploads and 6000 bytes.
        GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]));
        if (reallocate)
        {
            // When m_Data is null, this reserves storage with undefined contents.
            GLES_CHK(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_DataSize), m_Data, m_VertexUsage));
            RegisterGLBufferAllocation(m_VertexBuffers[i], m_DataSize, this);
        }
        else if (m_Data)
            GLES_CHK(glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_DataSize), m_Data));
        ++stats.vertexUploads;
        stats.vertexUploadBytes += int(m_DataSize);
    }
    if (reallocate)
        m_VertexBufferSize = m_DataSize;
    // Static data without a persistent stream now lives only in GL. After a context loss it can't
    // be rebuilt from here and has to be set again.
    if (!dynamic && !HasStreamWithMode(kStreamModeWritePersist))
        ReleaseCPUCopy();
    // With a buffer still bound, later client addresses given to glVertexAttribPointer would be
    // taken as offsets into it.
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
}

// Deletes from index first upwards: 1 drops the two extra dynamic buffers, 0 drops all of them and
// clears the recorded size.
void GLES2VBO::DeleteVertexBuffers(int first)
{
    for (int i = first; i < 3; ++i)
        if (m_VertexBuffers[i])
        {
            UnregisterGLBufferAllocation(m_VertexBuffers[i]);
            GLES_CHK(glDeleteBuffers(1, &m_VertexBuffers[i]));
            m_VertexBuffers[i] = 0;
        }
    if (first == 0)
        m_VertexBufferSize = 0;
}

void GLES2VBO::SetIndexData(const uint16_t* indices, uint32_t indexCount)
{
    // A null pointer then gives an empty range, and the old indices are cleared.
    if (!indices)
        indexCount = 0;
    m_Indices.assign(indices, indices + indexCount);
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // An index takes 2 bytes, so up to 512 dynamic indices can stay in client memory.
    m_IndicesInBuffer = !(m_IndicesDynamic && gGraphicsCaps.preferClientArraysForDynamicData && indexCount * 2u <= kMaxClientArrayBytesGLES2);
    UploadIndices();
}

void GLES2VBO::UploadIndices()
{
    // Draws will read m_Indices directly, so a buffer from earlier data is deleted; DrawRange
    // would otherwise pick it because its name isn't zero.
    if (!m_IndicesInBuffer)
    {
        if (m_IndexBuffer)
        {
            UnregisterGLBufferAllocation(m_IndexBuffer);
            GLES_CHK(glDeleteBuffers(1, &m_IndexBuffer));
            m_IndexBuffer = 0;
        }
        return;
    }
    if (!m_IndexBuffer)
        GLES_CHK(glGenBuffers(1, &m_IndexBuffer));
    const uint32_t bytes = uint32_t(m_Indices.size() * 2);
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer));
    // Allocates new storage on each upload, so the index count may grow or shrink freely.
    GLES_CHK(glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bytes), m_Indices.empty() ? nullptr : m_Indices.data(), m_IndexUsage));
    RegisterGLBufferAllocation(m_IndexBuffer, bytes, this);
    GfxDeviceStats& stats = GetGLESDevice().GetFrameStats();
    ++stats.indexUploads;
    stats.indexUploadBytes += int(bytes);
    m_IndexBufferSize = bytes;
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
}

void GLES2VBO::DrawRange(const VertexChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, int topology,
                         uint32_t, uint32_t vertexCount)
{
    if (!CheckDrawTopology(topology) || !CheckIndexRange(firstIndexByte, indexCount, uint32_t(m_Indices.size())))
        return;
    // The offset arrives in bytes: byte 12 is index 6.
    const uint16_t* source = m_Indices.data() + firstIndexByte / 2;
    // With client arrays, GL fetches vertices straight from the CPU copy, and an index at or above
    // m_VertexCount would read past its end.
    if (!m_VerticesInBuffer && !CheckIndicesBelow(source, indexCount, m_VertexCount))
        return;
    // ES has no quad primitive, so quads are converted from the private copy and don't use the
    // index buffer.
    if (topology == kPrimitiveQuads)
    {
        DrawFromIndices(binding, source, indexCount, topology, vertexCount);
        return;
    }
    // Without its index buffer (lost with the context) the private copy is drawn from.
    const void* indices = m_IndexBuffer ? reinterpret_cast<const void*>(uintptr_t(firstIndexByte)) : source;
    DrawIndexed(binding, m_IndexBuffer, indices, indexCount, GLDrawModeOfTopology(topology), topology, indexCount, vertexCount);
}

void GLES2VBO::DrawWithIndices(const VertexChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, int topology,
                               uint32_t, uint32_t, uint32_t drawVertexCount)
{
    // Null indices are accepted only together with a count of zero.
    if (!CheckDrawTopology(topology) || (!indices && indexCount > 0))
        return;
    if (!m_VerticesInBuffer && !CheckIndicesBelow(indices, indexCount, m_VertexCount))
        return;
    DrawFromIndices(binding, indices, indexCount, topology, drawVertexCount);
}

void GLES2VBO::DrawFromIndices(const VertexChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, int topology,
                               uint32_t vertexCount)
{
    // Filled in by StreamIndicesGLES2 together with the returned source. The two belong together:
    // the source is an offset if a buffer is named, and an address otherwise.
    unsigned buffer = 0;
    if (topology == kPrimitiveQuads)
    {
        // Has to outlive the draw below, since the source may point into this block.
        QuadTrianglesGLES2 triangles(indices, indexCount);
        const void* source = StreamIndicesGLES2(triangles.indices, triangles.Count(), buffer);
        // GL is given the triangle indices, the statistics the original ones: 8 quad indices draw
        // 12 and count as 8.
        DrawIndexed(binding, buffer, source, triangles.Count(), GL_TRIANGLES, topology, indexCount, vertexCount);
        return;
    }
    const void* source = StreamIndicesGLES2(indices, indexCount, buffer);
    DrawIndexed(binding, buffer, source, indexCount, GLDrawModeOfTopology(topology), topology, indexCount, vertexCount);
}

void GLES2VBO::DrawIndexed(const VertexChannelBinding& binding, unsigned elementBuffer, const void* indices, uint32_t glIndexCount,
                           unsigned glMode, int topology, uint32_t statsIndexCount, uint32_t vertexCount)
{
    // A buffer whose GL storage went with the context, or client arrays without their copy,
    // has nothing to draw until its owner hands its data in again.
    if (m_VerticesInBuffer ? m_VertexBuffers[m_CurrentBuffer] == 0 : m_Data == nullptr)
        return;

    uint32_t available = 0;
    // Starts from the channels the streams store; the loop below takes out those without a
    // dimension or with an unknown format.
    for (const StreamInfo& stream : m_BufferedStreams)
        available |= stream.channelMask;
    // A null base turns the channel pointers into offsets within the bound buffer.
    const uint8_t* base = m_VerticesInBuffer ? nullptr : m_Data;
    size_t offsets[kVertexChannelCount];
    uint32_t strides[kVertexChannelCount];
    GetChannelOffsetsAndStrides(offsets, strides);
    const void* pointers[kVertexChannelCount] = {};
    int counts[kVertexChannelCount] = {};
    unsigned types[kVertexChannelCount] = {};
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        if (channel.dimension == 0 || !(available & (1u << c)))
        {
            available &= ~(1u << c);
            continue;
        }
        switch (channel.format)
        {
            case kChannelFormatFloat: types[c] = GL_FLOAT; counts[c] = channel.dimension; break;
            case kChannelFormatFloat16: types[c] = GL_HALF_FLOAT_OES; counts[c] = channel.dimension; break;
            // Colours are four bytes whatever dimension the channel states.
            case kChannelFormatColor: types[c] = GL_UNSIGNED_BYTE; counts[c] = 4; break;
            case kChannelFormatByte: types[c] = GL_BYTE; counts[c] = channel.dimension; break;
            default:
                ErrorString("Vertex channel has invalid type for GLES");
                available &= ~(1u << c);
                // Moves on to the next channel. The count stays 0, so this one is treated as
                // unbound while the rest of the draw goes ahead.
                continue;
        }
        pointers[c] = ChannelPointerGLES2(base, offsets[c]);
    }
    // With a source mask of 0111 and 0101 available, the result is 0010.
    const uint32_t missing = binding.sourceMask & ~available;

    GfxDeviceGLESBase& device = GetGLESDevice();
    device.SetVertexColorPresent(BindingTakesVertexColor(binding, available));
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer));
    // Must come before the attributes are bound, since each pointer records this buffer. Binding 0
    // makes the pointers client addresses.
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, m_VerticesInBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0));
    BindVertexAttributesGLES2(binding, pointers, strides, counts, types, missing);
    SetCurrentTopology(device.GetState(), topology);
    device.BeforeDrawCall(false);
    // The clock covers glDrawElements alone, so the time is what the CPU spends in the call and
    // not what the GPU takes.
    const uint64_t start = GetTicks();
    GLES_CHK(glDrawElements(glMode, GLsizei(glIndexCount), GL_UNSIGNED_SHORT, indices));
    device.GetFrameStats().AddDraw(topology, int(statsIndexCount), vertexCount, GetTicks() - start);
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
}

void GLES2VBO::RebuildGpuBuffers()
{
    // The names are zeroed first, so the uploads below generate new ones and never touch names of
    // the lost context.
    ForgetGpuBuffers();
    if (m_Data && m_DataSize > 0)
        UploadVertices(true);
    // Forgetting leaves this size and m_Indices in place, so a nonzero value says that there was
    // an index buffer to restore.
    if (m_IndexBufferSize > 0)
        UploadIndices();
}

bool GLES2VBO::LockStream(VertexStreamData& outData, unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return false;
    const GraphicsCaps& caps = gGraphicsCaps;
    // Dynamic locks step through 0, 1, 2 and back to 0, so writing avoids the buffer that the
    // latest draws used. Later draws read the buffer chosen here.
    m_CurrentBuffer = HasStreamWithMode(kStreamModeDynamic) ? (m_CurrentBuffer + 1) % 3 : 0;
    const StreamInfo& info = m_BufferedStreams[stream];
    const size_t offset = info.offset;
    const size_t size = size_t(m_VertexCount) * info.stride;
    // True when the stream fills the whole buffer. glMapBufferOES can only map a buffer as a
    // whole, so without range mapping this is required.
    const bool whole = offset == 0 && size == m_DataSize;
    const unsigned buffer = m_VertexBuffers[m_CurrentBuffer];
    if (info.channelMask != 0 && m_VerticesInBuffer && buffer && (caps.hasMapBufferRange || (whole && caps.hasMapBufferOES)))
    {
        void* pointer = nullptr;
        GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, buffer));
        if (caps.hasMapBufferRange)
        {
            // Invalidating discards the old contents of the mapped part, so the caller has to
            // write all of it. Other streams in the buffer are kept by invalidating the range
            // only.
            const GLbitfield access = GL_MAP_WRITE_BIT | (whole ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT);
            GLES_CHK(pointer = gGL.glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(size), access));
        }
        else
        {
            GLES_CHK(pointer = gGLES2.glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
            if (pointer)
                pointer = static_cast<uint8_t*>(pointer) + offset;
        }
        GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
        // The stream isn't marked as mapped here, and there is no fallback to the CPU copy.
        if (!pointer)
            return false;
        outData.buffer = static_cast<uint8_t*>(pointer);
        outData.channelMask = info.channelMask;
        outData.stride = info.stride;
        outData.vertexCount = m_VertexCount;
        // Writes through the mapping bypass the CPU copy, which would be out of date from here on.
        ReleaseCPUCopy();
        m_StreamMapped[stream] = 1;
        m_MappedWholeBuffer = whole && caps.hasMapBufferOES;
        m_MappedGL = true;
        return true;
    }
    // Locks that GL can't map go through the buffered layer, and UnlockStream then uploads m_Data.
    return MapVertexStream(outData, stream);
}

void GLES2VBO::UnlockStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams || !m_StreamMapped[stream])
        return;
    m_StreamMapped[stream] = 0;
    // This is the buffer the lock chose, as only a lock or a vertex upload changes
    // m_CurrentBuffer.
    const unsigned buffer = m_VertexBuffers[m_CurrentBuffer];
    // With client arrays there is nothing to send, because draws read the CPU copy itself.
    if (m_VerticesInBuffer && buffer)
    {
        GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, buffer));
        if (m_MappedGL)
            GLES_CHK(gGL.glUnmapBuffer(GL_ARRAY_BUFFER));
        else if (m_Data)
        {
            // Sends the full data, even if just one stream was locked, and to the current buffer
            // only.
            GLES_CHK(glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_DataSize), m_Data));
            GfxDeviceStats& stats = GetGLESDevice().GetFrameStats();
            ++stats.vertexUploads;
            stats.vertexUploadBytes += int(m_DataSize);
        }
        GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    }
    m_MappedWholeBuffer = false;
    m_MappedGL = false;
}

// For a context that is already gone: names are unregistered and zeroed without any
// glDeleteBuffers call, which in a new context could hit unrelated buffers.
void GLES2VBO::ForgetGpuBuffers()
{
    for (unsigned& buffer : m_VertexBuffers)
    {
        if (buffer)
            UnregisterGLBufferAllocation(buffer);
        buffer = 0;
    }
    if (m_IndexBuffer)
        UnregisterGLBufferAllocation(m_IndexBuffer);
    m_IndexBuffer = 0;
    m_VertexBufferSize = 0;
    // Client-array vertices are dropped too. With the flag then set and no buffer name,
    // HasLostVertexBuffer reports true until the vertices are set again.
    if (!m_VerticesInBuffer)
        ReleaseCPUCopy();
    m_VerticesInBuffer = true;
    m_IndicesInBuffer = true;
}

// Unlike ForgetGpuBuffers this deletes the GL objects, so it needs their context to be current.
// The destructor relies on it as well.
void GLES2VBO::ReleaseGpuBuffers()
{
    DeleteVertexBuffers(0);
    if (m_IndexBuffer)
    {
        UnregisterGLBufferAllocation(m_IndexBuffer);
        GLES_CHK(glDeleteBuffers(1, &m_IndexBuffer));
        m_IndexBuffer = 0;
    }
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
}
