/*
 * Streams short-lived geometry to GL ES 2.0. A chunk goes through three calls in order:
 * ReserveChunk hands out memory to fill, CommitChunk checks the indices and works out the channel
 * addresses, and DrawCommittedChunk issues the draw and then disarms the chunk. The memory is
 * either a pair of client blocks that GL reads directly, or the staging block of a buffer ring
 * that is uploaded at commit; the choice is made once in the constructor from the graphics caps.
 * StreamIndicesGLES2 uses the same index rings for indices that belong to a caller.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES20/DynamicVBOGLES2.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/VertexBindingGLES.h"
#include "GfxDevice/GLES20/VBOGLES2.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cstring>

namespace
{
const size_t kInitialChunkVertexBlock = 8096;
const size_t kInitialChunkIndexBlock = 4096;
// Shared quad indices: 16380 quads, vertices 0 to 65519.
const int kSharedQuadCount = 16380;
// Larger chunks than this are refused (16-bit indices reach 65536 vertices at most).
const uint64_t kMaxChunkBytesGLES2 = 64u << 20;

// Rounds up to a multiple: 1025 with 1024 gives 2048, while 0 stays 0.
size_t RoundUpChunkGLES2(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }

uint8_t* AllocateChunkBlock(size_t size)
{
    return static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemDynamicGeometry, size, 32));
}

// Grows a client block to exactly the size when it is smaller.
void EnsureChunkBlock(uint8_t*& block, size_t& capacity, size_t size)
{
    // Nothing is copied when the block grows, so its old contents are lost and pointers handed out
    // earlier become invalid.
    if (capacity >= size)
        return;
    ORBEL_FREE(kMemDynamicGeometry, block);
    block = AllocateChunkBlock(size);
    capacity = size;
}
}

void BufferRingGLES2::Create(unsigned glTarget, int count, size_t size)
{
    // The sizes and the zeroed staging block must be in place before Recreate, which reads them to
    // make the buffers.
    target = glTarget;
    staging.assign(size, 0);
    names.assign(size_t(count), 0);
    sizes.assign(size_t(count), size);
    next = 0;
    lastWritten = -1;
    Recreate();
}

void BufferRingGLES2::Recreate()
{
    // A ring that was not created has no names, so the device can recreate all four rings without
    // asking which mode is in use.
    if (names.empty())
        return;
    // Old names are overwritten without being deleted, so this is for names that are still 0 or
    // were lost with their context.
    GLES_CHK(glGenBuffers(GLsizei(names.size()), names.data()));
    for (size_t i = 0; i < names.size(); ++i)
    {
        // glBufferData reads sizes[i] bytes from the staging block. Write may have grown a buffer
        // from other memory, which leaves staging shorter than that buffer.
        if (staging.size() < sizes[i])
            staging.resize(sizes[i], 0);
        GLES_CHK(glBindBuffer(target, names[i]));
        GLES_CHK(glBufferData(target, GLsizeiptr(sizes[i]), staging.data(), GL_STREAM_DRAW));
        RegisterGLBufferAllocation(names[i], sizes[i], this);
    }
    GLES_CHK(glBindBuffer(target, 0));
}

void BufferRingGLES2::Destroy()
{
    for (unsigned& name : names)
        if (name)
        {
            // The name is still needed to find the tracked entry, so it is set to 0 last; a second
            // Destroy then does nothing.
            UnregisterGLBufferAllocation(name);
            GLES_CHK(glDeleteBuffers(1, &name));
            name = 0;
        }
}

void* BufferRingGLES2::Lock(size_t size)
{
    // Growing may move the block, so a pointer from an earlier Lock must not be used after this.
    // The unrounded request is remembered for an Unlock with size 0.
    const size_t needed = RoundUpChunkGLES2(size, 8);
    if (staging.size() < needed)
        staging.resize(needed);
    lockedSize = size;
    return staging.data();
}

unsigned BufferRingGLES2::Write(const void* data, size_t size)
{
    if (names.empty())
        return 0;
    const unsigned name = names[next];
    GLES_CHK(glBindBuffer(target, name));
    // A buffer that is too small gets a new store of exactly this size, filled in the same call.
    // Otherwise the front is overwritten and the bytes past size keep their old values.
    if (sizes[next] < size)
    {
        GLES_CHK(glBufferData(target, GLsizeiptr(size), data, GL_STREAM_DRAW));
        RegisterGLBufferAllocation(name, size, this);
        sizes[next] = size;
    }
    else
        GLES_CHK(glBufferSubData(target, 0, GLsizeiptr(size), data));
    GLES_CHK(glBindBuffer(target, 0));
    lastWritten = next;
    // Moving on after each write gives the GPU time to finish with a buffer before its turn comes
    // again: in a ring of 32, index 31 is followed by 0.
    next = (next + 1) % int(names.size());
    return name;
}

DynamicGLES2VBO::DynamicGLES2VBO()
{
    m_VertexBlock = AllocateChunkBlock(kInitialChunkVertexBlock);
    m_VertexCapacity = kInitialChunkVertexBlock;
    m_IndexBlock = AllocateChunkBlock(kInitialChunkIndexBlock);
    m_IndexCapacity = kInitialChunkIndexBlock;
    // Both client blocks exist in either mode, but the rings are made just for drivers that need
    // them, and making them requires a current GL context.
    m_UsesRings = !gGraphicsCaps.clientMemoryStreamingBuffer;
    if (m_UsesRings)
    {
        m_SmallVertices.Create(GL_ARRAY_BUFFER, 32, 8096);
        m_SmallIndices.Create(GL_ELEMENT_ARRAY_BUFFER, 16, 4096);
        m_LargeVertices.Create(GL_ARRAY_BUFFER, 32, 32768);
        m_LargeIndices.Create(GL_ELEMENT_ARRAY_BUFFER, 32, 16384);
    }
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    ORBEL_FREE(kMemDynamicGeometry, m_VertexBlock);
    ORBEL_FREE(kMemDynamicGeometry, m_IndexBlock);
    ORBEL_FREE(kMemDynamicGeometry, m_QuadIndices);
    if (m_QuadIndexBuffer)
    {
        UnregisterGLBufferAllocation(m_QuadIndexBuffer);
        GLES_CHK(glDeleteBuffers(1, &m_QuadIndexBuffer));
    }
    for (BufferRingGLES2* ring : {&m_SmallVertices, &m_LargeVertices, &m_SmallIndices, &m_LargeIndices})
        ring->Destroy();
}

BufferRingGLES2& DynamicGLES2VBO::PickRing(BufferRingGLES2& small, BufferRingGLES2& large, size_t request)
{
    // The small ring may serve requests up to twice its current buffer, which Write then grows.
    // With 8096 and 32768 bytes, a request of 15360 stays small and 16384 goes large. Once the
    // small buffer has grown to 8192, its double reaches half of the large one and the large ring
    // is taken.
    const size_t twiceSmall = small.CurrentSize() * 2;
    return (twiceSmall < request || twiceSmall >= large.CurrentSize() / 2) ? large : small;
}

bool DynamicGLES2VBO::ReserveChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                                   void** outIndices)
{
    *outVertices = nullptr;
    if (outIndices)
        *outIndices = nullptr;
    const uint32_t stride = GetChunkVertexSize(channelMask & kVertexChannelMaskAll);
    // A request for 0 vertices still reserves room for 8.
    const uint32_t vertices = maxVertices ? maxVertices : 8;
    const bool indexed = maxIndices > 0 && ModeUsesIndices(renderMode);
    // The products are made in 64 bits so that they cannot wrap below the limit. A refusal comes
    // before any member changes, with the output pointers already null.
    if (uint64_t(stride) * vertices > kMaxChunkBytesGLES2 || uint64_t(maxIndices) * 2 > kMaxChunkBytesGLES2)
    {
        ErrorStringMsg("Streaming chunk of %u vertices and %u indices is too large", maxVertices, maxIndices);
        return false;
    }
    m_ChunkReserved = true;
    m_ChunkMode = renderMode;
    m_ChunkChannels = channelMask & kVertexChannelMaskAll;
    m_ChunkStride = stride;
    m_ReservedVertices = vertices;
    m_ReservedIndices = indexed ? maxIndices : 0;
    // 100 vertices of 24 bytes need 2400 bytes and get 3072. The lower bound keeps the request
    // above 0 even if the stride is 0.
    const size_t vertexBytes = std::max<size_t>(RoundUpChunkGLES2(size_t(stride) * vertices, 1024), 1024);
    const size_t indexBytes = RoundUpChunkGLES2(size_t(maxIndices) * 2, 1024);

    if (m_UsesRings)
    {
        m_VertexRing = &PickRing(m_SmallVertices, m_LargeVertices, vertexBytes);
        *outVertices = m_VertexRing->Lock(vertexBytes);
        // Cleared first so that a chunk without indices does not upload through the ring of an
        // earlier chunk.
        m_IndexRing = nullptr;
        if (indexed && outIndices)
        {
            m_IndexRing = &PickRing(m_SmallIndices, m_LargeIndices, indexBytes);
            *outIndices = m_IndexRing->Lock(indexBytes);
        }
        return true;
    }
    EnsureChunkBlock(m_VertexBlock, m_VertexCapacity, vertexBytes);
    *outVertices = m_VertexBlock;
    if (indexed && outIndices)
    {
        EnsureChunkBlock(m_IndexBlock, m_IndexCapacity, indexBytes);
        *outIndices = m_IndexBlock;
    }
    return true;
}

void DynamicGLES2VBO::CommitChunk(uint32_t vertexCount, uint32_t indexCount)
{
    // The flag is taken down by each commit, so a second commit without a new reservation ends
    // here and leaves nothing to draw.
    if (!m_ChunkReserved)
    {
        ErrorString("Streaming chunk committed without a reservation");
        m_DrawChannels = 0;
        return;
    }
    m_ChunkReserved = false;
    ClampToReservation(vertexCount, indexCount);
    m_ChunkVertices = vertexCount;
    m_ChunkIndices = indexCount;
    const bool indexed = ModeUsesIndices(m_ChunkMode);
    m_DrawChannels = m_ChunkChannels;
    // With rings the indices are checked in the staging block, which still holds what the caller
    // wrote. The pointer is null when no index area was reserved.
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_UsesRings ? (m_IndexRing ? m_IndexRing->staging.data() : nullptr) : m_IndexBlock);
    if (vertexCount == 0 || (indexed && (indexCount == 0 || !indices)))
        m_DrawChannels = 0;
    // Indices are read by GL against the chunk's vertices, in client memory or not.
    else if (indexed && !CheckIndicesBelow(indices, indexCount, vertexCount))
        m_DrawChannels = 0;

    uintptr_t base = reinterpret_cast<uintptr_t>(m_VertexBlock);
    if (m_UsesRings)
    {
        // A count of 0 makes Unlock send the whole locked size instead; the draw mask is already 0
        // then, so the data is not drawn.
        m_ChunkVertexBuffer = m_VertexRing ? m_VertexRing->Unlock(size_t(vertexCount) * m_ChunkStride) : 0;
        m_ChunkIndexBuffer = m_IndexRing ? m_IndexRing->Unlock(size_t(indexCount) * 2) : 0;
        // With a buffer bound, GL reads attribute pointers as byte offsets, so the addresses start
        // from 0 instead of the client block.
        base = 0;
    }
    // Offsets follow the layout that was reserved. The first channel of a ring chunk can have
    // offset 0 too, so the draw marks absent channels by a component count of 0, not by their
    // address.
    for (int c = 0; c < kVertexChannelCount; ++c)
        m_ChannelAddresses[c] = (m_DrawChannels & (1u << c)) ? base + GetChunkChannelOffset(m_ChunkChannels, c) : 0;
}

void DynamicGLES2VBO::DrawCommittedChunk(const VertexChannelBinding& binding)
{
    if (m_DrawChannels == 0 || m_ChunkMode < 0 || m_ChunkMode >= kDrawModeCount)
        return;
    const int mode = m_ChunkMode;
    unsigned elementBuffer = 0;
    const void* indices = m_IndexBlock;
    if (m_UsesRings)
    {
        elementBuffer = m_ChunkIndexBuffer;
        indices = nullptr;
    }
    uint32_t quadIndexCount = 0;
    if (mode == kDrawQuads)
    {
        // The client copy outlives the GL buffer, so after a context loss the indices are uploaded
        // again without being refilled.
        if (!m_QuadIndexBuffer)
        {
            if (!m_QuadIndices)
            {
                // 12 bytes are the six 16-bit indices of a quad's two triangles.
                m_QuadIndices = static_cast<uint16_t*>(ORBEL_MALLOC(kMemDynamicGeometry, size_t(kSharedQuadCount) * 12));
                FillQuadIndices(m_QuadIndices, kSharedQuadCount);
            }
            GLES_CHK(glGenBuffers(1, &m_QuadIndexBuffer));
            GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer));
            GLES_CHK(glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kSharedQuadCount) * 12, m_QuadIndices, GL_STATIC_DRAW));
            RegisterGLBufferAllocation(m_QuadIndexBuffer, size_t(kSharedQuadCount) * 12, this);
        }
        elementBuffer = m_QuadIndexBuffer;
        indices = nullptr;
        // Vertices that do not complete a quad are left out: 10 vertices give 2 quads and 12
        // indices. The cap keeps the draw inside the shared index buffer.
        quadIndexCount = std::min(m_ChunkVertices / 4, uint32_t(kSharedQuadCount)) * 6;
    }

    GfxDeviceGLESBase& device = GetGLESDevice();
    // This must come before the attributes are set, since GL ties an attribute pointer to the
    // array buffer bound at that moment. Buffer 0 makes the pointers client addresses.
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, m_UsesRings ? m_ChunkVertexBuffer : 0));
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer));
    SetCurrentTopology(device.GetState(), GetModeTopology(mode));
    // The fixed-function program reads vertex colours only where the pass binds them: a chunk's
    // colours that the pass leaves unbound are no input (their array stays disabled).
    device.SetVertexColorPresent(BindingTakesVertexColor(binding, m_DrawChannels));
    device.BeforeDrawCall(false);

    const void* pointers[kVertexChannelCount];
    uint32_t strides[kVertexChannelCount];
    int counts[kVertexChannelCount];
    unsigned types[kVertexChannelCount];
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        pointers[c] = reinterpret_cast<const void*>(m_ChannelAddresses[c]);
        strides[c] = m_ChunkStride;
        counts[c] = (m_DrawChannels & (1u << c)) ? GetChunkComponentCount(c) : 0;
        types[c] = c == kVertexChannelColor ? GL_UNSIGNED_BYTE : GL_FLOAT;
    }
    // The last argument holds the channels the binding reads but the chunk lacks: sources 0b111
    // with drawn channels 0b101 leave 0b010.
    BindVertexAttributesGLES2(binding, pointers, strides, counts, types, binding.sourceMask & ~m_DrawChannels);

    // The ticks cover the CPU time of issuing the draw, not the GPU's work.
    const uint64_t start = GetTicks();
    DrawChunkElements(mode, m_ChunkVertices, m_ChunkIndices, quadIndexCount, indices);
    device.GetFrameStats().AddDrawPrimitives(GetChunkPrimitiveCount(mode, m_ChunkVertices, m_ChunkIndices, false), m_ChunkVertices,
                                             GetTicks() - start);
    // With a buffer left bound, later draws from client memory would have their pointers read as
    // offsets.
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    // A chunk is drawn once.
    m_DrawChannels = 0;
}

void DynamicGLES2VBO::RecreateChunkBuffers()
{
    if (m_QuadIndexBuffer)
        UnregisterGLBufferAllocation(m_QuadIndexBuffer);
    // A name of 0 makes the next quad draw build the buffer again.
    m_QuadIndexBuffer = 0;
    for (BufferRingGLES2* ring : {&m_SmallVertices, &m_LargeVertices, &m_SmallIndices, &m_LargeIndices})
    {
        // The tracked entries must go while the old names are still known, because Recreate
        // overwrites them.
        for (unsigned name : ring->names)
            if (name)
                UnregisterGLBufferAllocation(name);
        ring->Recreate();
    }
}

void* DynamicGLES2VBO::GetStreamingIndexChunk(size_t bytes)
{
    if (!m_UsesRings)
        return nullptr;
    // This block is separate from the ring's staging block, so streaming a caller's indices does
    // not overwrite a chunk that is reserved but not yet committed.
    m_StreamedIndices.resize(RoundUpChunkGLES2(bytes, 8));
    return m_StreamedIndices.data();
}

unsigned DynamicGLES2VBO::ReleaseStreamingIndexChunk(size_t bytes)
{
    if (!m_UsesRings)
        return 0;
    // The size is limited to what the block holds, so the upload cannot read past its end.
    return PickRing(m_SmallIndices, m_LargeIndices, bytes).Write(m_StreamedIndices.data(), std::min(bytes, m_StreamedIndices.size()));
}

const void* StreamIndicesGLES2(const uint16_t* indices, uint32_t indexCount, unsigned& outBuffer)
{
    // Set before the early returns, so a returned client pointer goes together with buffer 0.
    outBuffer = 0;
    if (gGraphicsCaps.clientMemoryStreamingBuffer)
        return indices;
    // The cast is unchecked: the device's streaming buffer has to be a DynamicGLES2VBO here.
    DynamicGLES2VBO* streaming = static_cast<DynamicGLES2VBO*>(GetGLESDevice().GetDynamicVBO());
    const size_t bytes = size_t(indexCount) * 2;
    void* chunk = streaming ? streaming->GetStreamingIndexChunk(bytes) : nullptr;
    if (!chunk)
        return indices;
    std::memcpy(chunk, indices, bytes);
    outBuffer = streaming->ReleaseStreamingIndexChunk(bytes);
    return nullptr;
}
