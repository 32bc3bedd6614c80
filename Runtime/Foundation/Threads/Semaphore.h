#pragma once

#include <semaphore.h>

// A counting semaphore, initial count 0 unless given. Every failed operation is logged and
// reported to the caller: a false result means the operation did not happen (a wait that
// fails must not be taken as the signal it waited for).
class Semaphore
{
public:
    explicit Semaphore(unsigned initialCount = 0);
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // False when the semaphore could not be created; every operation on it then fails.
    bool IsValid() const { return m_Valid; }
    bool WaitForSignal();
    // Waits for a signal at most `seconds`: true when one came, false when the time ran out (or
    // the wait failed, which is logged).
    bool WaitForSignal(double seconds);
    bool Signal();

private:
    sem_t m_Semaphore;
    bool m_Valid = false;
};
