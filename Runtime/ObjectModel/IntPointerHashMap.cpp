/*
 * Stores and finds pointers by 32-bit key in one flat bucket array whose size is a power of two,
 * so a mask turns a hash into a bucket. Look-ups, insertions and erasures go through FindPosition,
 * which follows a key's probe chain until it meets the key or an empty bucket. Erasing leaves a
 * marker in the bucket, and clearing markers or resizing waits for ResizeDelta. Callers run
 * ResizeDelta before inserting, since the chains need empty buckets to end at. A rebuild moves the
 * entries, so iterators and bucket addresses do not outlive it.
 */
#include "ObjectModel/IntPointerHashMap.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/HugePages.h"

#include <utility>

uint32_t HashIntegerKey(uint32_t a)
{
    // The mask keeps only the low bits of the result, so the right shifts matter: they bring high
    // bits of the key down. Unsigned arithmetic wraps, which makes overflow here well defined.
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

namespace
{
// Smallest power of two, at least 32 and at least `minimum`, whose half exceeds `needed`.
unsigned BucketCountFor(uint64_t needed, uint64_t minimum)
{
    uint64_t size = IntPointerHashMap::kMinBuckets;
    // The comparison is strict: 15 entries fit 32 buckets (30 < 32), while 16 already give 64.
    while (size < minimum || !(needed * 2 < size))
        size *= 2;
    return static_cast<unsigned>(size);
}
}

IntPointerHashMap::IntPointerHashMap(int32_t emptyKey, int32_t deletedKey, bool useDeletedKey, unsigned expectedCount, MemoryLabel label)
    : m_UseDeleted(useDeletedKey), m_DeletedKey(deletedKey), m_EmptyKey(emptyKey), m_Label(label)
{
    // The count is compared with buckets, not with the half-full limit: 100 gives 128 buckets, and
    // without removals ResizeDelta(1) enlarges them when 64 entries are present.
    uint64_t size = kMinBuckets;
    while (size < expectedCount)
        size *= 2;
    AllocateEmpty(static_cast<unsigned>(size));
}

IntPointerHashMap::~IntPointerHashMap()
{
    FreeBuckets();
}

void IntPointerHashMap::AllocateEmpty(unsigned buckets)
{
    // A table of more than a few thousand entries is read at random by every look-up: it goes
    // into huge pages where the system has them, so a look-up costs one memory access and not
    // also an address-translation miss.
    const size_t bytes = sizeof(Bucket) * buckets;
    // A table of at least one huge page is also aligned to that size; smaller ones get 16 bytes.
    const bool huge = bytes >= kHugePageSize;
    m_Buckets = static_cast<Bucket*>(MallocWithLabel(bytes, huge ? int(kHugePageSize) : 16, m_Label, 0, "", __LINE__));
    if (huge && m_Buckets)
        AdviseHugePages(m_Buckets, bytes);
    for (unsigned i = 0; i < buckets; ++i)
    {
        // Each key must be written, because a zeroed bucket is empty only if the owner's marker
        // happens to be 0.
        m_Buckets[i].key = m_EmptyKey;
        m_Buckets[i].value = m_EmptyValue;
    }
    m_NumBuckets = buckets;
    m_NumElements = 0;
    m_NumDeleted = 0;
    m_ConsiderShrink = false;
    SetThresholds();
}

void IntPointerHashMap::FreeBuckets()
{
    // Leaves the map without buckets, a state in which FindPosition's mask is meaningless;
    // CopyFrom and Clear therefore allocate again at once.
    if (m_Buckets)
        FreeWithLabel(m_Buckets, m_Label);
    m_Buckets = nullptr;
    m_NumBuckets = 0;
}

void IntPointerHashMap::SetThresholds()
{
    // With 32 buckets the thresholds are 6 and 16. The gap between a fifth and a half keeps a
    // table from growing and shrinking in turn around one size.
    m_ShrinkThreshold = m_NumBuckets / 5;
    m_EnlargeThreshold = m_NumBuckets / 2;
}

void IntPointerHashMap::Swap(IntPointerHashMap& o)
{
    // Rebuilds fill a temporary map and swap it in, so the temporary's destructor frees the old
    // buckets. The label travels with the buckets because they must be freed under the label they
    // were allocated with.
    std::swap(m_NumDeleted, o.m_NumDeleted);
    std::swap(m_UseDeleted, o.m_UseDeleted);
    std::swap(m_DeletedKey, o.m_DeletedKey);
    std::swap(m_DeletedValue, o.m_DeletedValue);
    std::swap(m_EmptyKey, o.m_EmptyKey);
    std::swap(m_EmptyValue, o.m_EmptyValue);
    std::swap(m_Buckets, o.m_Buckets);
    std::swap(m_NumBuckets, o.m_NumBuckets);
    std::swap(m_NumElements, o.m_NumElements);
    std::swap(m_ShrinkThreshold, o.m_ShrinkThreshold);
    std::swap(m_EnlargeThreshold, o.m_EnlargeThreshold);
    std::swap(m_ConsiderShrink, o.m_ConsiderShrink);
    std::swap(m_Label, o.m_Label);
}

IntPointerHashMap::Position IntPointerHashMap::FindPosition(int32_t key) const
{
    const unsigned mask = m_NumBuckets - 1;
    unsigned b = HashIntegerKey(static_cast<uint32_t>(key)) & mask;
    // An empty first bucket settles the common miss: the key is absent and would go right here.
    if (m_Buckets[b].key == m_EmptyKey)
        return {-1, static_cast<int>(b)};
    int insert = -1;
    unsigned probe = 1;
    for (;;)
    {
        const int32_t k = m_Buckets[b].key;
        // A marker does not end the chain, as the key may lie beyond it. The first one passed is
        // remembered, so that an insertion reuses it and chains stay short.
        if (m_UseDeleted && m_NumDeleted != 0 && k == m_DeletedKey)
        {
            if (insert == -1)
                insert = static_cast<int>(b);
        }
        else if (k == key)
            return {static_cast<int>(b), -1};
        // The step grows by one each time: from bucket 30 of 32 the probe visits 31, 1, 4 and 8.
        // On a power-of-two table this reaches every bucket, so the loop ends as long as one
        // bucket is empty.
        b = (b + probe) & mask;
        ++probe;
        if (m_Buckets[b].key == m_EmptyKey)
            return {-1, insert != -1 ? insert : static_cast<int>(b)};
    }
}

IntPointerHashMap::iterator IntPointerHashMap::begin()
{
    iterator it(this, m_Buckets, m_Buckets + m_NumBuckets);
    // Bucket 0 may be empty or erased, so the start moves to the first live entry. Entries come in
    // bucket order, not in insertion order.
    AdvancePastEmpty(it);
    return it;
}

IntPointerHashMap::iterator IntPointerHashMap::end()
{
    Bucket* e = m_Buckets + m_NumBuckets;
    return iterator(this, e, e);
}

// The scan of empty buckets carries no coverage callbacks in a fuzzing build: it does the same
// for any input, and walks of the object table (131072 buckets, however few objects live) with
// a callback on each comparison were most of a small data folder's run under the fuzzer.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
void IntPointerHashMap::AdvancePastEmpty(iterator& it) const
{
    // The markers are read once and the scan runs on locals: one or two key comparisons a bucket.
    Bucket* pos = it.m_Pos;
    Bucket* const end = it.m_End;
    const int32_t emptyKey = m_EmptyKey;
    // Without markers in the table the second comparison is left out.
    if (m_UseDeleted && m_NumDeleted != 0)
    {
        const int32_t deletedKey = m_DeletedKey;
        while (pos != end && (pos->key == emptyKey || pos->key == deletedKey))
            ++pos;
    }
    else
    {
        while (pos != end && pos->key == emptyKey)
            ++pos;
    }
    it.m_Pos = pos;
}

IntPointerHashMap::iterator IntPointerHashMap::Find(int32_t key)
{
    // With no live entries the probe is skipped, even if markers fill many buckets.
    if (m_NumElements == m_NumDeleted)
        return end();
    Position p = FindPosition(key);
    if (p.found == -1)
        return end();
    return iterator(this, m_Buckets + p.found, m_Buckets + m_NumBuckets);
}

void* IntPointerHashMap::Lookup(int32_t key) const
{
    if (m_NumElements == m_NumDeleted)
        return nullptr;
    Position p = FindPosition(key);
    // A stored null reads the same as an absent key; Find tells the two apart.
    return p.found == -1 ? nullptr : m_Buckets[p.found].value;
}

void IntPointerHashMap::Prefetch(int32_t key) const
{
    // The second argument, 1, prefetches for writing, which suits an insertion that follows.
    __builtin_prefetch(&m_Buckets[HashIntegerKey(static_cast<uint32_t>(key)) & (m_NumBuckets - 1)], 1);
}

IntPointerHashMap::iterator IntPointerHashMap::InsertNoResize(int32_t key, void* value, bool* inserted)
{
    Position p = FindPosition(key);
    if (p.found != -1)
    {
        if (inserted)
            *inserted = false;
        return iterator(this, m_Buckets + p.found, m_Buckets + m_NumBuckets);
    }
    Bucket& b = m_Buckets[p.insert];
    // A reused marker is already counted in m_NumElements, so only the deleted count drops; either
    // way size() rises by one.
    if (m_UseDeleted && m_NumDeleted != 0 && b.key == m_DeletedKey)
        --m_NumDeleted;
    else
        ++m_NumElements;
    b.key = key;
    b.value = value;
    if (inserted)
        *inserted = true;
    return iterator(this, &b, m_Buckets + m_NumBuckets);
}

void IntPointerHashMap::ShrinkCheck()
{
    const unsigned remaining = m_NumElements - m_NumDeleted;
    // The high-water mark raises the floor only when it is above the minimum of 32.
    const unsigned floor = m_KeepHighWater && m_HighWaterBuckets > kMinBuckets ? m_HighWaterBuckets : unsigned(kMinBuckets);
    if (remaining < m_ShrinkThreshold && m_NumBuckets > floor)
    {
        unsigned size = m_NumBuckets / 2;
        // Halving stops once five times the live entries reach the size: with 20 left of 1024
        // buckets it goes 512, 256, 128, 64 and stops, as 100 is not below 64.
        while (size > floor && uint64_t(remaining) * 5 < size)
            size /= 2;
        IntPointerHashMap rebuilt(m_EmptyKey, m_DeletedKey, m_UseDeleted, kMinBuckets, m_Label);
        rebuilt.CopyFrom(*this, size);
        Swap(rebuilt);
    }
    else if (m_KeepHighWater && remaining < m_ShrinkThreshold && uint64_t(m_NumDeleted) * 4 >= m_NumBuckets)
    {
        // At the floor, once removal markers fill a quarter of the buckets (so the pass is paid
        // for by that many removals): the markers go, the buckets stay (emptied in place when
        // nothing is left, which is the common case of a whole level going).
        if (remaining == 0)
        {
            for (unsigned i = 0; i < m_NumBuckets; ++i)
            {
                m_Buckets[i].key = m_EmptyKey;
                m_Buckets[i].value = m_EmptyValue;
            }
            // The bucket count is unchanged, so the thresholds stay valid.
            m_NumElements = 0;
            m_NumDeleted = 0;
        }
        else
        {
            IntPointerHashMap rebuilt(m_EmptyKey, m_DeletedKey, m_UseDeleted, kMinBuckets, m_Label);
            rebuilt.CopyFrom(*this, m_NumBuckets);
            Swap(rebuilt);
        }
    }
    m_ConsiderShrink = false;
}

bool IntPointerHashMap::ResizeDelta(unsigned delta, unsigned minBuckets)
{
    // This comes before the counts are used, since it can drop markers and change the bucket
    // count. Erasing only sets the flag, so a run of removals costs one check.
    if (m_ConsiderShrink)
        ShrinkCheck();
    // Markers count as used here because they lengthen probe chains just as entries do.
    if (m_NumBuckets > minBuckets && uint64_t(m_NumElements) + delta <= m_EnlargeThreshold)
        return false;
    const uint64_t needed = uint64_t(m_NumElements) + delta;
    if (BucketCountFor(needed, minBuckets) <= m_NumBuckets)
        return false;
    const unsigned floor = m_KeepHighWater && m_HighWaterBuckets > minBuckets ? m_HighWaterBuckets : minBuckets;
    // Markers are not copied, so the new size leaves them out. With 32 buckets, 16 used and 10 of
    // those deleted, one more entry needs 17 and triggers a rebuild, but 17 - 10 = 7 fits 32
    // buckets again.
    const unsigned size2 = BucketCountFor(needed - m_NumDeleted, floor);
    IntPointerHashMap rebuilt(m_EmptyKey, m_DeletedKey, m_UseDeleted, kMinBuckets, m_Label);
    rebuilt.CopyFrom(*this, size2);
    Swap(rebuilt);
    if (m_KeepHighWater && m_NumBuckets > m_HighWaterBuckets)
        m_HighWaterBuckets = m_NumBuckets;
    return true;
}

void IntPointerHashMap::CopyFrom(const IntPointerHashMap& source, unsigned minBuckets)
{
    // The source must be another map, because this one's buckets are emptied before the source is
    // read.
    const unsigned size = BucketCountFor(source.m_NumElements - source.m_NumDeleted, minBuckets);
    if (size != m_NumBuckets)
    {
        FreeBuckets();
        AllocateEmpty(size);
    }
    else
    {
        for (unsigned i = 0; i < m_NumBuckets; ++i)
        {
            m_Buckets[i].key = m_EmptyKey;
            m_Buckets[i].value = m_EmptyValue;
        }
        m_NumElements = 0;
        m_NumDeleted = 0;
        m_ConsiderShrink = false;
        SetThresholds();
    }
    const unsigned mask = m_NumBuckets - 1;
    for (unsigned i = 0; i < source.m_NumBuckets; ++i)
    {
        const Bucket& s = source.m_Buckets[i];
        if (source.IsSkipped(s.key))
            continue;
        unsigned b = HashIntegerKey(static_cast<uint32_t>(s.key)) & mask;
        // Keys in the source are unique and this table holds no markers, so finding the first
        // empty bucket is enough and no keys are compared.
        for (unsigned probe = 1; m_Buckets[b].key != m_EmptyKey; ++probe)
            b = (b + probe) & mask;
        m_Buckets[b] = s;
        ++m_NumElements;
    }
}

size_t IntPointerHashMap::Erase(int32_t key)
{
    // Without deleted markers a bucket cannot be emptied without breaking probe chains.
    if (!m_UseDeleted)
        return 0;
    iterator it = Find(key);
    if (it == end())
        return 0;
    EraseBucket(*it);
    return 1;
}

size_t IntPointerHashMap::EraseIfValue(int32_t key, const void* value)
{
    if (!m_UseDeleted || m_NumElements == m_NumDeleted)
        return 0;
    const int found = FindPosition(key).found;
    if (found == -1 || m_Buckets[found].value != value)
        return 0;
    EraseBucket(m_Buckets[found]);
    return 1;
}

void IntPointerHashMap::EraseBucket(Bucket& bucket)
{
    // The bucket stays in place and m_NumElements is unchanged; size() falls because the deleted
    // count rises. Nothing moves, so a walk may erase its current entry and go on.
    bucket.key = m_DeletedKey;
    bucket.value = m_DeletedValue;
    ++m_NumDeleted;
    m_ConsiderShrink = true;
}

void IntPointerHashMap::Clear()
{
    // The whole array is replaced, so iterators taken earlier no longer point into the table.
    FreeBuckets();
    AllocateEmpty(kMinBuckets);
}
