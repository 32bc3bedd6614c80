#include "WebStreams/WebFileHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A header's bytes written field by field, big-endian.
struct HeaderBytes
{
    std::vector<uint8_t> bytes;
    HeaderBytes& Text(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return *this;
    }
    HeaderBytes& Word(uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8_t(value >> shift));
        return *this;
    }
};

// A header of the given version with the level table, its headerSize its own length (plus pad).
std::vector<uint8_t> Header(const char* signature, uint32_t version, uint32_t ready, const std::vector<WebFileLevel>& levels,
                            uint32_t completeFileSize = 1000, uint32_t pad = 0)
{
    HeaderBytes h;
    h.Text(signature).Word(version).Text("5.x.x").Text("4.5.3p2").Word(7);
    const size_t headerSizeAt = h.bytes.size();
    h.Word(0).Word(ready).Word(uint32_t(levels.size()));
    for (const WebFileLevel& level : levels)
        h.Word(level.streamEnd).Word(level.dataEnd);
    if (version >= 2)
        h.Word(completeFileSize);
    if (version >= 3)
        h.Word(0x1234);
    h.bytes.resize(h.bytes.size() + pad, 0xEE);
    const uint32_t size = uint32_t(h.bytes.size());
    for (int i = 0; i < 4; ++i)
        h.bytes[headerSizeAt + size_t(i)] = uint8_t(size >> (24 - 8 * i));
    return h.bytes;
}

int Parse(WebFileHeader& header, const std::vector<uint8_t>& bytes, size_t length)
{
    return ParseWebFileHeader(header, bytes.data(), bytes.data() + length);
}
}

TEST(WebFileHeader, FieldsOfEachVersion)
{
    const std::vector<WebFileLevel> levels = {{100, 400}, {180, 900}};
    for (uint32_t version : {1u, 2u, 3u})
    {
        const std::vector<uint8_t> bytes = Header(version == 1 ? "OrbelRaw" : "OrbelWeb", version, 1, levels, 500, 6);
        WebFileHeader header;
        ASSERT_EQ(kWebFileHeaderComplete, Parse(header, bytes, bytes.size())) << version;
        EXPECT_TRUE(header.complete);
        EXPECT_EQ(version != 1, header.compressed);
        EXPECT_EQ(version, header.formatVersion);
        EXPECT_EQ("5.x.x", header.textA);
        EXPECT_EQ("4.5.3p2", header.textB);
        EXPECT_EQ(7u, header.reservedSize);
        EXPECT_EQ(bytes.size(), header.headerSize);
        EXPECT_EQ(1u, header.levelsBeforeReady);
        ASSERT_EQ(2u, header.levels.size());
        EXPECT_EQ(180u, header.levels[1].streamEnd);
        EXPECT_EQ(900u, header.levels[1].dataEnd);
        EXPECT_EQ(version >= 2 ? 500u : 0u, header.completeFileSize) << version;
    }
    // No levels at all parse, with an empty table.
    const std::vector<uint8_t> empty = Header("OrbelRaw", 2, 0, {});
    WebFileHeader header;
    header.levels = {{1, 2}};
    EXPECT_EQ(kWebFileHeaderComplete, Parse(header, empty, empty.size()));
    EXPECT_TRUE(header.levels.empty());
}

TEST(WebFileHeader, EveryShortPrefixAsksForMoreAndNeverCompletes)
{
    // Truncated anywhere (in a string, a word or the level table, or short of headerSize with
    // every field present): more bytes, and the header is never marked complete.
    const std::vector<uint8_t> bytes = Header("OrbelWeb", 3, 2, {{10, 20}, {30, 40}, {50, 60}}, 900, 5);
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        WebFileHeader header;
        EXPECT_EQ(kWebFileNeedsMoreBytes, Parse(header, bytes, length)) << length;
        EXPECT_FALSE(header.complete) << length;
    }
}

