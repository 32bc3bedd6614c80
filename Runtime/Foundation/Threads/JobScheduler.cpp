#include "Foundation/Threads/JobScheduler.h"

#include <chrono>
#include <sched.h>
#include <unistd.h>

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/Semaphore.h"
#include "Foundation/Threads/Thread.h"
#include "Foundation/Utilities/dynamic_array.h"

namespace
{
// How long a caller finishing a group watches the workers' last jobs before it sleeps.
const int kFinishSpinMicroseconds = 50;

// Returns when the count reaches 0 or the watch ends, whichever comes first.
void SpinWhilePending(const std::atomic<int>& pending)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kFinishSpinMicroseconds);
    while (pending.load() > 0)
    {
        for (int i = 0; i < 64; ++i)
        {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until)
            return;
    }
}
} // namespace

struct JobScheduler::JobGroup
{
    // -1 free; the reservation counts 1 and every added job not yet finished 1 more.
    std::atomic<int> pending{-1};
    // Workers that last took a job here and still refer to it (guarded by the scheduler lock).
    int attachedWorkers = 0;
    std::atomic<int> taken{0};
    std::atomic<int> added{0};
    // Sized to the reserved job count.
    dynamic_array<Job> jobs{kMemDynamicArray};
    Semaphore done;
};

namespace
{
JobScheduler* s_JobScheduler = nullptr;

void LogInvalidGroup()
{
    ErrorString("Invalid job group ID");
}

template<class T>
T* NewArray(int count)
{
    T* items = static_cast<T*>(MallocWithLabel(sizeof(T) * size_t(count), int(alignof(T)), kMemThread, kAllocateOptionNone, "", __LINE__));
    for (int i = 0; i < count; ++i)
        new (items + i) T();
    return items;
}

template<class T>
void DeleteArray(T* items, int count)
{
    for (int i = count - 1; i >= 0; --i)
        items[i].~T();
    FreeWithLabel(items, kMemThread);
}
} // namespace

void JobScheduler::SchedulerLock::Lock()
{
    if (m_Count.fetch_add(1) + 1 != 1)
        m_Semaphore.WaitForSignal();
}

void JobScheduler::SchedulerLock::Unlock()
{
    if (m_Count.fetch_sub(1) - 1 != 0)
        m_Semaphore.Signal();
}

JobScheduler::JobScheduler(int workerCount, int groupCount)
    : m_GroupCount(groupCount < 1 ? 1 : groupCount > kMaxGroups ? kMaxGroups : groupCount),
      m_WorkerCount(workerCount < 0 ? 0 : workerCount > kMaxWorkers ? kMaxWorkers : workerCount)
{
    m_Groups = NewArray<JobGroup>(m_GroupCount);
    m_LockSemaphore = ORBEL_NEW(Semaphore, kMemThread)();
    m_Lock = ORBEL_NEW(SchedulerLock, kMemThread)(*m_LockSemaphore);
    m_WakeSemaphore = ORBEL_NEW(Semaphore, kMemThread)();
    if (m_WorkerCount == 0)
        return;
    m_Workers = NewArray<Thread>(m_WorkerCount);
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Workers[i].SetName("OrbelWorker");
        m_Workers[i].Start(&JobScheduler::WorkerMain, this);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount > 0)
    {
        m_Quit.store(true);
        for (int i = 0; i < m_WorkerCount; ++i)
            m_WakeSemaphore->Signal();
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Workers[i].Join(1);
        DeleteArray(m_Workers, m_WorkerCount);
    }
    DeleteArray(m_Groups, m_GroupCount);
    ORBEL_DELETE(m_WakeSemaphore, kMemThread);
    ORBEL_DELETE(m_Lock, kMemThread);
    ORBEL_DELETE(m_LockSemaphore, kMemThread);
}

int JobScheduler::ReserveGroup(int jobCount)
{
    if (jobCount < 0)
        jobCount = 0;
    m_Lock->Lock();
    int chosen = -1;
    for (int i = 0; i < m_GroupCount && chosen < 0; ++i)
        if (m_Groups[i].pending.load() == -1 && m_Groups[i].attachedWorkers == 0)
            chosen = i;
    for (int i = 0; i < m_GroupCount && chosen < 0; ++i)
        if (m_Groups[i].pending.load() == -1)
            chosen = i;
    if (chosen < 0)
    {
        m_Lock->Unlock();
        ErrorString("JobScheduler: too many job groups");
        return -1;
    }

    JobGroup& group = m_Groups[chosen];
    // Claimed before waiting, so no other caller takes it meanwhile. Workers still attached
    // find nothing to take (every job of the group's last use was taken).
    group.pending.store(1);
    while (group.attachedWorkers > 0)
    {
        m_Lock->Unlock();
        sched_yield();
        m_Lock->Lock();
    }
    group.taken.store(0);
    group.added.store(0);
    group.jobs.Reserve((uint32_t(jobCount) + 255u) & ~255u);
    group.jobs.resize_uninitialized(uint32_t(jobCount));
    m_Lock->Unlock();
    return chosen;
}

