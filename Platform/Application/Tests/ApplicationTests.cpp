/*
 * Runs the application loop on a stepping clock, so frame times can be compared exactly, and
 * checks the display link and device tables directly. RecordingDelegate queues a delayed call on
 * its first activation; that call adds the display link, each link callback notes the clock's
 * time, and the callback that reaches framesToRun requests termination, which lets Run return. The
 * recorded call names then show the order of the life cycle.
 */
#include "Application/Application.h"
#include "Application/DeviceInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
// Records the callbacks; ends the run after a given number of display-link frames.
class RecordingDelegate : public ApplicationDelegate
{
public:
    std::vector<std::string> calls;
    std::vector<uint64_t> frameTimes;
    // The callback captures this, so the delegate must not be moved or copied while its link is in
    // use.
    DisplayLink link{[this] { Frame(); }};
    // Set at launch; the deferred start and Frame both rely on it.
    Application* app = nullptr;
    int framesToRun = 3;
    int interval = 2;
    bool launchResult = true;

    bool DidFinishLaunching(Application& a) override
    {
        calls.push_back("launch");
        app = &a;
        return launchResult;
    }
    void DidBecomeActive(Application& a) override
    {
        calls.push_back("active");
        // True only when launch and this activation are the sole calls so far, so a later
        // activation does not add the link a second time.
        if (frameTimes.empty() && calls.size() == 2)
            a.PerformAfterDelay([this] {
                calls.push_back("deferred start");
                link.SetFrameInterval(interval);
                app->AddDisplayLink(&link);
            });
    }
    void WillResignActive(Application&) override { calls.push_back("resign"); }
    void DidEnterBackground(Application&) override { calls.push_back("background"); }
    void WillEnterForeground(Application&) override { calls.push_back("foreground"); }
    void WillTerminate(Application&) override { calls.push_back("terminate"); }

    void Frame()
    {
        frameTimes.push_back(app->GetClock().Now());
        // Equality rather than >= asks for termination once, even if another frame were to follow.
        if (int(frameTimes.size()) == framesToRun)
            app->RequestTerminate();
    }
};
}

TEST(Application, DeliversTheLifeCycleInPlatformOrderAndFramesAtTheInterval)
{
    SteppingFrameClock clock;
    RecordingDelegate delegate;
    Application app(delegate, clock);
    EXPECT_EQ(app.Run(), 0);
    // Termination passes through resign and background before the terminate callback.
    const std::vector<std::string> expected = {"launch", "active", "deferred start", "resign", "background", "terminate"};
    EXPECT_EQ(delegate.calls, expected);
    // Interval 2 at 60 refreshes per second: one frame every 1/30 s.
    ASSERT_EQ(delegate.frameTimes.size(), 3u);
    // The first frame falls on refresh 2, not at time 0. The times are 33333333, 66666666 and
    // 100000000 ns; multiplying before dividing keeps the rounding from adding up, as three steps
    // of 33333333 would give 99999999.
    EXPECT_EQ(delegate.frameTimes[0], 1000000000ull * 2 / 60);
    EXPECT_EQ(delegate.frameTimes[1], 1000000000ull * 4 / 60);
    EXPECT_EQ(delegate.frameTimes[2], 1000000000ull * 6 / 60);
}

// A headless run's audio and camera threads read the stepping clock while the run loop steps
// it: each reader sees the time only go forward.
TEST(SteppingFrameClock, ReadersOnOtherThreadsSeeTheTimeOnlyGoForward)
{
    SteppingFrameClock stepping;
    // Reached as the run loop and the readers reach it, through the interface, so that the
    // optimiser cannot fold the calls into one another.
    FrameClock* volatile clock = &stepping;
    const uint64_t kLast = 20000;
    // Written by the reader alone and looked at here only after join, so a plain bool is enough.
    bool forward = true;
    std::thread reader([&] {
        uint64_t seen = 0;
        for (uint64_t read = 0; read < kLast; ++read)
        {
            const uint64_t now = clock->Now();
            forward = forward && now >= seen;
            seen = now;
        }
    });
    // The two loops are not in step: the reader may catch many times or just a few, and the check
    // holds either way.
    for (uint64_t time = 1; time <= kLast; ++time)
    {
        clock->WaitUntil(time);
        clock->WaitUntil(time - 1); // an earlier time leaves the clock where it is
    }
    reader.join();
    EXPECT_TRUE(forward);
    EXPECT_EQ(clock->Now(), kLast);
}

TEST(Application, FailedLaunchEndsTheRunWithoutOtherCallbacks)
{
    SteppingFrameClock clock;
    RecordingDelegate delegate;
    delegate.launchResult = false;
    Application app(delegate, clock);
    EXPECT_EQ(app.Run(), 1);
    // The lone entry shows that not even terminate follows a refused launch.
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"launch"});
}

