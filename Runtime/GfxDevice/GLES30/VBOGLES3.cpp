/*
 * Keeps a mesh's vertex streams and indices in pooled GL buffers and draws them. SetVertexData and
 * SetIndexData fill the buffers and the CPU copies; DrawRange and DrawWithIndices choose an index
 * buffer, turn quads into triangles and meet in Draw, which finds or records a vertex array object
 * through BuildLayout. Draw records a use on the current stream buffers, and LockStream and
 * GetTransformFeedbackTarget check for it before deciding whether to move to the next ring slot.
 * Cached array objects hold buffer names, so SetVertexData and RebuildGpuBuffers clear them.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/VBOGLES3.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/VertexBindingGLES.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"
#include "Foundation/Math/VertexChannels.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cstring>

namespace
{
int PoolUsageOfStreamMode(int mode) { return mode == kStreamModeDynamic ? kBufferDynamicVertex : kBufferStaticVertex; }

// Uploads indices into a dynamic index buffer of the pool for one draw.
DataBufferGLES30* UploadDrawIndicesGLES3(const uint16_t* indices, uint32_t count)
{
    // The request is at least two bytes, so a count of zero still gets a buffer with a name to
    // bind. Five indices ask for 10 bytes.
    const size_t bytes = std::max<size_t>(size_t(count) * 2, 2);
    DataBufferGLES30* buffer = GetBufferManager().AcquireBuffer(bytes, kBufferDynamicIndex);
    buffer->EnsureStorage(bytes);
    buffer->UploadSubData(0, size_t(count) * 2, indices);
    return buffer;
}

// Records the draw's use before giving the buffer back, because after the release it belongs to
// the pool and may be handed out again. Call it after the draw.
void ReturnDrawIndicesGLES3(DataBufferGLES30* buffer)
{
    buffer->RecordUse();
    GetBufferManager().ReleaseBuffer(buffer);
}
}

// Reads attributes already in the layout, so it has to run after the mesh channels are set. A
// generated unit overwrites what the mesh put at location 3 + unit: if unit 2 needs the position,
// location 5 gets the buffer, offset, format and stride of location 0. Normals are handled second,
// so they win if a unit asks for both.
void AddTexGenAttributesGLES3(VertexLayoutGLES3& layout)
{
    GfxDeviceGLESBase& device = GetGLESDevice();
    // Locations 3 to 10 are for texture units, hence 11 - 3 = 8 as the bound that keeps 3 + unit
    // inside the layout.
    const int units = std::min({gGraphicsCaps.maxTexCoords, 8, kVertexLayoutAttributesGLES3 - 3});
    const struct
    {
        bool any;
        int location;
        bool (GfxDeviceGLESBase::*required)(int) const;
    } sources[2] = {{device.AnyPositionRequiredForTexGen(), 0, &GfxDeviceGLESBase::IsPositionRequiredForTexGen},
                    {device.AnyNormalRequiredForTexGen(), 2, &GfxDeviceGLESBase::IsNormalRequiredForTexGen}};
    for (const auto& source : sources)
    {
        const int from = source.location;
        if (!source.any || !(layout.attributeMask & (1u << from)))
            continue;
        for (int unit = 0; unit < units; ++unit)
            if ((device.*source.required)(unit))
                layout.SetAttribute(3 + unit, layout.buffers[from], layout.offsets[from], layout.formats[from], layout.components[from],
                                    layout.strides[from]);
    }
}

GLES3VBO::~GLES3VBO()
{
    ReleaseGpuBuffers();
}

// Empties the ring but leaves the channel mask, stride and shadow alone, so that RebuildGpuBuffers
// can refill the stream from them. With forgetNames the buffer objects are deleted instead of
// going back to the pool, since their names belong to a context that is gone.
void GLES3VBO::ReleaseStream(StreamBuffers& stream, bool forgetNames)
{
    for (DataBufferGLES30*& buffer : stream.ring)
    {
        if (!buffer)
            continue;
        if (forgetNames)
        {
            buffer->ForgetName();
            ORBEL_DELETE(buffer, kMemGfxDevice);
        }
        else
            GetBufferManager().ReleaseBuffer(buffer);
        buffer = nullptr;
    }
    stream.current = 0;
}

// Keeps m_Indices, the channel masks and the strides. DrawRange returns early afterwards because
// the index buffer is null.
void GLES3VBO::ReleaseGpuBuffers()
{
    for (StreamBuffers& stream : m_StreamBuffers)
    {
        ReleaseStream(stream, false);
        ORBEL_FREE(kMemVertexData, stream.shadow);
        stream.shadow = nullptr;
        stream.shadowBytes = 0;
    }
    if (m_IndexBuffer)
        GetBufferManager().ReleaseBuffer(m_IndexBuffer);
    m_IndexBuffer = nullptr;
    ClearArrayObjects();
}

// An entry is matched by ring positions and binding, not by buffer names. After SetVertexData has
// swapped the buffers, an old entry would still match and read the released ones, so the cache is
// emptied there.
void GLES3VBO::ClearArrayObjects()
{
    for (ArrayObjectEntry& entry : m_ArrayObjects)
    {
        if (entry.layout)
        {
            // A zero name means there is no GL object to delete; RebuildGpuBuffers uses this to
            // skip names of a lost context.
            if (entry.layout->vertexArray)
                GLES_CHK(glDeleteVertexArrays(1, &entry.layout->vertexArray));
            ORBEL_DELETE(entry.layout, kMemGfxDevice);
        }
        entry = ArrayObjectEntry();
    }
    m_NextArrayObject = 0;
}

int GLES3VBO::GetArrayObjectCount() const
{
    int count = 0;
    for (const ArrayObjectEntry& entry : m_ArrayObjects)
        count += entry.layout != nullptr;
    return count;
}

void GLES3VBO::SetVertexData(const VertexBufferData& data)
{
    std::memcpy(m_Streams, data.GetStreams(), sizeof(m_Streams));
    // A stream of the same size keeps its shadow block (a mesh changed each frame keeps its
    // layout): only the bytes are copied again, without a fresh allocation's page faults.
    uint8_t* oldShadows[kMaxVertexStreams];
    size_t oldShadowBytes[kMaxVertexStreams];
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamBuffers& stream = m_StreamBuffers[s];
        ReleaseStream(stream, false);
        oldShadows[s] = stream.shadow;
        oldShadowBytes[s] = stream.shadowBytes;
        // The reset also nulls stream.shadow, so from here oldShadows alone holds the old block
        // until it is reused or freed.
        stream = StreamBuffers();
    }
    ClearArrayObjects();

    const uint8_t* source = data.GetDataPtr();
    GfxDeviceStats& stats = GetGLESDevice().GetFrameStats();
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& info = data.GetStream(s);
        if (info.channelMask == 0)
            continue;
        StreamBuffers& stream = m_StreamBuffers[s];
        const size_t size = size_t(data.GetVertexCount()) * info.stride;
        // For 100 vertices of stride 32 at offset 1600 the data must hold at least 1600 + 3200 =
        // 4800 bytes.
        const bool inside = source && size_t(info.offset) + size <= data.GetDataSize();
        if (info.stride == 0 || (source && !inside))
        {
            // The channel mask is still zero here, so BuildLayout and LockStream treat the stream
            // as absent.
            ErrorStringMsg("Vertex stream %d does not lie inside its vertex data; it is left out", s);
            continue;
        }
        stream.channelMask = info.channelMask;
        stream.stride = info.stride;
        DataBufferGLES30* buffer = GetBufferManager().AcquireBuffer(std::max<size_t>(size, 1), PoolUsageOfStreamMode(m_StreamModes[s]));
        stream.ring[0] = buffer;
        if (source)
            buffer->Upload(size, source + info.offset);
        else
            buffer->Allocate(size);
        ++stats.vertexUploads;
        stats.vertexUploadBytes += int(size);
        // Small streams are rounded up, and the rounded size is what the next call compares: 3
        // vertices of stride 4 are 12 bytes but count as 16.
        stream.shadowBytes = std::max<size_t>(size, 16);
        // After the swap the entry in oldShadows is null, because the stream was reset above, so
        // the loop at the end does not free the block now in use.
        if (oldShadows[s] && oldShadowBytes[s] == stream.shadowBytes)
            std::swap(stream.shadow, oldShadows[s]);
        else
            stream.shadow = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemVertexData, stream.shadowBytes, 16));
        if (source)
            std::memcpy(stream.shadow, source + info.offset, size);
    }
    for (uint8_t* shadow : oldShadows)
        ORBEL_FREE(kMemVertexData, shadow);
    std::memcpy(m_Channels, data.GetChannels(), sizeof(m_Channels));
    m_VertexCount = data.GetVertexCount();
}

// Refills the index buffer it has unless the GPU may still read it or its usage no longer fits;
// then another is taken from the pool. A null pointer counts as zero indices. The copy in
// m_Indices serves quad conversion, range checks and RebuildGpuBuffers.
void GLES3VBO::SetIndexData(const uint16_t* indices, uint32_t indexCount)
{
    if (!indices)
        indexCount = 0;
    const size_t size = size_t(indexCount) * 2;
    const int usage = m_IndicesDynamic ? kBufferDynamicIndex : kBufferStaticIndex;
    if (m_IndexBuffer && (m_IndexBuffer->IsInUse() || m_IndexBuffer->GetUsage() != usage))
    {
        GetBufferManager().ReleaseBuffer(m_IndexBuffer);
        m_IndexBuffer = nullptr;
    }
    if (!m_IndexBuffer)
        m_IndexBuffer = GetBufferManager().AcquireBuffer(std::max<size_t>(size, 2), usage);
    m_IndexBuffer->Upload(size, indices);
    GfxDeviceStats& stats = GetGLESDevice().GetFrameStats();
    ++stats.indexUploads;
    stats.indexUploadBytes += int(size);
    m_Indices.assign(indices, indices + indexCount);
}

// Packs the ring positions of streams 0 to 3 into one byte each, stream 0 on top: positions 1, 0,
// 2, 0 give 0x01000200. When a stream rotates the key changes, and with it the array object Draw
// selects.
uint32_t GLES3VBO::RingKey() const
{
    return uint32_t(m_StreamBuffers[0].current) << 24 | uint32_t(m_StreamBuffers[1].current) << 16 |
           uint32_t(m_StreamBuffers[2].current) << 8 | uint32_t(m_StreamBuffers[3].current);
}

// A location is left out when the binding has no source for it, the channel is empty, its format
// is unknown or its stream has no buffer. Colours get four components whatever their stored
// dimension. The generated coordinates come last because they copy locations set by the loop.
void GLES3VBO::BuildLayout(const VertexChannelBinding& binding, VertexLayoutGLES3& layout) const
{
    uint32_t available = 0;
    for (const StreamBuffers& stream : m_StreamBuffers)
        available |= stream.channelMask;
    for (int location = 0; location < kVertexLayoutAttributesGLES3; ++location)
    {
        const int channel = SourceChannelForInput(binding, ShaderInputOfAttributeLocation(location), available);
        if (channel < 0)
            continue;
        const ChannelInfo& info = m_Channels[channel];
        if (info.dimension == 0)
            continue;
        if (info.format >= kChannelFormatCount)
        {
            ErrorString("Vertex channel has invalid type for GLES");
            continue;
        }
        const StreamBuffers& stream = m_StreamBuffers[info.stream % kMaxVertexStreams];
        const DataBufferGLES30* buffer = stream.ring[stream.current];
        if (!buffer)
            continue;
        layout.SetAttribute(location, buffer->GetBuffer(), info.offset, info.format, info.format == kChannelFormatColor ? 4 : info.dimension,
                            int(stream.stride));
    }
    AddTexGenAttributesGLES3(layout);
}

// ES 3.0 has no quad primitive, so quads are converted from the CPU copy into a temporary index
// buffer. Other topologies draw from m_IndexBuffer, with firstIndexByte used as the byte offset it
// is.
void GLES3VBO::DrawRange(const VertexChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, int topology,
                         uint32_t, uint32_t vertexCount)
{
    if (!CheckDrawTopology(topology) || !CheckIndexRange(firstIndexByte, indexCount, uint32_t(m_Indices.size())) || !m_IndexBuffer)
        return;
    if (topology == kPrimitiveQuads)
    {
        // Leftover indices are dropped: 10 indices make 2 quads, thus 12 triangle indices or 24
        // bytes, which is quads * 12. The extra element keeps the vector non-empty for zero quads.
        const int quads = int(indexCount / 4);
        std::vector<uint16_t> triangles(size_t(quads) * 6 + 1);
        QuadsToTriangles(triangles.data(), size_t(quads) * 12, m_Indices.data() + firstIndexByte / 2, quads);
        DataBufferGLES30* buffer = UploadDrawIndicesGLES3(triangles.data(), uint32_t(quads) * 6);
        Draw(binding, buffer->GetBuffer(), 0, uint32_t(quads) * 6, GL_TRIANGLES, topology, indexCount, vertexCount);
        ReturnDrawIndicesGLES3(buffer);
        return;
    }
    Draw(binding, m_IndexBuffer->GetBuffer(), firstIndexByte, indexCount, GLDrawModeOfTopology(topology), topology, indexCount, vertexCount);
    m_IndexBuffer->RecordUse();
}

// Puts the caller's indices into a pool buffer for this one draw; m_Indices and m_IndexBuffer are
// not touched.
void GLES3VBO::DrawWithIndices(const VertexChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, int topology,
                               uint32_t vertexRangeBegin, uint32_t vertexRangeEnd, uint32_t)
{
    if (!CheckDrawTopology(topology) || !indices || indexCount == 0)
        return;
    // A reversed range counts as zero vertices instead of wrapping. The value feeds the statistics
    // only.
    const uint32_t vertices = vertexRangeEnd > vertexRangeBegin ? vertexRangeEnd - vertexRangeBegin : 0;
    std::vector<uint16_t> triangles;
    uint32_t count = indexCount;
    unsigned mode = GLDrawModeOfTopology(topology);
    if (topology == kPrimitiveQuads)
    {
        const int quads = int(indexCount / 4);
        triangles.resize(size_t(quads) * 6 + 1);
        QuadsToTriangles(triangles.data(), size_t(quads) * 12, indices, quads);
        indices = triangles.data();
        count = uint32_t(quads) * 6;
    }
    DataBufferGLES30* buffer = UploadDrawIndicesGLES3(indices, count);
    Draw(binding, buffer->GetBuffer(), 0, count, mode, topology, indexCount, vertices);
    ReturnDrawIndicesGLES3(buffer);
}

// Common end of both draw paths. The eight cache slots fill in turn and are not replaced
// afterwards: a ninth combination of ring positions and binding is applied attribute by attribute
// until ClearArrayObjects runs. GL gets glIndexCount, the statistics get the caller's count before
// quad conversion.
void GLES3VBO::Draw(const VertexChannelBinding& binding, unsigned indexBuffer, uintptr_t indexOffset, uint32_t glIndexCount, unsigned glMode,
                    int topology, uint32_t statsIndexCount, uint32_t vertexCount)
{
    GfxDeviceGLESBase& device = GetGLESDevice();
    // Tex-gen attributes depend on the device's texture state, so those layouts are not cached.
    const bool cacheable = !device.AnyPositionRequiredForTexGen() && !device.AnyNormalRequiredForTexGen();
    const uint32_t key = RingKey();
    const VertexLayoutGLES3* cached = nullptr;
    VertexLayoutGLES3 immediate;
    if (cacheable)
    {
        for (const ArrayObjectEntry& entry : m_ArrayObjects)
            if (entry.layout && entry.key == key && entry.binding.Equals(binding))
                cached = entry.layout;
        ArrayObjectEntry& slot = m_ArrayObjects[m_NextArrayObject];
        if (!cached && !slot.layout)
        {
            VertexLayoutGLES3* layout = ORBEL_NEW(VertexLayoutGLES3, kMemGfxDevice)();
            BuildLayout(binding, *layout);
            GLES_CHK(glGenVertexArrays(1, &layout->vertexArray));
            GLES_CHK(glBindVertexArray(layout->vertexArray));
            unsigned bound = 0;
            GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
            for (int location = 0; location < kVertexLayoutAttributesGLES3 && location < gGraphicsCaps.maxVertexAttribs; ++location)
            {
                if (!(layout->attributeMask & (1u << location)))
                    continue;
                // glVertexAttribPointer captures the array buffer bound at that moment, so the
                // bind has to come first.
                if (layout->buffers[location] != bound)
                {
                    bound = layout->buffers[location];
                    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, bound));
                }
                const int format = layout->formats[location];
                // Indexed by channel format, so the order has to follow that enum; BuildLayout has
                // already dropped formats past its end.
                static const GLenum kTypes[kChannelFormatCount] = {GL_FLOAT, GL_HALF_FLOAT, GL_UNSIGNED_BYTE, GL_BYTE};
                const bool normalized = format == kChannelFormatColor || format == kChannelFormatByte;
                GLES_CHK(glEnableVertexAttribArray(location));
                GLES_CHK(glVertexAttribPointer(location, layout->components[location], kTypes[format], normalized ? GL_TRUE : GL_FALSE,
                                               layout->strides[location], reinterpret_cast<const void*>(layout->offsets[location])));
            }
            GLES_CHK(glBindVertexArray(0));
            GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
            slot.key = key;
            slot.binding = binding;
            slot.layout = layout;
            m_NextArrayObject = (m_NextArrayObject + 1) % kArrayObjectCacheSize;
            cached = layout;
        }
    }
    if (!cached)
        BuildLayout(binding, immediate);

    uint32_t available = 0;
    for (const StreamBuffers& stream : m_StreamBuffers)
        available |= stream.channelMask;
    device.SetVertexColorPresent(BindingTakesVertexColor(binding, available));
    SetCurrentTopology(device.GetState(), topology);
    device.BeforeDrawCall(false);
    if (cached)
        GLES_CHK(glBindVertexArray(cached->vertexArray));
    else
        ApplyVertexLayoutGLES3(immediate);
    // The element buffer binding is part of the vertex array object, so it must follow the array
    // object's bind.
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer));
    const uint64_t start = GetTicks();
    GLES_CHK(glDrawElements(glMode, GLsizei(glIndexCount), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(indexOffset)));
    device.GetFrameStats().AddDraw(topology, int(statsIndexCount), vertexCount, GetTicks() - start);
    // Cleared while the array object is still bound, so the cached object keeps no reference to an
    // index buffer that may go back to the pool.
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    if (cached)
        GLES_CHK(glBindVertexArray(0));
    // Marks the current buffer of every stream, also those the binding does not read, so that
    // LockStream rotates away from them.
    for (StreamBuffers& stream : m_StreamBuffers)
        if (DataBufferGLES30* buffer = stream.ring[stream.current])
            buffer->RecordUse();
}

// Hands out memory for the whole stream, to be finished by UnlockStream. A current buffer still in
// use makes the ring step on, 0 to 1 to 2 and back to 0; an empty slot is filled from the pool.
bool GLES3VBO::LockStream(VertexStreamData& outData, unsigned stream)
{
    if (stream >= kMaxVertexStreams || m_StreamBuffers[stream].channelMask == 0)
        return false;
    StreamBuffers& buffers = m_StreamBuffers[stream];
    const size_t size = size_t(m_VertexCount) * buffers.stride;
    DataBufferGLES30* current = buffers.ring[buffers.current];
    if (!current || current->IsInUse())
    {
        if (current)
            buffers.current = (buffers.current + 1) % kRingSize;
        if (!buffers.ring[buffers.current])
            buffers.ring[buffers.current] = GetBufferManager().AcquireBuffer(std::max<size_t>(size, 1), PoolUsageOfStreamMode(m_StreamModes[stream]));
        current = buffers.ring[buffers.current];
    }
    uint8_t* pointer = buffers.shadow;
    if (gGraphicsCaps.mapBuffersByRange)
    {
        current->EnsureStorage(size);
        // Invalidating drops the old contents, so the caller has to write all the vertices, not
        // just the changed ones.
        pointer = static_cast<uint8_t*>(current->MapRange(0, size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT));
        if (!pointer)
            return false;
    }
    if (!pointer)
        return false;
    outData.buffer = pointer;
    outData.channelMask = buffers.channelMask;
    outData.stride = buffers.stride;
    outData.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = 1;
    return true;
}

DataBufferGLES30* GLES3VBO::GetTransformFeedbackTarget()
{
    StreamBuffers& stream = m_StreamBuffers[0];
    if (stream.channelMask == 0)
        return nullptr;
    if (stream.ring[stream.current] && stream.ring[stream.current]->IsInUse())
        stream.current = (stream.current + 1) % kRingSize;
    DataBufferGLES30*& slot = stream.ring[stream.current];
    const size_t size = std::max<size_t>(size_t(m_VertexCount) * stream.stride, 1);
    if (slot && slot->GetUsage() != kBufferTransformFeedback)
    {
        GetBufferManager().ReleaseBuffer(slot);
        slot = nullptr;
    }
    if (!slot)
        slot = GetBufferManager().AcquireBuffer(size, kBufferTransformFeedback);
    slot->EnsureStorage(size);
    return slot;
}

// Unmaps a mapped buffer, or else uploads the shadow that the caller wrote to. A stream that is
// not locked is left alone.
void GLES3VBO::UnlockStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams || !m_StreamMapped[stream])
        return;
    StreamBuffers& buffers = m_StreamBuffers[stream];
    DataBufferGLES30* current = buffers.ring[buffers.current];
    if (current)
    {
        if (gGraphicsCaps.mapBuffersByRange)
            current->Unmap();
        else
        {
            const size_t size = size_t(m_VertexCount) * buffers.stride;
            current->EnsureStorage(size);
            current->UploadSubData(0, size, buffers.shadow);
        }
        GfxDeviceStats& stats = GetGLESDevice().GetFrameStats();
        ++stats.vertexUploads;
        stats.vertexUploadBytes += int(size_t(m_VertexCount) * buffers.stride);
    }
    m_StreamMapped[stream] = 0;
}

// Recreates the GL buffers from m_Indices and the shadows once the old context is gone. The old
// names must not be deleted in the new context, where the same numbers may belong to other
// objects, so the buffers forget them and are deleted instead of going back to the pool.
void GLES3VBO::RebuildGpuBuffers()
{
    if (m_IndexBuffer)
    {
        const int usage = m_IndexBuffer->GetUsage();
        m_IndexBuffer->ForgetName();
        ORBEL_DELETE(m_IndexBuffer, kMemGfxDevice);
        m_IndexBuffer = GetBufferManager().AcquireBuffer(std::max<size_t>(m_Indices.size() * 2, 2), usage);
        m_IndexBuffer->Upload(m_Indices.size() * 2, m_Indices.data());
    }
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamBuffers& stream = m_StreamBuffers[s];
        ReleaseStream(stream, true);
        const size_t size = size_t(m_VertexCount) * stream.stride;
        if (size > 0 && stream.channelMask)
        {
            stream.ring[0] = GetBufferManager().AcquireBuffer(size, PoolUsageOfStreamMode(m_StreamModes[s]));
            stream.ring[0]->Upload(size, stream.shadow);
        }
    }
    // The array objects belong to the old context as well.
    for (ArrayObjectEntry& entry : m_ArrayObjects)
        if (entry.layout)
            entry.layout->vertexArray = 0;
    // With the names zeroed, this frees the layouts without calling glDeleteVertexArrays.
    ClearArrayObjects();
}

// Counts the buffers of the whole ring, not just the current slot; the CPU shadows are not
// included.
int GLES3VBO::GetGpuMemorySize() const
{
    size_t total = m_IndexBuffer ? m_IndexBuffer->GetSize() : 0;
    for (const StreamBuffers& stream : m_StreamBuffers)
        for (const DataBufferGLES30* buffer : stream.ring)
            if (buffer)
                total += buffer->GetSize();
    return int(total);
}
