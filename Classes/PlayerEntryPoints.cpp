/*
 * Keeps the player's pause state, target frame rate and quit request in file-level variables, and
 * starts and stops the engine's classes. PlayerInitEngineNoGraphics registers the classes and sets
 * gEngineStarted, which PlayerShutdown tests before it runs their clean-up callbacks. Between the
 * two, PlayerLoop clears and presents one frame per call.
 */
#include "PlayerEntryPoints.h"

#include "PlayerStartup.h"

#include "Foundation/Math/Color.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/MessageHandler.h"

namespace
{
int gPauseState = 0;
int gTargetFrameRate = -1;
bool gQuitRequested = false;
bool gEngineStarted = false;
FramerateChangeCallback gFramerateChange = nullptr;
const ColorRGBAf kClearColor = {0.19f, 0.30f, 0.47f, 1.0f};
}

bool PlayerInitEngineNoGraphics(const std::string&, const std::string&)
{
    RegisterAllClasses();
    RunClassRegistrations();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    // Set last, so a shutdown before this point skips the class clean-up callbacks.
    gEngineStarted = true;
    return true;
}

bool PlayerInitEngineGraphics()
{
    return true;
}

void LoadFirstLevelAtStartup()
{
}

void PlayerLoop(bool withoutGraphics, bool renderFrame)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (withoutGraphics || !renderFrame || !device)
        return;
    device->BeginFrame();
    device->Clear(kGfxClearAll, kClearColor, 1.0f, 0);
    device->EndFrame();
    device->PresentFrame();
}

int PlayerGetPauseState() { return gPauseState; }
void PlayerSetPauseState(int state) { gPauseState = state; }

int GetTargetFrameRate() { return gTargetFrameRate; }

void SetTargetFrameRate(int fps)
{
    gTargetFrameRate = fps;
    // The rate is stored first, so a callback that reads GetTargetFrameRate gets the new value.
    // Setting an unchanged rate still notifies.
    if (gFramerateChange)
        gFramerateChange(fps);
}

void SetFramerateChangeCallback(FramerateChangeCallback callback) { gFramerateChange = callback; }

bool IsQuitRequested() { return gQuitRequested; }
void RequestQuit() { gQuitRequested = true; }

void PlayerShutdown(bool, bool)
{
    if (IsGfxDeviceCreated())
        DestroyGfxDevice();
    if (gEngineStarted)
        RunClassCleanupCallbacks();
    // Keeps a second shutdown from running the clean-up callbacks again.
    gEngineStarted = false;
}

void PlayerCleanupAtExit()
{
    PlayerRuntimeCleanup();
}
