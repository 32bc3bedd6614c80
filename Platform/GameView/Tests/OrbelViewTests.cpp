/*
 * Drives an OrbelView against a fake app shell and checks, from a list of strings, which surface
 * rebuilds and player steps each action causes. The fake writes the asked size into the surface
 * facts that the view reads back, so a second frame at an unchanged size logs nothing. Requests go
 * in through the global screen manager and take effect in the next frame or size report. The later
 * tests put render delegates between view and shell and check which events reach them, in what
 * order, and that they can change the rebuild's parameters. Screen manager, touches, app delegate
 * and log handler are process-wide, so tests must put them back.
 */
#include <gtest/gtest.h>

#include "GameView/OrbelView.h"
#include "GameView/RenderPluginDelegate.h"
#include "Foundation/Logging/LogAssert.h"
#include "GameView/ScreenManagerIPhone.h"
#include "TestSupport/ScopedScreenManager.h"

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
    // Closes the loop for the view: the asked size becomes the surface's target size, and the
    // system size is read at the moment of the rebuild. Without this copy the surface facts would
    // never match a request, and the frames expected to log nothing could not be told from the
    // others.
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
        // Orientation goes first, so a forced turn and the rebuild it calls for show up in the log
        // of one and the same frame.
        view.applyRequestedOrientation();
        view.recreateGLESSurfaceIfNeeded();
    }
    std::vector<std::string> TakeLog()
    {
        // Swapping empties the host's log, so each expectation sees just the entries since the
        // last take.
        std::vector<std::string> log;
        log.swap(host.log);
        return log;
    }
    using Log = std::vector<std::string>;
    // Order matters: the view is built with a reference to the host, and members are destroyed in
    // reverse, so the host outlives the view and the screen manager scope outlives both.
    FakeHost host;
    OrbelView view{host};
};

TEST_F(OrbelViewTest, ForcedOrientationTurnsTheViewAndRebuildsTheSurfaceOnce)
{
    // A 320 x 480 point portrait view at scale 2.
    view.initWithFrame(320, 480, 2.0f);
    // Frame sizes are in points and the screen manager counts pixels: 320 x 2 = 640.
    EXPECT_EQ(640, GetScreenManager().GetWidth());
    EXPECT_EQ(kPortrait, GetScreenManager().GetScreenOrientation());
    Frame();
    EXPECT_EQ(Log({"surface 640x960", "hidden step"}), TakeLog());
    Frame();
    EXPECT_TRUE(TakeLog().empty());

    // A script asks for landscape left: the next frame turns the view and rebuilds at 960 x 640.
    GetScreenManager().SetRequestedOrientation(kLandscapeLeft);
    Frame();
    // Rendering is finished before the old surface is replaced, and a normal step follows the
    // hidden one.
    EXPECT_EQ(Log({"finish", "surface 960x640", "hidden step", "step"}), TakeLog());
    EXPECT_EQ(kLandscapeLeft, view.contentOrientation());
    // Bounds stay in points, so the 960 x 640 surface belongs to a 480 x 320 view.
    EXPECT_EQ(480, view.bounds().width);
    EXPECT_EQ(320, view.bounds().height);
    EXPECT_EQ(kLandscapeLeft, GetScreenManager().GetScreenOrientation());
    EXPECT_EQ(960, GetScreenManager().GetWidth());
    EXPECT_EQ(640, GetScreenManager().GetHeight());
    Frame();
    EXPECT_TRUE(TakeLog().empty());

    // To the other landscape orientation: a half turn keeps the size, so nothing is rebuilt.
    GetScreenManager().SetRequestedOrientation(kLandscapeRight);
    Frame();
    // The lone "finish" shows that the turn was still carried out, though the surface stayed.
    EXPECT_EQ(Log({"finish"}), TakeLog());
    EXPECT_EQ(kLandscapeRight, GetScreenManager().GetScreenOrientation());

    // Auto-rotation never forces an orientation.
    GetScreenManager().SetRequestedOrientation(kAutoRotation);
    Frame();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(kLandscapeRight, view.contentOrientation());
}

TEST_F(OrbelViewTest, ResolutionRequestRebuildsAtTheSwappedSize)
{
    // Asked for before the view exists, so the first frame has a forced orientation to apply. That
    // is why its log opens with "finish", unlike the first frame of a view without a request.
    GetScreenManager().SetRequestedOrientation(kPortrait);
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
    // This is the size report that drops the old 320 x 480 request; the layer's 320 x 480 points
    // at scale 2 then give 640 x 960 again.
    view.layoutSubviews();
    Frame();
    EXPECT_EQ(Log({"surface 640x960", "hidden step"}), TakeLog());
}

