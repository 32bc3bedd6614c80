#pragma once

#include <cstdint>

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"

// One inline format change of a text, as the rich-text parser reports it: where its tag starts,
// how many characters the tag occupies and what it changes.
struct TextFormatChange
{
    enum
    {
        kBold = 0x01,
        kItalic = 0x02,
        kColor = 0x04,
        kSize = 0x08,
        kMaterial = 0x10,
        kImage = 0x20,
        kClosing = 0x8000,
    };

    int32_t m_StartIndex = 0; // index of the tag's "<"
    int32_t m_Length = 0;     // characters of the tag, "<" through ">"; 0 for an image's closing record
    int32_t m_Reserved = 0;   // always 0
    ColorRGBA32 m_Color{255, 255, 255, 255};
    int32_t m_Size = 0;
    int32_t m_Material = 0;
    Rectf m_ImageRect{0, 0, 1, 1}; // an image's part of its texture, in texture coordinates
    int32_t m_Flags = 0;           // kind bits, plus kClosing
};
