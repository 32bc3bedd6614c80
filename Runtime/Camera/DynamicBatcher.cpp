#include "Camera/DynamicBatcher.h"

#include "Camera/ShaderKeywordSetup.h"

#include "GfxDevice/GfxDevice.h"
#include "Renderers/BaseRenderer.h"

#include <cstring>

namespace
{
const int kBatchDrawingSlots = 16;
RendererBatchDrawing gBatchDrawings[kBatchDrawingSlots] = {};
}

void DynamicBatcher::SetBatchDrawing(int rendererType, RendererBatchDrawing drawing)
{
    if (rendererType > 0 && rendererType < kBatchDrawingSlots && rendererType != kRendererMesh)
        gBatchDrawings[rendererType] = drawing;
}

RendererBatchDrawing DynamicBatcher::GetBatchDrawing(int rendererType)
{
    if (rendererType == kRendererMesh)
        return &MeshRenderer::DrawQueueRun;
    return rendererType > 0 && rendererType < kBatchDrawingSlots ? gBatchDrawings[rendererType] : nullptr;
}

DynamicBatcher::DynamicBatcher()
{
    m_Instances.reserve(128);
}

void DynamicBatcher::Add(BaseRenderer& renderer, int subsetIndex, const VertexChannelBinding* channels, const Matrix4x4f& worldMatrix,
                         int transformType)
{
    if (channels == nullptr)
        return;
    const int type = renderer.GetRendererType();
    if (channels != m_Channels || type != m_RendererType)
    {
        Flush();
        m_Channels = channels;
        m_RendererType = type;
    }
    // Merged vertices are in world space: texture coordinates the device generates from positions
    // or normals would come out wrong, so such draws go on their own, as do the draws of renderer
    // types without a batch drawing. So does a renderer that moved since the previous frame under
    // a pass that reads its previous matrix: merged, its own motion would be lost.
    const GfxDevice& device = GetGfxDevice();
    if (!GetBatchDrawing(type) || device.AnyPositionRequiredForTexGen() || device.AnyNormalRequiredForTexGen() ||
        (device.ProgramReadsPreviousWorldMatrix() && std::memcmp(renderer.GetPreviousWorldMatrix().m_Data, worldMatrix.m_Data, sizeof(worldMatrix.m_Data)) != 0))
    {
        SetRendererWorldMatrices(renderer, worldMatrix, transformType);
        renderer.Render(subsetIndex, *channels);
        return;
    }
    m_Instances.push_back({worldMatrix, &renderer, subsetIndex, transformType});
}

void DynamicBatcher::Flush()
{
    if (m_Instances.size() == 1)
    {
        const BatchInstanceData& only = m_Instances.front();
        SetRendererWorldMatrices(*only.renderer, only.xform, only.xformType);
        only.renderer->Render(only.subsetIndex, *m_Channels);
    }
    else if (m_Instances.size() > 1)
        GetBatchDrawing(m_RendererType)(m_Instances.data(), int(m_Instances.size()), *m_Channels);
    m_Instances.clear();
    m_Channels = nullptr;
    m_RendererType = 0;
}
