#pragma once
#include <cstdint>
#include <cstring>

// A link stored as the signed distance in bytes from the pointer's first byte to its target
// (0 is null), so a graph of such structures works at any address without fix-ups. The
// 8 bytes hold one 64-bit distance (linked blocks on a 64-bit heap may lie far apart); the
// storage is 4-byte aligned so structures keep the packed layout of their blobs.
template<class T>
class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }

    T* Get() const
    {
        const int64_t offset = GetOffset();
        if (offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + offset);
    }
    void Set(T* target)
    {
        const int64_t offset = target == nullptr ? 0 : reinterpret_cast<char*>(target) - reinterpret_cast<char*>(this);
        std::memcpy(m_Offset, &offset, sizeof(offset));
    }
    int64_t GetOffset() const
    {
        int64_t offset;
        std::memcpy(&offset, m_Offset, sizeof(offset));
        return offset;
    }

    bool IsNull() const { return GetOffset() == 0; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](uint32_t index) const { return Get()[index]; }

private:
    uint32_t m_Offset[2] = {0, 0};
};

static_assert(sizeof(OffsetPtr<int>) == 8 && alignof(OffsetPtr<int>) == 4, "offset pointers keep the blob layout");
