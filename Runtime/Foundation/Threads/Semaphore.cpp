#include "Foundation/Threads/Semaphore.h"

#include "Foundation/Logging/LogAssert.h"

#include <cerrno>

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
