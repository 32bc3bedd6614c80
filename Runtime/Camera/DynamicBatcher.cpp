#include "Camera/DynamicBatcher.h"

#include "Camera/ShaderKeywordSetup.h"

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
    // Only mesh renderers have a batch drawing here.
    if (type != kRendererMesh)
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
