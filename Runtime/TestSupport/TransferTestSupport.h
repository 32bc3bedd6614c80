#pragma once
// Round trips of one value through the binary transfer kinds, for tests of stored forms.
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <vector>

// The bytes the binary writer produces for value, transferred under name.
template<class T> std::vector<uint8_t> WriteTransferBytes(T& value, uint32_t options = 0, const char* name = "Base")
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(options);
    transfer.GetWriter().InitWrite(cache);
    transfer.Transfer(value, name);
    transfer.GetWriter().CompleteWriting();
    return bytes;
}

// Reads value from bytes; answers the reader's end position.
template<class T> size_t ReadTransferBytes(const std::vector<uint8_t>& bytes, T& value, uint32_t options = 0, const char* name = "Base")
{
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(options);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    transfer.Transfer(value, name);
    return transfer.GetReader().End();
}
