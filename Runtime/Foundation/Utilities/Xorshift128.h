#pragma once
// The engine's small random generator: xorshift128 over four 32-bit words, seeded from one word
// expanded by v(n+1) = 1812433253 v(n) + 1. Shared by the script random functions and cloth.
#include <cstdint>

struct Xorshift128
{
    uint32_t x = 0, y = 0, z = 0, w = 0;

    void Seed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    // The low 23 bits times 2^-23: a fraction in [0, 1).
    float NextFraction() { return float(Next() & 0x007FFFFFu) * (1.0f / 8388608.0f); }
};
