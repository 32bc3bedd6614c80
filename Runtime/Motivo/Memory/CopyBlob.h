#pragma once

// Copying a record tree as one position-independent image: the root is laid out by the blob
// writer (every record reached through an offset pointer behind it, each at its alignment) into
// a temporary array, and the image is copied into memory of the destination allocator. No
// fix-up pass follows: every link is relative. Include only where a tree is copied.
#include "Motivo/Memory/Allocator.h"

#include "Serialization/Blob/BlobWriter.h"

#include <cstring>

namespace motivo
{
namespace memory
{
// The copy's root in the allocator's memory, or null when it gives none; length (optional)
// receives the image's byte length.
template<class T> T* CopyBlob(T& root, Allocator& allocator, size_t* length = nullptr)
{
    dynamic_array<uint8_t> image(kMemDynamicArray);
    BlobWriter writer(image);
    writer.Transfer(root, "Base");
    void* target = allocator.Allocate(image.size(), 16);
    if (!target)
        return nullptr;
    std::memcpy(target, image.data(), image.size());
    if (length)
        *length = image.size();
    return static_cast<T*>(target);
}
} // namespace memory
} // namespace motivo
