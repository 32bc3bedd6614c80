#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Polls until the condition holds; the limit is generous (about a minute) so only a fault ends it.
inline bool PollUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 60000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}
