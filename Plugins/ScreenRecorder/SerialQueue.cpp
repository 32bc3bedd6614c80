/*
 * Callers append blocks to a deque under one mutex, and the worker thread pops them from the front
 * and runs them unlocked. Waiters judge idleness by the deque and the running flag together.
 */
#include "ScreenRecorder/SerialQueue.h"

#include <pthread.h>

SerialQueue::SerialQueue(const std::string& name) : m_Name(name)
{
    m_Thread = std::thread([this] { Run(); });
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void SerialQueue::Async(std::function<void()> block)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Blocks.push_back(std::move(block));
    }
    m_Wake.notify_all();
}

void SerialQueue::Sync(std::function<void()> block)
{
    // On the queue's own thread a wait would never end, since the running block keeps m_Running
    // true; the block runs at once, ahead of those queued.
    if (IsCurrent())
    {
        block();
        return;
    }
    Async(std::move(block));
    Drain();
}

void SerialQueue::Drain()
{
    if (IsCurrent())
        return;
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Blocks queued during the wait prolong it.
    m_Idle.wait(lock, [this] { return m_Blocks.empty() && !m_Running; });
}

void SerialQueue::Run()
{
    // Thread names are at most 15 characters.
    pthread_setname_np(pthread_self(), m_Name.substr(0, 15).c_str());
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Quit || !m_Blocks.empty(); });
        if (m_Blocks.empty())
        {
            if (m_Quit)
                return;
            continue;
        }
        std::function<void()> block = std::move(m_Blocks.front());
        m_Blocks.pop_front();
        m_Running = true;
        lock.unlock();
        block();
        // Frees the block's captures before m_Running clears, so they are gone when Drain returns,
        // and outside the lock, so their destructors may call Async.
        block = nullptr;
        lock.lock();
        m_Running = false;
        if (m_Blocks.empty())
            m_Idle.notify_all();
    }
}
