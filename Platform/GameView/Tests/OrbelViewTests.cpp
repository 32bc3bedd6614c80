#include <gtest/gtest.h>

#include "GameView/OrbelView.h"
#include "GameView/ScreenManagerIPhone.h"
#include "ScopedScreenManager.h"

#include <string>
#include <vector>

namespace
{
// Records what the view asks of the app shell; the surface takes the asked rendering size.
class FakeHost : public OrbelViewHost
{
public:
    bool IsGraphicsReady() const override { return graphicsReady; }
    bool IsStarted() const override { return started; }
    int GetDesiredMSAASampleCount() const override { return 0; }
    bool GetUse32BitDisplayBuffer() const override { return true; }
    bool GetUse24BitDepthBuffer() const override { return true; }
    MainSurfaceFacts GetMainSurface() const override { return surface; }
    void RecreateMainSurface(const RenderingSurfaceParams& p) override
    {
        int systemW = 0, systemH = 0;
        GetSystemScreenSize(&systemW, &systemH);
        surface.targetW = unsigned(p.renderW);
        surface.targetH = unsigned(p.renderH);
        surface.systemW = unsigned(systemW);
        surface.systemH = unsigned(systemH);
        log.push_back("surface " + std::to_string(p.renderW) + "x" + std::to_string(p.renderH));
    }
    void RunUnpresentedStep() override { log.push_back("hidden step"); }
    void RunPlayerLoopStep() override { log.push_back("step"); }
    void FinishRendering() override { log.push_back("finish"); }

    bool graphicsReady = true;
    bool started = true;
    MainSurfaceFacts surface;
    std::vector<std::string> log;
};

class OrbelViewTest : public ::testing::Test
{
protected:
    ScopedScreenManager scope;
    // One frame of the frame driver up to the input step.
    void Frame()
    {
        view.applyRequestedOrientation();
        view.recreateGLESSurfaceIfNeeded();
    }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(host.log);
        return log;
    }
    using Log = std::vector<std::string>;
    FakeHost host;
    OrbelView view{host};
};

TEST_F(OrbelViewTest, ForcedOrientationTurnsTheViewAndRebuildsTheSurfaceOnce)
{
    // A 320 x 480 point portrait view at scale 2.
    view.initWithFrame(320, 480, 2.0f);
    EXPECT_EQ(640, GetScreenManager().GetWidth());
    EXPECT_EQ(kPortrait, GetScreenManager().GetScreenOrientation());
    Frame();
    EXPECT_EQ(Log({"surface 640x960", "hidden step"}), TakeLog());
    Frame();
    EXPECT_TRUE(TakeLog().empty());

    // A script asks for landscape left: the next frame turns the view and rebuilds at 960 x 640.
    GetScreenManager().RequestOrientation(kLandscapeLeft);
    Frame();
    EXPECT_EQ(Log({"finish", "surface 960x640", "hidden step", "step"}), TakeLog());
    EXPECT_EQ(kLandscapeLeft, view.contentOrientation());
    EXPECT_EQ(480, view.bounds().width);
    EXPECT_EQ(320, view.bounds().height);
    EXPECT_EQ(kLandscapeLeft, GetScreenManager().GetScreenOrientation());
    EXPECT_EQ(960, GetScreenManager().GetWidth());
    EXPECT_EQ(640, GetScreenManager().GetHeight());
    Frame();
    EXPECT_TRUE(TakeLog().empty());

    // To the other landscape orientation: a half turn keeps the size, so nothing is rebuilt.
    GetScreenManager().RequestOrientation(kLandscapeRight);
    Frame();
    EXPECT_EQ(Log({"finish"}), TakeLog());
    EXPECT_EQ(kLandscapeRight, GetScreenManager().GetScreenOrientation());

    // Auto-rotation never forces an orientation.
    GetScreenManager().RequestOrientation(kAutoRotation);
    Frame();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(kLandscapeRight, view.contentOrientation());
}

TEST_F(OrbelViewTest, ResolutionRequestRebuildsAtTheSwappedSize)
{
    GetScreenManager().RequestOrientation(kPortrait);
    view.initWithFrame(320, 480, 2.0f);
    Frame();
    EXPECT_EQ(Log({"finish", "surface 640x960", "hidden step"}), TakeLog());
    // Portrait content, a landscape request: stored as 640 x 960, the size the surface has.
    GetScreenManager().RequestResolution(960, 640, true, 60);
    Frame();
    EXPECT_TRUE(TakeLog().empty());
    // A smaller one is rebuilt at its portrait size, which scripts then see.
    GetScreenManager().RequestResolution(480, 320, true, 60);
    Frame();
    EXPECT_EQ(Log({"surface 320x480", "hidden step"}), TakeLog());
    EXPECT_EQ(320, GetScreenManager().GetWidth());
    EXPECT_EQ(480, GetScreenManager().GetHeight());
    // Clearing the request goes back to the layer's size at the next size report.
    GetScreenManager().RequestResolution(0, 0, true, 60);
    view.layoutSubviews();
    Frame();
    EXPECT_EQ(Log({"surface 640x960", "hidden step"}), TakeLog());
}

TEST_F(OrbelViewTest, LayoutWithoutSizeChangeRebuildsNothing)
{
    view.initWithFrame(320, 480, 1.0f);
    Frame();
    TakeLog();
    view.layoutSubviews();
    EXPECT_FALSE(view.needsRecreate());
    view.didRotate();
    EXPECT_TRUE(TakeLog().empty());

    // Before graphics are ready a rebuild only clears the flag; before start no hidden step runs.
    host.graphicsReady = false;
    view.bounds().width = 480;
    view.bounds().height = 320;
    view.layoutSubviews();
    EXPECT_TRUE(view.needsRecreate());
    view.recreateGLESSurface();
    EXPECT_FALSE(view.needsRecreate());
    host.graphicsReady = true;
    host.started = false;
    view.recreateGLESSurface();
    EXPECT_EQ(Log({"surface 480x320"}), TakeLog());
}

TEST_F(OrbelViewTest, TouchesAreConvertedAgainstTheViewAndTheScreenSize)
{
    view.initWithFrame(320, 480, 2.0f);
    InitTouches();
    int finger = 0;
    const void* all[] = {&finger};
    PlatformTouch t = {&finger, &view.touchView(), {320, 480}, {320, 480}, 1.0, 1, kTouchBegan};
    view.touchesChanged(&t, 1, all, 1);
    UpdateTouchPhasesForFrame();
    Touch out;
    ASSERT_TRUE(GetTouch(0, out));
    EXPECT_FLOAT_EQ(640, out.position.x);
    EXPECT_FLOAT_EQ(0, out.position.y);
    EXPECT_FLOAT_EQ(320, out.rawPosition.x);
    ResetTouches();
}
} // namespace
