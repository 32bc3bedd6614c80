#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bit stream every network message is built in and read from. Bits are packed most significant
// first within each byte and fields follow each other without padding. Whole-byte integers are
// big-endian; a field whose width is not a multiple of 8 goes from its least significant byte
// upward (each whole byte as 8 bits, then the remaining low bits of the next byte). Reads are
// bounded: a read past the written bits fails, leaves its output untouched and moves nothing.
class BitStream
{
public:
    // The largest message the kit carries; a stream that would grow past it refuses the write.
    static constexpr size_t kMaximumBytes = 1u << 20;

    BitStream() = default;
    // A stream to read: a copy of the bytes, all of them written.
    BitStream(const uint8_t* data, size_t byteCount);

    void Reset();

    void WriteBit(bool bit);
    void WriteBool(bool value) { WriteBit(value); }
    // n (1-32) low bits of value, in the field convention above.
    void WriteBits(uint32_t value, int n);
    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteU64(uint64_t value);
    void WriteBytes(const void* data, size_t count);
    // The unread bits of another stream, or the first bitCount bits of raw data.
    void WriteBitsFrom(const uint8_t* data, size_t bitCount);

    bool ReadBit(bool& bit);
    bool ReadBool(bool& value) { return ReadBit(value); }
    bool ReadBits(uint32_t& value, int n);
    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    bool ReadU64(uint64_t& value);
    bool ReadBytes(void* data, size_t count);

    size_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    size_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    size_t GetReadOffset() const { return m_ReadOffset; }
    void SetReadOffset(size_t bits) { m_ReadOffset = bits <= m_BitsUsed ? bits : m_BitsUsed; }
    size_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    const uint8_t* GetData() const { return m_Data.data(); }
    // True when a write was refused because the stream reached kMaximumBytes.
    bool Overflowed() const { return m_Overflow; }

    // The used bits as "0"/"1" characters with a space between bytes (for tests and logs).
    std::string ToBitText() const;
    // The used bytes as upper-case hexadecimal pairs with a space between them (for tests and logs).
    std::string ToHexText() const;

private:
    bool Reserve(size_t moreBits);
    bool ReadRawBits(uint32_t& value, int n);
    void WriteRawBits(uint32_t value, int n);

    std::vector<uint8_t> m_Data;
    size_t m_BitsUsed = 0;
    size_t m_ReadOffset = 0;
    bool m_Overflow = false;
};
