#include "Foundation/Memory/OwnershipMap.h"

#include <sys/mman.h>

#include <cstring>

namespace
{
constexpr int kLevels = 5;
// Address bits of each level, highest first: 63-53, 52-43, 42-33, 32-23, 22-13.
constexpr int kShift[kLevels] = {53, 43, 33, 23, 13};
constexpr int kBits[kLevels] = {11, 10, 10, 10, 10};
constexpr size_t kLeafMarks = 512; // granules of an 8 KB span
static_assert(sizeof(OwnershipLeaf::marks) / sizeof(OwnershipLeaf::marks[0]) == kLeafMarks);

} // namespace

namespace
{
inline size_t IndexAt(uintptr_t address, int level)
{
    return (address >> kShift[level]) & ((uintptr_t(1) << kBits[level]) - 1);
}

inline size_t MarkIndex(uintptr_t address)
{
    return (address >> 4) & (kLeafMarks - 1);
}

using Entry = std::atomic<void*>;

using Leaf = OwnershipLeaf;

inline size_t TableBytes(int level)
{
    return (size_t(1) << kBits[level]) * sizeof(Entry);
}

inline size_t NodeBytes(int level)
{
    return level < kLevels ? TableBytes(level) : sizeof(Leaf);
}

// The map's own storage comes straight from the system, never from the C library's heap: the map
// sits under every heap, and a table made in the middle of some caller's request must not show
// as a block that caller allocated and kept (a leak check between two requests, such as the
// fuzzers' after each input that allocated more than it freed, would otherwise run after nearly
// every input in the sanitizer builds, whose allocator spreads blocks over fresh address ranges).
// Tables are whole pages; leaves are cut from 64 KB runs, and a freed leaf is kept for the next.
constexpr size_t kLeafRunBytes = 64 * 1024;

struct FreeLeaf
{
    FreeLeaf* next;
};

std::atomic_flag s_LeafLock = ATOMIC_FLAG_INIT;
FreeLeaf* s_FreeLeaves = nullptr;
char* s_LeafRun = nullptr;
size_t s_LeafRunLeft = 0;

void* SystemPages(size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

// A zeroed node of the level's size, or null when the system has no memory for it.
void* NewNode(int level)
{
    if (level < kLevels)
        return SystemPages(TableBytes(level));
    while (s_LeafLock.test_and_set(std::memory_order_acquire))
    {
    }
    void* leaf = nullptr;
    if (s_FreeLeaves)
    {
        leaf = s_FreeLeaves;
        s_FreeLeaves = s_FreeLeaves->next;
        std::memset(leaf, 0, sizeof(Leaf));
    }
    else
    {
        constexpr size_t kLeafBytes = (sizeof(Leaf) + 15) / 16 * 16;
        if (s_LeafRunLeft < kLeafBytes)
        {
            s_LeafRun = static_cast<char*>(SystemPages(kLeafRunBytes));
            s_LeafRunLeft = s_LeafRun ? kLeafRunBytes : 0;
        }
        if (s_LeafRunLeft >= kLeafBytes)
        {
            leaf = s_LeafRun;
            s_LeafRun += kLeafBytes;
            s_LeafRunLeft -= kLeafBytes;
        }
    }
    s_LeafLock.clear(std::memory_order_release);
    return leaf;
}

void DeleteNode(void* node, int level)
{
    if (!node)
        return;
    if (level < kLevels)
    {
        munmap(node, TableBytes(level));
        return;
    }
    while (s_LeafLock.test_and_set(std::memory_order_acquire))
    {
    }
    FreeLeaf* freed = static_cast<FreeLeaf*>(node);
    freed->next = s_FreeLeaves;
    s_FreeLeaves = freed;
    s_LeafLock.clear(std::memory_order_release);
}

void FreeTable(void* table, int level)
{
    if (!table)
        return;
    Entry* entries = static_cast<Entry*>(table);
    const size_t n = size_t(1) << kBits[level];
    for (size_t i = 0; i < n; ++i)
    {
        void* child = entries[i].load(std::memory_order_relaxed);
        if (!child)
            continue;
        if (level + 1 < kLevels)
            FreeTable(child, level + 1);
        else
            DeleteNode(child, kLevels);
    }
    DeleteNode(table, level);
}

// The leaf that holds address's mark, or null when none exists.
Leaf* FindLeaf(const Entry& root, uintptr_t address, Entry** slotOut = nullptr)
{
    void* table = root.load(std::memory_order_acquire);
    Entry* slot = nullptr;
    for (int level = 0; level < kLevels && table; ++level)
    {
        slot = static_cast<Entry*>(table) + IndexAt(address, level);
        table = slot->load(std::memory_order_acquire);
    }
    if (slotOut)
        *slotOut = slot;
    return static_cast<Leaf*>(table);
}
// Serial 1 is the process-wide map's.
std::atomic<uint64_t> s_NextSerial{2};

} // namespace

constinit thread_local OwnershipLeafHint t_OwnershipLeafHints[kOwnershipHintSlots] = {};
constinit BlockOwnerMapStorage g_BlockOwnerMapStorage;

OwnershipMap::OwnershipMap(bool reclaimLeaves)
    : m_ReclaimLeaves(reclaimLeaves), m_Serial(s_NextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

OwnershipLeaf* OwnershipMap::HintedLeaf(uintptr_t address) const
{
    const uintptr_t span = address >> 13;
    OwnershipLeafHint& hint = t_OwnershipLeafHints[span & (kOwnershipHintSlots - 1)];
    if (!m_ReclaimLeaves && hint.serial == m_Serial && hint.span == span)
        return hint.leaf;
    Leaf* leaf = FindLeaf(m_Root, address);
    if (leaf && !m_ReclaimLeaves)
        hint = {m_Serial, span, leaf};
    return leaf;
}

OwnershipMap::~OwnershipMap()
{
    Reset();
}

void OwnershipMap::Reset()
{
    FreeTable(m_Root.load(std::memory_order_relaxed), 0);
    m_Root.store(nullptr, std::memory_order_relaxed);
    m_Serial = s_NextSerial.fetch_add(1, std::memory_order_relaxed);
    m_OverheadBytes.store(0, std::memory_order_relaxed);
}

bool OwnershipMap::Set(const void* p, uint8_t value)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if (Leaf* hinted = m_ReclaimLeaves ? nullptr : HintedLeaf(address))
    {
        hinted->marks[MarkIndex(address)].store(value, std::memory_order_release);
        return true;
    }
    Entry* slot = &m_Root;
    void* node = slot->load(std::memory_order_acquire);
    for (int level = 0;; ++level)
    {
        if (!node)
        {
            // Level 0 is the root table, level kLevels the leaf.
            const size_t bytes = NodeBytes(level);
            void* fresh = NewNode(level);
            if (!fresh)
                return false;
            if (slot->compare_exchange_strong(node, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
            {
                node = fresh;
                m_OverheadBytes.fetch_add(bytes, std::memory_order_relaxed);
            }
            else
            {
                DeleteNode(fresh, level); // another thread linked one first: node holds it
            }
        }
        if (level == kLevels)
            break;
        slot = static_cast<Entry*>(node) + IndexAt(address, level);
        node = slot->load(std::memory_order_acquire);
    }
    Leaf* leaf = static_cast<Leaf*>(node);
    std::atomic<uint8_t>& mark = leaf->marks[MarkIndex(address)];
    // Only maps that reclaim leaves count marks, and their owner locks around every call.
    if (m_ReclaimLeaves && !mark.load(std::memory_order_relaxed))
        leaf->count += 1;
    mark.store(value, std::memory_order_release);
    return true;
}

void OwnershipMap::Clear(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    Entry* slot = nullptr;
    Leaf* leaf = m_ReclaimLeaves ? FindLeaf(m_Root, address, &slot) : HintedLeaf(address);
    if (!leaf)
        return;
    std::atomic<uint8_t>& mark = leaf->marks[MarkIndex(address)];
    const bool wasSet = m_ReclaimLeaves && mark.load(std::memory_order_relaxed);
    mark.store(0, std::memory_order_release);
    if (!wasSet)
        return;
    if (--leaf->count == 0)
    {
        slot->store(nullptr, std::memory_order_relaxed);
        DeleteNode(leaf, kLevels);
        m_OverheadBytes.fetch_sub(sizeof(Leaf), std::memory_order_relaxed);
    }
}

uint8_t OwnershipMap::GetWithWalk(const void* p) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    const Leaf* leaf = HintedLeaf(address);
    return leaf ? leaf->marks[MarkIndex(address)].load(std::memory_order_acquire) : 0;
}
