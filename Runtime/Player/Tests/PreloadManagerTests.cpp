#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PlayerTestData.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/Mutex.h"
#include "ObjectModel/ClassRegistry.h"
#include "Player/AsyncOperation.h"
#include "Player/PreloadManager.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "TestSupport/TempFolder.h"

namespace
{
Mutex s_LogMutex;
std::vector<std::string> s_Log;

void Record(const std::string& entry)
{
    Mutex::AutoLock lock(s_LogMutex);
    s_Log.push_back(entry);
}

std::vector<std::string> TakeLog()
{
    Mutex::AutoLock lock(s_LogMutex);
    std::vector<std::string> log;
    log.swap(s_Log);
    return log;
}

bool Logged(const std::string& entry)
{
    Mutex::AutoLock lock(s_LogMutex);
    for (const std::string& e : s_Log)
        if (e == entry)
            return true;
    return false;
}

// Records each half it runs; with a main-thread half it may hold back its activation.
class RecordingOperation : public PreloadManagerOperation
{
public:
    RecordingOperation(const std::string& tag, bool mainThreadHalf) : m_Tag(tag), m_MainThreadHalf(mainThreadHalf) {}
    bool GetAllowSceneActivation() override { return m_Allow.load(); }
    void SetAllowSceneActivation(bool allow) override { m_Allow.store(allow); }
    void Perform() override
    {
        // The progress is set before the entry that tests wait for, so a test that saw the entry
        // sees the progress too.
        SetProgress(0.5f);
        Record("perform " + m_Tag);
        if (!m_MainThreadHalf)
            MarkDone();
    }
    void IntegrateMainThread() override
    {
        Record("integrate " + m_Tag);
        MarkDone();
    }
    bool HasIntegrateMainThread() override { return m_MainThreadHalf; }

private:
    std::string m_Tag;
    bool m_MainThreadHalf;
    std::atomic<bool> m_Allow{true};
};

RecordingOperation* MakeOperation(const std::string& tag, bool mainThreadHalf, int priority = 0)
{
    RecordingOperation* operation = ORBEL_NEW(RecordingOperation, kMemManager)(tag, mainThreadHalf);
    operation->SetPriority(priority);
    return operation;
}

void Completed(Object* behaviour, void* userData)
{
    Record(std::string("completed ") + static_cast<const char*>(userData) + " " + behaviour->GetName());
}

void CleanedUp(void* userData)
{
    Record(std::string("cleanup ") + static_cast<const char*>(userData));
}

// Steps the main thread until the entry is logged; false when it never was. The main thread's
// steps do not wait, so a busy machine can hold the loading thread back for any number of them:
// only a minute without the entry counts as never.
bool StepUntilLogged(PreloadManager& manager, const std::string& entry)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < giveUp)
    {
        if (Logged(entry))
            return true;
        manager.UpdatePreloading(false);
        std::this_thread::yield();
    }
    return Logged(entry);
}

void NoSleep(double) {}

// A manager of its own beside the object runtime with the test's classes registered.
class PreloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("preload");
        InitObjectRuntime();
        m_Classes = new PlayerDataWriter(m_Folder);
        TakeLog();
    }
    void TearDown() override
    {
        delete m_Classes;
        CleanupObjectRuntime();
        std::filesystem::remove_all(m_Folder);
    }

    std::string m_Folder;
    PlayerDataWriter* m_Classes = nullptr;
};
} // namespace

// A loading half that reads slowly, as a busy disk or machine would.
class SlowOperation : public RecordingOperation
{
public:
    using RecordingOperation::RecordingOperation;
    void Perform() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RecordingOperation::Perform();
    }
};

