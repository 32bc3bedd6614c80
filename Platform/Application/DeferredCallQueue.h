#pragma once
// Calls kept for a later turn of a run loop that a test or a built-in host turns itself.
#include <deque>
#include <functional>
#include <utility>

class DeferredCallQueue
{
public:
    void Push(std::function<void()> call) { m_Calls.push_back(std::move(call)); }
    // Runs the calls kept so far (those they queue wait for the next turn); answers how many ran.
    int RunTurn()
    {
        std::deque<std::function<void()>> calls;
        calls.swap(m_Calls);
        for (std::function<void()>& call : calls)
            call();
        return int(calls.size());
    }

private:
    std::deque<std::function<void()>> m_Calls;
};
