/*
 * Holds the inner loops that copy, convert, filter, halve, fill and exchange single rows of
 * pixels, and the code that picks the loop for a pair of layouts. BuildConversionStage stores a
 * row function in the stage together with the shifts and masks that function reads; the function
 * then takes everything about one row from a BlitRowJob. Pairs of different built-in layouts get
 * converters fixed at compile time, other pairs go through ChannelTransfer shifts. Horizontal
 * sample positions are 16.16 fixed point. A stage whose rowFunction is null has no loop for the
 * request and must not be run.
 */
#include "Images/PixelConverters.h"

#include "Images/TextureFormat.h"

#include <emmintrin.h>

#include <bit>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace
{
// ---- Pixel access: 1, 2 and 4 bytes as little-endian integers, 3 bytes as b0 | b1 << 8 | b2 << 16.

template<int Bytes>
inline uint32_t Load(const uint8_t* p)
{
    // memcpy makes no demand on alignment, so a row may start at any address. The byte-wise
    // branches give the same value whatever the byte order of the machine.
    if constexpr ((Bytes == 2 || Bytes == 4) && std::endian::native == std::endian::little)
    {
        std::conditional_t<Bytes == 2, uint16_t, uint32_t> v;
        std::memcpy(&v, p, Bytes);
        return v;
    }
    else if constexpr (Bytes == 1)
        return p[0];
    else if constexpr (Bytes == 2)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    else if constexpr (Bytes == 3)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    else
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Writes exactly Bytes bytes. A 3-byte pixel is therefore never written as a 4-byte word, which
// would damage the first byte of its neighbour.
template<int Bytes>
inline void Store(uint8_t* p, uint32_t v)
{
    if constexpr ((Bytes == 2 || Bytes == 4) && std::endian::native == std::endian::little)
    {
        const std::conditional_t<Bytes == 2, uint16_t, uint32_t> word = decltype(word)(v);
        std::memcpy(p, &word, Bytes);
        return;
    }
    p[0] = uint8_t(v);
    if constexpr (Bytes >= 2)
        p[1] = uint8_t(v >> 8);
    if constexpr (Bytes >= 3)
        p[2] = uint8_t(v >> 16);
    if constexpr (Bytes >= 4)
        p[3] = uint8_t(v >> 24);
}

inline uint32_t Apply(const ChannelTransfer& t, uint32_t v)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so the test must come before the
    // shifts. It also makes a transfer with right = 32 mean "no such channel".
    return t.left >= 32 || t.right >= 32 ? 0u : ((v >> t.right) << t.left) & t.mask;
}

// Source pixel index of destination pixel j: the next pixel, or the sampled one when scaled.
template<bool Scaled>
inline uint32_t SourceIndex(const BlitRowJob& job, int j)
{
    // The upper 16 bits are the pixel index and the fraction is dropped: with xStart 0x10000 and
    // xStep 0x20000 the pixels read are 1, 3, 5 and so on.
    if constexpr (Scaled)
        return (job.xStart + uint32_t(j) * job.xStep) >> 16;
    else
        return uint32_t(j);
}

// ---- Nearest-pixel copy

template<int Bytes>
void NearestCopyRow(const ConversionStage&, const BlitRowJob& job)
{
    // The bytes move unchanged, so source and destination must share one layout; the stage is not
    // consulted.
    for (int j = 0; j < job.count; ++j)
        std::memcpy(job.destination + size_t(j) * Bytes, job.source + size_t(SourceIndex<true>(job, j)) * Bytes, Bytes);
}

// ---- Generic converters

template<int SrcBytes, int DstBytes, bool Grey, bool Scaled>
void GenericConvertRow(const ConversionStage& s, const BlitRowJob& job)
{
    for (int j = 0; j < job.count; ++j)
    {
        const uint32_t p = Load<SrcBytes>(job.source + size_t(SourceIndex<Scaled>(job, j)) * SrcBytes);
        // For a grey destination the red, green and blue transfers bring each channel down to bits
        // 0 to 7, Luminance merges them into one byte, and the grey transfer moves that byte to
        // its place in the pixel.
        uint32_t out;
        if constexpr (Grey)
            out = s.constantBits | Apply(s.alpha, p) |
                  Apply(s.grey, uint32_t(Luminance(int(Apply(s.red, p)), int(Apply(s.green, p)), int(Apply(s.blue, p)))));
        else
            out = s.constantBits | Apply(s.red, p) | Apply(s.green, p) | Apply(s.blue, p) | Apply(s.alpha, p);
        Store<DstBytes>(job.destination + size_t(j) * DstBytes, out);
    }
}

// The unscaled colour conversion between two 4-byte layouts (a channel reorder such as BGRA to
// RGBA, what an upload of a camera frame converts each frame), four pixels at a time: each channel's
// shifts and mask are the same for every pixel, and a shift of 32 or more gives 0 in the vector
// shifts as in Apply.
void ConvertRow4To4(const ConversionStage& s, const BlitRowJob& job)
{
    const ChannelTransfer transfers[4] = {s.red, s.green, s.blue, s.alpha};
    __m128i right[4], left[4], mask[4];
    for (int c = 0; c < 4; ++c)
    {
        // The vector shifts take one count for all four lanes from the low 64 bits of a register,
        // so the count is loaded as a scalar with the rest zero. The mask is needed per lane and
        // is repeated instead.
        right[c] = _mm_cvtsi32_si128(int(transfers[c].right));
        left[c] = _mm_cvtsi32_si128(int(transfers[c].left));
        mask[c] = _mm_set1_epi32(int(transfers[c].mask));
    }
    const __m128i constant = _mm_set1_epi32(int(s.constantBits));
    int j = 0;
    for (; j + 4 <= job.count; j += 4)
    {
        // Rows need not be 16-byte aligned, hence the unaligned load and store.
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(job.source + size_t(j) * 4));
        __m128i out = constant;
        for (int c = 0; c < 4; ++c)
            out = _mm_or_si128(out, _mm_and_si128(_mm_sll_epi32(_mm_srl_epi32(p, right[c]), left[c]), mask[c]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(job.destination + size_t(j) * 4), out);
    }
    // Finishes the last count % 4 pixels: a row of 10 takes two vector passes and leaves pixels 8
    // and 9 to this loop, which must compute the same result.
    for (; j < job.count; ++j)
    {
        const uint32_t p = Load<4>(job.source + size_t(j) * 4);
        Store<4>(job.destination + size_t(j) * 4,
                 s.constantBits | Apply(transfers[0], p) | Apply(transfers[1], p) | Apply(transfers[2], p) | Apply(transfers[3], p));
    }
}

// ---- Specialised converters between the built-in layouts

enum Builtin
{
    // These values index kBuiltinBytes, the formats in BuiltinLayouts and the row function tables,
    // so a change of order has to be made in all of them.
    kRGB565 = 0,
    kBGR24 = 1,
    kARGB4444 = 2,
    kBGRA32 = 3,
    kBuiltinCount = 4
};
constexpr int kBuiltinBytes[kBuiltinCount] = {2, 3, 2, 4};

// One pixel taken apart. The fields carry no width of their own: they hold native widths after
// Unpack and mostly 8-bit values after ToBytes.
struct Channels
{
    uint32_t r, g, b, a;
};

// The channels of a built-in pixel at their native widths (alpha 0 where there is none).
template<int Layout>
inline Channels Unpack(uint32_t p)
{
    if constexpr (Layout == kRGB565)
        return {(p >> 11) & 31u, (p >> 5) & 63u, p & 31u, 0};
    else if constexpr (Layout == kBGR24)
        return {(p >> 16) & 255u, (p >> 8) & 255u, p & 255u, 0};
    else if constexpr (Layout == kARGB4444)
        return {(p >> 8) & 15u, (p >> 4) & 15u, p & 15u, (p >> 12) & 15u};
    else
        return {(p >> 16) & 255u, (p >> 8) & 255u, p & 255u, p >> 24};
}

// The inverse of Unpack. Nothing is masked here, so each channel must already fit its native
// width; a larger value would spill into the channel above it.
template<int Layout>
inline uint32_t Pack(Channels c)
{
    if constexpr (Layout == kRGB565)
        return c.r << 11 | c.g << 5 | c.b;
    else if constexpr (Layout == kBGR24)
        return c.r << 16 | c.g << 8 | c.b;
    else if constexpr (Layout == kARGB4444)
        return c.a << 12 | c.r << 8 | c.g << 4 | c.b;
    else
        return c.a << 24 | c.r << 16 | c.g << 8 | c.b;
}

// Channel widths: 565 has 5, 6, 5 bits; 4444 four each; the byte layouts eight.
template<int Layout>
inline Channels ToBytes(Channels c)
{
    // Low bits are filled with zeros, so a full 5-bit channel becomes 31 << 3 = 248, not 255. The
    // 4444 alpha stays a nibble here and is widened by ConvertBuiltin.
    if constexpr (Layout == kRGB565)
        return {c.r << 3, c.g << 2, c.b << 3, 0};
    else if constexpr (Layout == kARGB4444)
        return {c.r << 4, c.g << 4, c.b << 4, c.a};
    else
        return c;
}

template<int Src, int Dst, bool Scaled>
inline uint32_t ConvertBuiltin(uint32_t p)
{
    const Channels c = Unpack<Src>(p);
    // The two 16-bit layouts convert directly, without passing through bytes. A full 4-bit green
    // of 15 becomes 15 << 2 = 60 in 565, and 63 >> 2 gives 15 on the way back.
    if constexpr (Src == kRGB565 && Dst == kARGB4444)
        return Pack<kARGB4444>({c.r >> 1, c.g >> 2, c.b >> 1, 15});
    else if constexpr (Src == kARGB4444 && Dst == kRGB565)
        return Pack<kRGB565>({c.r << 1, c.g << 2, c.b << 1, 0});
    else
    {
        // Through bytes: the narrower side truncates, nothing is replicated.
        const Channels b = ToBytes<Src>(c);
        // Keeps the top bits of each byte: 255 >> 3 = 31 and 255 >> 2 = 63, so full channels stay
        // full.
        if constexpr (Dst == kRGB565)
            return Pack<kRGB565>({b.r >> 3, b.g >> 2, b.b >> 3, 0});
        else if constexpr (Dst == kBGR24)
            return Pack<kBGR24>(b);
        else if constexpr (Dst == kARGB4444)
        {
            // Unscaled keeps the top alpha bits, the point-scaled path writes opaque alpha.
            const uint32_t alpha = Src == kBGRA32 && !Scaled ? b.a >> 4 : 15u;
            return Pack<kARGB4444>({b.r >> 4, b.g >> 4, b.b >> 4, alpha});
        }
        else
        {
            // The alpha nibble of ARGB4444 is replicated (15 gives 255); no alpha gives 255.
            const uint32_t alpha = Src == kARGB4444 ? b.a * 17u : 255u;
            return Pack<kBGRA32>({b.r, b.g, b.b, alpha});
        }
    }
}

template<int Src, int Dst, bool Scaled>
void BuiltinConvertRow(const ConversionStage&, const BlitRowJob& job)
{
    // Both pixel sizes are compile-time constants, so the loop has no layout decisions left to
    // make for each pixel.
    constexpr int kSrcBytes = kBuiltinBytes[Src], kDstBytes = kBuiltinBytes[Dst];
    for (int j = 0; j < job.count; ++j)
    {
        const uint32_t p = Load<kSrcBytes>(job.source + size_t(SourceIndex<Scaled>(job, j)) * kSrcBytes);
        Store<kDstBytes>(job.destination + size_t(j) * kDstBytes, ConvertBuiltin<Src, Dst, Scaled>(p));
    }
}

// ---- Bilinear filters

// The right-hand tap of a sample: the next pixel, or the pixel itself when the sample falls on
// it exactly (so the last source pixel never reads past the row).
inline uint32_t RightIndex(uint32_t x, uint32_t position) { return position & 0xFFFFu ? x + 1 : x; }

// Blends a and b with weights that add up to weight, which must equal 1 << shift, and f must not
// exceed it. Equal inputs come back unchanged and other results round down: a = 0, b = 255, f =
// 128 with weight 256 gives 32640 >> 8 = 127.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f, uint32_t weight, int shift)
{
    return (a * (weight - f) + b * f) >> shift;
}

// Weight scale and shift of each built-in layout's filter: 5-bit weights for 565, 4-bit for 4444,
// 8-bit for the byte layouts.
template<int Layout> constexpr int kFilterShift = Layout == kRGB565 ? 5 : Layout == kARGB4444 ? 4 : 8;

// Blends source (the upper taps) with source2 (the lower taps) for a layout known at compile time,
// filtering each channel at its native width.
template<int Layout>
void BuiltinBilinearRow(const ConversionStage&, const BlitRowJob& job)
{
    constexpr int kBytes = kBuiltinBytes[Layout];
    constexpr int kShift = kFilterShift<Layout>;
    constexpr uint32_t kWeight = 1u << kShift;
    // Cuts the 16-bit fraction to the filter's weight: a half, 0x8000, becomes 16 of 32 for 565, 8
    // of 16 for 4444 and 128 of 256 for the byte layouts.
    const uint32_t fy = (job.yFraction & 0xFFFFu) >> (16 - kShift);
    for (int j = 0; j < job.count; ++j)
    {
        const uint32_t position = job.xStart + uint32_t(j) * job.xStep;
        const uint32_t x = position >> 16, x1 = RightIndex(x, position);
        const uint32_t fx = (position & 0xFFFFu) >> (16 - kShift);
        const Channels l = Unpack<Layout>(Load<kBytes>(job.source + size_t(x) * kBytes));
        const Channels r = Unpack<Layout>(Load<kBytes>(job.source + size_t(x1) * kBytes));
        const Channels l2 = Unpack<Layout>(Load<kBytes>(job.source2 + size_t(x) * kBytes));
        const Channels r2 = Unpack<Layout>(Load<kBytes>(job.source2 + size_t(x1) * kBytes));
        // Blends horizontally in both rows, then vertically. A blend never exceeds its larger
        // input, so Pack can take the results without clamping.
        auto filter = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
            return Lerp(Lerp(a, b, fx, kWeight, kShift), Lerp(c, d, fx, kWeight, kShift), fy, kWeight, kShift);
        };
        const Channels out = {filter(l.r, r.r, l2.r, r2.r), filter(l.g, r.g, l2.g, r2.g), filter(l.b, r.b, l2.b, r2.b),
                              filter(l.a, r.a, l2.a, r2.a)};
        Store<kBytes>(job.destination + size_t(j) * kBytes, Pack<Layout>(out));
    }
}