// Settled, a player-loop step finishes what the thread can do however slowly it reads: a slow
// operation with its main-thread half is integrated in the step after it was queued, one held
// back by its activation flag is read but waits, and is integrated in the first step after its
// activation.
TEST_F(PreloadManagerTest, SettledLoadingFinishesEachLoadInTheStepItCanFinish)
{
    PreloadManager manager;
    manager.SetSettledLoading(true);
    SlowOperation* slow = ORBEL_NEW(SlowOperation, kMemManager)("slow", true);
    SlowOperation* held = ORBEL_NEW(SlowOperation, kMemManager)("held", true);
    held->SetAllowSceneActivation(false);
    manager.AddToQueue(slow);
    manager.AddToQueue(held);
    manager.UpdateFromPlayerLoop();
    EXPECT_EQ((std::vector<std::string>{"perform slow", "integrate slow", "perform held"}), TakeLog());
    EXPECT_TRUE(slow->IsDone());
    EXPECT_FALSE(held->IsDone());
    manager.UpdateFromPlayerLoop();
    EXPECT_TRUE(TakeLog().empty());
    held->SetAllowSceneActivation(true);
    manager.UpdateFromPlayerLoop();
    EXPECT_EQ((std::vector<std::string>{"integrate held"}), TakeLog());
    EXPECT_TRUE(held->IsDone());
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    slow->Release();
    held->Release();
    manager.Stop();
}

// Settled, an operation queued during a step (by a script) waits for the next step's preload
// step: the thread, awake and idle meanwhile, does not read beside the rest of the step. Slowed
// before each operation, the thread still finishes both in their steps.
TEST_F(PreloadManagerTest, SettledLoadingStartsOperationsOnlyInThePreloadStep)
{
    PreloadManager manager;
    manager.SetSettledLoading(true);
    manager.SetOperationStartHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    RecordingOperation* first = MakeOperation("first", true);
    manager.AddToQueue(first);
    manager.UpdateFromPlayerLoop();
    EXPECT_EQ((std::vector<std::string>{"perform first", "integrate first"}), TakeLog());
    ASSERT_TRUE(manager.IsThreadRunning());
    RecordingOperation* second = MakeOperation("second", false);
    manager.AddToQueue(second);
    // Long enough for an idle thread that took queued work at once to have read it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(TakeLog().empty()) << "the thread read beside the step";
    manager.UpdateFromPlayerLoop();
    EXPECT_EQ((std::vector<std::string>{"perform second"}), TakeLog());
    EXPECT_TRUE(second->IsDone());
    first->Release();
    second->Release();
    manager.Stop();
}

TEST_F(PreloadManagerTest, HighestPriorityRunsFirstAndTiesKeepQueueOrder)
{
    PreloadManager manager;
    RecordingOperation* low = MakeOperation("low", false, 0);
    RecordingOperation* first = MakeOperation("first5", true, 5);
    RecordingOperation* second = MakeOperation("second5", false, 5);
    for (RecordingOperation* operation : {low, first, second})
        manager.AddToQueue(operation);
    EXPECT_EQ(2, low->GetRefCount());
    EXPECT_TRUE(manager.IsLoadingOrQueued());
    EXPECT_FALSE(manager.IsThreadRunning());

    manager.WaitForAllOperations();
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    EXPECT_EQ(std::vector<std::string>({"perform first5", "integrate first5", "perform second5", "perform low"}), TakeLog());
    for (RecordingOperation* operation : {low, first, second})
    {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(1.0f, operation->GetProgress());
    }
    // The manager's references go at the next step, after the finished list is processed.
    manager.UpdatePreloading(false);
    for (RecordingOperation* operation : {low, first, second})
    {
        EXPECT_EQ(1, operation->GetRefCount());
        operation->Release();
    }
    EXPECT_TRUE(manager.IsThreadRunning());
    manager.Stop();
    EXPECT_FALSE(manager.IsThreadRunning());
}

