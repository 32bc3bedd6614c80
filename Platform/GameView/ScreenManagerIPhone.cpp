/*
 * Keeps the process-wide screen sizes and orientations and serves them through the screen manager
 * interface. It tracks the size the view reports, the size requested and the size in use. A
 * resolution request just records its numbers, turned to suit the orientation; the size in use
 * changes when the view reports or when SetCurrentRenderingSize is called. The request stays
 * stored and is turned again when an orientation is set, so it survives rotation.
 */
#include "GameView/ScreenManagerIPhone.h"

#include "Application/DeviceInfo.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "GameView/Orientation.h"
#include "PlatformInput/TouchInput.h"

#include <SDL.h>

namespace
{
struct ScreenState
{
    int systemWidth = 0, systemHeight = 0;
    int currentWidth = 0, currentHeight = 0;
    // Not positive, so there is no request until RequestResolution stores one.
    int requestedWidth = -1, requestedHeight = -1;
    int surfaceOrientation = 0;
    int requestedOrientation = 0;
};
ScreenState gState;
// Kept apart from SDL's own setting, so that the timeout can be read and set while SDL video is
// not running.
bool gIdleTimerEnabled = true;

bool IsPortrait(int o) { return o == kPortrait || o == kPortraitUpsideDown; }
bool IsLandscape(int o) { return o == kLandscapeLeft || o == kLandscapeRight; }

// Swaps the requested size when its aspect disagrees with the orientation.
void MatchRequestToOrientation(int o)
{
    int& w = gState.requestedWidth;
    int& h = gState.requestedHeight;
    if (w <= 0 || h <= 0)
        return;
    // A request of 960 x 640 becomes 640 x 960 in portrait. A square request, or an orientation of
    // neither group, leaves it as it is.
    if ((IsPortrait(o) && h < w) || (IsLandscape(o) && w < h))
        std::swap(w, h);
}

// A request is applied only whole: both sizes positive.
bool HasRequestedSize()
{
    return gState.requestedWidth > 0 && gState.requestedHeight > 0;
}

ScreenManager* CreateScreenManagerIPhone()
{
    return ORBEL_NEW(ScreenManagerIPhone, kMemManager)();
}
}

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullScreen, refreshRate);
    // Auto rotation names no direction of its own, so the orientation now shown decides the shape.
    int o = gState.requestedOrientation;
    if (o == kAutoRotation)
        o = gState.surfaceOrientation;
    // Sizes that are not positive are stored too: they cancel an earlier request, and the view's
    // next report then sets the view's own size.
    gState.requestedWidth = width;
    gState.requestedHeight = height;
    if (width >= 1 && height >= 1)
        MatchRequestToOrientation(o);
}

ScreenResolution ScreenManagerIPhone::GetCurrentResolution() const
{
    return {gState.currentWidth, gState.currentHeight, 60};
}

int ScreenManagerIPhone::GetSleepTimeout() const
{
    // Just on or off is kept: a timeout of 60 reads back as 15, and -1 stands for no sleep.
    return gIdleTimerEnabled ? 15 : -1;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout)
{
    gIdleTimerEnabled = timeout != -1;
    // Without SDL's video subsystem the choice is remembered in the flag but not passed on.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (gIdleTimerEnabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

int ScreenManagerIPhone::GetWidth() const { return gState.currentWidth; }
int ScreenManagerIPhone::GetHeight() const { return gState.currentHeight; }
float ScreenManagerIPhone::GetDPI() const { return GetScreenDPI(); }

void ScreenManagerIPhone::SetRequestedOrientation(int orientation)
{
    // Stored twice: the base class has its own field, while the free functions here read gState.
    m_RequestedOrientation = orientation;
    gState.requestedOrientation = orientation;
    MatchRequestToOrientation(orientation);
}

int ScreenManagerIPhone::GetScreenOrientation() const { return gState.surfaceOrientation; }

void ScreenManagerIPhone::SetScreenOrientation(int)
{
    ConsolePrintf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void RegisterScreenManagerIPhone()
{
    SetScreenManagerFactory(CreateScreenManagerIPhone);
    SetOrientationsChangedCallback(AttemptRotationToDeviceOrientation);
}

void SetScreenSizeAndOrientation(unsigned width, unsigned height, int orientation)
{
    gState.systemWidth = int(width);
    gState.systemHeight = int(height);
    // The pixel size wins over the reported orientation: kPortrait with 960 x 640 becomes
    // kLandscapeLeft. A square size keeps the orientation as reported.
    int c = orientation;
    if (c == kPortrait && height < width)
        c = kLandscapeLeft;
    else if (c == kPortraitUpsideDown && height < width)
        c = kLandscapeRight;
    else if (c == kLandscapeLeft && width < height)
        c = kPortraitUpsideDown;
    else if (c == kLandscapeRight && width < height)
        c = kPortrait;
    gState.surfaceOrientation = c;
    // Must come before the size is chosen below: a pending 640 x 960 request is first turned to
    // 960 x 640 for a landscape view.
    MatchRequestToOrientation(c);
    SetCurrentRenderingSize(HasRequestedSize() ? gState.requestedWidth : int(width),
                            HasRequestedSize() ? gState.requestedHeight : int(height));
}

void SetCurrentRenderingSize(int width, int height)
{
    gState.currentWidth = width;
    gState.currentHeight = height;
    // Touch positions are converted to this size.
    SetTouchScreenSize(width, height);
}

void GetRequestedRenderingSize(int* width, int* height)
{
    *width = HasRequestedSize() ? gState.requestedWidth : gState.currentWidth;
    *height = HasRequestedSize() ? gState.requestedHeight : gState.currentHeight;
}

void GetSystemScreenSize(int* width, int* height)
{
    *width = gState.systemWidth;
    *height = gState.systemHeight;
}

int GetRequestedOrientation() { return gState.requestedOrientation; }

bool IsOrientationEnabled(int mask)
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    // Before a screen manager exists, no orientation counts as enabled.
    return screen && (screen->GetAutorotationMask() & mask) != 0;
}

void RequestResolutionFromDisplay(unsigned width, unsigned height)
{
    ConsolePrintf("Requesting Resolution: %ux%u\n", width, height);
    // Without a manager the line above is still printed, but the request is dropped.
    if (ScreenManager* screen = GetScreenManagerUnchecked())
        screen->RequestResolution(int(width), int(height), true, -1);
}

bool IsIdleTimerEnabled() { return gIdleTimerEnabled; }

void ResetScreenManagerIPhoneState()
{
    // The touch size is cleared along with the state because it mirrors the current size.
    gState = ScreenState();
    gIdleTimerEnabled = true;
    SetTouchScreenSize(0, 0);
}
