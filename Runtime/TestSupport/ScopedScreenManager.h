#pragma once

#include "GameView/OrbelView.h"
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

// A host for a game view without graphics: it never rebuilds a surface nor runs frames.
class NoSurfaceHost : public OrbelViewHost
{
public:
    bool IsGraphicsReady() const override { return false; }
    bool IsStarted() const override { return false; }
    int GetDesiredMSAASampleCount() const override { return 0; }
    bool GetUse32BitDisplayBuffer() const override { return true; }
    bool GetUse24BitDepthBuffer() const override { return true; }
    MainSurfaceFacts GetMainSurface() const override { return {}; }
    void RecreateMainSurface(const RenderingSurfaceParams&) override {}
    void RunUnpresentedStep() override {}
    void RunPlayerLoopStep() override {}
    void FinishRendering() override {}
};
