#pragma once

#include <cstdint>
#include <cstring>

// Index i of a 16-bit index buffer stored as bytes (which need not be 2-byte aligned).
inline uint16_t ReadMeshIndex(const uint8_t* bytes, size_t i)
{
    uint16_t index;
    std::memcpy(&index, bytes + 2 * i, 2);
    return index;
}
