#include "Foundation/Utilities/Crc32.h"

#include <zlib.h>

#include <limits>

// zlib's crc32 takes and returns the finished checksum; the running value here is the one before
// the final complement, so it is complemented on the way in and out. zlib counts lengths in
// unsigned int: longer ranges go in pieces.
uint32_t Crc32Update(uint32_t value, const void* bytes, size_t length)
{
    const Bytef* p = static_cast<const Bytef*>(bytes);
    uLong crc = ~value & 0xFFFFFFFFu;
    const size_t kMaxPiece = std::numeric_limits<uInt>::max();
    while (length > 0)
    {
        const size_t piece = length < kMaxPiece ? length : kMaxPiece;
        crc = crc32(crc, p, uInt(piece));
        p += piece;
        length -= piece;
    }
    return ~uint32_t(crc);
}
