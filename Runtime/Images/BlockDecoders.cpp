/*
 * Unpacks 4x4 texture blocks in software, either one block at a time or as a whole image. An image
 * request looks up its format in kBlockFormats, and DecompressBlocks then runs that entry's
 * decoder on each block into a 64-byte RGBA buffer and copies the part that fits into the
 * destination. The ETC formats share DecodeETC2Block, which picks a mode from the colour bits and
 * writes separate RGB and alpha arrays that are interleaved afterwards. The DXT formats share one
 * colour decoder and overwrite its alpha. Apart from constant tables there is no shared state;
 * work buffers live on the stack.
 */
#include "Images/BlockDecoders.h"

#include "Images/TextureFormat.h"

#include <algorithm>
#include <cstring>


namespace
{
// The row is a sub-block's 3-bit table number, the column the low bit of the pixel index. Only
// magnitudes are stored; the index's high bit supplies the sign.
const int kEtc1Modifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// How far the T and H modes move a base colour up or down, the same amount in all three channels.
const int kEtc2Distances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// The row is the low nibble of an alpha block's second byte, the column a pixel's 3-bit index. The
// signs are in the table here.
const int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// Base plus modifier can leave the byte range on either side: 250 + 17 must give 255 and not wrap
// to 11.
inline uint8_t Clamp255(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
// Bits are counted from the least significant one. The count must stay below 32, as a shift by the
// full width is undefined.
inline uint32_t Bits(uint32_t word, int low, int count) { return (word >> low) & ((1u << count) - 1u); }
// The Extend functions repeat the top bits in the freed low bits, so that zero stays 0 and the
// largest code reaches 255. Four bits: 8 gives 136, 15 gives 255.
inline int Extend4(uint32_t c) { return int((c << 4) | c); }
// Five bits: 16 gives 128 | 4 = 132, and 31 gives 248 | 7 = 255. A plain shift would stop at 248.
inline int Extend5(uint32_t c) { return int((c << 3) | (c >> 2)); }
inline int Extend6(uint32_t c) { return int((c << 2) | (c >> 4)); }
inline int Extend7(uint32_t c) { return int((c << 1) | (c >> 6)); }
// A signed 3-bit difference.
inline int Delta3(uint32_t d) { return d & 4u ? int(d) - 8 : int(d); }

// Built from bytes, so the result depends neither on the host's byte order nor on the alignment of
// p. Bit 31 is the top bit of the first byte.
inline uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Pixel index (0-3) of pixel i in the standard's column-major order (i = x * 4 + y).
inline int PixelIndex(uint32_t low, int i) { return int(((low >> (i + 16)) & 1u) << 1 | ((low >> i) & 1u)); }

// Plain ints, because colours may run below 0 or above 255 until WritePixel clamps them.
struct Rgb
{
    int r, g, b;
};

// Takes the ETC pixel number, which runs down the columns, and writes to the row-major place.
// Pixel 6 is x = 1, y = 2, so it lands at place 9, byte 27 of the RGB array. A null alphaOut means
// the caller wants no alpha.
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
        // Index 2 is given up as a colour here: the pixel becomes black with alpha 0, whatever
        // paint[2] holds.
        if (transparentIndex2 && index == 2)
            WritePixel(rgbOut, alphaOut, i, {0, 0, 0}, 0);
        else
            WritePixel(rgbOut, alphaOut, i, paint[index], 255);
    }
}

