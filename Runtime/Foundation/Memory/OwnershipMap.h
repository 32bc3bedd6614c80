#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// One mark per 16-byte granule of the address space, in a radix tree over the full 64-bit
// address: five levels of tables on address bits 63-13, then leaves of 512 one-byte marks that
// cover an 8 KB span. A mark is 0 (none) or a value of the map's user: the process-wide map of
// the engine's heaps (BlockOwnerMap) stores in it the code of the allocator that owns the block
// whose user pointer lies in the granule. Tables come zeroed from the C library on first need
// and are linked with a compare-and-swap. A mark is a byte of its own, so Set and Clear are plain
// stores: no locked read-modify-write, which would wait for every store still pending before it
// (the fresh block's header among them), and threads marking neighbouring granules cannot lose
// each other's marks. Set, Clear and Test need no lock.
//
// A map that reclaims leaves gives a leaf back when its last mark is cleared; its owner then
// locks around every call. A map that keeps its leaves (the allocators' map) is safe to use from
// any number of threads at once; upper tables always stay.
// A leaf: one byte per 16-byte granule of an 8 KB span, then the count of set marks (kept only by
// maps that reclaim leaves).
struct OwnershipLeaf
{
    std::atomic<uint8_t> marks[512];
    size_t count;
};

// The leaves the calling thread used last in maps that keep their leaves, one per slot of a
// small table indexed by the low bits of the 8 KB span: a mark in a span used lately (a heap's
// working set of up to 2 MB of consecutive addresses) needs no walk.
struct OwnershipLeafHint
{
    uint64_t serial;
    uintptr_t span;
    OwnershipLeaf* leaf;
};
constexpr size_t kOwnershipHintSlots = 256;
extern constinit thread_local OwnershipLeafHint t_OwnershipLeafHints[kOwnershipHintSlots];

class OwnershipMap
{
public:
    explicit OwnershipMap(bool reclaimLeaves = true);
    // A map with a fixed serial, for a map built before any code runs (the process-wide one).
    constexpr OwnershipMap(bool reclaimLeaves, uint64_t serial) : m_ReclaimLeaves(reclaimLeaves), m_Serial(serial) {}
    ~OwnershipMap();
    OwnershipMap(const OwnershipMap&) = delete;
    OwnershipMap& operator=(const OwnershipMap&) = delete;

    // Sets the granule's mark to value (not 0). False when a table could not be had (the mark
    // is then not set).
    bool Set(const void* p, uint8_t value = 1);
    void Clear(const void* p);
    // The granule's mark, 0 when none is set. A mark in a span the thread used lately is read
    // from its hinted leaf without a call.
    uint8_t Get(const void* p) const
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(p);
        const uintptr_t span = address >> 13;
        const OwnershipLeafHint& hint = t_OwnershipLeafHints[span & (kOwnershipHintSlots - 1)];
        if (m_ReclaimLeaves || hint.serial != m_Serial || hint.span != span)
            return GetWithWalk(p);
        return hint.leaf->marks[(address >> 4) & 511].load(std::memory_order_acquire);
    }
    bool Test(const void* p) const { return Get(p) != 0; }

    // Bytes of the tables and leaves now held.
    size_t OverheadBytes() const { return m_OverheadBytes.load(std::memory_order_relaxed); }

    // Frees every table and leaf (no other call may run at the same time).
    void Reset();

private:
    uint8_t GetWithWalk(const void* p) const;
    OwnershipLeaf* HintedLeaf(uintptr_t address) const;

    std::atomic<void*> m_Root{nullptr}; // level-0 table
    std::atomic<size_t> m_OverheadBytes{0};
    bool m_ReclaimLeaves;
    // Tells this map's leaves apart in the per-thread hint of the last leaf used; renewed by Reset.
    uint64_t m_Serial;
};

// The map of the engine's heaps, built before any code runs and never destroyed (blocks are
// freed until the process ends): the granule of a live block's user pointer holds the code of
// the allocator that owns the block (BlockOwners.h).
struct BlockOwnerMapStorage
{
    union
    {
        OwnershipMap map;
    };
    constexpr BlockOwnerMapStorage() : map(false, 1) {}
    ~BlockOwnerMapStorage() {}
};
extern constinit BlockOwnerMapStorage g_BlockOwnerMapStorage;
inline OwnershipMap& BlockOwnerMap()
{
    return g_BlockOwnerMapStorage.map;
}
