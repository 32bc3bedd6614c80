#pragma once

// Comparisons of the runtime's four-float values and the name checksum, for the tests.
#include "Motivo/Math/xform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace motivo_test
{
inline void ExpectNear4(const motivo::math::float4& actual, const motivo::math::float4& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline bool Finite4(const motivo::math::float4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

constexpr float kHalfSqrt2 = 0.70710678f;

// The CRC-32 of a name bit by bit from its definition (reflected polynomial 0xEDB88320, start
// all ones, final complement): what name IDs are expected to be.
inline uint32_t NameChecksum(const std::string& text)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : text)
    {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}
} // namespace motivo_test
