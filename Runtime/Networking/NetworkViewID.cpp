/*
 * Turns view IDs into log text and into a compact bit form, and reads that form back. Write takes
 * the shorter 16-bit layout when the values fit and a 32-bit one otherwise, and the leading flag
 * bits tell Read which layout follows. The field widths in Write and Read and the limits in
 * HasWireForm have to stay in step.
 */
#include "Networking/NetworkViewID.h"

#include "NetworkKit/BitStream.h"

#include <cstdio>

namespace
{
// The fields after the flag bits of one form (the caller checked that the bits are there).
NetworkViewID ReadFields(BitStream& stream, bool allocated, int allocatedBits, int prefixBits, int sceneBits)
{
    uint32_t prefix = 0;
    uint32_t value = 0;
    if (allocated)
    {
        stream.ReadBits(value, allocatedBits);
        return NetworkViewID::Allocated(value);
    }
    stream.ReadBits(prefix, prefixBits);
    stream.ReadBits(value, sceneBits);
    return NetworkViewID::Scene(prefix, value);
}
} // namespace

std::string NetworkViewID::ToString() const
{
    char text[64];
    if (IsScene())
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", id, levelPrefix);
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", id);
    return text;
}

// True for exactly the IDs that Write accepts. The limits are the largest values of 15, 14 and 29
// bits.
bool NetworkViewID::HasWireForm() const
{
    return IsScene() ? levelPrefix <= 32767 && id <= 16383 : id <= 536870911u;
}

bool NetworkViewID::Write(BitStream& stream) const
{
    if (IsScene())
    {
        // Two flag bits, 4 of prefix and 10 of ID make 16. Prefix 3 with ID 1000 fits, while ID
        // 1024 needs the 32-bit form below.
        if (levelPrefix <= 15 && id < 1024)
        {
            stream.WriteBit(false);
            stream.WriteBit(false);
            stream.WriteBits(levelPrefix, 4);
            stream.WriteBits(id, 10);
            return true;
        }
        if (levelPrefix <= 32767 && id <= 16383)
        {
            stream.WriteBit(true);
            stream.WriteBit(false);
            stream.WriteBit(false);
            stream.WriteBits(levelPrefix, 15);
            stream.WriteBits(id, 14);
            return true;
        }
        return false;
    }
    if (id <= 16383)
    {
        stream.WriteBit(false);
        stream.WriteBit(true);
        stream.WriteBits(id, 14);
        return true;
    }
    if (id <= 536870911u)
    {
        stream.WriteBit(true);
        stream.WriteBit(false);
        stream.WriteBit(true);
        stream.WriteBits(id, 29);
        return true;
    }
    return false;
}

bool NetworkViewID::Read(BitStream& stream)
{
    *this = NetworkViewID();
    // No form is shorter than 16 bits. A failed read leaves the default ID set above.
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool first = false;
    stream.ReadBit(first);
    if (!first)
    {
        bool allocated = false;
        stream.ReadBit(allocated);
        *this = ReadFields(stream, allocated, 14, 4, 10);
        return true;
    }
    bool second = false;
    stream.ReadBit(second);
    // Two bits are already read, so the 32-bit form needs 30 more: a flag and 29 bits of fields.
    // The reserved form must have 62 left.
    if (stream.GetNumberOfUnreadBits() < (second ? 62u : 30u))
        return false;
    bool allocated = false;
    stream.ReadBit(allocated);
    if (second)
    {
        // The reserved form: no writer makes it; the reader stops after its flag bits.
        isScene = allocated ? 0 : 1;
        return true;
    }
    *this = ReadFields(stream, allocated, 29, 15, 14);
    return true;
}
