#pragma once
// The web file: the container of downloads and asset bundles. A big-endian header (signature,
// format version, two ignored texts, sizes and the level table) is followed by the data area,
// one LZMA stream ("OrbelWeb") or stored plain ("OrbelRaw"). Only read here, never written.
#include <cstdint>
#include <string>
#include <vector>

struct WebFileLevel
{
    uint32_t streamEnd; // data-area bytes as stored that must have been processed
    uint32_t dataEnd;   // unpacked data-area bytes the level needs
};

struct WebFileHeader
{
    uint32_t formatVersion = 0;
    std::string textA;
    std::string textB;
    uint32_t reservedSize = 0;
    uint32_t headerSize = 0;
    uint32_t completeFileSize = 0; // 0 below format version 2
    uint32_t levelsBeforeReady = 0;
    std::vector<WebFileLevel> levels;
    bool complete = false;   // the parse ran to the end
    bool compressed = false; // signature "OrbelWeb"
};

enum WebFileParseResult
{
    kWebFileHeaderComplete = 0,
    kWebFileNeedsMoreBytes = 1,
    kWebFileInvalid = 2, // not a web file, levelsBeforeReady above levelCount, or (from format
                         // version 2) completeFileSize below headerSize
};

// Parses the header from the bytes that have arrived; call again with more while it answers
// kWebFileNeedsMoreBytes. Reports nothing itself. The level table is sized only once its bytes
// are all present, so a hostile levelCount costs nothing.
int ParseWebFileHeader(WebFileHeader& header, const uint8_t* begin, const uint8_t* end);

// The field readers: each answers true and moves the cursor past the field, or false and leaves
// the cursor where it was when the field does not end before `end`. A string ends at its 0 byte
// (kept out of the text).
bool ReadNulTerminatedString(const uint8_t*& cursor, const uint8_t* end, std::string& text);
bool ReadBigEndianUInt32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value);

// Uncompressed asset-bundle files on disk are raw web files read in place: fields 1 to 8 fill
// exactly the first 43 bytes, the level table starts at offset 43, the word after it is skipped
// and the next one is the directory's size, whatever the format version says; headerSize is at
// least 47. The directory starts at file offset headerSize, and its member offsets count from
// there. False (header incomplete) when the bytes do not follow these rules or run short.
enum
{
    kUncompressedBundleFixedHeaderSize = 43,
    kUncompressedBundleMinimumHeaderSize = 47,
};
bool ParseUncompressedBundleHeader(WebFileHeader& header, uint32_t& directorySize, const uint8_t* begin, const uint8_t* end);