TEST_F(OrbelViewTest, LayoutWithoutSizeChangeRebuildsNothing)
{
    view.initWithFrame(320, 480, 1.0f);
    Frame();
    // Throws away the first frame's rebuild, so the empty log checked below speaks for the layout
    // and the rotation notice alone.
    TakeLog();
    view.layoutSubviews();
    EXPECT_FALSE(view.needsRecreate());
    view.didRotate();
    EXPECT_TRUE(TakeLog().empty());

    // Before graphics are ready a rebuild only clears the flag; before start no hidden step runs.
    host.graphicsReady = false;
    // The bounds are changed in place, which the view learns of at the next layout. Layout then
    // just sets the flag; the rebuild is a separate call.
    view.bounds().width = 480;
    view.bounds().height = 320;
    view.layoutSubviews();
    EXPECT_TRUE(view.needsRecreate());
    view.recreateGLESSurface();
    EXPECT_FALSE(view.needsRecreate());
    host.graphicsReady = true;
    host.started = false;
    view.recreateGLESSurface();
    // The log was not taken between the two rebuild calls, so this single entry also proves that
    // the call before graphics were ready reached no surface. At scale 1 the 480 x 320 points are
    // the pixel size.
    EXPECT_EQ(Log({"surface 480x320"}), TakeLog());
}

TEST_F(OrbelViewTest, TouchesAreConvertedAgainstTheViewAndTheScreenSize)
{
    view.initWithFrame(320, 480, 2.0f);
    InitTouches();
    int finger = 0;
    const void* all[] = {&finger};
    // The address of finger serves as the touch's identity; its value plays no part.
    PlatformTouch t = {&finger, &view.touchView(), {320, 480}, {320, 480}, 1.0, 1, kTouchBegan};
    view.touchesChanged(&t, 1, all, 1);
    UpdateTouchPhasesForFrame();
    Touch out;
    ASSERT_TRUE(GetTouch(0, out));
    // 320 points x 2 = 640 pixels across. Down the view, 480 x 2 = 960 is the bottom edge, and as
    // y counts upward from there the result is 960 - 960 = 0. The raw x keeps the 320 it came
    // with.
    EXPECT_FLOAT_EQ(640, out.position.x);
    EXPECT_FLOAT_EQ(0, out.position.y);
    EXPECT_FLOAT_EQ(320, out.rawPosition.x);
    // Touch state is global and the fixture does not clear it, so the test does.
    ResetTouches();
}
} // namespace

// ---- render plugin delegates

namespace
{
// Records the events it has; answers only those it was made with.
class RecordingRenderDelegate : public RenderPluginDelegate
{
public:
    explicit RecordingRenderDelegate(unsigned events, std::vector<std::string>* log, const char* name)
        : m_Events(events), m_Log(log), m_Name(name)
    {
    }
    // This mask decides which optional events arrive, whatever is overridden below. With 0 the
    // delegate still hears mainDisplayInited, which is sent regardless of the mask.
    unsigned RenderEvents() const override { return m_Events; }
    void mainDisplayInited(OrbelRenderingSurface* s) override
    {
        RenderPluginDelegate::mainDisplayInited(s);
        Note("inited");
    }
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* p) override
    {
        Note("before");
        // Runs before the host gets the parameters, so a value written here is the one the surface
        // is built with. The default of -1 leaves them as the view filled them in.
        if (samples >= 0)
            p->msaaSamples = samples;
    }
    void onAfterMainDisplaySurfaceRecreate() override { Note("after"); }
    void onOrientationChange(int o) override { Note("orientation " + std::to_string(o)); }
    void onFrameResolved() override { Note("resolved"); }
    int samples = -1;

private:
    // Delegates of one test share a log, so the entries also show the order in which they were
    // called. The log must outlive the delegates, and the name is kept as a bare pointer, here to
    // string literals.
    void Note(const std::string& what) { m_Log->push_back(std::string(m_Name) + " " + what); }
    unsigned m_Events;
    std::vector<std::string>* m_Log;
    const char* m_Name;
};

// A global list, because the log handler is a plain function with no place for a context. It keeps
// its entries until a test clears it.
std::vector<std::string> gLoggedErrors;
void RecordErrors(const char* message, const char*, int type)
{
    if (type == kLogTypeError)
        gLoggedErrors.push_back(message);
}

