#include "PlayerSignals.h"
#include "AppEntryPoints.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace
{
const int kQuitSignals[] = {SIGTERM, SIGINT};
// Time the run loop has to read a signal's note, and the quit after that to end the process.
const long kReachNanoseconds = 1000000000L;
const long kQuitNanoseconds = 2000000000L;

std::atomic<int> gSignal{0};       // the first quit signal, 0 before one came
std::atomic<bool> gReached{false}; // the run loop read the note and is quitting
sem_t gSignalled;                  // posted by the handler, for the watchdog

void WriteMessage(const char* text)
{
    ssize_t written = write(STDERR_FILENO, text, strlen(text));
    (void)written;
}

[[noreturn]] void ExitForSignal(int signal, const char* why)
{
    WriteMessage(why);
    _exit(128 + signal);
}

void OnQuitSignal(int signal)
{
    int expected = 0;
    if (!gSignal.compare_exchange_strong(expected, signal))
        ExitForSignal(expected, "Player: a second quit signal, ending at once\n");
    sem_post(&gSignalled);
}

timespec After(long nanoseconds)
{
    timespec at{};
    clock_gettime(CLOCK_REALTIME, &at);
    at.tv_sec += nanoseconds / 1000000000L;
    at.tv_nsec += nanoseconds % 1000000000L;
    if (at.tv_nsec >= 1000000000L)
    {
        ++at.tv_sec;
        at.tv_nsec -= 1000000000L;
    }
    return at;
}

// Waits on the semaphore until the deadline; false when the deadline passed.
bool WaitUntil(const timespec& deadline)
{
    while (sem_timedwait(&gSignalled, &deadline) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

void* Watchdog(void*)
{
    while (sem_wait(&gSignalled) != 0)
    {
    }
    const int signal = gSignal.load();
    // The run loop posts once it has read the note.
    if (!WaitUntil(After(kReachNanoseconds)) || !gReached.load())
        ExitForSignal(signal, "Player: the run loop did not reach the quit signal within a second, ending\n");
    WaitUntil(After(kQuitNanoseconds));
    ExitForSignal(signal, "Player: the quit on a signal did not end the run in time, ending\n");
}

void InstallHandlers()
{
    struct sigaction action{};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kQuitSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (int signal : kQuitSignals)
        sigaction(signal, &action, nullptr);
}
} // namespace

void InstallQuitSignalHandlers()
{
    static const bool s_Started = [] {
        sem_init(&gSignalled, 0, 0);
        // The watchdog never runs the handler itself, so it is never the thread a stuck
        // handler would hold.
        sigset_t quit, previous;
        sigemptyset(&quit);
        for (int signal : kQuitSignals)
            sigaddset(&quit, signal);
        pthread_sigmask(SIG_BLOCK, &quit, &previous);
        pthread_t thread;
        const bool started = pthread_create(&thread, nullptr, Watchdog, nullptr) == 0;
        if (started)
            pthread_detach(thread);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return started;
    }();
    if (s_Started)
        InstallHandlers();
}

void QuitIfSignalled()
{
    const int signal = gSignal.load();
    if (signal == 0 || gReached.exchange(true))
        return;
    sem_post(&gSignalled);
    std::printf("Quit requested by %s\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
    std::fflush(stdout);
    AppExit(0);
}
