/*
 * Connects the engine's player loop to the graphics device, the screen manager and the main
 * display's surface. InstallPlayerLoopDevice registers one static adapter and puts
 * ClearMainDisplay in the camera step, keeping the previous step so that it runs after the clear.
 * RemovePlayerLoopDevice undoes both.
 */
#include "PlayerLoopDevice.h"

#include "OrbelAppController.h"

#include "Camera/Screenshot.h"
#include "Foundation/Math/Color.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/ScreenManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"

namespace
{
const ColorRGBAf kClearColor = {0.19f, 0.30f, 0.47f, 1.0f};

OrbelRenderingSurface* MainSurface()
{
    DisplayConnection* display = DisplayManager::Shared().mainDisplay();
    return display ? &display->surface : nullptr;
}

class AppShellPlayerLoopDevice : public IPlayerLoopDevice
{
public:
    // The device is looked up on every call and no pointer is kept, so a replaced device is picked
    // up.
    bool IsValidState() override { return GetGfxDevice().IsValidState(); }
    bool HandleInvalidState() override { return GetGfxDevice().HandleInvalidState(); }
    bool PresentsAtEndOfFrame() override { return GetGfxDevice().PresentsAtFrameEnd(); }
    void ResetFrameStats() override { GetGfxDevice().ResetFrameStats(); }
    bool IsInsideFrame() override { return GetGfxDevice().IsInsideFrame(); }
    void BeginFrame() override { GetGfxDevice().BeginFrame(); }
    void EndFrame() override { GetGfxDevice().EndFrame(); }
    void PresentFrame() override { GetGfxDevice().PresentFrame(); }
    void FinishRendering() override
    {
        GetGfxDevice().FinishRendering();
        // A screenshot still being written is completed before the engine's objects go.
        FinishScreenshotWriter();
    }
    void SetPointerInsideScreen(bool inside) override
    {
        if (ScreenManager* screen = GetScreenManagerUnchecked())
            screen->SetCursorInsideWindow(inside);
    }
    int GetScreenWidth() override
    {
        // The screen manager's size wins. Without a manager the surface's rendering size counts,
        // so a targetW of 1024 gives 1024; with neither, the width is 0.
        if (const ScreenManager* screen = GetScreenManagerUnchecked())
            return screen->GetWidth();
        const OrbelRenderingSurface* surface = MainSurface();
        return surface ? int(surface->targetW) : 0;
    }
    int GetScreenHeight() override
    {
        if (const ScreenManager* screen = GetScreenManagerUnchecked())
            return screen->GetHeight();
        const OrbelRenderingSurface* surface = MainSurface();
        return surface ? int(surface->targetH) : 0;
    }
    bool ApplyPendingResolution() override
    {
        ScreenManager* screen = GetScreenManagerUnchecked();
        return screen != nullptr && screen->ApplyRequestedChanges();
    }
};

AppShellPlayerLoopDevice gDevice;

// The render step the engine installed (the cameras), run after the display is cleared.
PlayerLoopStepFunc gRenderCameras = nullptr;
int gLastFrameDrawCalls = 0;

void ClearMainDisplay()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The count is a difference across the clear and the cameras: 12 before and 57 after gives 45.
    // Without a device the cameras step still runs and the count is 0.
    const int before = device != nullptr ? device->GetFrameStats().drawCalls : 0;
    if (device != nullptr)
        device->ClearAllPlanes(kClearColor, 1.0f, 0);
    if (gRenderCameras != nullptr)
        gRenderCameras();
    gLastFrameDrawCalls = device != nullptr ? device->GetFrameStats().drawCalls - before : 0;
}
}

void InstallPlayerLoopDevice()
{
    SetPlayerLoopDevice(&gDevice);
    // On a repeated install the current step is already ClearMainDisplay. Saving it would make the
    // function call itself without end, so the step saved earlier is kept.
    if (GetPlayerLoopStep(kStepRenderCameras) != ClearMainDisplay)
        gRenderCameras = GetPlayerLoopStep(kStepRenderCameras);
    SetPlayerLoopStep(kStepRenderCameras, ClearMainDisplay);
}

int GetLastFrameDrawCalls()
{
    return gLastFrameDrawCalls;
}

void RemovePlayerLoopDevice()
{
    // A device or step that someone else has installed since is left in place; only this file's
    // own are taken out.
    if (GetPlayerLoopDevice() == &gDevice)
        SetPlayerLoopDevice(nullptr);
    if (GetPlayerLoopStep(kStepRenderCameras) == ClearMainDisplay)
        SetPlayerLoopStep(kStepRenderCameras, gRenderCameras);
    gRenderCameras = nullptr;
}
