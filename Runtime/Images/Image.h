#pragma once

#include "Images/ImageBuffer.h"

struct ColorRGBAf;
struct ColorRGBA32;

// An image that owns its pixels: row bytes are always width * bytes per pixel, and pixels exist
// only for a positive size that fits an int and an uncompressed format (1-8, 13, 14), in a block of
// row bytes * height + 16 bytes aligned to 16. Otherwise the image is empty.
class Image : public ImageBuffer
{
public:
    Image() = default;
    Image(int width, int height, int format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // New fields; keeps the block when it is large enough (exactly as large with exact), else
    // allocates anew. Pixel contents are not kept.
    void SetDimensions(int width, int height, int format, bool exact = false);
    // A new block for (width, height, format) holding source blitted in with the mode (0 copy,
    // 1 point-scaled, 2 filtered); the source may be this image.
    void ReformatFrom(const ImageBuffer& source, int width, int height, int format, int blitMode);
    // ReformatFrom itself when any of the three differs.
    void Reformat(int width, int height, int format, int blitMode);

private:
    void SetFields(int width, int height, int format);
    static uint8_t* AllocatePixels(int width, int height, int format);
    void FreePixels();
};

// ---- Pixel accessors over raw pixel memory (pixels, width, height, format). Coordinates outside
// the image are clamped (clamp) or wrapped (repeat) into it. Errors are logged and leave the
// pixels unchanged; failed single-pixel reads answer white.

void SetImagePixel(const ImageBuffer& image, int x, int y, bool clamp, const ColorRGBAf& color);
void GetImagePixel32(ColorRGBA32& out, const uint8_t* pixels, int width, int height, int format, bool clamp, int x, int y);
// Bilinear sample at normalised (u, v), no half-texel offset.
void GetImagePixelBilinear(ColorRGBAf& out, const uint8_t* pixels, int width, int height, int format, bool clamp, float u,
                           float v);
// A rectangle of colours, row-major, blockWidth per row.
bool GetImagePixels(const uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth, int blockHeight,
                    ColorRGBAf* out);
bool SetImagePixels(uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth, int blockHeight,
                    int colorCount, const ColorRGBAf* colors);

// Where a coordinate lands in a side of size: clamped into [0, size - 1] or wrapped (0 for a size
// that is not positive).
int WrapImageCoordinate(int coordinate, int size, bool clamp);
// A float channel as a byte: 0 below 0 (and for NaN), else the integer part of min(c, 1) * 255 + 0.5.
uint8_t FloatToByteChannel(float c);