// Records the rebuild parameters the app shell is given.
class ParamsHost : public FakeHost
{
public:
    void RecreateMainSurface(const RenderingSurfaceParams& p) override
    {
        // The base class still updates the surface facts; the sample count is noted as it arrives,
        // after a delegate may have changed it.
        FakeHost::RecreateMainSurface(p);
        samples.push_back(p.msaaSamples);
    }
    std::vector<int> samples;
};

class RenderDelegateTest : public ::testing::Test
{
protected:
    ScopedScreenManager scope;
    ParamsHost host;
    OrbelView view{host};
    std::vector<std::string> log;
    // The app delegate is global and writes to this fixture's log, so it is taken away before the
    // members are destroyed.
    void TearDown() override { SetAppRenderDelegate(nullptr); }
};

TEST_F(RenderDelegateTest, EventsReachOnlyWhatADelegateHas)
{
    // Without a delegate every event is skipped.
    view.initWithFrame(320, 480, 1);
    view.recreateGLESSurface();
    view.willRotateTo(3);

    // ~0u sets every event bit, 0u sets none.
    auto all = std::make_shared<RecordingRenderDelegate>(~0u, &log, "all");
    auto onlyInited = std::make_shared<RecordingRenderDelegate>(0u, &log, "inited-only");
    auto array = std::make_shared<RenderPluginArrayDelegate>();
    array->setDelegateArray({all, onlyInited});
    SetAppRenderDelegate(array);
    array->mainDisplayInited(nullptr);
    view.recreateGLESSurface();
    view.willRotateTo(4);
    CallRenderDelegate(RenderPluginDelegate::kOnFrameResolved);
    // Seen in order: the array passes the first event to both members, the rebuild is framed by
    // "before" and "after", and the rotation hands on its target 4. After "inited" the member with
    // mask 0 hears nothing more.
    EXPECT_EQ(log, (std::vector<std::string>{"all inited", "inited-only inited", "all before", "all after", "all orientation 4",
                                             "all resolved"}));
}

TEST_F(RenderDelegateTest, DelegateChangesTheRebuildsParameters)
{
    auto d = std::make_shared<RecordingRenderDelegate>(RenderPluginDelegate::kOnBeforeMainDisplaySurfaceRecreate, &log, "d");
    d->samples = 4;
    SetAppRenderDelegate(d);
    view.initWithFrame(320, 480, 1);
    view.recreateGLESSurface();
    // The host itself wishes for 0 samples, so the 4 comes from the delegate. One element also
    // means that initWithFrame did not rebuild by itself.
    EXPECT_EQ(host.samples, (std::vector<int>{4}));
}

TEST_F(RenderDelegateTest, ArrayReportsAMemberThatIsNoRenderDelegate)
{
    // Plain is a PlatformObject, which is all the array's element type asks for, so the mismatch
    // cannot be caught by the compiler and has to be found at run time.
    class Plain : public PlatformObject
    {
    };
    auto member = std::make_shared<RecordingRenderDelegate>(~0u, &log, "m");
    auto array = std::make_shared<RenderPluginArrayDelegate>();
    array->setDelegateArray({std::make_shared<Plain>(), member});
    SetAppRenderDelegate(array);
    gLoggedErrors.clear();
    SetLogEntryHandler(RecordErrors, false);
    CallRenderDelegate(RenderPluginDelegate::kOnFrameResolved);
    // The handler is process-wide, so it is removed as soon as the event has been sent.
    SetLogEntryHandler(nullptr, false);
    EXPECT_EQ(gLoggedErrors, (std::vector<std::string>{"only render delegates can be added to RenderPluginArrayDelegate"}));
    // The other members still hear the event.
    EXPECT_EQ(log, (std::vector<std::string>{"m resolved"}));
}

TEST_F(RenderDelegateTest, RotationPostsItsNotices)
{
    std::vector<std::string> heard;
    int observer = 0;
    for (const char* name : {kOrbelViewWillRotate, kOrbelViewDidRotate})
        NotificationCenter::Default().AddObserver(&observer, name, &view,
                                                  [&](const PlatformNotification& n) { heard.push_back(n.name); });
    view.initWithFrame(320, 480, 1);
    view.onForcedOrientation(3);
    // The callbacks hold a reference to the local list, so they must be gone before the test
    // returns. One call with the observer's address drops both registrations.
    NotificationCenter::Default().RemoveObserver(&observer);
    EXPECT_EQ(heard, (std::vector<std::string>{"kOrbelViewWillRotate", "kOrbelViewDidRotate"}));
}
}
