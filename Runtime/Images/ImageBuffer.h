#pragma once

#include <cstdint>

// Bit-mask description of one uncompressed pixel format: the pixel read as a little-endian
// integer, four channel masks, and for each mask its width and top bit (order blue, green, red,
// alpha; 0 and 255 for an empty mask).
struct PixelLayout
{
    enum Flags : uint32_t
    {
        kLayoutInteger = 0x80000000u,   // integer channels; others cannot be converted or filled
        kLayoutHalfFloat = 0x40000000u, // 16-bit float units (flip)
        kLayoutFloat = 0x20000000u,     // 32-bit float units (flip)
        kLayoutMasksSet = 0x10000000u,  // set by Init
        kLayoutGrey = 0x08000000u,      // the blue-slot mask is a grey channel
        kLayoutBitsMask = 0xFFFFu,
    };
    enum Slot
    {
        kSlotBlue = 0,
        kSlotGreen = 1,
        kSlotRed = 2,
        kSlotAlpha = 3
    };

    uint32_t bitsAndFlags;
    uint32_t redMask, greenMask, blueMask, alphaMask;
    uint8_t channelBits[4];
    uint8_t channelTopBit[4];

    void Init(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, uint32_t flags);
    int GetBytesPerPixel() const { return int((bitsAndFlags >> 3) & 0x1FFFu); }
    bool IsInteger() const { return (bitsAndFlags & kLayoutInteger) != 0; }
    bool IsGrey() const { return (bitsAndFlags & kLayoutGrey) != 0; }
};
static_assert(sizeof(PixelLayout) == 28, "seven words");

// True when the flag word and the four masks are equal.
bool PixelLayoutsEqual(const PixelLayout& a, const PixelLayout& b);
// The layout of a texture format; seven zero words for codes without one (compressed, Alpha16).
PixelLayout GetPixelLayoutForFormat(int format);
// Index of the highest set bit, 255 for 0.
uint8_t HighestBit(uint32_t mask);

// The fill colour layout: BGRA32 (bytes blue, green, red, alpha).
extern const PixelLayout kClearColorLayout;

// Luminance of 8-bit red, green and blue from the weight table (white is 254).
int Luminance(int red, int green, int blue);

// What the row-level operations work on.
struct BlitSurface
{
    int32_t width;
    int32_t height;
    int32_t pitch;
    PixelLayout layout;
    uint8_t* pixels;
};

// Inclusive edges: right = x + width - 1, top = y + height - 1.
struct PixelRect
{
    int32_t x, y, width, height;
};
// Whether the rectangles meet; their intersection goes to out.
bool IntersectPixelRects(const PixelRect& a, const PixelRect& b, PixelRect& out);

enum BlitMode
{
    kBlitCopy = 0,
    kBlitPointScale = 1,
    kBlitBilinearScale = 2,
};

// Copies source into destination: same-size copies between equal layouts are byte copies; other
// blits convert (and rescale, by nearest pixel or, between equal layouts, bilinearly) one row at a
// time. Floating-point layouts are only byte-copied: anything else logs "Float blitting is not
// supported in the standalone player" and leaves the destination as it was.
void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int mode);
// The whole source with its pixel (0, 0) on destination pixel (x, y), clipped, never rescaled.
void BlitSurfaceAt(const BlitSurface& destination, int x, int y, const BlitSurface& source);
// Fills with a colour given as bytes blue, green, red, alpha; channels bit 0 writes the colour
// channels, bit 1 alpha. Floating-point layouts log "Clearing float images not supported in
// player".
void ClearSurface(const BlitSurface& surface, const uint8_t colorBGRA[4], int channels);
// Exchanges row i with row height - 1 - i (row padding is left alone).
void FlipSurface(const BlitSurface& surface);

// A view of pixels owned by someone else. It keeps its pixel pointer only for a positive size,
// an uncompressed format (1-8, 13, 14) and row bytes of at least width * bytes per pixel;
// otherwise every operation treats it as empty. Row 0 is the first row in memory.
class ImageBuffer
{
public:
    ImageBuffer() : m_Format(0), m_Width(0), m_Height(0), m_RowBytes(0), m_Image(nullptr) {}
    ImageBuffer(int width, int height, int rowBytes, int format, void* pixels);

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int row) const { return m_Image + int64_t(row) * m_RowBytes; }
    bool IsEmpty() const { return m_Image == nullptr; }
    BlitSurface ToBlitSurface() const;

    static void BlitImage(const ImageBuffer& destination, const ImageBuffer& source, int mode);
    static void BlitImageAt(const ImageBuffer& destination, int x, int y, const ImageBuffer& source);
    static void FlipVertical(const ImageBuffer& image);
    // colour as bytes red, green, blue, alpha.
    static void Clear(const ImageBuffer& image, const uint8_t colorRGBA[4], int channels);
    // A view of a rectangle, clipped to the image; negative x or y count as 0.
    static ImageBuffer SubImage(const ImageBuffer& image, int x, int y, int width, int height);

protected:
    int32_t m_Format;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_RowBytes;
    uint8_t* m_Image;
};
