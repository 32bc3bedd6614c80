#pragma once
#include <atomic>

// Progress of one loading operation: the loading thread advances it, the main thread reads it.
struct LoadingProgress
{
    std::atomic<int> totalItems{0};
    std::atomic<int> processedItems{0};

    void AddTotal(int count) { totalItems.fetch_add(count, std::memory_order_relaxed); }
    void Advance() { processedItems.fetch_add(1, std::memory_order_relaxed); }
    float GetProgress() const
    {
        const int total = totalItems.load(std::memory_order_relaxed);
        return total > 0 ? float(processedItems.load(std::memory_order_relaxed)) / float(total) : 0.0f;
    }
};