// Generic filter: each channel's byte ending at its top bit is filtered with 16-bit weights and
// put back (red, green, blue and alpha; grey and alpha for grey layouts).
template<int Bytes, bool Grey>
void GenericBilinearRow(const ConversionStage& s, const BlitRowJob& job)
{
    const ChannelTransfer* channels[4] = {&s.red, &s.green, &s.blue, &s.alpha};
    const ChannelTransfer* greyChannels[2] = {&s.grey, &s.alpha};
    // Grey layouts have empty colour transfers, so only the grey and alpha channels are visited
    // for them.
    const ChannelTransfer* const* used = Grey ? greyChannels : channels;
    const int usedCount = Grey ? 2 : 4;
    const uint32_t fy = job.yFraction & 0xFFFFu;
    for (int j = 0; j < job.count; ++j)
    {
        const uint32_t position = job.xStart + uint32_t(j) * job.xStep;
        const uint32_t x = position >> 16, x1 = RightIndex(x, position);
        const uint32_t fx = position & 0xFFFFu;
        const uint32_t l = Load<Bytes>(job.source + size_t(x) * Bytes), r = Load<Bytes>(job.source + size_t(x1) * Bytes);
        const uint32_t l2 = Load<Bytes>(job.source2 + size_t(x) * Bytes), r2 = Load<Bytes>(job.source2 + size_t(x1) * Bytes);
        uint32_t out = 0;
        for (int c = 0; c < usedCount; ++c)
        {
            const ChannelTransfer& t = *used[c];
            // An empty channel has right = 32, which must not reach the shifts below; its bits in
            // the output stay 0.
            if (t.right >= 32)
                continue;
            auto extract = [&t](uint32_t p) { return ((p >> t.right) << t.left) & 0xFFu; };
            // The weights add up to 65536, so the sum is at most 255 * 65536 and fits in 32 bits.
            const uint32_t top = (extract(l) * (65536u - fx) + extract(r) * fx) >> 16;
            const uint32_t bottom = (extract(l2) * (65536u - fx) + extract(r2) * fx) >> 16;
            const uint32_t v = (top * (65536u - fy) + bottom * fy) >> 16;
            // Reverses the shifts of extract. For a channel narrower than 8 bits the extracted
            // byte may include bits of the channel below, and the mask keeps those out of the
            // result.
            out |= ((v >> t.left) << t.right) & t.mask;
        }
        Store<Bytes>(job.destination + size_t(j) * Bytes, out);
    }
}

