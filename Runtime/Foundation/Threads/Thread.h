#pragma once

#include <atomic>
#include <cstddef>
#include <pthread.h>

// An engine thread. Every engine thread starts through Thread::Start, whose entry routine gives
// the thread its per-thread memory (temporary allocations) before the function runs and takes
// it away afterwards.
class Thread
{
public:
    typedef int (*ThreadFunction)(void* userData);

    enum Priority
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4
    };

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // stackSize 0 keeps the platform default; the processor hint is kept but not applied.
    void Start(ThreadFunction function, void* userData, size_t stackSize = 0, int processor = -1);
    // requestQuit 1 sets the quit-requested flag first; the function is expected to poll it.
    void Join(int requestQuit = 1);
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    bool IsRunning() const { return m_Running; }
    bool IsQuitRequested() const { return m_QuitRequested; }
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    // The platform scheduling value the thread had at creation, and the one it has now.
    int GetDefaultSchedulingPriority() const { return m_DefaultSchedulingPriority; }
    int GetCurrentSchedulingPriority() const;

    // Whether the calling thread is this thread.
    bool IsCurrentThread() const;

private:
    static void* EntryRoutine(void* thread);
    void ApplyPriority();

    pthread_t m_Thread = 0;
    bool m_HasHandle = false;
    int m_DefaultSchedulingPriority = 0;
    int m_Processor = -1;
    void* m_UserData = nullptr;
    ThreadFunction m_Function = nullptr;
    // Read by other threads while the thread itself clears m_Running at its end.
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    int m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};

// Sleeps the calling thread for the given number of seconds (microsecond resolution).
void ThreadSleep(double seconds);

// The nanosleep interval ThreadSleep uses: whole seconds rounded down, the fraction taken to
// whole microseconds.
void ThreadSleepInterval(double seconds, long& wholeSeconds, long& nanoseconds);

// The scheduling value a priority maps to, between a policy's minimum and maximum.
int SchedulingValueForPriority(int priority, int policyMinimum, int policyMaximum, int defaultValue);
