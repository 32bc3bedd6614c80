#include "OrbelAppController.h"

#include "AppEntryPoints.h"
#include "Player/PlayerStartup.h"
#include "PlayerOptions.h"

#include "GLContext/GLContext.h"
#include "PlatformInput/MotionSensors.h"
#include "GameView/RenderPluginDelegate.h"
#include "Notifications/Notifications.h"
#include "Keyboard/Keyboard.h"
#include "Ads/AdHost.h"
#include "Social/LocalSocialService.h"
#include "Video/FullScreenMovie.h"
#include "Video/VideoHost.h"
#include "GameView/SplashScreen.h"
#include "Player/LevelLoading.h"
#include "GameView/WindowInput.h"
#include "Application/DeviceInfo.h"
#include "PlatformInput/ScriptMessageQueue.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderSurface.h"
#include "GfxDevice/DisplayInterface.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GameView/ScreenManagerIPhone.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "PlatformInput/PlatformEvents.h"
#include "ObjectModel/PlayerSettings.h"

#include "Camera/Screenshot.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"
#include "Images/Image.h"

#include "GfxDevice/GLES/GLESIncludes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
OrbelAppController* gController = nullptr;
AppShellState gState;
PlatformView gMainView;
// The device turned since the last frame (its orientation notification arrived).
bool gDeviceTurned = false;

void OnDeviceOrientationChanged(int)
{
    gDeviceTurned = true;
}

// The platform's fatal assertion.
void ShellAssert(bool condition, const char* message)
{
    if (condition)
        return;
    ConsolePrintf("%s\n", message);
    std::abort();
}
}

OrbelAppController* GetAppController() { return gController; }
void SetAppController(OrbelAppController* controller) { gController = controller; }
AppShellState& GetAppShellState() { return gState; }

void NotifyGfxInited()
{
    if (gController)
        gController->callbackGfxInited();
}

void NotifyPresent()
{
    if (gController)
        gController->callbackPresent();
}

void NotifyFramerateChange(int fps)
{
    if (gController)
        gController->callbackFramerateChange(fps);
}

// ---- life cycle

OrbelAppController::~OrbelAppController()
{
    delete _displayLink;
    if (gController == this)
        gController = nullptr;
}

PlatformView* OrbelAppController::initOrbelView()
{
    const PlatformScreen& screen = DisplayManager::Shared().mainDisplay()->screen;
    gMainView.width = screen.width;
    gMainView.height = screen.height;
    gMainView.contentScale = screen.scale;
    gMainView.autoresizingMask = 18;   // flexible width and height
    _orbelView = &gMainView;
    m_GameView.initWithFrame(float(screen.width), float(screen.height), screen.scale);
    return _orbelView;
}

void OrbelAppController::createViewHierarchy()
{
    ShellAssert(_orbelView != nullptr, "_orbelView should be inited at this point");
    ShellAssert(_window != nullptr, "_window should be inited at this point");
    _rootView = _orbelView;
    _window->keyAndVisible = true;
    // The launch image until the first frame, with the loading indicator the bundle asks for.
    SetBundleInfo(LoadBundleInfo(GetPlayerOptions().dataFolder));
    const PlatformScreen& screen = DisplayManager::Shared().mainDisplay()->screen;
    LaunchScreenFacts facts;
    facts.systemAtLeast7 = CompareVersionStrings(GetSystemVersion(), "7.0") >= 0;
    facts.screenHeight = float(screen.height);
    facts.screenScale = screen.scale;
    CreateSplashScreen(facts, GetPlayerOptions().dataFolder, screen.width > screen.height ? 3 : 1);
    PlatformValueRef style = GetBundleInfo()->Get("Orbel_LoadingActivityIndicatorStyle");
    ShowActivityIndicator(style && style->Is(PlatformValue::kNumber) ? int(style->integerValue()) : -1);
}