TEST(Application, BackgroundAndForegroundPassThroughResignAndActivation)
{
    SteppingFrameClock clock;
    RecordingDelegate delegate;
    delegate.framesToRun = 100;
    Application app(delegate, clock);
    ASSERT_TRUE(delegate.DidFinishLaunching(app));
    // Dropping "launch" also keeps the delegate from starting its link: at the activation below
    // the list holds three calls, not two.
    delegate.calls.clear();
    app.EnterForeground();   // not in the background: nothing
    EXPECT_TRUE(delegate.calls.empty());
    // Delayed work runs inside the loop, so the app goes to the background during RunOnce.
    app.PerformAfterDelay([&] { app.EnterBackground(); });
    app.RunOnce();
    app.EnterBackground();   // already there: nothing more
    app.EnterForeground();
    // The app has had no activation yet, so no "resign" precedes "background".
    const std::vector<std::string> expected = {"background", "foreground", "active"};
    EXPECT_EQ(delegate.calls, expected);
    EXPECT_TRUE(app.IsActive());
}

TEST(DisplayLink, DropsMissedRefreshesAndKeepsTheIntervalGrid)
{
    int runs = 0;
    DisplayLink link([&] { ++runs; });
    link.SetFrameInterval(3);
    link.Start(0);
    auto refresh = [](uint64_t n) { return n * 1000000000ull / 60; };
    // One nanosecond before the third refresh is still too early.
    EXPECT_FALSE(link.Service(refresh(3) - 1));
    EXPECT_TRUE(link.Service(refresh(3)));
    // Refresh 5 lies between the grid points 3 and 6.
    EXPECT_FALSE(link.Service(refresh(5)));
    // A slow frame: refreshes 4..10 pass; the next run is on refresh 9's grid point, then 12.
    EXPECT_TRUE(link.Service(refresh(10) + 1));
    EXPECT_EQ(link.NextFireTime(), 12 * 1000000000ull / 60);
    // Grid points 6 and 9 had both passed at the slow frame, yet they brought one run, not two.
    EXPECT_EQ(runs, 2);
    link.SetFrameInterval(0);
    EXPECT_EQ(link.GetFrameInterval(), 1);
}

TEST(DeviceInfo, AnOverriddenGenerationLastsUntilCleared)
{
    // The machine's model is no phone's: generation 0.
    EXPECT_EQ(GetDeviceGeneration(), 0);
    OverrideDeviceGeneration(8);
    EXPECT_EQ(GetDeviceGeneration(), 8);
    OverrideDeviceGeneration(0);
    EXPECT_EQ(GetDeviceGeneration(), 0);
    // On this machine an override of 0 reads the same as no override, so a different value is set
    // before the clearing is tested.
    OverrideDeviceGeneration(10002);
    EXPECT_EQ(GetDeviceGeneration(), 10002);
    ClearDeviceGenerationOverride();
    EXPECT_EQ(GetDeviceGeneration(), 0);
}

TEST(DeviceInfo, TablesAndMemory)
{
    // The last row is a model the table does not know, which answers 0.
    struct { const char* model; int code; } models[] = {
        {"iPhone2,1", 3}, {"iPhone3,3", 8}, {"iPhone5,2", 13}, {"iPhone5,3", 17}, {"iPad2,4", 10},
        {"iPad2,5", 15}, {"iPad4,4", 20}, {"iPhone9,1", 10001}, {"iPod7,1", 10003}, {"x86_64", 0}};
    for (const auto& row : models)
        EXPECT_EQ(DeviceGenerationFromModel(row.model), row.code) << row.model;
    // Only the language part of a locale name counts; "C" and null give the same fallback, 40.
    EXPECT_EQ(SystemLanguageFromCode("en_US.UTF-8"), 10);
    EXPECT_EQ(SystemLanguageFromCode("iw"), 17);
    EXPECT_EQ(SystemLanguageFromCode("C"), 40);
    EXPECT_EQ(SystemLanguageFromCode(nullptr), 40);
    // 8 GiB of 4 KiB pages: past what 32 bits hold.
    EXPECT_EQ(PhysicalMemoryMBFromPages(2 * 1024 * 1024, 4096), 8192);
    // The real machine's memory varies, so only its sign can be checked.
    EXPECT_GT(QueryPhysicalMemoryMB(), 0);

    int w = 0, h = 0;
    // Both sides shrink by the same factor: 1000 and 640 times 0.6 give 600 and 384.
    GetTargetResolutionSize(3, 8, 1000, 640, &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 384);
    // Here the answer is a fixed size, whatever native size is passed in.
    GetTargetResolutionSize(5, 0, 1000, 640, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 480);
    // An unknown resolution keeps the native size.
    GetTargetResolutionSize(99, 0, 1000, 640, &w, &h);
    EXPECT_EQ(w, 1000);
}

TEST(DisplayLink, FrameIntervalOfTargetFrameRates)
{
    // The interval follows 60 divided by the rate: 60 / 20 is 3, and 60 / 25 = 2.4 gives 2. Above
    // 60 it stays at 1, and zero or negative rates answer 2, as for 30.
    struct { int fps; int interval; } rows[] = {{-1, 2}, {0, 2}, {20, 3}, {25, 2}, {30, 2}, {45, 1}, {60, 1}, {120, 1}, {1, 60}};
    for (const auto& row : rows)
        EXPECT_EQ(FrameIntervalForTargetFrameRate(row.fps), row.interval) << row.fps;
}
