#pragma once

#include "Foundation/Memory/AddressSanitizer.h"

#include <cstddef>
#include <cstdint>

// The word in front of every block of the header-based heaps: (size << 1) | padded. When padded,
// the word before the header holds the padding length, so the raw block starts at
// p - header - padding. Words are pointer-sized on this host.
namespace AllocationHeader
{
constexpr size_t kHeaderSize = sizeof(size_t);
// Estimated bookkeeping per live block: the header and the C library's own.
constexpr size_t kBlockOverhead = kHeaderSize + 15;

// Alignments below 16 are served as 16.
inline int NormalizeAlignment(int alignment) { return alignment < 16 ? 16 : alignment; }

// Sizes beyond this cannot be described by a header word (and would overflow the raw size).
constexpr size_t kMaxRequest = (size_t(0) - 1) >> 2;
inline bool TooLarge(size_t size, int alignment) { return size > kMaxRequest - size_t(alignment); }

// Raw bytes a block of size with alignment needs so that any padding fits.
inline size_t RawSize(size_t size, int alignment)
{
    return size + size_t(alignment) + kHeaderSize - 1;
}

inline size_t PaddingFor(const void* raw, int alignment)
{
    return (size_t(0) - reinterpret_cast<uintptr_t>(raw) - kHeaderSize) & (size_t(alignment) - 1);
}

inline size_t* HeaderWord(const void* p)
{
    return reinterpret_cast<size_t*>(const_cast<char*>(static_cast<const char*>(p)) - kHeaderSize);
}

inline size_t SizeOf(const void* p) { return *HeaderWord(p) >> 1; }

inline size_t PaddingOf(const void* p)
{
    return (*HeaderWord(p) & 1) ? HeaderWord(p)[-1] : 0;
}

inline char* RawOf(const void* p)
{
    return reinterpret_cast<char*>(HeaderWord(p)) - PaddingOf(p);
}

// Writes padding and header into the raw block; returns the user pointer.
inline void* Write(void* raw, size_t size, size_t padding)
{
    char* header = static_cast<char*>(raw) + padding;
    if (padding)
        reinterpret_cast<size_t*>(header)[-1] = padding;
    *reinterpret_cast<size_t*>(header) = (size << 1) | (padding ? 1 : 0);
    return header + kHeaderSize;
}

// Sanitizer builds mark the slack behind the payload as unaddressable so that overruns are caught.
#if ORBEL_ADDRESS_SANITIZER
void PoisonTail(const void* p, size_t size, const void* rawEnd);
void Unpoison(const void* raw, size_t rawSize);
#else
inline void PoisonTail(const void*, size_t, const void*) {}
inline void Unpoison(const void*, size_t) {}
#endif
} // namespace AllocationHeader
