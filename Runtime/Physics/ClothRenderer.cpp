/*
 * Draws an interactive cloth from the lists in its mesh data and pauses it while it is out of
 * view. A nonzero kitVertexCount is the signal that the kit has new results; UpdateFromCloth has
 * the cloth take them up, clears the signal and recomputes the bounds. Render does this before it
 * rewrites the vertex and index buffers, which it also does when a shader asks for channels the
 * buffer lacks or the buffer was lost. Positions count as world space, so the world matrix is the
 * identity.
 */
#include "Physics/ClothRenderer.h"

#include "Physics/InteractiveCloth.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/VBO.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cstring>

namespace
{
// All four bytes are 255, so the value is opaque white in whatever order the components are
// stored.
const uint32_t kWhite = 0xFFFFFFFFu;

// Each channel's place in the interleaved vertex: format, components and bytes.
struct ChannelLayout
{
    int channel;
    uint8_t format;
    uint8_t dimension;
    uint8_t size;
};
// The row order must match the order of the Put calls in UpdateVertexBuffer, and each size the
// bytes written there, because offsets are summed from this table while the data is written by
// hand. The packed colour counts as one component of 4 bytes.
const ChannelLayout kChannels[] = {
    {kVertexChannelPosition, kVertexChannelFormatFloat, 3, 12}, {kVertexChannelNormal, kVertexChannelFormatFloat, 3, 12},
    {kVertexChannelColor, kVertexChannelFormatColor, 1, 4},     {kVertexChannelTexCoord0, kVertexChannelFormatFloat, 2, 8},
    {kVertexChannelTexCoord1, kVertexChannelFormatFloat, 2, 8}, {kVertexChannelTangent, kVertexChannelFormatFloat, 4, 16},
};

// Copies bytes because an interleaved position need not suit T's alignment. T has to be trivially
// copyable.
template<class T>
uint8_t* Put(uint8_t* at, const T& value)
{
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}
} // namespace

ORBEL_IMPLEMENT_CLASS(ClothRenderer)

template<class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

ClothRenderer::ClothRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererCloth)
{
}

ClothRenderer::~ClothRenderer()
{
    // The device can already be gone here, in which case there is nothing left to delete the
    // buffer with.
    if (m_VBO != nullptr)
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->DeleteVBO(m_VBO);
}

void ClothRenderer::Reset()
{
    Super::Reset();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::OnLoadedOrCreated(int awakeMode)
{
    Renderer::OnLoadedOrCreated(awakeMode);
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The null test keeps a repeated call from creating a second buffer. Without a device m_VBO
    // stays null, and Render and UpdateVertexBuffer return early.
    if (m_VBO == nullptr && device != nullptr)
    {
        m_VBO = device->CreateVBO();
        m_VBO->SetStreamMode(0, kStreamModeDynamic);
        m_VBO->SetIndexDataDynamic(true);
    }
    // With both masks cleared, the next Render that requests a channel uploads again.
    m_BufferChannels = m_MissingChannels = 0;
}

InteractiveCloth* ClothRenderer::GetCloth()
{
    return GetComponent<InteractiveCloth>();
}

void ClothRenderer::UpdateFromCloth()
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr)
        return;
    // The take-up must come before the count is cleared: ProcessMeshData finds torn vertices by
    // comparing this count with the simulated one. The bounds come last, as they read the
    // positions it produced.
    cloth->ProcessMeshData();
    cloth->GetMeshData().kitVertexCount = 0;
    UpdateBounds();
}