// Exact halving of a layout whose channels are whole bytes: the bilinear filter at the centre of
// each 2x2 block is the mean of the two pair means, byte by byte, so the row is computed so.
template<int Bytes>
void HalveBytesRow(const ConversionStage&, const BlitRowJob& job)
{
    const size_t step = job.xStep ? 2 * Bytes : 0; // a 1-pixel row is its own neighbour
    const size_t right = job.xStep ? Bytes : 0;
    // Sampling starts at the first pixel of both rows; xStart, yFraction and the size of xStep
    // play no part, so this function suits an exact halving only.
    const uint8_t* a = job.source;
    const uint8_t* c = job.source2;
    uint8_t* out = job.destination;
    // Each pair is rounded down before the two means are joined, as in the filter: 10, 13 over 20,
    // 21 gives 11 and 20, then 31 >> 1 = 15, where a single mean of all four would give 16.
    for (int j = 0; j < job.count; ++j, a += step, c += step, out += Bytes)
        for (int b = 0; b < Bytes; ++b)
            out[b] = uint8_t((((a[b] + a[right + b]) >> 1) + ((c[b] + c[right + b]) >> 1)) >> 1);
}

// ---- Tables of row functions

template<int SrcBytes, bool Grey, bool Scaled>
constexpr BlitRowFunction kGenericByDst[4] = {GenericConvertRow<SrcBytes, 1, Grey, Scaled>, GenericConvertRow<SrcBytes, 2, Grey, Scaled>,
                                              GenericConvertRow<SrcBytes, 3, Grey, Scaled>, GenericConvertRow<SrcBytes, 4, Grey, Scaled>};

