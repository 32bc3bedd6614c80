/*
 * Converts an address between its in-memory form, dotted text and the six bytes sent on the wire.
 */
#include "NetworkKit/SystemAddress.h"

#include "NetworkKit/BitStream.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

std::string SystemAddress::ToString(bool withPort) const
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&binaryAddress);
    char text[32];
    if (withPort)
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", bytes[0], bytes[1], bytes[2], bytes[3], port);
    else
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

bool SystemAddress::SetAddressText(const char* text)
{
    in_addr parsed{};
    if (text == nullptr || inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    binaryAddress = parsed.s_addr;
    return true;
}

SystemAddress SystemAddress::FromText(const char* text, uint16_t port)
{
    SystemAddress address;
    // Text that does not parse leaves the address 0, while the port is set all the same.
    address.SetAddressText(text);
    address.port = port;
    return address;
}

void WriteSystemAddress(BitStream& stream, const SystemAddress& address)
{
    const uint32_t inverted = ~address.binaryAddress;
    stream.WriteBytes(&inverted, 4);
    stream.WriteU16(address.port);
}

bool ReadSystemAddress(BitStream& stream, SystemAddress& address)
{
    // Four address bytes and two port bytes; checking for all 48 bits first keeps `address`
    // untouched on a short stream.
    if (stream.GetNumberOfUnreadBits() < 48)
        return false;
    uint32_t inverted = 0;
    stream.ReadBytes(&inverted, 4);
    uint16_t port = 0;
    stream.ReadU16(port);
    address.binaryAddress = ~inverted;
    address.port = port;
    return true;
}

std::string KitGuid::ToString() const
{
    return std::to_string(value);
}
