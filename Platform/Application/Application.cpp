/*
 * Turns the main run loop and drives the delegate through its life cycle. Run launches and
 * activates, then repeats RunOnce, whose turn goes from deferred calls to window events, queued
 * notifications and sources, and ends by waiting for the earliest display link. A termination
 * request only raises a flag, which the loop checks between steps. The clock is passed in, so the
 * same loop runs on real or stepped time.
 */
#include "Application.h"

#include "Application/NotificationCenter.h"

#include "Foundation/Math/Ticks.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

namespace
{
class RealFrameClock : public FrameClock
{
public:
    uint64_t Now() override { return GetTicks(); }
    void WaitUntil(uint64_t time) override
    {
        const uint64_t now = Now();
        // The difference below is unsigned, so a time already past must leave here or it would
        // wrap into an enormous wait.
        if (time <= now)
            return;
        const uint64_t wait = time - now;
        timespec ts{time_t(wait / 1000000000ull), long(wait % 1000000000ull)};
        // A signal can end the sleep early. That does no harm, because Service checks the time
        // again and leaves the link for a later turn.
        nanosleep(&ts, nullptr);
    }
};
}

FrameClock& GetRealFrameClock()
{
    static RealFrameClock clock;
    return clock;
}

int FrameIntervalForTargetFrameRate(int fps)
{
    if (fps < 1)
        fps = 30;
    // With fps held between 1 and 60 the division is never by zero: 0 becomes 30 and gives 2, 100
    // becomes 60 and gives 1.
    if (fps > DisplayLink::kRefreshRate)
        fps = DisplayLink::kRefreshRate;
    const int interval = int(double(DisplayLink::kRefreshRate) / double(fps));
    return interval < 1 ? 1 : interval;
}

uint64_t DisplayLink::NextFireTime() const
{
    // Counted from the start rather than from the last call, so rounding does not build up:
    // refreshes 1, 2 and 3 fall at 16666666, 33333333 and 50000000 ns.
    return m_Start + RefreshTime(m_Refresh + m_FrameInterval);
}

bool DisplayLink::Service(uint64_t now)
{
    if (!m_Started)
        Start(now);
    if (now < NextFireTime())
        return false;
    // Refreshes missed while the target was busy are dropped, not caught up.
    // The last refresh at or before now, on the same rounded times NextFireTime uses.
    uint64_t elapsed = (now - m_Start) * kRefreshRate / 1000000000ull;
    // The division can come out one short: at 16666666 ns it gives 0 although refresh 1 is due.
    // Left at 0, the link would fire again for the same refresh.
    while (m_Start + RefreshTime(elapsed + 1) <= now)
        ++elapsed;
    // Rounded down to a multiple of the interval to keep the cadence: with interval 2 and 5
    // refreshes elapsed it stores 4, so the next call is due at 6.
    m_Refresh = elapsed - elapsed % m_FrameInterval;
    m_Target();
    return true;
}

void Application::PerformAfterDelay(std::function<void()> call)
{
    m_Deferred.push_back(std::move(call));
}

void Application::AddDisplayLink(DisplayLink* link)
{
    // Restarting here puts the first call one full interval after the link is added.
    link->Start(m_Clock.Now());
    m_Links.push_back(link);
}

void Application::RemoveDisplayLink(DisplayLink* link)
{
    m_Links.erase(std::remove(m_Links.begin(), m_Links.end(), link), m_Links.end());
    if (m_Links.empty())
        std::vector<DisplayLink*>().swap(m_Links);
}

bool Application::RunOnce()
{
    std::vector<std::function<void()>> deferred;
    // Swapped out first, so a call that defers another one does not grow the list being walked;
    // the new call waits for the next turn.
    deferred.swap(m_Deferred);
    for (std::function<void()>& call : deferred)
        call();
    if (m_EventPump)
        m_EventPump(*this);
    NotificationCenter::Default().DeliverQueued();
    for (std::size_t i = 0; i < m_Sources.size(); ++i)
        m_Sources[i](*this);
    // Leaves before the frame wait when a call, an event or a source asked to terminate.
    if (m_TerminateRequested)
        return false;
    if (m_Links.empty())
        return !m_Deferred.empty();
    uint64_t next = m_Links[0]->NextFireTime();
    for (DisplayLink* link : m_Links)
        next = link->NextFireTime() < next ? link->NextFireTime() : next;
    m_Clock.WaitUntil(next);
    // One reading serves the whole pass, so the links are judged against the same time.
    const uint64_t now = m_Clock.Now();
    // Indexed with the size read again on each pass, because a target may add or remove links.
    for (std::size_t i = 0; i < m_Links.size() && !m_TerminateRequested; ++i)
        m_Links[i]->Service(now);
    return true;
}

void Application::EnterBackground()
{
    if (m_Background)
        return;
    // Skipped when the application was not active, so a resign is reported only after an
    // activation.
    if (m_Active)
    {
        m_Active = false;
        m_Delegate.WillResignActive(*this);
        Posted(kApplicationWillResignActiveNotification);
    }
    m_Background = true;
    m_Delegate.DidEnterBackground(*this);
    Posted(kApplicationDidEnterBackgroundNotification);
}

void Application::EnterForeground()
{
    if (!m_Background)
        return;
    m_Background = false;
    m_Delegate.WillEnterForeground(*this);
    Posted(kApplicationWillEnterForegroundNotification);
    m_Active = true;
    m_Delegate.DidBecomeActive(*this);
    Posted(kApplicationDidBecomeActiveNotification);
}

int Application::Run()
{
    if (!m_Delegate.DidFinishLaunching(*this))
        return 1;
    Posted(kApplicationDidFinishLaunchingNotification);
    m_Active = true;
    m_Delegate.DidBecomeActive(*this);
    Posted(kApplicationDidBecomeActiveNotification);
    while (!m_TerminateRequested && RunOnce())
    {
    }
    // Does nothing if the window is already minimised, so the background callbacks are not
    // delivered twice before termination.
    EnterBackground();
    m_Delegate.WillTerminate(*this);
    Posted(kApplicationWillTerminateNotification);
    return 0;
}

void Application::Posted(const char* name)
{
    NotificationCenter::Default().Post(name, this);
}

void Application::ReceiveLocalNotification(const PlatformLocalNotification& notification)
{
    m_Delegate.DidReceiveLocalNotification(*this, notification);
}

void Application::ReceiveRemoteNotification(const PlatformValueRef& payload)
{
    m_Delegate.DidReceiveRemoteNotification(*this, payload);
}

void Application::RegisteredForRemoteNotifications(const PlatformValueRef& deviceToken)
{
    m_Delegate.DidRegisterForRemoteNotifications(*this, deviceToken);
}

void Application::FailedToRegisterForRemoteNotifications(const PlatformValueRef& error)
{
    m_Delegate.DidFailToRegisterForRemoteNotifications(*this, error);
}

bool Application::OpenURL(const PlatformValueRef& url, const PlatformValueRef& sourceApplication, const PlatformValueRef& annotation)
{
    return m_Delegate.OpenURL(*this, url, sourceApplication, annotation);
}

namespace
{
WindowEventHandler gWindowEventHandler = nullptr;
}

void SetWindowEventHandler(WindowEventHandler handler)
{
    gWindowEventHandler = handler;
}

void PumpWindowEvents(Application& application)
{
    // Without SDL's video subsystem there is no window queue to poll, as in a headless run.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
            application.RequestTerminate();
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            application.EnterBackground();
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESTORED)
            application.EnterForeground();
        else if (gWindowEventHandler)
            gWindowEventHandler(&event);
    }
}
