#pragma once

#include <cstdint>
#include <string>

class BitStream;

// A peer's address: IPv4 in network byte order and a port. Address 0 is unassigned.
struct SystemAddress
{
    uint32_t binaryAddress = 0;
    uint16_t port = 0;

    bool IsAssigned() const { return binaryAddress != 0 || port != 0; }
    // "a.b.c.d" (withPort false) or "a.b.c.d:port".
    std::string ToString(bool withPort = true) const;
    // Parses dotted IPv4 text into the address, leaving the port; false for anything else.
    bool SetAddressText(const char* text);
    static SystemAddress FromText(const char* text, uint16_t port);

    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    bool operator<(const SystemAddress& other) const
    {
        return binaryAddress != other.binaryAddress ? binaryAddress < other.binaryAddress : port < other.port;
    }
};

// The unassigned address.
inline constexpr SystemAddress kUnassignedSystemAddress = {};

// The wire form of an address: its four bytes in network order, every bit inverted, then the port
// big-endian. Reading fails (address untouched) on a short stream.
void WriteSystemAddress(BitStream& stream, const SystemAddress& address);
bool ReadSystemAddress(BitStream& stream, SystemAddress& address);

// A connection's 64-bit identity, chosen at random when a peer starts. 0 is unassigned.
struct KitGuid
{
    uint64_t value = 0;
    bool IsAssigned() const { return value != 0; }
    // Decimal text of the value ("0" when unassigned).
    std::string ToString() const;
    bool operator==(const KitGuid& other) const { return value == other.value; }
    bool operator!=(const KitGuid& other) const { return value != other.value; }
};
