#include "Foundation/Threads/CurrentThread.h"

#include <atomic>
#include <pthread.h>
#include <type_traits>

static_assert(std::is_same_v<pthread_t, ThreadID>, "ThreadID must hold a pthread id");

static std::atomic<ThreadID> s_MainThreadID{0};

namespace
{
struct RecordLoadingThread
{
    RecordLoadingThread() { SetCurrentThreadAsMainThread(); }
} s_RecordLoadingThread;
}

ThreadID CurrentThreadID()
{
    return pthread_self();
}

void SetCurrentThreadAsMainThread()
{
    s_MainThreadID.store(pthread_self());
}

ThreadID GetMainThreadID()
{
    return s_MainThreadID.load();
}

bool CurrentThreadIsMainThread()
{
    return pthread_equal(pthread_self(), s_MainThreadID.load()) != 0;
}
