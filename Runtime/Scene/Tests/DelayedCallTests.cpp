/*
 * Drives the delayed call manager with a clock that moves only when a test moves it, and checks
 * which callbacks run in which pass. Callbacks are plain functions that append the number behind
 * their user data to one of two global lists, one for runs and one for clean-ups. A test schedules
 * calls, moves the clock, updates the time manager and then runs one or more passes, either by
 * hand or as a whole frame. Time has to be updated before the passes, because moving the fake
 * clock alone does not make a call due.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestSupport/SceneRuntime.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"

namespace
{
double gNow = 0;
double FakeClock() { return gNow; }

std::vector<int> gRuns;     // the tag of every callback run, in order
std::vector<int> gCleanups; // the tag of every clean-up run
// Global because the callbacks are plain functions that cannot reach the fixture. It is null once
// a test has destroyed the manager.
DelayedCallManager* gCalls = nullptr;

// The pointer has to stay valid until the clean-up has run, so tags live in the fixture or in a
// global, not in a callback's locals.
int Tag(void* userData) { return *static_cast<int*>(userData); }
void Record(Object*, void* userData) { gRuns.push_back(Tag(userData)); }
void RecordCleanup(void* userData) { gCleanups.push_back(Tag(userData)); }
// A second callback with its own address, for tests that match by callback; the minus sign would
// tell its runs from those of Record.
void Other(Object*, void* userData) { gRuns.push_back(-Tag(userData)); }

// Time and delayed-call managers in their slots, a fake clock and target objects.
class DelayedCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gNow = 10.0;
        gRuns.clear();
        gCleanups.clear();
        // Installed before the time manager exists, so that its readings come from the fake clock
        // from the start.
        SetTimeSinceStartupSource(&FakeClock);
        InitObjectRuntime();
        RegisterClass_TimeManager();
        RegisterClass_DelayedCallManager();
        RegisterClass_EditorExtension();
        RunClassRegistrations();
        InitManagerContext();
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        gCalls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, time);
        SetManagerInContext(kDelayedCallManagerIndex, gCalls);
        target = NewTarget();
        // Past the first-frame rules, so real time drives the clock.
        time->Update();
        time->Update();
    }
    void TearDown() override
    {
        // The manager goes before the other objects. Deleting it runs the clean-ups still pending,
        // which read tags from the fixture, and a test that already deleted it leaves null here.
        if (gCalls)
            DeleteObjectNow(gCalls);
        gCalls = nullptr;
        DeleteLiveObjects();
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        // The clock source outlives the test, so the fake one is taken out again.
        SetTimeSinceStartupSource(nullptr);
    }
    Object* NewTarget() { return Object::CreateObjectOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault); }
    // One frame of the player loop: time, start-of-frame calls, fixed steps, the two update
    // points and the end of the frame.
    void Frame(double dt)
    {
        gNow += dt;
        time->Update();
        gCalls->Update(kRunStartupFrame);
        // A frame may hold no fixed step, one or several, depending on how far time moved.
        while (time->StepFixedTime())
            gCalls->Update(kRunFixedFrameRate);
        gCalls->Update(kRunDynamicFrameRate);
        gCalls->Update(kRunDynamicFrameRate);
        gCalls->Update(kEndOfFrame);
    }

    TimeManager* time = nullptr;
    Object* target = nullptr;
    // Each value equals its index, so passing &tags[3] shows up as 3 in the lists.
    int tags[8] = {0, 1, 2, 3, 4, 5, 6, 7};
};

int gScheduledFrom = 0;
void ScheduleAnother(Object* object, void* userData)
{
    gRuns.push_back(Tag(userData));
    // Scheduled with no delay from inside a running pass, which would run at once if the pass took
    // in calls added while it runs.
    gCalls->ScheduleCall(&Record, PPtr<Object>(object), 0, &gScheduledFrom, 0, nullptr, kRunDynamicFrameRate);
}
} // namespace

TEST_F(DelayedCallTest, ZeroDelayWaitsForTheNextMatchingPass)
{
    gCalls->ScheduleCall(&ScheduleAnother, target, 0, &tags[1], 0, nullptr, kRunDynamicFrameRate);
    gCalls->Update(kRunDynamicFrameRate); // runs 1, which schedules the tag 0 call
    EXPECT_EQ(gRuns, (std::vector<int>{1}));
    gCalls->Update(kRunFixedFrameRate); // not in its mask
    EXPECT_EQ(gRuns, (std::vector<int>{1}));
    gCalls->Update(kRunDynamicFrameRate); // the late-update pass of the same frame
    EXPECT_EQ(gRuns, (std::vector<int>{1, 0}));
    EXPECT_EQ(gCalls->GetPendingCallCount(), 0);
}

TEST_F(DelayedCallTest, NaNDelayRunsAtTheNextPassAndNaNRateDoesNotRepeat)
{
    const float nan = std::nanf("");
    gCalls->ScheduleCall(&Record, target, 0.5f, &tags[1], 0, nullptr, kRunDynamicFrameRate);
    // NaN compares false with every number, so an unchecked due time could upset the sorting of
    // the calls around it; that is why it is scheduled between two ordinary ones.
    gCalls->ScheduleCall(&Record, target, nan, &tags[2], nan, &RecordCleanup, kRunDynamicFrameRate);
    gCalls->ScheduleCall(&Record, target, 0.1f, &tags[3], 0, nullptr, kRunDynamicFrameRate);
    gCalls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gRuns, (std::vector<int>{2}));
    EXPECT_EQ(gCleanups, (std::vector<int>{2}));
    // The 0.1 call is due after the first frame (0.3) and the 0.5 call after the second (0.6), so
    // 3 comes before 1 although it was scheduled later.
    Frame(0.3); // the ordering of the others still holds
    Frame(0.3);
    EXPECT_EQ(gRuns, (std::vector<int>{2, 3, 1}));
}

TEST_F(DelayedCallTest, NextFrameRuleAndDueTimes)
{
    gCalls->ScheduleCall(&Record, target, 0, &tags[1], 0, nullptr, kRunDynamicFrameRate | kWaitForNextFrame);
    // Due at +0.25, while the clock below stops at +0.1, +0.2 and +0.3, so only the last stop
    // reaches it. Both passes are in its mask, yet it must run once.
    gCalls->ScheduleCall(&Record, target, 0.25f, &tags[2], 0, nullptr, kRunDynamicFrameRate | kRunFixedFrameRate);
    gCalls->Update(kRunDynamicFrameRate);
    EXPECT_TRUE(gRuns.empty()); // same frame
    gNow += 0.1;
    time->Update();
    gCalls->Update(kRunStartupFrame);
    EXPECT_TRUE(gRuns.empty()); // mask 10 does not run at frame start
    gCalls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gRuns, (std::vector<int>{1}));
    Frame(0.1);
    EXPECT_EQ(gRuns, (std::vector<int>{1}));
    Frame(0.1); // due now: runs in the first fixed step that reaches the time
    EXPECT_EQ(gRuns, (std::vector<int>{1, 2}));
}

TEST_F(DelayedCallTest, LoneRepeatingCallRunsOncePerPassUntilCaughtUp)
{
    gCalls->ScheduleCall(&Record, target, 0.1f, &tags[3], 0.1f, &RecordCleanup, kRunDynamicFrameRate);
    gNow += 0.3333; // due at +0.1, now 0.3333 later: it lags three repeats behind
    time->Update();
    int runs = 0;
    for (int pass = 0; pass < 6; ++pass)
    {
        gCalls->Update(kRunDynamicFrameRate);
        runs = int(gRuns.size());
        // Due times are +0.1, +0.2 and +0.3 against a clock at +0.3333. Passes 0 to 2 run one
        // each, giving 1, 2 and 3; the next is due at +0.4, so the count stays at 3.
        EXPECT_EQ(runs, pass < 3 ? pass + 1 : 3) << pass;
    }
    // A repeating call stays scheduled after it runs, so its clean-up must not have happened yet.
    EXPECT_TRUE(gCleanups.empty());
    EXPECT_TRUE(gCalls->HasDelayedCall(target, &Record));
}

TEST_F(DelayedCallTest, RepeatRateMinusOneWithNextFrameRunsOncePerFrame)
{
    gCalls->ScheduleCall(&Record, target, 0, &tags[4], -1, nullptr, kRunDynamicFrameRate | kWaitForNextFrame);
    for (int i = 0; i < 4; ++i)
        Frame(0.02);
    // Frame makes two dynamic passes, so without the next-frame rule four frames could give more
    // than four runs.
    EXPECT_EQ(gRuns.size(), 4u);
}

namespace
{
Object* gVictim = nullptr;
void CancelVictim(Object*, void* userData)
{
    gRuns.push_back(Tag(userData));
    // Matches object and callback together, so the Record call on the other target survives.
    gCalls->CancelCalls(PPtr<Object>(gVictim), &Record);
}
} // namespace

TEST_F(DelayedCallTest, CancellingInsideAPassSkipsTheCall)
{
    gVictim = NewTarget();
    // All three are due at once and run in the order scheduled, so the cancelling call has to be
    // scheduled before its victim.
    gCalls->ScheduleCall(&CancelVictim, target, 0, &tags[1], 0, nullptr, kRunDynamicFrameRate);
    gCalls->ScheduleCall(&Record, gVictim, 0, &tags[2], 0, &RecordCleanup, kRunDynamicFrameRate);
    gCalls->ScheduleCall(&Record, target, 0, &tags[3], 0, nullptr, kRunDynamicFrameRate);
    gCalls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gRuns, (std::vector<int>{1, 3}));
    // The cancelled call never runs, but its clean-up still does, exactly once.
    EXPECT_EQ(gCleanups, (std::vector<int>{2}));
}

TEST_F(DelayedCallTest, CancelMatchesObjectCallbackAndPredicate)
{
    Object* other = NewTarget();
    gCalls->ScheduleCall(&Record, target, 1, &tags[1], 0, &RecordCleanup);
    gCalls->ScheduleCall(&Record, target, 1, &tags[2], 0, &RecordCleanup);
    gCalls->ScheduleCall(&Other, target, 1, &tags[3], 0, &RecordCleanup);
    gCalls->ScheduleCall(&Record, other, 1, &tags[4], 0, &RecordCleanup);
    // Picks one call among several with the same object and callback by looking at its user data.
    auto isTwo = [](void* userData, void*) { return Tag(userData) == 2; };
    EXPECT_TRUE(gCalls->HasDelayedCall(target, &Record, isTwo, nullptr));
    gCalls->CancelCalls(target, &Record, isTwo, nullptr);
    EXPECT_FALSE(gCalls->HasDelayedCall(target, &Record, isTwo, nullptr));
    EXPECT_EQ(gCleanups, (std::vector<int>{2}));
    // Tags 1 and 3 are what is left on this target. Tag 4 uses the same callback on another object
    // and stays as the one pending call.
    gCalls->CancelCallsWithEitherCallback(target, &Record, &Other);
    EXPECT_EQ(gCleanups, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(gCalls->GetPendingCallCount(), 1);
    EXPECT_TRUE(gRuns.empty());
}

TEST_F(DelayedCallTest, DestroyedObjectAndShutdownRunOnlyCleanUps)
{
    Object* doomed = NewTarget();
    gCalls->ScheduleCall(&Record, doomed, 0.05f, &tags[1], 0, &RecordCleanup, kRunDynamicFrameRate);
    gCalls->ScheduleCall(&Record, target, 5, &tags[2], 0, &RecordCleanup, kRunDynamicFrameRate);
    gCalls->ScheduleCall(&Record, target, 5, &tags[3], 1, &RecordCleanup, kRunDynamicFrameRate);
    // Destroyed before the call is due at +0.05; the frame then goes to +0.1, where the call would
    // have run.
    DeleteObjectNow(doomed);
    Frame(0.1);
    EXPECT_TRUE(gRuns.empty());
    EXPECT_EQ(gCleanups, (std::vector<int>{1}));
    DeleteObjectNow(gCalls);
    // Cleared so that TearDown does not delete the manager a second time.
    gCalls = nullptr;
    EXPECT_TRUE(gRuns.empty());
    // Shutdown cleans up both calls that were not yet due, the repeating one just once.
    EXPECT_EQ(gCleanups, (std::vector<int>{1, 2, 3}));
}

TEST_F(DelayedCallTest, EqualDueTimesKeepInsertionOrder)
{
    for (int i = 0; i < 6; ++i)
        gCalls->ScheduleCall(&Record, target, 0.25f, &tags[i], 0, nullptr, kRunDynamicFrameRate);
    // Moves past the common due time of +0.25, so that all six calls fall into a single pass.
    gNow += 0.3;
    time->Update();
    gCalls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gRuns, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}
