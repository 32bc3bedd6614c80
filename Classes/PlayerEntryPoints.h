#pragma once

#include <string>

// The player's entry points the app shell calls. Each does what the engine has today; a step
// with nothing behind it yet does nothing and reports success.

// Registers every engine class, builds the derivation table, runs the class initialise and
// post-initialise callbacks and numbers the messages. False when the engine cannot start.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
// Graphics start-up stage, after the device exists.
bool PlayerInitEngineGraphics();
void LoadFirstLevelAtStartup();

// One frame of the player. Today: with a graphics device, begins the frame, clears the back
// buffer to the clear colour, ends and presents the frame.
void PlayerLoop(bool withoutGraphics, bool renderFrame);

// 0 running, 1 paused by the player, 2 paused by the application.
int PlayerGetPauseState();
void PlayerSetPauseState(int state);

// -1 until set. Setting it tells the app shell (the frame-rate change callback).
int GetTargetFrameRate();
void SetTargetFrameRate(int fps);
typedef void (*FramerateChangeCallback)(int fps);
void SetFramerateChangeCallback(FramerateChangeCallback callback);

// The quit request of the input manager.
bool IsQuitRequested();
void RequestQuit();

// Destroys the graphics device and runs the class clean-up callbacks.
void PlayerShutdown(bool cleanupEngine, bool force);
// Runtime clean-up and the end of memory routing.
void PlayerCleanupAtExit();
