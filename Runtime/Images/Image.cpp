/*
 * Reads, writes and samples single pixels and rectangles of raw image memory, and manages the
 * pixel block that an Image owns. The accessors share one pattern: test format and bounds, turn
 * (x, y) into an address, then let ReadPixel32, the DXT decoders or WritePixel deal with the
 * bytes. Colours leave the readers through ToFloat and enter the writer through
 * FloatToByteChannel, or through a separate packing step for RGB565. Image changes its fields and
 * its block together, and a failed allocation leaves the new fields with a null block. Apart from
 * SetImagePixel, the accessors take a bare pointer and assume rows with no padding between them.
 */
#include "Images/Image.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"
#include "Images/BlockDecoders.h"
#include "Images/TextureFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
const char kWriterFormatError[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
const char kReaderFormatError[] = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";

// Gate for allocation: a format refused here gets no block. The range test relies on the numbering
// from kTexFormatAlpha8 to kTexFormatBGR24 staying contiguous, so a format inserted there is
// accepted automatically.
bool CarriesPixels(int format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32;
}

bool IsDXT(int format)
{
    return format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
}

// Bytes of an image's pixels, or -1 when they do not fit an int.
int64_t PixelBytes(int width, int height, int format)
{
    // Widening before the multiplication matters: 40000 x 40000 pixels of 4 bytes come to
    // 6,400,000,000, which would wrap in an int. The limit stays 16 below INT_MAX because
    // AllocatePixels adds 16 bytes.
    const int64_t bytes = int64_t(width) * GetBytesPerPixel(format) * int64_t(height);
    return bytes >= 0 && bytes <= INT_MAX - 16 ? bytes : -1;
}

inline uint32_t Word16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
// The top bits are repeated in the freed low bits so that the full range is reached: 31 becomes
// 248 | 7 = 255, and 16 becomes 128 | 4 = 132. Expand6 does the same with two bits, 63 becoming
// 252 | 3 = 255.
inline uint8_t Expand5(uint32_t v) { return uint8_t(v << 3 | v >> 2); }
inline uint8_t Expand6(uint32_t v) { return uint8_t(v << 2 | v >> 4); }

// One uncompressed pixel as bytes R, G, B, A; false for formats without a reader here.
bool ReadPixel32(int format, const uint8_t* p, ColorRGBA32& out)
{
    switch (format)
    {
    case kTexFormatAlpha8: out = {255, 255, 255, p[0]}; return true;
    case kTexFormatARGB4444:
    {
        // Nibbles in the high half of a byte are taken as they stand, those in the low half repeated.
        const uint32_t w = Word16(p);
        // For the word 0xF8C4 this gives alpha 15 * 16 = 240, red 8 * 17 = 136, green 12 * 16 =
        // 192 and blue 4 * 17 = 68.
        out = {uint8_t(((w >> 8) & 15) * 17), uint8_t(((w >> 4) & 15) * 16), uint8_t((w & 15) * 17), uint8_t(((w >> 12) & 15) * 16)};
        return true;
    }
    case kTexFormatRGB24: out = {p[0], p[1], p[2], 255}; return true;
    case kTexFormatRGBA32: out = {p[0], p[1], p[2], p[3]}; return true;
    case kTexFormatARGB32: out = {p[1], p[2], p[3], p[0]}; return true;
    case kTexFormatBGRA32: out = {p[2], p[1], p[0], p[3]}; return true;
    case kTexFormatRGB565:
    {
        const uint32_t w = Word16(p);
        out = {Expand5((w >> 11) & 31), Expand6((w >> 5) & 63), Expand5(w & 31), 255};
        return true;
    }
    case kTexFormatRGBA4444:
    {
        const uint32_t w = Word16(p);
        out = {uint8_t(((w >> 12) & 15) * 16), uint8_t(((w >> 8) & 15) * 17), uint8_t(((w >> 4) & 15) * 16), uint8_t((w & 15) * 17)};
        return true;
    }
    default: return false;
    }
}

ColorRGBAf ToFloat(const ColorRGBA32& c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// The DXT block holding pixel (x, y); rows of blocks cover the width rounded up to whole blocks.
const uint8_t* DXTBlockAt(const uint8_t* pixels, int width, int format, int x, int y)
{
    // With a width of 10 there are (10 + 3) / 4 = 3 blocks per row, so pixel (9, 5) lies in block
    // 1 * 3 + 2 = 5.
    const int blocksPerRow = (width + 3) / 4;
    const int blockBytes = GetTextureFormatBlockBytes(format);
    return pixels + (int64_t(y / 4) * blocksPerRow + x / 4) * blockBytes;
}

bool ReadDXTPixel(const uint8_t* pixels, int width, int format, int x, int y, ColorRGBA32& out)
{
    uint8_t tile[64];
    if (!DecodeBlockRGBA(format, DXTBlockAt(pixels, width, format, x, y), tile))
        return false;
    // The tile holds 16 RGBA pixels row by row. Pixel (9, 5) is column 1, row 1 of its block, so
    // it starts at byte (1 * 4 + 1) * 4 = 20.
    const uint8_t* p = tile + ((y & 3) * 4 + (x & 3)) * 4;
    out = {p[0], p[1], p[2], p[3]};
    return true;
}

// Checks a rectangle against the image; logs the reader's message of the last failing test.
bool RectangleInside(int width, int height, int x, int y, int w, int h)
{
    const char* message = nullptr;
    char text[128];
    // The four tests run in sequence without an early exit, each overwriting the message before
    // it, so one call logs at most one error. The sums are widened to 64 bits so that a huge x + w
    // cannot wrap round and pass.
    if (x < 0)
    {
        std::snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d < 0)", x);
        message = text;
    }
    if (y < 0)
    {
        std::snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d < 0)", y);
        message = text;
    }
    if (int64_t(x) + w > width)
    {
        std::snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d + %d > %d)", x, w, width);
        message = text;
    }
    if (int64_t(y) + h > height)
    {
        std::snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d + %d > %d)", y, h, height);
        message = text;
    }
    if (message)
        ErrorString(message);
    return message == nullptr;
}

