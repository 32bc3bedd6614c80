#pragma once

#include "Application/Application.h"
#include "Application/Screen.h"
#include "GameView/OrbelView.h"
#include "DisplayManager.h"
#include "RenderingSurface.h"

#include <cstdint>
#include <vector>

class GLContext;
class GfxDevice;
class RenderPluginDelegate;

class OrbelAppController : public ApplicationDelegate, public OrbelViewHost
{
public:
    bool DidFinishLaunching(Application& application) override;
    void DidBecomeActive(Application& application) override;
    void WillResignActive(Application& application) override;
    void DidEnterBackground(Application& application) override;
    void WillEnterForeground(Application& application) override;
    void DidReceiveMemoryWarning(Application& application) override;
    void WillTerminate(Application& application) override;

    // What the platform tells the application (notifications, an address to open): each is
    // posted on the default notification centre with the controller as sender, then kept for
    // scripts.
    void DidReceiveLocalNotification(Application&, const PlatformLocalNotification& notification) override;
    void DidReceiveRemoteNotification(Application&, const PlatformValueRef& payload) override;
    void DidRegisterForRemoteNotifications(Application&, const PlatformValueRef& deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(Application&, const PlatformValueRef& error) override;
    bool OpenURL(Application&, const PlatformValueRef& url, const PlatformValueRef& sourceApplication,
                 const PlatformValueRef& annotation) override;

    // Hook for a controller of a plugin: called when graphics are ready, before the render
    // delegate hears that the main display exists; assign renderDelegate here.
    virtual void shouldAttachRenderDelegate() {}
    RenderPluginDelegate* renderDelegate() const;
    void setRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate);

    PlatformView* initOrbelView();
    void createViewHierarchy();
    void startOrbel();
    void showGameUI();

    void createDisplayLink();
    // The run loop stops servicing the link and it is deleted (the shut-down ends the process
    // from inside the run loop, so the controller's destructor does not run).
    void releaseDisplayLink();
    void repaintDisplayLink();
    void repaint();
    // The full-screen movie's frame over the main display's surface, when one is on screen.
    void drawFullScreenMovie();
    void callbackGfxInited();
    void callbackPresent();
    void callbackFramerateChange(int fps);

    PlatformView* orbelView() const { return _orbelView; }
    Application* application() const { return m_Application; }
    OrbelView& gameView() { return m_GameView; }

    // The game view's side of the app shell.
    bool IsGraphicsReady() const override;
    bool IsStarted() const override;
    int GetDesiredMSAASampleCount() const override;
    bool GetUse32BitDisplayBuffer() const override;
    bool GetUse24BitDepthBuffer() const override;
    MainSurfaceFacts GetMainSurface() const override;
    void RecreateMainSurface(const RenderingSurfaceParams& params) override;
    void RunUnpresentedStep() override;
    void RunPlayerLoopStep() override;
    void FinishRendering() override;
    DisplayConnection* mainDisplay() const { return _mainDisplay; }
    DisplayLink* displayLink() const { return _displayLink; }

    // Frames shown and the real time from the first to the last.
    int presentedFrames() const { return m_Presented; }
    double secondsPerFrame() const;

    ~OrbelAppController() override;

private:
    PlatformView* _orbelView = nullptr;
    OrbelView m_GameView{*this};
    DisplayLink* _displayLink = nullptr;
    PlatformWindow* _window = nullptr;
    PlatformView* _rootView = nullptr;
    DisplayConnection* _mainDisplay = nullptr;
    Application* m_Application = nullptr;
    int m_Presented = 0;
    uint64_t m_FirstPresent = 0;
    uint64_t m_LastPresent = 0;
    uint64_t m_FirstPresentClock = 0;   // the run loop's clock at the first present

    // Whether the run has lasted the given seconds by the end of the frame presented at now.
    bool RunTimeReached(uint64_t now, double seconds) const;
};

// The controller the application was started with (null before).
OrbelAppController* GetAppController();
void SetAppController(OrbelAppController* controller);

// App-shell flags (main thread).
struct AppShellState
{
    bool started = false;
    bool resigned = false;
    bool presentSuppressed = false;
    bool graphicsReady = false;
};
AppShellState& GetAppShellState();

void NotifyGfxInited();
void NotifyPresent();
void NotifyFramerateChange(int fps);
