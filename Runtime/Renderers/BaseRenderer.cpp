#include "Renderers/BaseRenderer.h"

#include "Foundation/Logging/LogAssert.h"

BaseRenderer::BaseRenderer(RendererType type)
    : m_LightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f},
      m_RendererType(uint8_t(type)),
      m_LightmapIndex(kNoLightmapIndex),
      m_CastShadows(true),
      m_ReceiveShadows(true),
      m_IsVisibleInScene(false),
      m_TransformDirty(true),
      m_BoundsDirty(true),
      m_TransformInfo(),
      m_CustomProperties(nullptr),
      m_CustomPropertiesHash(0),
      m_SortingKey(0)
{
    m_TransformInfo.worldMatrix.SetIdentity();
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.transformType = 0;
}

BaseRenderer::~BaseRenderer() = default;

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateMatrixAndBounds();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_TransformInfo.worldAABB;
}

void BaseRenderer::SetLightmapIndex(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    if (unsigned(index) > 255u)
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    m_LightmapIndex = uint8_t(index);
}

void BaseRenderer::UpdatePropertyBlockHash()
{
    // Filled in with the property block's values once blocks can be set.
    m_CustomPropertiesHash = 0;
}