void WritePixel(int format, uint8_t* p, const ColorRGBAf& c)
{
    switch (format)
    {
    case kTexFormatAlpha8: p[0] = FloatToByteChannel(c.a); break;
    case kTexFormatRGB24:
        p[0] = FloatToByteChannel(c.r);
        p[1] = FloatToByteChannel(c.g);
        p[2] = FloatToByteChannel(c.b);
        break;
    case kTexFormatRGBA32:
        p[0] = FloatToByteChannel(c.r);
        p[1] = FloatToByteChannel(c.g);
        p[2] = FloatToByteChannel(c.b);
        p[3] = FloatToByteChannel(c.a);
        break;
    case kTexFormatARGB32:
        p[0] = FloatToByteChannel(c.a);
        p[1] = FloatToByteChannel(c.r);
        p[2] = FloatToByteChannel(c.g);
        p[3] = FloatToByteChannel(c.b);
        break;
    case kTexFormatRGB565:
    {
        // Writing the test as !(v > 0) sends NaN to 0 as well as negatives. A channel of 0.5 packs
        // to 16 of 31 or 32 of 63, so mid grey becomes 0x8410, stored low byte first to match
        // Word16.
        auto channel = [](float v, float top) { return !(v > 0.0f) ? 0u : uint32_t(std::min(v, 1.0f) * top + 0.5f); };
        const uint32_t w = channel(c.r, 31.0f) << 11 | channel(c.g, 63.0f) << 5 | channel(c.b, 31.0f);
        p[0] = uint8_t(w);
        p[1] = uint8_t(w >> 8);
        break;
    }
    default: break;
    }
}

// Must list the same formats as the switch in WritePixel, whose default case writes nothing and
// reports nothing. The callers rely on this test to turn an unsupported format into an error.
// BGRA32 can be read but is not writable here.
bool IsWritable(int format)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatRGB565;
}

// Texel coordinates are kept well inside an int before they are converted.
float SafeCoordinate(float v)
{
    if (!std::isfinite(v))
        return 0.0f;
    // The limit is 2^30. It leaves room for the later subtraction of nearly 1 and for ix + 1
    // without leaving the range of an int, where the float conversion would be undefined.
    return std::max(-1073741824.0f, std::min(v, 1073741824.0f));
}
}

