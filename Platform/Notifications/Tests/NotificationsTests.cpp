/*
 * Checks notification handling from payload parsing to delivery, along with the calendar and time
 * zone helpers that repeats depend on. JSON text becomes platform values, which go to the code
 * under test; results are read back from records, the received lists, a recording delegate or
 * notification center observers. The received lists, the scheduler, the device token and the
 * notification center are shared by the whole process, so tests clear them or detach from them
 * around their own work. Scheduler tests move a stepping clock and then run one application turn,
 * so due dates are reached under the test's control.
 */
#include "Notifications/Notifications.h"

#include "Application/Application.h"
#include "Application/NotificationCenter.h"
#include "Application/PlatformValueJSON.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace
{
// A text that does not parse marks the test as failed but does not stop it, so the caller still
// gets v as the parser left it.
PlatformValueRef JSON(const std::string& text)
{
    PlatformValueRef v;
    std::string error;
    EXPECT_TRUE(ParsePlatformValueJSON(text, v, error)) << error;
    return v;
}

TEST(RemoteNotificationRecordTest, ReadsThePayload)
{
    struct Case
    {
        const char* payload;
        const char* body;
        bool hasAction;
        int badge;
        const char* sound;
        std::size_t userInfoSize;   // 0: none
    };
    // Rows with missing entries show the defaults: no text, an action, badge 0, no sound. userInfo
    // holds what stands beside "aps", so the first row counts "level" and "who" and gives 2. The
    // badge 99999999999 does not fit an int and is held at 2147483647.
    const Case cases[] = {
        {R"({"aps": {"alert": "Ride again?", "badge": 2, "sound": "ding.wav"}, "level": 3, "who": "me"})", "Ride again?", true, 2, "ding.wav", 2},
        {R"({"aps": {"alert": {"body": "Hi", "show-view": false}}})", "Hi", false, 0, "", 0},
        {R"({"aps": {"alert": {"body": "Hi", "show-view": true}}})", "Hi", true, 0, "", 0},
        {R"({"aps": {}})", "", true, 0, "", 0},
        // Entries of the wrong kind leave the defaults; an "aps" that is no dictionary is ignored.
        {R"({"aps": {"alert": 5, "badge": "x", "sound": []}})", "", true, 0, "", 0},
        {R"({"aps": 7, "k": 1})", "", true, 0, "", 1},
        {R"({"aps": {"badge": 99999999999}})", "", true, 2147483647, "", 0},
        {R"([1, 2])", "", true, 0, "", 0},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed payload tells which
    // row failed.
    for (const Case& c : cases)
    {
        std::unique_ptr<RemoteNotificationRecord> r = RemoteNotificationRecord::FromPayload(JSON(c.payload));
        EXPECT_EQ(r->alertBody, c.body) << c.payload;
        EXPECT_EQ(r->hasAction, c.hasAction) << c.payload;
        EXPECT_EQ(r->badge, c.badge) << c.payload;
        EXPECT_EQ(r->soundName, c.sound) << c.payload;
        // A null userInfo counts as 0 here, so this check does not tell a missing dictionary from
        // an empty one.
        EXPECT_EQ(r->userInfo ? r->userInfo->size() : 0u, c.userInfoSize) << c.payload;
    }
    // Even a null payload gives a record to dereference, filled with defaults.
    EXPECT_EQ(RemoteNotificationRecord::FromPayload(nullptr)->alertBody, "");
}

TEST(ReceivedNotificationsTest, ListsKeepEveryReceiptUntilCleared)
{
    // The lists outlive a test, so entries left by an earlier one would spoil the counts below.
    ClearReceivedLocalNotifications();
    ClearReceivedRemoteNotifications();
    PlatformLocalNotification n;
    n.alertBody = "once";
    n.userInfo = PlatformValue::Dictionary();
    n.userInfo->Set("k", PlatformValue::Int32(1));
    // Receipts are not merged: the same notification appended twice makes two entries, unlike
    // Schedule, which replaces.
    AppendReceivedLocalNotification(n);
    AppendReceivedLocalNotification(n);
    // The list holds copies: changing the original changes neither entry.
    n.alertBody = "changed";
    n.userInfo->Set("k", PlatformValue::Int32(2));
    // ASSERT stops here on a wrong count, as the next lines dereference entry 1.
    ASSERT_EQ(GetReceivedLocalNotificationCount(), 2);
    EXPECT_EQ(*GetReceivedLocalNotification(1)->alertBody, "once");
    EXPECT_EQ(GetReceivedLocalNotification(1)->userInfo->Get("k")->integerValue(), 1);
    // With two entries, index 2 is one past the end; it answers null, as a negative index does.
    EXPECT_EQ(GetReceivedLocalNotification(2), nullptr);
    EXPECT_EQ(GetReceivedLocalNotification(-1), nullptr);

    AppendReceivedRemoteNotification(JSON(R"({"aps": {"alert": "a"}})"));
    EXPECT_EQ(GetReceivedRemoteNotificationCount(), 1);
    ClearReceivedLocalNotifications();
    ClearReceivedRemoteNotifications();
    EXPECT_EQ(GetReceivedLocalNotificationCount(), 0);
    EXPECT_EQ(GetReceivedRemoteNotificationCount(), 0);
}

TEST(RemoteRegistrationTest, FailsOnALaterTurnWithTheHostsError)
{
    // A token and an error are planted first, so that the empty values after registering prove
    // that the call cleared both.
    SetRemoteNotificationDeviceToken(PlatformValue::Data({1, 2, 3}));
    SetRemoteNotificationRegistrationError(nullptr);
    // A null error still reads as a failure, with a fixed text.
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "unknown error");

    struct Delegate : ApplicationDelegate
    {
        void DidFailToRegisterForRemoteNotifications(Application&, const PlatformValueRef& error) override
        {
            // Hands the host's error to the store that GetRemoteNotificationRegistrationError
            // reads.
            SetRemoteNotificationRegistrationError(error);
        }
    } delegate;
    SteppingFrameClock clock;
    Application app(delegate, clock);
    // The scheduler is shared while app is local to this test, so the last line detaches it before
    // app is destroyed.
    LocalNotificationScheduler::Shared().Attach(&app);
    RegisterForRemoteNotificationTypes(7);
    EXPECT_EQ(GetRemoteNotificationDeviceToken(), nullptr);
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "");
    // The failure arrives during this turn, not inside the register call, which is why the error
    // was still empty just before.
    app.RunOnce();
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "remote notifications are not available");
    // The types asked for (7) do not count as enabled after a failed registration.
    EXPECT_EQ(GetEnabledRemoteNotificationTypes(), 0);
    UnregisterForRemoteNotifications();
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "");
    LocalNotificationScheduler::Shared().Attach(nullptr);
}

