#pragma once

// The graphics device and the main display as the player loop reaches them, installed once the
// device exists and removed before it is destroyed. The render step clears the main display to
// the player's clear colour, then runs the cameras' step the engine installed.
void InstallPlayerLoopDevice();
void RemovePlayerLoopDevice();
// The draw calls of the last frame's render step.
int GetLastFrameDrawCalls();
