#include "Foundation/Utilities/UTF8.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<uint16_t> Units(const std::u16string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}
}

TEST(UTF8, ConversionCases)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool ok;
        std::vector<uint16_t> units;
        bool truncated = false; // expected units, from the compiler's own UTF-16 literals
    } cases[] = {
        {"empty", "", true, {}},
        {"ASCII and a four-byte code point", "A\xF0\x9F\x98\x80", true, {0x0041, 0xD83D, 0xDE00}},
        {"mixed two- and three-byte text", "Gr\xC3\xBC\xC3\x9F" "e, \xE4\xB8\x96\xE7\x95\x8C", true, Units(u"Grüße, 世界")},
        {"highest code point", "\xF4\x8F\xBF\xBF", true, Units(u"\U0010FFFF")},
        {"a surrogate written as UTF-8", "x\xED\xA0\x80", false, {}},
        {"truncated last sequence is dropped", "ab\xE2\x82", true, {'a', 'b'}, true},
        {"overlong two-byte form", "\xC0\x80", false, {}},
        {"overlong three-byte form", "\xE0\x80\x80", false, {}},
        {"C1 lead", "\xC1\xBF", false, {}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, {}},
        {"F5 lead with its bytes", "\xF5\x80\x80\x80", false, {}},
        {"F5 lead near the end is incomplete", "z\xF5\x80", true, {'z'}, true},
        {"five-byte lead with its bytes", "\xF8\x88\x80\x80\x80", false, {}},
        {"C0 lead alone at the end is incomplete", "q\xC0", true, {'q'}, true},
        {"stray trailing byte", "a\x80" "b", false, {}},
        {"lead without its trailing byte", "\xC3" "a", false, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint16_t> output(c.bytes.size() + 1, 0xEEEE);
        size_t count = 99;
        EXPECT_EQ(c.ok, UTF8ToUTF16Buffer(c.bytes.data(), c.bytes.size(), output.data(), &count)) << c.what;
        output.resize(count);
        EXPECT_EQ(c.units, output) << c.what;

        // A truncated tail converts, but the text is not valid UTF-8.
        EXPECT_EQ(c.ok && !c.truncated, IsValidUTF8(c.bytes.data(), c.bytes.size())) << c.what;

        dynamic_array<uint16_t> array;
        EXPECT_EQ(c.ok, UTF8ToUTF16Array(c.bytes, array)) << c.what;
        EXPECT_EQ(c.units, std::vector<uint16_t>(array.begin(), array.end())) << c.what;
    }
}

TEST(UTF8, DecodingStopsBeforeWhatItCannotConvertAndSaysWhy)
{
    const std::string text = "A\xF0\x9F\x98\x80" "B";
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* end = begin + text.size();

    // Room for 'A' and one unit: the surrogate pair does not fit and stays unconverted.
    uint16_t small[2];
    const uint8_t* in = begin;
    uint16_t* out = small;
    EXPECT_EQ(kUTF8TargetExhausted, DecodeUTF8ToUTF16Units(&in, end, &out, small + 2, false));
    EXPECT_EQ(1, in - begin);
    EXPECT_EQ(1, out - small);

    // The source ends inside the four-byte sequence.
    uint16_t units[8];
    in = begin;
    out = units;
    EXPECT_EQ(kUTF8SourceExhausted, DecodeUTF8ToUTF16Units(&in, begin + 4, &out, units + 8, false));
    EXPECT_EQ(1, in - begin);

    in = begin;
    out = units;
    EXPECT_EQ(kUTF8ConversionDone, DecodeUTF8ToUTF16Units(&in, end, &out, units + 8, false));
    EXPECT_EQ(end, in);
    EXPECT_EQ(4, out - units);
}

// Units to UTF-8: expected bytes from the compiler's own UTF-8 literals; a surrogate without its
// other half is U+FFFD (EF BF BD) wherever it stands, and NULs are kept.
TEST(UTF8, UnitsToUTF8ReplaceLoneSurrogates)
{
    struct Case
    {
        const char* what;
        std::vector<uint16_t> units;
        std::string bytes;
    } cases[] = {
        {"empty", {}, ""},
        {"every length of sequence", Units(u"A\u00e9\u4e16\U0001F600"), "A\xC3\xA9\xE4\xB8\x96\xF0\x9F\x98\x80"},
        {"highest code point", Units(u"\U0010FFFF"), "\xF4\x8F\xBF\xBF"},
        {"a NUL is kept", {'a', 0, 'b'}, std::string("a\0b", 3)},
        {"lone high surrogate at the end", {'x', 0xD800}, "x\xEF\xBF\xBD"},
        {"lone high surrogate before a letter", {0xD83D, 'y'}, "\xEF\xBF\xBDy"},
        {"lone low surrogate", {'a', 0xDE00, 'b'}, "a\xEF\xBF\xBD" "b"},
        {"two high surrogates, then a pair", {0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"a pair in the wrong order", {0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
    {
        std::string text = "<";
        AppendUTF16AsUTF8(c.units.data(), c.units.size(), text);
        EXPECT_EQ("<" + c.bytes, text) << c.what;
    }
}
