#pragma once
// The test host's screen and display, as the player's app shell would set them up: a 960 x 640
// landscape screen behind the platform's screen manager, one display over it, and optionally a
// headless graphics device at an exact OpenGL ES level.

// Starts the screen (and the device when apiLevel is 2 or 3); false when the device could not be
// made at that level.
bool StartTestScreen(int apiLevel);
// Hands the scripts the display list (once the engine assembly is loaded).
void PublishTestDisplays();
void StopTestScreen();

int ScreenTest_RequestedWidth();
int ScreenTest_RequestedHeight();
int ScreenTest_FullscreenRequest();
void ScreenTest_Reset();
void ScreenTest_SetSize(int width, int height);
void* ScreenTest_DisplayHandle();
int ScreenTest_DeviceLevel();
