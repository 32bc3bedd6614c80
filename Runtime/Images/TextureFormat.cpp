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
