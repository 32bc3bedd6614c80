#pragma once
// The app shell's displays as the engine reaches them. A display is named by the handle of its
// platform screen, which the script API's displays hold. The app shell installs the interface;
// before it does, and for handles it does not know, queries answer zeros and requests change
// nothing.

// A buffer to render into as scripts hold it: a render texture's instance ID (0 for a display)
// and the device's surface.
struct ScriptingRenderBuffer
{
    int m_RenderTextureInstanceID;
    void* m_BufferPtr;
};

struct DisplayInterface
{
    // Each answers false for an unknown handle. The display is made ready first (its view and
    // surface).
    bool (*getSystemExtent)(void* screen, int* width, int* height);
    bool (*getRenderingBuffers)(void* screen, void** colorBuffer, void** depthBuffer);
    bool (*setRenderingResolution)(void* screen, int width, int height);
};
void SetDisplayInterface(const DisplayInterface* displays);

// The screen's size in pixels.
void DisplayGetSystemExtent(void* screen, int* width, int* height);
// The same numbers: the rendering size is not reported on its own.
void DisplayGetRenderingExtent(void* screen, int* width, int* height);
// Writes only the surfaces; the instance IDs keep what the caller put there.
void DisplayGetRenderingBuffers(void* screen, ScriptingRenderBuffer* color, ScriptingRenderBuffer* depth);
// The main display requests the size from the screen manager, others keep it for their surface.
void DisplaySetRenderingResolution(void* screen, int width, int height);
// Displays are always active: nothing to do.
void DisplayActivate(void* screen, int width, int height, int refreshRate);
