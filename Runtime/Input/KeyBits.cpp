#include "Input/KeyBits.h"

void KeyBits::Resize(int bitCount, bool value)
{
    if (bitCount < 0)
        bitCount = 0;
    const int oldCount = m_BitCount;
    m_Words.resize((bitCount + 31) / 32, value ? ~0u : 0u);
    m_BitCount = bitCount;
    // New bits that share the old last word take the value too.
    const int oldWordEnd = ((oldCount + 31) / 32) * 32;
    for (int bit = oldCount; bit < bitCount && bit < oldWordEnd; ++bit)
        Set(bit, value);
    if (bitCount & 31)
        m_Words.back() &= (1u << (bitCount & 31)) - 1u;
}

void KeyBits::ClearAll()
{
    for (uint32_t& word : m_Words)
        word = 0;
}

bool KeyBits::Any() const
{
    for (uint32_t word : m_Words)
        if (word != 0)
            return true;
    return false;
}
