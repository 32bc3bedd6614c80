#include "Camera/DynamicBatcher.h"

#include "Camera/ShaderKeywordSetup.h"

#include "GfxDevice/GfxDevice.h"
#include "Renderers/BaseRenderer.h"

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
    // or normals would come out wrong, so such draws go on their own. Only mesh renderers have a
    // batch drawing here.
    const GfxDevice& device = GetGfxDevice();
    if (type != kRendererMesh || device.AnyPositionRequiredForTexGen() || device.AnyNormalRequiredForTexGen())
    {
        SetWorldMatrixAndTransformType(worldMatrix, transformType);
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
        SetWorldMatrixAndTransformType(only.xform, only.xformType);
        only.renderer->Render(only.subsetIndex, *m_Channels);
    }
    else if (m_Instances.size() > 1)
        MeshRenderer::DrawQueueRun(m_Instances.data(), int(m_Instances.size()), *m_Channels);
    m_Instances.clear();
    m_Channels = nullptr;
    m_RendererType = 0;
}
