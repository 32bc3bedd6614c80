/*
 * Checks how the screen manager stores requests for resolution, full screen, orientation and
 * cursor, and how it carries them out. Requests are only kept until ApplyRequestedChanges turns
 * them into at most one resolution switch and clears them. RecordingScreen overrides the virtual
 * calls the base makes, so a test can compare the exact switches and cursor calls. The orientation
 * callback and the manager factory are installed globally, and the tests that set them put nullptr
 * back at the end.
 */
#include "GfxDevice/ScreenManager.h"

#include "Foundation/Memory/Allocation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The base manager with its resolution switch, cursor setters and the app shell's re-check
// of allowed orientations recorded.
class RecordingScreen : public ScreenManager
{
public:
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override
    {
        switches.push_back({width, height, fullscreen ? 1 : 0, refreshRate});
        return true;
    }
    // Both setters append to one string, so a test checks the order of the calls along with their
    // number.
    void SetShowCursor(bool show) override { calls += show ? "show;" : "hide;"; }
    void SetLockCursor(bool lock) override { calls += lock ? "lock;" : "unlock;"; }
    bool IsFullScreen() const override { return fullscreenNow; }
    // A fixed size that differs from the requested ones, so a switch to 1024 by 768 shows that the
    // current size was used.
    int GetWidth() const override { return 1024; }
    int GetHeight() const override { return 768; }

    struct Switch
    {
        int width, height, fullscreen, refreshRate;
        bool operator==(const Switch& o) const
        {
            return width == o.width && height == o.height && fullscreen == o.fullscreen && refreshRate == o.refreshRate;
        }
    };
    std::vector<Switch> switches;
    std::string calls;
    // SetResolutionImmediate leaves this alone, so the state a case sets holds through both calls
    // of ApplyRequestedChanges.
    bool fullscreenNow = false;
};

int g_Refreshes = 0;
void CountRefresh() { ++g_Refreshes; }

TEST(ScreenManager, StartsWithNoRequestsPortraitAndTheCursorAllowed)
{
    ScreenManager screen;
    // -1 stands for no request, also for the full-screen state, where 0 already means a window.
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
    EXPECT_EQ(screen.GetRequestedHeight(), -1);
    EXPECT_EQ(screen.GetRequestedFullscreen(), -1);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), -1);
    EXPECT_TRUE(screen.GetShowCursorFlag());
    EXPECT_TRUE(screen.GetAllowCursorLock());
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_FALSE(screen.IsStereoscopic());
    EXPECT_EQ(screen.GetScreenOrientation(), kPortrait);
    EXPECT_EQ(screen.GetRequestedOrientation(), 0);
    EXPECT_EQ(screen.GetAutorotationMask(), 0);
    EXPECT_FALSE(screen.ApplyRequestedChanges());
    EXPECT_FALSE(screen.SetResolutionImmediate(640, 480, true, 60)) << "the base switches nothing";
    EXPECT_EQ(screen.GetLowerResBlitTexture(), nullptr) << "no factory installed";
    screen.SetSizeFromFloats(800, 600);
    const ScreenResolution current = screen.GetCurrentResolution();
    EXPECT_EQ(current.width, 800);
    EXPECT_EQ(current.height, 600);
    EXPECT_EQ(current.refreshRate, 0);
}

