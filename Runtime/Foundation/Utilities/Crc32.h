#pragma once
// CRC-32 as zlib, IEEE 802.3 and ISO HDLC compute it (reflected polynomial 0x04C11DB7, start
// 0xFFFFFFFF, final complement). Updates chain: Crc32End(Crc32Update(Crc32Update(Crc32Begin(),
// a), b)) is the checksum of a followed by b.
#include <cstddef>
#include <cstdint>

inline uint32_t Crc32Begin() { return 0xFFFFFFFFu; }
uint32_t Crc32Update(uint32_t value, const void* bytes, size_t length);
inline uint32_t Crc32End(uint32_t value) { return ~value; }