namespace
{
// The on-screen keyboard's view of the app shell: the game view's bounds, the main surface's
// size, the application's run loop, and the window's text input.
class AppKeyboardHost : public KeyboardHost
{
public:
    explicit AppKeyboardHost(OrbelAppController& controller) : m_Controller(controller) {}
    KeyboardViewFacts GetKeyboardViewFacts() const override
    {
        KeyboardViewFacts facts;
        OrientableView& bounds = m_Controller.gameView().bounds();
        facts.viewW = bounds.width;
        facts.viewH = bounds.height;
        const MainSurfaceFacts surface = m_Controller.GetMainSurface();
        facts.targetW = surface.targetW;
        facts.targetH = surface.targetH;
        facts.screenDPI = GetScreenDPI();
        return facts;
    }
    void PerformOnMainRunLoop(std::function<void()> call) override
    {
        if (Application* application = m_Controller.application())
            application->PerformAfterDelay(std::move(call));
    }
    void KeyboardFocusChanged(bool focused) override
    {
        if (GetPlayerOptions().window)
            SetWindowTextInput(focused);
    }

private:
    OrbelAppController& m_Controller;
};

// The advertisements' view of the app shell: the game view is the root view, ads pause the player.
class AppAdHost : public AdHost
{
public:
    explicit AppAdHost(OrbelAppController& controller) : m_Controller(controller) {}
    AdViewBounds GetRootViewBounds() const override
    {
        OrientableView& bounds = m_Controller.gameView().bounds();
        return {bounds.width, bounds.height};
    }
    void PerformOnMainRunLoop(std::function<void()> call) override
    {
        if (Application* application = m_Controller.application())
            application->PerformAfterDelay(std::move(call));
    }
    void SetPlayerPaused(bool paused) override { AppSetPaused(paused); }
    void UpdateOrientationFromRootController() override { m_Controller.gameView().applyRequestedOrientation(); }
    int GetUserInterfaceIdiom() const override { return ::GetUserInterfaceIdiom(); }
    std::string GetSystemVersion() const override { return ::GetSystemVersion(); }

private:
    OrbelAppController& m_Controller;
};

// The movies' view of the app shell: the application's run loop and clock; movies pause the
// player. There is no status bar to show or hide.
class AppVideoHost : public VideoHost
{
public:
    explicit AppVideoHost(OrbelAppController& controller) : m_Controller(controller) {}
    void PerformOnMainRunLoop(std::function<void()> call) override
    {
        if (Application* application = m_Controller.application())
            application->PerformAfterDelay(std::move(call));
    }
    uint64_t GetClockNanoseconds() override
    {
        Application* application = m_Controller.application();
        return application ? application->GetClock().Now() : 0;
    }
    void SetPlayerPaused(bool paused) override { AppSetPaused(paused); }

private:
    OrbelAppController& m_Controller;
};

// Whether a platform view covers the paused game: an advertisement or a full-screen movie.
bool IsGameCoveredByPlatformView()
{
    return IsGameCoveredByAdvertisement() || IsFullScreenMoviePlaying();
}
} // namespace

bool OrbelAppController::DidFinishLaunching(Application& application)
{
    std::puts("-> applicationDidFinishLaunching()");
    m_Application = &application;
    static AppKeyboardHost keyboardHost(*this);
    SetKeyboardHost(&keyboardHost);
    static AppAdHost adHost(*this);
    SetAdHost(&adHost);
    static AppVideoHost videoHost(*this);
    SetVideoHost(&videoHost);
    KeyboardDelegate::Initialize();
    SetLevelReplaceHook(HideKeyboardForLevelLoad);
    LocalNotificationScheduler::Shared().Attach(&application);
    // Game Center answers and screens reach the main thread through the run loop.
    AttachSocialServiceToRunLoop(application);
    // A notification the application was launched for is kept like one received later.
    const LaunchOptions& launch = application.GetLaunchOptions();
    if (launch.localNotification)
        AppendReceivedLocalNotification(*launch.localNotification);
    if (launch.remoteNotification)
        AppendReceivedRemoteNotification(launch.remoteNotification);
    BeginDeviceOrientationNotifications();
    SetDeviceOrientationObserver(OnDeviceOrientationChanged);
    DisplayManager& displays = DisplayManager::Shared();
    SetMainDisplayViewFactory([]() -> PlatformView* { return gController ? gController->initOrbelView() : nullptr; });
    displays.Initialize(GetPlayerOptions().window);
    _mainDisplay = displays.mainDisplay();
    _mainDisplay->createView(true, false);
    _window = &_mainDisplay->window;
    createViewHierarchy();
    AppInitPlayerNoGraphics(GetPlayerOptions().dataFolder);
    return true;
}