template<bool Grey, bool Scaled>
BlitRowFunction GenericConverter(int srcBytes, int dstBytes)
{
    static const BlitRowFunction* const kBySrc[4] = {kGenericByDst<1, Grey, Scaled>, kGenericByDst<2, Grey, Scaled>,
                                                     kGenericByDst<3, Grey, Scaled>, kGenericByDst<4, Grey, Scaled>};
    // Both sizes must be 1 to 4, as they index the tables unchecked; BuildConversionStage turns
    // other sizes away first.
    return kBySrc[srcBytes - 1][dstBytes - 1];
}

template<int Src, bool Scaled>
constexpr BlitRowFunction kBuiltinByDst[kBuiltinCount] = {BuiltinConvertRow<Src, kRGB565, Scaled>, BuiltinConvertRow<Src, kBGR24, Scaled>,
                                                          BuiltinConvertRow<Src, kARGB4444, Scaled>, BuiltinConvertRow<Src, kBGRA32, Scaled>};

template<bool Scaled>
BlitRowFunction BuiltinConverter(int src, int dst)
{
    static const BlitRowFunction* const kBySrc[kBuiltinCount] = {kBuiltinByDst<kRGB565, Scaled>, kBuiltinByDst<kBGR24, Scaled>,
                                                                 kBuiltinByDst<kARGB4444, Scaled>, kBuiltinByDst<kBGRA32, Scaled>};
    // Rows are chosen by source and columns by destination, both as Builtin values; a -1 from
    // FindBuiltinLayout must not get here.
    return kBySrc[src][dst];
}

