#pragma once

#include <cstdint>

// Tick counter and its conversion to nanoseconds. Ticks come from the monotonic
// clock; the timebase (numerator / denominator) says how many nanoseconds one
// tick is, and is fetched once, on the first conversion.
struct TickTimebase
{
    uint64_t numerator;
    uint64_t denominator;
};

typedef TickTimebase (*TickTimebaseSource)();

// Current tick count of the monotonic clock.
uint64_t GetTicks();
// (ticks * numerator) / denominator in unsigned 64-bit arithmetic.
uint64_t TicksToNanoseconds(uint64_t ticks);
// Replaces where the timebase comes from (null restores the monotonic clock's
// 1 / 1) and makes the next conversion fetch it again. For tests.
void SetTickTimebaseSource(TickTimebaseSource source);
