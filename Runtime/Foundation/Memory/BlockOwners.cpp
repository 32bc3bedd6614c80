#include "Foundation/Memory/BlockOwners.h"

#include "Foundation/Memory/OwnershipMap.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int kCodes = 255; // code 0 is none
enum CodeState : uint8_t
{
    kCodeFree = 0,
    kCodeTaken,
    kCodeRetired
};
// Read by every free without a lock: an allocator is listed before its first block is marked
// and unlisted after its last mark is cleared (or its code retired).
constinit std::atomic<BaseAllocator*> s_Owners[kCodes] = {};
constinit std::atomic<uint8_t> s_States[kCodes] = {};
} // namespace

uint8_t BlockOwners::Register(BaseAllocator* allocator)
{
    for (int code = 1; code < kCodes; ++code)
    {
        uint8_t expected = kCodeFree;
        if (s_States[code].compare_exchange_strong(expected, kCodeTaken, std::memory_order_acq_rel))
        {
            s_Owners[code].store(allocator, std::memory_order_release);
            return uint8_t(code);
        }
    }
    std::fprintf(stderr, "Could not register an allocator: all %d block owner codes are in use\n", kCodes - 1);
    std::abort();
}

void BlockOwners::Release(uint8_t code, bool blocksLeft)
{
    if (code == 0)
        return;
    s_Owners[code].store(nullptr, std::memory_order_release);
    s_States[code].store(blocksLeft ? kCodeRetired : kCodeFree, std::memory_order_release);
}

void BlockOwners::MarkFailed(const void* p)
{
    std::fprintf(stderr, "Could not mark the owner of block %p: out of memory\n", p);
    std::abort();
}

BaseAllocator* BlockOwners::OwnerOf(const void* p)
{
    const uint8_t code = BlockOwnerMap().Get(p);
    return code ? s_Owners[code].load(std::memory_order_acquire) : nullptr;
}