const BlitRowFunction kNearestCopy[4] = {NearestCopyRow<1>, NearestCopyRow<2>, NearestCopyRow<3>, NearestCopyRow<4>};
const BlitRowFunction kBuiltinBilinear[kBuiltinCount] = {BuiltinBilinearRow<kRGB565>, BuiltinBilinearRow<kBGR24>,
                                                         BuiltinBilinearRow<kARGB4444>, BuiltinBilinearRow<kBGRA32>};
// The first index is 1 for grey layouts, the second is bytes per pixel minus 1.
const BlitRowFunction kGenericBilinear[2][4] = {
    {GenericBilinearRow<1, false>, GenericBilinearRow<2, false>, GenericBilinearRow<3, false>, GenericBilinearRow<4, false>},
    {GenericBilinearRow<1, true>, GenericBilinearRow<2, true>, GenericBilinearRow<3, true>, GenericBilinearRow<4, true>}};

// ---- Transfers

inline int Top(uint32_t mask) { return HighestBit(mask); }

// Moves mask s so that its top bit lands on bit topTarget; the mask keeps the covered bits of d.
ChannelTransfer ShiftTransfer(uint32_t s, int topTarget, uint32_t d)
{
    // From red of BGRA32 (top bit 23) to red of RGB565 (top bit 15) n is -8, so the pixel moves
    // right by 8 and the mask is 0xF800.
    const int n = topTarget - Top(s);
    ChannelTransfer t;
    t.left = n > 0 ? uint32_t(n) : 0u;
    t.right = n < 0 ? uint32_t(-n) : 0u;
    // Only bits that exist on both sides survive. Widening 0xF800 to 0xFF0000 shifts left by 8 and
    // leaves the mask 0xF80000, so 31 becomes 248 and the low three bits stay 0.
    t.mask = d & ((s >> t.right) << t.left);
    return t;
}

