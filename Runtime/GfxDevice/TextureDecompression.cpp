#include "GfxDevice/TextureDecompression.h"

#include "Images/BlockDecoders.h"
#include "Images/TextureFormat.h"

#include "Foundation/Memory/StlAllocator.h"

#include <algorithm>
#include <cstring>
#include <vector>

// PVRTC: 64-bit words (modulation word, then colour word, little-endian) of 4x4 (4 bpp) or 8x4
// (2 bpp) pixels in twiddled order. Every pixel blends two colours, A and B, each bilinearly
// interpolated from the four words around it, by the pixel's modulation value.
namespace
{
struct Pixel32
{
    uint8_t red, green, blue, alpha;
};
struct Pixel128
{
    int32_t red, green, blue, alpha;
};
struct PVRTCWord
{
    uint32_t modulation = 0;
    uint32_t color = 0;
};

// A: opaque RGB 554 (bit 15 set) or translucent ARGB 3443; channels widened to 5 bits (alpha 4).
Pixel32 ColorA(uint32_t c)
{
    if (c & 0x8000u)
        return {uint8_t((c & 0x7C00u) >> 10), uint8_t((c & 0x3E0u) >> 5), uint8_t((c & 0x1Eu) | ((c & 0x1Eu) >> 4)), 0xF};
    return {uint8_t(((c & 0xF00u) >> 7) | ((c & 0xF00u) >> 11)), uint8_t(((c & 0xF0u) >> 3) | ((c & 0xF0u) >> 7)),
            uint8_t(((c & 0xEu) << 1) | ((c & 0xEu) >> 2)), uint8_t((c & 0x7000u) >> 11)};
}

// B: opaque RGB 555 (bit 31 set) or translucent ARGB 3444.
Pixel32 ColorB(uint32_t c)
{
    if (c & 0x80000000u)
        return {uint8_t((c & 0x7C000000u) >> 26), uint8_t((c & 0x3E00000u) >> 21), uint8_t((c & 0x1F0000u) >> 16), 0xF};
    return {uint8_t(((c & 0xF000000u) >> 23) | ((c & 0xF000000u) >> 27)),
            uint8_t(((c & 0xF00000u) >> 19) | ((c & 0xF00000u) >> 23)),
            uint8_t(((c & 0xF0000u) >> 15) | ((c & 0xF0000u) >> 19)), uint8_t((c & 0x70000000u) >> 27)};
}

Pixel128 Widen(const Pixel32& p) { return {p.red, p.green, p.blue, p.alpha}; }
Pixel128 Minus(const Pixel128& a, const Pixel128& b) { return {a.red - b.red, a.green - b.green, a.blue - b.blue, a.alpha - b.alpha}; }
void Add(Pixel128& a, const Pixel128& b)
{
    a.red += b.red;
    a.green += b.green;
    a.blue += b.blue;
    a.alpha += b.alpha;
}
Pixel128 Scaled(const Pixel128& a, int s) { return {a.red * s, a.green * s, a.blue * s, a.alpha * s}; }

// The colours of one word-sized area whose corners are the four words' centres (P top left,
// Q top right, R bottom left, S bottom right), rescaled to 8 bits. The 4 bpp result is stored
// transposed (index x * 4 + y), as its readers expect.
void InterpolateColors(const Pixel32& p, const Pixel32& q, const Pixel32& r, const Pixel32& s, Pixel128* out, int bpp)
{
    const int wordWidth = bpp == 2 ? 8 : 4;
    const int wordHeight = 4;
    Pixel128 hP = Widen(p), hQ = Widen(q), hR = Widen(r), hS = Widen(s);
    const Pixel128 qMinusP = Minus(hQ, hP);
    const Pixel128 sMinusR = Minus(hS, hR);
    hP = Scaled(hP, wordWidth);
    hR = Scaled(hR, wordWidth);
    if (bpp == 2)
    {
        for (int x = 0; x < wordWidth; ++x)
        {
            Pixel128 result = Scaled(hP, 4);
            const Pixel128 dY = Minus(hR, hP);
            for (int y = 0; y < wordHeight; ++y)
            {
                Pixel128& o = out[y * wordWidth + x];
                o.red = (result.red >> 7) + (result.red >> 2);
                o.green = (result.green >> 7) + (result.green >> 2);
                o.blue = (result.blue >> 7) + (result.blue >> 2);
                o.alpha = (result.alpha >> 5) + (result.alpha >> 1);
                Add(result, dY);
            }
            Add(hP, qMinusP);
            Add(hR, sMinusR);
        }
        return;
    }
    for (int y = 0; y < wordHeight; ++y)
    {
        Pixel128 result = Scaled(hP, 4);
        const Pixel128 dY = Minus(hR, hP);
        for (int x = 0; x < wordWidth; ++x)
        {
            Pixel128& o = out[y * wordWidth + x];
            o.red = (result.red >> 6) + (result.red >> 1);
            o.green = (result.green >> 6) + (result.green >> 1);
            o.blue = (result.blue >> 6) + (result.blue >> 1);
            o.alpha = (result.alpha >> 4) + result.alpha;
            Add(result, dY);
        }
        Add(hP, qMinusP);
        Add(hR, sMinusR);
    }
}

// Modulation values and modes of the 2x2 words, on a 16x8 grid: 2 bpp indexes [x][y], 4 bpp
// [y][x]. 4 bpp values are weights in eighths (14 = punch-through, weight 4 with alpha 0);
// 2 bpp values are 2-bit codes, with the mode telling how unstored pixels are filled.
struct ModulationGrid
{
    int values[16][8];
    int modes[16][8];
};

void UnpackModulations(const PVRTCWord& word, int offsetX, int offsetY, ModulationGrid& grid, int bpp)
{
    uint32_t mode = word.color & 1u;
    uint32_t bits = word.modulation;
    if (bpp == 2)
    {
        if (mode)
        {
            // Interpolated modes: the centre pixel's low bit chooses horizontal-only (2) or
            // vertical-only (3) when bit 0 is set; else both directions (1).
            if (bits & 1u)
            {
                mode = (bits & (1u << 20)) ? 3u : 2u;
                if (bits & (1u << 21))
                    bits |= (1u << 20);
                else
                    bits &= ~(1u << 20);
            }
            if (bits & 2u)
                bits |= 1u;
            else
                bits &= ~1u;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    grid.modes[x + offsetX][y + offsetY] = int(mode);
                    if (((x ^ y) & 1) == 0)
                    {
                        grid.values[x + offsetX][y + offsetY] = int(bits & 3u);
                        bits >>= 2;
                    }
                }
        }
        else
        {
            // One bit per pixel, doubled to 0 or 3.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    grid.modes[x + offsetX][y + offsetY] = int(mode);
                    grid.values[x + offsetX][y + offsetY] = (bits & 1u) ? 3 : 0;
                    bits >>= 1;
                }
        }
        return;
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            int value = int(bits & 3u);
            if (mode)
                value = value == 1 ? 4 : value == 2 ? 14 : value == 3 ? 8 : 0;
            else
            {
                value *= 3;
                if (value > 3)
                    value -= 1;
            }
            grid.values[y + offsetY][x + offsetX] = value;
            bits >>= 2;
        }
}

