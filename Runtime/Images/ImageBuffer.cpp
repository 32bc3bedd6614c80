/*
 * Copies, converts, rescales, flips and clears pixel surfaces in memory. The static ImageBuffer
 * functions turn each view into a BlitSurface, whose PixelLayout describes the format by bit
 * masks, and pass it to the surface functions. BlitSurfaces compares the two layouts and sizes,
 * then either copies rows directly or has BuildConversionStage choose a row function that it calls
 * once per destination row. Views refer to memory they do not own, so the pixels have to outlive
 * them.
 */
#include "Images/ImageBuffer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Images/PixelConverters.h"
#include "Images/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
// Entry i: floor(i * 0.114), floor(i * 0.587), floor(i * 0.299), 0 (blue, green, red weights).
struct LuminanceWeights
{
    uint8_t entries[256][4];
    LuminanceWeights()
    {
        for (int i = 0; i < 256; ++i)
        {
            // Each product is cut down separately, so the sum can fall short of the exact value:
            // for 255 the entries are 29, 149 and 76, and white gets a luminance of 254.
            entries[i][0] = uint8_t(i * 0.114);
            entries[i][1] = uint8_t(i * 0.587);
            entries[i][2] = uint8_t(i * 0.299);
            entries[i][3] = 0;
        }
    }
};

const LuminanceWeights& Weights()
{
    // Built on first use, exactly once even when two threads get here together.
    static const LuminanceWeights weights;
    return weights;
}

bool HasPixels(const BlitSurface& s)
{
    return s.width > 0 && s.height > 0 && s.pixels;
}

// An 8-bit value shifted so that its bit 7 lands on the mask's top bit, limited to the mask.
uint32_t PlaceByte(uint32_t value, uint32_t mask)
{
    if (!mask)
        return 0;
    // For the mask 0xF800 the top bit is 15, so n is 8 and the byte moves left. For 0x001F it is
    // 4, so n is -3 and 200 becomes 200 >> 3 = 25. The final mask drops the bits that do not fit
    // the channel.
    const int n = int(HighestBit(mask)) - 7;
    return (n >= 0 ? value << n : value >> -n) & mask;
}

// Rescaling positions in 16.16 fixed point for one axis of source size s and destination size d.
void NearestSteps(int s, int d, uint32_t& start, uint32_t& step)
{
    // Starting half a step in samples the middle of each footprint. From 4 to 2 pixels the step is
    // 2.0 and the start 1.0, picking 1 and 3; from 2 to 4 the positions 0.25, 0.75, 1.25 and 1.75
    // pick 0, 0, 1, 1.
    step = uint32_t((int64_t(s) * 65536) / d);
    start = step >> 1;
}

void BilinearSteps(int s, int d, uint32_t& start, uint32_t& step)
{
    if (d < s)
    {
        // The centre of each destination pixel's footprint in the source.
        step = uint32_t((int64_t(s) * 65536) / d);
        // Subtracting half a pixel moves from pixel edges to pixel centres. From 4 to 2 the
        // positions are 0.5 and 2.5, blending 0 with 1 and 2 with 3. The start cannot go below
        // zero, since the step is at least 1.0 when d < s.
        start = (step >> 1) - 32768u;
    }
    else
    {
        // First and last destination pixels fall exactly on the first and last source pixels.
        step = uint32_t((int64_t(s - 1) * 65536) / (d > 1 ? d - 1 : 1));
        start = 0;
    }
}

// 16.16 positions cover source sides below 65536.
const int kMaxScaledSide = 65535;

const PixelLayout kZeroLayout = {};
}

uint8_t HighestBit(uint32_t mask)
{
    // An empty mask answers 255, which no real bit position of a 32-bit mask can equal, so it
    // stays distinct from a mask whose top bit is 0.
    if (!mask)
        return 255;
    uint8_t top = 0;
    while (mask >>= 1)
        ++top;
    return top;
}