// Valid indexes run from 0 to 10, and those outside give an empty string. In the other direction
// an unlisted identifier gives 0, which is also the index of "gregorian", so 0 alone does not
// prove a match.
TEST(CalendarTest, IndexesAndIdentifiers)
{
    EXPECT_STREQ(CalendarIdentifierForIndex(0), "gregorian");
    EXPECT_STREQ(CalendarIdentifierForIndex(10), "iso8601");
    EXPECT_STREQ(CalendarIdentifierForIndex(11), "");
    EXPECT_STREQ(CalendarIdentifierForIndex(-1), "");
    EXPECT_EQ(CalendarIndexForIdentifier("hebrew"), 3);
    EXPECT_EQ(CalendarIndexForIdentifier("coptic"), 0);
}

TEST(TimeZoneTest, KnowsOnlyZoneFilesOfTheZoneData)
{
    EXPECT_TRUE(IsKnownTimeZone("Europe/Paris"));
    EXPECT_TRUE(IsKnownTimeZone("UTC"));
    // A name must match a zone file exactly: a directory such as "Europe", a path that climbs or
    // starts at the root, and a trailing space are all refused.
    for (const char* bad : {"", "Nowhere/Atlantis", "../../etc/passwd", "/usr/share/zoneinfo/UTC", "Europe", "Europe/Paris ", "a;b"})
        EXPECT_FALSE(IsKnownTimeZone(bad)) << bad;
}

// Seconds since 2001 of a UTC calendar time.
double Since2001(int year, int month, int day, int hour, int minute)
{
    // Zeroing also sets the seconds and the daylight flag, which are not filled in below.
    tm t = {};
    // tm counts years from 1900 and months from 0, so October 2026 is stored as 126 and 9.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // timegm reads the fields as UTC; mktime would use the machine's own zone and make the
    // expected values depend on it.
    return double(timegm(&t) - PlatformValue::kReferenceDateUnixSeconds);
}

