/*
 * Runs a function on a pthread and tracks its life through m_Running, m_QuitRequested and
 * m_HasHandle. Start fills the fields and creates the thread, EntryRoutine runs the function
 * between the memory manager's per-thread set-up and cleanup, and Join waits for the end and
 * resets the state. Priorities are mapped onto the range of the thread's current scheduling
 * policy. The sleep helpers at the end are independent of the class.
 */
#include "Foundation/Threads/Thread.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/MemoryManager.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <sched.h>

Thread::Thread() = default;

Thread::~Thread() = default;

void* Thread::EntryRoutine(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    GetEngineMemoryManager().ThreadInitialize(0);
    int result = thread->m_Function(thread->m_UserData);
    // Cleared before the memory cleanup, so IsRunning() answering false does not mean the thread
    // has ended; Join gives that guarantee.
    thread->m_Running = false;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    GetEngineMemoryManager().ThreadCleanup();
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

void Thread::Start(ThreadFunction function, void* userData, size_t stackSize, int processor)
{
    m_QuitRequested = false;
    m_Function = function;
    m_UserData = userData;
    m_Processor = processor;
    // Set before pthread_create, as are the function and its data: the new thread may read them at
    // once, and a short function may already have cleared m_Running when pthread_create returns.
    m_Running = true;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    int error = pthread_create(&m_Thread, &attributes, EntryRoutine, this);
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        m_Running = false;
        m_HasHandle = false;
        ErrorStringMsg("Failed to start thread '%s' (error: %d)", m_Name ? m_Name : "", error);
        return;
    }
    m_HasHandle = true;

    m_DefaultSchedulingPriority = GetCurrentSchedulingPriority();
    // SetPriority is ignored while nothing runs, so a different priority here was kept from an
    // earlier run of this object.
    if (m_Priority != kNormalPriority)
        ApplyPriority();
}

bool Thread::IsCurrentThread() const
{
    return m_HasHandle && pthread_equal(m_Thread, pthread_self()) != 0;
}

void Thread::Join(int requestQuit)
{
    if (m_Running && requestQuit == 1)
        m_QuitRequested = true;
    if (IsCurrentThread())
        ErrorStringMsg("***Thread '%s' tried to join itself!***", m_Name ? m_Name : "");
    // Tests the handle and not m_Running, because a thread whose function has returned must still
    // be joined to release its resources.
    if (m_HasHandle)
    {
        int error = pthread_join(m_Thread, nullptr);
        if (error != 0)
            ErrorStringMsg("Error joining threads: %d", error);
    }
    m_Thread = 0;
    m_HasHandle = false;
    m_Running = false;
}

void Thread::SetPriority(int priority)
{
    if (!m_Running || priority == m_Priority)
        return;
    m_Priority = priority;
    ApplyPriority();
}

int Thread::GetCurrentSchedulingPriority() const
{
    if (!m_HasHandle)
        return 0;
    int policy = 0;
    sched_param parameter{};
    if (pthread_getschedparam(m_Thread, &policy, &parameter) != 0)
        return 0;
    return parameter.sched_priority;
}

// With a range of 1 to 99 and a default of 50, high gives 99, normal 50, below normal 1 + 49 / 2 =
// 25 and low 1. Values outside the enum, such as 3, also give the minimum.
int SchedulingValueForPriority(int priority, int policyMinimum, int policyMaximum, int defaultValue)
{
    switch (priority)
    {
        case Thread::kHighPriority: return policyMaximum;
        case Thread::kNormalPriority: return defaultValue;
        case Thread::kBelowNormalPriority: return policyMinimum + (defaultValue - policyMinimum) / 2;
        default: return policyMinimum;
    }
}

void Thread::ApplyPriority()
{
    if (!m_HasHandle)
        return;
    int policy = 0;
    sched_param parameter{};
    if (pthread_getschedparam(m_Thread, &policy, &parameter) != 0)
    {
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
        return;
    }
    int target = SchedulingValueForPriority(m_Priority, sched_get_priority_min(policy), sched_get_priority_max(policy), m_DefaultSchedulingPriority);
    // Where a policy's minimum and maximum are equal, the priorities can all map to the present
    // value and no call is made.
    if (target == parameter.sched_priority)
        return;
    parameter.sched_priority = target;
    if (pthread_setschedparam(m_Thread, policy, &parameter) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

void ThreadSleepInterval(double seconds, long& wholeSeconds, long& nanoseconds)
{
    double whole = std::floor(seconds);
    wholeSeconds = long(whole);
    // Truncating to microseconds before scaling makes 2.75 s into 2 s and 750000000 ns. Rounding
    // the seconds down keeps the fraction from being negative.
    nanoseconds = long((seconds - whole) * 1000000.0) * 1000;
}

void ThreadSleep(double seconds)
{
    // Written as a negation so that NaN returns here too.
    if (!(seconds > 0.0))
        return;
    long wholeSeconds = 0, nanoseconds = 0;
    ThreadSleepInterval(seconds, wholeSeconds, nanoseconds);
    timespec interval{wholeSeconds, nanoseconds};
    nanosleep(&interval, nullptr);
}
