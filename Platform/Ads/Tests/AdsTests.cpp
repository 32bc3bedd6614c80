/*
 * Drives banners, full-screen advertisements, their script natives and the scripted 'ad' lines
 * against a host that the test steers. The AdsTest fixture installs a TestAdHost and an event
 * recorder. Its tests mostly create objects through the natives, run the deferred loads with
 * RunTurn, play the user with Line, and read the outcome from the list of pauses, the fired events
 * and the captured log. The lists of live objects are global and 'ad' lines act on the newest one,
 * so each test destroys what it created.
 */
#include <gtest/gtest.h>

#include "Ads/AdBanner.h"
#include "Ads/AdBindings.h"
#include "Ads/AdHost.h"
#include "Ads/InterstitialAd.h"
#include "Application/PlatformHandles.h"
#include "GameView/OrbelView.h"
#include "Application/NotificationCenter.h"
#include "TestSupport/LogCapture.h"
#include "PlatformInput/PlatformEvents.h"
#include "PlatformInput/ScriptedInput.h"
#include "PlatformInput/TouchInput.h"

#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A 1024 x 768 pad view on a recent system, its deferred calls run by the test, its pauses kept.
class TestAdHost : public AdHost
{
public:
    AdViewBounds GetRootViewBounds() const override { return bounds; }
    // Only stores the call: no advertisement loads until the test calls RunTurn.
    void PerformOnMainRunLoop(std::function<void()> call) override { calls.push_back(std::move(call)); }
    void SetPlayerPaused(bool paused) override { pauses.push_back(paused); }
    int GetUserInterfaceIdiom() const override { return idiom; }
    std::string GetSystemVersion() const override { return systemVersion; }

    void RunTurn()
    {
        std::deque<std::function<void()>> now;
        // The queue is emptied before the calls run. A call queued by one of them waits for the
        // next turn and does not disturb the loop.
        now.swap(calls);
        for (auto& call : now)
            call();
    }

    AdViewBounds bounds = {1024, 768};
    int idiom = 1;
    std::string systemVersion = "7.0";
    std::deque<std::function<void()>> calls;
    // The history in order: {true, false} is one pause followed by one resume.
    std::vector<bool> pauses;
};

// At file scope because RecordEvent is a plain function and has no fixture to write to.
std::vector<std::string> s_Fired;
void RecordEvent(const char* className, const char* methodName)
{
    s_Fired.push_back(std::string(className) + "." + methodName);
}

class AdsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAdHost(&host);
        SetPlatformEventInvoker(RecordEvent);
        // Events an earlier test left in the queue are delivered here and then forgotten, so each
        // test starts with an empty queue.
        DeliverQueuedPlatformEvents();
        s_Fired.clear();
    }
    void TearDown() override
    {
        SetPlatformEventInvoker(nullptr);
        // The host is a member of the fixture and dies with it, so the global pointer must go back
        // to the built-in host first.
        SetAdHost(nullptr);
    }
    // The events the next frame delivers.
    std::vector<std::string> NextFrameEvents()
    {
        // Cleared first, so the answer holds this delivery's events and none from before.
        s_Fired.clear();
        DeliverQueuedPlatformEvents();
        return s_Fired;
    }
    void Line(const std::string& text)
    {
        std::vector<ScriptedInputEvent> events;
        std::string error;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(ParseScriptedInput("frame 0 " + text + "\n", events, error)) << error;
        ASSERT_EQ(1u, events.size());
        // True only says that it was an 'ad' line; a line that ended in a warning passes too.
        EXPECT_TRUE(DeliverScriptedAdEvent(events[0]));
    }
    static Vector2f Position(void* banner)
    {
        Vector2f f;
        ADBannerView_BannerPosition(banner, &f);
        return f;
    }

    TestAdHost host;
};

