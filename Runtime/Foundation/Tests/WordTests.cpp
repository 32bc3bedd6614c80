#include "Foundation/Utilities/Hash.h"
#include "Foundation/Utilities/Word.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

TEST(Word, VersionNumbersPackAndOrder)
{
    // Versions the engine writes keep their packing.
    EXPECT_EQ(0x04530002u, VersionStringToNumber("4.5.3p2"));
    EXPECT_EQ(0x04528001u, VersionStringToNumber("4.5.2f1"));
    EXPECT_EQ(0x04508000u, VersionStringToNumber("4.5"));
    EXPECT_EQ(0u, VersionStringToNumber(""));

    // Each list is in ascending order.
    const std::vector<std::vector<const char*>> ascending = {
        {"4.5", "4.5.2f1", "4.5.3p2"},
        {"4.5.3p1", "4.5.3d1", "4.5.3a1", "4.5.3b1", "4.5.3f1"},
        {"4.5.3p2", "4.5.3p9", "4.5.3p10", "4.5.3p123"},
        {"4.9", "4.10", "4.15"},
        {"4.5.9f1", "4.5.10f1"},
        {"4.9.9", "4.10.0"},
        {"9.9", "10.0", "12.1"},
        {"3.5.7f6", "4.0.0a1", "4.0.0f1", "4.5.3p2", "5.0"},
    };
    for (const auto& list : ascending)
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_LT(VersionStringToNumber(list[i - 1]), VersionStringToNumber(list[i])) << list[i - 1] << " < " << list[i];

    EXPECT_EQ(VersionStringToNumber("4.5.3f1"), VersionStringToNumber("4.5.3r1"));
    EXPECT_EQ(VersionStringToNumber("4.5.3F1"), VersionStringToNumber("4.5.3f1"));
    EXPECT_EQ(VersionStringToNumber("4.5"), VersionStringToNumber("4.5."));
}

TEST(Word, ComparisonsAndConcatenation)
{
    EXPECT_LT(StrICmp("ABC", "abd"), 0);
    EXPECT_EQ(0, StrICmp("ABC", "abc"));
    EXPECT_GT(StrICmp("abc", "AB"), 0);
    EXPECT_LT(StrCmp("ABC", "abc"), 0);
    EXPECT_EQ(0, StrCmp("abc", "abc"));
    EXPECT_TRUE(StartsWithPrefix("BuildPlayer-level0", "BuildPlayer-"));
    EXPECT_FALSE(StartsWithPrefix("CAB", "CAB-"));
    EXPECT_EQ("ab", StringConcat("a", "b"));
    EXPECT_EQ("level1", StringConcat(std::string("level"), "1"));
}

TEST(Word, NumbersAndFormatting)
{
    int consumed = 0;
    EXPECT_FLOAT_EQ(-12.5f, SimpleStringToFloat("-12.5x", &consumed));
    EXPECT_EQ(5, consumed);
    EXPECT_FLOAT_EQ(0.25f, SimpleStringToFloat("+.25", nullptr));
    EXPECT_FLOAT_EQ(3.0f, SimpleStringToFloat("3.", &consumed));
    EXPECT_EQ(2, consumed);
    EXPECT_FLOAT_EQ(1.0f, SimpleStringToFloat("1e5", &consumed));
    EXPECT_EQ(1, consumed);
    EXPECT_EQ(-42, ParseIntFromString("-42abc"));
    EXPECT_EQ("-7", FormatIntToString(-7));

    std::string longText(20000, 'a');
    EXPECT_EQ(10239u, FormatString("%s", longText.c_str()).size());
    EXPECT_EQ("level 3 of 9", FormatString("level %d of %d", 3, 9));
    TempString temp = FormatTempString("%s-%02d", "cab", 7);
    EXPECT_STREQ("cab-07", temp.c_str());
}

TEST(Word, HexText)
{
    unsigned char bytes[2] = {0, 0};
    HexStringToBytes("1A2b", 2, bytes);
    EXPECT_EQ(0x1A, bytes[0]);
    EXPECT_EQ(0x2B, bytes[1]);
    const unsigned char edge[2] = {0x00, 0xFF};
    EXPECT_EQ("00ff", BytesToHexString(edge, 2));
    char out[4];
    BytesToHex(edge, 2, out);
    EXPECT_EQ(0, std::memcmp(out, "00ff", 4));
}

TEST(Word, HashesCoverEveryByteAndTheSeed)
{
    const char text[] = "OrbelEngine.Transform::INTERNAL_get_position";
    const size_t length = sizeof(text) - 1;
    // Every prefix length exercises a different tail; all must differ, and unaligned input
    // must hash like aligned input.
    std::vector<uint32_t> seen32;
    std::vector<uint64_t> seen64;
    for (size_t n = 0; n <= 9; ++n)
    {
        seen32.push_back(MurmurHash2A(text, n, 0));
        seen64.push_back(MurmurHash64A(text, n, 0));
    }
    for (size_t i = 0; i < seen32.size(); ++i)
        for (size_t j = i + 1; j < seen32.size(); ++j)
        {
            EXPECT_NE(seen32[i], seen32[j]);
            EXPECT_NE(seen64[i], seen64[j]);
        }
    char shifted[64];
    std::memcpy(shifted + 1, text, length);
    EXPECT_EQ(MurmurHash2A(text, length, 9), MurmurHash2A(shifted + 1, length, 9));
    EXPECT_EQ(MurmurHash64A(text, length, 9), MurmurHash64A(shifted + 1, length, 9));
    EXPECT_NE(MurmurHash2A(text, length, 0), MurmurHash2A(text, length, 1));
    EXPECT_NE(MurmurHash64A(text, length, 0), MurmurHash64A(text, length, 1));
}

TEST(Word, MurmurHash2MatchesThePublishedAlgorithm)
{
    // Expected values computed with an independent implementation of the published
    // algorithm; the lengths cover every tail.
    struct Case
    {
        const char* text;
        uint32_t seed;
        uint32_t hash;
    };
    const Case cases[] = {
        {"", 0, 0x0u},
        {"a", 0x9747b28c, 0xa2d0b27cu},
        {"ab", 0x9747b28c, 0x12d8262au},
        {"abc", 0x9747b28c, 0x1c94221bu},
        {"abcd", 0x9747b28c, 0xb11ab5f4u},
        {"Hello, world!", 0x9747b28c, 0xbeba9b12u},
        {"The quick brown fox jumps over the lazy dog", 0x9747b28c, 0x1d84d036u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MurmurHash2(c.text, std::strlen(c.text), c.seed), c.hash) << c.text;
}

TEST(Word, AddressesLoseTheirUserAndPasswordOnly)
{
    const struct
    {
        const char* url;
        const char* shown;
    } cases[] = {
        {"http://rider:secret@host:8080/a/b.bundle?x=1#f", "http://host:8080/a/b.bundle?x=1#f"},
        {"https://rider@host/", "https://host/"},
        {"http://a:b@c@host/p", "http://host/p"},          // the last '@' ends the user part
        {"http://host/p?mail=a@b", "http://host/p?mail=a@b"}, // an '@' past the host stays
        {"http://host/p", "http://host/p"},
        {"file:///tmp/a@b", "file:///tmp/a@b"},
        {"level2.bundle", "level2.bundle"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlWithoutCredentials(c.url), c.shown) << c.url;
}
