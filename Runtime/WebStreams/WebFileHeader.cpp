#include "WebStreams/WebFileHeader.h"

#include <algorithm>
#include <cstring>

bool ReadNulTerminatedString(const uint8_t*& cursor, const uint8_t* end, std::string& text)
{
    if (cursor >= end)
        return false;
    const void* terminator = std::memchr(cursor, 0, size_t(end - cursor));
    if (terminator == nullptr)
        return false;
    const uint8_t* last = static_cast<const uint8_t*>(terminator);
    text.assign(reinterpret_cast<const char*>(cursor), size_t(last - cursor));
    cursor = last + 1;
    return true;
}

bool ReadBigEndianUInt32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value)
{
    if (cursor >= end || end - cursor < 4)
        return false;
    value = (uint32_t(cursor[0]) << 24) | (uint32_t(cursor[1]) << 16) | (uint32_t(cursor[2]) << 8) | uint32_t(cursor[3]);
    cursor += 4;
    return true;
}

namespace
{
// Fields 1 to 8; false when one does not end before `end`. The level count is left to the caller.
bool ReadFixedFields(WebFileHeader& header, uint32_t& levelCount, const uint8_t*& cursor, const uint8_t* end)
{
    return ReadBigEndianUInt32(cursor, end, header.formatVersion) && ReadNulTerminatedString(cursor, end, header.textA) &&
           ReadNulTerminatedString(cursor, end, header.textB) && ReadBigEndianUInt32(cursor, end, header.reservedSize) &&
           ReadBigEndianUInt32(cursor, end, header.headerSize) && ReadBigEndianUInt32(cursor, end, header.levelsBeforeReady) &&
           ReadBigEndianUInt32(cursor, end, levelCount);
}

bool ReadSignature(WebFileHeader& header, const uint8_t*& cursor, const uint8_t* end, bool& known)
{
    std::string signature;
    if (!ReadNulTerminatedString(cursor, end, signature))
        return false;
    known = signature == "OrbelWeb" || signature == "OrbelRaw";
    header.compressed = signature == "OrbelWeb";
    return true;
}
}

bool ParseUncompressedBundleHeader(WebFileHeader& header, uint32_t& directorySize, const uint8_t* begin, const uint8_t* end)
{
    header.complete = false;
    if (end - begin < kUncompressedBundleFixedHeaderSize)
        return false;
    const uint8_t* fixedEnd = begin + kUncompressedBundleFixedHeaderSize;
    const uint8_t* cursor = begin;
    bool known = false;
    uint32_t levelCount = 0;
    if (!ReadSignature(header, cursor, fixedEnd, known) || !known || header.compressed ||
        !ReadFixedFields(header, levelCount, cursor, fixedEnd) || cursor != fixedEnd ||
        header.headerSize < kUncompressedBundleMinimumHeaderSize || header.levelsBeforeReady > levelCount)
        return false;
    // The table and the skipped word must lie inside the bytes given.
    if ((uint64_t(levelCount) * 8 + 8) > uint64_t(end - cursor))
        return false;
    cursor += uint64_t(levelCount) * 8 + 4;
    header.levels.clear();
    header.completeFileSize = 0;
    if (!ReadBigEndianUInt32(cursor, end, directorySize))
        return false;
    header.complete = true;
    return true;
}

namespace
{
// Whether the bytes so far can still begin "OrbelWeb" or "OrbelRaw" with its NUL. Bytes that
// cannot are decided at once, so a long download that is no web file (a page has no NUL) is not
// searched for a terminator again with every chunk that arrives.
bool CanBeginSignature(const uint8_t* begin, const uint8_t* end)
{
    static const char* const kSignatures[] = {"OrbelWeb", "OrbelRaw"};
    const size_t length = std::min<size_t>(size_t(end - begin), sizeof("OrbelWeb"));
    for (const char* signature : kSignatures)
        if (std::memcmp(begin, signature, length) == 0)
            return true;
    return false;
}
} // namespace

int ParseWebFileHeader(WebFileHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header.complete = false;
    if (begin >= end)
        return kWebFileNeedsMoreBytes;
    if (!CanBeginSignature(begin, end))
        return kWebFileInvalid;
    const uint8_t* cursor = begin;
    bool known = false;
    if (!ReadSignature(header, cursor, end, known))
        return kWebFileNeedsMoreBytes;
    if (!known)
        return kWebFileInvalid;

    uint32_t levelCount = 0;
    // A headerSize beyond the bytes given asks for more, even with every field present.
    if (!ReadFixedFields(header, levelCount, cursor, end) || uint64_t(header.headerSize) > uint64_t(end - begin))
        return kWebFileNeedsMoreBytes;
    if (header.levelsBeforeReady > levelCount)
        return kWebFileInvalid;
    // The table is sized only when all its bytes are there: a count beyond them asks for more.
    if (uint64_t(levelCount) * 8 > uint64_t(end - cursor))
        return kWebFileNeedsMoreBytes;
    header.levels.assign(levelCount, WebFileLevel{0, 0});
    for (WebFileLevel& level : header.levels)
    {
        ReadBigEndianUInt32(cursor, end, level.streamEnd);
        ReadBigEndianUInt32(cursor, end, level.dataEnd);
    }

    header.completeFileSize = 0;
    if (header.formatVersion >= 2)
    {
        if (!ReadBigEndianUInt32(cursor, end, header.completeFileSize))
            return kWebFileNeedsMoreBytes;
        // A file shorter than its own header cannot be: its data area would have a negative size.
        if (header.completeFileSize < header.headerSize)
            return kWebFileInvalid;
        uint32_t directorySize = 0;
        if (header.formatVersion >= 3 && !ReadBigEndianUInt32(cursor, end, directorySize))
            return kWebFileNeedsMoreBytes;
    }
    header.complete = true;
    return kWebFileHeaderComplete;
}
