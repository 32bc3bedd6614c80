#include <gtest/gtest.h>

#include "TestSupport/LogCapture.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/PPtr.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace
{
double gFakeNow = 0;
double FakeClock() { return gFakeNow; }

// A time manager driven by a fake real-time clock that the test moves by hand.
class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gFakeNow = 100.0;
        SetTimeSinceStartupSource(&FakeClock);
        InitObjectRuntime();
        RegisterClass_TimeManager();
        RunClassRegistrations();
        InitManagerContext();
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
    }
    void TearDown() override
    {
        DeleteObjectNow(time);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        SetTimeSinceStartupSource(nullptr);
    }
    // One frame: real time moves by dt, then the per-frame update.
    void Frame(double dt)
    {
        gFakeNow += dt;
        time->Update();
    }
    // Runs the fixed steps of the frame and returns how many ran.
    int FixedSteps()
    {
        int steps = 0;
        while (time->StepFixedTime())
        {
            ++steps;
            EXPECT_TRUE(time->IsUsingFixedTimeStep());
            EXPECT_FLOAT_EQ(time->GetDeltaTime(), time->GetFixedDeltaTime());
            EXPECT_EQ(time->GetCurTime(), time->GetFixedTime());
        }
        EXPECT_FALSE(time->IsUsingFixedTimeStep());
        return steps;
    }

    TimeManager* time = nullptr;
};
} // namespace

TEST_F(TimeManagerTest, FirstFramesAfterResetThenRealTime)
{
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.33333334f);
    EXPECT_EQ(time->GetTimeScale(), 1.0f);

    Frame(0.5); // the first frame keeps time 0 with delta 0.02
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetFrameCount(), 1);
    EXPECT_EQ(FixedSteps(), 1); // the first fixed step runs at fixed time 0 ...
    EXPECT_EQ(time->GetFixedTime(), 0.0);

    Frame(0.5); // the second advances by 0.02
    EXPECT_NEAR(time->GetCurTime(), 0.02, 1e-7);
    EXPECT_FLOAT_EQ(time->GetSmoothDeltaTime(), 0.02f);
    EXPECT_EQ(FixedSteps(), 1);
    EXPECT_NEAR(time->GetFixedTime(), 0.02, 1e-7);

    Frame(0.1); // real time from the third on
    EXPECT_NEAR(time->GetCurTime(), 0.12, 1e-6);
    EXPECT_NEAR(time->GetDeltaTime(), 0.1f, 1e-6);
    EXPECT_NEAR(time->GetInvDeltaTime(), 10.0f, 1e-3);
    EXPECT_EQ(FixedSteps(), 5);
    EXPECT_NEAR(time->GetFixedTime(), 0.12, 1e-6);
    EXPECT_NEAR(time->GetUnscaledTime(), 1.1, 1e-9); // the first two frames left it at 0
    EXPECT_NEAR(time->GetRealtimeSinceStartup(), 1.1, 1e-9);
    EXPECT_EQ(time->GetRenderedFrameCount(), 3);
}

TEST_F(TimeManagerTest, LongAndShortFramesAreBounded)
{
    Frame(0);
    Frame(0);
    const double before = time->GetCurTime();
    Frame(2.0);
    EXPECT_NEAR(time->GetCurTime() - before, 0.33333334, 1e-6);
    EXPECT_EQ(FixedSteps(), 18); // the first at fixed time 0, then up to 0.34

    time->SetTimeScale(2);
    const double mid = time->GetCurTime();
    Frame(0.000001);
    EXPECT_NEAR(time->GetCurTime() - mid, 2e-5, 1e-9);
}

TEST_F(TimeManagerTest, TimeScaleZeroStandsStillButRealTimeGoesOn)
{
    Frame(0);
    Frame(0);
    FixedSteps();
    time->SetTimeScale(0);
    const double stopped = time->GetCurTime();
    Frame(0.1);
    FixedSteps();
    for (int i = 0; i < 3; ++i)
    {
        Frame(0.1);
        EXPECT_EQ(time->GetCurTime(), stopped);
        EXPECT_EQ(time->GetDeltaTime(), 0.0f);
        EXPECT_EQ(time->GetInvDeltaTime(), 1.0f);
        EXPECT_EQ(FixedSteps(), 0);
    }
    EXPECT_NEAR(time->GetUnscaledDeltaTime(), 0.1, 1e-9);
    EXPECT_NEAR(time->GetUnscaledTime(), 0.4, 1e-9);
}

TEST_F(TimeManagerTest, ScaleCloseToOneFollowsRealTimeOtherwiseRebases)
{
    Frame(0);
    Frame(0);
    time->SetTimeScale(1.0000005f); // counts as 1: game time is real time minus the fixed offset
    Frame(0.1);
    const double offset = (gFakeNow - 100.0) - time->GetCurTime();
    Frame(0.05);
    EXPECT_NEAR((gFakeNow - 100.0) - time->GetCurTime(), offset, 1e-9);

    time->SetTimeScale(0.5f);
    const double before = time->GetCurTime();
    Frame(0.1);
    EXPECT_NEAR(time->GetCurTime() - before, 0.05, 1e-6);
    Frame(0.1); // re-based: the next frame again sees only its own 0.1 s
    EXPECT_NEAR(time->GetCurTime() - before, 0.10, 1e-6);
}

