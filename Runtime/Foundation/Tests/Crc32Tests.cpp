/*
 * Checks the begin, update and end steps of the CRC-32 against a slow bit-by-bit version and one
 * known value. Random data goes in piece by piece, so the running value must carry over between
 * updates whatever their sizes.
 */
#include "Foundation/Utilities/Crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
uint32_t Crc32Of(const std::string& text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text.data(), text.size()));
}

// The checksum bit by bit from its definition: reflected polynomial 0xEDB88320, start all ones,
// final complement.
uint32_t BitwiseCrc32(const std::vector<unsigned char>& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
    {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}
}

TEST(Crc32, MatchesTheDefinitionOverAnySplitOfTheBytes)
{
    // With no input the all-ones start is complemented to 0.
    EXPECT_EQ(0u, Crc32End(Crc32Begin()));
    EXPECT_EQ(0xCBF43926u, Crc32Of("123456789")); // the published check value
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round)
    {
        std::vector<unsigned char> bytes(random() % 5000);
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random());
        const uint32_t expected = BitwiseCrc32(bytes);
        uint32_t value = Crc32Begin();
        size_t at = 0;
        while (at < bytes.size())
        {
            // Pieces are often a single byte and now and then empty, since random() % 700 can be
            // 0; an empty update must leave the value alone.
            const size_t piece = std::min<size_t>(bytes.size() - at, random() % 3 == 0 ? 1 : random() % 700);
            value = Crc32Update(value, bytes.data() + at, piece);
            at += piece;
        }
        EXPECT_EQ(expected, Crc32End(value)) << "round " << round << ", " << bytes.size() << " bytes";
    }
}