// ---- Image

Image::Image(int width, int height, int format)
{
    SetFields(width, height, format);
    m_Image = AllocatePixels(width, height, format);
}

Image::~Image()
{
    FreePixels();
}

void Image::SetFields(int width, int height, int format)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = ::GetRowBytes(width, format);
}

uint8_t* Image::AllocatePixels(int width, int height, int format)
{
    if (width <= 0 || height <= 0 || !CarriesPixels(format))
        return nullptr;
    const int64_t bytes = PixelBytes(width, height, format);
    if (bytes < 0)
        return nullptr;
    // Null is returned above for an empty size, a format without pixels or a size beyond the
    // limit, so callers have to expect it. The block's contents are not initialised.
    return static_cast<uint8_t*>(MallocWithLabel(size_t(bytes) + 16, 16, kMemTexture, kAllocateOptionNone, "", __LINE__));
}

void Image::FreePixels()
{
    FreeWithLabel(m_Image, kMemTexture);
    m_Image = nullptr;
}

void Image::SetDimensions(int width, int height, int format, bool exact)
{
    // Both sizes are worked out before SetFields overwrites the old fields. A 64 x 64 RGBA32 image
    // counts 64 * 256 + 4 = 16388 bytes and RGB24 of the same size 64 * 192 + 3 = 12291, so that
    // change keeps the block unless exact is set. The old size comes from the fields, not from the
    // real allocation: after shrinking in place, growing back allocates again.
    const int64_t oldSize = int64_t(m_Height) * m_RowBytes + GetBytesPerPixel(m_Format);
    const int64_t newSize = int64_t(height) * ::GetRowBytes(width, format) + GetBytesPerPixel(format);
    // A kept block must also be one the new fields may carry.
    const bool keep = m_Image && width > 0 && height > 0 && CarriesPixels(format) && PixelBytes(width, height, format) >= 0 &&
                      (exact ? oldSize == newSize : oldSize >= newSize);
    SetFields(width, height, format);
    if (keep)
        return;
    FreePixels();
    m_Image = AllocatePixels(width, height, format);
}

void Image::ReformatFrom(const ImageBuffer& source, int width, int height, int format, int blitMode)
{
    // The new block is filled before the old one is freed, because source may be this very image
    // and its pixels are still needed by the blit. When the allocation returns null, the old
    // pixels are released all the same and the image ends up empty with the new fields.
    uint8_t* pixels = AllocatePixels(width, height, format);
    if (pixels)
        ImageBuffer::BlitImage(ImageBuffer(width, height, ::GetRowBytes(width, format), format, pixels), source, blitMode);
    FreePixels();
    SetFields(width, height, format);
    m_Image = pixels;
}

void Image::Reformat(int width, int height, int format, int blitMode)
{
    if (width != m_Width || height != m_Height || format != m_Format)
        ReformatFrom(*this, width, height, format, blitMode);
}

// ---- Accessors

int WrapImageCoordinate(int coordinate, int size, bool clamp)
{
    if (size <= 0)
        return 0;
    if (clamp)
        return std::min(std::max(coordinate, 0), size - 1);
    // The remainder takes the sign of the coordinate in C++, so negative results are moved up by
    // one size: with size 4, -1 gives -1 and then 3, while 5 gives 1.
    const int64_t r = int64_t(coordinate) % size;
    return int(r < 0 ? r + size : r);
}

uint8_t FloatToByteChannel(float c)
{
    // The negated comparison is true for NaN too, which c < 0 would let through to the conversion.
    // For c = 0.5 the result is int(128.0) = 128, and for 1 it is int(255.5) = 255.
    if (!(c >= 0.0f))
        return 0;
    return uint8_t(std::min(c, 1.0f) * 255.0f + 0.5f);
}

