#pragma once

#include "Foundation/Memory/MemoryLabels.h"

#include <cstddef>
#include <cstdint>

// Open-addressing map from a 32-bit integer key to a pointer, over one flat power-of-two
// array of buckets with triangular probing. The owner picks an empty-key marker and,
// when erasure is wanted, a deleted-key marker; neither may be used as a real key.
class IntPointerHashMap
{
public:
    struct Bucket
    {
        int32_t key;
        void* value;
    };

    class iterator
    {
    public:
        iterator() = default;
        iterator(const IntPointerHashMap* map, Bucket* pos, Bucket* end) : m_Map(map), m_Pos(pos), m_End(end) {}

        Bucket& operator*() const { return *m_Pos; }
        Bucket* operator->() const { return m_Pos; }
        iterator& operator++()
        {
            ++m_Pos;
            m_Map->AdvancePastEmpty(*this);
            return *this;
        }
        bool operator==(const iterator& o) const { return m_Pos == o.m_Pos; }
        bool operator!=(const iterator& o) const { return m_Pos != o.m_Pos; }

    private:
        friend class IntPointerHashMap;
        const IntPointerHashMap* m_Map = nullptr;
        Bucket* m_Pos = nullptr;
        Bucket* m_End = nullptr;
    };

    struct Position
    {
        int found;  // bucket holding the key, or -1
        int insert; // bucket where the key would go when absent, or -1
    };

    enum { kMinBuckets = 32 };

    // `expectedCount` sizes the table up front: the smallest power of two that is at
    // least 32 and at least the expected count. Buckets live under `label`.
    IntPointerHashMap(int32_t emptyKey, int32_t deletedKey, bool useDeletedKey, unsigned expectedCount, MemoryLabel label);
    ~IntPointerHashMap();
    IntPointerHashMap(const IntPointerHashMap&) = delete;
    IntPointerHashMap& operator=(const IntPointerHashMap&) = delete;

    Position FindPosition(int32_t key) const;
    iterator Find(int32_t key);
    void AdvancePastEmpty(iterator& it) const;
    // Returns the bucket of the key and whether it was inserted; an existing entry is
    // left unchanged. Call ResizeDelta(1) first.
    iterator InsertNoResize(int32_t key, void* value, bool* inserted);
    // Makes room for `delta` more entries (shrinking first after removals); true when
    // the table was rebuilt.
    bool ResizeDelta(unsigned delta, unsigned minBuckets = 0);
    // 1 when an entry was removed; a map without a deleted-key marker removes nothing.
    size_t Erase(int32_t key);
    // 1 when the key's entry held `value` and was removed: the test and the removal in one probe.
    size_t EraseIfValue(int32_t key, const void* value);
    void CopyFrom(const IntPointerHashMap& source, unsigned minBuckets);
    void Clear();
    // From now on the table never shrinks below the most buckets it has had: a table emptied
    // and filled again (one level's objects deleted, the next level's loaded) is not rebuilt
    // through every size on the way up; removals only clear their markers.
    void KeepHighWaterBuckets()
    {
        m_KeepHighWater = true;
        m_HighWaterBuckets = m_NumBuckets;
    }

    iterator begin();
    iterator end();

    // Live entries.
    unsigned size() const { return m_NumElements - m_NumDeleted; }
    bool empty() const { return size() == 0; }
    unsigned BucketCount() const { return m_NumBuckets; }
    unsigned DeletedCount() const { return m_NumDeleted; }

    // The value stored for `key`, or null when absent.
    void* Lookup(int32_t key) const;
    // Starts loading the bucket where a look-up or insertion of `key` begins, so that one made
    // soon after does not wait for memory. A hint only: the map is not changed.
    void Prefetch(int32_t key) const;

private:
    void Swap(IntPointerHashMap& other);
    void AllocateEmpty(unsigned buckets);
    void FreeBuckets();
    void SetThresholds();
    void EraseBucket(Bucket& bucket);
    void ShrinkCheck();
    bool IsSkipped(int32_t key) const
    {
        return key == m_EmptyKey || (m_UseDeleted && m_NumDeleted != 0 && key == m_DeletedKey);
    }

    unsigned m_NumDeleted = 0;
    bool m_UseDeleted;
    int32_t m_DeletedKey;
    void* m_DeletedValue = nullptr;
    int32_t m_EmptyKey;
    void* m_EmptyValue = nullptr;
    Bucket* m_Buckets = nullptr;
    unsigned m_NumBuckets = 0;
    unsigned m_NumElements = 0; // live entries plus deleted buckets
    unsigned m_ShrinkThreshold = 0;
    unsigned m_EnlargeThreshold = 0;
    bool m_ConsiderShrink = false;
    bool m_KeepHighWater = false;     // kept by the table itself, not exchanged by Swap
    unsigned m_HighWaterBuckets = 0;
    MemoryLabel m_Label;
};

// The integer hash the map places keys with.
uint32_t HashIntegerKey(uint32_t key);
