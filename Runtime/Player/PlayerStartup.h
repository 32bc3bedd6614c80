#pragma once
#include <string>

// The engine's start-up stages, pause states, quit request and shutdown, called by the app
// shell on the main thread in this order: PlayerInitEngineNoGraphics, PlayerInitEngineGraphics,
// LoadFirstLevelAtStartup, frames of PlayerLoop, PlayerShutdown. A stage that fails prints one
// line to the console and answers false.

// Every engine class's callbacks entered in the class registry; defined by the executable.
void RegisterAllClasses();

// dataFolder holds "mainData"; applicationFolder is the folder of the application.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
void RegisterBuiltinResourceFiles(const std::string& applicationFolder);
// The line the last failing stage printed; empty while none has failed.
const std::string& GetStartupFailureLine();
bool InitializeEngine();
bool PlayerInitEngineGraphics();
// The work runs once per process.
bool InitializeEngineGraphics();
// Settles the level managers, loads the first level from "mainData" (with
// "sharedassets0.assets") to completion and restarts the clock at 0.
void LoadFirstLevelAtStartup();

// Pause states: 0 running, 1 paused, 2 paused for the background or shutdown.
enum { kPlayerRunning = 0, kPlayerPaused = 1, kPlayerPausedForBackground = 2 };
void PlayerSetPauseState(int state);
int PlayerGetPauseState();

bool PlayerGetRunInBackground();
void PlayerSetRunInBackground(bool value);
int GetTargetFrameRate();
// Stores the value and tells the app shell's listener (it sets the display link's interval).
void SetTargetFrameRate(int value);
typedef void (*TargetFrameRateListener)(int value);
void SetTargetFrameRateListener(TargetFrameRateListener listener);

// True when the player may quit; scripts may cancel an unforced quit. Once granted, later calls
// answer true at once until the shut-down has run.
bool PlayerRequestQuit(bool force);
// The app shell passes (true, true).
bool PlayerShutdown(bool cleanupEngine, bool force);
// Shuts the script runtime down after the engine's clean-up; the app shell installs it, as the
// runtime lives above this module.
typedef void (*ScriptRuntimeCleanup)();
void SetScriptRuntimeCleanup(ScriptRuntimeCleanup cleanup);
// The app shell's hardware report: sent once the graphics work, before the global managers
// load; its request released at shutdown.
typedef void (*HardwareStatisticsHook)();
void SetHardwareStatisticsHooks(HardwareStatisticsHook send, HardwareStatisticsHook release);
void CleanupEngine();
void DestroyAllObjects();
