/*
 * Fills 16 bytes from the kernel's random source, with std::random_device making up what that
 * leaves missing, and spells such bytes as hexadecimal text.
 */
#include "Foundation/Utilities/UUID.h"

#include <random>
#include <sys/random.h>

void GenerateUUIDBytes(uint8_t bytes[16])
{
    size_t filled = 0;
    while (filled < 16)
    {
        const ssize_t n = getrandom(bytes + filled, 16 - filled, 0);
        if (n <= 0)
            break;
        filled += size_t(n);
    }
    if (filled < 16)
    {
        std::random_device random;
        for (size_t i = filled; i < 16; ++i)
            bytes[i] = uint8_t(random() & 0xFF);
    }
    // Set last, over bytes from either source: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8
    // becomes 0xBF.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);
}

std::string UUIDToHexString(const uint8_t bytes[16])
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (int word = 0; word < 4; ++word)
    {
        const uint32_t value = uint32_t(bytes[word * 4]) | uint32_t(bytes[word * 4 + 1]) << 8 | uint32_t(bytes[word * 4 + 2]) << 16 |
                               uint32_t(bytes[word * 4 + 3]) << 24;
        // Low nibble first, so a first byte of 0x4B gives "b4".
        for (int shift = 0; shift < 32; shift += 4)
            text += kDigits[(value >> shift) & 15];
    }
    return text;
}
