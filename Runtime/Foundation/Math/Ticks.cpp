/*
 * Reads the monotonic clock as a nanosecond count and scales tick counts by a cached fraction. The
 * first conversion asks g_Source for that fraction and keeps it; SetTickTimebaseSource swaps the
 * source and drops the cached state. GetTicks itself does not use the fraction.
 */
#include "Foundation/Math/Ticks.h"

#include <atomic>
#include <ctime>

namespace
{
// The monotonic clock counts nanoseconds, so one tick is one nanosecond.
TickTimebase MonotonicTimebase()
{
    return {1, 1};
}

std::atomic<TickTimebaseSource> g_Source{MonotonicTimebase};
// Fetched without a lock: racing first calls store the same values.
std::atomic<bool> g_Fetched{false};
std::atomic<uint64_t> g_Numerator{1};
std::atomic<uint64_t> g_Denominator{1};
}

uint64_t GetTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ULL + uint64_t(now.tv_nsec);
}

uint64_t TicksToNanoseconds(uint64_t ticks)
{
    if (!g_Fetched.load(std::memory_order_acquire))
    {
        TickTimebase timebase = g_Source.load(std::memory_order_relaxed)();
        g_Numerator.store(timebase.numerator, std::memory_order_relaxed);
        g_Denominator.store(timebase.denominator, std::memory_order_relaxed);
        // Stored last and with release order, so a thread whose acquire load sees true also sees
        // both halves of the fraction.
        g_Fetched.store(true, std::memory_order_release);
    }
    return (ticks * g_Numerator.load(std::memory_order_relaxed)) / g_Denominator.load(std::memory_order_relaxed);
}

void SetTickTimebaseSource(TickTimebaseSource source)
{
    g_Source.store(source ? source : MonotonicTimebase, std::memory_order_relaxed);
    g_Fetched.store(false, std::memory_order_release);
}
