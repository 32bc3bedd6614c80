#pragma once

#include "Foundation/Math/FieldTransfer.h"

#include <cstdint>

// Float colour, fields r, g, b, a (16 bytes).
struct ColorRGBAf
{
    float r, g, b, a;

    // Stored form: any transfer kind with Transfer(value, name, metaFlags).
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[4] = {"r", "g", "b", "a"};
        TransferFloatFields(transfer, &r, kNames, 4, 1);
    }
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

    // Stored form: any transfer kind with Transfer(value, name, metaFlags).
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 2: one 32-bit word, the four bytes in memory order.
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        uint32_t rgba = GetUInt32();
        transfer.Transfer(rgba, "rgba", 1);
        if constexpr (TransferFunction::IsReading())
            *this = FromUInt32(rgba);
    }
};

inline bool operator==(const ColorRGBAf& x, const ColorRGBAf& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline bool operator==(const ColorRGBA32& x, const ColorRGBA32& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

static_assert(sizeof(ColorRGBAf) == 16 && sizeof(ColorRGBA32) == 4, "colours are shared with scripts as raw bytes");
