#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// One mark per 16-byte granule of the address space, in a radix tree over the full 64-bit
// address: five levels of tables on address bits 63-13, then leaves of 16 32-bit words that
// cover an 8 KB span. Tables come zeroed from the C library on first need and are linked with a
// compare-and-swap, and bits are set and cleared with atomic operations, so Set, Clear and Test
// need no lock.
//
// A map that reclaims leaves gives a leaf back when its last mark is cleared; its owner then
// locks around every call. A map that keeps its leaves (the allocators' maps) is safe to use from
// any number of threads at once; upper tables always stay.
class OwnershipMap
{
public:
    explicit OwnershipMap(bool reclaimLeaves = true);
    ~OwnershipMap();
    OwnershipMap(const OwnershipMap&) = delete;
    OwnershipMap& operator=(const OwnershipMap&) = delete;

    // False when a table could not be had (the mark is then not set).
    bool Set(const void* p);
    void Clear(const void* p);
    bool Test(const void* p) const;

    // Bytes of the tables and leaves now held.
    size_t OverheadBytes() const { return m_OverheadBytes.load(std::memory_order_relaxed); }

    // Frees every table and leaf (no other call may run at the same time).
    void Reset();

private:
    struct OwnershipLeaf* HintedLeaf(uintptr_t address) const;

    std::atomic<void*> m_Root{nullptr}; // level-0 table
    std::atomic<size_t> m_OverheadBytes{0};
    bool m_ReclaimLeaves;
    // Tells this map's leaves apart in the per-thread hint of the last leaf used; renewed by Reset.
    uint64_t m_Serial;
};
