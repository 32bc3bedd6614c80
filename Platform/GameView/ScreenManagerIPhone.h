#pragma once

#include "GfxDevice/ScreenManager.h"

// The platform's screen manager: the game view reports the layer's pixel size and orientation,
// the GL surface is rebuilt at the requested rendering size, and requested sizes are swapped to
// match the orientation. The sleep timeout drives the platform's idle timer (the window
// system's screen saver). Its state is process-wide.
class ScreenManagerIPhone : public ScreenManager
{
public:
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate) override;
    bool SetResolutionImmediate(int, int, bool, int) override { return true; }
    ScreenResolution GetCurrentResolution() const override;
    int GetSleepTimeout() const override;
    void SetSleepTimeout(int timeout) override;
    int GetWidth() const override;
    int GetHeight() const override;
    float GetDPI() const override;
    void SetRequestedOrientation(int orientation) override;
    int GetScreenOrientation() const override;
    // Prints that it must not be called; the shown orientation follows the view.
    void SetScreenOrientation(int orientation) override;
};

// Installs the subclass as the one InitScreenManager makes, and the rotation re-check.
void RegisterScreenManagerIPhone();

// From the game view: the layer's pixel size and the content's engine orientation.
void SetScreenSizeAndOrientation(unsigned width, unsigned height, int orientation);
// After a surface rebuild: the size scripts see.
void SetCurrentRenderingSize(int width, int height);
// The requested size when both its sizes are positive, else the current size.
void GetRequestedRenderingSize(int* width, int* height);
void GetSystemScreenSize(int* width, int* height);
int GetRequestedOrientation();
bool IsOrientationEnabled(int mask);
// For the main display: prints "Requesting Resolution: WxH" and requests it full screen.
void RequestResolutionFromDisplay(unsigned width, unsigned height);

// Whether the platform idle timer (screen dimming) is on.
bool IsIdleTimerEnabled();
// Back to the start-up values (for tests and a restart of the engine).
void ResetScreenManagerIPhoneState();