int Luminance(int red, int green, int blue)
{
    const LuminanceWeights& w = Weights();
    return w.entries[red & 255][2] + w.entries[green & 255][1] + w.entries[blue & 255][0];
}

void PixelLayout::Init(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, uint32_t flags)
{
    // Bit count and flags share one word, so a layout comparison needs a single test for both.
    bitsAndFlags = bits | flags | kLayoutMasksSet;
    redMask = red;
    greenMask = green;
    blueMask = blue;
    alphaMask = alpha;
    // The derived arrays run blue, green, red, alpha, unlike the parameter order. For a green mask
    // of 0x07E0 the top bit is 10 and the lowest 5, giving 6 bits. The test of the mask in the
    // inner loop keeps an empty channel from looping forever.
    const uint32_t masks[4] = {blue, green, red, alpha};
    for (int i = 0; i < 4; ++i)
    {
        const uint8_t top = HighestBit(masks[i]);
        uint8_t low = 0;
        while (masks[i] && !((masks[i] >> low) & 1u))
            ++low;
        channelTopBit[i] = top;
        channelBits[i] = masks[i] ? uint8_t(top - low + 1) : 0;
    }
}

bool PixelLayoutsEqual(const PixelLayout& a, const PixelLayout& b)
{
    return a.bitsAndFlags == b.bitsAndFlags && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask && a.alphaMask == b.alphaMask;
}

PixelLayout GetPixelLayoutForFormat(int format)
{
    PixelLayout layout = kZeroLayout;
    const uint32_t integer = PixelLayout::kLayoutInteger;
    switch (format)
    {
    case kTexFormatAlpha8:
        // A grey layout whose grey mask is empty: its colour reads as black. Only the blue and
        // alpha slots get their derived bytes.
        layout.bitsAndFlags = 8 | integer | PixelLayout::kLayoutGrey;
        layout.alphaMask = 0xFF;
        layout.channelBits[PixelLayout::kSlotBlue] = 0;
        layout.channelTopBit[PixelLayout::kSlotBlue] = 255;
        layout.channelBits[PixelLayout::kSlotAlpha] = 8;
        layout.channelTopBit[PixelLayout::kSlotAlpha] = 7;
        break;
    case kTexFormatARGB4444: layout.Init(16, 0x0F00, 0x00F0, 0x000F, 0xF000, integer); break;
    case kTexFormatRGB24: layout.Init(24, 0x0000FF, 0x00FF00, 0xFF0000, 0, integer); break;
    case kTexFormatRGBA32: layout.Init(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, integer); break;
    case kTexFormatARGB32: layout.Init(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, integer); break;
    case kTexFormatARGBFloat: layout.Init(128, 2, 4, 8, 1, PixelLayout::kLayoutFloat); break;
    case kTexFormatRGB565: layout.Init(16, 0xF800, 0x07E0, 0x001F, 0, integer); break;
    case kTexFormatBGR24: layout.Init(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, integer); break;
    case kTexFormatRGBA4444: layout.Init(16, 0xF000, 0x0F00, 0x00F0, 0x000F, integer); break;
    case kTexFormatBGRA32: layout.Init(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, integer); break;
    // An unlisted format returns the zero layout, with no bits, flags or masks.
    default: break;
    }
    return layout;
}

const PixelLayout kClearColorLayout = GetPixelLayoutForFormat(kTexFormatBGRA32);

