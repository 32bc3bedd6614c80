#pragma once
// A table of values under 32-bit keys for keys that come mostly in sequence (instance IDs,
// local IDs): no tree or hash, so keys handed out one after another share memory.
#include <cstddef>
#include <cstdint>
#include <vector>

// Whether a slot holds a value; the default value of the type marks an empty slot. Other value
// types give their own overload beside the type.
inline bool PagedTableHolds(int value) { return value != 0; }
template<class T> inline bool PagedTableHolds(T* value) { return value != nullptr; }

// Values under 32-bit keys in leaves of 1024 made on first use and freed when their last value
// goes; a default value (ID 0, file -1) marks a key without one. Keys that come in sequence
// share a leaf, so a lookup is three indexed loads from memory that is mostly cached.
template<class T>
class PagedTable
{
public:
    PagedTable() = default;
    ~PagedTable() { Clear(); }
    PagedTable(const PagedTable&) = delete;
    PagedTable& operator=(const PagedTable&) = delete;

    const T* Find(uint32_t key) const
    {
        const uint32_t top = key >> (2 * kBits);
        if (top >= m_Top.size() || !m_Top[top])
            return nullptr;
        const Leaf* leaf = m_Top[top]->leaves[(key >> kBits) & kMask];
        if (!leaf)
            return nullptr;
        const T& value = leaf->values[key & kMask];
        return PagedTableHolds(value) ? &value : nullptr;
    }

    void Set(uint32_t key, const T& value)
    {
        const uint32_t top = key >> (2 * kBits);
        if (top >= m_Top.size())
            m_Top.resize(top + 1, nullptr);
        Mid*& mid = m_Top[top];
        if (!mid)
            mid = new Mid();
        Leaf*& leaf = mid->leaves[(key >> kBits) & kMask];
        if (!leaf)
        {
            leaf = new Leaf();
            mid->used += 1;
        }
        T& slot = leaf->values[key & kMask];
        if (!PagedTableHolds(slot))
            leaf->used += 1;
        slot = value;
    }

    void Erase(uint32_t key)
    {
        const uint32_t top = key >> (2 * kBits);
        if (top >= m_Top.size() || !m_Top[top])
            return;
        Mid*& mid = m_Top[top];
        Leaf*& leaf = mid->leaves[(key >> kBits) & kMask];
        if (!leaf || !PagedTableHolds(leaf->values[key & kMask]))
            return;
        leaf->values[key & kMask] = T{};
        if (--leaf->used != 0)
            return;
        delete leaf;
        leaf = nullptr;
        if (--mid->used != 0)
            return;
        delete mid;
        mid = nullptr;
    }

    // Visits (key, value) in ascending order of the keys read as signed integers.
    template<class Visit>
    void ForEach(Visit visit) const
    {
        const size_t half = size_t(1) << (31 - 2 * kBits);
        for (size_t top = half; top < m_Top.size(); ++top)
            VisitMid(top, visit);
        for (size_t top = 0; top < half && top < m_Top.size(); ++top)
            VisitMid(top, visit);
    }

    void Clear()
    {
        for (Mid* mid : m_Top)
        {
            if (!mid)
                continue;
            for (Leaf* leaf : mid->leaves)
                delete leaf;
            delete mid;
        }
        m_Top.clear();
    }

private:
    static constexpr uint32_t kBits = 10;
    static constexpr uint32_t kMask = (1u << kBits) - 1;
    struct Leaf
    {
        T values[kMask + 1] = {};
        uint32_t used = 0;
    };
    struct Mid
    {
        Leaf* leaves[kMask + 1] = {};
        uint32_t used = 0;
    };

    template<class Visit>
    void VisitMid(size_t top, Visit& visit) const
    {
        const Mid* mid = m_Top[top];
        if (!mid)
            return;
        for (uint32_t l = 0; l <= kMask; ++l)
        {
            const Leaf* leaf = mid->leaves[l];
            if (!leaf)
                continue;
            for (uint32_t i = 0; i <= kMask; ++i)
                if (PagedTableHolds(leaf->values[i]))
                    visit(int32_t((uint32_t(top) << (2 * kBits)) | (l << kBits) | i), leaf->values[i]);
        }
    }

    std::vector<Mid*> m_Top;
};
