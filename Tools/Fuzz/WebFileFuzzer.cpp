// Fuzz target for the web-file readers: the header parser, the uncompressed-bundle header
// parser and, over the data area of a raw file, the directory reader in both modes. Any input
// must end in a parse result or a stream error, never in a fault; what is listed lies inside
// what the stream holds.
#include "WebStreams/FileStream.h"
#include "WebStreams/WebFileHeader.h"

#include "Foundation/Logging/LogAssert.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace
{
int Silent(int, const char*, va_list)
{
    return 0;
}

void CheckListed(FileStream& stream)
{
    for (const StreamFileEntry& file : stream.GetFiles())
        if (file.start > file.end || file.end > stream.GetProcessedSize())
            __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Quiet = (SetConsoleHook(Silent), true);
    (void)s_Quiet;
    WebFileHeader header;
    const int result = ParseWebFileHeader(header, data, data + size);
    if (result == kWebFileHeaderComplete)
    {
        if (!header.complete || header.levelsBeforeReady > header.levels.size() || header.headerSize > size)
            __builtin_trap();
        // The directory reader over the data area as a raw stream holds it, fed in two pieces
        // (the second one after a probe, as the loader's frames would).
        const uint8_t* area = data + header.headerSize;
        const size_t length = size - header.headerSize;
        UncompressedFileStream stream;
        stream.SetExpectedSize(uint32_t(length));
        stream.Write(area, length / 2);
        stream.ReadDirectoryFromBlocks(true);
        CheckListed(stream);
        stream.Write(area + length / 2, length - length / 2);
        stream.ReadDirectoryFromBlocks(false);
        CheckListed(stream);
        stream.Finish();
    }
    else if (result != kWebFileNeedsMoreBytes && result != kWebFileInvalid)
        __builtin_trap();

    WebFileHeader bundle;
    uint32_t directorySize = 0;
    if (ParseUncompressedBundleHeader(bundle, directorySize, data, data + size) && bundle.headerSize < kUncompressedBundleMinimumHeaderSize)
        __builtin_trap();
    return 0;
}
