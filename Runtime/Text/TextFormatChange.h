#pragma once

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"

// One inline format change of a text, as the rich-text parser reports it: where its tag starts,
// how many characters the tag occupies and what it changes.
struct TextFormatChange
{
    enum
    {
        kBold = 1,
        kItalic = 2,
        kColor = 4,
        kSize = 8,
        kMaterial = 16,
        kImage = 32,
        kClosing = 0x8000,
    };

    int position = 0;
    int tagLength = 0;
    ColorRGBA32 color{255, 255, 255, 255};
    int size = 0;
    int materialIndex = 0;
    Rectf imageRect{0, 0, 1, 1};
    int flags = 0;
};