int ModulationValue(const ModulationGrid& grid, int x, int y, int bpp)
{
    if (bpp == 4)
        return grid.values[x][y];
    static const int kRepeat[4] = {0, 3, 5, 8};
    const int mode = grid.modes[x][y];
    if (mode == 0 || ((x ^ y) & 1) == 0)
        return kRepeat[grid.values[x][y]];
    if (mode == 1)
        return (kRepeat[grid.values[x][y - 1]] + kRepeat[grid.values[x][y + 1]] + kRepeat[grid.values[x - 1][y]] +
                kRepeat[grid.values[x + 1][y]] + 2) / 4;
    if (mode == 2)
        return (kRepeat[grid.values[x - 1][y]] + kRepeat[grid.values[x + 1][y]] + 1) / 2;
    return (kRepeat[grid.values[x][y - 1]] + kRepeat[grid.values[x][y + 1]] + 1) / 2;
}

// The pixels of the word-sized area between the centres of the four words.
void DecodeWordArea(const PVRTCWord& p, const PVRTCWord& q, const PVRTCWord& r, const PVRTCWord& s, Pixel32* out, int bpp)
{
    const int wordWidth = bpp == 2 ? 8 : 4;
    const int wordHeight = 4;
    ModulationGrid grid = {};
    UnpackModulations(p, 0, 0, grid, bpp);
    UnpackModulations(q, wordWidth, 0, grid, bpp);
    UnpackModulations(r, 0, wordHeight, grid, bpp);
    UnpackModulations(s, wordWidth, wordHeight, grid, bpp);
    Pixel128 colorA[32];
    Pixel128 colorB[32];
    InterpolateColors(ColorA(p.color), ColorA(q.color), ColorA(r.color), ColorA(s.color), colorA, bpp);
    InterpolateColors(ColorB(p.color), ColorB(q.color), ColorB(r.color), ColorB(s.color), colorB, bpp);
    for (int y = 0; y < wordHeight; ++y)
        for (int x = 0; x < wordWidth; ++x)
        {
            int mod = ModulationValue(grid, x + wordWidth / 2, y + wordHeight / 2, bpp);
            const bool punchThrough = mod > 10;
            if (punchThrough)
                mod -= 10;
            const Pixel128& a = colorA[y * wordWidth + x];
            const Pixel128& b = colorB[y * wordWidth + x];
            Pixel32 result;
            result.red = uint8_t((a.red * (8 - mod) + b.red * mod) / 8);
            result.green = uint8_t((a.green * (8 - mod) + b.green * mod) / 8);
            result.blue = uint8_t((a.blue * (8 - mod) + b.blue * mod) / 8);
            result.alpha = punchThrough ? 0 : uint8_t((a.alpha * (8 - mod) + b.alpha * mod) / 8);
            out[bpp == 2 ? y * wordWidth + x : y + x * wordHeight] = result;
        }
}

