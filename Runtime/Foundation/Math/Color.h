#pragma once

#include <cstdint>

// Float colour, fields r, g, b, a (16 bytes).
struct ColorRGBAf
{
    float r, g, b, a;
};

// Packed 8-bit colour: r, g, b, a in consecutive bytes (4 bytes).
struct ColorRGBA32
{
    uint8_t r, g, b, a;

    // The four bytes as one word in memory order (serialized as "rgba").
    uint32_t GetUInt32() const
    {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }
    static ColorRGBA32 FromUInt32(uint32_t v)
    {
        return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    }
};

inline bool operator==(const ColorRGBAf& x, const ColorRGBAf& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline bool operator==(const ColorRGBA32& x, const ColorRGBA32& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

static_assert(sizeof(ColorRGBAf) == 16 && sizeof(ColorRGBA32) == 4, "colours are shared with scripts as raw bytes");
