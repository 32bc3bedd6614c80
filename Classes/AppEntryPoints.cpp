#include "AppEntryPoints.h"

#include "OrbelAppController.h"
#include "PlayerEntryPoints.h"
#include "PlayerOptions.h"
#include "PlayerStartup.h"

#include "Application/DeviceInfo.h"
#include "GLContext/GLContext.h"
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Mono/MonoRuntime.h"
#include "ObjectModel/ClassRegistry.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/CommandLine.h"

#include "GfxDevice/GLES/GLESIncludes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
PlayerOptions gOptions;
AppFinishRunFunc gFinishRun = nullptr;

// Test-only: ORBEL_TEST_FAIL_STAGE names the start-up stage that must fail ("engine",
// "gfxdevice" or "gfx"), so the failure paths can be run.
bool ForcedFailure(const char* stage)
{
    const char* forced = std::getenv("ORBEL_TEST_FAIL_STAGE");
    return forced && std::strcmp(forced, stage) == 0;
}

[[noreturn]] void FailStartup(const char* reason)
{
    ConsolePrintf("   %s\n", reason);
    std::fflush(stdout);
    std::exit(1);
}

void PresentToScreen(const GfxFrameRecord&)
{
    AppPresentFrame();
}

int PhysicalMemoryForCaps()
{
    const int64_t megabytes = QueryPhysicalMemoryMB();
    return megabytes > INT32_MAX ? INT32_MAX : int(megabytes);
}

const char* QueryGLExtensions()
{
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}
}

const PlayerOptions& GetPlayerOptions() { return gOptions; }
void SetPlayerOptions(const PlayerOptions& options) { gOptions = options; }

int ParseCommandLine(int argc, char** argv)
{
    PlayerEarlyInit();
    SetupArgv(argc, argv);
    return 1;
}

void AppInitPlayerNoGraphics(const std::string& dataFolder)
{
    const std::string managedFolder = dataFolder + "/Managed";
    SetDataFolder(dataFolder);
    SetDocumentsFolder(GetDocumentsFolderPath());
    SetCachesFolder(GetCachesFolderPath());
    if (!StartScriptingRuntime(dataFolder))
        FailStartup("mono intialization failed");
    if (ForcedFailure("engine") || !PlayerInitEngineNoGraphics(dataFolder, dataFolder))
        FailStartup("engine intialization failed");
    std::printf("Classes registered: %d\n", GetRegisteredClassCount());
}

void AppInitPlayerGraphics()
{
    SetCreateGfxDeviceForContext(CreatePlatformGfxDevice);
    if (ForcedFailure("gfxdevice") || !InitializeGfxDevice())
        FailStartup("gfx device intialization failed");
    NotifyGfxInited();
    if (ForcedFailure("gfx") || !PlayerInitEngineGraphics())
        FailStartup("gfx intialization failed");
}

void AppLoadFirstLevel()
{
    LoadFirstLevelAtStartup();
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->BeginFrameStats();
}

void AppPlayerLoopStep()
{
    if (PlayerGetPauseState() != 0)
        return;
    PlayerLoop(false, true);
    if (IsQuitRequested())
        AppExit(0);
}

void AppProcessInput()
{
    if (PlayerGetPauseState() != 0)
        return;
    // Touch and motion input are not fed yet.
}

void AppSetPaused(bool paused)
{
    PlayerSetPauseState(paused ? 2 : 0);
}

void AppShutdown()
{
    PlayerShutdown(true, true);
    DisplayManager::Shared().Release();
    PlayerCleanupAtExit();
}

bool IsRenderingAPISupported(int apiLevel)
{
    if (apiLevel == 3)
        return gOptions.apiLevel >= 3;
    return apiLevel == 2;
}

int GetDesiredMSAASampleCount(int defaultCount)
{
    return ClampMSAASampleCount(defaultCount);
}

GfxDevice* CreatePlatformGfxDevice()
{
    DisplayConnection* display = DisplayManager::Shared().mainDisplay();
    const PlatformView* view = GetAppController() ? GetAppController()->orbelView() : nullptr;
    const int width = view ? view->PixelWidth() : display->screen.width;
    const int height = view ? view->PixelHeight() : display->screen.height;
    if (!display->createContext(gOptions.window, width, height))
        return nullptr;
    OrbelRenderingSurface& surface = display->surface;
    SetGLFunctionLookup(LookupGLContextProc);
    SetGLExtensionStringQuery(QueryGLExtensions);
    SetPhysicalMemoryQuery(PhysicalMemoryForCaps);
    // The device takes the framebuffer it renders into when it is made.
    InitGLESExtensions(surface.apiLevel);
    surface.msaaSamples = GetDesiredMSAASampleCount(gOptions.msaaSamples);
    const unsigned framebuffer = CreateRenderingSurface(surface);
    SetGLESBackBuffer(framebuffer, int(surface.targetW), int(surface.targetH));
    SetPresentFrameToScreen(PresentToScreen);
    if (surface.apiLevel != 2 && surface.apiLevel != 3)
        return nullptr;
    return CreateGfxDeviceForAPILevel(surface.apiLevel);
}

void AppPresentFrame()
{
    NotifyPresent();
}

void SetAppFinishRun(AppFinishRunFunc finish)
{
    gFinishRun = finish;
}

void AppExit(int code)
{
    if (gFinishRun)
    {
        AppFinishRunFunc finish = gFinishRun;
        gFinishRun = nullptr;
        finish();
    }
    AppShutdown();
    std::fflush(stdout);
    std::exit(code);
}
