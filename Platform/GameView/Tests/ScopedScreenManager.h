#pragma once

#include "GameView/ScreenManagerIPhone.h"
#include "PlatformInput/TouchInput.h"

// The platform's screen manager as the global one, from a clean state, for one test.
struct ScopedScreenManager
{
    ScopedScreenManager()
    {
        ResetScreenManagerIPhoneState();
        RegisterScreenManagerIPhone();
        InitScreenManager();
    }
    ~ScopedScreenManager()
    {
        ReleaseScreenManager();
        ResetScreenManagerIPhoneState();
        SetTouchGameView(nullptr);
    }
};
