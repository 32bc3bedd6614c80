#pragma once

// The first block an asset reserves for a constant it reads: the size the file declares, capped
// by what the stored bytes can make (each stored count becomes a count and an offset pointer,
// 16-aligned records pad; at most four times the bytes), so a hostile size cannot ask for
// gigabytes.
#include <cstddef>
#include <cstdint>

inline size_t CappedImageReservation(uint32_t declaredSize, size_t storedBytes)
{
    constexpr size_t kImageBytesPerStoredByte = 4;
    const size_t cap = storedBytes > SIZE_MAX / kImageBytesPerStoredByte ? SIZE_MAX : storedBytes * kImageBytesPerStoredByte;
    return declaredSize < cap ? declaredSize : cap;
}
