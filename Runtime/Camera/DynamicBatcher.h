#pragma once

// Consecutive draws of one pass and one renderer type, collected by the render paths and drawn
// together by the renderer type's batch drawing at the next state change.

#include "Foundation/Memory/StlAllocator.h"
#include "Renderers/MeshRenderer.h"

#include <vector>

class BaseRenderer;
class VertexChannelBinding;

// Draws a run of two or more adjacent queue entries of one renderer type with one channel binding.
typedef void (*RendererBatchDrawing)(const BatchInstanceData* entries, int count, const VertexChannelBinding& channels);

class DynamicBatcher
{
public:
    // The batch drawing of a renderer type (mesh renderers have theirs built in); null removes it.
    static void SetBatchDrawing(int rendererType, RendererBatchDrawing drawing);
    static RendererBatchDrawing GetBatchDrawing(int rendererType);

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
