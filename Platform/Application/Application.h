#pragma once

#include "Application/PlatformValue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The layer standing in for the phone's application framework: an application object that
// delivers the life-cycle callbacks in the platform's order, a main run loop that runs
// deferred calls and display links, and a frame clock behind the display link.

class Application;
class PlatformLocalNotification;

// What the application was launched for: a notification the user answered, when there was one.
struct LaunchOptions
{
    std::shared_ptr<const PlatformLocalNotification> localNotification;
    PlatformValueRef remoteNotification;   // the payload dictionary
};

// Life-cycle callbacks, in the order the application delivers them:
// launch -> active <-> (resign -> background -> foreground -> active) ... -> resign ->
// background -> terminate.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool DidFinishLaunching(Application&) { return true; }
    virtual void DidBecomeActive(Application&) {}
    virtual void WillResignActive(Application&) {}
    virtual void DidEnterBackground(Application&) {}
    virtual void WillEnterForeground(Application&) {}
    virtual void DidReceiveMemoryWarning(Application&) {}
    virtual void WillTerminate(Application&) {}

    // What the platform tells the application while it runs: notifications received, the
    // outcome of a registration for remote notifications, and an address it is asked to open.
    virtual void DidReceiveLocalNotification(Application&, const PlatformLocalNotification&) {}
    virtual void DidReceiveRemoteNotification(Application&, const PlatformValueRef& /*payload*/) {}
    virtual void DidRegisterForRemoteNotifications(Application&, const PlatformValueRef& /*deviceToken*/) {}
    virtual void DidFailToRegisterForRemoteNotifications(Application&, const PlatformValueRef& /*error*/) {}
    // Null arguments are absent; answers whether the address was handled.
    virtual bool OpenURL(Application&, const PlatformValueRef& /*url*/, const PlatformValueRef& /*sourceApplication*/,
                         const PlatformValueRef& /*annotation*/)
    {
        return false;
    }
};

// Time source of the run loop, in nanoseconds. The real clock waits; the stepping clock
// jumps to the time waited for, so headless runs and tests never sleep.
class FrameClock
{
public:
    virtual ~FrameClock() = default;
    virtual uint64_t Now() = 0;
    virtual void WaitUntil(uint64_t time) = 0;
};
FrameClock& GetRealFrameClock();

// The run loop steps it on the main thread; other threads (the mixer's and the camera's clocks
// in a headless run) read it meanwhile, so the time is an atomic.
class SteppingFrameClock : public FrameClock
{
public:
    uint64_t Now() override { return m_Now.load(std::memory_order_relaxed); }
    void WaitUntil(uint64_t time) override
    {
        if (time > m_Now.load(std::memory_order_relaxed))
            m_Now.store(time, std::memory_order_relaxed);
    }

private:
    std::atomic<uint64_t> m_Now{0};
};

// Calls its target once every frameInterval refreshes of the display (60 per second).
class DisplayLink
{
public:
    static const int kRefreshRate = 60;

    explicit DisplayLink(std::function<void()> target) : m_Target(std::move(target)) {}

    void SetFrameInterval(int interval) { m_FrameInterval = interval < 1 ? 1 : interval; }
    int GetFrameInterval() const { return m_FrameInterval; }
    uint64_t GetRefreshCount() const { return m_Refresh; }

    // Time of the next refresh on which the target runs, measured from the link's start.
    uint64_t NextFireTime() const;
    // Runs the target when the clock has reached the next fire time; answers whether it ran.
    bool Service(uint64_t now);
    void Start(uint64_t now) { m_Start = now; m_Refresh = 0; m_Started = true; }

private:
    static uint64_t RefreshTime(uint64_t refresh) { return refresh * 1000000000ull / kRefreshRate; }

    std::function<void()> m_Target;
    int m_FrameInterval = 1;
    uint64_t m_Start = 0;
    uint64_t m_Refresh = 0;
    bool m_Started = false;
};

// Refreshes per frame for a target frame rate: a target below 1 means 30 per second, above
// 60 every refresh; otherwise the whole number of refreshes that fits (45 -> 1, 25 -> 2).
// The same rule holds when the display link is made and when the target changes later.
int FrameIntervalForTargetFrameRate(int fps);

// The application object and its main run loop (main thread only). After each life-cycle
// callback of the delegate the default notification centre posts the matching notification
// (NotificationCenter.h), with the application as sender.
class Application
{
public:
    Application(ApplicationDelegate& delegate, FrameClock& clock) : m_Delegate(delegate), m_Clock(clock) {}

    // Launch, first activation, then run-loop turns until termination is requested;
    // answers 0, or 1 when launching failed.
    int Run();

    // Deferred call: runs on a later run-loop turn (delay 0: the next turn).
    void PerformAfterDelay(std::function<void()> call);
    // The run loop services the link from the next turn on; the application does not own it.
    void AddDisplayLink(DisplayLink* link);
    void RemoveDisplayLink(DisplayLink* link);

    // One turn: deferred calls, platform events, then the display link's next refresh.
    // False when nothing is left to run (no deferred call and no display link).
    bool RunOnce();

    // Ends the run after the current turn: resign, background, terminate.
    void RequestTerminate() { m_TerminateRequested = true; }
    bool IsTerminateRequested() const { return m_TerminateRequested; }

    // The user leaves the application and comes back (window minimised or restored).
    void EnterBackground();
    void EnterForeground();
    bool IsActive() const { return m_Active; }

    // Hook polled on each turn for the window system's events.
    void SetEventPump(std::function<void(Application&)> pump) { m_EventPump = std::move(pump); }
    // A source the run loop services on each turn after the events (timers of platform
    // services); it stays for the application's life.
    void AddRunLoopSource(std::function<void(Application&)> source) { m_Sources.push_back(std::move(source)); }

    // Set before Run: what the delegate finds at launch.
    void SetLaunchOptions(LaunchOptions options) { m_LaunchOptions = std::move(options); }
    const LaunchOptions& GetLaunchOptions() const { return m_LaunchOptions; }

    // The platform's deliveries to the delegate (main thread).
    void ReceiveLocalNotification(const PlatformLocalNotification& notification);
    void ReceiveRemoteNotification(const PlatformValueRef& payload);
    void RegisteredForRemoteNotifications(const PlatformValueRef& deviceToken);
    void FailedToRegisterForRemoteNotifications(const PlatformValueRef& error);
    bool OpenURL(const PlatformValueRef& url, const PlatformValueRef& sourceApplication, const PlatformValueRef& annotation);
    ApplicationDelegate& GetDelegate() { return m_Delegate; }

    FrameClock& GetClock() { return m_Clock; }

private:
    ApplicationDelegate& m_Delegate;
    FrameClock& m_Clock;
    std::vector<std::function<void()>> m_Deferred;
    std::vector<DisplayLink*> m_Links;
    std::function<void(Application&)> m_EventPump;
    std::vector<std::function<void(Application&)>> m_Sources;
    LaunchOptions m_LaunchOptions;
    bool m_TerminateRequested = false;
    bool m_Active = false;
    bool m_Background = false;

    void Posted(const char* name);
};

// Window-system events of an SDL window (quit, minimise, restore) turned into application
// requests, every other event to the window event handler; does nothing when no window is open.
void PumpWindowEvents(Application& application);
// Receives each other event (an SDL_Event) between two run-loop turns' frames.
typedef void (*WindowEventHandler)(const void* sdlEvent);
void SetWindowEventHandler(WindowEventHandler handler);