void OrbelAppController::DidBecomeActive(Application& application)
{
    std::puts("-> applicationDidBecomeActive()");
    if (!gState.started)
        application.PerformAfterDelay([this] { startOrbel(); });
    else if (gState.resigned)
        AppSetPaused(false);
    gState.resigned = false;
}

void OrbelAppController::startOrbel()
{
    AppInitPlayerGraphics();
    DisplayManager::Shared().updateDisplayListInOrbel();
    AppLoadFirstLevel();
    showGameUI();
    createDisplayLink();
}

void OrbelAppController::showGameUI()
{
    HideActivityIndicator();
    HideSplashScreen();
    _window->subviews.push_back(_rootView);
    gState.started = true;
    gState.presentSuppressed = true;
    AppPlayerLoopStep();
    gState.presentSuppressed = false;
    repaint();
}

void OrbelAppController::WillResignActive(Application&)
{
    std::puts("-> applicationWillResignActive()");
    // Scripts hear of the coming pause in a frame run now.
    QueueScriptMessage("2. Player", "OnApplicationWillPause", "");
    AppPlayerLoopStep();
    repaintDisplayLink();
    if (gState.started)
    {
        AppSetPaused(true);
        StopFullScreenMovie();
    }
    gState.resigned = true;
}

void OrbelAppController::DidEnterBackground(Application&)
{
    std::puts("-> applicationDidEnterBackground()");
}

void OrbelAppController::WillEnterForeground(Application&)
{
    std::puts("-> applicationWillEnterForeground()");
}

void OrbelAppController::DidReceiveMemoryWarning(Application&)
{
    std::puts("WARNING -> applicationDidReceiveMemoryWarning()");
}

void OrbelAppController::WillTerminate(Application&)
{
    std::puts("-> applicationWillTerminate()");
    AppExit(0);
}

// ---- what the platform tells the application

RenderPluginDelegate* OrbelAppController::renderDelegate() const
{
    return GetAppRenderDelegate();
}

void OrbelAppController::setRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate)
{
    SetAppRenderDelegate(std::move(delegate));
}

void OrbelAppController::DidReceiveLocalNotification(Application&, const PlatformLocalNotification& notification)
{
    PostReceivedLocalNotification(this, notification);
}

void OrbelAppController::DidReceiveRemoteNotification(Application&, const PlatformValueRef& payload)
{
    PostReceivedRemoteNotification(this, payload);
}

void OrbelAppController::DidRegisterForRemoteNotifications(Application&, const PlatformValueRef& deviceToken)
{
    PostRegisteredForRemoteNotifications(this, deviceToken);
}

void OrbelAppController::DidFailToRegisterForRemoteNotifications(Application&, const PlatformValueRef& error)
{
    PostFailedToRegisterForRemoteNotifications(this, error);
}

bool OrbelAppController::OpenURL(Application&, const PlatformValueRef& url, const PlatformValueRef& sourceApplication,
                                 const PlatformValueRef& annotation)
{
    PostOpenURL(this, url, sourceApplication, annotation);
    return true;
}

// ---- frames

void OrbelAppController::createDisplayLink()
{
    const int interval = FrameIntervalForTargetFrameRate(GetTargetFrameRate());
    ShellAssert(interval >= 1, "animationFrameInterval >= 1");
    _displayLink = new DisplayLink([this] { repaintDisplayLink(); });
    _displayLink->SetFrameInterval(interval);
    m_Application->AddDisplayLink(_displayLink);
}

void OrbelAppController::releaseDisplayLink()
{
    if (_displayLink == nullptr)
        return;
    m_Application->RemoveDisplayLink(_displayLink);
    delete _displayLink;
    _displayLink = nullptr;
}

void OrbelAppController::callbackFramerateChange(int fps)
{
    // A target below 1 means 30 per second here as at creation, not every refresh.
    if (_displayLink)
        _displayLink->SetFrameInterval(FrameIntervalForTargetFrameRate(fps));
}

void OrbelAppController::repaintDisplayLink()
{
    if (gState.resigned)
        return;
    repaint();
    DisplayManager::Shared().presentAllButMain();
}

