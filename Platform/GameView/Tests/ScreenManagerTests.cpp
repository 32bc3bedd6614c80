/*
 * Checks how the screen manager turns, keeps and applies resolution and orientation requests, and
 * how the plain orientation functions convert values and turn a view. A request is stored first,
 * turned to fit the forced or shown orientation; a size report through SetScreenSizeAndOrientation
 * then applies it or falls back to the layer's size. The free functions and the manager work on
 * the same global state, which the fixture resets around each test. The Orientation tests need no
 * fixture, as they pass in what they work on.
 */
#include <gtest/gtest.h>

#include "GameView/Orientation.h"
#include "GameView/ScreenManagerIPhone.h"
#include "TestSupport/ScopedScreenManager.h"

#include <cmath>
#include <cstdio>

namespace
{
class ScreenManagerIPhoneTest : public ::testing::Test
{
protected:
    ScopedScreenManager scope;
    ScreenManager& screen() { return GetScreenManager(); }
    std::pair<int, int> Requested()
    {
        // Returned as a pair so that a swapped width and height fails in one comparison.
        int w = 0, h = 0;
        GetRequestedRenderingSize(&w, &h);
        return {w, h};
    }
};

TEST_F(ScreenManagerIPhoneTest, RequestedSizesFollowTheOrientation)
{
    // Portrait content: a landscape request is turned to portrait.
    screen().SetRequestedOrientation(kPortrait);
    SetScreenSizeAndOrientation(640, 960, kPortrait);
    EXPECT_EQ(kPortrait, screen().GetScreenOrientation());
    screen().RequestResolution(960, 640, true, 60);
    EXPECT_EQ(std::make_pair(640, 960), Requested());
    // Reports the size as the one now rendered at, which is what the width and height below give
    // back.
    SetCurrentRenderingSize(640, 960);
    EXPECT_EQ(640, screen().GetWidth());
    EXPECT_EQ(960, screen().GetHeight());

    // Auto-rotation takes the shown orientation: landscape content stores the request landscape.
    screen().SetRequestedOrientation(kAutoRotation);
    SetScreenSizeAndOrientation(960, 640, kLandscapeLeft);
    screen().RequestResolution(640, 960, true, 60);
    EXPECT_EQ(std::make_pair(960, 640), Requested());

    // A forced portrait orientation swaps the stored request; auto-rotation swaps nothing.
    screen().SetRequestedOrientation(kPortraitUpsideDown);
    // The swap happens at the orientation request itself, with no new size report: 960 x 640
    // becomes 640 x 960 while the last report still says landscape.
    EXPECT_EQ(std::make_pair(640, 960), Requested());
    EXPECT_EQ(kPortraitUpsideDown, GetRequestedOrientation());
    EXPECT_EQ(kPortraitUpsideDown, screen().GetRequestedOrientation());
    screen().SetRequestedOrientation(kAutoRotation);
    // Still portrait, although the content was last reported as landscape: going back to
    // auto-rotation does not turn a stored request.
    EXPECT_EQ(std::make_pair(640, 960), Requested());
}

TEST_F(ScreenManagerIPhoneTest, EmptyRequestGivesTheLayerSizeBack)
{
    SetScreenSizeAndOrientation(960, 640, kLandscapeLeft);
    screen().RequestResolution(480, 320, true, -1);
    // The same layer size is reported again, and this time the stored request wins over it: 480
    // instead of 960.
    SetScreenSizeAndOrientation(960, 640, kLandscapeLeft);
    EXPECT_EQ(480, screen().GetWidth());
    // A request with a size of 0 or below is kept but never applied, not even its other size.
    for (const auto& clear : {std::make_pair(0, 0), std::make_pair(-1, -1), std::make_pair(0, 768), std::make_pair(480, -1)})
    {
        screen().RequestResolution(clear.first, clear.second, true, -1);
        // An empty request asks for the size already in use, so nothing changes until the next
        // size report. The first pass starts from 480 x 320, the later ones from the 960 x 640
        // that the report below restored.
        EXPECT_EQ(std::make_pair(screen().GetWidth(), screen().GetHeight()), Requested()) << clear.first << "x" << clear.second;
        SetScreenSizeAndOrientation(960, 640, kLandscapeLeft);
        EXPECT_EQ(960, screen().GetWidth()) << clear.first << "x" << clear.second;
        EXPECT_EQ(640, screen().GetHeight()) << clear.first << "x" << clear.second;
        int w = 0, h = 0;
        // The system size is that of the layer, whatever was requested.
        GetSystemScreenSize(&w, &h);
        EXPECT_EQ(960, w);
        EXPECT_EQ(640, h);
    }
    // The first call takes up what is pending and the second finds nothing left. The five
    // resolution requests made above count as one change.
    EXPECT_TRUE(screen().ApplyRequestedChanges());
    EXPECT_FALSE(screen().ApplyRequestedChanges());
}

// When the reported orientation does not fit the aspect, it is moved on by a quarter turn in a
// fixed direction: portrait becomes landscape left on a wide screen, and landscape left becomes
// portrait upside down on a tall one. Correcting twice therefore does not lead back to the start.
// The last two cases already fit and are kept.
TEST_F(ScreenManagerIPhoneTest, ReportedOrientationIsCorrectedToTheAspect)
{
    const struct
    {
        unsigned w, h;
        int reported, shown;
    } cases[] = {
        {1136, 640, kPortrait, kLandscapeLeft},     {1136, 640, kPortraitUpsideDown, kLandscapeRight},
        {640, 1136, kLandscapeLeft, kPortraitUpsideDown}, {640, 1136, kLandscapeRight, kPortrait},
        {640, 1136, kPortrait, kPortrait},          {1136, 640, kLandscapeRight, kLandscapeRight},
    };
    for (const auto& c : cases)
    {
        SetScreenSizeAndOrientation(c.w, c.h, c.reported);
        EXPECT_EQ(c.shown, screen().GetScreenOrientation()) << c.w << "x" << c.h << " " << c.reported;
    }
}

TEST_F(ScreenManagerIPhoneTest, SetScreenOrientationOnlyComplains)
{
    SetScreenSizeAndOrientation(640, 960, kPortrait);
    testing::internal::CaptureStdout();
    screen().SetScreenOrientation(kLandscapeLeft);
    // The capture works below the stdio buffer, so the buffered text is pushed out before it is
    // read.
    std::fflush(stdout);
    EXPECT_EQ("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n", testing::internal::GetCapturedStdout());
    // The call printed its message and left the orientation alone.
    EXPECT_EQ(kPortrait, screen().GetScreenOrientation());
}

TEST_F(ScreenManagerIPhoneTest, SleepTimeoutDrivesTheIdleTimer)
{
    EXPECT_EQ(15, screen().GetSleepTimeout());
    screen().SetSleepTimeout(-1);
    EXPECT_FALSE(IsIdleTimerEnabled());
    // -1 turns the idle timer off and reads back as set. -2 below turns it on again and reads back
    // as the starting value of 15, not as -2.
    EXPECT_EQ(-1, screen().GetSleepTimeout());
    screen().SetSleepTimeout(-2); // the system-setting value
    EXPECT_TRUE(IsIdleTimerEnabled());
    EXPECT_EQ(15, screen().GetSleepTimeout());
    SetCurrentRenderingSize(960, 640);
    const ScreenResolution r = screen().GetCurrentResolution();
    EXPECT_EQ(960, r.width);
    EXPECT_EQ(640, r.height);
    // No resolution was requested in this test, so the rate of 60 is the manager's own.
    EXPECT_EQ(60, r.refreshRate);
}

TEST_F(ScreenManagerIPhoneTest, AutorotationMaskAndDefaultOrientations)
{
    screen().SetAutorotation(kAutorotateToLandscapeLeft | kAutorotateToLandscapeRight, true);
    EXPECT_EQ(kAutorotateToLandscapeLeft | kAutorotateToLandscapeRight, screen().GetAutorotationMask());
    // One shared bit is enough: portrait is not in the mask, but landscape left is.
    EXPECT_TRUE(IsOrientationEnabled(kAutorotateToLandscapeLeft | kAutorotateToPortrait));
    EXPECT_FALSE(IsOrientationEnabled(kAutorotateToPortrait));
    // Indexed by the setting, 0 to 3. The landscape pair comes with right before left, so the two
    // must not be put in the order of their names.
    const int expected[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    for (int setting = 0; setting < 4; ++setting)
    {
        screen().SetDefaultOrientation(setting);
        EXPECT_EQ(expected[setting], GetRequestedOrientation()) << setting;
    }
    // 7 lies outside the settings, and the request still reads as setting 3 left it.
    screen().SetDefaultOrientation(7);
    EXPECT_EQ(kLandscapeLeft, GetRequestedOrientation());
}

TEST(Orientation, EngineAndInterfaceValues)
{
    int mask = 0;
    EXPECT_EQ(3, ToEngineOrientation(3, &mask));
    // The mask has the bit 1 << (orientation - 1), so 3 gives 4 and 1 gives 1. Values outside 1 to
    // 4, such as 0 and 6, become 1 with its mask, and the mask argument may be left out.
    EXPECT_EQ(4, mask);
    EXPECT_EQ(1, ToEngineOrientation(0, &mask));
    EXPECT_EQ(1, mask);
    EXPECT_EQ(1, ToEngineOrientation(6));
    EXPECT_EQ(4, ToInterfaceOrientation(4));
    EXPECT_EQ(1, ToInterfaceOrientation(5));
}

TEST(Orientation, ViewControllerAnswers)
{
    const int landscape = kAutorotateToLandscapeLeft | kAutorotateToLandscapeRight;
    // These bits are laid out differently from the autorotation mask: 1 << orientation, so
    // landscape is 8 + 16 = 24. Mixing up the two masks would shift every answer by one
    // orientation.
    EXPECT_EQ(24u, SupportedInterfaceOrientations(kAutoRotation, landscape));
    EXPECT_TRUE(ShouldAutorotate(kAutoRotation));
    // A forced orientation ignores the allowed mask and gives its own bit alone. An orientation of
    // 0 is answered as portrait, 1 << 1 = 2.
    EXPECT_EQ(8u, SupportedInterfaceOrientations(kLandscapeLeft, landscape));
    EXPECT_FALSE(ShouldAutorotate(kLandscapeLeft));
    EXPECT_EQ(2u, SupportedInterfaceOrientations(0, landscape));
    EXPECT_TRUE(ShouldAutorotateToInterfaceOrientation(4, kAutoRotation, landscape));
    EXPECT_FALSE(ShouldAutorotateToInterfaceOrientation(1, kAutoRotation, landscape));
    // Accepted with an empty mask because it is the forced one; the next check refuses 4 although
    // the mask allows it.
    EXPECT_TRUE(ShouldAutorotateToInterfaceOrientation(3, kLandscapeLeft, 0));
    EXPECT_FALSE(ShouldAutorotateToInterfaceOrientation(4, kLandscapeLeft, landscape));
}

// Each call builds on the state the last one left, so the order of the steps matters. Width and
// height are swapped when the turn from the previous orientation is a quarter, not by comparing
// them with the new orientation.
TEST(Orientation, OrientViewTurnsTheBounds)
{
    OrientableView view;
    view.width = 320;
    view.height = 480;
    OrientView(view, kLandscapeLeft);
    EXPECT_EQ(480, view.width);
    EXPECT_EQ(320, view.height);
    // 1.5707964 is a quarter turn in radians, so b is the sine of 90 degrees, about 1.
    EXPECT_FLOAT_EQ(std::sin(1.5707964f), view.transform.b);
    // From one landscape to the other is a half turn: the size stays.
    OrientView(view, kLandscapeRight);
    EXPECT_EQ(480, view.width);
    EXPECT_EQ(320, view.height);
    OrientView(view, kPortraitUpsideDown);
    EXPECT_EQ(320, view.width);
    EXPECT_EQ(480, view.height);
    OrientView(view, kPortrait);
    EXPECT_EQ(320, view.width);
    // Back at portrait the angle is 0 and a is its cosine, 1. The step from upside down was a half
    // turn, so the width stayed 320.
    EXPECT_FLOAT_EQ(1.0f, view.transform.a);
}
} // namespace
