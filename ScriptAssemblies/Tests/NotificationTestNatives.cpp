/*
 * Runs an Application on a stepped clock so that tests decide when time passes and which platform
 * events arrive. An event goes through the application to TestController, which posts it to the
 * notification center, where the observer in Platform counts it and notes its keys.
 * NotificationTest_Start builds a fresh platform and must come first; until then the other calls
 * do nothing and answer false, 0 or an empty string.
 */
#include "NotificationTestNatives.h"

#include "Application/Application.h"
#include "Application/NotificationCenter.h"
#include "Notifications/Notifications.h"
#include "PlatformInput/ScriptedInput.h"

#include <map>
#include <memory>

namespace
{
// Does with what the platform tells it what the application controller does.
class TestController : public ApplicationDelegate
{
public:
    void DidReceiveLocalNotification(Application&, const PlatformLocalNotification& n) override { PostReceivedLocalNotification(this, n); }
    void DidReceiveRemoteNotification(Application&, const PlatformValueRef& p) override { PostReceivedRemoteNotification(this, p); }
    void DidFailToRegisterForRemoteNotifications(Application&, const PlatformValueRef& e) override
    {
        PostFailedToRegisterForRemoteNotifications(this, e);
    }
    bool OpenURL(Application&, const PlatformValueRef& url, const PlatformValueRef& source, const PlatformValueRef& annotation) override
    {
        PostOpenURL(this, url, source, annotation);
        return true;
    }
};

// The controller and clock are declared before the application because it is constructed from
// them; members are built in this order and destroyed in reverse.
struct Platform
{
    TestController controller;
    SteppingFrameClock clock;
    Application application{controller, clock};
    std::map<std::string, int> counts;
    std::map<std::string, std::string> keys;
    // Only its address matters: it identifies this platform's registrations when they are removed.
    int observer = 0;

    Platform()
    {
        for (const char* name : {"kOrbelDidReceiveLocalNotification", "kOrbelDidReceiveRemoteNotification",
                                 "kOrbelDidFailToRegisterForRemoteNotificationsWithError", "kOrbelOnOpenURL"})
            NotificationCenter::Default().AddObserver(&observer, name, nullptr, [this](const PlatformNotification& n) {
                ++counts[n.name];
                std::string k;
                // User info may be missing or not a dictionary, which leaves the text empty. Keys
                // "a" and "b" give "a,b", and each post replaces the text of the one before it
                // under that name.
                if (n.userInfo && n.userInfo->Is(PlatformValue::kDictionary))
                    for (const PlatformValue::Entry& e : n.userInfo->entries())
                        k += (k.empty() ? "" : ",") + e.first->text();
                keys[n.name] = k;
            });
    }
    // The observers capture this object, so they must be gone before it is.
    ~Platform() { NotificationCenter::Default().RemoveObserver(&observer); }
};

std::unique_ptr<Platform> gPlatform;
}

void NotificationTest_Start()
{
    // Detached first because the scheduler may still point to the application of an earlier start,
    // which the reset of gPlatform destroys.
    LocalNotificationScheduler::Shared().Attach(nullptr);
    LocalNotificationScheduler::Shared().Reset();
    gPlatform.reset(new Platform);
    LocalNotificationScheduler::Shared().Attach(&gPlatform->application);
    gPlatform->application.EnterBackground();
    gPlatform->application.EnterForeground();
    // Cleared after the trip through background and foreground, so nothing received during it is
    // left for the test to see.
    ClearReceivedLocalNotifications();
    ClearReceivedRemoteNotifications();
}

void NotificationTest_Advance(double seconds)
{
    if (!gPlatform)
        return;
    // Seconds become whole nanoseconds, 1.5 giving 1500000000. The single turn after the clock
    // moves lets the application act on what has come due.
    gPlatform->clock.WaitUntil(gPlatform->clock.Now() + uint64_t(seconds * 1e9));
    gPlatform->application.RunOnce();
}

bool NotificationTest_Feed(const std::string& inputFile)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    // Parsing finishes before any delivery, so input that fails to parse delivers nothing.
    if (!gPlatform || !ParseScriptedInput(inputFile, events, error))
        return false;
    for (const ScriptedInputEvent& e : events)
        DeliverScriptedPlatformEvent(gPlatform->application, e);
    // The runner's thread is not the process's main thread: what it posted is delivered by the
    // run loop's next turn.
    gPlatform->application.RunOnce();
    return true;
}

int NotificationTest_PostedCount(const std::string& name)
{
    // A name that was never posted is added to the map with 0, which is the right answer for it.
    return gPlatform ? gPlatform->counts[name] : 0;
}

std::string NotificationTest_PostedKeys(const std::string& name)
{
    return gPlatform ? gPlatform->keys[name] : std::string();
}
