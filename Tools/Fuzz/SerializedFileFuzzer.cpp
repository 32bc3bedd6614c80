// Fuzz target for the serialized-file header and metadata parser: the input is one whole
// file, served from memory blocks as downloaded data would be.
#include "Foundation/Logging/LogAssert.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include <cstdarg>
#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        SetConsoleHook([](int, const char*, va_list) { return 0; });
        return true;
    }();
    (void)quiet;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> pointers;
    // Each block holds exactly its share, so a read past the data is seen by the sanitizer.
    for (size_t start = 0; start < size; start += kMemoryBlockSize)
        blocks.emplace_back(data + start, data + std::min<size_t>(size, start + kMemoryBlockSize));
    for (auto& block : blocks)
        pointers.push_back(block.data());
    SerializedDataFile file;
    if (file.InitializeMemoryBlocks(pointers.empty() ? nullptr : pointers.data(), size, 0, 0))
    {
        for (const SerializedObjectEntry& entry : file.GetObjects())
            (void)file.IsAvailable(entry.localID);
        (void)file.HighestLocalID();
        (void)file.GetExternalRefs().size();
    }
    return 0;
}