bool JobScheduler::AddJobToGroup(int groupID, JobFunction function, void* userData, int* result)
{
    // The group must be reserved, and stay within its reserved count, also when jobs run inline.
    if (!IsValidGroup(groupID) || m_Groups[groupID].pending.load() < 1)
    {
        LogInvalidGroup();
        return false;
    }
    JobGroup& group = m_Groups[groupID];
    const int index = group.added.load();
    if (uint32_t(index) >= group.jobs.size())
    {
        ErrorString("JobScheduler: too many jobs added to job group");
        return false;
    }

    if (m_WorkerCount == 0)
    {
        group.added.fetch_add(1);
        group.taken.fetch_add(1);
        const int value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }

    group.pending.fetch_add(1);
    group.jobs[index] = Job{function, userData, result};
    // The record is complete before "added" makes it visible to workers.
    const int added = group.added.fetch_add(1) + 1;
    WakeWorkers(added - group.taken.load());
    return true;
}

void JobScheduler::WakeWorkers(int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (m_SleepingWorkers.load() <= 0)
            return;
        if (m_SleepingWorkers.fetch_sub(1) - 1 < 0)
        {
            m_SleepingWorkers.fetch_add(1);
            return;
        }
        m_WakeSemaphore->Signal();
    }
}

bool JobScheduler::TakeJob(JobGroup& group, Job& job)
{
    int t = group.taken.load();
    while (t < group.added.load())
    {
        if (group.taken.compare_exchange_weak(t, t + 1))
        {
            job = group.jobs[t];
            return true;
        }
    }
    return false;
}

void JobScheduler::RunJob(JobGroup& group, const Job& job)
{
    const int value = job.function(job.userData);
    if (job.result != nullptr)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    if (group.pending.fetch_sub(1) - 1 == 0)
        group.done.Signal();
}

int JobScheduler::WorkerMain(void* scheduler)
{
    static_cast<JobScheduler*>(scheduler)->WorkerLoop();
    return 0;
}

void JobScheduler::WorkerLoop()
{
    int current = -1;
    while (!m_Quit.load())
    {
        Job job;
        JobGroup* source = nullptr;
        // The group served last is checked without the lock first.
        if (current != -1 && current == m_CurrentGroupHint.load() && TakeJob(m_Groups[current], job))
            source = &m_Groups[current];
        else
        {
            m_Lock->Lock();
            if (current != -1)
                --m_Groups[current].attachedWorkers;
            current = -1;
            const int start = m_CurrentGroupHint.load();
            for (int k = 0; k < m_GroupCount; ++k)
            {
                const int g = (start + k) % m_GroupCount;
                if (TakeJob(m_Groups[g], job))
                {
                    ++m_Groups[g].attachedWorkers;
                    m_CurrentGroupHint.store(g);
                    current = g;
                    source = &m_Groups[g];
                    break;
                }
            }
            m_Lock->Unlock();
        }

        if (source != nullptr)
        {
            RunJob(*source, job);
            continue;
        }
        m_SleepingWorkers.fetch_add(1);
        m_WakeSemaphore->WaitForSignal();
    }
    if (current != -1)
    {
        m_Lock->Lock();
        --m_Groups[current].attachedWorkers;
        m_Lock->Unlock();
    }
}

void JobScheduler::FinishGroup(int groupID)
{
    if (!IsValidGroup(groupID) || m_Groups[groupID].pending.load() < 1)
    {
        LogInvalidGroup();
        return;
    }
    JobGroup& group = m_Groups[groupID];
    if (group.pending.fetch_sub(1) - 1 > 0)
    {
        m_CurrentGroupHint.store(groupID);
        Job job;
        while (TakeJob(group, job))
            RunJob(group, job);
        // What is left runs on the workers, at most one job each: the caller watches it end for a
        // while before it sleeps, since a sleeping thread is woken late (a whole job's time and
        // more when its processor went idle) and the caller's wake-up is the group's own end.
        SpinWhilePending(group.pending);
        // A semaphore that cannot be waited on must not end the wait early.
        if (!group.done.WaitForSignal())
            while (group.pending.load() > 0)
                sched_yield();
    }
    group.pending.fetch_sub(1);
}

void CreateJobScheduler()
{
    if (s_JobScheduler != nullptr)
        return;
    // The processors this process may run on (a pinned process has fewer than are online):
    // workers beyond them would only take turns with the caller on the same cores.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    long processors = sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : sysconf(_SC_NPROCESSORS_ONLN);
    if (processors < 1)
        processors = 1;
    CreateJobSchedulerWithWorkers(int(processors - 1));
}

void CreateJobSchedulerWithWorkers(int workerCount)
{
    if (s_JobScheduler == nullptr)
        s_JobScheduler = ORBEL_NEW(JobScheduler, kMemThread)(workerCount);
}

JobScheduler& GetJobScheduler()
{
    return *s_JobScheduler;
}

bool HasJobScheduler()
{
    return s_JobScheduler != nullptr;
}

void DestroyJobScheduler()
{
    ORBEL_DELETE(s_JobScheduler, kMemThread);
    s_JobScheduler = nullptr;
}