void SetImagePixel(const ImageBuffer& image, int x, int y, bool clamp, const ColorRGBAf& color)
{
    const int format = image.GetFormat();
    // The format is tested before emptiness, so an unsupported format is logged even when the
    // image has no pixels, whereas an empty image of a writable format is ignored silently.
    if (!IsWritable(format))
    {
        ErrorString(kWriterFormatError);
        return;
    }
    if (image.IsEmpty())
        return;
    x = WrapImageCoordinate(x, image.GetWidth(), clamp);
    y = WrapImageCoordinate(y, image.GetHeight(), clamp);
    WritePixel(format, image.GetRowPtr(y) + int64_t(x) * GetBytesPerPixel(format), color);
}

void GetImagePixel32(ColorRGBA32& out, const uint8_t* pixels, int width, int height, int format, bool clamp, int x, int y)
{
    out = {255, 255, 255, 255};
    if (!pixels || width <= 0 || height <= 0)
        return;
    x = WrapImageCoordinate(x, width, clamp);
    y = WrapImageCoordinate(y, height, clamp);
    bool read;
    if (IsDXT(format))
        read = ReadDXTPixel(pixels, width, format, x, y, out);
    else
        read = ReadPixel32(format, pixels + (int64_t(y) * width + x) * GetBytesPerPixel(format), out);
    if (!read)
    {
        ErrorString(kReaderFormatError);
        out = {255, 255, 255, 255};
    }
}

void GetImagePixelBilinear(ColorRGBAf& out, const uint8_t* pixels, int width, int height, int format, bool clamp, float u,
                           float v)
{
    out = {1.0f, 1.0f, 1.0f, 1.0f};
    // Narrower than what ReadPixel32 can decode: RGB565 and both 4444 formats work in
    // GetImagePixel32 but are refused here. Once this test has passed, the reads below need no
    // format check.
    const bool readable = IsDXT(format) || format == kTexFormatAlpha8 || format == kTexFormatRGB24 ||
                          format == kTexFormatRGBA32 || format == kTexFormatARGB32 || format == kTexFormatBGRA32;
    if (!readable)
    {
        ErrorString(kReaderFormatError);
        return;
    }
    if (!pixels || width <= 0 || height <= 0)
        return;
    const float x = SafeCoordinate(u * float(width)), y = SafeCoordinate(v * float(height));
    // Conversion to int cuts towards zero, so negative positions are first lowered by almost 1 to
    // round down. For x = -0.25 this gives int(-1.25) = -1 and a fraction fx of 0.75, keeping the
    // blend continuous across zero.
    const int ix = int(x < 0.0f ? x - 0.99999994f : x), iy = int(y < 0.0f ? y - 0.99999994f : y);
    const float fx = x - float(ix), fy = y - float(iy);

    ColorRGBAf taps[4];
    const bool inside = ix >= 0 && iy >= 0 && ix + 1 < width && iy + 1 < height;
    // When the 2 x 2 square needs no wrapping, one rectangle read decodes each DXT block it
    // touches once, instead of one block per tap. Its row-major output has the same order as the
    // loop below: bit 0 of t is the column step, bit 1 the row step.
    if (IsDXT(format) && inside)
        GetImagePixels(pixels, width, height, format, ix, iy, 2, 2, taps);
    else
        for (int t = 0; t < 4; ++t)
        {
            const int tx = WrapImageCoordinate(ix + (t & 1), width, clamp), ty = WrapImageCoordinate(iy + (t >> 1), height, clamp);
            ColorRGBA32 c = {255, 255, 255, 255};
            if (IsDXT(format))
                ReadDXTPixel(pixels, width, format, tx, ty, c);
            else
                ReadPixel32(format, pixels + (int64_t(ty) * width + tx) * GetBytesPerPixel(format), c);
            taps[t] = ToFloat(c);
        }
    auto mix = [&](float a00, float a10, float a01, float a11) {
        return (1.0f - fy) * ((1.0f - fx) * a00 + fx * a10) + fy * ((1.0f - fx) * a01 + fx * a11);
    };
    out = {mix(taps[0].r, taps[1].r, taps[2].r, taps[3].r), mix(taps[0].g, taps[1].g, taps[2].g, taps[3].g),
           mix(taps[0].b, taps[1].b, taps[2].b, taps[3].b), mix(taps[0].a, taps[1].a, taps[2].a, taps[3].a)};
}

