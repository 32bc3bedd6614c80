#pragma once

#include <string>

class GfxDevice;
struct GfxFrameRecord;

// The app shell's steps of the player, called by the application controller.

// Records the main thread, the memory manager and the command line. Answers 1.
int ParseCommandLine(int argc, char** argv);

// Data paths (the folder made absolute against the working directory), script runtime, engine
// stages without graphics. A failure prints its line and ends the process with exit code 1.
void AppInitPlayerNoGraphics(const std::string& dataFolder);
// Graphics device and the graphics start-up stage; failures end the process with code 1.
void AppInitPlayerGraphics();
void AppLoadFirstLevel();
// One player-loop step unless paused; a quit request ends the process with exit code 0.
void AppPlayerLoopStep();
void AppProcessInput();
void AppSetPaused(bool paused);
void AppShutdown();

// The quit request of the input manager (a script's Application.Quit sets it).
bool IsQuitRequested();
void RequestQuit();
// Player-loop steps run so far.
int GetPlayerLoopStepCount();

GfxDevice* CreatePlatformGfxDevice();
bool IsRenderingAPISupported(int apiLevel);
void AppPresentFrame();
// The statistics of the last frame the device presented.
const GfxFrameRecord& GetLastFrameRecord();
int GetDesiredMSAASampleCount(int defaultCount);

// Records the run's input into the file at the path, written when the run ends; false with the
// reason when the path cannot be written.
bool BeginInputRecording(const std::string& path, std::string& error);

// Called once before the process ends through a quit request or termination: the run's report.
typedef void (*AppFinishRunFunc)();
void SetAppFinishRun(AppFinishRunFunc finish);
// Report, shut-down, then exit with the code.
[[noreturn]] void AppExit(int code);
