#include "Images/TextureFormat.h"

#include "Foundation/Math/Half.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
const uint8_t kBytesPerPixel[kTexFormatCount] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2, // 0-9
    0, 0, 0, 2, 4,                 // 10-14
};

inline bool InTable(int format) { return format >= 0 && format < kTexFormatCount; }

// An int when it fits, else 0 (sizes come from files and must not wrap).
inline int ClampedSize(int64_t size) { return size >= 0 && size <= INT_MAX ? int(size) : 0; }

inline int64_t Blocks(int64_t side, int64_t blockSide) { return (side + blockSide - 1) / blockSide; }

inline int64_t BitRateSize(int64_t w, int64_t h, int64_t minW, int64_t minH, int64_t bits)
{
    return (std::max(w, minW) * bits * std::max(h, minH) + 7) / 8;
}

// Side of the ASTC block of a code, 0 for other codes.
int AstcBlockSide(int format)
{
    static const int kSides[6] = {4, 5, 6, 8, 10, 12};
    if (format >= 48 && format <= 53)
        return kSides[format - 48];
    if (format >= 54 && format <= 59)
        return kSides[format - 54];
    return 0;
}

int64_t ImageSize64(int64_t w, int64_t h, int format)
{
    if (w < 0 || h < 0)
        return 0;
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
        return Blocks(w, 4) * Blocks(h, 4) * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
        return Blocks(w, 4) * Blocks(h, 4) * 16;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        return BitRateSize(w, h, 16, 8, 2);
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return BitRateSize(w, h, 8, 8, 4);
    case kTexFormatETC1_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return BitRateSize(w, h, 4, 4, 4);
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return BitRateSize(w, h, 4, 4, 8);
    case 38:
    case 39:
    case 40:
        return 0;
    default:
        break;
    }
    if (int side = AstcBlockSide(format))
        return Blocks(w, side) * Blocks(h, side) * 16;
    return InTable(format) ? h * w * kBytesPerPixel[format] : 0;
}
}

int GetBytesPerPixel(int format)
{
    return InTable(format) ? kBytesPerPixel[format] : 0;
}

int GetRowBytes(int width, int format)
{
    return width < 0 ? 0 : ClampedSize(int64_t(width) * GetBytesPerPixel(format));
}

bool IsValidTextureFormat(int format)
{
    return (format >= 1 && format <= 14) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

bool IsCompressedTextureFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

int GetTextureFormatBlockSize(int format)
{
    return GetTextureFormatBlockBytes(format) ? 4 : 1;
}

int GetTextureFormatMinimumSize(int format)
{
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return GetTextureFormatBlockBytes(format) ? 4 : 1;
}

int GetTextureFormatBlockBytes(int format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC1_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return 16;
    default:
        return 0;
    }
}

int CalculateMipMapCount(int width, int height, int depth)
{
    const int largest = std::max({width, height, depth});
    int count = 0;
    for (unsigned v = largest > 0 ? unsigned(largest) : 0u; v; v >>= 1)
        ++count;
    return count;
}

int CalculateImageSize(int width, int height, int format)
{
    return ClampedSize(ImageSize64(width, height, format));
}

int CalculateMipMapsSize(int width, int height, int format, int levelCount)
{
    if (width <= 0 || height <= 0 || levelCount <= 0)
        return 0;
    int64_t total = 0;
    for (int i = 0; i < levelCount && total <= INT_MAX; ++i)
    {
        const int shift = std::min(i, 31);
        total += ImageSize64(std::max(1, width >> shift), std::max(1, height >> shift), format);
    }
    return ClampedSize(total);
}

int CalculateFullMipChainSize(int width, int height, int format)
{
    return CalculateMipMapsSize(width, height, format, CalculateMipMapCount(width, height, 1));
}

int CalculateWholeBlockImageSize(int width, int height, int format)
{
    const int blockBytes = GetTextureFormatBlockBytes(format);
    if (!blockBytes)
        return CalculateImageSize(width, height, format);
    if (width < 0 || height < 0)
        return 0;
    return ClampedSize(Blocks(width, 4) * Blocks(height, 4) * blockBytes);
}

const uint8_t* GetWholeBlockImage(int width, int height, int format, const uint8_t* source, size_t sourceLength,
                                  uint8_t* padded, size_t paddedLength)
{
    const size_t stated = size_t(CalculateImageSize(width, height, format));
    const size_t whole = size_t(CalculateWholeBlockImageSize(width, height, format));
    if (!source || sourceLength < stated)
        return nullptr;
    if (sourceLength >= whole)
        return source;
    if (!padded || paddedLength < whole)
        return nullptr;
    std::memcpy(padded, source, sourceLength);
    std::memset(padded + sourceLength, 0, whole - sourceLength);
    return padded;
}

