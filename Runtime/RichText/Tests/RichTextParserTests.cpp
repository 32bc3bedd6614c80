/*
 * Checks the rich-text parser from outside, through the records it returns for literal texts.
 * Parse hands a string to ParseRichTextFormat with a fresh list, and a table of cases compares
 * start, length, flags, colour, size and material of each record. Separate tests cover the
 * attributes of image quads, appending to a list that already holds records, and ValidateNesting
 * on records built by hand. Flags are written as hex literals: the kind bits, plus 0x8000 on a
 * closing record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RichText/RichTextParser.h"
#include "RichText/TextFormatChange.h"

namespace
{
// The list starts empty, so the result comes from this text alone. An empty result has two causes
// that look alike here: no tag was recognised, or the tags failed the nesting check and the list
// was cleared.
std::vector<TextFormatChange> Parse(const std::u16string& text, float scale = 1.0f)
{
    std::vector<TextFormatChange> changes;
    ParseRichTextFormat(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), changes, scale);
    return changes;
}

// One expected record; a negative length or size is not checked.
struct ExpectedChange
{
    // Start and length count UTF-16 units, brackets included: a bold tag at the start is 0 and 3,
    // and after four letters its closing tag is 7 and 4.
    int start, length, flags;
    ColorRGBA32 color;
    int size;
    int material;
};

struct MarkupCase
{
    const char* name;
    std::u16string text;
    float scale;
    std::vector<ExpectedChange> expected;
};

// White is both the default of m_Color and ParseColor's fallback, so it is expected for records
// without a colour as well as for unreadable colour values.
const ColorRGBA32 kWhite{255, 255, 255, 255};
} // namespace

TEST(RichTextParser, MarkupCases)
{
    // Sizes are floor(scale * value + 0.5): 20 at 1.5 gives floor(30.5) = 30, and 3 gives
    // floor(5.0) = 5. A three-digit colour doubles each digit, so F80 becomes FF8800, that is 255,
    // 136, 0. In the cut-off quad the text has 14 units and the tag starts at 2, so its length
    // stops at 13 - 2 + 1 = 12.
    const std::vector<MarkupCase> cases = {
        {"tag names ignore case", u"<B>bold</b>", 1, {{0, 3, 0x01, kWhite, 0, 0}, {7, 4, 0x8001, kWhite, 0, 0}}},
        {"italic", u"<i>x</i>", 1, {{0, 3, 0x02, kWhite, 0, 0}, {4, 4, 0x8002, kWhite, 0, 0}}},
        {"three digits double", u"<color=#F80>a</color>", 1,
         {{0, 12, 0x04, {255, 136, 0, 255}, 0, 0}, {13, 8, 0x8004, kWhite, 0, 0}}},
        {"four digits double with alpha", u"<color=#f80c>a</color>", 1,
         {{0, 13, 0x04, {255, 136, 0, 204}, 0, 0}, {14, 8, 0x8004, kWhite, 0, 0}}},
        {"eight digits carry alpha", u"<color=#ff000080>a</color>", 1,
         {{0, 17, 0x04, {255, 0, 0, 128}, 0, 0}, {18, 8, 0x8004, kWhite, 0, 0}}},
        {"five digits give white", u"<color=#ff000>a</color>", 1, {{0, 14, 0x04, kWhite, 0, 0}, {15, 8, 0x8004, kWhite, 0, 0}}},
        {"non-hex digits give white", u"<color=#gg0000>a</color>", 1, {{0, 15, 0x04, kWhite, 0, 0}, {16, 8, 0x8004, kWhite, 0, 0}}},
        {"quoted name", u"<color='red'>a</color>", 1, {{0, 13, 0x04, {255, 0, 0, 255}, 0, 0}, {14, 8, 0x8004, kWhite, 0, 0}}},
        {"name ignores case", u"<color=LightBlue>a</color>", 1,
         {{0, 17, 0x04, {173, 216, 230, 255}, 0, 0}, {18, 8, 0x8004, kWhite, 0, 0}}},
        {"two quotes are too short to strip", u"<color=''>a</color>", 1, {{0, 10, 0x04, kWhite, 0, 0}, {11, 8, 0x8004, kWhite, 0, 0}}},
        {"unknown name gives white", u"<color=chartreuse>a</color>", 1, {{0, 18, 0x04, kWhite, 0, 0}, {19, 8, 0x8004, kWhite, 0, 0}}},
        {"size is scaled and rounded", u"<size=20>a</size>", 1.5f, {{0, 9, 0x08, kWhite, 30, 0}, {10, 7, 0x8008, kWhite, 0, 0}}},
        {"size rounds half up", u"<size=3>a</size>", 1.5f, {{0, 8, 0x08, kWhite, 5, 0}, {9, 7, 0x8008, kWhite, 0, 0}}},
        {"non-numeric size reads 0", u"<size=big>a</size>", 1, {{0, 10, 0x08, kWhite, 0, 0}, {11, 7, 0x8008, kWhite, 0, 0}}},
        {"long size saturates", u"<size=99999999999999999999>a</size>", 1,
         {{0, 27, 0x08, kWhite, 2147483647, 0}, {28, 7, 0x8008, kWhite, 0, 0}}},
        {"long negative material saturates", u"<material=-99999999999999999999>a</material>", 1,
         {{0, 32, 0x10, kWhite, 0, -2147483647 - 1}, {33, 11, 0x8010, kWhite, 0, 0}}},
        {"material with leading space and sign", u"<material= +7>a</material>", 1,
         {{0, 14, 0x10, kWhite, 0, 7}, {15, 11, 0x8010, kWhite, 0, 0}}},
        {"nested b in color", u"<color=red><b>a</b></color>", 1,
         {{0, 11, 0x04, {255, 0, 0, 255}, 0, 0}, {11, 3, 0x01, kWhite, 0, 0}, {15, 4, 0x8001, kWhite, 0, 0}, {19, 8, 0x8004, kWhite, 0, 0}}},
        {"closing tag with a space is text, so the colour stays open", u"<color=red>a</color >", 1, {}},
        {"unclosed b", u"<b>bold", 1, {}},
        {"closing without opening", u"a</i>", 1, {}},
        {"crossed tags", u"<b><i>a</b></i>", 1, {}},
        {"lone x tag", u"<x=1>a", 1, {}},
        {"less-than and space is text", u"a < b", 1, {}},
        {"unknown tag is text", u"<u>a</u>", 1, {}},
        {"name at the very end is no tag", u"a<b", 1, {}},
        {"closing tag takes no value", u"<b>a</b=1>", 1, {}},
        {"quad self-closes", u"<quad material=2>", 1, {{0, 17, 0x30, kWhite, 0, 2}, {0, 0, 0x8030, kWhite, 0, 2}}},
        {"quad cut off by the end stays inside the text", u"ab<quad size=5", 1, {{2, 12, 0x28, kWhite, 5, 0}, {2, 0, 0x8028, kWhite, 5, 0}}},
    };
    for (const MarkupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<TextFormatChange> changes = Parse(c.text, c.scale);
        // The loop below indexes both lists with one counter, so a count mismatch must end the
        // test here; the remaining rows are then not run.
        ASSERT_EQ(c.expected.size(), changes.size());
        for (size_t i = 0; i < changes.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.expected[i].start, changes[i].m_StartIndex);
            EXPECT_EQ(c.expected[i].length, changes[i].m_Length);
            EXPECT_EQ(c.expected[i].flags, changes[i].m_Flags);
            EXPECT_EQ(c.expected[i].color, changes[i].m_Color);
            EXPECT_EQ(c.expected[i].size, changes[i].m_Size);
            EXPECT_EQ(c.expected[i].material, changes[i].m_Material);
            EXPECT_EQ(0, changes[i].m_Reserved);
            // No record may reach past the text; the cut-off quad meets the limit exactly, with 2
            // + 12 = 14.
            EXPECT_LE(changes[i].m_StartIndex + changes[i].m_Length, int(c.text.size()));
        }
    }
}

TEST(RichTextParser, QuadReadsItsAttributes)
{
    const auto changes = Parse(u"<quad size=16 x=0.5 width=0.5>");
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(0x28, changes[0].m_Flags);
    EXPECT_EQ(16, changes[0].m_Size);
    EXPECT_EQ(30, changes[0].m_Length);
    EXPECT_EQ(0.5f, changes[0].m_ImageRect.x);
    EXPECT_EQ(0.0f, changes[0].m_ImageRect.y);
    EXPECT_EQ(0.5f, changes[0].m_ImageRect.width);
    EXPECT_EQ(1.0f, changes[0].m_ImageRect.height);
    // The closing record is a copy of the opening one with kClosing added and length 0, so its
    // kind bits match and the pair passes the nesting check.
    EXPECT_EQ(0x8028, changes[1].m_Flags);
    EXPECT_EQ(0, changes[1].m_Length);

    // Colours stop at the space; a value that is no number keeps the default; "y" and "height"
    // come after the names that begin the same way.
    const auto more = Parse(u"<quad color=#00ff00 y=abc height=0.25 b=1>");
    ASSERT_EQ(2u, more.size());
    // The b attribute adds no bit: the parser steps over it, leaving kImage with kColor.
    EXPECT_EQ(0x24, more[0].m_Flags);
    EXPECT_EQ((ColorRGBA32{0, 255, 0, 255}), more[0].m_Color);
    EXPECT_EQ(0.0f, more[0].m_ImageRect.y);
    EXPECT_EQ(0.25f, more[0].m_ImageRect.height);
}

TEST(RichTextParser, NestingErrorDropsOnlyTheStringsChanges)
{
    // A valid text appended after an earlier one keeps both; an invalid one empties the list.
    std::vector<TextFormatChange> changes;
    const std::u16string first = u"<b>a</b>";
    ParseRichTextFormat(reinterpret_cast<const uint16_t*>(first.data()), int(first.size()), changes, 1);
    ParseRichTextFormat(reinterpret_cast<const uint16_t*>(first.data()), int(first.size()), changes, 1);
    EXPECT_EQ(4u, changes.size());
    ParseRichTextFormat(nullptr, 5, changes, 1);
    EXPECT_EQ(4u, changes.size()) << "no text adds nothing";
    const std::u16string bad = u"<i>";
    ParseRichTextFormat(reinterpret_cast<const uint16_t*>(bad.data()), int(bad.size()), changes, 1);
    // Nesting is checked over the whole list, so the one unclosed italic record also drops the
    // four valid records before it.
    EXPECT_TRUE(changes.empty());
}

TEST(RichTextParser, NestingRulesCompareAllKindBits)
{
    std::vector<TextFormatChange> records(2);
    records[0].m_Flags = TextFormatChange::kImage | TextFormatChange::kSize;
    // Closing bits 0x20 differ from the open 0x28, so sharing kImage is not enough; the kind bits
    // must be equal.
    records[1].m_Flags = TextFormatChange::kClosing | TextFormatChange::kImage;
    EXPECT_FALSE(ValidateNesting(records)) << "a closing record with other bits";
    records[1].m_Flags |= TextFormatChange::kSize;
    EXPECT_TRUE(ValidateNesting(records));
    EXPECT_TRUE(ValidateNesting({}));
}