TEST_F(AdsTest, BannersArePlacedByTheirLayoutCodes)
{
    // Each row: ad type, layout code, the expected top-left corner in points of the 1024 x 768 pad
    // view. A plain banner spans the view and is 66 points high there; a medium rectangle is 300 x 250.
    struct Case
    {
        int adType, layout;
        float left, top;
    };
    // Layout 5 is binary 0101: vertical 1 (bottom) and horizontal 1 (right), so a medium rectangle
    // starts at (724, 518), while a plain banner sees only bit 0 and goes to the bottom. Layout 10
    // is 1010, centre both ways, which gives (362, 259). Layout 2 has bit 0 clear, so a plain
    // banner goes to the top.
    const Case cases[] = {
        {0, 1, 0, 768 - 66}, // bottom, centred
        {0, 0, 0, 0},        // top
        {0, 4, 0, 0},        // a plain banner reads bit 0 only
        {0, 5, 0, 768 - 66},
        {0, 8, 0, 0},
        {0, 9, 0, 768 - 66},
        {0, 2, 0, 0},
        {1, 5, 1024 - 300, 768 - 250},          // bottom right
        {1, 10, (1024 - 300) / 2.0f, (768 - 250) / 2.0f}, // centred both ways
        {1, 0, 0, 0},                           // top left
        {1, 6, 1024 - 300, (768 - 250) / 2.0f}, // right, vertically centred
    };
    for (const Case& c : cases)
    {
        void* banner = ADBannerView_CreateBanner(c.adType, c.layout);
        // Needed before the position is read: a banner that is not shown lies below the view
        // whatever its code.
        ADBannerView_ShowBanner(banner, true);
        const Vector2f at = Position(banner);
        EXPECT_FLOAT_EQ(c.left / 1024, at.x) << "type " << c.adType << " layout " << c.layout;
        // Positions come back as fractions of the view: the bottom plain banner's top edge is 702
        // / 768.
        EXPECT_FLOAT_EQ(c.top / 768, at.y) << "type " << c.adType << " layout " << c.layout;
        Vector2f size;
        ADBannerView_BannerSize(banner, &size);
        EXPECT_FLOAT_EQ(c.adType == 0 ? 1.0f : 300.0f / 1024, size.x);
        ADBannerView_DestroyBanner(banner);
    }
}

TEST_F(AdsTest, AHiddenBannerLiesBelowTheViewAndAMoveSetsOnlyItsTopEdge)
{
    void* banner = ADBannerView_CreateBanner(0, 1);
    EXPECT_FALSE(ADBannerView_BannerAdVisible(banner));
    // A fraction of 1 is the view's bottom edge, so anything above it is off the screen.
    EXPECT_GT(Position(banner).y, 1.0f) << "not shown yet";
    ADBannerView_ShowBanner(banner, true);
    EXPECT_TRUE(ADBannerView_BannerAdVisible(banner));

    // The x of 0.9 would show up in the position if it were used; the banner spans the view, so
    // its left edge has to stay at 0.
    Vector2f move = {0.9f, 0.0f};
    ADBannerView_MoveBanner(banner, &move);
    EXPECT_FLOAT_EQ(0.0f, Position(banner).x) << "centred: the x fraction places nothing";
    EXPECT_FLOAT_EQ(0.0f, Position(banner).y);
    move = {0.5f, 0.5f};
    ADBannerView_MoveBanner(banner, &move);
    EXPECT_FLOAT_EQ(0.5f, Position(banner).y);
    // A move replaces the layout code 1 given at creation with the manual code.
    EXPECT_EQ(-1, static_cast<OrbelADBanner*>(banner)->bannerLayout());

    ADBannerView_ShowBanner(banner, false);
    EXPECT_GT(Position(banner).y, 1.0f);
    // Given while the banner is hidden, the new code decides where the next show puts it.
    ADBannerView_LayoutBanner(banner, 0);
    ADBannerView_ShowBanner(banner, true);
    EXPECT_FLOAT_EQ(0.0f, Position(banner).y) << "back on its code: the top";
    ADBannerView_DestroyBanner(banner);
}

TEST_F(AdsTest, BannerTypesAreAvailableByTheSystemVersion)
{
    // Each row: system version, ad type, available.
    struct Case
    {
        const char* version;
        int adType;
        bool available;
    };
    // 6.0 is the first version with medium rectangles and 5.1 lies below it. Types 2 and -1 are
    // refused even on 7.0.
    const Case cases[] = {{"7.0", 0, true},  {"7.0", 1, true},   {"6.0", 1, true}, {"5.1", 1, false},
                          {"5.1", 0, true},  {"7.0", 2, false},  {"7.0", -1, false}};
    for (const Case& c : cases)
    {
        // The version is asked of the host on every query, so changing the field is enough.
        host.systemVersion = c.version;
        EXPECT_EQ(c.available, ADBannerView_BannerTypeAvailable(c.adType)) << c.version << " type " << c.adType;
    }
    // Where a medium rectangle cannot be made the banner is a plain one.
    host.systemVersion = "5.1";
    void* banner = ADBannerView_CreateBanner(1, 10);
    // The view records the type that was made, not the one asked for.
    EXPECT_EQ(0, static_cast<OrbelADBanner*>(banner)->view().adType);
    ADBannerView_DestroyBanner(banner);
}

