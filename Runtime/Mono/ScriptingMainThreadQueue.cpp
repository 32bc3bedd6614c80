#include "Mono/ScriptingMainThreadQueue.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
struct QueuedTask
{
    MainThreadTask task;
    void* argument;
};

std::mutex gMutex;
std::vector<QueuedTask>& Queue() // guarded by gMutex
{
    static std::vector<QueuedTask> queue;
    return queue;
}
std::atomic<bool> gHasTasks{false};
} // namespace

void QueueMainThreadTask(MainThreadTask task, void* argument)
{
    std::lock_guard<std::mutex> lock(gMutex);
    Queue().push_back({task, argument});
    gHasTasks.store(true, std::memory_order_release);
}

void RunQueuedMainThreadTasks()
{
    while (gHasTasks.load(std::memory_order_acquire))
    {
        std::vector<QueuedTask> tasks;
        {
            std::lock_guard<std::mutex> lock(gMutex);
            tasks.swap(Queue());
            gHasTasks.store(false, std::memory_order_release);
        }
        for (const QueuedTask& entry : tasks)
            entry.task(entry.argument);
    }
}
