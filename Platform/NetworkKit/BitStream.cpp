/*
 * Packs integers, raw bytes and single bits into a growing byte vector and unpacks them again.
 * Writers claim room for the whole value with Reserve and then append; readers compare the unread
 * count with the width they need before they call ReadRawBits, which does no checking itself.
 * Writing moves m_BitsUsed and reading moves m_ReadOffset, and the offset stays at or below the
 * used count. The stream records no types or widths, so a reader must repeat the writer's sequence
 * of calls.
 */
#include "NetworkKit/BitStream.h"

#include <cstring>

BitStream::BitStream(const uint8_t* data, size_t byteCount)
{
    if (byteCount > kMaximumBytes)
    {
        // Oversized input is cut to the limit and marked as overflowed, so later writes are
        // refused as well.
        m_Overflow = true;
        byteCount = kMaximumBytes;
    }
    m_Data.assign(data, data + byteCount);
    m_BitsUsed = byteCount * 8;
}

void BitStream::Reset()
{
    m_Data.clear();
    m_BitsUsed = 0;
    m_ReadOffset = 0;
    m_Overflow = false;
}

// Makes room without moving m_BitsUsed. The overflow flag is sticky: after one refused write even
// a small one fails until Reset, so a message cannot silently miss a field in its middle.
bool BitStream::Reserve(size_t moreBits)
{
    if (m_Overflow || m_BitsUsed + moreBits > kMaximumBytes * 8)
    {
        m_Overflow = true;
        return false;
    }
    // Rounds up to whole bytes: 3 used bits and 6 more need (3 + 6 + 7) / 8 = 2 bytes.
    const size_t bytes = (m_BitsUsed + moreBits + 7) / 8;
    if (m_Data.size() < bytes)
        m_Data.resize(bytes, 0);
    return true;
}

// n (at most 8 here) bits, most significant first.
void BitStream::WriteRawBits(uint32_t value, int n)
{
    for (int i = n - 1; i >= 0; --i)
    {
        const bool bit = (value >> i) & 1u;
        uint8_t& byte = m_Data[m_BitsUsed / 8];
        const int shift = 7 - static_cast<int>(m_BitsUsed % 8);
        if (bit)
            byte = static_cast<uint8_t>(byte | (1u << shift));
        else
            byte = static_cast<uint8_t>(byte & ~(1u << shift));
        ++m_BitsUsed;
    }
}

// Callers have checked that n bits are unread. The first bit read ends up highest, so a read of 32
// bits yields a big-endian integer.
bool BitStream::ReadRawBits(uint32_t& value, int n)
{
    uint32_t result = 0;
    for (int i = 0; i < n; ++i)
    {
        const uint8_t byte = m_Data[m_ReadOffset / 8];
        const int shift = 7 - static_cast<int>(m_ReadOffset % 8);
        result = (result << 1) | ((byte >> shift) & 1u);
        ++m_ReadOffset;
    }
    value = result;
    return true;
}

void BitStream::WriteBit(bool bit)
{
    if (Reserve(1))
        WriteRawBits(bit ? 1u : 0u, 1);
}

void BitStream::WriteBits(uint32_t value, int n)
{
    if (n <= 0 || n > 32 || !Reserve(static_cast<size_t>(n)))
        return;
    int left = n;
    int byteIndex = 0;
    // Example: 0x2A5 in 10 bits writes the low byte 0xA5, then the two low bits of 0x02, giving
    // 10100101 10.
    while (left >= 8)
    {
        WriteRawBits((value >> (8 * byteIndex)) & 0xFFu, 8);
        left -= 8;
        ++byteIndex;
    }
    if (left > 0)
        WriteRawBits((value >> (8 * byteIndex)) & ((1u << left) - 1u), left);
}

bool BitStream::ReadBit(bool& bit)
{
    if (GetNumberOfUnreadBits() < 1)
        return false;
    uint32_t value = 0;
    ReadRawBits(value, 1);
    bit = value != 0;
    return true;
}

bool BitStream::ReadBits(uint32_t& value, int n)
{
    if (n <= 0 || n > 32 || GetNumberOfUnreadBits() < static_cast<size_t>(n))
        return false;
    uint32_t result = 0;
    int left = n;
    int byteIndex = 0;
    while (left >= 8)
    {
        uint32_t byte = 0;
        ReadRawBits(byte, 8);
        // The first byte read is the lowest one, mirroring WriteBits: 0xA5, then the rest 2, gives
        // 0xA5 | 2 << 8 = 0x2A5.
        result |= byte << (8 * byteIndex);
        left -= 8;
        ++byteIndex;
    }
    if (left > 0)
    {
        uint32_t rest = 0;
        ReadRawBits(rest, left);
        result |= rest << (8 * byteIndex);
    }
    value = result;
    return true;
}