TEST_F(AdsTest, AClickAndALoadInOneFrameAreDeliveredClickedFirstAndEachOnce)
{
    void* banner = ADBannerView_CreateBanner(0, 1);
    EXPECT_FALSE(ADBannerView_BannerAdLoaded(banner));
    // The load waits in the host's queue, so there is nothing to deliver before RunTurn.
    EXPECT_TRUE(NextFrameEvents().empty());
    host.RunTurn();
    EXPECT_TRUE(ADBannerView_BannerAdLoaded(banner)) << "the service answers on the next run-loop turn";
    EXPECT_EQ((std::vector<std::string>{"ADBannerView.FireBannerWasLoaded"}), NextFrameEvents());

    Line("ad banner click");
    EXPECT_EQ((std::vector<bool>{true}), host.pauses) << "an advertisement inside the application pauses the player";
    // The click event is queued when the action finishes, not when it begins.
    EXPECT_TRUE(NextFrameEvents().empty());
    // One load before the click is finished and one after it: the frame below still delivers the
    // click first and a single load event.
    Line("ad banner load");
    Line("ad banner done");
    Line("ad banner load");
    EXPECT_EQ((std::vector<bool>{true, false}), host.pauses);
    EXPECT_EQ((std::vector<std::string>{"ADBannerView.FireBannerWasClicked", "ADBannerView.FireBannerWasLoaded"}),
              NextFrameEvents());
    EXPECT_TRUE(NextFrameEvents().empty());

    // One that leaves the application pauses nothing.
    Line("ad banner click leave");
    Line("ad banner done");
    // Unchanged since the first click: neither a pause nor a resume was added.
    EXPECT_EQ((std::vector<bool>{true, false}), host.pauses);
    ADBannerView_DestroyBanner(banner);
}

TEST_F(AdsTest, AFailedLoadTakesTheBannerOffTheScreen)
{
    void* banner = ADBannerView_CreateBanner(0, 0);
    // Loads the advertisement first, so that the failure has a loaded state to take away.
    host.RunTurn();
    ADBannerView_ShowBanner(banner, true);
    LogCapture log;
    Line("ad banner fail The operation couldn't be completed");
    EXPECT_NE(std::string::npos, log.AllText().find("ADBannerView error: The operation couldn't be completed\n"));
    EXPECT_FALSE(ADBannerView_BannerAdVisible(banner));
    EXPECT_FALSE(ADBannerView_BannerAdLoaded(banner));
    EXPECT_GT(Position(banner).y, 1.0f);
    // Nothing to open now.
    Line("ad banner click");
    // The click ended in a warning because the banner is no longer loaded; an opened advertisement
    // would have left a pause here.
    EXPECT_TRUE(host.pauses.empty());
    ADBannerView_DestroyBanner(banner);
}

TEST_F(AdsTest, TheBannerHidesDuringARotation)
{
    void* banner = ADBannerView_CreateBanner(0, 1);
    ADBannerView_ShowBanner(banner, true);
    const OrbelADBanner& b = *static_cast<OrbelADBanner*>(banner);
    // Posted through the notification centre instead of calling the banner, so the test also
    // proves that the banner listens.
    NotificationCenter::Default().Post(kOrbelViewWillRotate);
    EXPECT_TRUE(b.view().hidden);
    // The bounds change between the two notifications, so the layout after the rotation must read
    // them anew.
    host.bounds = {768, 1024};
    NotificationCenter::Default().Post(kOrbelViewDidRotate);
    EXPECT_FALSE(b.view().hidden);
    EXPECT_FLOAT_EQ(768, b.view().size.x) << "laid out for the new size";
    // The height stays 66 points in portrait, which puts the top edge at 958 of 1024.
    EXPECT_FLOAT_EQ((1024 - 66.0f) / 1024, Position(banner).y);
    ADBannerView_DestroyBanner(banner);
}

TEST_F(AdsTest, TouchesOnABannerCountAsTouchesOfTheGameView)
{
    TouchView game = {1024, 768};
    InitTouches();
    SetTouchScreenSize(1024, 768);
    SetTouchGameView(&game);
    void* banner = ADBannerView_CreateBanner(0, 0);
    // The touch below names the banner's view, not the game's; it counts only if the two are
    // treated alike.
    const TouchView* view = &static_cast<OrbelADBanner*>(banner)->view().touchView;
    char finger = 0;
    PlatformTouch touch{&finger, view, {100, 20}, {100, 20}, 0.0, 1, kTouchBegan};
    const void* all[] = {&finger};
    ProcessTouches(&touch, 1, all, 1);
    UpdateTouchPhasesForFrame();
    Touch t;
    ASSERT_TRUE(GetTouch(0, t));
    // The platform gives the point in the game view: (100, 20) from its top is pixel row 748.
    EXPECT_FLOAT_EQ(100, t.position.x);
    EXPECT_FLOAT_EQ(748, t.position.y);
    ADBannerView_DestroyBanner(banner);
    // The game view is a local variable, so the input code must let go of its address before the
    // test returns.
    SetTouchGameView(nullptr);
    InitTouches();
}

