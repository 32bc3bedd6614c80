/*
 * Covers notification delivery, the life cycle listeners built on it, the JSON reader and the
 * typed values it makes. The center tests use a fixture with its own NotificationCenter, whose
 * handlers append "who:name" to a list, so one comparison checks both who heard a post and in
 * which order. The life cycle test has to use the process-wide default center instead, because the
 * Application posts there, and so it counts observers relative to what was already registered.
 */
#include "Application/Application.h"
#include "Application/DeviceInfo.h"
#include "Application/NotificationCenter.h"
#include "Application/PlatformValueJSON.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <thread>
#include <vector>

namespace
{
class NotificationCenterTest : public ::testing::Test
{
protected:
    NotificationCenter center;
    std::vector<std::string> heard;
    // The handler captures the fixture and writes to its list, so it must not be called after the
    // test ends.
    NotificationCenter::Handler Record(const std::string& who)
    {
        return [this, who](const PlatformNotification& n) { heard.push_back(who + ":" + n.name); };
    }
};

TEST_F(NotificationCenterTest, DeliversByNameAndSender)
{
    // Only the addresses matter: they identify observers and senders, and the numbers are never
    // read.
    int a = 0, b = 0;
    center.AddObserver(&a, "ping", nullptr, Record("any"));
    // With &b as sender this handler hears only what b posts; the null sender above hears
    // everyone.
    center.AddObserver(&b, "ping", &b, Record("fromB"));
    center.AddObserver(&b, "pong", nullptr, Record("pong"));
    center.Post("ping", &a);
    center.Post("ping", &b);
    center.Post("other");
    // The post from b reaches "any" before "fromB", the order in which they were added.
    EXPECT_EQ(heard, (std::vector<std::string>{"any:ping", "any:ping", "fromB:ping"}));

    heard.clear();
    // Removing by name leaves b's "pong" registration, which the next posts prove; removal without
    // a name, further down, drops whatever the observer still has.
    center.RemoveObserver(&b, "ping");
    center.Post("ping", &b);
    center.Post("pong");
    EXPECT_EQ(heard, (std::vector<std::string>{"any:ping", "pong:pong"}));
    center.RemoveObserver(&a);
    center.RemoveObserver(&b);
    EXPECT_EQ(center.ObserverCount(), 0u);
}

TEST_F(NotificationCenterTest, HandlerRemovingALaterObserverStopsItsDelivery)
{
    int first = 0, second = 0;
    // The handler changes the observer list while the center is going through it. The second
    // observer's turn has not come yet, so its removal must take effect within the same post.
    center.AddObserver(&first, "n", nullptr, [&](const PlatformNotification&) {
        heard.push_back("first");
        center.RemoveObserver(&second);
        center.AddObserver(&first, "n", nullptr, Record("added"));
    });
    center.AddObserver(&second, "n", nullptr, Record("second"));
    center.Post("n");
    // The observer added during delivery hears only the next post.
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(NotificationCenterTest, PostFromAnotherThreadWaitsForTheMainThread)
{
    int who = 0;
    center.AddObserver(&who, "bg", nullptr, Record("main"));
    // join makes sure the post has returned, so the empty list shows that it was queued and not
    // merely late.
    std::thread([&] { center.Post("bg", nullptr, PlatformValue::String("x")); }).join();
    EXPECT_TRUE(heard.empty());
    // This thread hands out what other threads posted; until then nothing is heard.
    center.DeliverQueued();
    EXPECT_EQ(heard, (std::vector<std::string>{"main:bg"}));
}

// A listener with only some of the handlers, counting what it receives.
class PartialListener : public LifeCycleListener
{
public:
    explicit PartialListener(unsigned handlers) : m_Handlers(handlers) {}
    // The mask decides which handlers AddAppLifecycleObserver registers, although this class
    // overrides all six.
    unsigned LifeCycleHandlers() const override { return m_Handlers; }
    void didFinishLaunching(const PlatformNotification&) override { got.push_back("launch"); }
    void didBecomeActive(const PlatformNotification&) override { got.push_back("active"); }
    void willResignActive(const PlatformNotification&) override { got.push_back("resign"); }
    void didEnterBackground(const PlatformNotification&) override { got.push_back("background"); }
    void willEnterForeground(const PlatformNotification&) override { got.push_back("foreground"); }
    void willTerminate(const PlatformNotification&) override { got.push_back("terminate"); }
    // The default center outlives the listener, and a registration left behind would call into a
    // destroyed object.
    ~PartialListener() override { NotificationCenter::Default().RemoveObserver(this); }
    std::vector<std::string> got;

private:
    unsigned m_Handlers;
};

class QuitAfterLaunch : public ApplicationDelegate
{
public:
    bool DidFinishLaunching(Application& app) override
    {
        // Queued at launch but run after the first activation, which is why "active" comes before
        // the first "resign" in the lists below.
        app.PerformAfterDelay([&app] {
            app.EnterBackground();
            app.EnterForeground();
            app.RequestTerminate();
        });
        return true;
    }
};

TEST(LifeCycleObserverTest, ListenerReceivesExactlyTheHandlersItHas)
{
    NotificationCenter& center = NotificationCenter::Default();
    const std::size_t before = center.ObserverCount();
    PartialListener two(LifeCycleListener::kWillResignActive | LifeCycleListener::kDidBecomeActive);
    // Every bit is set, yet only six handlers exist, so this adds six registrations; with two for
    // the first listener and none for the last, the count grows by 8.
    PartialListener all(~0u);
    PartialListener none(0);
    AddAppLifecycleObserver(&two);
    AddAppLifecycleObserver(&all);
    AddAppLifecycleObserver(&none);
    EXPECT_EQ(center.ObserverCount(), before + 2 + 6);

    QuitAfterLaunch delegate;
    SteppingFrameClock clock;
    Application app(delegate, clock);
    EXPECT_EQ(app.Run(), 0);
    // The round trip to the background gives one resign and one active, and termination resigns
    // once more.
    EXPECT_EQ(two.got, (std::vector<std::string>{"active", "resign", "active", "resign"}));
    EXPECT_EQ(all.got, (std::vector<std::string>{"launch", "active", "resign", "background", "foreground", "active",
                                                 "resign", "background", "terminate"}));
    EXPECT_TRUE(none.got.empty());
}

TEST(PlatformValueJSONTest, ReadsValuesOfEveryKind)
{
    PlatformValueRef v;
    std::string error;
    ASSERT_TRUE(ParsePlatformValueJSON(R"( {"aps": {"alert": "hi \u00e9\ud83d\ude00", "badge": 3},
        "big": 9007199254740993, "f": -1.5e2, "ok": true, "gone": null, "list": [1, null, "x"]} )",
                                       v, error))
        << error;
    ASSERT_TRUE(v->Is(PlatformValue::kDictionary));
    // Six members were written and five remain.
    EXPECT_EQ(v->size(), 5u);   // the null member is left out
    EXPECT_EQ(v->Get("aps")->Get("alert")->text(), "hi \xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(v->Get("big")->typeCode(), "q");
    // This is 2^53 + 1, which a double cannot hold, so the test fails if integers ever pass
    // through one.
    EXPECT_EQ(v->Get("big")->integerValue(), 9007199254740993LL);
    EXPECT_EQ(v->Get("f")->typeCode(), "d");
    EXPECT_EQ(v->Get("f")->doubleValue(), -150.0);
    EXPECT_EQ(v->Get("ok")->typeCode(), "c");
    EXPECT_EQ(v->Get("list")->size(), 2u);
}

TEST(PlatformValueJSONTest, RefusesBadInputWithAReason)
{
    // 33 brackets are one level too many, while the 32 of ok are just allowed.
    const std::string deep = std::string(kMaxJSONDepth + 1, '[') + std::string(kMaxJSONDepth + 1, ']');
    const std::string ok = std::string(kMaxJSONDepth, '[') + std::string(kMaxJSONDepth, ']');
    // The two quotes bring the text to 65538 bytes, past the limit of 65536.
    const std::string huge = "\"" + std::string(kMaxJSONBytes, 'a') + "\"";
    struct Case
    {
        std::string text;
        const char* reason;
    };
    // Each reason is a fragment searched for in the message, so the byte offsets are not tested.
    const Case cases[] = {
        {"", "the text ends"}, {"{", "member name"}, {"{\"a\" 1}", "':'"}, {"[1,]", "unexpected character"},
        {"[1 2]", "','"}, {"\"abc", "unterminated"}, {"\"\\ud800\"", "surrogate"}, {"\"a\nb\"", "control"},
        {"tru", "unknown word"}, {"1e999", "out of range"}, {"01", "after the value"}, {"{} {}", "after the value"},
        {"null", "null"}, {deep, "nested too deeply"}, {huge, "longer than"},
    };
    for (const Case& c : cases)
    {
        // Starts out non-null, so the null check below proves that a refusal clears it.
        PlatformValueRef v = PlatformValue::String("left");
        std::string error;
        EXPECT_FALSE(ParsePlatformValueJSON(c.text, v, error)) << c.text.substr(0, 40);
        EXPECT_EQ(v, nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 40) << " -> " << error;
    }
    PlatformValueRef v;
    std::string error;
    EXPECT_TRUE(ParsePlatformValueJSON(ok, v, error)) << error;
}

TEST(PlatformValueTest, SixtyFourBitIntegersKeepEveryBit)
{
    // 2^40 + 7 does not fit 32 bits, so a narrower step in storing or copying would lose the upper
    // part.
    const int64_t big = (int64_t(1) << 40) + 7;
    PlatformValueRef n = PlatformValue::Int64(big);
    EXPECT_EQ(n->integerValue(), big);
    EXPECT_EQ(n->DeepCopy()->integerValue(), big);
    // Integer reads of other numbers truncate and saturate.
    EXPECT_EQ(PlatformValue::Double(-2.7)->integerValue(), -2);
    // 1e300 is far beyond 64 bits and stops at the largest integer, its negative at the smallest;
    // NaN reads as 0.
    EXPECT_EQ(PlatformValue::Double(1e300)->integerValue(), INT64_MAX);
    EXPECT_EQ(PlatformValue::Number("l", -1e300)->integerValue(), INT64_MIN);
    EXPECT_EQ(PlatformValue::Double(std::nan(""))->integerValue(), 0);
}

TEST(DeviceInfoTest, VersionsCompareNumberByNumber)
{
    // As text "4.10" would sort before "4.9"; as numbers 10 is more than 9.
    EXPECT_GT(CompareVersionStrings("4.10", "4.9"), 0);
    // Missing parts count as 0, so "4" equals "4.0" and the empty string equals "0.0".
    EXPECT_EQ(CompareVersionStrings("4.0", "4"), 0);
    EXPECT_LT(CompareVersionStrings("3.19.2", "4.0"), 0);
    EXPECT_GT(CompareVersionStrings("6.1.0-13-amd64", "4.0"), 0);
    EXPECT_EQ(CompareVersionStrings("", "0.0"), 0);
}
}
