#pragma once

#include "Camera/DynamicBatcher.h"
#include "Camera/RenderLoop.h"
#include "Foundation/Math/Matrix4x4.h"

// The head the forward and vertex-lit draw loops share. BeginPartDraw sets the loop's view matrix
// and the sRGB writes and clears the target when asked (later parts draw over what the first one
// cleared). A PartDrawLoop then walks the part's sorted records: entering a later queue flushes
// the dynamic batch and invokes the custom render objects of the queues passed; the rest of them
// run at InvokeRest().
void BeginPartDraw(RenderLoop& loop, bool linearColorSpace, bool clear);

class PartDrawLoop
{
public:
    explicit PartDrawLoop(RenderLoop& loop);

    void EnterQueue(int queue)
    {
        if (queue <= m_CurrentQueue)
            return;
        m_Batcher.Flush();
        m_Custom.InvokeUpTo(queue);
        m_CurrentQueue = queue;
    }
    void InvokeRest() { m_Custom.InvokeRest(); }
    DynamicBatcher& Batcher() { return m_Batcher; }
    // The world matrix a changed draw state starts from.
    const Matrix4x4f& Identity() const { return m_Identity; }

private:
    CustomRenderObjectCursor m_Custom;
    DynamicBatcher m_Batcher;
    int m_CurrentQueue;
    Matrix4x4f m_Identity;
};
