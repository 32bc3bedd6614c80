/*
 * Packs values into a bit stream or unpacks them, the same calls serving both directions, so
 * sender and receiver have to make them in the same order. In delta mode SerializeValue fetches
 * the old value, sends a change bit and, if that is set, the value, then appends the outcome to
 * the new baseline. Both ends thereby build the same baseline for the next message, as long as the
 * values are read and accepted. The WriteWire, ReadWire, Differs and IsFinite overloads let one
 * template handle the fixed-size kinds. Flags record what the caller has to check afterwards, such
 * as a non-finite float or a view ID without a wire form.
 */
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/BitStream.h"

#include <cmath>
#include <cstring>

namespace
{
// Copies the bytes, since reading a float through an integer pointer would break the aliasing
// rules; 1.0f gives 0x3F800000.
uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The wire form of each fixed-size kind: whole bytes, big-endian.
void WriteWire(BitStream& stream, uint8_t value) { stream.WriteU8(value); }
void WriteWire(BitStream& stream, int16_t value) { stream.WriteU16(static_cast<uint16_t>(value)); }
void WriteWire(BitStream& stream, int32_t value) { stream.WriteI32(value); }
void WriteWire(BitStream& stream, float value) { stream.WriteU32(FloatBits(value)); }
void WriteWire(BitStream& stream, const NetworkViewID& value) { value.Write(stream); }

bool ReadWire(BitStream& stream, uint8_t& value) { return stream.ReadU8(value); }
bool ReadWire(BitStream& stream, int16_t& value)
{
    uint16_t bits = 0;
    if (!stream.ReadU16(bits))
        return false;
    value = static_cast<int16_t>(bits);
    return true;
}
bool ReadWire(BitStream& stream, int32_t& value) { return stream.ReadI32(value); }
bool ReadWire(BitStream& stream, float& value)
{
    uint32_t bits = 0;
    if (!stream.ReadU32(bits))
        return false;
    value = BitsFloat(bits);
    return true;
}
bool ReadWire(BitStream& stream, NetworkViewID& value)
{
    // Reads into a local, because a failed Read leaves its target unassigned and value has to
    // survive that.
    NetworkViewID read;
    if (!read.Read(stream))
        return false;
    value = read;
    return true;
}

// The unused third argument lets SerializeValue make the same call for each kind; these kinds
// compare exactly.
bool Differs(uint8_t a, uint8_t b, float) { return a != b; }
bool Differs(int16_t a, int16_t b, float) { return a != b; }
bool Differs(int32_t a, int32_t b, float) { return a != b; }
bool Differs(const NetworkViewID& a, const NetworkViewID& b, float) { return a != b; }
// A float counts as changed when it moved by maxDelta or more (a NaN never does).
bool Differs(float a, float b, float maxDelta) { return std::fabs(a - b) >= maxDelta; }

bool IsFinite(uint8_t) { return true; }
bool IsFinite(int16_t) { return true; }
bool IsFinite(int32_t) { return true; }
bool IsFinite(const NetworkViewID&) { return true; }
bool IsFinite(float value) { return std::isfinite(value); }
} // namespace

StateDeltaPacker::StateDeltaPacker(BitStream& stream, const std::vector<uint8_t>* baseline,
                                   std::vector<uint8_t>* newBaseline, bool reading)
    : m_Stream(stream), m_Baseline(baseline), m_NewBaseline(newBaseline), m_Reading(reading)
{
}

void StateDeltaPacker::ReadBaseline(void* out, size_t size)
{
    const size_t available = m_Baseline != nullptr ? m_Baseline->size() : 0;
    // The position is compared first because it may already lie past the end, and the unsigned
    // subtraction would then wrap to a huge number.
    if (m_BaselinePosition <= available && available - m_BaselinePosition >= size)
        std::memcpy(out, m_Baseline->data() + m_BaselinePosition, size);
    else
        std::memset(out, 0, size);
    m_BaselinePosition += size;
}

void StateDeltaPacker::AppendBaseline(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_NewBaseline->insert(m_NewBaseline->end(), bytes, bytes + size);
}

