// Fuzz target for the player on a whole data folder: the input is a packed folder (mainData, the
// level and the shared-assets files, DataFolderArchive.h), unpacked into a scratch folder. Each run
// starts the engine on it as the player does without the script runtime (global managers, first
// level through the loading thread), runs a few frames of the player loop on a stepped clock,
// loads the second level, runs a few more and shuts down. The player's native classes are all
// registered and the frames are drawn on a headless OpenGL ES device, so the meshes, textures,
// materials, shaders, cameras, lights, renderers, particles and physics of an input are loaded,
// drawn and stepped. ORBEL_FUZZ_VERBOSE=1 lets the engine's console output through.
#include "DataFolderArchive.h"
#include "Audio/AudioKit.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/TempFolder.h"
#include "RegisterNativeEngineClasses.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadManager.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// The player's classes without the script host: the script runtime starts once per process and
// is not run here, so script components load as unknown classes.
void RegisterAllClasses()
{
    RegisterNativeEngineClasses();
    RegisterEngineModuleClasses();
}

namespace
{
const int kFrames = 3;
const int kScreenWidth = 480, kScreenHeight = 320;
double gNow = 0;
double SteppedClock() { return gNow; }
// The mix follows the same stepped clock, as in the headless player: each run mixes just its
// frames' sound, however long the machine takes over them.
uint64_t SteppedAudioClock(void*) { return uint64_t(gNow * 1e9); }

std::string gScratch;

void RemoveScratchFolder()
{
    for (const char* name : kDataFolderFiles)
        std::remove((gScratch + "/" + name).c_str());
    std::remove(gScratch.c_str());
}

std::string MakeScratchFolder()
{
    std::string name = TemporaryRoot() + "/orbel-fuzz-XXXXXX";
    const char* folder = mkdtemp(name.data());
    if (folder == nullptr)
    {
        std::fprintf(stderr, "DataFolderFuzzer: cannot make a scratch folder %s\n", name.c_str());
        std::abort();
    }
    gScratch = folder;
    std::atexit(RemoveScratchFolder);
    // One device for the whole process, as a player has: the runs' engines come and go on it.
    if (!StartHeadlessDevice(kScreenWidth, kScreenHeight))
    {
        std::fprintf(stderr, "DataFolderFuzzer: no headless OpenGL ES device\n");
        std::abort();
    }
    if (std::getenv("ORBEL_FUZZ_VERBOSE") == nullptr)
        SetConsoleHook([](int, const char*, va_list) { return 0; });
    SetTimeSinceStartupSource(&SteppedClock);
    AudioKit::SetDefaultClock(&SteppedAudioClock, nullptr);
    return folder;
}

void ShortSleep(double) { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

void RunFrames(int count)
{
    for (int frame = 0; frame < count; ++frame)
    {
        gNow += 1.0 / 30.0;
        PlayerLoop(false, true, nullptr);
    }
}

void RunPlayer(const std::string& folder)
{
    gNow = 0;
    InitObjectRuntime();
    if (PlayerInitEngineNoGraphics(folder, folder) && PlayerInitEngineGraphics())
    {
        // Short polls while the loading thread works, none once a level is in.
        GetPersistentManager().SetIntegrationPollInterval(0.0002);
        GetPreloadManager().SetSleepFunction(&ShortSleep);
        LoadFirstLevelAtStartup();
        GetPreloadManager().SetSleepFunction([](double) {});
        RunFrames(kFrames);
        // The second level comes from "level0" with "sharedassets1.assets".
        GetPreloadManager().SetSleepFunction(&ShortSleep);
        LoadLevelAndWait("", 1, false);
        GetPreloadManager().SetSleepFunction([](double) {});
        RunFrames(kFrames);
    }
    if (GetPersistentManagerPtr() != nullptr)
        PlayerShutdown(true, true);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    GetPlayerState() = PlayerState();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = MakeScratchFolder();
    if (UnpackDataFolder(data, size, folder))
        RunPlayer(folder);
    return 0;
}
