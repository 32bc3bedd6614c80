/*
 * Prepares the device for one part of a draw loop and starts that part's queue walk.
 */
#include "Camera/PartDrawLoop.h"

#include "Camera/Camera.h"
#include "GfxDevice/GfxDevice.h"

void BeginPartDraw(RenderLoop& loop, bool linearColorSpace, bool clear)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.GetViewMatrix());
    device.SetSRGBWrite(linearColorSpace);
    if (clear)
        loop.GetCamera().Clear();
    else
        device.KeepTargetContents();
}

// Starting at the low bound means records of that queue flush nothing; the first later queue does.
PartDrawLoop::PartDrawLoop(RenderLoop& loop)
    : m_Custom(loop.GetCamera(), loop.GetQueueLow(), loop.GetQueueHigh(), loop.GetSkipCustomRenderObjects()),
      m_CurrentQueue(loop.GetQueueLow())
{
    m_Identity.SetIdentity();
}