// Reads what AppendBaselineString stored: a 4-byte length in the machine's own byte order, then
// the characters. A baseline that ends before the length gives an empty string, which is what a
// first message is compared with.
bool StateDeltaPacker::ReadBaselineString(std::string& value)
{
    value.clear();
    const size_t available = m_Baseline != nullptr ? m_Baseline->size() : 0;
    if (m_BaselinePosition > available || available - m_BaselinePosition < 4)
        return false;
    uint32_t length = 0;
    std::memcpy(&length, m_Baseline->data() + m_BaselinePosition, 4);
    m_BaselinePosition += 4;
    if (available - m_BaselinePosition >= length)
        value.assign(reinterpret_cast<const char*>(m_Baseline->data() + m_BaselinePosition), length);
    m_BaselinePosition += length;
    return true;
}

void StateDeltaPacker::AppendBaselineString(const std::string& value)
{
    const uint32_t length = static_cast<uint32_t>(value.size());
    AppendBaseline(&length, 4);
    AppendBaseline(value.data(), value.size());
}

template<class T> void StateDeltaPacker::SerializeValue(T& value, float maxDelta)
{
    if (m_NewBaseline == nullptr)
    {
        if (!m_Reading)
        {
            WriteWire(m_Stream, value);
            m_Changed = true;
            return;
        }
        // Goes into a local so that a failed or non-finite read leaves the caller's value alone. A
        // non-finite float does not clear read-ok, since its 32 bits were consumed and the next
        // value still starts at the right place.
        T read{};
        if (!m_ReadOK || !ReadWire(m_Stream, read))
            m_ReadOK = false;
        else if (!IsFinite(read))
            m_NonFinite = true;
        else
            value = read;
        return;
    }
    T base{};
    ReadBaseline(&base, sizeof(T));
    if (!m_Reading)
    {
        const bool changed = Differs(value, base, maxDelta);
        m_Stream.WriteBit(changed);
        if (changed)
        {
            WriteWire(m_Stream, value);
            m_Changed = true;
        }
        // Stores the old base for an unsent value, because that is what the receiver still holds.
        // Small moves thus add up: with maxDelta 0.5 and base 0, a value of 0.25 is not sent and
        // the base stays 0, so 0.5 in the next message is sent.
        AppendBaseline(changed ? &value : &base, sizeof(T));
        return;
    }
    bool changed = false;
    T result = base;
    if (!m_ReadOK || !m_Stream.ReadBit(changed))
        m_ReadOK = false;
    else if (changed)
    {
        T read{};
        if (!ReadWire(m_Stream, read))
            m_ReadOK = false;
        else if (!IsFinite(read))
            m_NonFinite = true;
        else
            result = read;
    }
    value = result;
    // Appended even after a failed read, so the new baseline keeps its layout and later values
    // find their bytes at the same offsets.
    AppendBaseline(&result, sizeof(T));
}

void StateDeltaPacker::SerializeBool(bool& value)
{
    uint8_t base = 0;
    if (m_NewBaseline != nullptr)
        ReadBaseline(&base, 1);
    if (!m_Reading)
    {
        // A bool takes one bit, as much as a change bit would, so it is sent in any case; the
        // baseline only decides whether the message counts as changed.
        m_Stream.WriteBit(value);
        if (m_NewBaseline == nullptr || (base != 0) != value)
            m_Changed = true;
    }
    else
    {
        bool read = base != 0;
        if (!m_ReadOK || !m_Stream.ReadBit(read))
        {
            m_ReadOK = false;
            // Sets the fallback again after a failed read: the baseline in delta mode, the
            // caller's own value in plain mode.
            read = m_NewBaseline != nullptr ? base != 0 : value;
        }
        value = read;
    }
    if (m_NewBaseline != nullptr)
    {
        const uint8_t stored = value ? 1 : 0;
        AppendBaseline(&stored, 1);
    }
}

void StateDeltaPacker::SerializeChar(uint8_t& value) { SerializeValue(value, 0.0f); }
void StateDeltaPacker::SerializeShort(int16_t& value) { SerializeValue(value, 0.0f); }

