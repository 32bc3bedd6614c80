/*
 * Forwards display queries and requests to the function table last given to SetDisplayInterface,
 * and supplies zeros or null surfaces itself when there is no table or the call reports failure.
 */
#include "GfxDevice/DisplayInterface.h"

namespace
{
const DisplayInterface* gDisplays = nullptr;
}

void SetDisplayInterface(const DisplayInterface* displays)
{
    // Only the pointer is kept, so the table must outlive its use here; null uninstalls it.
    gDisplays = displays;
}

void DisplayGetSystemExtent(void* screen, int* width, int* height)
{
    if (gDisplays == nullptr || !gDisplays->getSystemExtent(screen, width, height))
        *width = *height = 0;
}

void DisplayGetRenderingExtent(void* screen, int* width, int* height)
{
    DisplayGetSystemExtent(screen, width, height);
}

void DisplayGetRenderingBuffers(void* screen, ScriptingRenderBuffer* color, ScriptingRenderBuffer* depth)
{
    void* colorBuffer = nullptr;
    void* depthBuffer = nullptr;
    // Both are cleared on failure, in case the callback wrote one before giving up.
    if (gDisplays == nullptr || !gDisplays->getRenderingBuffers(screen, &colorBuffer, &depthBuffer))
        colorBuffer = depthBuffer = nullptr;
    color->m_BufferPtr = colorBuffer;
    depth->m_BufferPtr = depthBuffer;
}

void DisplaySetRenderingResolution(void* screen, int width, int height)
{
    if (gDisplays != nullptr)
        gDisplays->setRenderingResolution(screen, width, height);
}

void DisplayActivate(void*, int, int, int)
{
}