void OrbelAppController::repaint()
{
    if (_mainDisplay->surface.context)
        MakeGLContextCurrent(_mainDisplay->surface.context);
    // A script's orientation request reaches the views at the start of the next frame, then
    // the surface follows the view size and the requested rendering size.
    m_GameView.applyRequestedOrientation();
    if (gDeviceTurned)
    {
        gDeviceTurned = false;
        m_GameView.followDeviceOrientation(GetDeviceOrientation());
    }
    m_GameView.recreateGLESSurfaceIfNeeded();
    // The platform's movies move on to this refresh (a movie may end here).
    ServiceMoviePlayback();
    AppProcessInput();
    const int presented = m_Presented;
    AppPlayerLoopStep();
    // While a platform view covers the paused game the screen shows it: the refresh counts as a
    // presented frame, so the run's frame and time limits still end it.
    if (m_Presented == presented && IsGameCoveredByPlatformView())
    {
        drawFullScreenMovie();
        callbackPresent();
        if (IsQuitRequested())
            AppExit(0);
    }
}

void OrbelAppController::drawFullScreenMovie()
{
    OrbelRenderingSurface& surface = _mainDisplay->surface;
    if (!surface.context)
        return;
    // The movie's GL runs outside the device: a clear the device still holds of the back buffer
    // is made before the movie draws over it, and the device's cached GL state (the framebuffer
    // bound here among it) is forgotten after.
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device)
        device->BeforeOutsideGL();
    glBindFramebuffer(GL_FRAMEBUFFER, surface.msaaFB ? surface.msaaFB : surface.targetFB ? surface.targetFB : surface.systemFB);
    DrawFullScreenMovie(int(surface.targetW), int(surface.targetH));
    if (device)
        device->AfterOutsideGL();
}

namespace
{
// The screenshot of the nth presented frame: the --screenshot path with "-n" before its extension.
std::string FrameScreenshotPath(const std::string& path, int frame)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const size_t at = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
    return path.substr(0, at) + "-" + std::to_string(frame) + path.substr(at);
}
} // namespace

void OrbelAppController::callbackPresent()
{
    if (gState.presentSuppressed || gState.resigned)
        return;
    // With listed screenshot frames only those frames are read back, each into a file of its own;
    // else every frame is, as the last one is the screenshot.
    const PlayerOptions& shots = GetPlayerOptions();
    const int frame = m_Presented + 1;
    const bool listed = std::find(shots.screenshotFrames.begin(), shots.screenshotFrames.end(), frame) != shots.screenshotFrames.end();
    OrbelRenderingSurface& surface = _mainDisplay->surface;
    surface.screenshotPending = !shots.screenshotPath.empty() && (shots.screenshotFrames.empty() || listed);
    _mainDisplay->present();
    if (listed && surface.lastFrame != nullptr)
    {
        const std::string path = FrameScreenshotPath(shots.screenshotPath, frame);
        const int width = surface.lastFrame->GetWidth(), height = surface.lastFrame->GetHeight();
        StartScreenshotWriter(path, surface.lastFrame);
        surface.lastFrame = nullptr;
        if (FinishScreenshotWriter())
            std::printf("Screenshot written: %s (%dx%d)\n", path.c_str(), width, height);
    }
    m_LastPresent = GetTicks();
    const uint64_t now = m_Application->GetClock().Now();
    if (m_Presented++ == 0)
    {
        m_FirstPresent = m_LastPresent;
        m_FirstPresentClock = now;
    }
    const PlayerOptions& options = GetPlayerOptions();
    if ((options.frames > 0 && m_Presented >= options.frames) ||
        (options.seconds > 0 && RunTimeReached(now, options.seconds)))
        RequestQuit();
}

bool OrbelAppController::RunTimeReached(uint64_t now, double seconds) const
{
    // Each presented frame stands for one frame interval of the run loop's clock (the stepped
    // game clock headless, real time in a window), counted from the first presented frame: the
    // run ends with the frame whose interval reaches the time asked for.
    const int interval = _displayLink ? _displayLink->GetFrameInterval() : FrameIntervalForTargetFrameRate(GetTargetFrameRate());
    const double frameSeconds = double(interval) / DisplayLink::kRefreshRate;
    const double covered = double(now - m_FirstPresentClock) * 1e-9 + frameSeconds;
    // The clock counts whole nanoseconds, so a frame's end may fall a fraction short.
    return covered >= seconds - 1e-6;
}