bool IntersectPixelRects(const PixelRect& a, const PixelRect& b, PixelRect& out)
{
    // Edges are inclusive and held in 64 bits, so a rectangle near the int limit cannot wrap. For
    // {0, 0, 4, 4} and {3, -2, 5, 4} the right edges are 3 and 7, the tops 3 and 1, and the result
    // is {3, 0, 1, 2}.
    const int64_t aRight = int64_t(a.x) + a.width - 1, aTop = int64_t(a.y) + a.height - 1;
    const int64_t bRight = int64_t(b.x) + b.width - 1, bTop = int64_t(b.y) + b.height - 1;
    if (aRight < b.x || bRight < a.x || aTop < b.y || bTop < a.y)
        return false;
    const int64_t x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const int64_t right = std::min(aRight, bRight), top = std::min(aTop, bTop);
    // Still needed after the first test: a rectangle of width 0 lying inside the other one passes
    // that test, but its right edge is one less than its x.
    if (right < x || top < y)
        return false;
    out = {int32_t(x), int32_t(y), int32_t(right - x + 1), int32_t(top - y + 1)};
    return true;
}

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int mode)
{
    Weights();
    if (!HasPixels(destination) || !HasPixels(source))
        return;
    const bool same = PixelLayoutsEqual(destination.layout, source.layout);
    const bool resized = destination.width != source.width || destination.height != source.height;
    // The offsets 1 and 5 lead from the plain kinds to the scaled ones, so this depends on the
    // numeric values of the kBlitKind constants. Scaling modes between surfaces of equal size fall
    // back to offset 0, the plain copy or conversion.
    int kind = (same ? kBlitKindCopy : kBlitKindConvert) + (mode == kBlitBilinearScale && resized ? 5
                                                          : mode == kBlitPointScale && resized  ? 1
                                                                                                : 0);
    // Bilinear filtering is offered only between equal layouts; other pairs rescale by nearest pixel.
    if (kind == kBlitKindConvert + 5)
        kind = kBlitKindPointConvert;

    const int rows = std::min(destination.height, source.height);
    // Plain copies handle surfaces of different sizes by taking the common area from the first row
    // and column. They come ahead of the integer test below, so float surfaces with equal layouts
    // can still be copied unscaled.
    if (kind == kBlitKindCopy)
    {
        const size_t bytes = size_t(source.layout.GetBytesPerPixel()) * size_t(std::min(destination.width, source.width));
        for (int r = 0; r < rows; ++r)
            std::memcpy(destination.pixels + int64_t(r) * destination.pitch, source.pixels + int64_t(r) * source.pitch, bytes);
        return;
    }
    if (!destination.layout.IsInteger() || !source.layout.IsInteger())
    {
        ErrorString("Float blitting is not supported in the standalone player");
        return;
    }
    ConversionStage stage;
    BuildConversionStage(stage, destination.layout, source.layout, kind);
    if (!stage.rowFunction)
        return;

    BlitRowJob job = {};
    if (kind == kBlitKindConvert)
    {
        job.count = std::min(destination.width, source.width);
        for (int r = 0; r < rows; ++r)
        {
            job.destination = destination.pixels + int64_t(r) * destination.pitch;
            job.source = job.source2 = source.pixels + int64_t(r) * source.pitch;
            stage.rowFunction(stage, job);
        }
        return;
    }

    if (std::max({destination.width, destination.height, source.width, source.height}) > kMaxScaledSide)
        return;
    uint32_t yStart, yStep;
    if (kind == kBlitKindBilinearCopy)
    {
        // True for an exact halving, or for an axis that is one pixel on both sides, so 4 x 1 to 2
        // x 1 qualifies. When no special function exists for the layout, the one already in the
        // stage is kept.
        const auto halves = [](int s, int d) { return s == 2 * d || (s == 1 && d == 1); };
        if (halves(source.width, destination.width) && halves(source.height, destination.height))
            if (BlitRowFunction halving = GetHalvingRowFunction(source.layout))
                stage.rowFunction = halving;
        BilinearSteps(source.width, destination.width, job.xStart, job.xStep);
        BilinearSteps(source.height, destination.height, yStart, yStep);
    }
    else
    {
        NearestSteps(source.width, destination.width, job.xStart, job.xStep);
        NearestSteps(source.height, destination.height, yStart, yStep);
    }
    job.count = destination.width;
    for (int i = 0; i < destination.height; ++i)
    {
        // The upper 16 bits select the source row and the lower 16 are the weight between it and
        // the next. In a bilinear reduction from 4 to 2 rows, the first y is 32768: row 0, next
        // row 1, fraction one half. On the last source row next repeats it, so nothing beyond the
        // surface is addressed.
        const uint32_t y = yStart + uint32_t(i) * yStep;
        const int row = int(y >> 16);
        const int next = row + 1 < source.height ? row + 1 : row;
        job.destination = destination.pixels + int64_t(i) * destination.pitch;
        job.source = source.pixels + int64_t(row) * source.pitch;
        job.source2 = source.pixels + int64_t(next) * source.pitch;
        job.yFraction = y & 0xFFFFu;
        stage.rowFunction(stage, job);
    }
}