TEST_F(AdsTest, InterstitialsNeedThePadIdiomAndAnAdvertisementToShow)
{
    // The version stays at 7.0, so the idiom alone is what refuses the advertisement.
    host.idiom = 0;
    {
        LogCapture log;
        EXPECT_EQ(nullptr, ADInterstitialAd_CreateInterstitial(true));
        EXPECT_NE(std::string::npos, log.AllText().find("ADInterstitialAd is not available.\n"));
    }
    // The null handle is accepted everywhere.
    ADInterstitialAd_ShowInterstitial(nullptr);
    ADInterstitialAd_ReloadInterstitial(nullptr);
    EXPECT_FALSE(ADInterstitialAd_InterstitialAdLoaded(nullptr));
    ADInterstitialAd_DestroyInterstitial(nullptr);
    EXPECT_TRUE(host.pauses.empty());

    host.idiom = 1;
    // Back on the pad idiom, only the version decides: 4.2 is just too old and 4.3 is the first
    // that will do.
    host.systemVersion = "4.2";
    EXPECT_FALSE(ADInterstitialAd_InterstitialAvailable());
    host.systemVersion = "4.3";
    EXPECT_TRUE(ADInterstitialAd_InterstitialAvailable());

    for (bool autoReload : {true, false})
    {
        SCOPED_TRACE(autoReload ? "auto-reload" : "no auto-reload");
        host.pauses.clear();
        void* ad = ADInterstitialAd_CreateInterstitial(autoReload);
        ASSERT_NE(nullptr, ad);
        {
            // Catches the warning of the refused show. The ad object exists at this point, but its
            // load has not run.
            LogCapture log;
            ADInterstitialAd_ShowInterstitial(ad); // before its advertisement arrived
        }
        EXPECT_TRUE(host.pauses.empty());
        host.RunTurn();
        EXPECT_TRUE(ADInterstitialAd_InterstitialAdLoaded(ad));
        EXPECT_EQ((std::vector<std::string>{"ADInterstitialAd.FireInterstitialWasLoaded"}), NextFrameEvents());
        ADInterstitialAd_ShowInterstitial(ad);
        EXPECT_EQ((std::vector<bool>{true}), host.pauses);
        Line("ad interstitial done");
        EXPECT_EQ((std::vector<bool>{true, false}), host.pauses);
        // Closing drops the loaded state at once in both modes; they differ only after the next
        // turn.
        EXPECT_FALSE(ADInterstitialAd_InterstitialAdLoaded(ad));
        host.RunTurn();
        EXPECT_EQ(autoReload, ADInterstitialAd_InterstitialAdLoaded(ad)) << "a new advertisement only with auto-reload";
        // Without an ad object a show would pause the player with nothing to close: refused.
        if (!autoReload)
        {
            LogCapture log;
            ADInterstitialAd_ShowInterstitial(ad);
            EXPECT_NE(std::string::npos, log.AllText().find("no advertisement to show"));
            // Still the one pause and one resume from before: the refused show added nothing.
            EXPECT_EQ(2u, host.pauses.size());
            ADInterstitialAd_ReloadInterstitial(ad);
            host.RunTurn();
            EXPECT_TRUE(ADInterstitialAd_InterstitialAdLoaded(ad));
        }
        ADInterstitialAd_DestroyInterstitial(ad);
        // Throws away the load events still queued in this round, because the next round compares
        // the exact list.
        NextFrameEvents();
    }
}

