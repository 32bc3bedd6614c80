/*
 * Builds a web file in memory: a header with a table of levels, then a data area made of a
 * directory and the members' bytes, stored raw or as one LZMA stream. WriteWebFile first lays out
 * the area, then works out where each level ends in it, and passes those ends to the compressor as
 * marks to learn the matching positions in the stream. The header is written last, with its size
 * words patched once its length is known. Numbers in the header and directory are big-endian.
 */
#include "WebFileWriter/WebFileWriter.h"

#include <lzma.h>

#include <algorithm>
#include <cstdio>

namespace
{
// The highest byte goes first: 0x01020304 is stored as 01 02 03 04. The shift is signed so that
// the loop can end by going below zero.
void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// End of the unpacked bytes of each level: the directory, then its members.
std::vector<size_t> LevelDataEnds(const std::vector<WebFileMember>& members, const std::vector<size_t>& counts)
{
    // Each count runs from the first member and is not added to the previous level's. With a
    // 60-byte directory and members of 10, 20 and 30 bytes, counts 1 and 3 give ends 70 and 120.
    std::vector<size_t> ends;
    for (size_t count : counts)
    {
        size_t end = WebFileDirectorySize(members);
        for (size_t i = 0; i < count && i < members.size(); ++i)
            end += members[i].bytes.size();
        ends.push_back(end);
    }
    return ends;
}
} // namespace

uint32_t WebFileDirectorySize(const std::vector<WebFileMember>& members)
{
    // Has to match what BuildWebFileDataArea writes: a count word, then for each member its name,
    // a NUL and two words. A single member "a.bin" gives 4 + 5 + 1 + 8 = 18, which is also its
    // offset.
    size_t size = 4;
    for (const WebFileMember& m : members)
        size += m.name.size() + 1 + 8;
    return uint32_t(size);
}

std::vector<uint8_t> BuildWebFileDataArea(const std::vector<WebFileMember>& members, std::optional<uint32_t> directoryCount)
{
    std::vector<uint8_t> out;
    // An override changes only the stored count; the entries and bytes of all members still
    // follow.
    PutWord(out, directoryCount.value_or(uint32_t(members.size())));
    // Offsets count from the start of the unpacked area, so the first member begins right after
    // the directory.
    uint32_t offset = WebFileDirectorySize(members);
    for (const WebFileMember& m : members)
    {
        PutString(out, m.name);
        PutWord(out, offset);
        PutWord(out, uint32_t(m.bytes.size()));
        offset += uint32_t(m.bytes.size());
    }
    for (const WebFileMember& m : members)
        out.insert(out.end(), m.bytes.begin(), m.bytes.end());
    return out;
}

std::vector<uint8_t> CompressLzmaAlone(const std::vector<uint8_t>& data, uint32_t dictionarySize, const std::vector<size_t>& marks,
                                       std::vector<uint32_t>* sizeAfter)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 1);
    // Set after the preset, which fills in a dictionary size of its own.
    options.dict_size = dictionarySize;
    lzma_stream stream = LZMA_STREAM_INIT;
    std::vector<uint8_t> out;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return out;
    out.resize(data.size() + data.size() / 2 + 1024);
    stream.next_out = out.data();
    stream.avail_out = out.size();
    size_t fed = 0;
    for (size_t mark : marks)
    {
        // Holds the mark between what was already fed and the end of the data, so the subtraction
        // below cannot wrap. Marks 50 and 30 feed 50 bytes, then none.
        mark = std::min(std::max(mark, fed), data.size());
        stream.next_in = data.data() + fed;
        stream.avail_in = mark - fed;
        while (stream.avail_in > 0 && lzma_code(&stream, LZMA_RUN) == LZMA_OK)
        {
        }
        fed = mark;
        if (sizeAfter)
            sizeAfter->push_back(uint32_t(stream.total_out));
    }
    // Feeds what lies past the last mark. The call is needed even with no input left, because it
    // ends the stream; any result but LZMA_STREAM_END gives an empty vector.
    stream.next_in = data.data() + fed;
    stream.avail_in = data.size() - fed;
    const lzma_ret finished = lzma_code(&stream, LZMA_FINISH);
    out.resize(finished == LZMA_STREAM_END ? size_t(stream.total_out) : 0);
    lzma_end(&stream);
    // The header's size field holds the unpacked size (the encoder writes "unknown").
    for (int i = 0; i < 8 && out.size() >= 13; ++i)
        out[5 + size_t(i)] = uint8_t(i < 4 ? data.size() >> (8 * i) : 0);
    return out;
}