void BlitSurfaceAt(const BlitSurface& destination, int x, int y, const BlitSurface& source)
{
    if (!HasPixels(destination) || !HasPixels(source))
        return;
    PixelRect clip;
    if (!IntersectPixelRects({0, 0, destination.width, destination.height}, {x, y, source.width, source.height}, clip))
        return;
    BlitSurface to = destination, from = source;
    to.width = from.width = clip.width;
    to.height = from.height = clip.height;
    // The clip is in destination coordinates, so the source offset subtracts the requested
    // position. With x = -3, clip.x is 0 and the source starts at its column 3. Both sides get the
    // same size, and the caller's surfaces stay unchanged because only copies are adjusted.
    to.pixels += int64_t(clip.x) * destination.layout.GetBytesPerPixel() + int64_t(clip.y) * destination.pitch;
    from.pixels += (int64_t(clip.x) - x) * source.layout.GetBytesPerPixel() + (int64_t(clip.y) - y) * source.pitch;
    BlitSurfaces(to, from, kBlitCopy);
}

void ClearSurface(const BlitSurface& surface, const uint8_t colorBGRA[4], int channels)
{
    if (!HasPixels(surface))
        return;
    const PixelLayout& layout = surface.layout;
    if (!layout.IsInteger())
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    const uint32_t blue = colorBGRA[0], green = colorBGRA[1], red = colorBGRA[2], alpha = colorBGRA[3];
    uint32_t value, writeMask;
    if (layout.IsGrey())
    {
        value = PlaceByte(uint32_t(Luminance(int(red), int(green), int(blue))), layout.blueMask) |
                PlaceByte(alpha, layout.alphaMask);
        // Bit 0 of channels selects colour and bit 1 alpha. For Alpha8 the blue mask is empty, so
        // selecting colour alone changes no bits.
        writeMask = (channels & 1 ? layout.blueMask : 0u) | (channels & 2 ? layout.alphaMask : 0u);
    }
    else
    {
        value = PlaceByte(red, layout.redMask) | PlaceByte(green, layout.greenMask) | PlaceByte(blue, layout.blueMask) |
                PlaceByte(alpha, layout.alphaMask);
        writeMask = (channels & 1 ? layout.redMask | layout.greenMask | layout.blueMask : 0u) |
                    (channels & 2 ? layout.alphaMask : 0u);
    }
    // FillRow receives the selected bits of the value along with the complement of the write mask,
    // which marks the bits of the unselected channels.
    for (int r = 0; r < surface.height; ++r)
        FillRow(surface.pixels + int64_t(r) * surface.pitch, layout.GetBytesPerPixel(), surface.width, value & writeMask,
                ~writeMask);
}

void FlipSurface(const BlitSurface& surface)
{
    if (!HasPixels(surface))
        return;
    const PixelLayout& layout = surface.layout;
    const int bytes = layout.GetBytesPerPixel();
    int unit, units;
    // Rows are exchanged in units of one channel for float layouts and of one whole pixel for
    // integer ones. A 128-bit float image of width 10 gives 10 * 16 / 4 = 40 units. The count
    // comes from the width, not the pitch, so row padding is left alone.
    if (layout.bitsAndFlags & PixelLayout::kLayoutHalfFloat)
    {
        unit = 2;
        units = surface.width * bytes / 2;
    }
    else if (layout.bitsAndFlags & PixelLayout::kLayoutFloat)
    {
        unit = 4;
        units = surface.width * bytes / 4;
    }
    else if (layout.IsInteger() && bytes >= 1 && bytes <= 4)
    {
        unit = bytes;
        units = surface.width;
    }
    else
        return;
    uint8_t* top = surface.pixels;
    uint8_t* bottom = surface.pixels + int64_t(surface.height - 1) * surface.pitch;
    // The two pointers move towards each other and stop when they meet. With 5 rows, 0 and 4 then
    // 1 and 3 are exchanged, and the middle row stays in place.
    while (top < bottom)
    {
        ExchangeRows(top, bottom, unit, units);
        top += surface.pitch;
        bottom -= surface.pitch;
    }
}

