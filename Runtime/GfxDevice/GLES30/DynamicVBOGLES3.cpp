/*
 * Streams short-lived geometry one chunk at a time: ReserveChunk gives out memory to write,
 * CommitChunk fixes the counts and ends the writes, DrawCommittedChunk draws once and drops the
 * chunk. The memory is either a mapped pool buffer or a client vector, and a null buffer pointer
 * after the commit means that the draw reads client memory. Vertices and indices choose
 * separately, though mapped indices occur only with mapped vertices. Reset returns the buffers to
 * the shared pool, so a new chunk starts with none.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/DynamicVBOGLES3.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/VertexBindingGLES.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/VBOGLES3.h"
#include "GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "VertexData/VertexData.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"

#include <algorithm>
#include <cstring>

namespace
{
// Chunks from this size go through pool buffers.
const size_t kMinPoolChunkBytes = 1024;
// 67108864 bytes; the products are compared with it in 64 bits, so large counts cannot wrap below
// it.
const uint64_t kMaxChunkBytesGLES3 = 64u << 20;

// Rounds up to a multiple of 64: 65 gives 128, while 64 and 0 stay.
size_t RoundUpChunkGLES3(size_t value) { return (value + 63) & ~size_t(63); }

// Clears the caller's pointer too, so a repeated Reset cannot release the same buffer twice.
void ReturnChunkBufferToPool(DataBufferGLES30*& buffer)
{
    if (!buffer)
        return;
    GetBufferManager().ReleaseBuffer(buffer);
    buffer = nullptr;
}

// A pool buffer of the size mapped whole for writing, or null (nothing acquired) when the
// mapping fails.
DataBufferGLES30* AcquireMappedChunkBuffer(size_t bytes, int usage, void** outPointer)
{
    DataBufferGLES30* buffer = GetBufferManager().AcquireBuffer(bytes, usage);
    buffer->EnsureStorage(bytes);
    *outPointer = buffer->MapRange(0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT);
    if (!*outPointer)
        ReturnChunkBufferToPool(buffer);
    return buffer;
}

// Ends a chunk's writes: a mapped buffer is flushed and unmapped; client data of 1 KB or more
// is copied into a pool buffer.
void FinishChunkDataGLES3(DataBufferGLES30*& buffer, bool mapped, const void* client, size_t bytes, int usage)
{
    // Client data under 1 KB takes neither branch: the buffer stays null and the draw reads the
    // client memory.
    if (buffer && mapped)
    {
        // The mapping asked for explicit flushing, so bytes left unflushed would be undefined in
        // the buffer. 1000 written bytes flush 1024, capped at the buffer's size.
        if (bytes > 0)
            buffer->FlushMappedRange(0, std::min(RoundUpChunkGLES3(bytes), buffer->GetSize()));
        buffer->Unmap();
    }
    else if (bytes >= kMinPoolChunkBytes)
    {
        buffer = GetBufferManager().AcquireBuffer(RoundUpChunkGLES3(bytes), usage);
        buffer->EnsureStorage(RoundUpChunkGLES3(bytes));
        buffer->UploadSubData(0, bytes, client);
    }
}
}

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    // Reset clears the mapped flags without unmapping, so a buffer still being written is unmapped
    // before it goes back to the pool for others to use.
    if (m_VerticesMapped && m_VertexBuffer)
        m_VertexBuffer->Unmap();
    if (m_IndicesMapped && m_IndexBuffer)
        m_IndexBuffer->Unmap();
    Reset();
}

void DynamicGLES3VBO::Reset()
{
    ReturnChunkBufferToPool(m_VertexBuffer);
    ReturnChunkBufferToPool(m_IndexBuffer);
    ReturnChunkBufferToPool(m_QuadIndexBuffer);
    m_VerticesMapped = m_IndicesMapped = false;
    m_ChunkVertices = m_ChunkIndices = 0;
    m_ClientVertices.clear();
    m_ClientIndices.clear();
    m_Drawable = false;
}

bool DynamicGLES3VBO::ReserveChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                                   void** outIndices)
{
    *outVertices = nullptr;
    if (outIndices)
        *outIndices = nullptr;
    const uint32_t stride = GetChunkVertexSize(channelMask & kVertexChannelMaskAll);
    // A refused chunk leaves the outputs null and the earlier chunk as it was.
    if (uint64_t(stride) * maxVertices > kMaxChunkBytesGLES3 || uint64_t(maxIndices) * 2 > kMaxChunkBytesGLES3)
    {
        ErrorStringMsg("Streaming chunk of %u vertices and %u indices is too large", maxVertices, maxIndices);
        return false;
    }
    // A chunk reserved again before it was drawn gives its buffers back first.
    if (m_VerticesMapped && m_VertexBuffer)
        m_VertexBuffer->Unmap();
    if (m_IndicesMapped && m_IndexBuffer)
        m_IndexBuffer->Unmap();
    Reset();

    m_ChunkReserved = true;
    m_ChunkMode = renderMode;
    m_ChunkChannels = channelMask & kVertexChannelMaskAll;
    m_ChunkStride = stride;
    m_ReservedVertices = maxVertices;
    const bool indexed = maxIndices > 0 && ModeUsesIndices(renderMode) && outIndices;
    m_ReservedIndices = indexed ? maxIndices : 0;
    // With a stride of 20, 50 vertices take 1000 bytes, rounded to 1024 here; the test below still
    // sees 1000 and picks client memory.
    const size_t vertexBytes = RoundUpChunkGLES3(size_t(stride) * maxVertices);
    const size_t indexBytes = RoundUpChunkGLES3(size_t(maxIndices) * 2);

    // The 1 KB rule is on the bytes asked for, before rounding, as at commit.
    if (gGraphicsCaps.mapBuffersByRange && size_t(stride) * maxVertices >= kMinPoolChunkBytes)
    {
        m_VertexBuffer = AcquireMappedChunkBuffer(vertexBytes, kBufferDynamicVertex, outVertices);
        m_VerticesMapped = m_VertexBuffer != nullptr;
    }
    // Also the way out when mapping failed, so the caller gets memory either way.
    if (!m_VerticesMapped)
    {
        m_ClientVertices.resize(std::max<size_t>(vertexBytes, 64));
        *outVertices = m_ClientVertices.data();
    }
    if (indexed)
    {
        // Indices are mapped only beside mapped vertices: indices in client memory are checked
        // against the chunk's vertices at commit.
        if (m_VerticesMapped && size_t(maxIndices) * 2 >= kMinPoolChunkBytes)
        {
            m_IndexBuffer = AcquireMappedChunkBuffer(indexBytes, kBufferDynamicIndex, outIndices);
            m_IndicesMapped = m_IndexBuffer != nullptr;
        }
        if (!m_IndicesMapped)
        {
            m_ClientIndices.resize(indexBytes / 2 + 1);
            *outIndices = m_ClientIndices.data();
        }
    }
    return true;
}

void DynamicGLES3VBO::CommitChunk(uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_ChunkReserved)
    {
        ErrorString("Streaming chunk committed without a reservation");
        return;
    }
    m_ChunkReserved = false;
    ClampToReservation(vertexCount, indexCount);
    const bool indexed = ModeUsesIndices(m_ChunkMode);
    m_Drawable = vertexCount > 0 && (!indexed || indexCount > 0);
    // Only client indices can be read back here, as the mapping is write-only. Whenever the
    // vertices are in client memory the indices are too, so this covers the draws where a bad
    // index would read past the vector.
    if (m_Drawable && indexed && !m_IndicesMapped && !CheckIndicesBelow(m_ClientIndices.data(), indexCount, vertexCount))
        m_Drawable = false;
    // Runs for a chunk that will not be drawn as well, because a mapped buffer must be unmapped
    // before it returns to the pool.
    FinishChunkDataGLES3(m_VertexBuffer, m_VerticesMapped, m_ClientVertices.data(), size_t(vertexCount) * m_ChunkStride, kBufferDynamicVertex);
    if (indexed)
        FinishChunkDataGLES3(m_IndexBuffer, m_IndicesMapped, m_ClientIndices.data(), size_t(indexCount) * 2, kBufferDynamicIndex);
    m_VerticesMapped = m_IndicesMapped = false;
    m_ChunkVertices = vertexCount;
    m_ChunkIndices = indexCount;
}

void DynamicGLES3VBO::DrawCommittedChunk(const VertexChannelBinding& binding)
{
    if (!m_Drawable || m_ChunkMode < 0 || m_ChunkMode >= kDrawModeCount)
    {
        Reset();
        return;
    }
    const int mode = m_ChunkMode;
    const unsigned vertexBuffer = m_VertexBuffer ? m_VertexBuffer->GetBuffer() : 0;
    // Attribute pointers are offsets from 0 when a buffer holds the vertices, and real addresses
    // when they are in client memory.
    const uintptr_t base = m_VertexBuffer ? 0 : reinterpret_cast<uintptr_t>(m_ClientVertices.data());
    VertexLayoutGLES3 layout;
    for (int location = 0; location < kVertexLayoutAttributesGLES3; ++location)
    {
        const int channel = SourceChannelForInput(binding, ShaderInputOfAttributeLocation(location), m_ChunkChannels);
        if (channel < 0)
            continue;
        layout.SetAttribute(location, vertexBuffer, base + GetChunkChannelOffset(m_ChunkChannels, channel),
                            channel == kVertexChannelColor ? kChannelFormatColor : kChannelFormatFloat, GetChunkComponentCount(channel),
                            int(m_ChunkStride));
    }
    AddTexGenAttributesGLES3(layout);

    GfxDeviceGLESBase& device = GetGLESDevice();
    SetCurrentTopology(device.GetState(), GetModeTopology(mode));
    device.SetVertexColorPresent(BindingTakesVertexColor(binding, m_ChunkChannels));
    device.BeforeDrawCall(false);
    ApplyVertexLayoutGLES3(layout);

    // With an index buffer bound, null means offset 0 in it; with none bound, GL reads the pointer
    // as client memory.
    const void* indices = m_IndexBuffer ? nullptr : (m_ClientIndices.empty() ? nullptr : m_ClientIndices.data());
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer ? m_IndexBuffer->GetBuffer() : 0));
    uint32_t quadIndexCount = 0;
    if (mode == kDrawQuads)
    {
        // 16384 quads use 65536 vertices, the most that 16-bit indices reach. Ten vertices give
        // two quads and 12 indices; the last two vertices are left out.
        const uint32_t quads = std::min<uint32_t>(m_ChunkVertices / 4, 16384);
        std::vector<uint16_t> quadIndices(size_t(quads) * 6 + 1);
        FillQuadIndices(quadIndices.data(), quads);
        quadIndexCount = quads * 6;
        m_QuadIndexBuffer = GetBufferManager().AcquireBuffer(std::max<size_t>(size_t(quadIndexCount) * 2, 2), kBufferDynamicIndex);
        m_QuadIndexBuffer->Upload(size_t(quadIndexCount) * 2, quadIndices.data());
        // Bound only after Upload, which leaves this target with no buffer.
        GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer->GetBuffer()));
        indices = nullptr;
    }

    const uint64_t start = GetTicks();
    DrawChunkElements(mode, m_ChunkVertices, m_ChunkIndices, quadIndexCount, indices);
    const uint64_t ticks = GetTicks() - start;
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    // Marked before Reset releases them: a marked buffer waits in flight, whereas an unmarked one
    // could enter the free list and be overwritten while the GPU still reads it.
    for (DataBufferGLES30* buffer : {m_VertexBuffer, m_IndexBuffer, m_QuadIndexBuffer})
        if (buffer)
            buffer->RecordUse();
    device.GetFrameStats().AddDrawPrimitives(GetChunkPrimitiveCount(mode, m_ChunkVertices, m_ChunkIndices, true), m_ChunkVertices, ticks);
    Reset();
}
