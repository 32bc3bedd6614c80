#pragma once
// Random (version 4) UUIDs as 16 bytes, and their hexadecimal text as the download cache names
// temporary folders with.
#include <cstdint>
#include <string>

void GenerateUUIDBytes(uint8_t bytes[16]);
// 32 lower-case hexadecimal digits: the bytes as four little-endian 32-bit words, each written
// from its lowest four bits to its highest.
std::string UUIDToHexString(const uint8_t bytes[16]);