// ---- Views

ImageBuffer::ImageBuffer(int width, int height, int rowBytes, int format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes), m_Image(nullptr)
{
    const bool uncompressed = (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || format == kTexFormatRGBA4444 ||
                              format == kTexFormatBGRA32;
    // A row shorter than its pixels would make every operation read past the rows.
    if (pixels && width > 0 && height > 0 && uncompressed && int64_t(rowBytes) >= int64_t(width) * GetBytesPerPixel(format))
        m_Image = static_cast<uint8_t*>(pixels);
}

BlitSurface ImageBuffer::ToBlitSurface() const
{
    BlitSurface surface;
    // A view without pixels reports a size of zero, which HasPixels rejects, whatever its stored
    // fields say.
    surface.width = m_Image ? m_Width : 0;
    surface.height = m_Image ? m_Height : 0;
    surface.pitch = m_RowBytes;
    surface.layout = GetPixelLayoutForFormat(m_Format);
    surface.pixels = m_Image;
    return surface;
}

void ImageBuffer::BlitImage(const ImageBuffer& destination, const ImageBuffer& source, int mode)
{
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    BlitSurfaces(destination.ToBlitSurface(), source.ToBlitSurface(), mode);
}

void ImageBuffer::BlitImageAt(const ImageBuffer& destination, int x, int y, const ImageBuffer& source)
{
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    BlitSurfaceAt(destination.ToBlitSurface(), x, y, source.ToBlitSurface());
}

void ImageBuffer::FlipVertical(const ImageBuffer& image)
{
    if (!image.IsEmpty())
        FlipSurface(image.ToBlitSurface());
}

void ImageBuffer::Clear(const ImageBuffer& image, const uint8_t colorRGBA[4], int channels)
{
    if (image.IsEmpty())
        return;
    // Callers pass RGBA while ClearSurface expects blue first, so red and blue change places here.
    const uint8_t bgra[4] = {colorRGBA[2], colorRGBA[1], colorRGBA[0], colorRGBA[3]};
    ClearSurface(image.ToBlitSurface(), bgra, channels);
}

ImageBuffer ImageBuffer::SubImage(const ImageBuffer& image, int x, int y, int width, int height)
{
    if (image.IsEmpty())
    {
        ImageBuffer empty;
        empty.m_Format = image.m_Format;
        return empty;
    }
    const int x0 = x < 0 ? 0 : std::min(x, image.m_Width);
    const int y0 = y < 0 ? 0 : std::min(y, image.m_Height);
    // The sum is 64-bit because width may be as large as INT_MAX. In an image 8 wide, x = 6 with
    // width = 5 gives min(11, 8) - 6 = 2.
    const int w = std::max(0, int(std::min(int64_t(width) + x0, int64_t(image.m_Width)) - x0));
    const int h = std::max(0, int(std::min(int64_t(height) + y0, int64_t(image.m_Height)) - y0));
    // The result shares the parent's memory and keeps its row bytes, so writing through it changes
    // the parent. When either side comes out as 0, the constructor drops the pointer and the view
    // is empty.
    return ImageBuffer(w, h, image.m_RowBytes, image.m_Format,
                       image.m_Image + int64_t(x0) * GetBytesPerPixel(image.m_Format) + int64_t(y0) * image.m_RowBytes);
}
