#pragma once

#include "VertexData/VertexData.h"

#include <cstddef>
#include <cstdint>

class VertexChannelBinding;

// Stream modes: static streams are written once (their CPU copy may go), writable ones may be
// mapped (the copy stays), dynamic ones are rewritten often.
enum VertexStreamMode
{
    kStreamModeNoAccess = 0,
    kStreamModeWritePersist = 1,
    kStreamModeDynamic = 2,
    kStreamModeCount = 3,
};

// Where a mapped stream can be written: its first vertex, the channels it holds, its stride and
// the vertex count.
struct VertexStreamData
{
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
};

// The vertex and index data of one mesh on the device, drawn by ranges. The device creates
// vertex buffers and keeps every one it made in its list; a buffer leaves the list when it
// is destroyed.
class VBO
{
public:
    VBO();
    virtual ~VBO();

    virtual void SetVertexData(const VertexBufferData& data) = 0;
    virtual void SetIndexData(const uint16_t* indices, uint32_t indexCount) = 0;
    virtual void DrawRange(const VertexChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, int topology,
                           uint32_t firstVertex, uint32_t vertexCount) = 0;
    virtual void DrawWithIndices(const VertexChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, int topology,
                                 uint32_t vertexRangeBegin, uint32_t vertexRangeEnd, uint32_t drawVertexCount) = 0;
    virtual void RebuildGpuBuffers() {}
    virtual bool LockStream(VertexStreamData& outData, unsigned stream) = 0;
    virtual void UnlockStream(unsigned stream) = 0;
    virtual bool IsStreamLocked(unsigned stream) const { return stream < kMaxVertexStreams && m_StreamMapped[stream]; }
    virtual bool HasLostVertexBuffer() const = 0;
    virtual bool HasLostIndexBuffer() const { return false; }
    virtual bool DrawsFromCpuVertices() const { return false; }
    virtual bool DrawsFromCallerIndices() const { return false; }
    virtual void DropCpuVertices() {}
    virtual void NotifySkinningPass(bool) {}
    virtual void SetStreamMode(unsigned stream, int mode);
    virtual void SetIndexDataDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetGpuMemorySize() const = 0;
    virtual void ForgetGpuBuffers() {}
    virtual void MarkAsGPUSkinningTarget() {}

    int GetStreamMode(unsigned stream) const { return stream < kMaxVertexStreams ? int(m_StreamModes[stream]) : int(kStreamModeNoAccess); }

    // Set by the mesh on creation; not read by the device.
    uint8_t m_MeshFlags = 0;

protected:
    StreamInfo m_Streams[kMaxVertexStreams] = {};   // the caller's stream layout
    uint8_t m_StreamModes[kMaxVertexStreams] = {};
    uint8_t m_StreamMapped[kMaxVertexStreams] = {};
    bool m_IndicesDynamic = false;
};
