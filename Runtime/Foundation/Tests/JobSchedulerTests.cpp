#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <vector>

#include "Foundation/Threads/JobScheduler.h"
#include "TestSupport/LogCapture.h"

namespace
{
std::atomic<int> s_Runs{0};

int CountRun(void* userData)
{
    s_Runs.fetch_add(1);
    return *static_cast<int*>(userData) * 2;
}

bool LoggedOnce(const char* message)
{
    return LogCapture::s_Entries.size() == 1 && LogCapture::s_Entries[0].message == message;
}
} // namespace

// Workers and inline execution must agree on every observable result.
class JobSchedulerTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { s_Runs.store(0); }
};

TEST_P(JobSchedulerTest, TenThousandJobsCompleteBeforeFinishReturns)
{
    JobScheduler scheduler(GetParam());
    const int kJobs = 10000;
    std::vector<int> inputs(kJobs), results(kJobs, -1);
    for (int i = 0; i < kJobs; ++i)
        inputs[i] = i;

    // Several rounds reuse the group after workers detach from it.
    for (int round = 0; round < 3; ++round)
    {
        s_Runs.store(0);
        const int group = scheduler.ReserveGroup(kJobs);
        ASSERT_GE(group, 0);
        for (int i = 0; i < kJobs; ++i)
            ASSERT_TRUE(scheduler.AddJobToGroup(group, &CountRun, &inputs[i], &results[i]));
        scheduler.FinishGroup(group);
        EXPECT_EQ(kJobs, s_Runs.load());
        for (int i = 0; i < kJobs; ++i)
            ASSERT_EQ(2 * i, results[i]) << i;
        results.assign(kJobs, -1);
    }
}

TEST_P(JobSchedulerTest, SeventeenthGroupFailsAndFinishedGroupsAreFreeAgain)
{
    JobScheduler scheduler(GetParam());
    std::vector<int> groups;
    for (int i = 0; i < 16; ++i)
        groups.push_back(scheduler.ReserveGroup(1));
    {
        LogCapture capture;
        EXPECT_EQ(-1, scheduler.ReserveGroup(1));
        EXPECT_TRUE(LoggedOnce("JobScheduler: too many job groups"));
    }
    // A group whose jobs all ran already finishes without waiting.
    int value = 4, result = 0;
    ASSERT_TRUE(scheduler.AddJobToGroup(groups[3], &CountRun, &value, &result));
    scheduler.FinishGroup(groups[3]);
    EXPECT_EQ(8, result);
    for (int i = 0; i < 16; ++i)
        if (i != 3)
            scheduler.FinishGroup(groups[i]);
    EXPECT_GE(scheduler.ReserveGroup(1), 0);
}

TEST_P(JobSchedulerTest, InvalidGroupsAndOverfullGroupsAreRefused)
{
    JobScheduler scheduler(GetParam());
    int value = 1;
    for (int bad : {-1, 16})
    {
        LogCapture capture;
        EXPECT_FALSE(scheduler.AddJobToGroup(bad, &CountRun, &value, nullptr));
        EXPECT_TRUE(LoggedOnce("Invalid job group ID"));
    }
    {
        // Not reserved: adding or finishing would corrupt the free group's counts.
        LogCapture capture;
        EXPECT_FALSE(scheduler.AddJobToGroup(0, &CountRun, &value, nullptr));
        scheduler.FinishGroup(0);
        EXPECT_EQ(2u, LogCapture::s_Entries.size());
    }
    const int group = scheduler.ReserveGroup(2);
    ASSERT_GE(group, 0);
    EXPECT_TRUE(scheduler.AddJobToGroup(group, &CountRun, &value, nullptr));
    EXPECT_TRUE(scheduler.AddJobToGroup(group, &CountRun, &value, nullptr));
    {
        LogCapture capture;
        EXPECT_FALSE(scheduler.AddJobToGroup(group, &CountRun, &value, nullptr));
        EXPECT_TRUE(LoggedOnce("JobScheduler: too many jobs added to job group"));
    }
    scheduler.FinishGroup(group);
    EXPECT_EQ(2, s_Runs.load());
}

INSTANTIATE_TEST_SUITE_P(Workers, JobSchedulerTest, ::testing::Values(0, 1, 4));

TEST(JobScheduler, WithoutWorkersJobsRunInsideAdd)
{
    JobScheduler scheduler(0);
    s_Runs.store(0);
    int value = 5, result = 0;
    const int group = scheduler.ReserveGroup(1);
    ASSERT_TRUE(scheduler.AddJobToGroup(group, &CountRun, &value, &result));
    EXPECT_EQ(1, s_Runs.load());
    EXPECT_EQ(10, result);
    scheduler.FinishGroup(group);
}

// Pinned to one processor and then to two, the global scheduler has no worker and then one: the
// caller takes the first processor, and the others online are not the process's to use.
TEST(JobScheduler, GlobalSchedulerHasOneWorkerPerAllowedProcessorBeyondTheCallers)
{
    // A scheduler another test left is made again under the pinning (each test ends without one).
    if (HasJobScheduler())
        DestroyJobScheduler();
    cpu_set_t original;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(original), &original));
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE && processors.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &original))
            processors.push_back(cpu);
    for (size_t count = 1; count <= processors.size(); ++count)
    {
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        for (size_t i = 0; i < count; ++i)
            CPU_SET(processors[i], &pinned);
        ASSERT_EQ(0, sched_setaffinity(0, sizeof(pinned), &pinned));
        CreateJobScheduler();
        EXPECT_EQ(int(count) - 1, GetJobScheduler().GetWorkerCount()) << count << " processors";
        const int group = GetJobScheduler().ReserveGroup(0);
        GetJobScheduler().FinishGroup(group);
        DestroyJobScheduler();
    }
    ASSERT_EQ(0, sched_setaffinity(0, sizeof(original), &original));
}
