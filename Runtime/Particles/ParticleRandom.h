#pragma once
// The particle system's random generator: the engine's xorshift128 with the particle system's own
// float (the low 23 bits times one unit above 2^-23, so the largest input gives exactly 1) and
// byte. Per-particle values come from a fresh generator seeded with the particle's seed plus a
// constant of the module asking, so a particle keeps its values for life.
#include "Foundation/Utilities/Xorshift128.h"

#include <bit>
#include <cstdint>

struct ParticleRandom
{
    Xorshift128 generator;

    ParticleRandom() { generator.Seed(0); }
    explicit ParticleRandom(uint32_t seed) { generator.Seed(seed); }
    void Seed(uint32_t seed) { generator.Seed(seed); }
    uint32_t Next() { return generator.Next(); }

    static float ToFloat(uint32_t word) { return float(word & 0x7FFFFFu) * std::bit_cast<float>(0x34000001u); }
    static uint32_t ToByte(uint32_t word) { return (word >> 15) & 0xFFu; }
    float NextFloat() { return ToFloat(Next()); }
};

// Seeds of the per-particle values, one constant a use.
enum ParticleRandomConstant : uint32_t
{
    kParticleRandomStartSpeed = 0x96AA4DE3u,
    kParticleRandomClampVelocity = 0x13371337u,
    kParticleRandomVelocity = 0xE0FBD834u,
    kParticleRandomForce = 0x12460F3Bu,
    kParticleRandomColor = 0x591BC05Cu,
    kParticleRandomColorBySpeed = 0x40EB95E4u,
    kParticleRandomRotation = 0x6AED452Eu,
    kParticleRandomRotationBySpeed = 0xDEC4AEA1u,
    kParticleRandomSize = 0x8D2C8431u,
    kParticleRandomSizeBySpeed = 0xF3857F6Fu,
    kParticleRandomSheetFrame = 0x13740583u,
    kParticleRandomSheetRow = 0xAF502044u,
    kParticleRandomMeshChoice = 0xBC524E5Fu,
};

// The first random float of the particle for the use.
inline float ParticleRandomFloat(uint32_t particleSeed, uint32_t constant)
{
    ParticleRandom random(particleSeed + constant);
    return random.NextFloat();
}