void StateDeltaPacker::SerializeScriptChar(uint16_t& value)
{
    uint8_t low = static_cast<uint8_t>(value & 0xFF);
    SerializeChar(low);
    if (m_Reading)
        value = static_cast<uint16_t>((value & 0xFF00) | low);
}
void StateDeltaPacker::SerializeInt(int32_t& value) { SerializeValue(value, 0.0f); }
void StateDeltaPacker::SerializeFloat(float& value, float maxDelta) { SerializeValue(value, maxDelta); }
void StateDeltaPacker::SerializeViewID(NetworkViewID& value)
{
    // WriteWire drops the result of Write, so this flag is the sender's sign that the ID's bits
    // are absent from the message.
    if (!m_Reading && !value.HasWireForm())
        m_ViewIDWithoutWireForm = true;
    SerializeValue(value, 0.0f);
}

void StateDeltaPacker::SerializeVector3(Vector3f& value, float maxDelta)
{
    SerializeFloat(value.x, maxDelta);
    SerializeFloat(value.y, maxDelta);
    SerializeFloat(value.z, maxDelta);
}

void StateDeltaPacker::SerializeQuaternion(Quaternionf& value, float maxDelta)
{
    SerializeFloat(value.x, maxDelta);
    SerializeFloat(value.y, maxDelta);
    SerializeFloat(value.z, maxDelta);
    SerializeFloat(value.w, maxDelta);
}

void StateDeltaPacker::SerializeString(std::string& value)
{
    if (m_NewBaseline == nullptr)
    {
        if (!m_Reading)
        {
            WriteString(m_Stream, value);
            m_Changed = true;
        }
        else if (!m_ReadOK || !ReadString(m_Stream, value))
            value.clear();
        return;
    }
    std::string base;
    ReadBaselineString(base);
    if (!m_Reading)
    {
        const bool changed = value != base;
        m_Stream.WriteBit(changed);
        if (changed)
        {
            WriteString(m_Stream, value);
            m_Changed = true;
        }
        AppendBaselineString(changed ? value : base);
        return;
    }
    bool changed = false;
    std::string result = base;
    if (m_ReadOK && m_Stream.ReadBit(changed) && changed)
    {
        std::string read;
        if (ReadString(m_Stream, read))
            result = read;
    }
    value = result;
    AppendBaselineString(result);
}

void StateDeltaPacker::SerializeBytes(void* data, size_t count)
{
    if (!m_Reading)
    {
        m_Stream.WriteBytes(data, count);
        m_Changed = true;
    }
    else if (!m_ReadOK || !m_Stream.ReadBytes(data, count))
        m_ReadOK = false;
}

void StateDeltaPacker::WriteFloat(BitStream& stream, float value)
{
    WriteWire(stream, value);
}

bool StateDeltaPacker::ReadFloat(BitStream& stream, float& value)
{
    return ReadWire(stream, value);
}

// Strings: a 16-bit byte count, then the UTF-8 bytes (NULs included); a text past the limit is cut
// to its longest prefix of whole characters within it, which a receiver can still decode.
void StateDeltaPacker::WriteString(BitStream& stream, const std::string& value)
{
    size_t length = value.size() < kMaximumStringBytes ? value.size() : kMaximumStringBytes;
    // value[length] is the first byte left out; while it is a UTF-8 continuation byte (10xxxxxx),
    // cutting there would split a character. With 4094 ASCII bytes and then a two-byte character,
    // the length steps back from 4095 to 4094 and the whole character is dropped.
    if (length < value.size())
        while (length > 0 && (static_cast<uint8_t>(value[length]) & 0xC0) == 0x80)
            --length;
    stream.WriteU16(static_cast<uint16_t>(length));
    stream.WriteBytes(value.data(), length);
}

bool StateDeltaPacker::ReadString(BitStream& stream, std::string& value)
{
    const size_t start = stream.GetReadOffset();
    uint16_t length = 0;
    // The length is checked against the unread bits before the text is allocated. A failure puts
    // the read offset back, so the stream position and value are as they were before the call.
    if (!stream.ReadU16(length) || length > kMaximumStringBytes || stream.GetNumberOfUnreadBits() < length * 8u)
    {
        stream.SetReadOffset(start);
        return false;
    }
    std::string text(length, '\0');
    stream.ReadBytes(text.data(), length);
    value = text;
    return true;
}
