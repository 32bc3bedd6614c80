#pragma once
#include <cstdint>
#include <vector>

#include "Foundation/Memory/StlAllocator.h"

// Fixed-width bit set in 32-bit words; bit k lives in word k / 32 at bit k % 32.
class KeyBits
{
public:
    // Keeps existing bits, gives new bits the value, clears the unused high bits of the last word.
    void Resize(int bitCount, bool value);
    int Size() const { return m_BitCount; }

    bool Test(int bit) const
    {
        return bit >= 0 && bit < m_BitCount && (m_Words[bit >> 5] >> (bit & 31)) & 1u;
    }
    void Set(int bit, bool value)
    {
        if (bit < 0 || bit >= m_BitCount)
            return;
        uint32_t mask = 1u << (bit & 31);
        if (value)
            m_Words[bit >> 5] |= mask;
        else
            m_Words[bit >> 5] &= ~mask;
    }
    void ClearAll();
    bool Any() const;

private:
    std::vector<uint32_t, LabelledAllocator<uint32_t, kMemInput>> m_Words;
    int m_BitCount = 0;
};
