#pragma once

#include <cstddef>
#include <cstdint>

// Open-addressing map from int32 keys to pointers, with two reserved key values (empty and
// deleted). Buckets are a power of two, at least 32, grown when entries exceed half of them.
class IntPointerHashMap
{
public:
    IntPointerHashMap(int32_t emptyKey, int32_t deletedKey);
    ~IntPointerHashMap();
    IntPointerHashMap(const IntPointerHashMap&) = delete;
    IntPointerHashMap& operator=(const IntPointerHashMap&) = delete;

    // Inserts or replaces; true when the key was new. Reserved keys are refused (false).
    bool Set(int32_t key, void* value);
    // The value, or null when the key is absent.
    void* Find(int32_t key) const;
    bool Erase(int32_t key);
    size_t Size() const { return m_Count; }
    size_t BucketCount() const { return m_BucketCount; }

private:
    struct Bucket
    {
        int32_t key;
        void* value;
    };
    size_t Probe(int32_t key) const;   // bucket of the key, or of the empty slot that ends its chain
    void Grow();

    Bucket* m_Buckets = nullptr;
    size_t m_BucketCount = 0;
    size_t m_Count = 0;
    size_t m_Deleted = 0;
    int32_t m_EmptyKey;
    int32_t m_DeletedKey;
};