TEST(ScreenManager, ApplyRequestedChanges)
{
    typedef RecordingScreen::Switch Switch;
    struct Case
    {
        const char* name;
        int width, height, fullscreen, refreshRate;   // the request; fullscreen -1: none
        int fullscreenRequest;                        // a later SetFullscreenRequest: -1 none
        bool fullscreenNow;
        bool applied;
        std::vector<Switch> switches;
    };
    // A width or height of -1 voids the whole size request, its refresh rate included: 640 by -1
    // at rate 60 in full screen switches to 1024 by 768 at rate 0. If the full-screen state is
    // already held, nothing is switched, yet the call still returns true because there was a
    // request.
    const Case cases[] = {
        {"a whole request", 640, 480, 1, 30, -1, false, true, {{640, 480, 1, 30}}},
        {"a window request while full screen", 640, 480, 0, 60, -1, true, true, {{640, 480, 0, 60}}},
        {"height -1 leaves only the full-screen change", 640, -1, 1, 60, -1, false, true, {{1024, 768, 1, 0}}},
        {"height -1 and the full-screen state already held", 640, -1, 0, 60, -1, false, true, {}},
        {"width -1", -1, 480, 1, 60, -1, false, true, {{1024, 768, 1, 0}}},
        {"a full-screen request alone", -1, -1, -1, -1, 1, false, true, {{1024, 768, 1, 0}}},
        {"leaving full screen", -1, -1, -1, -1, 0, true, true, {{1024, 768, 0, 0}}},
        {"nothing asked", -1, -1, -1, -1, -1, false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingScreen screen;
        screen.fullscreenNow = c.fullscreenNow;
        if (c.fullscreen != -1)
            screen.RequestResolution(c.width, c.height, c.fullscreen == 1, c.refreshRate);
        if (c.fullscreenRequest != -1)
            screen.SetFullscreenRequest(c.fullscreenRequest == 1);
        EXPECT_EQ(screen.ApplyRequestedChanges(), c.applied);
        EXPECT_EQ(screen.switches, c.switches);
        EXPECT_EQ(screen.GetRequestedFullscreen(), -1);
        EXPECT_FALSE(screen.ApplyRequestedChanges()) << "a request applies once";
        // The size is compared again because a repeated switch would show here even if the return
        // value were right.
        EXPECT_EQ(screen.switches.size(), c.switches.size());
    }
}

TEST(ScreenManager, AutorotationSetsAndClearsOnlyItsBitsAndRefreshesEachTime)
{
    SetOrientationsChangedCallback(CountRefresh);
    g_Refreshes = 0;
    ScreenManager screen;
    // The mask goes from 13 (1 + 4 + 8) to 9 when 4 is cleared, stays 9 when it is cleared again,
    // and becomes 11 when 2 is set.
    screen.SetAutorotation(kAutorotateToPortrait | kAutorotateToLandscapeLeft | kAutorotateToLandscapeRight, true);
    EXPECT_EQ(screen.GetAutorotationMask(), 1 | 4 | 8);
    screen.SetAutorotation(4, false);
    EXPECT_EQ(screen.GetAutorotationMask(), 1 | 8);
    screen.SetAutorotation(4, false);
    EXPECT_EQ(screen.GetAutorotationMask(), 1 | 8);
    screen.SetAutorotation(2, true);
    EXPECT_EQ(screen.GetAutorotationMask(), 1 | 2 | 8);
    // Four calls give four refreshes, so the one that left the mask unchanged counts too.
    EXPECT_EQ(g_Refreshes, 4);
    SetOrientationsChangedCallback(nullptr);
}

TEST(ScreenManager, SizeFromFloatsRoundsAndRefusesWhatIsNoSize)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each side is judged on its own: NaN by 480 gives 0 by 480. Halves round up, so 0.5 becomes 1
    // while 0.49 becomes 0. Negative, infinite and NaN values and those beyond the int range give
    // 0. 2147483520 is the largest float that still fits an int, so it has to come through
    // unchanged.
    const struct
    {
        float width, height;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {319.6f, 480.2f, 320, 480}, {0.49f, 0.5f, 0, 1}, {1024.0f, 768.0f, 1024, 768},
        {nan, 480.0f, 0, 480},      {inf, -inf, 0, 0},   {-3.0f, -0.2f, 0, 0},
        {3.0e9f, 1.0e38f, 0, 0},    {2147483520.0f, 16.4f, 2147483520, 16},
    };
    for (const auto& c : cases)
    {
        ScreenManager screen;
        screen.SetSizeFromFloats(c.width, c.height);
        EXPECT_EQ(screen.GetWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(screen.GetHeight(), c.expectedHeight) << c.height;
    }
}

TEST(ScreenManager, DefaultOrientationSettings)
{
    // The index is the setting. The last two are easy to swap: 2 asks for landscape right and 3
    // for landscape left.
    const int expected[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    for (int setting = 0; setting < 4; ++setting)
    {
        ScreenManager screen;
        screen.SetDefaultOrientation(setting);
        EXPECT_EQ(screen.GetRequestedOrientation(), expected[setting]) << setting;
        EXPECT_EQ(screen.GetScreenOrientation(), kPortrait) << "a request is not the shown orientation";
    }
    ScreenManager screen;
    // A valid setting goes first, so that an ignored one, which keeps landscape right, can be told
    // from one that falls back to portrait or to no request.
    screen.SetDefaultOrientation(2);
    for (int setting : {-1, 4, 5, 100})
    {
        screen.SetDefaultOrientation(setting);
        EXPECT_EQ(screen.GetRequestedOrientation(), kLandscapeRight) << setting;
    }
}

TEST(ScreenManager, CursorRequestsReachTheSetters)
{
    RecordingScreen screen;
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    EXPECT_EQ(screen.calls, "show;") << "the cursor is shown again as it is set";
    // Allowing the lock only stores the flag and calls no setter; forbidding it also releases the
    // cursor at once, which adds the unlock below.
    screen.SetAllowCursorLock(true);
    EXPECT_EQ(screen.calls, "show;");
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    EXPECT_EQ(screen.calls, "show;unlock;");
    screen.SetScreenOrientation(kLandscapeLeft);
    EXPECT_EQ(screen.GetScreenOrientation(), kLandscapeLeft);
}

// The new object is handed over to InitScreenManager, and the test does not delete it itself.
ScreenManager* MakeRecordingScreen() { return ORBEL_NEW(RecordingScreen, kMemManager)(); }

TEST(ScreenManager, TheGlobalManagerComesFromTheInstalledFactory)
{
    // Holds only while no earlier test has left a global manager behind.
    EXPECT_EQ(GetScreenManagerUnchecked(), nullptr);
    InitScreenManager();
    ASSERT_NE(GetScreenManagerUnchecked(), nullptr);
    // The pointer form of dynamic_cast gives null for another type, where the reference form would
    // throw. Without a factory the manager must not be a RecordingScreen.
    EXPECT_EQ(dynamic_cast<RecordingScreen*>(&GetScreenManager()), nullptr);
    SetScreenManagerFactory(MakeRecordingScreen);
    // Called with a manager already in place, so this second call has to replace it with one from
    // the factory and not keep the first.
    InitScreenManager();
    EXPECT_NE(dynamic_cast<RecordingScreen*>(GetScreenManagerUnchecked()), nullptr);
    ReleaseScreenManager();
    EXPECT_EQ(GetScreenManagerUnchecked(), nullptr);
    SetScreenManagerFactory(nullptr);
}
} // namespace
