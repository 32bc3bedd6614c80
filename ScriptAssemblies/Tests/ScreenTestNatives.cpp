/*
 * Plays the part of the application shell for the tests: it registers the screen manager, serves
 * one display through three callbacks and can run a headless device behind it. StartTestScreen
 * comes first, PublishTestDisplays then passes the display's handle to the scripts, and
 * StopTestScreen undoes the set-up. The handle is the address of a static variable, and every
 * callback checks for it before acting.
 */
#include "ScreenTestNatives.h"

#include "GameView/ScreenManagerIPhone.h"
#include "GfxDevice/DisplayInterface.h"
#include "GfxDevice/GfxDevice.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "TestSupport/HeadlessDevice.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Used for both the headless device and the reset screen, so the two start at the same size.
const int kWidth = 960, kHeight = 640;
// Stays 0 until a device has started successfully.
int gDeviceLevel = 0;
// The one screen: its address is the handle the scripts' display holds.
int gScreen = 0;

bool KnownScreen(void* screen)
{
    return screen == &gScreen;
}

bool SystemExtent(void* screen, int* width, int* height)
{
    if (!KnownScreen(screen))
        return false;
    GetSystemScreenSize(width, height);
    return true;
}

// A known screen succeeds even without a device, and both surfaces are then null.
bool RenderingBuffers(void* screen, void** color, void** depth)
{
    if (!KnownScreen(screen))
        return false;
    GfxDevice* device = GetGfxDeviceUnchecked();
    *color = device ? static_cast<void*>(device->GetBackBufferColorSurface()) : nullptr;
    *depth = device ? static_cast<void*>(device->GetBackBufferDepthSurface()) : nullptr;
    return true;
}

bool RenderingResolution(void* screen, int width, int height)
{
    if (!KnownScreen(screen))
        return false;
    RequestResolutionFromDisplay(unsigned(width), unsigned(height));
    return true;
}

// The callbacks are matched by position, so their order must follow the members of
// DisplayInterface. The table is static because its address is handed over.
const DisplayInterface kDisplays = {&SystemExtent, &RenderingBuffers, &RenderingResolution};
}

bool StartTestScreen(int apiLevel)
{
    RegisterScreenManagerIPhone();
    ScreenTest_Reset();
    SetDisplayInterface(&kDisplays);
    // Any level other than 2 or 3 runs without a device and still counts as success.
    if (apiLevel != 2 && apiLevel != 3)
        return true;
    // The driver's ES version is pinned before EGL starts, so the context is made at exactly it.
    setenv("MESA_GLES_VERSION_OVERRIDE", apiLevel == 2 ? "2.0" : "3.0", 1);
    if (!StartHeadlessDevice(kWidth, kHeight, apiLevel))
        return false;
    gDeviceLevel = apiLevel;
    return true;
}

void PublishTestDisplays()
{
    ScriptingMethodPtr recreate = GetScriptingHost().common.Method(kCommonDisplayRecreateDisplayList);
    ScriptingClassPtr intPtr = GetScriptingHost().common.Class(kCommonIntPtr);
    if (recreate == nullptr || intPtr == nullptr)
        return;
    ScriptingArrayPtr handles = ScriptingArrayNew(intPtr, 1);
    void* handle = &gScreen;
    // Copies the handle's value, the address of gScreen, into the array's single IntPtr element.
    std::memcpy(ScriptingArrayElementAddress(handles, 0, sizeof(void*)), &handle, sizeof(void*));
    ScriptingInvocation invocation(recreate);
    invocation.Arguments().AddArray(handles);
    invocation.Invoke();
}

void StopTestScreen()
{
    // The callbacks are withdrawn before the device stops, because one of them asks the device for
    // its surfaces.
    SetDisplayInterface(nullptr);
    // Also looks for a live context, which covers a device that exists although its level was
    // never recorded.
    if (gDeviceLevel != 0 || HeadlessDeviceContext() != nullptr)
        StopHeadlessDevice();
    ReleaseScreenManager();
}

int ScreenTest_RequestedWidth()
{
    int width = 0, height = 0;
    GetRequestedRenderingSize(&width, &height);
    return width;
}

int ScreenTest_RequestedHeight()
{
    int width = 0, height = 0;
    GetRequestedRenderingSize(&width, &height);
    return height;
}

int ScreenTest_FullscreenRequest()
{
    return GetScreenManager().GetRequestedFullscreen();
}

// Puts back the 960 x 640 landscape screen after a test has changed it. The size is set last,
// after the state has been reset and initialised again.
void ScreenTest_Reset()
{
    ResetScreenManagerIPhoneState();
    InitScreenManager();
    SetScreenSizeAndOrientation(kWidth, kHeight, kLandscapeLeft);
}

void ScreenTest_SetSize(int width, int height)
{
    SetScreenSizeAndOrientation(width, height, kLandscapeLeft);
}

void* ScreenTest_DisplayHandle()
{
    return &gScreen;
}

int ScreenTest_DeviceLevel()
{
    return gDeviceLevel;
}
