#pragma once

// Inside the audio kit: where a sound's bytes come from and the decoders that turn them into
// float frames. The decoder libraries' headers stay in AudioKitDecoders.cpp.
#include "Audio/AudioKit.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

namespace AudioKit
{
void* KitAlloc(size_t size, uint32_t type);
void* KitRealloc(void* pointer, size_t size, uint32_t type);
void KitFree(void* pointer, uint32_t type);

// Objects of the kit live in memory from the callbacks too.
template<class T, class... Args> T* KitNew(uint32_t type, Args&&... args)
{
    void* memory = KitAlloc(sizeof(T), type);
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}
template<class T> void KitDelete(T* object, uint32_t type)
{
    if (!object)
        return;
    object->~T();
    KitFree(object, type);
}

// A seekable run of bytes: memory, a region of a file, or the caller's file callbacks.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Bytes read (0 at the end); a source whose bytes have not arrived yet sets notReady.
    virtual size_t Read(void* destination, size_t size) = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    virtual uint64_t Size() const = 0;
    bool notReady = false;
};

// The bytes stay the caller's unless owned.
ByteSource* CreateMemorySource(const void* data, size_t size, bool copy);
// A region of a file; size 0 reaches to the end. Null with the result when it cannot be opened.
ByteSource* CreateFileSource(const std::string& path, uint64_t offset, uint64_t size, Result& result);
ByteSource* CreateCallbackSource(const char* name, const CreateSoundExInfo& info, Result& result);
void DestroySource(ByteSource* source);

// Float frames, interleaved, from the start of a sound.
class Decoder
{
public:
    virtual ~Decoder() = default;
    // Frames read; fewer than asked at the end (0 when done), or while the source is not ready.
    virtual int64_t Read(float* destination, int64_t frames) = 0;
    virtual bool SeekFrame(int64_t frame) = 0;
    bool NotReady() const { return source != nullptr && source->notReady; }

    int soundType = kTypeUnknown;
    int format = kFormatPCM16;
    int channels = 0;
    int rate = 0;
    int64_t lengthFrames = -1; // -1: not known
    ByteSource* source = nullptr; // owned
};

// Opens the decoder for the bytes (taking the source over) by the suggested type, else by what
// the bytes look like. Null with kErrFormat for bytes no decoder reads.
Decoder* OpenDecoder(ByteSource* source, int suggestedType, bool raw, const CreateSoundExInfo* info, Result& result);
void DestroyDecoder(Decoder* decoder);

int BitsOfFormat(int format);
} // namespace AudioKit