void DecodeTMode(uint32_t high, uint32_t low, bool transparentIndex2, uint8_t* rgbOut, uint8_t* alphaOut)
{
    // The red nibble is split around bit 26. That bit and bits 31-29 aren't part of any colour;
    // they only serve to push the red sum out of range, which is how the block was recognised as T
    // mode.
    const Rgb c1 = {Extend4(Bits(high, 27, 2) << 2 | Bits(high, 24, 2)), Extend4(Bits(high, 20, 4)), Extend4(Bits(high, 16, 4))};
    const Rgb c2 = {Extend4(Bits(high, 12, 4)), Extend4(Bits(high, 8, 4)), Extend4(Bits(high, 4, 4))};
    // Bit 1 is skipped because it is the differential (or opaque) bit. With bits 3-2 equal to 2
    // and bit 0 set, the index is 5 and the distance 32.
    const int d = kEtc2Distances[Bits(high, 2, 2) << 1 | Bits(high, 0, 1)];
    // The first colour is used as it is; the second comes in three brightnesses. The order
    // matters, since the pixel index selects directly from this array.
    const Rgb paint[4] = {c1, {c2.r + d, c2.g + d, c2.b + d}, c2, {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaintColors(low, paint, transparentIndex2, rgbOut, alphaOut);
}

void DecodeHMode(uint32_t high, uint32_t low, bool transparentIndex2, uint8_t* rgbOut, uint8_t* alphaOut)
{
    // Green and blue of the first colour are split around bits that bring about the green
    // overflow, so the pieces must be joined before they are widened.
    const uint32_t r1 = Bits(high, 27, 4), g1 = Bits(high, 24, 3) << 1 | Bits(high, 20, 1);
    const uint32_t b1 = Bits(high, 19, 1) << 3 | Bits(high, 15, 3);
    const uint32_t r2 = Bits(high, 11, 4), g2 = Bits(high, 7, 4), b2 = Bits(high, 3, 4);
    const uint32_t value1 = r1 << 8 | g1 << 4 | b1, value2 = r2 << 8 | g2 << 4 | b2;
    // The block stores only two bits of the distance index; the third lies in the order of the two
    // colours. With bit 2 set, bit 0 clear and colours 0x123 and 0x122, the index is 4 + 0 + 1 =
    // 5, distance 32. Equal colours count as 1.
    const int d = kEtc2Distances[Bits(high, 2, 1) << 2 | Bits(high, 0, 1) << 1 | (value1 >= value2 ? 1u : 0u)];
    const Rgb c1 = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const Rgb c2 = {Extend4(r2), Extend4(g2), Extend4(b2)};
    // Both colours are used lighter and darker, but neither appears unchanged, unlike in T mode.
    const Rgb paint[4] = {{c1.r + d, c1.g + d, c1.b + d}, {c1.r - d, c1.g - d, c1.b - d}, {c2.r + d, c2.g + d, c2.b + d},
                          {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaintColors(low, paint, transparentIndex2, rgbOut, alphaOut);
}

void DecodePlanarMode(uint32_t high, uint32_t low, uint8_t* rgbOut, uint8_t* alphaOut)
{
    // Three colours are read: at the origin (o), four pixels to the right (h) and four pixels down
    // (v), with 6 bits for red and blue and 7 for green. The whole low word goes into colour bits,
    // so this mode has no pixel indices.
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
        // Each channel is a plane through the three colours, in quarters, with 2 added for
        // rounding. From ro = 0 to rh = 255, x = 3 in the top row gives (765 + 2) >> 2 = 191. The
        // far corner can fall outside 0-255, and WritePixel clamps it.
        const Rgb c = {(x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2, (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2,
                       (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2};
        // Always opaque, even in a punch-through block, as there is no index that could mark a
        // pixel transparent.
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
        // With the flip bit the halves lie one above the other (4 wide, 2 high), without it side
        // by side (2 wide, 4 high).
        const bool second = flip ? y >= 2 : x >= 2;
        const Rgb base = second ? base2 : base1;
        const int* table = kEtc1Modifiers[second ? table2 : table1];
        const int index = PixelIndex(low, i);
        if (punchThroughTransparent && index == 2)
        {
            WritePixel(rgbOut, alphaOut, i, {0, 0, 0}, 0);
            continue;
        }
        // The low index bit picks the larger step and the high bit negates it. With table 0,
        // indices 0 to 3 give +2, +8, -2 and -8.
        int modifier = index & 1 ? table[1] : table[0];
        if (index & 2)
            modifier = -modifier;
        // In these blocks index 0 means the base colour itself; 1 and 3 keep the larger step up
        // and down, and index 2 has been handled above.
        if (punchThroughTransparent && index == 0)
            modifier = 0;
        WritePixel(rgbOut, alphaOut, i, {base.r + modifier, base.g + modifier, base.b + modifier}, 255);
    }
}

// Reads one block of blockBytes at index, with zeros for bytes past the source's end.
const uint8_t* BlockAt(const uint8_t* source, size_t sourceLength, size_t offset, size_t blockBytes, uint8_t* scratch)
{
    // The usual case returns a pointer into the source without copying; scratch is used only at
    // the end of the data and must hold blockBytes.
    if (offset + blockBytes <= sourceLength)
        return source + offset;
    std::memset(scratch, 0, blockBytes);
    // Skipped when the block starts past the end, where the unsigned subtraction would wrap. With
    // 20 source bytes and an 8-byte block at 16, four real bytes are followed by four zeros.
    if (offset < sourceLength)
        std::memcpy(scratch, source + offset, sourceLength - offset);
    return scratch;
}

// One block of each decoded format into 16 RGBA pixels, row-major.
void DecodeETC2RGBBlock(const uint8_t* block, uint8_t* rgba);
void DecodeETC2RGBA1Block(const uint8_t* block, uint8_t* rgba);
void DecodeETC2RGBA8Block(const uint8_t* block, uint8_t* rgba);

// Every alpha is the base byte plus a table entry times the multiplier. Base 100, multiplier 2 and
// entry -15 give 70; a multiplier of 0 leaves the base everywhere.
void DecodeEACAlphaBlock(const uint8_t* block, uint8_t* alphaOut)
{
    const int base = block[0];
    const int multiplier = block[1] >> 4;
    const int* table = kEacModifiers[block[1] & 15];
    // The six index bytes are joined with the first one on top, so pixel 0 takes bits 47-45 and
    // pixel 15 bits 2-0. Pixels again run down the columns.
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

// Merges the separate colour and alpha arrays, both already row-major. Without alpha the pixels
// become opaque.
void Interleave(const uint8_t* rgb, const uint8_t* alpha, uint8_t* rgba)
{
    for (int p = 0; p < 16; ++p)
    {
        rgba[p * 4] = rgb[p * 3];
        rgba[p * 4 + 1] = rgb[p * 3 + 1];
        rgba[p * 4 + 2] = rgb[p * 3 + 2];
        rgba[p * 4 + 3] = alpha ? alpha[p] : 255;
    }
}

// ---- DXT (S3TC)

inline uint32_t ReadLittleEndian16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// The colour half of a DXT block: two RGB565 end points and 2-bit indices, pixel i at bits 2i.
// Interpolated colours and alphas are rounded to nearest.
// With the first end point not above the second (and not forced to four colours), index 2 is the
// mean and index 3 black, or transparent black when blackIsTransparent.
void DecodeDXTColors(const uint8_t* block, uint8_t* rgba, bool fourColors, bool blackIsTransparent)
{
    const uint32_t c0 = ReadLittleEndian16(block), c1 = ReadLittleEndian16(block + 2);
    int colors[4][4];
    const uint32_t ends[2] = {c0, c1};
    for (int e = 0; e < 2; ++e)
    {
        // Red and blue have 5 bits, green 6; the top bits are repeated below so that full
        // intensity gives 255.
        const uint32_t r = (ends[e] >> 11) & 31, g = (ends[e] >> 5) & 63, b = ends[e] & 31;
        colors[e][0] = int(r << 3 | r >> 2);
        colors[e][1] = int(g << 2 | g >> 4);
        colors[e][2] = int(b << 3 | b >> 2);
        colors[e][3] = 255;
    }
    for (int k = 0; k < 3; ++k)
    {
        // The raw 16-bit end points are compared, not the widened colours. Their order is the only
        // sign of which palette a DXT1 block uses; DXT3 and DXT5 force four colours.
        if (fourColors || c0 > c1)
        {
            // Adding 1 before dividing by 3 rounds to nearest. End points 255 and 0 give 511 / 3 =
            // 170 here and 256 / 3 = 85 for the next colour.
            colors[2][k] = (2 * colors[0][k] + colors[1][k] + 1) / 3;
            colors[3][k] = (colors[0][k] + 2 * colors[1][k] + 1) / 3;
        }
        else
        {
            colors[2][k] = (colors[0][k] + colors[1][k] + 1) / 2;
            colors[3][k] = 0;
        }
    }
    colors[2][3] = 255;
    colors[3][3] = !fourColors && c0 <= c1 && blackIsTransparent ? 0 : 255;
    // The lowest two bits belong to the top left pixel and the order is row by row, so unlike the
    // ETC formats no change from columns to rows is needed.
    const uint32_t indices = uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    for (int p = 0; p < 16; ++p)
    {
        const int* c = colors[(indices >> (2 * p)) & 3u];
        for (int k = 0; k < 4; ++k)
            rgba[p * 4 + k] = uint8_t(c[k]);
    }
}

void DecodeDXT1Block(const uint8_t* block, uint8_t* rgba)
{
    DecodeDXTColors(block, rgba, false, false);
}

void DecodeDXT3Block(const uint8_t* block, uint8_t* rgba)
{
    // The colour half follows the 8 alpha bytes. It must be decoded first, because it also writes
    // 255 into every alpha, which the loop below replaces.
    DecodeDXTColors(block + 8, rgba, true, false);
    for (int p = 0; p < 16; ++p)
    {
        // Each byte holds two pixels, the even one in the low nibble. Multiplying by 17 spreads
        // 0-15 evenly over 0-255: 8 gives 136 and 15 gives 255.
        const uint32_t nibble = (block[p / 2] >> (4 * (p & 1))) & 15u;
        rgba[p * 4 + 3] = uint8_t(nibble * 17);
    }
}

void DecodeDXT5Block(const uint8_t* block, uint8_t* rgba)
{
    DecodeDXTColors(block + 8, rgba, true, false);
    const int a0 = block[0], a1 = block[1];
    int alphas[8] = {a0, a1};
    // The order of the end points selects the palette: six steps between them, or four steps plus
    // fixed 0 and 255. Ends 70 and 0 give (6 * 70 + 3) / 7 = 60 as the first step; equal ends take
    // the second form.
    if (a0 > a1)
        for (int i = 2; i < 8; ++i)
            alphas[i] = ((8 - i) * a0 + (i - 1) * a1 + 3) / 7;
    else
    {
        // With ends 0 and 100 the steps are 20, 40, 60 and 80; the 2 added rounds to nearest.
        for (int i = 2; i < 6; ++i)
            alphas[i] = ((6 - i) * a0 + (i - 1) * a1 + 2) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // Read from the last byte down, so that byte 2 ends up lowest and pixel 0 has bits 2-0. This
    // is the opposite of the order in DecodeEACAlphaBlock.
    uint64_t bits = 0;
    for (int b = 7; b >= 2; --b)
        bits = bits << 8 | block[b];
    for (int p = 0; p < 16; ++p)
        rgba[p * 4 + 3] = uint8_t(alphas[(bits >> (3 * p)) & 7u]);
}

typedef void (*BlockDecoder)(const uint8_t* block, uint8_t* rgba);

// Ties a format code to its decoder. The decoder must write all 64 bytes of rgba, and blockBytes
// may not exceed the 16-byte scratch buffer in DecompressBlocks.
struct BlockFormat
{
    int format;
    size_t blockBytes;
    BlockDecoder decode;
};

// ETC1 shares the ETC2 colour decoder, which handles ETC1's individual and differential modes in
// the same way. Support for a format depends on its row here, since all lookups go through this
// table.
const BlockFormat kBlockFormats[] = {
    {kTexFormatDXT1, 8, DecodeDXT1Block},
    {kTexFormatDXT3, 16, DecodeDXT3Block},
    {kTexFormatDXT5, 16, DecodeDXT5Block},
    {kTexFormatETC1_RGB4, 8, DecodeETC2RGBBlock},
    {kTexFormatETC2_RGB, 8, DecodeETC2RGBBlock},
    {kTexFormatETC2_RGBA1, 8, DecodeETC2RGBA1Block},
    {kTexFormatETC2_RGBA8, 16, DecodeETC2RGBA8Block},
};

const BlockFormat* FindBlockFormat(int format)
{
    for (const BlockFormat& f : kBlockFormats)
        if (f.format == format)
            return &f;
    return nullptr;
}

// Decodes every 4x4 block of the image in row-major order into the destination, each clipped to
// destWidth x destHeight. Bytes past sourceLength read as zeros; a source shorter than the stated
// image size decodes nothing.
bool DecompressBlocks(const BlockFormat& f, uint8_t* destination, const uint8_t* source, size_t sourceLength, int width,
                      int height, int destWidth, int destHeight)
{
    if (!destination || !source || width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0)
        return false;
    // A size of 0 is treated as a failure. Checking the length before the loop means that a source
    // that is too short leaves the destination untouched.
    const int stated = CalculateImageSize(width, height, f.format);
    if (stated == 0 || sourceLength < size_t(stated))
        return false;
    // Rounded up, so a width of 5 takes two blocks. The count follows the source's width, not
    // destWidth, because it is also the row stride of the block data.
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    uint8_t scratch[16];
    uint8_t rgba[64];
    for (int by = 0; by < blocksY && 4 * by < destHeight; ++by)
    {
        for (int bx = 0; bx < blocksX && 4 * bx < destWidth; ++bx)
        {
            // A 10-pixel-wide DXT1 image has 3 blocks per row, so the last block of the second row
            // is number 5, at byte 40. The size_t casts keep the product from overflowing int.
            const size_t offset = (size_t(by) * size_t(blocksX) + size_t(bx)) * f.blockBytes;
            f.decode(BlockAt(source, sourceLength, offset, f.blockBytes, scratch), rgba);
            // The limit is the destination, not the stated image. With destWidth 6 the second
            // block gives 2 columns; a 5-wide image in an 8-wide destination also gets the block's
            // padding columns.
            const int columns = std::min(4, destWidth - 4 * bx), rows = std::min(4, destHeight - 4 * by);
            for (int y = 0; y < rows; ++y)
                std::memcpy(destination + (size_t(4 * by + y) * size_t(destWidth) + size_t(4 * bx)) * 4, rgba + y * 16,
                            size_t(columns) * 4);
        }
    }
    return true;
}
}

void DecodeETC2Block(uint32_t high, uint32_t low, uint8_t* rgbOut, uint8_t* alphaOut, bool punchThrough)
{
    const bool differential = Bits(high, 1, 1) != 0;
    // With punch-through, bit 1 says whether the block is opaque, so a clear bit no longer means
    // individual mode and such blocks always go on to the differential path.
    if (!punchThrough && !differential)
    {
        // Each of the first three bytes holds one channel, base 1 in the high nibble and base 2 in
        // the low one.
        const Rgb base1 = {Extend4(Bits(high, 28, 4)), Extend4(Bits(high, 20, 4)), Extend4(Bits(high, 12, 4))};
        const Rgb base2 = {Extend4(Bits(high, 24, 4)), Extend4(Bits(high, 16, 4)), Extend4(Bits(high, 8, 4))};
        DecodeSubBlocks(high, low, base1, base2, false, rgbOut, alphaOut);
        return;
    }
    // Differential colours; an overflow of one of them selects the T, H or planar mode.
    const bool transparent = punchThrough && !differential;
    const int r = int(Bits(high, 27, 5)), g = int(Bits(high, 19, 5)), b = int(Bits(high, 11, 5));
    // The second colour is a 5-bit base plus -4 to 3, so a sum can run from -4 to 34.
    const int r2 = r + Delta3(Bits(high, 24, 3)), g2 = g + Delta3(Bits(high, 16, 3)), b2 = b + Delta3(Bits(high, 8, 3));
    // Red is tested before green and green before blue: a block where several overflow takes the
    // first match. Red 30 with a difference of 3 gives 33 and selects T mode, whatever green and
    // blue do.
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

namespace
{
// This is the same unnamed namespace as above, so these are the functions declared earlier and
// listed in kBlockFormats.
void DecodeETC2RGBBlock(const uint8_t* block, uint8_t* rgba)
{
    uint8_t rgb[48];
    DecodeETC2Block(ReadBigEndian32(block), ReadBigEndian32(block + 4), rgb, nullptr, false);
    Interleave(rgb, nullptr, rgba);
}

void DecodeETC2RGBA1Block(const uint8_t* block, uint8_t* rgba)
{
    uint8_t rgb[48], alpha[16];
    DecodeETC2Block(ReadBigEndian32(block), ReadBigEndian32(block + 4), rgb, alpha, true);
    Interleave(rgb, alpha, rgba);
}

void DecodeETC2RGBA8Block(const uint8_t* block, uint8_t* rgba)
{
    uint8_t rgb[48], alpha[16];
    // Alpha comes first in the 16 bytes, then the colour block. The colour decoder gets no alpha
    // array, because its constant 255 would replace the values decoded here.
    DecodeEACAlphaBlock(block, alpha);
    DecodeETC2Block(ReadBigEndian32(block + 8), ReadBigEndian32(block + 12), rgb, nullptr, false);
    Interleave(rgb, alpha, rgba);
}
}

bool DecompressBlockImage(int format, uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                          int destWidth, int destHeight)
{
    const BlockFormat* f = FindBlockFormat(format);
    return f && DecompressBlocks(*f, destination, source, sourceLength, width, height, destWidth, destHeight);
}

// There is no length to check: the caller must provide a complete block of the format's size and
// room for 64 bytes of output. Null pointers and unknown codes give false.
bool DecodeBlockRGBA(int format, const uint8_t* block, uint8_t* rgba)
{
    const BlockFormat* f = FindBlockFormat(format);
    if (!f || !block || !rgba)
        return false;
    f->decode(block, rgba);
    return true;
}

// Defines one of the header's named functions by fixing the format code, so NAME and the
// parameters must match a declaration there.
#define ORBEL_BLOCK_IMAGE_DECODER(NAME, FORMAT)                                                                     \
    bool NAME(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height, int destWidth, \
              int destHeight)                                                                                       \
    {                                                                                                               \
        return DecompressBlockImage(FORMAT, destination, source, sourceLength, width, height, destWidth, destHeight);  \
    }
// ETC1_RGB4 gets no named function; it is reached by its code through DecompressBlockImage.
ORBEL_BLOCK_IMAGE_DECODER(DecompressETC2_RGB, kTexFormatETC2_RGB)
ORBEL_BLOCK_IMAGE_DECODER(DecompressETC2_RGBA1, kTexFormatETC2_RGBA1)
ORBEL_BLOCK_IMAGE_DECODER(DecompressETC2_RGBA8, kTexFormatETC2_RGBA8)
ORBEL_BLOCK_IMAGE_DECODER(DecompressDXT1, kTexFormatDXT1)
ORBEL_BLOCK_IMAGE_DECODER(DecompressDXT3, kTexFormatDXT3)
ORBEL_BLOCK_IMAGE_DECODER(DecompressDXT5, kTexFormatDXT5)
#undef ORBEL_BLOCK_IMAGE_DECODER
