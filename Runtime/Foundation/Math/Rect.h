#pragma once

// Rectangle: corner x, y and size width, height (16 bytes).
struct Rectf
{
    float x, y, width, height;

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }
};

static_assert(sizeof(Rectf) == 16, "Rectf is shared with scripts as raw bytes");
