/*
 * Converts between UTF-8 and UTF-16 and checks UTF-8 for well-formedness. Decoding and validation
 * share the same two helpers: TrailingBytes gives a sequence's length from its lead byte, and
 * IsWellFormed then checks its bytes. The buffer and array functions are layers over
 * DecodeUTF8ToUTF16Units, which reports through its result and the advanced pointers how far it
 * got. The opposite direction cannot fail, because unpaired surrogates are replaced.
 */
#include "Foundation/Utilities/UTF8.h"

#include "Foundation/Utilities/dynamic_array.h"

namespace
{
// Trailing bytes after each lead byte: 0 for 0x00-0xBF, 1 for 0xC0-0xDF, 2 for 0xE0-0xEF,
// 3 for 0xF0-0xF7, 4 for 0xF8-0xFB, 5 for 0xFC-0xFF.
int TrailingBytes(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// What the six-bit accumulation of a sequence with t trailing bytes adds beyond the code point.
const uint32_t kOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};

// The caller must first make sure that all trailing bytes lie inside the source, since they are
// read here without a bounds check.
bool IsWellFormed(const uint8_t* sequence, int trailing)
{
    const uint8_t lead = sequence[0];
    for (int i = 1; i <= trailing; ++i)
        if (sequence[i] < 0x80 || sequence[i] > 0xBF)
            return false;
    if (trailing >= 1)
    {
        const uint8_t first = sequence[1];
        // These second-byte limits reject overlong forms (after E0 and F0), surrogates (after ED)
        // and values above U+10FFFF (after F4).
        if ((lead == 0xE0 && first < 0xA0) || (lead == 0xED && first > 0x9F) || (lead == 0xF0 && first < 0x90) ||
            (lead == 0xF4 && first > 0x8F))
            return false;
    }
    // Rejects stray continuation bytes 80 to BF, the leads C0 and C1, which could only start
    // overlong forms, and leads above F4.
    return !(lead >= 0x80 && lead <= 0xC1) && lead <= 0xF4;
}
}

UTF8ConversionResult DecodeUTF8ToUTF16Units(const uint8_t** source, const uint8_t* sourceEnd, uint16_t** target,
                                            uint16_t* targetEnd, bool lenient)
{
    const uint8_t* in = *source;
    uint16_t* out = *target;
    UTF8ConversionResult result = kUTF8ConversionDone;
    while (in < sourceEnd)
    {
        // Runs of ASCII, the common case, are copied without the sequence checks.
        if (*in < 0x80)
        {
            if (out >= targetEnd)
            {
                result = kUTF8TargetExhausted;
                break;
            }
            *out++ = *in++;
            continue;
        }
        const int trailing = TrailingBytes(*in);
        // A sequence needs trailing + 1 bytes: E2 82 at the end has trailing 2 with 2 bytes left,
        // so it is exhausted. This must come before IsWellFormed, which reads those bytes.
        if (trailing >= sourceEnd - in)
        {
            result = kUTF8SourceExhausted;
            break;
        }
        if (trailing > 3 || !IsWellFormed(in, trailing))
        {
            result = kUTF8SourceIllFormed;
            break;
        }
        uint32_t codePoint = 0;
        for (int i = 0; i <= trailing; ++i)
        {
            codePoint += in[i];
            if (i < trailing)
                codePoint <<= 6;
        }
        // The loop adds whole bytes, marker bits included, and the offset removes the markers in
        // one go. C3 A9 accumulates to 0x3169, and minus 0x3080 that is U+00E9.
        codePoint -= kOffsets[trailing];

        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (surrogate || codePoint > 0x10FFFF)
        {
            if (!lenient)
            {
                result = kUTF8SourceIllFormed;
                break;
            }
            codePoint = 0xFFFD;
        }
        if (codePoint <= 0xFFFF)
        {
            if (out >= targetEnd)
            {
                result = kUTF8TargetExhausted;
                break;
            }
            *out++ = uint16_t(codePoint);
        }
        else
        {
            // Both units must fit, so a surrogate pair is never split at the end of the target.
            if (targetEnd - out < 2)
            {
                result = kUTF8TargetExhausted;
                break;
            }
            // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten bits DE00.
            codePoint -= 0x10000;
            *out++ = uint16_t(0xD800 + (codePoint >> 10));
            *out++ = uint16_t(0xDC00 + (codePoint & 0x3FF));
        }
        in += trailing + 1;
    }
    *source = in;
    *target = out;
    return result;
}

bool UTF8ToUTF16Buffer(const char* bytes, size_t count, uint16_t* output, size_t* unitCount)
{
    const uint8_t* in = reinterpret_cast<const uint8_t*>(bytes);
    uint16_t* out = output;
    // The target cannot run out: a sequence yields no more units than it has bytes, at most two
    // units for four bytes.
    const UTF8ConversionResult result = DecodeUTF8ToUTF16Units(&in, in + count, &out, output + count, true);
    // Units before the bad sequence have already been written to output; only the count is reset.
    if (result == kUTF8SourceIllFormed)
    {
        *unitCount = 0;
        return false;
    }
    *unitCount = size_t(out - output);
    return true;
}

bool UTF8ToUTF16Array(const std::string& text, dynamic_array<uint16_t>& units)
{
    // Sized for the worst case of one unit per byte, then cut to what was written, which leaves
    // the array empty on failure.
    units.resize_uninitialized(uint32_t(text.size()));
    size_t written = 0;
    const bool ok = UTF8ToUTF16Buffer(text.data(), text.size(), units.data(), &written);
    units.resize_uninitialized(uint32_t(written));
    return ok;
}

bool IsValidUTF8(const char* bytes, size_t count)
{
    const uint8_t* in = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* end = in + count;
    while (in < end)
    {
        if (*in < 0x80)
        {
            ++in;
            continue;
        }
        const int trailing = TrailingBytes(*in);
        // The length test comes first so that IsWellFormed does not read past the end.
        if (trailing >= end - in || trailing > 3 || !IsWellFormed(in, trailing))
            return false;
        in += trailing + 1;
    }
    return true;
}

void AppendUTF16AsUTF8(const uint16_t* units, size_t count, std::string& text)
{
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t c = units[i];
        // The low half is consumed by the increment inside the expression. D83D DE00 gives 0x10000
        // + 0xF400 + 0x200 = U+1F600. The bound on i + 1 makes a high surrogate in last place
        // count as unpaired.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80)
            text.push_back(char(c));
        else if (c < 0x800)
        {
            text.push_back(char(0xC0 | (c >> 6)));
            text.push_back(char(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            // The replacement character U+FFFD takes this path and becomes EF BF BD.
            text.push_back(char(0xE0 | (c >> 12)));
            text.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(char(0x80 | (c & 0x3F)));
        }
        else
        {
            // Reached only by joined pairs; U+1F600 becomes F0 9F 98 80.
            text.push_back(char(0xF0 | (c >> 18)));
            text.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            text.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}
