#pragma once

#include <cstdint>

class VBO;

// What a device that skins on the GPU keeps for one skinned mesh: the vertex count, the
// channels of the skinned output (bit 0 position, bit 1 normal, bit 5 tangent), the source
// vertex stride in bytes, the vertex buffer whose stream 0 receives the output and the bone
// influences per vertex (1, 2 or 4). The device's skinning operations fill and run it.
class GPUSkinningInfo
{
public:
    virtual ~GPUSkinningInfo() = default;

    virtual int GetVertexCount() const { return m_VertexCount; }
    virtual uint32_t GetChannelMask() const { return m_ChannelMask; }
    virtual int GetStride() const { return m_Stride; }
    virtual VBO* GetDestVBO() const { return m_DestVBO; }
    virtual int GetBonesPerVertex() const { return m_BonesPerVertex; }
    virtual void SetVertexCount(int count) { m_VertexCount = count; }
    virtual void SetChannelMask(uint32_t mask) { m_ChannelMask = mask; }
    virtual void SetStride(int stride) { m_Stride = stride; }
    virtual void SetDestVBO(VBO* vbo) { m_DestVBO = vbo; }
    virtual void SetBonesPerVertex(int bones) { m_BonesPerVertex = bones; }

protected:
    int m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    int m_Stride = 0;
    VBO* m_DestVBO = nullptr;
    int m_BonesPerVertex = 4;
};
