/*
 * Stands in for the player's advertisement host so that tests can step it by hand: work posted to
 * the main run loop waits in a queue until AdTest_RunTurn, and pause requests are kept as text.
 * AdTest_Begin installs the host and the script event invoker, and AdTest_End takes both out
 * again, so the two belong around a test. The platform object functions need no host.
 */
#include "AdTestNatives.h"

#include "Ads/AdBanner.h"
#include "Ads/AdHost.h"
#include "Application/PlatformHandles.h"
#include "GfxDevice/ScreenManager.h"
#include "GameView/ScreenManagerIPhone.h"
#include "Mono/ScriptingInvocation.h"
#include "PlatformInput/PlatformEvents.h"
#include "PlatformInput/ScriptedInput.h"
#include "ScreenTestNatives.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

namespace
{
class AdTestHost final : public AdHost
{
public:
    AdViewBounds GetRootViewBounds() const override { return {1024, 768}; }
    void PerformOnMainRunLoop(std::function<void()> call) override { calls.push_back(std::move(call)); }
    // A space goes in only when something is there already, so pause, resume, pause reads "1 0 1".
    void SetPlayerPaused(bool paused) override { pauses += paused ? (pauses.empty() ? "1" : " 1") : (pauses.empty() ? "0" : " 0"); }
    int GetUserInterfaceIdiom() const override { return 1; }
    std::string GetSystemVersion() const override { return "7.0"; }

    std::deque<std::function<void()>> calls;
    std::string pauses;
};

AdTestHost* gAdTestHost = nullptr;

void AdTestInvokeScriptEvent(const char* className, const char* methodName)
{
    CallStaticMethodByClassName(className, methodName, nullptr);
}
} // namespace

void AdTest_Begin()
{
    delete gAdTestHost;
    gAdTestHost = new AdTestHost();
    SetAdHost(gAdTestHost);
    SetPlatformEventInvoker(AdTestInvokeScriptEvent);
    // Events still queued from before go out here, through the invoker just set, so they do not
    // turn up in the new test's first delivery.
    DeliverQueuedPlatformEvents();
    SetScreenSizeAndOrientation(1024, 768, kLandscapeLeft);
}

void AdTest_End()
{
    // The advertisement layer has to let go of the host before it is deleted below.
    SetAdHost(nullptr);
    SetPlatformEventInvoker(nullptr);
    delete gAdTestHost;
    gAdTestHost = nullptr;
    ScreenTest_Reset();
}

void AdTest_RunTurn()
{
    if (!gAdTestHost)
        return;
    // Swapping the queue out first keeps a turn finite: a call that posts another one puts it in
    // the emptied queue, where it waits for the next turn, and the deque being looped over does
    // not change.
    std::deque<std::function<void()>> now;
    now.swap(gAdTestHost->calls);
    for (auto& call : now)
        call();
}

void AdTest_DeliverFrameEvents()
{
    DeliverQueuedPlatformEvents();
}

std::string AdTest_NewestBannerMove()
{
    const OrbelADBanner* banner = GetNewestAdBanner();
    if (!banner)
        return "";
    char text[64];
    // %g drops trailing zeros, so a move to 0.5 and 1.0 reads "0.5 1".
    std::snprintf(text, sizeof text, "%g %g", banner->lastMoveFraction().x, banner->lastMoveFraction().y);
    return text;
}

int AdTest_LiveBannerCount()
{
    return GetLiveAdBannerCount();
}

std::string AdTest_Pauses()
{
    return gAdTestHost ? gAdTestHost->pauses : "";
}

std::string AdTest_Line(const std::string& line)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    // The line is parsed as part of a whole input file, hence the frame prefix and the line end.
    // The events are then delivered at once, without waiting for a frame.
    if (!ParseScriptedInput("frame 0 " + line + "\n", events, error))
        return error;
    for (const ScriptedInputEvent& e : events)
        DeliverScriptedAdEvent(e);
    return "";
}

void* PlatformObjectTest_NewError(int code, const std::string& description, bool withReason, const std::string& reason)
{
    return PlatformError::Create("OrbelTestErrorDomain", code, description.c_str(), withReason ? reason.c_str() : nullptr);
}

void* PlatformObjectTest_NewNotification(const std::string& name)
{
    return PlatformNotificationHandle::Create(name);
}

int PlatformObjectTest_RetainCount(void* object)
{
    return object ? static_cast<RetainedPlatformObject*>(object)->GetRetainCount() : 0;
}

void PlatformObjectTest_Release(void* object)
{
    if (object)
        static_cast<RetainedPlatformObject*>(object)->Release();
}
