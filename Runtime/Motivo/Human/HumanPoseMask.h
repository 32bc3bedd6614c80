#pragma once

#include <cstdint>

namespace motivo
{
// Which parts of a human pose a layer writes: bit n is bit (n mod 32) of word n / 32; bit 0 is
// the body root, bits 19 to 34 the muscles of both legs.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
};

// Whether the mask keeps every muscle of both legs: bits 19-31 of word0 and 0-2 of word1.
inline bool HumanPoseMaskHasLegs(const HumanPoseMask& mask)
{
    const uint32_t legs0 = 0xFFF80000u;
    const uint32_t legs1 = 0x00000007u;
    return (mask.word0 & legs0) == legs0 && (mask.word1 & legs1) == legs1;
}
} // namespace motivo
