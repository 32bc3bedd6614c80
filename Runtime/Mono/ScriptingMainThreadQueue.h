#pragma once
// Work that managed finalisers hand over to the main thread (they run on the runtime's finaliser
// thread, where engine records must not be freed): each task is a function and its argument, run
// in order by the main thread's next drain. The player loop drains it once a frame (its
// script-release step, RunQueuedScriptReleases); the coroutine steps and the asynchronous-operation
// calls drain it too; the runtime's shut-down runs what is left.
typedef void (*MainThreadTask)(void* argument);

// Any thread.
void QueueMainThreadTask(MainThreadTask task, void* argument);
// Main thread; a quick test when nothing is queued.
void RunQueuedMainThreadTasks();