void OrbelAppController::callbackGfxInited()
{
    // The extension flags were read when the device's surface was made.
    OrbelRenderingSurface& surface = _mainDisplay->surface;
    gState.graphicsReady = true;
    shouldAttachRenderDelegate();
    // Sent directly: without a render delegate nobody hears it.
    if (RenderPluginDelegate* delegate = GetAppRenderDelegate())
        delegate->mainDisplayInited(&surface);
    m_GameView.recreateGLESSurface();
    surface.allowScreenshot = true;
    glViewport(0, 0, GLsizei(surface.targetW), GLsizei(surface.targetH));
}

double OrbelAppController::secondsPerFrame() const
{
    if (m_Presented < 2)
        return 0.0;
    return double(m_LastPresent - m_FirstPresent) * 1e-9 / double(m_Presented - 1);
}

// ---- the game view's host

bool OrbelAppController::IsGraphicsReady() const { return gState.graphicsReady; }
bool OrbelAppController::IsStarted() const { return gState.started; }

int OrbelAppController::GetDesiredMSAASampleCount() const
{
    return ::GetDesiredMSAASampleCount(GetPlayerOptions().msaaSamples);
}

bool OrbelAppController::GetUse32BitDisplayBuffer() const
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return !settings || settings->use32BitDisplayBuffer;
}

bool OrbelAppController::GetUse24BitDepthBuffer() const
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return !settings || settings->use24BitDepthBuffer;
}

MainSurfaceFacts OrbelAppController::GetMainSurface() const
{
    const OrbelRenderingSurface& s = _mainDisplay->surface;
    MainSurfaceFacts facts;
    facts.use32bitColor = s.use32bitColor;
    facts.use24bitDepth = s.use24bitDepth;
    facts.targetW = s.targetW;
    facts.targetH = s.targetH;
    facts.systemW = s.systemW;
    facts.systemH = s.systemH;
    facts.msaaSamples = s.msaaSamples;
    facts.multisampleAvailable = GetGLESExtensionFlags().multisample;
    return facts;
}

void OrbelAppController::RecreateMainSurface(const RenderingSurfaceParams& params)
{
    OrbelRenderingSurface& surface = _mainDisplay->surface;
    if (!surface.context || !MakeGLContextCurrent(surface.context))
        return;
    // The system framebuffer follows the view's pixel size; the rendering size may differ.
    int systemW = 0, systemH = 0;
    GetSystemScreenSize(&systemW, &systemH);
    if (systemW > 0 && systemH > 0 && !ResizeGLContext(surface.context, systemW, systemH))
        ErrorStringMsg("GL: the surface could not be resized to %dx%d; it stays %dx%d", systemW, systemH,
                       GetGLContextWidth(surface.context), GetGLContextHeight(surface.context));
    surface.systemFB = GetGLContextBackBuffer(surface.context);
    surface.systemW = unsigned(GetGLContextWidth(surface.context));
    surface.systemH = unsigned(GetGLContextHeight(surface.context));
    surface.targetW = params.renderW > 0 ? unsigned(params.renderW) : surface.systemW;
    surface.targetH = params.renderH > 0 ? unsigned(params.renderH) : surface.systemH;
    surface.msaaSamples = params.msaaSamples;
    surface.use32bitColor = params.use32bitColor;
    surface.use24bitDepth = params.use24bitDepth;
    CreateRenderingSurface(surface);
    // The device renders into the rebuilt buffers from now on.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        RegisterRenderingSurface(surface, *device);
        device->InvalidateState();
    }
    glViewport(0, 0, GLsizei(surface.targetW), GLsizei(surface.targetH));
}

void OrbelAppController::RunUnpresentedStep()
{
    gState.presentSuppressed = true;
    AppPlayerLoopStep();
    FinishRendering();
    gState.presentSuppressed = false;
}

void OrbelAppController::RunPlayerLoopStep()
{
    AppPlayerLoopStep();
}

void OrbelAppController::FinishRendering()
{
    if (_mainDisplay->surface.context)
        glFinish();
}
