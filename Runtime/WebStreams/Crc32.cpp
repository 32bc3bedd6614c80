/*
 * Computes a CRC-32 one byte at a time through a 256-entry table that the first update builds if
 * needed. Crc32Update takes and returns the raw running value, so data can be fed in consecutive
 * pieces; it applies no starting or final inversion.
 */
#include "WebStreams/Crc32.h"

#include <atomic>

namespace
{
uint32_t gTable[256];
std::atomic<bool> gTableBuilt{false};

uint32_t Reflect(uint32_t value, int bits)
{
    uint32_t reflected = 0;
    for (int i = 0; i < bits; ++i)
        if (value & (1u << i))
            reflected |= 1u << (bits - 1 - i);
    return reflected;
}
}

void BuildCrc32Table()
{
    const uint32_t polynomial = 0x04C11DB7u;
    for (uint32_t n = 0; n < 256; ++n)
    {
        // Reflecting the index here and the result below suits the right-shifting update: n = 1
        // starts as 0x80000000.
        uint32_t value = Reflect(n, 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ polynomial : value << 1;
        gTable[n] = Reflect(value, 32);
    }
    gTableBuilt.store(true, std::memory_order_release);
}

uint32_t Crc32Update(uint32_t value, const void* bytes, size_t length)
{
    if (!gTableBuilt.load(std::memory_order_acquire))
        BuildCrc32Table();
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i)
        value = gTable[(value ^ p[i]) & 0xFFu] ^ (value >> 8);
    return value;
}