bool GetImagePixels(const uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth, int blockHeight,
                    ColorRGBAf* out)
{
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (!RectangleInside(width, height, x, y, blockWidth, blockHeight))
        return false;
    if (!pixels || !out)
        return false;
    const bool uncompressed = format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
                              format == kTexFormatARGB32 || format == kTexFormatRGB565 || format == kTexFormatBGRA32;
    if (uncompressed)
    {
        const int bytes = GetBytesPerPixel(format);
        for (int j = 0; j < blockHeight; ++j)
        {
            const uint8_t* row = pixels + (int64_t(y + j) * width + x) * bytes;
            for (int i = 0; i < blockWidth; ++i, row += bytes)
            {
                ColorRGBA32 c;
                ReadPixel32(format, row, c);
                out[int64_t(j) * blockWidth + i] = ToFloat(c);
            }
        }
        return true;
    }
    if (!IsDXT(format))
    {
        ErrorString(kReaderFormatError);
        return false;
    }
    // Whole blocks around the rectangle, decoded one block row at a time.
    const int bx0 = x / 4, bx1 = (x + blockWidth + 3) / 4, by0 = y / 4, by1 = (y + blockHeight + 3) / 4;
    const int stripWidth = (bx1 - bx0) * 4;
    const size_t stripBytes = size_t(stripWidth) * 4 * 4;
    // Holds a strip of up to 31 blocks, as 31 * 4 pixels * 4 rows * 4 bytes = 1984. Wider
    // rectangles take a temporary heap block, which is released after the loop by comparing the
    // pointer with this array.
    alignas(16) uint8_t stackStrip[1984];
    uint8_t* strip = stripBytes <= sizeof(stackStrip)
                         ? stackStrip
                         : static_cast<uint8_t*>(MallocWithLabel(stripBytes, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
    const int blockBytes = GetTextureFormatBlockBytes(format);
    for (int by = by0; by < by1; ++by)
    {
        const uint8_t* blocks = DXTBlockAt(pixels, width, format, bx0 * 4, by * 4);
        DecompressBlockImage(format, strip, blocks, size_t(bx1 - bx0) * size_t(blockBytes), stripWidth, 4, stripWidth, 4);
        // Limits the copy to the rows that this strip shares with the rectangle. For y = 2 and a
        // height of 4, the first strip supplies rows 2 and 3, the second rows 4 and 5.
        for (int py = std::max(y, by * 4); py < std::min(y + blockHeight, by * 4 + 4); ++py)
            for (int px = x; px < x + blockWidth; ++px)
            {
                const uint8_t* p = strip + (size_t(py - by * 4) * size_t(stripWidth) + size_t(px - bx0 * 4)) * 4;
                out[int64_t(py - y) * blockWidth + (px - x)] = ToFloat({p[0], p[1], p[2], p[3]});
            }
    }
    if (strip != stackStrip)
        FreeWithLabel(strip, kMemTempAlloc);
    return true;
}

bool SetImagePixels(uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth, int blockHeight,
                    int colorCount, const ColorRGBAf* colors)
{
    // The order of the tests decides which message is logged: a compressed format is reported
    // ahead of a bad size, array or rectangle, an unwritable uncompressed one after them. They all
    // precede the first write, so a refused call changes no pixel.
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kWriterFormatError);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // The product is computed in 64 bits so that large sides cannot wrap to a small count. A
    // longer array is accepted and its surplus colours are ignored.
    if (!colors || int64_t(blockWidth) * blockHeight > colorCount)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || int64_t(x) + blockWidth > width || int64_t(y) + blockHeight > height)
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    if (!IsWritable(format))
    {
        ErrorString(kWriterFormatError);
        return false;
    }
    if (!pixels)
        return false;
    const int bytes = GetBytesPerPixel(format);
    const int64_t rowBytes = int64_t(width) * bytes;
    for (int j = 0; j < blockHeight; ++j)
    {
        uint8_t* row = pixels + int64_t(y + j) * rowBytes + int64_t(x) * bytes;
        for (int i = 0; i < blockWidth; ++i, row += bytes)
            WritePixel(format, row, colors[int64_t(j) * blockWidth + i]);
    }
    return true;
}