TEST_F(PreloadManagerTest, CompletionReachesOnlyALiveBehaviourAndCleanupAlwaysRuns)
{
    PreloadManager manager;
    GameObject& waiting = CreateGameObject("Waiting", nullptr);
    GameObject& gone = CreateGameObject("Gone", nullptr);
    const int goneID = gone.GetInstanceID();
    DeleteObjectNow(&gone);

    RecordingOperation* live = MakeOperation("a", true);
    RecordingOperation* orphan = MakeOperation("b", false);
    static char a[] = "a", b[] = "b";
    live->SetCompletionCallback(waiting.GetInstanceID(), &Completed, &CleanedUp, a);
    orphan->SetCompletionCallback(goneID, &Completed, &CleanedUp, b);
    manager.AddToQueue(live);
    manager.AddToQueue(orphan);
    manager.WaitForAllOperations();
    manager.UpdatePreloading(false);
    // The loading thread's entries interleave with the main thread's; the callbacks keep their order.
    std::vector<std::string> callbacks;
    for (const std::string& entry : TakeLog())
        if (entry.rfind("perform", 0) != 0 && entry.rfind("integrate", 0) != 0)
            callbacks.push_back(entry);
    EXPECT_EQ(std::vector<std::string>({"completed a Waiting", "cleanup a", "cleanup b"}), callbacks);
    EXPECT_FALSE(live->HasCompletionCallback());
    live->Release();
    orphan->Release();
}

TEST_F(PreloadManagerTest, StopIntegratesHeldBackWorkAndDropsWhatNeverRan)
{
    PreloadManager manager;
    RecordingOperation* held = MakeOperation("held", true);
    held->SetAllowSceneActivation(false);
    RecordingOperation* queued = MakeOperation("queued", true);
    static char tag[] = "queued";
    queued->SetCompletionCallback(0, &Completed, &CleanedUp, tag);
    manager.AddToQueue(held);
    manager.AddToQueue(queued);
    ASSERT_TRUE(StepUntilLogged(manager, "perform held"));
    for (int step = 0; step < 20; ++step)
        manager.UpdatePreloading(false);
    EXPECT_FALSE(held->IsDone());
    EXPECT_EQ(0.5f, held->GetProgress());
    EXPECT_TRUE(manager.IsLoadingOrQueued());

    manager.Stop();
    EXPECT_FALSE(manager.IsThreadRunning());
    EXPECT_TRUE(held->IsDone());
    EXPECT_FALSE(queued->IsDone());
    EXPECT_EQ(std::vector<std::string>({"perform held", "integrate held", "cleanup queued"}), TakeLog());
    EXPECT_EQ(1, held->GetRefCount());
    EXPECT_EQ(1, queued->GetRefCount());
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    held->Release();
    queued->Release();
}

TEST_F(PreloadManagerTest, ThreadPriorityIsKeptOnlyWhileTheThreadRuns)
{
    PreloadManager manager;
    manager.SetThreadPriority(4);
    EXPECT_EQ(2, manager.GetThreadPriority());
    RecordingOperation* operation = MakeOperation("one", false);
    manager.AddToQueue(operation);
    manager.WaitForAllOperations();
    manager.SetThreadPriority(0);
    EXPECT_EQ(0, manager.GetThreadPriority());
    manager.Stop();
    operation->Release();
}

TEST_F(PreloadManagerTest, LockPreloadingKeepsTheThreadOutAtAnOperationBoundary)
{
    PreloadManager manager;
    manager.LockPreloading();
    RecordingOperation* operation = MakeOperation("locked", false);
    manager.AddToQueue(operation);
    for (int step = 0; step < 50; ++step)
        manager.UpdatePreloading(false);
    EXPECT_FALSE(operation->IsDone());
    manager.UnlockPreloading();
    manager.WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    manager.Stop();
    operation->Release();
}

// The thread replaces its wake-up semaphore whenever it finds the queue empty while Stop keeps
// signalling it; both happen under the queue mutex, so no signal meets a semaphore being replaced.
TEST_F(PreloadManagerTest, StopWhileTheThreadGoesIdleRepeatedly)
{
    for (int round = 0; round < 100; ++round)
    {
        PreloadManager manager;
        manager.SetSleepFunction(&NoSleep);
        RecordingOperation* operation = MakeOperation("round", false);
        manager.AddToQueue(operation);
        manager.WaitForAllOperations();
        manager.Stop();
        ASSERT_FALSE(manager.IsThreadRunning());
        ASSERT_TRUE(operation->IsDone());
        ASSERT_EQ(1, operation->GetRefCount());
        operation->Release();
    }
    TakeLog();
}
