#include "Foundation/Memory/OwnershipMap.h"

#include "Foundation/Memory/LowLevelAllocator.h"

namespace
{
constexpr int kLevels = 5;
// Address bits of each level, highest first: 63-53, 52-43, 42-33, 32-23, 22-13.
constexpr int kShift[kLevels] = {53, 43, 33, 23, 13};
constexpr int kBits[kLevels] = {11, 10, 10, 10, 10};

inline size_t IndexAt(uintptr_t address, int level)
{
    return (address >> kShift[level]) & ((uintptr_t(1) << kBits[level]) - 1);
}
} // namespace

// A table is its entries followed by one count word of non-null entries.
namespace
{
struct Leaf
{
    uint32_t words[16];
    uint32_t count; // set bits
};
} // namespace

static inline size_t TableBytes(int level)
{
    return ((size_t(1) << kBits[level]) + 1) * sizeof(void*);
}

static inline size_t& TableCount(void* table, int level)
{
    return reinterpret_cast<size_t*>(table)[size_t(1) << kBits[level]];
}

OwnershipMap::~OwnershipMap()
{
    Reset();
}

static void FreeTable(void* table, int level)
{
    if (!table)
        return;
    void** entries = static_cast<void**>(table);
    const size_t n = size_t(1) << kBits[level];
    for (size_t i = 0; i < n; ++i)
    {
        if (!entries[i])
            continue;
        if (level + 1 < kLevels)
            FreeTable(entries[i], level + 1);
        else
            LowLevelAllocator::Free(entries[i]);
    }
    LowLevelAllocator::Free(table);
}

void OwnershipMap::Reset()
{
    FreeTable(m_Root, 0);
    m_Root = nullptr;
    m_OverheadBytes = 0;
}

bool OwnershipMap::Set(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if (!m_Root)
    {
        m_Root = LowLevelAllocator::Calloc(1, TableBytes(0));
        if (!m_Root)
            return false;
        m_OverheadBytes += TableBytes(0);
    }
    void* table = m_Root;
    for (int level = 0; level < kLevels; ++level)
    {
        void** slot = static_cast<void**>(table) + IndexAt(address, level);
        if (!*slot)
        {
            const size_t bytes = level + 1 < kLevels ? TableBytes(level + 1) : sizeof(Leaf);
            *slot = LowLevelAllocator::Calloc(1, bytes);
            if (!*slot)
                return false;
            m_OverheadBytes += bytes;
            TableCount(table, level) += 1;
        }
        table = *slot;
    }
    Leaf* leaf = static_cast<Leaf*>(table);
    uint32_t& word = leaf->words[(address >> 9) & 15];
    const uint32_t bit = uint32_t(1) << ((address >> 4) & 31);
    if (!(word & bit))
    {
        word |= bit;
        leaf->count += 1;
    }
    return true;
}

void OwnershipMap::Clear(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    void* table = m_Root;
    void** slot = nullptr;
    void* parent = nullptr;
    for (int level = 0; level < kLevels && table; ++level)
    {
        parent = table;
        slot = static_cast<void**>(table) + IndexAt(address, level);
        table = *slot;
    }
    Leaf* leaf = static_cast<Leaf*>(table);
    if (!leaf)
        return;
    uint32_t& word = leaf->words[(address >> 9) & 15];
    const uint32_t bit = uint32_t(1) << ((address >> 4) & 31);
    if (!(word & bit))
        return;
    word &= ~bit;
    if (--leaf->count == 0)
    {
        LowLevelAllocator::Free(leaf);
        *slot = nullptr;
        TableCount(parent, kLevels - 1) -= 1;
        m_OverheadBytes -= sizeof(Leaf);
    }
}

bool OwnershipMap::Test(const void* p) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    const void* table = m_Root;
    for (int level = 0; level < kLevels && table; ++level)
        table = static_cast<void* const*>(table)[IndexAt(address, level)];
    if (!table)
        return false;
    const Leaf* leaf = static_cast<const Leaf*>(table);
    return (leaf->words[(address >> 9) & 15] >> ((address >> 4) & 31)) & 1;
}
