#pragma once
// Writes web files (the container of downloads and asset bundles) for tests and the data
// builder: "OrbelWeb" files whose data area is one LZMA stream (13-byte header), "OrbelRaw"
// files stored plain, and uncompressed bundle files (raw files with a 43-byte fixed header), from
// named members such as serialized files. Options write deliberately faulty forms.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WebFileMember
{
    std::string name;
    std::vector<uint8_t> bytes;
};

struct WebFileWriterOptions
{
    bool compressed = true;
    uint32_t formatVersion = 3;
    // Together 14 bytes with their terminators, as uncompressed bundle files need.
    std::string textA = "3.5.0";
    std::string textB = "4.5.3p2";
    uint32_t reservedSize = 0;
    // Level i holds the first levelMemberCounts[i] members (counts do not decrease); empty: one
    // level with every member.
    std::vector<size_t> levelMemberCounts;
    std::optional<uint32_t> levelsBeforeReady; // default: every level
    uint32_t lzmaDictionarySize = 1u << 20;
    // Faults: stored values in place of the right ones, a different signature, bytes cut off.
    std::optional<std::string> signature;
    std::optional<uint32_t> headerSize;
    std::optional<uint32_t> completeFileSize;
    std::optional<uint32_t> directoryCount;
    size_t truncateTo = SIZE_MAX;
};

// The unpacked data area: a big-endian directory (count, then name, offset, size per member),
// then the members' bytes in directory order.
std::vector<uint8_t> BuildWebFileDataArea(const std::vector<WebFileMember>& members,
                                          std::optional<uint32_t> directoryCount = std::nullopt);
// The byte length of that directory.
uint32_t WebFileDirectorySize(const std::vector<WebFileMember>& members);

// The bytes as one LZMA stream in the 13-byte stand-alone form (5 property bytes, the unpacked
// size as 64-bit little-endian, the data). When `sizeAfter` is given, sizeAfter[i] receives how
// many stream bytes were written once the first marks[i] input bytes had gone in (never more
// than the stream needs for them: a lower bound of what a reader must have processed).
std::vector<uint8_t> CompressLzmaAlone(const std::vector<uint8_t>& data, uint32_t dictionarySize,
                                       const std::vector<size_t>& marks = {}, std::vector<uint32_t>* sizeAfter = nullptr);

std::vector<uint8_t> WriteWebFile(const std::vector<WebFileMember>& members, const WebFileWriterOptions& options = {});
// A raw web file as stored on disk for in-place reading: the options' compressed flag is ignored.
std::vector<uint8_t> WriteUncompressedBundleFile(const std::vector<WebFileMember>& members,
                                                 const WebFileWriterOptions& options = {});
bool WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes);
