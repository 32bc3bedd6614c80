/*
 * Open-addressing hash map from 32-bit keys to pointers, in which two reserved key values mark
 * empty and deleted buckets. Lookups, inserts and erases all locate their bucket through Probe,
 * which relies on a power-of-two table with at least one empty bucket. Set keeps that true by
 * calling Grow before live and deleted entries together would fill more than half.
 */
#include "GfxDevice/IntPointerHashMap.h"

#include "Foundation/Memory/Allocation.h"

namespace
{
const size_t kMinBuckets = 32;

size_t HashKey(int32_t key)
{
    uint32_t h = static_cast<uint32_t>(key);
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}
}

IntPointerHashMap::IntPointerHashMap(int32_t emptyKey, int32_t deletedKey)
    : m_EmptyKey(emptyKey), m_DeletedKey(deletedKey)
{
}

IntPointerHashMap::~IntPointerHashMap()
{
    // Only the table is freed; the stored pointers are left alone.
    ORBEL_FREE(kMemGfxDevice, m_Buckets);
}

size_t IntPointerHashMap::Probe(int32_t key) const
{
    const size_t mask = m_BucketCount - 1;
    size_t index = HashKey(key) & mask;
    size_t firstDeleted = m_BucketCount;
    // Steps of 1, 2, 3 and so on reach every bucket of a power-of-two table, so the loop ends at
    // the key or an empty bucket.
    for (size_t step = 1;; ++step)
    {
        const int32_t k = m_Buckets[index].key;
        if (k == key)
            return index;
        if (k == m_EmptyKey)
            return firstDeleted != m_BucketCount ? firstDeleted : index;
        if (k == m_DeletedKey && firstDeleted == m_BucketCount)
            firstDeleted = index;
        index = (index + step) & mask;
    }
}

void IntPointerHashMap::Grow()
{
    Bucket* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    size_t count = oldCount ? oldCount : kMinBuckets;
    // Sized by live entries only. With 32 buckets, 16 live entries lead to 64, while 6 live and 10
    // deleted rebuild at 32 and just shed the deleted marks.
    while ((m_Count + 1) * 2 > count)
        count *= 2;
    m_Buckets = static_cast<Bucket*>(ORBEL_MALLOC(kMemGfxDevice, count * sizeof(Bucket)));
    m_BucketCount = count;
    for (size_t i = 0; i < count; ++i)
        m_Buckets[i] = {m_EmptyKey, nullptr};
    m_Count = 0;
    m_Deleted = 0;
    for (size_t i = 0; i < oldCount; ++i)
        if (old[i].key != m_EmptyKey && old[i].key != m_DeletedKey)
            Set(old[i].key, old[i].value);
    ORBEL_FREE(kMemGfxDevice, old);
}

bool IntPointerHashMap::Set(int32_t key, void* value)
{
    if (key == m_EmptyKey || key == m_DeletedKey)
        return false;
    if (!m_Buckets || (m_Count + m_Deleted + 1) * 2 > m_BucketCount)
        Grow();
    Bucket& bucket = m_Buckets[Probe(key)];
    if (bucket.key == key)
    {
        bucket.value = value;
        // False also covers an overwritten value, not just a refused reserved key.
        return false;
    }
    if (bucket.key == m_DeletedKey)
        --m_Deleted;
    bucket = {key, value};
    ++m_Count;
    return true;
}

void* IntPointerHashMap::Find(int32_t key) const
{
    if (!m_Buckets || key == m_EmptyKey || key == m_DeletedKey)
        return nullptr;
    const Bucket& bucket = m_Buckets[Probe(key)];
    return bucket.key == key ? bucket.value : nullptr;
}

bool IntPointerHashMap::Erase(int32_t key)
{
    if (!m_Buckets || key == m_EmptyKey || key == m_DeletedKey)
        return false;
    Bucket& bucket = m_Buckets[Probe(key)];
    if (bucket.key != key)
        return false;
    // Marking it empty instead would cut the probe chain of keys stored beyond this bucket.
    bucket = {m_DeletedKey, nullptr};
    --m_Count;
    ++m_Deleted;
    return true;
}