// Stands for a channel that is absent: Apply answers 0 for it and GenericBilinearRow skips it.
const ChannelTransfer kEmptyTransfer = {0, 32, 0};

void BuildConvertTransfers(ConversionStage& stage, const PixelLayout& dst, const PixelLayout& src)
{
    const bool greySource = src.IsGrey();
    // A grey source feeds its single channel, held in the blue mask, to red, green and blue alike.
    const uint32_t sourceMasks[4] = {greySource ? src.blueMask : src.redMask, greySource ? src.blueMask : src.greenMask,
                                     src.blueMask, src.alphaMask};
    const uint32_t destinationMasks[4] = {dst.redMask, dst.greenMask, dst.blueMask, dst.alphaMask};
    ChannelTransfer* transfers[4] = {&stage.red, &stage.green, &stage.blue, &stage.alpha};
    for (int c = 0; c < 4; ++c)
    {
        const uint32_t s = sourceMasks[c];
        const bool toGrey = dst.IsGrey() && c < 3;
        // With a grey destination the colours are not placed in the pixel yet: they are aligned to
        // bits 0 to 7, the range Luminance takes.
        const uint32_t d = toGrey ? 0xFFu : destinationMasks[c];
        *transfers[c] = s && d ? ShiftTransfer(s, toGrey ? 7 : Top(d), d) : kEmptyTransfer;
    }
    stage.grey = kEmptyTransfer;
    if (dst.IsGrey() && dst.blueMask)
        stage.grey = ShiftTransfer(0xFFu, Top(dst.blueMask), dst.blueMask);
    // When the source has no alpha, every alpha bit of the destination is set, making the pixel
    // opaque. If the source has alpha, the alpha transfer supplies these bits and the constant
    // must be 0.
    stage.constantBits = src.alphaMask == 0 ? dst.alphaMask : 0u;
}

// The 8 bits of a channel ending at its top bit, for filtering.
ChannelTransfer FilterTransfer(uint32_t mask)
{
    if (!mask)
        return kEmptyTransfer;
    const int top = Top(mask);
    ChannelTransfer t;
    // A 10-bit channel with mask 0x3FF has top bit 9, so it moves right by 2 and its mask becomes
    // 0x3FC: the lowest two bits are not filtered and come out 0. A 4-bit mask 0x0F moves left by
    // 4 instead.
    t.right = top > 7 ? uint32_t(top - 7) : 0u;
    t.left = top < 7 ? uint32_t(7 - top) : 0u;
    t.mask = mask & (top >= 7 ? 0xFFu << (top - 7) : 0xFFu >> (7 - top));
    return t;
}

