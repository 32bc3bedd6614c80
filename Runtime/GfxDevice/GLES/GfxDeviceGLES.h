#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// Creation of the OpenGL ES devices; the GL context must be current. Each fills the global
// capability record for its API and returns the new device.
GfxDevice* CreateGfxDeviceGLES20();
GfxDevice* CreateGfxDeviceGLES30();

// The app shell's choice: the ES 3.0 device for a context made at API level 3, the ES 2.0
// device at level 2, none otherwise.
GfxDevice* CreateGfxDeviceForAPILevel(int apiLevel);

// The framebuffer the app shell (or the headless platform layer) made for the screen, with
// its size; the devices render the back buffer into it. Set before creating a device.
void SetGLESBackBuffer(unsigned framebuffer, int width, int height);

// Called by PresentFrame with the frame's statistics: the app shell shows the frame.
typedef void (*PresentFrameToScreenFunc)(const GfxFrameRecord& frame);
void SetPresentFrameToScreen(PresentFrameToScreenFunc present);
