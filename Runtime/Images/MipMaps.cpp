/*
 * Fills texture pixels in memory the caller owns: mip levels by repeated halving, padding by
 * repeating edge pixels, and compressed 4x4 blocks by moving them between grids of different
 * widths. Mip building wraps each slice in an ImageBuffer view and leaves the filtering to
 * BlitImage. The block functions work on bytes alone and never decode a block. Nothing is kept
 * between calls, and destination sizes are not checked, so the caller must provide enough room.
 */
#include "Images/MipMaps.h"

#include "Foundation/Memory/Allocation.h"
#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
// Rounds up so that a partial block counts whole: a side of 5 gives (5 + 3) / 4 = 2, while zero
// and negative sides give 0.
inline int Blocks(int side) { return side > 0 ? (side + 3) / 4 : 0; }

ImageBuffer Slice(uint8_t* pixels, int width, int height, int format)
{
    return ImageBuffer(width, height, GetRowBytes(width, format), format, pixels);
}
}

void BuildMipMaps(uint8_t* pixels, int width, int height, int depth, int format)
{
    const int levels = CalculateMipMapCount(width, height, depth);
    const int bytes = GetBytesPerPixel(format);
    // The one-pixel trial view uses the ImageBuffer constructor as the format test: it comes back
    // empty for a format without a pixel layout.
    if (levels <= 1 || !pixels || bytes == 0 || ImageBuffer(1, 1, bytes, format, pixels).IsEmpty())
        return;
    int w = width, h = height, d = std::max(depth, 1);
    uint8_t* level = pixels;
    // One temporary slice for the 3D path, as large as the first half-size slice.
    uint8_t* temporary = nullptr;
    // Later levels are never larger, so one allocation serves the whole chain: an 8 x 8 level 0 at
    // 4 bytes per pixel needs 4 * 4 * 4 = 64 bytes.
    const size_t temporaryBytes = size_t(std::max(1, width / 2)) * size_t(std::max(1, height / 2)) * size_t(bytes);
    if (depth >= 2)
        temporary = static_cast<uint8_t*>(MallocWithLabel(temporaryBytes, 16, kMemTextureCache, kAllocateOptionNone, "", __LINE__));
    for (int i = 1; i < levels; ++i)
    {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2), nd = std::max(1, d / 2);
        const size_t sliceBytes = size_t(w) * size_t(h) * size_t(bytes);
        const size_t newSliceBytes = size_t(nw) * size_t(nh) * size_t(bytes);
        // All d slices of the current level lie before the next level, so this offset needs the
        // old depth, not the halved one.
        uint8_t* next = level + sliceBytes * size_t(d);
        if (d < 2)
            ImageBuffer::BlitImage(Slice(next, nw, nh, format), Slice(level, w, h, format), kBlitBilinearScale);
        else
            for (int k = 0; k < nd; ++k)
            {
                uint8_t* out = next + newSliceBytes * size_t(k);
                ImageBuffer::BlitImage(Slice(out, nw, nh, format), Slice(level + sliceBytes * size_t(2 * k), w, h, format),
                                       kBlitBilinearScale);
                // Slice 2k + 1 stays inside the level because nd is rounded down: with d = 5, k is
                // 0 or 1 and slices 0 to 3 are read.
                ImageBuffer::BlitImage(Slice(temporary, nw, nh, format),
                                       Slice(level + sliceBytes * size_t(2 * k + 1), w, h, format), kBlitBilinearScale);
                for (size_t b = 0; b < newSliceBytes; ++b)
                    out[b] = uint8_t((out[b] + temporary[b]) >> 1);
            }
        level = next;
        w = nw;
        h = nh;
        d = nd;
    }
    FreeWithLabel(temporary, kMemTextureCache);
}

int PadImageByEdgeRepeat(const ImageBuffer& destination, int validWidth, int validHeight)
{
    if (destination.IsEmpty())
        return 0;
    const int width = destination.GetWidth(), height = destination.GetHeight();
    validWidth = std::min(validWidth, width);
    validHeight = std::min(validHeight, height);
    if (validWidth <= 0 || validHeight <= 0)
        return 0;
    const int bytes = GetBytesPerPixel(destination.GetFormat());
    for (int y = 0; y < validHeight; ++y)
    {
        uint8_t* row = destination.GetRowPtr(y);
        const uint8_t* last = row + size_t(validWidth - 1) * size_t(bytes);
        for (int x = validWidth; x < width; ++x)
            std::memcpy(row + size_t(x) * size_t(bytes), last, size_t(bytes));
    }
    // The loop above has already widened this row, so copying it also fills the bottom right
    // corner.
    const uint8_t* lastRow = destination.GetRowPtr(validHeight - 1);
    for (int y = validHeight; y < height; ++y)
        std::memcpy(destination.GetRowPtr(y), lastRow, size_t(width) * size_t(bytes));
    return height;
}

void CopyBlocksIntoLargerGrid(int format, const uint8_t* source, int width, int height, uint8_t* destination,
                              int destinationWidth, int destinationHeight, bool zeroFill)
{
    if (!source || !destination)
        return;
    const int blockBytes = GetTextureFormatBlockBytes(format) == 8 ? 8 : 16;
    const size_t sourceRow = size_t(Blocks(width)) * size_t(blockBytes);
    const size_t destinationRow = size_t(Blocks(destinationWidth)) * size_t(blockBytes);
    const size_t copied = std::min(sourceRow, destinationRow);
    const int rows = std::min(Blocks(height), Blocks(destinationHeight));
    for (int r = 0; r < rows; ++r)
    {
        uint8_t* out = destination + size_t(r) * destinationRow;
        std::memcpy(out, source + size_t(r) * sourceRow, copied);
        if (zeroFill)
            std::memset(out + copied, 0, destinationRow - copied);
    }
    // For an 8 x 8 DXT1 image in a 16 x 16 grid, block rows 0 and 1 each got 16 bytes copied and
    // 16 cleared above; rows 2 and 3 are cleared here.
    if (zeroFill)
        for (int r = rows; r < Blocks(destinationHeight); ++r)
            std::memset(destination + size_t(r) * destinationRow, 0, destinationRow);
}

void ConvertDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth)
{
    if (!source || !destination)
        return;
    const int columns = std::min(Blocks(width), Blocks(destinationWidth));
    for (int by = 0; by < Blocks(height); ++by)
        for (int bx = 0; bx < columns; ++bx)
        {
            uint8_t* out = destination + (size_t(by) * size_t(Blocks(destinationWidth)) + size_t(bx)) * 16;
            // A DXT5 block holds its alpha half first. Two equal endpoints of 255 select the mode
            // in which index 7 means 255, and all index bits are set.
            std::memset(out, 0xFF, 8);
            std::memcpy(out + 8, source + (size_t(by) * size_t(Blocks(width)) + size_t(bx)) * 8, 8);
        }
}