TEST(WebFileHeader, InvalidHeaders)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t length;
    };
    HeaderBytes other;
    other.Text("OrbelZip");
    HeaderBytes hugeCount;
    hugeCount.Text("OrbelRaw").Word(1).Text("").Text("").Word(0).Word(0).Word(0).Word(0x40000000u);
    const std::vector<uint8_t> tooManyReady = Header("OrbelWeb", 2, 3, {{1, 1}, {2, 2}});
    const std::vector<uint8_t> shortFile = Header("OrbelRaw", 2, 1, {{1, 1}}, 10);
    const Case cases[] = {
        {"another signature, however few bytes follow", other.bytes, other.bytes.size()},
        {"levelsBeforeReady above levelCount", tooManyReady, tooManyReady.size()},
        {"completeFileSize below headerSize", shortFile, shortFile.size()},
    };
    for (const Case& c : cases)
    {
        WebFileHeader header;
        EXPECT_EQ(kWebFileInvalid, Parse(header, c.bytes, c.length)) << c.what;
        EXPECT_FALSE(header.complete) << c.what;
    }
    // A level count beyond the bytes present asks for more before anything is sized.
    WebFileHeader header;
    EXPECT_EQ(kWebFileNeedsMoreBytes, Parse(header, hugeCount.bytes, hugeCount.bytes.size()));
    EXPECT_TRUE(header.levels.empty());
    // Bytes that cannot begin a signature are decided at once, with no terminator in sight; a
    // prefix of one asks for more.
    const std::string page(100000, 'w');
    const std::vector<uint8_t> pageBytes(page.begin(), page.end());
    EXPECT_EQ(kWebFileInvalid, Parse(header, pageBytes, pageBytes.size()));
    const std::vector<uint8_t> orbel = {'O', 'r', 'b', 'e', 'l'};
    EXPECT_EQ(kWebFileNeedsMoreBytes, Parse(header, orbel, orbel.size()));
    const std::vector<uint8_t> longer = {'O', 'r', 'b', 'e', 'l', 'W', 'e', 'b', 'X'};
    EXPECT_EQ(kWebFileInvalid, Parse(header, longer, longer.size()));
    // Only the signature: more bytes.
    HeaderBytes signatureOnly;
    signatureOnly.Text("OrbelRaw");
    EXPECT_EQ(kWebFileNeedsMoreBytes, Parse(header, signatureOnly.bytes, signatureOnly.bytes.size()));
}

TEST(WebFileHeader, FieldReadersLeaveTheCursorOnFailure)
{
    const uint8_t bytes[] = {'a', 'b', 0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    const uint8_t* cursor = bytes;
    std::string text;
    uint32_t value = 0;
    EXPECT_FALSE(ReadNulTerminatedString(cursor, bytes + 2, text));
    EXPECT_EQ(bytes, cursor);
    EXPECT_TRUE(ReadNulTerminatedString(cursor, bytes + 3, text));
    EXPECT_EQ("ab", text);
    EXPECT_EQ(bytes + 3, cursor);
    EXPECT_FALSE(ReadBigEndianUInt32(cursor, bytes + 6, value));
    EXPECT_EQ(bytes + 3, cursor);
    EXPECT_TRUE(ReadBigEndianUInt32(cursor, bytes + 9, value));
    EXPECT_EQ(0x01020304u, value);
    EXPECT_FALSE(ReadBigEndianUInt32(cursor, bytes + 9, value));
    EXPECT_FALSE(ReadNulTerminatedString(cursor, bytes + 9, text));
    EXPECT_EQ(bytes + 7, cursor);
}

TEST(WebFileHeader, UncompressedBundleHeadersKeepTheFixedLayout)
{
    // { texts, signature, headerSize, version, levels, parses }: a five- and a seven-character
    // text put the level count's end at byte 43; the directory size follows the table and one
    // skipped word, whatever the version.
    struct Case
    {
        const char* textA;
        const char* textB;
        const char* signature;
        uint32_t headerSize, version, levels;
        bool parses;
    };
    const Case cases[] = {
        {"5.x.x", "4.5.3p2", "OrbelRaw", 200, 1, 2, true},
        {"5.x.x", "4.5.3p2", "OrbelRaw", 47, 3, 0, true},
        {"abcdef", "4.5.3p", "OrbelRaw", 60, 3, 1, true},  // 14 bytes together either way
        {"5.x", "4.5.3p2", "OrbelRaw", 200, 3, 1, false},  // fields end before byte 43
        {"5.x.x", "4.5.3p2x", "OrbelRaw", 200, 3, 1, false}, // past it
        {"5.x.x", "4.5.3p2", "OrbelRaw", 46, 3, 1, false},
        {"5.x.x", "4.5.3p2", "OrbelWeb", 200, 3, 1, false},
    };
    for (const Case& c : cases)
    {
        HeaderBytes h;
        h.Text(c.signature).Word(c.version).Text(c.textA).Text(c.textB).Word(0).Word(c.headerSize).Word(0).Word(c.levels);
        for (uint32_t i = 0; i < c.levels; ++i)
            h.Word(i).Word(i);
        h.Word(999).Word(0x5678);
        WebFileHeader header;
        uint32_t directorySize = 0;
        const bool parsed = ParseUncompressedBundleHeader(header, directorySize, h.bytes.data(), h.bytes.data() + h.bytes.size());
        EXPECT_EQ(c.parses, parsed) << c.textA << "/" << c.textB << " " << c.headerSize;
        if (c.parses)
        {
            EXPECT_EQ(0x5678u, directorySize);
            EXPECT_EQ(c.headerSize, header.headerSize);
            EXPECT_TRUE(header.complete);
            // Short of the directory size: not parsed.
            EXPECT_FALSE(ParseUncompressedBundleHeader(header, directorySize, h.bytes.data(), h.bytes.data() + h.bytes.size() - 1));
        }
    }
}