std::vector<uint8_t> WriteWebFile(const std::vector<WebFileMember>& members, const WebFileWriterOptions& options)
{
    const std::vector<uint8_t> area = BuildWebFileDataArea(members, options.directoryCount);
    std::vector<size_t> counts = options.levelMemberCounts;
    // Without given counts there is one level that holds all members.
    if (counts.empty())
        counts.push_back(members.size());
    const std::vector<size_t> dataEnds = LevelDataEnds(members, counts);
    std::vector<uint32_t> streamEnds;
    std::vector<uint8_t> stored;
    if (options.compressed)
    {
        stored = CompressLzmaAlone(area, options.lzmaDictionarySize, dataEnds, &streamEnds);
        // The last level needs the whole stream.
        if (!streamEnds.empty() && dataEnds.back() == area.size())
            streamEnds.back() = uint32_t(stored.size());
    }
    else
    {
        stored = area;
        for (size_t end : dataEnds)
            streamEnds.push_back(uint32_t(end));
    }

    std::vector<uint8_t> header;
    PutString(header, options.signature.value_or(options.compressed ? "OrbelWeb" : "OrbelRaw"));
    PutWord(header, options.formatVersion);
    PutString(header, options.textA);
    PutString(header, options.textB);
    PutWord(header, options.reservedSize);
    // The header's own size is known only after the level table and the version-dependent words,
    // so a zero keeps its place.
    const size_t headerSizeAt = header.size();
    PutWord(header, 0);
    PutWord(header, options.levelsBeforeReady.value_or(uint32_t(counts.size())));
    PutWord(header, uint32_t(counts.size()));
    for (size_t i = 0; i < counts.size(); ++i)
    {
        PutWord(header, streamEnds[i]);
        PutWord(header, uint32_t(dataEnds[i]));
    }
    // Zero stands for "no such word", which works because the signature comes first and no later
    // field can start at 0.
    size_t completeSizeAt = 0;
    if (options.formatVersion >= 2)
    {
        completeSizeAt = header.size();
        PutWord(header, 0);
    }
    if (options.formatVersion >= 3)
        PutWord(header, WebFileDirectorySize(members));
    const uint32_t headerSize = options.headerSize.value_or(uint32_t(header.size()));
    // Uses the real header length, even when the stored header size is overridden: 80 header bytes
    // and 1000 stored bytes give 1080.
    const uint32_t completeSize = options.completeFileSize.value_or(uint32_t(header.size() + stored.size()));
    auto patch = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            header[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
    };
    patch(headerSizeAt, headerSize);
    if (completeSizeAt)
        patch(completeSizeAt, completeSize);

    std::vector<uint8_t> file = header;
    file.insert(file.end(), stored.begin(), stored.end());
    // Cutting comes after the sizes are patched in, so the header still states the full length.
    if (file.size() > options.truncateTo)
        file.resize(options.truncateTo);
    return file;
}

std::vector<uint8_t> WriteUncompressedBundleFile(const std::vector<WebFileMember>& members, const WebFileWriterOptions& options)
{
    WebFileWriterOptions raw = options;
    // Also selects the raw default signature; a signature set in the options is kept.
    raw.compressed = false;
    // Readers in place take the directory word after the level table whatever the version says.
    raw.formatVersion = std::max<uint32_t>(options.formatVersion, 3);
    return WriteWebFile(members, raw);
}

bool WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close stands first so that it runs even after a short write, and its result counts
    // because buffered bytes may only reach the disk then.
    return std::fclose(file) == 0 && written;
}
