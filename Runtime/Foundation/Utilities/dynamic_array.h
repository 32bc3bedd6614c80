#pragma once

#include "Foundation/Memory/Allocation.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// The engine's growable array of plain elements, allocated under a memory label fixed at
// construction. It can wrap storage it does not own (data inside a loaded block): such storage
// is never freed, and growing copies the elements into a block of its own.
template<class T>
class dynamic_array
{
    static_assert(std::is_trivially_copyable_v<T>, "dynamic_array moves its elements as bytes");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    explicit dynamic_array(MemoryLabel label = kMemDynamicArray) : m_Label(label) {}
    // Wraps count elements of storage the array does not own.
    dynamic_array(T* borrowed, uint32_t count, MemoryLabel label)
        : m_Data(borrowed), m_Label(label), m_Size(count), m_Capacity(count | kBorrowedBit) {}
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~dynamic_array() { FreeStorage(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            FreeStorage();
            m_Data = other.m_Data;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }

    void Reserve(uint32_t n)
    {
        if (capacity() >= n)
            return;
        if (owns_data())
        {
            m_Data = static_cast<T*>(ReallocWithLabel(m_Data, size_t(n) * sizeof(T), kAlignment, m_Label, kAllocateOptionNone, "", __LINE__));
        }
        else
        {
            T* block = static_cast<T*>(MallocWithLabel(size_t(n) * sizeof(T), kAlignment, m_Label, kAllocateOptionNone, "", __LINE__));
            if (block && m_Size)
                std::memcpy(block, m_Data, size_t(m_Size) * sizeof(T));
            m_Data = block;
        }
        m_Capacity = n;
    }

    // Adds one uninitialised element at the end and returns it.
    T& PushBackSlot()
    {
        if (m_Size == capacity())
        {
            uint32_t grown = m_Capacity << 1;
            Reserve(grown != 0 ? grown : 1);
        }
        return m_Data[m_Size++];
    }
    void push_back(const T& value)
    {
        T copy = value; // value may live in the storage that is about to move
        PushBackSlot() = copy;
    }
    void pop_back() { --m_Size; }

    void resize_uninitialized(uint32_t n)
    {
        Reserve(n);
        m_Size = n;
    }
    void resize_initialized(uint32_t n, const T& value = T())
    {
        Reserve(n);
        for (uint32_t i = m_Size; i < n; ++i)
            m_Data[i] = value;
        m_Size = n;
    }
    void assign(const T* first, const T* last)
    {
        uint32_t n = uint32_t(last - first);
        m_Size = 0;
        Reserve(n);
        if (n)
            std::memmove(m_Data, first, size_t(n) * sizeof(T));
        m_Size = n;
    }

    // Frees owned storage under the array's label; borrowed storage is only let go.
    void FreeStorage()
    {
        if (owns_data())
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
    }
    void ClearAndFreeStorage()
    {
        FreeStorage();
        m_Size = 0;
        m_Capacity = 0;
    }
    void clear() { m_Size = 0; }

    uint32_t size() const { return m_Size; }
    uint32_t capacity() const { return m_Capacity & ~kBorrowedBit; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kBorrowedBit) == 0; }
    MemoryLabel label() const { return m_Label; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](uint32_t i) { return m_Data[i]; }
    const T& operator[](uint32_t i) const { return m_Data[i]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

private:
    static const uint32_t kBorrowedBit = 0x80000000u;
    static const int kAlignment = alignof(T) > 16 ? int(alignof(T)) : 16;

    T* m_Data = nullptr;
    MemoryLabel m_Label;
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0; // low 31 bits: element capacity; top bit: storage is borrowed
};