// Sets up the transfers GenericBilinearRow reads. Their shifts run from the pixel to a byte, and
// one layout serves both sides because this filter does not convert.
void BuildFilterTransfers(ConversionStage& stage, const PixelLayout& layout)
{
    const bool grey = layout.IsGrey();
    stage.red = grey ? kEmptyTransfer : FilterTransfer(layout.redMask);
    stage.green = grey ? kEmptyTransfer : FilterTransfer(layout.greenMask);
    stage.blue = grey ? kEmptyTransfer : FilterTransfer(layout.blueMask);
    stage.grey = grey ? FilterTransfer(layout.blueMask) : kEmptyTransfer;
    stage.alpha = FilterTransfer(layout.alphaMask);
}

struct BuiltinLayouts
{
    PixelLayout layouts[kBuiltinCount];
    BuiltinLayouts()
    {
        // Must list the formats in the order of the Builtin values, since FindBuiltinLayout
        // returns the array index as one of them.
        const int formats[kBuiltinCount] = {kTexFormatRGB565, kTexFormatBGR24, kTexFormatARGB4444, kTexFormatBGRA32};
        for (int i = 0; i < kBuiltinCount; ++i)
            layouts[i] = GetPixelLayoutForFormat(formats[i]);
    }
};
}

// Answers the fast halving loop, or null when averaging byte by byte would not equal averaging
// channel by channel.
BlitRowFunction GetHalvingRowFunction(const PixelLayout& layout)
{
    static const BlitRowFunction kHalve[4] = {HalveBytesRow<1>, HalveBytesRow<2>, HalveBytesRow<3>, HalveBytesRow<4>};
    const int bytes = layout.GetBytesPerPixel();
    if (!layout.IsInteger() || bytes < 1 || bytes > 4)
        return nullptr;
    // Each mask in use must be one whole, aligned byte. 0xFF0000 passes with top bit 23; 0xF800
    // ends on a byte edge but differs from 0xFF00 and fails. The remainder test comes first
    // because it ensures a top bit of at least 7, so the shift count cannot be negative.
    for (uint32_t mask : {layout.redMask, layout.greenMask, layout.blueMask, layout.alphaMask})
        if (mask && ((HighestBit(mask) + 1) % 8 != 0 || mask != (0xFFu << (HighestBit(mask) - 7))))
            return nullptr;
    return kHalve[bytes - 1];
}

// Gives the Builtin value of a layout or -1. The match is exact, so a layout that differs in a
// single mask or flag takes the generic route.
int FindBuiltinLayout(const PixelLayout& layout)
{
    // Built once, also when the first blits run on two threads at the same time.
    static const BuiltinLayouts builtins;
    for (int i = 0; i < kBuiltinCount; ++i)
        if (PixelLayoutsEqual(layout, builtins.layouts[i]))
            return i;
    return -1;
}

