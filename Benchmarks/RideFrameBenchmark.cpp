// One frame of a ride on the game's Level01, started through the player's own stages on the game's
// data folder with its script assemblies and run headless on a stepped clock of 1/60 s a frame:
// the rider's behaviours, the level's other scripts, one physics step and the loop's own work,
// with the pedal held. Beside it the loop benchmark's idle frame (PlayerLoopBenchmark, the demo's
// level without scripts) gives the ratio of a ride frame to the loop's own cost.
// And the load of a level of the fifth world (Level45: the longest rows, the most obstacles, its
// ground built from its outlines at load) beside the load of Level01, the game's demo level, each
// a single load through the loading thread that replaces the scene, with its scripts' Awake and
// Start in the frame it opens.
#include "RegisterNativeEngineClasses.h"

#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "Mono/MonoRuntime.h"
#include "Mono/MonoScript.h"
#include "Mono/NativeEntries.h"
#include "Mono/ScriptingExceptions.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadManager.h"
#include "Preferences/PlayerPrefs.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

extern const NativeEntry kRideBenchmarkNativeEntries[];
extern const size_t kRideBenchmarkNativeEntriesCount;

// The player's classes: the native engine's and the script host's.
void RegisterAllClasses()
{
    RegisterNativeEngineClasses();
    RegisterScriptHostClasses();
    RegisterEngineModuleClasses();
}

namespace
{
const double kFrameSeconds = 1.0 / 60.0;
double gSteppedNow = 10.0;

double SteppedClock()
{
    return gSteppedNow;
}

// The engine started on the game folder, Level01 loaded; once per process.
bool StartGame()
{
    static const bool started = [] {
        const std::string data = ORBEL_GAME_DATA_DIR;
        const std::string managed = data + "/Managed";
        InitObjectRuntime();
        if (!InitializeMonoRuntime({managed}, managed))
            return false;
        RegisterNativeEntries(kRideBenchmarkNativeEntries, kRideBenchmarkNativeEntriesCount);
        SetScriptingBaseFolder(data);
        // The game keeps its crash count in the preferences.
        SetPlayerPrefsInterface(&GetPlayerPrefsStore());
        // As in the player, the loading thread joins the script runtime: the level's behaviours
        // keep the references they store.
        SetPreloadThreadScriptingHooks(&AttachThreadToScriptRuntime, &DetachThreadFromScriptRuntime);
        SetTimeSinceStartupSource(&SteppedClock);
        if (!PlayerInitEngineNoGraphics(data, data + "/..") || !PlayerInitEngineGraphics())
            return false;
        // The game starts at its menu; the ride's level is opened by name.
        LoadFirstLevelAtStartup();
        if (!LoadLevelAndWait("Level01", -1, false))
            return false;
        return true;
    }();
    return started;
}

void Frame()
{
    gSteppedNow += kFrameSeconds;
    benchmark::DoNotOptimize(PlayerLoop(false, true, nullptr));
}

void BM_RideFrame(benchmark::State& state)
{
    if (!StartGame())
    {
        state.SkipWithError("the player did not start on the game data");
        return;
    }
    // The pedal (space) held: the rider launches within a few frames and rides.
    InputManager& input = GetInputManager();
    input.SetKeyState(KeyCodeFromName("space"), true);
    for (int i = 0; i < 30; ++i)
        Frame();
    for (auto _ : state)
        Frame();
    state.SetLabel("per frame");
}
// Level01's rider, slow off the start, stalls about 2.5 s after its launch: the 100 measured frames
// (0.5 s to 2.2 s) stay within the ride.
BENCHMARK(BM_RideFrame)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_LoadLevel(benchmark::State& state, const char* level)
{
    if (!StartGame())
    {
        state.SkipWithError("the player did not start on the game data");
        return;
    }
    GetInputManager().SetKeyState(KeyCodeFromName("space"), false);
    for (auto _ : state)
    {
        if (!LoadLevelAndWait(level, -1, false))
        {
            state.SkipWithError("the level did not load");
            return;
        }
        // The frame the level opens in: its behaviours' Awake and Start.
        Frame();
    }
    state.SetLabel(level);
}
BENCHMARK_CAPTURE(BM_LoadLevel, Level45, "Level45")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, Level01, "Level01")->Iterations(20)->Unit(benchmark::kMillisecond);
} // namespace
