/*
 * Holds one GL context in a file-level pointer and runs the graphics device on top of it. Starting
 * creates the context first, because the device chooser reads the API level from it, then installs
 * the function lookup and the chooser before initializing the device. Stopping destroys the device
 * while its context still exists.
 */
#include "HeadlessDevice.h"

#include "DriverResidency.h"

#include "GLContext/GLContext.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"

namespace
{
GLContext* gContext = nullptr;
GfxDevice* ChooseDevice()
{
    return CreateGfxDeviceForAPILevel(GetGLContextAPILevel(gContext));
}
} // namespace

bool StartHeadlessDevice(int width, int height)
{
    GLContextSettings settings;
    settings.width = width;
    settings.height = height;
    gContext = CreateGLContext(settings);
    if (gContext == nullptr)
        return false;
    KeepGLDriverResident();
    SetGLFunctionLookup(LookupGLContextProc);
    SetCreateGfxDeviceForContext(ChooseDevice);
    if (!InitializeGfxDevice())
        return false;
    RegisterGLESBackBuffer(GetGfxDevice(), GetGLContextBackBuffer(gContext), width, height);
    return true;
}

void StopHeadlessDevice()
{
    DestroyGfxDevice();
    DestroyGLContext(gContext);
    // Cleared so that the level and back buffer queries answer 0 after a stop.
    gContext = nullptr;
    SetGLFunctionLookup(nullptr);
    SetGLExtensionStringQuery(nullptr);
}

int HeadlessDeviceAPILevel()
{
    return gContext ? GetGLContextAPILevel(gContext) : 0;
}

unsigned HeadlessDeviceBackBuffer()
{
    return gContext ? GetGLContextBackBuffer(gContext) : 0;
}