TEST(RepeatTest, RepeatsByCalendarUnitInTheNotificationsZone)
{
    // Paris leaves daylight time on 2026-10-25: a daily repeat at 09:00 local stays at 09:00,
    // which is 07:00 UTC before the change and 08:00 UTC after it.
    const double before = Since2001(2026, 10, 24, 7, 0);
    EXPECT_EQ(NextRepeatDate(before, kCalendarUnitDay, "Europe/Paris"), Since2001(2026, 10, 25, 8, 0));
    EXPECT_EQ(NextRepeatDate(before, kCalendarUnitDay, "UTC"), Since2001(2026, 10, 25, 7, 0));
    EXPECT_EQ(NextRepeatDate(before, kCalendarUnitHour, "Europe/Paris"), before + 3600);
    // Seven days on in UTC keeps the hour at 07:00, because UTC has no daylight change on the way.
    EXPECT_EQ(NextRepeatDate(before, kCalendarUnitWeek, "UTC"), Since2001(2026, 10, 31, 7, 0));
    // A day the target month lacks falls back to its last day: 31 January goes to 28 February, and
    // the leap day goes to 28 February a year later.
    EXPECT_EQ(NextRepeatDate(Since2001(2026, 1, 31, 12, 0), kCalendarUnitMonth, "UTC"), Since2001(2026, 2, 28, 12, 0));
    EXPECT_EQ(NextRepeatDate(Since2001(2024, 2, 29, 12, 0), kCalendarUnitYear, "UTC"), Since2001(2025, 2, 28, 12, 0));
    // An unsupported unit, or none, returns the date unchanged, so a result equal to the input
    // means there is no repeat.
    EXPECT_EQ(NextRepeatDate(before, kCalendarUnitEra, "UTC"), before);
    EXPECT_EQ(NextRepeatDate(before, 0, "UTC"), before);
}

// Gives each test an active application attached to an emptied shared scheduler, and a delegate
// that records the alert texts in order of arrival.
class SchedulerTest : public ::testing::Test
{
protected:
    struct Delegate : ApplicationDelegate
    {
        std::vector<std::string> received;
        void DidReceiveLocalNotification(Application&, const PlatformLocalNotification& n) override
        {
            // A notification without text is recorded as an empty string, so the number of entries
            // still equals the number of deliveries.
            received.push_back(n.alertBody ? *n.alertBody : "");
        }
    } delegate;
    // The delegate and the clock are declared before app because app is built with both and must
    // be destroyed before them.
    SteppingFrameClock clock;
    Application app{delegate, clock};
    LocalNotificationScheduler& scheduler = LocalNotificationScheduler::Shared();

    void SetUp() override
    {
        // Reset comes first, so nothing left by another test can reach this application.
        scheduler.Reset();
        scheduler.Attach(&app);
        app.EnterBackground();
        app.EnterForeground();   // active
    }
    void TearDown() override
    {
        scheduler.Reset();
        scheduler.Attach(nullptr);
    }
    // The argument is a time on the clock, not a step: AdvanceTo(1) and then AdvanceTo(2) moves
    // one second. The clock takes nanoseconds, so 4.9 becomes 4900000000, and the turn that
    // follows delivers what has come due.
    void AdvanceTo(double seconds)
    {
        clock.WaitUntil(uint64_t(seconds * 1e9));
        app.RunOnce();
    }
};

TEST_F(SchedulerTest, NotificationFiresOnceWhenItsDateComes)
{
    // Fire dates are built from Now() before the clock moves, so start + 5 is reached by
    // AdvanceTo(5.0).
    const double start = scheduler.Now();
    PlatformLocalNotification n;
    n.alertBody = "Your bike is ready";
    n.fireDate = start + 5;
    scheduler.Schedule(n);
    scheduler.Schedule(n);   // the same one again replaces it
    ASSERT_EQ(scheduler.Scheduled().size(), 1u);
    AdvanceTo(4.9);
    EXPECT_TRUE(delegate.received.empty());
    AdvanceTo(5.0);
    // One more turn after the due date would expose a second delivery.
    AdvanceTo(6.0);
    EXPECT_EQ(delegate.received, (std::vector<std::string>{"Your bike is ready"}));
    // A notification without a repeat leaves the schedule once it has fired.
    EXPECT_TRUE(scheduler.Scheduled().empty());
}

TEST_F(SchedulerTest, RepeatsCancelsAndPresents)
{
    const double start = scheduler.Now();
    PlatformLocalNotification every;
    every.alertBody = "tick";
    every.fireDate = start + 1;
    every.repeatInterval = kCalendarUnitSecond;
    scheduler.Schedule(every);
    PlatformLocalNotification other;
    other.alertBody = "never";
    other.fireDate = start + 2;
    scheduler.Schedule(other);
    // A copy keeps the identity of what was scheduled, so it cancels it.
    scheduler.Cancel(*scheduler.Scheduled()[1]->Copy());
    AdvanceTo(1);
    AdvanceTo(2);
    // A jump of the clock delivers one repeat, not one per missed second.
    AdvanceTo(10);
    // The ticks come at 1, 2 and 10. The third was due at start + 3 and is delivered late, once.
    EXPECT_EQ(delegate.received, (std::vector<std::string>{"tick", "tick", "tick"}));
    ASSERT_EQ(scheduler.Scheduled().size(), 1u);
    // The next date is the first whole repeat after the clock, 10 + 1, not the missed start + 4.
    EXPECT_EQ(*scheduler.Scheduled()[0]->fireDate, start + 11);

    scheduler.CancelAll();
    PlatformLocalNotification now;
    now.alertBody = "now";
    scheduler.PresentNow(now);
    // PresentNow delivers within the call; no turn of the application is needed.
    EXPECT_EQ(delegate.received.back(), "now");
    // In the background the notification is shown but the application does not receive it.
    app.EnterBackground();
    scheduler.PresentNow(now);
    // Three ticks and one "now" make 4, so the call in the background added nothing.
    EXPECT_EQ(delegate.received.size(), 4u);
}
}

