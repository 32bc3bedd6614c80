#pragma once

#include <cstddef>
#include <cstdint>

// Texture format codes: the layout of a texture's or image's pixels. 1-14 are uncompressed
// (except the DXT codes 10-12), 30-59 block or bit-rate compressed; 0, 15-29, 37 and 60 and
// above are not formats, 38-40 are valid but empty.
enum TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatAlpha16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC1_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_4x4 = 48,
    kTexFormatASTC_5x5 = 49,
    kTexFormatASTC_6x6 = 50,
    kTexFormatASTC_8x8 = 51,
    kTexFormatASTC_10x10 = 52,
    kTexFormatASTC_12x12 = 53,
    kTexFormatASTC_4x4_Alt = 54,
    kTexFormatASTC_12x12_Alt = 59,
    kTexFormatCount = 60,
};

// Every size and property query below answers 0 or false for codes it does not cover, for
// negative sizes and for sizes beyond an int (summed in 64 bits). None of them logs.
int GetBytesPerPixel(int format);
int GetRowBytes(int width, int format);
bool IsValidTextureFormat(int format);
// 10-12, 30-36 and 38-59.
bool IsCompressedTextureFormat(int format);
// Granularity to which sides are raised for upload: 4 for the 4x4-block formats (DXT, ETC1, ATC,
// EAC, ETC2), 1 otherwise.
int GetTextureFormatBlockSize(int format);
// Smallest side the software decoders take (a multiple of it): 16 for 30-31, 8 for 32-33, 4 for
// 10-12, 34-36 and 41-47, 1 otherwise.
int GetTextureFormatMinimumSize(int format);
// Bytes of one 4x4 block of the block formats (8 or 16), 0 for the others.
int GetTextureFormatBlockBytes(int format);

// Index of the highest set bit of the largest side, plus one (0 for nothing).
int CalculateMipMapCount(int width, int height, int depth);
// Bytes of one image (level, face or slice). The ETC1, EAC and ETC2 codes are sized at their bit
// rate with a 4x4 minimum, which can be less than whole blocks (6x6 ETC2_RGB is 18 bytes).
int CalculateImageSize(int width, int height, int format);
// Bytes of the first levelCount levels; 0 for a zero side or levelCount <= 0.
int CalculateMipMapsSize(int width, int height, int format, int levelCount);
int CalculateFullMipChainSize(int width, int height, int format);

// Bytes of one image rounded up to whole 4x4 blocks for the block formats (what the graphics
// library and the block decoders read: 32 for 6x6 ETC2_RGB); CalculateImageSize otherwise.
int CalculateWholeBlockImageSize(int width, int height, int format);
// Gives a block-format image its whole-block bytes: when sourceLength is at least
// CalculateImageSize but below CalculateWholeBlockImageSize, the source is copied into padded
// (which must hold CalculateWholeBlockImageSize bytes) with zeros after it and padded is
// answered; a source that is already whole is answered as it is; a shorter one gives null.
const uint8_t* GetWholeBlockImage(int width, int height, int format, const uint8_t* source, size_t sourceLength,
                                  uint8_t* padded, size_t paddedLength);

// ---- Device upload table

// How the OpenGL ES 2.0 device uploads a code. format 0 means no native entry: uncompressed
// codes are converted to fallback (4 when fallback is 0), compressed ones decompressed to RGBA32.
// The device uses a native entry only when it reports support for the code, and srgbFormat only
// for sRGB textures and only when the context has GL_EXT_sRGB (srgbFormat equals format where
// no sRGB form exists).
struct TextureUploadFormatGLES2
{
    uint32_t format;
    uint32_t srgbFormat;
    uint32_t type; // 0 for compressed formats
    int fallback;
    bool compressed;
    bool halfFloatPixels; // the pixels go up converted by ConvertARGBFloatToRGBAHalf
};

// How the OpenGL ES 3.0 device uploads a code.
enum TextureUploadKindGLES3
{
    kUploadNone = 0,       // no entry: compressed codes are decompressed to GL_RGBA8
    kUploadNative = 1,     // internalFormat from format / type
    kUploadCompressed = 2, // internalFormat, when the device reports support for the code
    kUploadConverted = 3,  // blitted to convertTo first
};

struct TextureUploadFormatGLES3
{
    TextureUploadKindGLES3 kind;
    uint32_t internalFormat;
    uint32_t srgbInternalFormat; // equals internalFormat where no sRGB form exists
    uint32_t format;
    uint32_t type;
    int convertTo;
    bool halfFloatPixels;
};

// Entries for codes outside the table are all zero.
const TextureUploadFormatGLES2& GetTextureUploadFormatGLES2(int format);
const TextureUploadFormatGLES3& GetTextureUploadFormatGLES3(int format);
// Family names the devices print when they decompress a code they lack ("PVRTC", "DXT",
// "ETC1", "ATC", "EAC", "ETC2", else "UNKNOWN").
const char* GetCompressedFormatFamilyName(int format);

// ARGBFloat pixels (floats A, R, G, B) to the half floats R, G, B, A the devices upload.
void ConvertARGBFloatToRGBAHalf(const float* source, uint16_t* destination, size_t pixelCount);
