#pragma once

#include "Networking/NetworkViewID.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BitStream;

// The one serializer of network values. Plain mode writes and reads each value whole. Delta mode
// (a new baseline array given) precedes every value but bools with a change bit and compares it
// with the baseline, the values of the previous message as bytes in packing order; the values of
// this message collect in the new baseline. An empty baseline compares against zeros.
//
// Reads never run past the stream: a value the stream is too short for keeps its baseline value
// and clears read-ok, and so does every value after it (the rest of the message is out of step). A float read that is not finite keeps its baseline value too and marks the
// message as holding non-finite values, so the receiver can drop it.
class StateDeltaPacker
{
public:
    // The longest string a message carries, in UTF-8 bytes.
    static constexpr size_t kMaximumStringBytes = 4095;

    StateDeltaPacker(BitStream& stream, const std::vector<uint8_t>* baseline, std::vector<uint8_t>* newBaseline,
                     bool reading);

    void SerializeBool(bool& value);
    void SerializeChar(uint8_t& value);
    // A script's 16-bit character: its low 8 bits travel; reading leaves the high byte as it was.
    void SerializeScriptChar(uint16_t& value);
    void SerializeShort(int16_t& value);
    void SerializeInt(int32_t& value);
    void SerializeFloat(float& value, float maxDelta);
    void SerializeVector3(Vector3f& value, float maxDelta);
    void SerializeQuaternion(Quaternionf& value, float maxDelta);
    void SerializeViewID(NetworkViewID& value);
    void SerializeString(std::string& value);
    // Plain mode only: that many bytes as they lie.
    void SerializeBytes(void* data, size_t count);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool IsDelta() const { return m_NewBaseline != nullptr; }
    bool HasChanged() const { return m_Changed; }
    bool ReadOK() const { return m_ReadOK; }
    bool HasNonFiniteValues() const { return m_NonFinite; }
    // Writing: a view ID was handed over that no wire form holds (nothing of it was written).
    bool HasViewIDWithoutWireForm() const { return m_ViewIDWithoutWireForm; }
    BitStream& GetStream() { return m_Stream; }

    // Plain-mode wire forms shared with remote procedure calls and instantiation.
    static void WriteFloat(BitStream& stream, float value);
    static bool ReadFloat(BitStream& stream, float& value);
    static void WriteString(BitStream& stream, const std::string& value);
    static bool ReadString(BitStream& stream, std::string& value);

private:
    // The baseline's next `size` bytes (zeros past its end); the position advances regardless.
    void ReadBaseline(void* out, size_t size);
    void AppendBaseline(const void* data, size_t size);
    template<class T> void SerializeValue(T& value, float maxDelta);
    bool ReadBaselineString(std::string& value);
    void AppendBaselineString(const std::string& value);

    BitStream& m_Stream;
    const std::vector<uint8_t>* m_Baseline;
    size_t m_BaselinePosition = 0;
    std::vector<uint8_t>* m_NewBaseline;
    bool m_Changed = false;
    bool m_Reading;
    bool m_ReadOK = true;
    bool m_NonFinite = false;
    bool m_ViewIDWithoutWireForm = false;
};