TEST_F(AdsTest, AFailingInterstitialIsReplacedAndAShownOneReleasesThePlayer)
{
    // Made without auto-reload, so the replacement loaded below can only come from the failure.
    void* ad = ADInterstitialAd_CreateInterstitial(false);
    host.RunTurn();
    ADInterstitialAd_ShowInterstitial(ad);
    LogCapture log;
    Line("ad interstitial fail No advertisement");
    EXPECT_NE(std::string::npos, log.AllText().find("ADInterstitialAd error: No advertisement\n"));
    // The failure takes the showing advertisement off the screen and resumes the player before a
    // new ad object is made.
    EXPECT_EQ((std::vector<bool>{true, false}), host.pauses);
    host.RunTurn();
    EXPECT_TRUE(ADInterstitialAd_InterstitialAdLoaded(ad)) << "a failure replaces the ad object whatever the flag";
    // Destroyed while shown: the player runs again.
    ADInterstitialAd_ShowInterstitial(ad);
    ADInterstitialAd_DestroyInterstitial(ad);
    // The last false comes from the destructor, as nothing closed the second showing.
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), host.pauses);
    // The list of live advertisements is empty now. 'unload' needs no showing one, so the warning
    // can only mean that none exists.
    Line("ad interstitial unload");
    EXPECT_NE(std::string::npos, log.AllText().find("there is no full-screen advertisement"));
}

TEST_F(AdsTest, HandlesThatAreNoLiveAdvertisementsAreRefused)
{
    void* banner = ADBannerView_CreateBanner(0, 0);
    ADBannerView_DestroyBanner(banner);
    LogCapture log;
    EXPECT_FALSE(ADBannerView_BannerAdVisible(banner));
    ADBannerView_ShowBanner(banner, true);
    // A second destroy of the same handle has to end in the logged error, not in a second delete.
    ADBannerView_DestroyBanner(banner);
    EXPECT_NE(std::string::npos, log.AllText().find("not a live banner"));
    // The address of an int is enough here, since the check compares it with the live
    // advertisements and reads nothing through it.
    int notAnAd = 0;
    EXPECT_FALSE(ADInterstitialAd_InterstitialAdLoaded(&notAnAd));
}

TEST_F(AdsTest, PlatformObjectsAreHeldAndReadThroughTheEntryPoints)
{
    PlatformError* error = PlatformError::Create(kAdErrorDomain, 7, "Ad inventory unavailable", nullptr);
    EXPECT_EQ(error, OrbelNSObject_RetainObject(error));
    // One reference from Create and one from the retain above.
    EXPECT_EQ(2, error->GetRetainCount());
    EXPECT_EQ(7, OrbelNSError_Code(error));
    EXPECT_STREQ("Ad inventory unavailable", OrbelNSError_Description(error));
    EXPECT_EQ(nullptr, OrbelNSError_Reason(error));
    EXPECT_EQ(nullptr, OrbelNSNotification_Name(error)) << "an error has no notification name";

    // Any thread may release (the script classes' finalisers hand theirs to the main thread).
    std::thread([&] { OrbelNSObject_ReleaseObject(error); }).join();
    // join has waited for the other thread, so its release is already counted.
    EXPECT_EQ(1, error->GetRetainCount());
    error->Release();

    PlatformNotificationHandle* notification = PlatformNotificationHandle::Create("OrbelTestNotification");
    EXPECT_STREQ("OrbelTestNotification", OrbelNSNotification_Name(notification));
    // A notification is no error, so the code falls back to 0.
    EXPECT_EQ(0, OrbelNSError_Code(notification));
    // Gives back the reference from Create, after which the notification must not be used.
    OrbelNSObject_ReleaseObject(notification);
    EXPECT_EQ(nullptr, OrbelNSObject_RetainObject(nullptr));
    OrbelNSObject_ReleaseObject(nullptr);
}

// Only parses, so it needs neither the fixture's host nor a live advertisement.
TEST(ScriptedAdLines, ParseAndRefuse)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput("frame 1 ad banner click leave\nframe 2 ad interstitial fail  Network  down \n"
                                   "frame 3 ad interstitial unload\n",
                                   events, error))
        << error;
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(ScriptedInputEvent::kAdClickLeave, events[0].element);
    EXPECT_EQ(ScriptedInputEvent::kAdInterstitial, events[1].adTarget);
    // Spaces around the description are dropped, while the two inside it are kept.
    EXPECT_EQ("Network  down", events[1].text);
    EXPECT_EQ(ScriptedInputEvent::kAdUnload, events[2].element);
    // In order: no action, an action only full-screen advertisements have, one only banners have,
    // a failure without a description, an unknown target, and a word after 'click' other than
    // 'leave'.
    for (const char* bad : {"frame 0 ad banner", "frame 0 ad banner unload", "frame 0 ad interstitial click",
                            "frame 0 ad banner fail", "frame 0 ad popup done", "frame 0 ad banner click now"})
        EXPECT_FALSE(ParseScriptedInput(bad, events, error)) << bad;
}
} // namespace
