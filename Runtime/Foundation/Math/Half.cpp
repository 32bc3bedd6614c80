/*
 * Converts between 16-bit and 32-bit floats with integer work on the bit patterns. Both directions
 * split the value into sign, exponent and mantissa, deal with the special exponents first, then
 * shift the exponent bias by 112 and the mantissa by 13 bits. The bit copies go through memcpy,
 * which avoids aliasing trouble, and no state is kept.
 */
#include "Foundation/Math/Half.h"

#include <cstring>

namespace
{
inline float BitsToFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

inline uint32_t FloatToBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}
}

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    if (exponent == 0x1F)
        return BitsToFloat(sign | 0x7F800000u | (mantissa << 13));
    if (exponent == 0)
    {
        if (mantissa == 0)
            return BitsToFloat(sign);
        // Subnormal: shift the leading one into the implicit bit position.
        int shift = 0;
        while (!(mantissa & 0x400u))
        {
            mantissa <<= 1;
            ++shift;
        }
        mantissa &= 0x3FFu;
        // Each shift halves the value: 0x0200 needs one, giving exponent 112, which is 2^-15.
        return BitsToFloat(sign | (uint32_t(113 - shift) << 23) | (mantissa << 13));
    }
    return BitsToFloat(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}

uint16_t FloatToHalf(float value)
{
    const uint32_t bits = FloatToBits(value);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000u);
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    uint32_t mantissa = bits & 0x7FFFFFu;
    // The 0x200 bit keeps a NaN from turning into infinity when its payload sits only in the 13
    // dropped bits.
    if (exponent == 0xFF)
        return uint16_t(sign | 0x7C00u | (mantissa ? 0x200u | (mantissa >> 13) : 0u));
    const int halfExponent = int(exponent) - 127 + 15;
    if (halfExponent >= 0x1F)
        return uint16_t(sign | 0x7C00u);
    if (halfExponent <= 0)
    {
        // Subnormal or zero: the implicit bit joins the mantissa, shifted right with rounding.
        if (halfExponent < -10)
            return sign;
        mantissa |= 0x800000u;
        // The shift runs from 14 to 24, so the halfway bit exists.
        const int shift = 14 - halfExponent;
        uint32_t result = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1u);
        const uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (result & 1u)))
            ++result;
        return uint16_t(sign | result);
    }
    uint32_t result = (uint32_t(halfExponent) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1FFFu;
    // A carry out of the mantissa correctly steps the exponent (up to infinity).
    if (rest > 0x1000u || (rest == 0x1000u && (result & 1u)))
        ++result;
    return uint16_t(sign | result);
}
