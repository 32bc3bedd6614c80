#pragma once

// Consecutive draws of one pass and one renderer type, collected by the render paths and drawn
// together by the renderer type's batch drawing at the next state change.

#include "Foundation/Memory/StlAllocator.h"
#include "Renderers/MeshRenderer.h"

#include <vector>

class BaseRenderer;
class VertexChannelBinding;

class DynamicBatcher
{
public:
    DynamicBatcher();
    // A draw of the renderer's sub-mesh with the pass just set. A different pass or renderer
    // type flushes first; renderers other than mesh renderers draw at once.
    void Add(BaseRenderer& renderer, int subsetIndex, const VertexChannelBinding* channels, const Matrix4x4f& worldMatrix, int transformType);
    // Draws what is pending: one draw on its own, several through the batch drawing.
    void Flush();
    int GetPendingCount() const { return int(m_Instances.size()); }

private:
    std::vector<BatchInstanceData, LabelledAllocator<BatchInstanceData, kMemTempAlloc>> m_Instances;
    const VertexChannelBinding* m_Channels = nullptr;
    int m_RendererType = 0;
};
