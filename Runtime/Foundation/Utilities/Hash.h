#pragma once

#include <cstddef>
#include <cstdint>

// The published MurmurHash2 and MurmurHash2A (32-bit) and MurmurHash64A (64-bit) functions.
uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed);
uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed);
uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);
