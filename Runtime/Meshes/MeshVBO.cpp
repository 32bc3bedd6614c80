// The mesh's device buffer: created and refreshed lazily for the channels passes ask for.
#include "Meshes/Mesh.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/VBO.h"

#include "Foundation/Math/Color.h"

// Keeps one device buffer per mesh and rebuilds its contents only when a request needs more
// channels or the vertices or indices are marked dirty. The set of uploaded channels only grows
// while the buffer lives: holding mask 0b0011 and asked for 0b0101, it uploads 0b0111, so passes
// with different needs do not evict each other's data. The result is null when there are no
// indices or no device to update with.
VBO* Mesh::GetSharedVBO(uint32_t channels)
{
    if (channels == 0)
        channels = kVertexChannelMaskPosition;
    // The CPU data may be gone: the buffer is what there is.
    if (!m_IsReadable && !m_KeepVertices && m_VBO)
        return m_VBO;
    // A lost vertex buffer is treated as dirty vertices, which makes the test below upload them
    // again.
    if (m_Dynamic && m_VBO && m_VBO->HasLostVertexBuffer())
        m_VerticesDirty = true;
    if ((m_VBOChannels | channels) != m_VBOChannels || m_VerticesDirty || m_IndicesDirty)
        UpdateVertexBufferObject(channels);
    return m_VBO;
}

void Mesh::DeleteVBO()
{
    if (!m_VBO)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteVBO(m_VBO);
    m_VBO = nullptr;
    // With no channels recorded, the next request takes the update path and creates a new buffer.
    m_VBOChannels = 0;
}

void Mesh::UpdateVertexBufferObject(uint32_t channels)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (m_IndexBuffer.empty() || !device)
    {
        DeleteVBO();
        return;
    }
    if (!m_VBO)
    {
        m_VBO = device->CreateVBO();
        m_VBOChannels = 0;
        if (!m_VBO)
            return;
    }
    const uint32_t needed = m_VBOChannels | channels;
    if (m_VerticesDirty || needed != m_VBOChannels)
    {
        // The stream mode is set before the data is handed over, as is the index mode further
        // down.
        if (m_Dynamic)
            m_VBO->SetStreamMode(0, kStreamModeDynamic);
        m_VBO->SetVertexData(GetVertexBufferData(needed));
    }
    if (m_IndicesDirty)
    {
        if (m_Dynamic)
            m_VBO->SetIndexDataDynamic(true);
        const uint16_t* indices;
        uint32_t count, topologies;
        GetIndexBufferData(indices, count, topologies);
        m_VBO->SetIndexData(indices, count);
    }
    // Cleared only after both uploads; the early returns above leave the flags set, so a later
    // call tries again.
    m_VerticesDirty = m_IndicesDirty = false;
    m_VBOChannels = needed;
}

VertexBufferData Mesh::GetVertexBufferData(uint32_t channels)
{
    // Must come before the vertex data is described on the next line, because adding colours
    // changes its layout.
    EnsureColorChannel(channels);
    VertexBufferData data(m_VertexData);
    // A pass that reads the second texture coordinate gets the first when the mesh has only that.
    ChannelInfo& uv = data.channels[kVertexChannelTexCoord0];
    ChannelInfo& uv2 = data.channels[kVertexChannelTexCoord1];
    if (!uv2.IsValid() && uv.IsValid())
    {
        // Both channels then point at the same stored values, so nothing is duplicated; the
        // stream's mask has to list the extra channel too.
        uv2 = uv;
        data.streams[uv.stream].channelMask |= kVertexChannelMaskTexCoord1;
    }
    return data;
}

void Mesh::GetIndexBufferData(const uint16_t*& outIndices, uint32_t& outCount, uint32_t& outTopologyMask) const
{
    // The pointer refers to the mesh's own storage and holds only until the index buffer changes.
    outIndices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    outCount = uint32_t(m_IndexBuffer.size() / 2);
    outTopologyMask = 0;
    // Bit n is set when some sub-mesh uses topology n: topologies 0 and 2 give 0b101. The range
    // test keeps the shift within 32 bits.
    for (const SubMesh& subMesh : m_SubMeshes)
        if (subMesh.topology >= 0 && subMesh.topology < 32)
            outTopologyMask |= 1u << subMesh.topology;
}

void Mesh::EnsureColorChannel(uint32_t channels)
{
    if (GetVertexCount() == 0 || !(channels & kVertexChannelMaskColor) || m_VertexData.HasChannel(kVertexChannelColor))
        return;
    ResizeVertices(GetVertexCount(), GetAvailableChannels() | kVertexChannelMaskColor);
    InitChannelsToDefault(0, GetVertexCount(), kVertexChannelMaskColor);
}

// Fills a caller's buffer without touching the shared one or its dirty flags. With no indices it
// returns false before writing anything to the buffer.
bool Mesh::UploadToExternalVBO(uint32_t channels, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    vbo.SetVertexData(GetVertexBufferData(channels));
    const uint16_t* indices;
    uint32_t count, topologies;
    GetIndexBufferData(indices, count, topologies);
    vbo.SetIndexData(indices, count);
    return true;
}