void ConvertARGBFloatToRGBAHalf(const float* source, uint16_t* destination, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i, source += 4, destination += 4)
    {
        destination[0] = FloatToHalf(source[1]);
        destination[1] = FloatToHalf(source[2]);
        destination[2] = FloatToHalf(source[3]);
        destination[3] = FloatToHalf(source[0]);
    }
}

const char* GetCompressedFormatFamilyName(int format)
{
    if (format >= 30 && format <= 33)
        return "PVRTC";
    if (format >= 10 && format <= 12)
        return "DXT";
    if (format == kTexFormatETC1_RGB4)
        return "ETC1";
    if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        return "ATC";
    if (format >= 41 && format <= 44)
        return "EAC";
    if (format >= 45 && format <= 47)
        return "ETC2";
    return "UNKNOWN";
}

// ---- ETC2

namespace
{
const int kEtc1Modifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
const int kEtc2Distances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
const int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

inline uint8_t Clamp255(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
inline uint32_t Bits(uint32_t word, int low, int count) { return (word >> low) & ((1u << count) - 1u); }
inline int Extend4(uint32_t c) { return int((c << 4) | c); }
inline int Extend5(uint32_t c) { return int((c << 3) | (c >> 2)); }
inline int Extend6(uint32_t c) { return int((c << 2) | (c >> 4)); }
inline int Extend7(uint32_t c) { return int((c << 1) | (c >> 6)); }
// A signed 3-bit difference.
inline int Delta3(uint32_t d) { return d & 4u ? int(d) - 8 : int(d); }

inline uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Pixel index (0-3) of pixel i in the standard's column-major order (i = x * 4 + y).
inline int PixelIndex(uint32_t low, int i) { return int(((low >> (i + 16)) & 1u) << 1 | ((low >> i) & 1u)); }

struct Rgb
{
    int r, g, b;
};

void WritePixel(uint8_t* rgbOut, uint8_t* alphaOut, int i, Rgb c, uint8_t alpha)
{
    const int x = i >> 2, y = i & 3;
    uint8_t* out = rgbOut + (y * 4 + x) * 3;
    out[0] = Clamp255(c.r);
    out[1] = Clamp255(c.g);
    out[2] = Clamp255(c.b);
    if (alphaOut)
        alphaOut[y * 4 + x] = alpha;
}

// T and H modes: four paint colours picked by the pixel index.
void DecodePaintColors(uint32_t low, const Rgb paint[4], bool transparentIndex2, uint8_t* rgbOut, uint8_t* alphaOut)
{
    for (int i = 0; i < 16; ++i)
    {
        const int index = PixelIndex(low, i);
        if (transparentIndex2 && index == 2)
            WritePixel(rgbOut, alphaOut, i, {0, 0, 0}, 0);
        else
            WritePixel(rgbOut, alphaOut, i, paint[index], 255);
    }
}

void DecodeTMode(uint32_t high, uint32_t low, bool transparentIndex2, uint8_t* rgbOut, uint8_t* alphaOut)
{
    const Rgb c1 = {Extend4(Bits(high, 27, 2) << 2 | Bits(high, 24, 2)), Extend4(Bits(high, 20, 4)), Extend4(Bits(high, 16, 4))};
    const Rgb c2 = {Extend4(Bits(high, 12, 4)), Extend4(Bits(high, 8, 4)), Extend4(Bits(high, 4, 4))};
    const int d = kEtc2Distances[Bits(high, 2, 2) << 1 | Bits(high, 0, 1)];
    const Rgb paint[4] = {c1, {c2.r + d, c2.g + d, c2.b + d}, c2, {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaintColors(low, paint, transparentIndex2, rgbOut, alphaOut);
}

void DecodeHMode(uint32_t high, uint32_t low, bool transparentIndex2, uint8_t* rgbOut, uint8_t* alphaOut)
{
    const uint32_t r1 = Bits(high, 27, 4), g1 = Bits(high, 24, 3) << 1 | Bits(high, 20, 1);
    const uint32_t b1 = Bits(high, 19, 1) << 3 | Bits(high, 15, 3);
    const uint32_t r2 = Bits(high, 11, 4), g2 = Bits(high, 7, 4), b2 = Bits(high, 3, 4);
    const uint32_t value1 = r1 << 8 | g1 << 4 | b1, value2 = r2 << 8 | g2 << 4 | b2;
    const int d = kEtc2Distances[Bits(high, 2, 1) << 2 | Bits(high, 0, 1) << 1 | (value1 >= value2 ? 1u : 0u)];
    const Rgb c1 = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const Rgb c2 = {Extend4(r2), Extend4(g2), Extend4(b2)};
    const Rgb paint[4] = {{c1.r + d, c1.g + d, c1.b + d}, {c1.r - d, c1.g - d, c1.b - d}, {c2.r + d, c2.g + d, c2.b + d},
                          {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaintColors(low, paint, transparentIndex2, rgbOut, alphaOut);
}

void DecodePlanarMode(uint32_t high, uint32_t low, uint8_t* rgbOut, uint8_t* alphaOut)
{
    const int ro = Extend6(Bits(high, 25, 6));
    const int go = Extend7(Bits(high, 24, 1) << 6 | Bits(high, 17, 6));
    const int bo = Extend6(Bits(high, 16, 1) << 5 | Bits(high, 11, 2) << 3 | Bits(high, 7, 3));
    const int rh = Extend6(Bits(high, 2, 5) << 1 | Bits(high, 0, 1));
    const int gh = Extend7(Bits(low, 25, 7));
    const int bh = Extend6(Bits(low, 19, 6));
    const int rv = Extend6(Bits(low, 13, 6));
    const int gv = Extend7(Bits(low, 6, 7));
    const int bv = Extend6(Bits(low, 0, 6));
    for (int i = 0; i < 16; ++i)
    {
        const int x = i >> 2, y = i & 3;
        const Rgb c = {(x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2, (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2,
                       (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2};
        WritePixel(rgbOut, alphaOut, i, c, 255);
    }
}

// Individual and differential modes: two sub-blocks, each a base colour and a modifier table.
void DecodeSubBlocks(uint32_t high, uint32_t low, Rgb base1, Rgb base2, bool punchThroughTransparent, uint8_t* rgbOut,
                     uint8_t* alphaOut)
{
    const int table1 = int(Bits(high, 5, 3)), table2 = int(Bits(high, 2, 3));
    const bool flip = Bits(high, 0, 1) != 0;
    for (int i = 0; i < 16; ++i)
    {
        const int x = i >> 2, y = i & 3;
        const bool second = flip ? y >= 2 : x >= 2;
        const Rgb base = second ? base2 : base1;
        const int* table = kEtc1Modifiers[second ? table2 : table1];
        const int index = PixelIndex(low, i);
        if (punchThroughTransparent && index == 2)
        {
            WritePixel(rgbOut, alphaOut, i, {0, 0, 0}, 0);
            continue;
        }
        int modifier = index & 1 ? table[1] : table[0];
        if (index & 2)
            modifier = -modifier;
        if (punchThroughTransparent && index == 0)
            modifier = 0;
        WritePixel(rgbOut, alphaOut, i, {base.r + modifier, base.g + modifier, base.b + modifier}, 255);
    }
}

// Reads one block of blockBytes at index, with zeros for bytes past the source's end.
const uint8_t* BlockAt(const uint8_t* source, size_t sourceLength, size_t offset, size_t blockBytes, uint8_t* scratch)
{
    if (offset + blockBytes <= sourceLength)
        return source + offset;
    std::memset(scratch, 0, blockBytes);
    if (offset < sourceLength)
        std::memcpy(scratch, source + offset, sourceLength - offset);
    return scratch;
}

enum Etc2Kind
{
    kEtc2RGB,
    kEtc2RGBA1,
    kEtc2RGBA8
};

void DecodeEACAlphaBlock(const uint8_t* block, uint8_t* alphaOut)
{
    const int base = block[0];
    const int multiplier = block[1] >> 4;
    const int* table = kEacModifiers[block[1] & 15];
    uint64_t bits = 0;
    for (int b = 2; b < 8; ++b)
        bits = bits << 8 | block[b];
    for (int i = 0; i < 16; ++i)
    {
        const int index = int((bits >> (45 - 3 * i)) & 7u);
        const int x = i >> 2, y = i & 3;
        alphaOut[y * 4 + x] = Clamp255(base + multiplier * table[index]);
    }
}

bool DecompressETC2(Etc2Kind kind, int format, uint8_t* destination, const uint8_t* source, size_t sourceLength, int width,
                    int height, int destWidth, int destHeight)
{
    if (!destination || !source || width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0)
        return false;
    if (sourceLength < size_t(CalculateImageSize(width, height, format)) || CalculateImageSize(width, height, format) == 0)
        return false;
    const size_t blockBytes = kind == kEtc2RGBA8 ? 16 : 8;
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    uint8_t scratch[16];
    for (int by = 0; by < blocksY; ++by)
    {
        for (int bx = 0; bx < blocksX; ++bx)
        {
            const size_t offset = (size_t(by) * size_t(blocksX) + size_t(bx)) * blockBytes;
            const uint8_t* block = BlockAt(source, sourceLength, offset, blockBytes, scratch);
            uint8_t rgb[48];
            uint8_t alpha[16];
            if (kind == kEtc2RGBA8)
            {
                DecodeEACAlphaBlock(block, alpha);
                DecodeETC2Block(ReadBigEndian32(block + 8), ReadBigEndian32(block + 12), rgb, nullptr, false);
            }
            else if (kind == kEtc2RGBA1)
                DecodeETC2Block(ReadBigEndian32(block), ReadBigEndian32(block + 4), rgb, alpha, true);
            else
            {
                DecodeETC2Block(ReadBigEndian32(block), ReadBigEndian32(block + 4), rgb, nullptr, false);
                std::memset(alpha, 255, sizeof(alpha));
            }
            const int columns = std::min(4, destWidth - 4 * bx), rows = std::min(4, destHeight - 4 * by);
            for (int y = 0; y < rows; ++y)
            {
                uint8_t* out = destination + (size_t(4 * by + y) * size_t(destWidth) + size_t(4 * bx)) * 4;
                for (int x = 0; x < columns; ++x, out += 4)
                {
                    const uint8_t* c = rgb + (y * 4 + x) * 3;
                    out[0] = c[0];
                    out[1] = c[1];
                    out[2] = c[2];
                    out[3] = alpha[y * 4 + x];
                }
            }
        }
    }
    return true;
}
}

void DecodeETC2Block(uint32_t high, uint32_t low, uint8_t* rgbOut, uint8_t* alphaOut, bool punchThrough)
{
    const bool differential = Bits(high, 1, 1) != 0;
    if (!punchThrough && !differential)
    {
        const Rgb base1 = {Extend4(Bits(high, 28, 4)), Extend4(Bits(high, 20, 4)), Extend4(Bits(high, 12, 4))};
        const Rgb base2 = {Extend4(Bits(high, 24, 4)), Extend4(Bits(high, 16, 4)), Extend4(Bits(high, 8, 4))};
        DecodeSubBlocks(high, low, base1, base2, false, rgbOut, alphaOut);
        return;
    }
    // Differential colours; an overflow of one of them selects the T, H or planar mode.
    const bool transparent = punchThrough && !differential;
    const int r = int(Bits(high, 27, 5)), g = int(Bits(high, 19, 5)), b = int(Bits(high, 11, 5));
    const int r2 = r + Delta3(Bits(high, 24, 3)), g2 = g + Delta3(Bits(high, 16, 3)), b2 = b + Delta3(Bits(high, 8, 3));
    if (r2 < 0 || r2 > 31)
        DecodeTMode(high, low, transparent, rgbOut, alphaOut);
    else if (g2 < 0 || g2 > 31)
        DecodeHMode(high, low, transparent, rgbOut, alphaOut);
    else if (b2 < 0 || b2 > 31)
        DecodePlanarMode(high, low, rgbOut, alphaOut);
    else
        DecodeSubBlocks(high, low, {Extend5(uint32_t(r)), Extend5(uint32_t(g)), Extend5(uint32_t(b))},
                        {Extend5(uint32_t(r2)), Extend5(uint32_t(g2)), Extend5(uint32_t(b2))}, transparent, rgbOut, alphaOut);
}

bool DecompressETC2_RGB(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                        int destWidth, int destHeight)
{
    return DecompressETC2(kEtc2RGB, kTexFormatETC2_RGB, destination, source, sourceLength, width, height, destWidth, destHeight);
}

bool DecompressETC2_RGBA1(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                          int destWidth, int destHeight)
{
    return DecompressETC2(kEtc2RGBA1, kTexFormatETC2_RGBA1, destination, source, sourceLength, width, height, destWidth,
                          destHeight);
}

bool DecompressETC2_RGBA8(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                          int destWidth, int destHeight)
{
    return DecompressETC2(kEtc2RGBA8, kTexFormatETC2_RGBA8, destination, source, sourceLength, width, height, destWidth,
                          destHeight);
}
