#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Foundation/Threads/Mutex.h"
#include "Foundation/Threads/Semaphore.h"
#include "Foundation/Threads/Thread.h"
#include "TestSupport/LogCapture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <semaphore.h>

namespace
{
struct MutexPlay
{
    Mutex mutex;
    Semaphore locked;       // worker holds the mutex twice
    Semaphore unlockOnce;   // main asks the worker to release one hold
    Semaphore unlockedOnce; // worker released one hold
    Semaphore unlockAll;
    Semaphore released;
};

int HoldMutexTwice(void* data)
{
    MutexPlay& play = *static_cast<MutexPlay*>(data);
    play.mutex.Lock();
    play.mutex.Lock();
    EXPECT_FALSE(play.mutex.IsLocked()); // its own hold does not count
    play.locked.Signal();
    play.unlockOnce.WaitForSignal();
    play.mutex.Unlock();
    play.unlockedOnce.Signal();
    play.unlockAll.WaitForSignal();
    play.mutex.Unlock();
    play.released.Signal();
    return 0;
}
}

TEST(Threads, RecursiveMutexHeldByAnotherThreadUntilEveryHoldIsReleased)
{
    MutexPlay play;
    EXPECT_FALSE(play.mutex.IsLocked());
    EXPECT_TRUE(play.mutex.TryLock()); // IsLocked left it free
    play.mutex.Unlock();

    Thread worker;
    worker.Start(HoldMutexTwice, &play);
    ASSERT_TRUE(play.locked.WaitForSignal());
    EXPECT_TRUE(play.mutex.IsLocked());
    EXPECT_FALSE(play.mutex.TryLock());

    play.unlockOnce.Signal();
    ASSERT_TRUE(play.unlockedOnce.WaitForSignal());
    EXPECT_TRUE(play.mutex.IsLocked());

    play.unlockAll.Signal();
    ASSERT_TRUE(play.released.WaitForSignal());
    EXPECT_FALSE(play.mutex.IsLocked());
    play.mutex.Lock();
    play.mutex.Lock();
    EXPECT_FALSE(play.mutex.IsLocked());
    play.mutex.Unlock();
    play.mutex.Unlock();
    worker.Join(0);
    EXPECT_FALSE(worker.IsRunning());
}

TEST(Threads, SemaphoreFailuresAreReportedToTheCaller)
{
    LogCapture capture;
    {
        Semaphore full(SEM_VALUE_MAX);
        ASSERT_TRUE(full.IsValid());
        EXPECT_FALSE(full.Signal());
        ASSERT_EQ(1u, LogCapture::s_Entries.size());
        EXPECT_EQ("Failed to post to a semaphore (errno:75)\n", LogCapture::s_Entries[0].message);
        EXPECT_EQ(kLogTypeError, LogCapture::s_Entries[0].logType);
        EXPECT_TRUE(full.WaitForSignal());
    }

    // A semaphore that could not be made: waiting on it fails at once instead of returning as
    // if the awaited work were done.
    Semaphore broken(unsigned(SEM_VALUE_MAX) + 1u);
    EXPECT_FALSE(broken.IsValid());
    EXPECT_FALSE(broken.WaitForSignal());
    EXPECT_FALSE(broken.Signal());
    ASSERT_EQ(4u, LogCapture::s_Entries.size());
    EXPECT_EQ("Failed to open a semaphore (errno:22)\n", LogCapture::s_Entries[1].message);
    EXPECT_EQ("Failed to wait on a semaphore (errno:22)\n", LogCapture::s_Entries[2].message);
    EXPECT_EQ("Failed to post to a semaphore (errno:22)\n", LogCapture::s_Entries[3].message);
}

namespace
{
struct Worker
{
    Thread* thread;
    Semaphore started;
    std::atomic<int> polls{0};
    bool tempMemoryWorked = false;
    ThreadID id = 0;
};

int PollUntilQuit(void* data)
{
    Worker& worker = *static_cast<Worker*>(data);
    worker.id = CurrentThreadID();
    void* temp = MallocWithLabel(64, 16, kMemTempAlloc, 0, "", __LINE__);
    worker.tempMemoryWorked = temp != nullptr;
    FreeWithLabel(temp, kMemTempAlloc);
    worker.started.Signal();
    while (!worker.thread->IsQuitRequested())
        worker.polls.fetch_add(1);
    return 7;
}
}

TEST(Threads, JoinWithQuitRequestStopsAPollingThread)
{
    MemoryThreadInitialize();
    Thread thread;
    thread.SetName("OrbelWorker");
    Worker worker;
    worker.thread = &thread;
    thread.Start(PollUntilQuit, &worker);
    EXPECT_TRUE(thread.IsRunning());
    ASSERT_TRUE(worker.started.WaitForSignal());
    EXPECT_TRUE(worker.tempMemoryWorked);
    EXPECT_NE(GetMainThreadID(), worker.id);
    EXPECT_TRUE(CurrentThreadIsMainThread());
    thread.Join(1);
    EXPECT_TRUE(thread.IsQuitRequested());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(0, GetEngineMemoryManager().GetLabelAllocationCount(kMemTempAlloc));
}

TEST(Threads, SleepIntervalAndPriorityMapping)
{
    struct SleepCase
    {
        double seconds;
        long wholeSeconds, nanoseconds;
    };
    for (const SleepCase& c : {SleepCase{1.5, 1, 500000000}, SleepCase{0.0000005, 0, 0}, SleepCase{0.25, 0, 250000000}, SleepCase{3.0, 3, 0}})
    {
        long s = -1, ns = -1;
        ThreadSleepInterval(c.seconds, s, ns);
        EXPECT_EQ(c.wholeSeconds, s) << c.seconds;
        EXPECT_EQ(c.nanoseconds, ns) << c.seconds;
    }
    // Policy range 1..99, default 51.
    EXPECT_EQ(99, SchedulingValueForPriority(Thread::kHighPriority, 1, 99, 51));
    EXPECT_EQ(51, SchedulingValueForPriority(Thread::kNormalPriority, 1, 99, 51));
    EXPECT_EQ(26, SchedulingValueForPriority(Thread::kBelowNormalPriority, 1, 99, 51));
    EXPECT_EQ(1, SchedulingValueForPriority(3, 1, 99, 51));
    EXPECT_EQ(1, SchedulingValueForPriority(Thread::kLowPriority, 1, 99, 51));
}
