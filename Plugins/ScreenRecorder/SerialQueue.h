#pragma once
// A serial work queue on a thread of its own: blocks run one after another in the order they were
// queued. Destroying the queue lets the blocks already queued run, then ends the thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class SerialQueue
{
public:
    explicit SerialQueue(const std::string& name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void Async(std::function<void()> block);
    // Queues the block and waits until it has run.
    void Sync(std::function<void()> block);
    // Waits until every block queued so far has run.
    void Drain();
    bool IsCurrent() const { return std::this_thread::get_id() == m_Thread.get_id(); }
    const std::string& GetName() const { return m_Name; }

private:
    void Run();

    std::string m_Name;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Blocks;
    bool m_Running = false;
    bool m_Quit = false;
    std::thread m_Thread;
};