namespace
{
// Does with what the platform tells it what the application controller does.
struct ControllerLikeDelegate : ApplicationDelegate
{
    void DidReceiveLocalNotification(Application&, const PlatformLocalNotification& n) override { PostReceivedLocalNotification(this, n); }
    void DidReceiveRemoteNotification(Application&, const PlatformValueRef& p) override { PostReceivedRemoteNotification(this, p); }
    bool OpenURL(Application&, const PlatformValueRef& url, const PlatformValueRef& source, const PlatformValueRef& annotation) override
    {
        PostOpenURL(this, url, source, annotation);
        return true;
    }
};

// Collects what is posted when deliveries go through the application to its delegate.
class ScriptedDeliveryTest : public ::testing::Test
{
protected:
    ControllerLikeDelegate delegate;
    SteppingFrameClock clock;
    Application app{delegate, clock};
    std::vector<PlatformNotification> posted;
    // Only the address of this is used, as the key under which the observers are added and
    // removed.
    int observer = 0;
    void SetUp() override
    {
        ClearReceivedLocalNotifications();
        ClearReceivedRemoteNotifications();
        // The observers are tied to &delegate, the sender that the delegate passes as this when it
        // posts.
        for (const char* name : {"kOrbelOnOpenURL", "kOrbelDidReceiveRemoteNotification", "kOrbelDidReceiveLocalNotification"})
            NotificationCenter::Default().AddObserver(&observer, name, &delegate,
                                                      [this](const PlatformNotification& n) { posted.push_back(n); });
    }
    // The callbacks capture this fixture, so they must be gone before it is destroyed.
    void TearDown() override { NotificationCenter::Default().RemoveObserver(&observer); }
};

TEST_F(ScriptedDeliveryTest, OpenURLPostsOnlyTheArgumentsGiven)
{
    // The empty source is left out of the dictionary instead of being stored as empty text, so
    // "url" is the only entry.
    EXPECT_TRUE(DeliverScriptedOpenURL(app, "orbel://ride?level=2", "", 3));
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0].userInfo->size(), 1u);
    EXPECT_EQ(posted[0].userInfo->Get("url")->text(), "orbel://ride?level=2");
    EXPECT_TRUE(DeliverScriptedOpenURL(app, "https://example.org/", "mail", 4));
    EXPECT_EQ(posted[1].userInfo->Get("sourceApplication")->text(), "mail");
    // These break the URL form in turn: no scheme, a scheme starting with a digit, an empty
    // scheme, nothing after the colon, and a space in the address or the scheme.
    for (const char* bad : {"no scheme", "1http://x", ":x", "http:", "http://a b", "ht tp://x"})
        EXPECT_FALSE(DeliverScriptedOpenURL(app, bad, "", 5)) << bad;
    // Still the two posts from above, so a refused URL posts nothing.
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(ScriptedDeliveryTest, PayloadsThatAreNoJSONObjectDeliverNothing)
{
    EXPECT_TRUE(DeliverScriptedRemoteNotification(app, R"({"aps": {"alert": "x"}})", 1));
    // An unclosed object, a top-level array, a top-level string and very deeply nested arrays are
    // refused.
    for (const char* bad : {"{", "[1]", "\"aps\"", "{\"a\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}"})
        EXPECT_FALSE(DeliverScriptedRemoteNotification(app, bad, 2)) << bad;
    // Only the first payload was accepted, so it accounts for the one list entry and the one post.
    EXPECT_EQ(GetReceivedRemoteNotificationCount(), 1);
    EXPECT_EQ(posted.size(), 1u);
    DeliverScriptedLocalNotification(app, "hello");
    ASSERT_EQ(GetReceivedLocalNotificationCount(), 1);
    EXPECT_EQ(*GetReceivedLocalNotification(0)->alertBody, "hello");
    // back() is used because the remote notification's post is still first in the list.
    EXPECT_EQ(posted.back().name, "kOrbelDidReceiveLocalNotification");
    EXPECT_EQ(posted.back().userInfo->Get("alertBody")->text(), "hello");
}
}
