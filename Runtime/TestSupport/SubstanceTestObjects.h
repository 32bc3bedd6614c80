#pragma once

// Objects of the procedural-texture classes for tests: made from code, or read from the bytes
// our writer stored.

#include "ObjectModel/ClassRegistry.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <cstdint>
#include <vector>

template<class T>
T& Make()
{
    return *CreateObjectFromCode<T>(kDidCopyOrCreate, kMemBaseObject);
}

template<class T>
T& ReadObject(const std::vector<uint8_t>& bytes)
{
    T& object = *static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    object.TransferRead(transfer);
    return object;
}
