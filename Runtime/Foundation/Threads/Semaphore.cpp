/*
 * Wraps a POSIX semaphore shared between the threads of one process. The constructor sets m_Valid
 * once sem_init succeeds, and the waits, the post and the destructor test it before touching the
 * handle. Both waits resume after a signal handler interrupts them, and failures go through one
 * logging helper.
 */
#include "Foundation/Threads/Semaphore.h"

#include "Foundation/Logging/LogAssert.h"

#include <cerrno>
#include <ctime>

static void ReportSemaphoreFailure(const char* verb, int error)
{
    ErrorStringMsg("Failed to %s a semaphore (errno:%d)\n", verb, error);
}

Semaphore::Semaphore(unsigned initialCount)
{
    if (sem_init(&m_Semaphore, 0, initialCount) != 0)
    {
        ReportSemaphoreFailure("open", errno);
        return;
    }
    m_Valid = true;
}

Semaphore::~Semaphore()
{
    if (m_Valid && sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close", errno);
}

bool Semaphore::WaitForSignal()
{
    if (!m_Valid)
    {
        // No system call has run here, so errno would be stale; EINVAL is passed explicitly.
        ReportSemaphoreFailure("wait on", EINVAL);
        return false;
    }
    for (;;)
    {
        if (sem_wait(&m_Semaphore) == 0)
            return true;
        // A signal handler interrupting the wait is not a failure: wait again.
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on", errno);
            return false;
        }
    }
}

bool Semaphore::WaitForSignal(double seconds)
{
    if (!m_Valid)
    {
        ReportSemaphoreFailure("wait on", EINVAL);
        return false;
    }
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    // Negative and NaN inputs become 0, which still takes a signal that is already pending.
    const double whole = seconds > 0 ? seconds : 0;
    // The deadline is absolute, so retries after EINTR do not lengthen the wait. tv_nsec must stay
    // below one billion: 1.5 s added to 700000000 ns gives 2200000000, split into 2 s and
    // 200000000 ns.
    const long long nanoseconds = (long long)(whole * 1e9) + deadline.tv_nsec;
    deadline.tv_sec += time_t(nanoseconds / 1000000000LL);
    deadline.tv_nsec = long(nanoseconds % 1000000000LL);
    for (;;)
    {
        if (sem_timedwait(&m_Semaphore, &deadline) == 0)
            return true;
        if (errno == ETIMEDOUT)
            return false;
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on", errno);
            return false;
        }
    }
}

bool Semaphore::Signal()
{
    if (!m_Valid)
    {
        ReportSemaphoreFailure("post to", EINVAL);
        return false;
    }
    if (sem_post(&m_Semaphore) != 0)
    {
        ReportSemaphoreFailure("post to", errno);
        return false;
    }
    return true;
}
