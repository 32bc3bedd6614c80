#pragma once

#include <string>
#include <utility>

// The key of every map of font faces: a family name and style bits (1 bold, 2 italic), ordered
// by the name (byte-wise) and then the style bits.
struct FontFaceKey
{
    std::string family;
    int style = 0;

    FontFaceKey() = default;
    FontFaceKey(std::string name, int styleBits) : family(std::move(name)), style(styleBits) {}

    bool operator<(const FontFaceKey& other) const
    {
        const int order = family.compare(other.family);
        return order != 0 ? order < 0 : style < other.style;
    }
    bool operator==(const FontFaceKey& other) const { return style == other.style && family == other.family; }
};