// Word index in twiddled order: x and y bits interleaved (y in the even bits) up to the
// smaller dimension, the larger coordinate's remaining bits above them.
uint32_t Twiddle(uint32_t sizeX, uint32_t sizeY, uint32_t x, uint32_t y)
{
    uint32_t minimum = sizeX;
    uint32_t maxValue = y;
    if (sizeY < sizeX)
    {
        minimum = sizeY;
        maxValue = x;
    }
    uint32_t twiddled = 0, srcBit = 1, dstBit = 1;
    int shift = 0;
    while (srcBit < minimum)
    {
        if (y & srcBit)
            twiddled |= dstBit;
        if (x & srcBit)
            twiddled |= dstBit << 1;
        srcBit <<= 1;
        dstBit <<= 2;
        ++shift;
    }
    return twiddled | ((maxValue >> shift) << (2 * shift));
}

int Wrap(int count, int index) { return (index + count) % count; }

void DecompressPVRTC(const uint8_t* source, int width, int height, int bpp, int dstRowLength, uint8_t* destination)
{
    const int wordWidth = bpp == 2 ? 8 : 4;
    const int wordHeight = 4;
    const int wordsX = std::max(width / wordWidth, 2);
    const int wordsY = std::max(height / wordHeight, 2);
    const int gridWidth = wordsX * wordWidth;
    const int gridHeight = wordsY * wordHeight;
    const uint32_t wordCount = uint32_t(wordsX) * uint32_t(wordsY);
    // The decoded grid: at least the image, so pixels past a non-multiple side stay zero.
    const int pitch = std::max(gridWidth, width);
    std::vector<Pixel32, LabelledAllocator<Pixel32, kMemTexture>> image(size_t(pitch) * size_t(std::max(gridHeight, height)), Pixel32{0, 0, 0, 0});

    auto readWord = [&](int wx, int wy) {
        PVRTCWord word;
        // Grids that are no power of two can twiddle past the last word; such words read as 0.
        const uint32_t index = Twiddle(uint32_t(wordsX), uint32_t(wordsY), uint32_t(wx), uint32_t(wy));
        if (index < wordCount)
        {
            std::memcpy(&word.modulation, source + size_t(index) * 8, 4);
            std::memcpy(&word.color, source + size_t(index) * 8 + 4, 4);
        }
        return word;
    };

    Pixel32 area[32];
    for (int wordY = -1; wordY < wordsY - 1; ++wordY)
        for (int wordX = -1; wordX < wordsX - 1; ++wordX)
        {
            const int px = Wrap(wordsX, wordX), py = Wrap(wordsY, wordY);
            const int qx = Wrap(wordsX, wordX + 1), ry = Wrap(wordsY, wordY + 1);
            DecodeWordArea(readWord(px, py), readWord(qx, py), readWord(px, ry), readWord(qx, ry), area, bpp);
            // The area's four quarters land in the four words' own pixels.
            for (int y = 0; y < wordHeight / 2; ++y)
                for (int x = 0; x < wordWidth / 2; ++x)
                {
                    const int hw = wordWidth / 2, hh = wordHeight / 2;
                    image[size_t(py * wordHeight + y + hh) * pitch + px * wordWidth + x + hw] = area[y * wordWidth + x];
                    image[size_t(py * wordHeight + y + hh) * pitch + qx * wordWidth + x] = area[y * wordWidth + x + hw];
                    image[size_t(ry * wordHeight + y) * pitch + px * wordWidth + x + hw] = area[(y + hh) * wordWidth + x];
                    image[size_t(ry * wordHeight + y) * pitch + qx * wordWidth + x] = area[(y + hh) * wordWidth + x + hw];
                }
        }
    for (int y = 0; y < height; ++y)
        std::memcpy(destination + size_t(y) * size_t(dstRowLength) * 4, &image[size_t(y) * pitch], size_t(width) * 4);
}
}

bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int dstRowLength,
                                   int dstRows, uint8_t* destination)
{
    const bool pvrtc = format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
    const bool etc = format == kTexFormatETC1_RGB4 || (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8);
    if (!pvrtc && !etc)
        return false;
    if (width <= 0 || height <= 0 || !source || !destination)
        return true;
    if (pvrtc)
    {
        const int bpp = format <= kTexFormatPVRTC_RGBA2 ? 2 : 4;
        DecompressPVRTC(source, width, height, bpp, std::max(dstRowLength, width), destination);
        return true;
    }
    // The block decoders write rows of their destination width: decode through a buffer when
    // the rows are further apart.
    const size_t size = size_t(CalculateImageSize(width, height, format));
    const int rows = std::min(height, dstRows);
    if (dstRowLength == width)
        return DecompressBlockImage(format, destination, source, size, width, height, width, rows);
    std::vector<uint8_t, LabelledAllocator<uint8_t, kMemTexture>> rgba(size_t(width) * size_t(height) * 4);
    if (!DecompressBlockImage(format, rgba.data(), source, size, width, height, width, height))
        return false;
    for (int y = 0; y < rows; ++y)
        std::memcpy(destination + size_t(y) * size_t(dstRowLength) * 4, rgba.data() + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    return true;
}
