#pragma once

#include <atomic>
#include <cstdint>

class Thread;
class Semaphore;

// Runs small jobs in groups on a fixed pool of worker threads. A caller reserves a group,
// adds jobs to it and finishes it: the finishing thread helps with the remaining jobs of its
// group and returns once all of them have run. Without workers, jobs run inside
// AddJobToGroup on the caller's thread.
class JobScheduler
{
public:
    typedef int (*JobFunction)(void* userData);

    enum { kMaxGroups = 16, kMaxWorkers = 128 };

    explicit JobScheduler(int workerCount, int groupCount = kMaxGroups);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Group id for at most jobCount jobs, or -1 (logged) when every group is in use.
    int ReserveGroup(int jobCount);
    // Only the reserving thread adds, and at most the reserved number of jobs. The result slot,
    // when given, receives the job's return value before FinishGroup returns.
    bool AddJobToGroup(int group, JobFunction function, void* userData, int* result);
    // Returns when every job of the group has run; the group is free again afterwards.
    void FinishGroup(int group);

    int GetWorkerCount() const { return m_WorkerCount; }

private:
    struct Job
    {
        JobFunction function;
        void* userData;
        int* result;
    };
    struct JobGroup;

    // Counter plus semaphore: the semaphore is touched only under contention.
    class SchedulerLock
    {
    public:
        explicit SchedulerLock(Semaphore& semaphore) : m_Semaphore(semaphore) {}
        void Lock();
        void Unlock();

    private:
        std::atomic<int> m_Count{0};
        Semaphore& m_Semaphore;
    };

    static int WorkerMain(void* scheduler);
    void WorkerLoop();
    bool TakeJob(JobGroup& group, Job& job);
    void RunJob(JobGroup& group, const Job& job);
    bool IsValidGroup(int group) const { return group >= 0 && group < m_GroupCount; }
    void WakeWorkers(int count);

    JobGroup* m_Groups;
    int m_GroupCount;
    int m_WorkerCount;
    std::atomic<bool> m_Quit{false};
    Thread* m_Workers = nullptr;
    Semaphore* m_LockSemaphore;
    SchedulerLock* m_Lock;
    Semaphore* m_WakeSemaphore;
    std::atomic<int> m_SleepingWorkers{0};
    // The group workers look at first (guarded by m_Lock for writes by workers).
    std::atomic<int> m_CurrentGroupHint{0};
};

// The process-wide scheduler: one worker per processor the calling thread may run on beyond the
// first, at most 128.
void CreateJobScheduler();
// The process-wide scheduler with this many workers instead (clamped to 0..128), when none exists
// yet: tests compare runs across worker counts with it.
void CreateJobSchedulerWithWorkers(int workerCount);
JobScheduler& GetJobScheduler();
// Whether the process-wide scheduler exists (modules that may run without one ask first).
bool HasJobScheduler();
void DestroyJobScheduler();
