#pragma once

#include <cstddef>
#include <cstdint>

// One bit per 16-byte granule of the address space, in a radix tree over the full 64-bit
// address: five levels of tables on address bits 63-13, then leaves of 16 32-bit words that
// cover an 8 KB span. Tables come zeroed from the C library on first need; a leaf goes back
// when its last bit is cleared, upper tables stay. Not thread safe: the owner locks.
class OwnershipMap
{
public:
    OwnershipMap() = default;
    ~OwnershipMap();
    OwnershipMap(const OwnershipMap&) = delete;
    OwnershipMap& operator=(const OwnershipMap&) = delete;

    // False when a table could not be had (the bit is then not set).
    bool Set(const void* p);
    void Clear(const void* p);
    bool Test(const void* p) const;

    // Bytes of the tables and leaves now held.
    size_t OverheadBytes() const { return m_OverheadBytes; }

    // Frees every table and leaf.
    void Reset();

private:
    void* m_Root = nullptr; // level-0 table
    size_t m_OverheadBytes = 0;
};
