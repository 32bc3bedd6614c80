// Scheduling cost per job: the same small work run through a job group and inline.
#include <benchmark/benchmark.h>

#include <vector>

#include "Foundation/Threads/JobScheduler.h"

namespace
{
// Runs one small integer computation over an array of jobs, either through a scheduler group or by
// direct calls, so the difference between the two is the scheduling. The scheduler is built ahead
// of the timed loop, which keeps its start-up out of the figure.
int SmallWork(void* userData)
{
    int* value = static_cast<int*>(userData);
    int x = *value;
    for (int i = 0; i < 64; ++i)
        x = x * 1664525 + 1013904223;
    return x;
}

void BM_JobGroup(benchmark::State& state)
{
    JobScheduler scheduler(int(state.range(1)));
    const int jobs = int(state.range(0));
    // Sized once and never grown, since the jobs are handed pointers to the elements.
    std::vector<int> inputs(jobs, 1), results(jobs);
    for (auto _ : state)
    {
        const int group = scheduler.ReserveGroup(jobs);
        for (int i = 0; i < jobs; ++i)
            scheduler.AddJobToGroup(group, &SmallWork, &inputs[i], &results[i]);
        scheduler.FinishGroup(group);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}

void BM_Inline(benchmark::State& state)
{
    const int jobs = int(state.range(0));
    std::vector<int> inputs(jobs, 1), results(jobs);
    for (auto _ : state)
    {
        for (int i = 0; i < jobs; ++i)
            results[i] = SmallWork(&inputs[i]);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
} // namespace

// Wall-clock time is used because CPU time of the benchmark thread would miss work done on other
// threads.
BENCHMARK(BM_JobGroup)->Args({1000, 0})->Args({1000, 1})->Args({1000, 3})->UseRealTime();
BENCHMARK(BM_Inline)->Arg(1000);