TEST_F(TimeManagerTest, CaptureFramerateStepsExactlyAndHoldsFirstFrameFlags)
{
    time->SetCaptureFramerate(30);
    Frame(5.0); // the pending first-frame flags wait
    EXPECT_NEAR(time->GetCurTime(), 1.0 / 30, 1e-7);
    Frame(0.0);
    EXPECT_NEAR(time->GetCurTime(), 2.0 / 30, 1e-7);
    EXPECT_EQ(time->GetUnscaledTime(), 0.0);
    time->SetCaptureFramerate(-3);
    const double before = time->GetCurTime();
    Frame(1.0);
    EXPECT_EQ(time->GetCurTime(), before); // the first-frame rule comes now
    Frame(1.0);
    EXPECT_NEAR(time->GetCurTime() - before, 0.02, 1e-7);
}

TEST_F(TimeManagerTest, SettersClampAndRefuse)
{
    struct Case { float step; float stored; float maximum; };
    const Case cases[] = {{0, 0.0001f, 0.33333334f}, {100, 10, 10}, {0.05f, 0.05f, 0.33333334f}};
    for (const Case& c : cases)
    {
        time->SetFixedDeltaTime(0.02f);
        time->SetMaximumDeltaTime(0.33333334f);
        time->SetFixedDeltaTime(c.step);
        EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), c.stored) << c.step;
        EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), c.maximum) << c.step;
    }
    time->SetFixedDeltaTime(0.02f);
    time->SetMaximumDeltaTime(0.001f);
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.02f);

    LogCapture capture;
    time->SetTimeScale(3);
    time->SetTimeScale(101);
    time->SetTimeScale(-0.5f);
    EXPECT_EQ(time->GetTimeScale(), 3.0f);
    ASSERT_EQ(LogCapture::s_Entries.size(), 2u);
    EXPECT_EQ(LogCapture::s_Entries[0].message, "Time.timeScale is out of range. Needs to be between 0 and 100.");
}

TEST_F(TimeManagerTest, LevelLoadRestartsLevelTime)
{
    Frame(0);
    Frame(0);
    Frame(0.25);
    const double atLoad = time->GetCurTime();
    time->DidFinishLoadingLevel();
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 0.0);
    Frame(3.0); // the frame of the load keeps the time, the next one advances by 0.02
    EXPECT_EQ(time->GetCurTime(), atLoad);
    Frame(3.0);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.02, 1e-7);
}

TEST_F(TimeManagerTest, LoadedSettingsAreClampedBeforeUse)
{
    // Stored "Fixed Timestep", "Maximum Allowed Timestep" and "m_TimeScale", read through the
    // persistent manager as "mainData" is; values a script could not set are repaired.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float step, maximum, scale;
        float wantStep, wantMaximum, wantScale;
    };
    const Case cases[] = {
        {0.0f, 0.33333334f, 1, 0.0001f, 0.33333334f, 1},   {-1.0f, 0.33333334f, 1, 0.0001f, 0.33333334f, 1},
        {1e-30f, 0.33333334f, 1, 0.0001f, 0.33333334f, 1}, {nan, 0.33333334f, 1, 0.02f, 0.33333334f, 1},
        {100.0f, 0.5f, 1, 10, 10, 1},                      {0.02f, 0.001f, 1, 0.02f, 0.02f, 1},
        {0.02f, nan, 1, 0.02f, 0.33333334f, 1},            {0.02f, 0.33333334f, 1e30f, 0.02f, 0.33333334f, 100},
        {0.02f, 0.33333334f, nan, 0.02f, 0.33333334f, 1},  {0.02f, 0.33333334f, -2, 0.02f, 0.33333334f, 0},
    };
    const std::string folder = MakeTemporaryFolder("timemanager");
    CreatePersistentManager();
    int index = 0;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data(12);
        std::memcpy(data.data(), &c.step, 4);
        std::memcpy(data.data() + 4, &c.maximum, 4);
        std::memcpy(data.data() + 8, &c.scale, 4);
        SerializedFileWriter writer;
        writer.AddRawObject(1, TimeManager::kClassID, data);
        const std::string path = folder + "/mainData" + std::to_string(index++);
        ASSERT_TRUE(writer.WriteToFile(path));

        TimeManager* loaded = PPtr<TimeManager>(GetPersistentManager().InstanceIDFromPathAndLocalID(path, 1)).Resolve();
        ASSERT_NE(loaded, nullptr);
        EXPECT_FLOAT_EQ(loaded->GetFixedDeltaTime(), c.wantStep) << c.step;
        EXPECT_FLOAT_EQ(loaded->GetMaximumDeltaTime(), c.wantMaximum) << c.maximum;
        EXPECT_FLOAT_EQ(loaded->GetTimeScale(), c.wantScale) << c.scale;
        // The after-load hook saw the repaired step: the first fixed step reads its inverse.
        ASSERT_TRUE(loaded->StepFixedTime());
        EXPECT_FLOAT_EQ(loaded->GetInvDeltaTime(), 1.0f / c.wantStep) << c.step;
        DeleteObjectNow(loaded);
    }
    CleanupPersistentManager();
    std::filesystem::remove_all(folder);
}
