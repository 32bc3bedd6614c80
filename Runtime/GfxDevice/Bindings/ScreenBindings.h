#pragma once
// The screen as scripts see it: every call acts on the global screen manager. Before the manager
// exists (or after it is gone) the queries answer zeros and the requests change nothing.
// Only the generated bindings include this header.
#include "GfxDevice/ScreenManager.h"

#include <vector>

inline std::vector<ScreenResolution> ScriptScreen_GetResolutions()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen ? screen->GetResolutions() : std::vector<ScreenResolution>();
}

inline ScreenResolution ScriptScreen_GetCurrentResolution()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen ? screen->GetCurrentResolution() : ScreenResolution{0, 0, 0};
}

// Sizes of 0 or below are stored as asked; the platform applies only positive sizes.
inline void ScriptScreen_SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate)
{
    if (ScreenManager* screen = GetScreenManagerUnchecked())
        screen->RequestResolution(width, height, fullScreen, preferredRefreshRate);
}

inline bool ScriptScreen_GetShowCursor()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen ? screen->GetShowCursor() : true;
}

inline void ScriptScreen_SetShowCursor(bool show)
{
    if (ScreenManager* screen = GetScreenManagerUnchecked())
        screen->SetShowCursor(show);
}

inline bool ScriptScreen_GetLockCursor()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen && screen->GetLockCursor();
}

inline void ScriptScreen_SetLockCursor(bool lock)
{
    if (ScreenManager* screen = GetScreenManagerUnchecked())
        screen->SetLockCursor(lock);
}

inline int ScriptScreen_GetWidth()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen ? screen->GetWidth() : 0;
}

inline int ScriptScreen_GetHeight()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen ? screen->GetHeight() : 0;
}

inline float ScriptScreen_GetDPI()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen ? screen->GetDPI() : 0.0f;
}

inline bool ScriptScreen_GetFullScreen()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen && screen->IsFullScreen();
}

// Asking for the current state leaves no request behind.
inline void ScriptScreen_SetFullScreen(bool fullScreen)
{
    ScreenManager* screen = GetScreenManagerUnchecked();
    if (screen && screen->IsFullScreen() != fullScreen)
        screen->SetFullscreenRequest(fullScreen);
}

inline bool ScriptScreen_GetAutorotate(int mask)
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen && (screen->GetAutorotationMask() & mask) != 0;
}

inline void ScriptScreen_SetAutorotate(int mask, bool enabled)
{
    if (ScreenManager* screen = GetScreenManagerUnchecked())
        screen->SetAutorotation(mask, enabled);
}

inline int ScriptScreen_GetOrientation()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen ? screen->GetScreenOrientation() : 0;
}

// Codes outside 1 to 5 reach the manager unchanged.
inline void ScriptScreen_SetOrientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerUnchecked())
        screen->SetRequestedOrientation(orientation);
}

inline int ScriptScreen_GetSleepTimeout()
{
    const ScreenManager* screen = GetScreenManagerUnchecked();
    return screen ? screen->GetSleepTimeout() : -1;
}

inline void ScriptScreen_SetSleepTimeout(int timeout)
{
    if (ScreenManager* screen = GetScreenManagerUnchecked())
        screen->SetSleepTimeout(timeout);
}
