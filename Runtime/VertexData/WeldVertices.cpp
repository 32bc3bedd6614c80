#include "VertexData/WeldVertices.h"

#include <cstring>

namespace
{
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Over the bit patterns of the coordinates; equality is then compared on the values, so a NaN
// never matches anything. A -0 differs from 0 only in the sign bit, which the odd multipliers
// keep as the sum's top bit, and that bit is cleared: -0 and 0 share a bucket and merge.
// Unsigned arithmetic: the same bits as the 32-bit signed sum without its overflow.
uint32_t PositionHash(const Vector3f& p)
{
    uint32_t h = Bits(p.x) + 11u * Bits(p.y) - 17u * Bits(p.z);
    h &= 0x7fffffffu;
    return h ^ (h >> 12) ^ (h >> 22);
}
}

bool WeldVertices(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices, std::vector<uint16_t>& remap)
{
    const size_t count = positions.size();
    const size_t kMaxVertices = 65535;
    if (count > kMaxVertices)
        return false;
    for (uint16_t index : indices)
        if (index >= count)
            return false;

    size_t tableSize = 1;
    while (tableSize < count)
        tableSize <<= 1;
    std::vector<int> heads(tableSize, -1);
    std::vector<int> next(count, -1); // chain link of each kept vertex, by its new position
    remap.assign(count, 0);

    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f p = positions[i];
        const size_t bucket = PositionHash(p) & (tableSize - 1);
        int match = -1;
        for (int k = heads[bucket]; k >= 0; k = next[size_t(k)])
        {
            const Vector3f& q = positions[size_t(k)];
            if (q.x == p.x && q.y == p.y && q.z == p.z)
            {
                match = k;
                break;
            }
        }
        if (match >= 0)
        {
            remap[i] = uint16_t(match);
            continue;
        }
        // Kept vertices move to the front in order; slot `kept` is free (i >= kept).
        positions[kept] = p;
        remap[i] = uint16_t(kept);
        next[kept] = heads[bucket];
        heads[bucket] = int(kept);
        ++kept;
    }
    if (kept == count)
        return false;
    positions.resize(kept);
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}
