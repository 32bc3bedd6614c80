#include "Foundation/Math/Half.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
uint32_t Bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// The value of a half from its definition: (-1)^s * 2^(e-15) * (1 + m/1024), subnormals 2^-14 * m/1024.
double HalfValue(uint16_t h)
{
    const int sign = h >> 15, exponent = (h >> 10) & 31, mantissa = h & 1023;
    const double magnitude = exponent == 0 ? std::ldexp(mantissa, -24) : std::ldexp(1024 + mantissa, exponent - 25);
    return sign ? -magnitude : magnitude;
}
}

TEST(MathHalf, EveryFiniteHalfConvertsExactlyAndBack)
{
    for (uint32_t h = 0; h < 0x10000; ++h)
    {
        if (((h >> 10) & 31) == 31)
            continue;
        const float f = HalfToFloat(uint16_t(h));
        ASSERT_EQ(double(f), HalfValue(uint16_t(h))) << std::hex << h;
        ASSERT_EQ(std::signbit(f), (h & 0x8000) != 0) << std::hex << h;
        ASSERT_EQ(FloatToHalf(f), h) << std::hex << h;
    }
}

TEST(MathHalf, SpecialValuesAndRounding)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(HalfToFloat(0x7C00), inf);
    EXPECT_EQ(HalfToFloat(0xFC00), -inf);
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7C01))); // signalling payloads stay NaN
    EXPECT_EQ(Bits(HalfToFloat(0x8000)), 0x80000000u);

    struct Case
    {
        float value;
        uint16_t half;
    };
    const Case cases[] = {
        {1.0f + std::ldexp(1.0f, -11), 0x3C00},     // halfway, rounds to even
        {1.0f + 3 * std::ldexp(1.0f, -11), 0x3C02}, // halfway, rounds up to even
        {1.0f + std::ldexp(1.0f, -11) + std::ldexp(1.0f, -20), 0x3C01},
        {65504.0f, 0x7BFF},
        {65519.0f, 0x7BFF},
        {65520.0f, 0x7C00}, // rounds past the largest half
        {1e10f, 0x7C00},
        {-1e10f, 0xFC00},
        {std::ldexp(1.0f, -25), 0x0000}, // halfway to the smallest subnormal: even is zero
        {std::ldexp(1.0f, -25) * 1.0001f, 0x0001},
        {std::ldexp(3.0f, -25), 0x0002}, // 1.5 subnormal steps: even is 2
        {std::ldexp(1.0f, -14) - std::ldexp(1.0f, -25), 0x0400}, // carries into the smallest normal
        {1e-30f, 0x0000},
        {-1e-30f, 0x8000},
        {inf, 0x7C00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    const uint16_t nan = FloatToHalf(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan & 0x7C00, 0x7C00);
    EXPECT_NE(nan & 0x03FF, 0);
}