void BuildConversionStage(ConversionStage& stage, const PixelLayout& destination, const PixelLayout& source, int kind)
{
    // Clearing the stage leaves rowFunction null, which is what a caller finds after an early
    // return or an unknown kind.
    std::memset(&stage, 0, sizeof(stage));
    stage.kind = kind;
    stage.destination = destination;
    stage.source = source;
    // Keeps the bit count without the flags and without the part below a whole byte. More than 32
    // bits cannot be held in the uint32_t the row functions use for a pixel.
    const auto bits = [](const PixelLayout& l) { return l.bitsAndFlags & 0xFFF8u; };
    if (bits(destination) > 32 || bits(source) > 32)
        return;
    const int srcBytes = source.GetBytesPerPixel(), dstBytes = destination.GetBytesPerPixel();
    if (srcBytes < 1 || srcBytes > 4 || dstBytes < 1 || dstBytes > 4)
        return;
    const int srcBuiltin = FindBuiltinLayout(source), dstBuiltin = FindBuiltinLayout(destination);
    switch (kind)
    {
    case kBlitKindPointCopy:
        // Only the source size is looked at, so this kind relies on the destination having the
        // same layout.
        stage.rowFunction = kNearestCopy[srcBytes - 1];
        break;
    case kBlitKindConvert:
    case kBlitKindPointConvert:
    {
        const bool scaled = kind == kBlitKindPointConvert;
        // Equal layouts are left to the generic route on purpose of the result: the specialised
        // BGRA32 writer sets alpha to 255 for any source but ARGB4444, whereas the transfers carry
        // the source alpha over.
        if (srcBuiltin >= 0 && dstBuiltin >= 0 && srcBuiltin != dstBuiltin)
        {
            stage.rowFunction = scaled ? BuiltinConverter<true>(srcBuiltin, dstBuiltin) : BuiltinConverter<false>(srcBuiltin, dstBuiltin);
            break;
        }
        BuildConvertTransfers(stage, destination, source);
        const bool grey = destination.IsGrey();
        // The vector loop handles neither scaling nor luminance, so it is chosen only for unscaled
        // 4-byte pairs with a destination that is not grey.
        if (scaled)
            stage.rowFunction = grey ? GenericConverter<true, true>(srcBytes, dstBytes) : GenericConverter<false, true>(srcBytes, dstBytes);
        else if (!grey && srcBytes == 4 && dstBytes == 4)
            stage.rowFunction = ConvertRow4To4;
        else
            stage.rowFunction = grey ? GenericConverter<true, false>(srcBytes, dstBytes) : GenericConverter<false, false>(srcBytes, dstBytes);
        break;
    }
    case kBlitKindBilinearCopy:
        // Built-in layouts have their shifts compiled in and need no transfers; the stage's
        // transfers stay zero for them.
        if (srcBuiltin >= 0)
        {
            stage.rowFunction = kBuiltinBilinear[srcBuiltin];
            break;
        }
        BuildFilterTransfers(stage, source);
        stage.rowFunction = kGenericBilinear[source.IsGrey() ? 1 : 0][srcBytes - 1];
        break;
    default:
        break;
    }
}

namespace
{
template<int Bytes>
void FillPixels(uint8_t* row, int count, uint32_t value, uint32_t keep)
{
    // Bits set in keep survive from the old pixel and value is merged in, so the two should not
    // overlap. With keep 0xFF000000 and value 0x00332211, an old pixel 0x80FFFFFF becomes
    // 0x80332211.
    for (int i = 0; i < count; ++i, row += Bytes)
        Store<Bytes>(row, value | (Load<Bytes>(row) & keep));
}
}

// Both value and keep are given in the pixel's own integer form, not as separate channels. A pixel
// size outside 1 to 4 leaves the row untouched.
void FillRow(uint8_t* row, int bytesPerPixel, int count, uint32_t value, uint32_t keep)
{
    switch (bytesPerPixel)
    {
    case 1: FillPixels<1>(row, count, value, keep); break;
    case 2: FillPixels<2>(row, count, value, keep); break;
    case 3: FillPixels<3>(row, count, value, keep); break;
    case 4: FillPixels<4>(row, count, value, keep); break;
    default: break;
    }
}

void ExchangeRows(uint8_t* a, uint8_t* b, int unitBytes, int count)
{
    // Ruling out a negative count here matters because the conversion to size_t below would turn
    // it into a huge length.
    if (unitBytes < 1 || unitBytes > 4 || count <= 0)
        return;
    // Whole units are exchanged byte by byte: the result is the same for every unit size.
    uint8_t buffer[256];
    size_t left = size_t(count) * size_t(unitBytes);
    while (left)
    {
        // 100 units of 4 bytes go as 256 and then 144 bytes. A cut may fall inside a 3-byte unit,
        // which does no harm because both rows are cut at the same place. The rows must not
        // overlap, as memcpy requires.
        const size_t n = left < sizeof(buffer) ? left : sizeof(buffer);
        std::memcpy(buffer, a, n);
        std::memcpy(a, b, n);
        std::memcpy(b, buffer, n);
        a += n;
        b += n;
        left -= n;
    }
}