void ClothRenderer::UpdateBounds()
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr)
        return;
    const ClothMeshData& data = cloth->GetMeshData();
    const std::vector<Vector3f>& positions = data.DrawnPositions();
    // Limits the box to vertices in use; the spare entries start at zero and would stretch it to
    // the origin.
    const size_t count = std::min<size_t>(data.renderVertexCount, positions.size());
    if (data.simulationVertexCount > 0 && count > 0)
    {
        Vector3f low = positions[0], high = positions[0];
        for (size_t i = 1; i < count; ++i)
        {
            low = {std::min(low.x, positions[i].x), std::min(low.y, positions[i].y), std::min(low.z, positions[i].z)};
            high = {std::max(high.x, positions[i].x), std::max(high.y, positions[i].y), std::max(high.z, positions[i].z)};
        }
        // The extent is half the size: x from 2 to 6 gives centre 4 and extent 2.
        m_ClothBounds.m_Center = (low + high) * 0.5f;
        m_ClothBounds.m_Extent = (high - low) * 0.5f;
    }
    else
        m_ClothBounds = AABB::zero;
    MarkBoundsDirty();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UpdateVertexBuffer(uint32_t requested)
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    ClothMeshData& data = cloth->GetMeshData();
    const std::vector<Vector3f>& positions = data.DrawnPositions();
    const std::vector<Vector3f>& normals = data.DrawnNormals();
    const size_t drawn = positions.size();
    uint32_t available = kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskColor;
    if (data.uv0.size() == drawn)
        available |= kVertexChannelMaskTexCoord0;
    if (data.uv1.size() == drawn)
        available |= kVertexChannelMaskTexCoord1;
    if (data.tangents.size() == drawn)
        available |= kVertexChannelMaskTangent;
    // Colour is always there: white where the mesh has none.
    if (data.colors.size() != drawn)
        data.colors.resize(drawn, ColorRGBA32::FromUInt32(kWhite));
    // Remembered so that Render does not upload again on each draw for a channel this cloth cannot
    // supply.
    m_MissingChannels = requested & ~available;
    // Position is added even when not requested, because the write loop below puts it out
    // unconditionally.
    const uint32_t channels = (requested | kVertexChannelMaskPosition) & available;

    VertexBufferData layout;
    uint32_t stride = 0;
    for (const ChannelLayout& c : kChannels)
        if (channels & (1u << c.channel))
        {
            // The running stride is the offset of the next channel. Position, normal, colour and
            // the first texture coordinates land at 0, 12, 24 and 28, giving a stride of 36.
            layout.channels[c.channel] = {0, uint8_t(stride), c.format, c.dimension};
            stride += c.size;
        }
    const uint32_t vertexCount = std::min<uint32_t>(data.renderVertexCount, uint32_t(drawn));
    layout.streams[0].channelMask = channels;
    layout.streams[0].stride = uint8_t(stride);
    layout.vertexCount = vertexCount;
    layout.bufferSize = stride * vertexCount;
    m_VBO->SetStreamMode(0, kStreamModeWritePersist);
    m_VBO->SetVertexData(layout);
    VertexStreamData stream;
    if (!m_VBO->LockStream(stream, 0))
        return;
    // Written straight into the mapped buffer, interleaved in channel order.
    uint8_t* out = stream.buffer;
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        out = Put(out, positions[i]);
        if (channels & kVertexChannelMaskNormal)
            out = Put(out, normals[i]);
        if (channels & kVertexChannelMaskColor)
            out = Put(out, data.colors[i]);
        if (channels & kVertexChannelMaskTexCoord0)
            out = Put(out, data.uv0[i]);
        if (channels & kVertexChannelMaskTexCoord1)
            out = Put(out, data.uv1[i]);
        if (channels & kVertexChannelMaskTangent)
            out = Put(out, data.tangents[i]);
    }
    m_VBO->UnlockStream(0);
    // Recorded after the data is written, so a failed lock does not claim channels the buffer
    // never received.
    m_BufferChannels = channels;
    const std::vector<uint16_t>& indices = data.DrawnIndices();
    m_VBO->SetIndexData(indices.data(), std::min<uint32_t>(data.renderIndexCount, uint32_t(indices.size())));
    ++m_Uploads;
}

void ClothRenderer::Render(int, const VertexChannelBinding& binding)
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const ClothMeshData& data = cloth->GetMeshData();
    if (data.simulationVertexCount == 0 && data.kitVertexCount == 0)
        return;
    const uint32_t requested = binding.sourceMask;
    // Read before UpdateFromCloth, which sets the count to zero.
    const bool newResults = data.kitVertexCount != 0;
    if ((requested & ~m_BufferChannels & ~m_MissingChannels) != 0 || newResults || m_VBO->HasLostVertexBuffer())
    {
        if (newResults)
            UpdateFromCloth();
        UpdateVertexBuffer(requested);
    }
    if (const MaterialPropertyBlock* block = GetCustomProperties())
        SetMaterialProperties(GetGfxDevice(), *block);
    // The indices uploaded: the render triangles of the drawn layout.
    const uint32_t indexCount = std::min<uint32_t>(data.renderIndexCount, uint32_t(data.DrawnIndices().size()));
    m_VBO->DrawRange(binding, 0, indexCount, kTopologyTriangles, 0, data.renderVertexCount);
}

void ClothRenderer::UpdateMatrixAndBounds()
{
    TransformInfo& info = m_TransformInfo;
    // The vertices are not moved again when drawn. The local box is derived backwards, by taking
    // the world box through the inverse transform without scale.
    info.worldMatrix.SetIdentity();
    info.invScale = 1.0f;
    info.transformType = 0;
    if (m_ClothBoundsDirty)
        UpdateFromCloth();
    info.worldAABB = m_ClothBounds;
    Transform* transform = GetComponent<Transform>();
    info.localAABB = transform != nullptr ? TransformAABB(m_ClothBounds, transform->GetWorldToLocalMatrixNoScale()) : m_ClothBounds;
}

void ClothRenderer::NotifyBecameVisible()
{
    Renderer::NotifyBecameVisible();
    InteractiveCloth* cloth = GetCloth();
    // Tests the flag and not m_PauseWhenNotVisible, so a hold taken while hidden is released even
    // if the setting was switched off meanwhile.
    if (cloth == nullptr || !m_PausedByInvisibility)
        return;
    m_PausedByInvisibility = false;
    cloth->ChangeSuspendCount(false);
}

void ClothRenderer::NotifyBecameInvisible()
{
    Renderer::NotifyBecameInvisible();
    InteractiveCloth* cloth = GetCloth();
    // The flag allows one hold at a time; repeated notifications would otherwise raise the suspend
    // count more often than NotifyBecameVisible lowers it.
    if (cloth == nullptr || !m_PauseWhenNotVisible || m_PausedByInvisibility)
        return;
    m_PausedByInvisibility = true;
    cloth->ChangeSuspendCount(true);
}
