/*
 * Hashes byte ranges with three MurmurHash variants that share one pattern: mix whole blocks, fold
 * in the leftover bytes, then scramble the result with shifts and a multiply. Blocks are read in
 * the machine's byte order, so the hashes differ between little-endian and big-endian machines.
 * Arithmetic is unsigned and relies on wrapping.
 */
#include "Foundation/Utilities/Hash.h"

#include <cstring>

namespace
{
template<class T>
inline T ReadUnaligned(const unsigned char* p)
{
    T value;
    // memcpy allows any alignment of p, where a cast and dereference would be undefined behaviour.
    std::memcpy(&value, p, sizeof(T));
    return value;
}

inline void Mix2A(uint32_t& h, uint32_t k)
{
    const uint32_t m = 0x5bd1e995;
    k *= m;
    k ^= k >> 24;
    k *= m;
    h *= m;
    h ^= k;
}
}

uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // The length enters through the seed, before the loop counts it down; its upper bits are
    // dropped above 32 bits.
    uint32_t h = seed ^ uint32_t(length);
    while (length >= 4)
    {
        uint32_t k = ReadUnaligned<uint32_t>(p);
        k *= m;
        k ^= k >> 24;
        k *= m;
        h *= m;
        h ^= k;
        p += 4;
        length -= 4;
    }
    // At most 3 bytes remain. The cases fall through so that each byte lands in its own position,
    // and the multiply runs once; with none left, h is unchanged.
    switch (length)
    {
        case 3: h ^= uint32_t(p[2]) << 16; [[fallthrough]];
        case 2: h ^= uint32_t(p[1]) << 8; [[fallthrough]];
        case 1: h ^= uint32_t(p[0]); h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Saved now because the loop consumes length, and this variant mixes the length in last.
    const uint32_t lengthWord = uint32_t(length);
    uint32_t h = seed;
    while (length >= 4)
    {
        Mix2A(h, ReadUnaligned<uint32_t>(p));
        p += 4;
        length -= 4;
    }
    uint32_t tail = 0;
    switch (length)
    {
        case 3: tail ^= uint32_t(p[2]) << 16; [[fallthrough]];
        case 2: tail ^= uint32_t(p[1]) << 8; [[fallthrough]];
        case 1: tail ^= uint32_t(p[0]);
    }
    // Mixed even when no bytes are left and tail is 0, since that step still changes h.
    Mix2A(h, tail);
    Mix2A(h, lengthWord);
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ull;
    const int r = 47;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ (uint64_t(length) * m);
    for (size_t blocks = length / 8; blocks > 0; --blocks, p += 8)
    {
        uint64_t k = ReadUnaligned<uint64_t>(p);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    // length was not changed by the loop, so its low three bits count the tail: 20 bytes make two
    // blocks and 4 tail bytes.
    switch (length & 7)
    {
        case 7: h ^= uint64_t(p[6]) << 48; [[fallthrough]];
        case 6: h ^= uint64_t(p[5]) << 40; [[fallthrough]];
        case 5: h ^= uint64_t(p[4]) << 32; [[fallthrough]];
        case 4: h ^= uint64_t(p[3]) << 24; [[fallthrough]];
        case 3: h ^= uint64_t(p[2]) << 16; [[fallthrough]];
        case 2: h ^= uint64_t(p[1]) << 8; [[fallthrough]];
        case 1: h ^= uint64_t(p[0]); h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}