void BitStream::WriteU8(uint8_t value)
{
    if (Reserve(8))
        WriteRawBits(value, 8);
}

void BitStream::WriteU16(uint16_t value)
{
    if (Reserve(16))
    {
        WriteRawBits(value >> 8, 8);
        WriteRawBits(value & 0xFFu, 8);
    }
}

void BitStream::WriteU32(uint32_t value)
{
    if (Reserve(32))
        for (int shift = 24; shift >= 0; shift -= 8)
            WriteRawBits((value >> shift) & 0xFFu, 8);
}

void BitStream::WriteU64(uint64_t value)
{
    if (Reserve(64))
        for (int shift = 56; shift >= 0; shift -= 8)
            WriteRawBits(static_cast<uint32_t>((value >> shift) & 0xFFu), 8);
}

void BitStream::WriteBytes(const void* data, size_t count)
{
    if (count == 0 || !Reserve(count * 8))
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // On a byte boundary the bytes can be copied whole; otherwise each one straddles two stored
    // bytes and goes bit by bit.
    if (m_BitsUsed % 8 == 0)
    {
        std::memcpy(m_Data.data() + m_BitsUsed / 8, bytes, count);
        m_BitsUsed += count * 8;
        return;
    }
    for (size_t i = 0; i < count; ++i)
        WriteRawBits(bytes[i], 8);
}

void BitStream::WriteBitsFrom(const uint8_t* data, size_t bitCount)
{
    if (bitCount == 0 || !Reserve(bitCount))
        return;
    for (size_t i = 0; i < bitCount; ++i)
        WriteRawBits((data[i / 8] >> (7 - i % 8)) & 1u, 1);
}

bool BitStream::ReadU8(uint8_t& value)
{
    uint32_t v = 0;
    if (GetNumberOfUnreadBits() < 8)
        return false;
    ReadRawBits(v, 8);
    value = static_cast<uint8_t>(v);
    return true;
}

bool BitStream::ReadU16(uint16_t& value)
{
    uint32_t v = 0;
    if (GetNumberOfUnreadBits() < 16)
        return false;
    ReadRawBits(v, 16);
    value = static_cast<uint16_t>(v);
    return true;
}

bool BitStream::ReadU32(uint32_t& value)
{
    uint32_t v = 0;
    if (GetNumberOfUnreadBits() < 32)
        return false;
    ReadRawBits(v, 32);
    value = v;
    return true;
}

bool BitStream::ReadI32(int32_t& value)
{
    uint32_t v = 0;
    if (!ReadU32(v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool BitStream::ReadU64(uint64_t& value)
{
    if (GetNumberOfUnreadBits() < 64)
        return false;
    uint32_t high = 0;
    uint32_t low = 0;
    // Two halves, because ReadRawBits collects into 32 bits; the high half comes first, as
    // WriteU64 wrote it.
    ReadRawBits(high, 32);
    ReadRawBits(low, 32);
    value = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

bool BitStream::ReadBytes(void* data, size_t count)
{
    // Dividing the unread bits, rather than multiplying count by 8, keeps a huge count from
    // wrapping around and passing the test.
    if (count > GetNumberOfUnreadBits() / 8)
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(data);
    if (m_ReadOffset % 8 == 0)
    {
        if (count > 0)
            std::memcpy(bytes, m_Data.data() + m_ReadOffset / 8, count);
        m_ReadOffset += count * 8;
        return true;
    }
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t v = 0;
        ReadRawBits(v, 8);
        bytes[i] = static_cast<uint8_t>(v);
    }
    return true;
}

std::string BitStream::ToBitText() const
{
    std::string text;
    for (size_t i = 0; i < m_BitsUsed; ++i)
    {
        if (i > 0 && i % 8 == 0)
            text += ' ';
        text += ((m_Data[i / 8] >> (7 - i % 8)) & 1u) ? '1' : '0';
    }
    return text;
}

// Shows whole bytes, so unused low bits of the last one appear as zeros: the 10-bit example of
// WriteBits prints "A5 80", while ToBitText prints "10100101 10".
std::string BitStream::ToHexText() const
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < GetNumberOfBytesUsed(); ++i)
    {
        if (!text.empty())
            text += ' ';
        text += kDigits[m_Data[i] >> 4];
        text += kDigits[m_Data[i] & 15];
    }
    return text;
}
