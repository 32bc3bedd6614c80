/*
 * Checks the particle random generator against fixed words and the particle storage, which keeps
 * one array per channel, through removal, optional channels, growth, borrowed memory and swaps.
 * The storage tests first call FillParticles, which writes each particle's index into its
 * channels, so a value read back tells which particle now sits in a slot.
 */
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleSystemParticles.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

// Seed 0 expands to (0, 1, 1812433254, 1900727103); the words after it, worked out by hand.
TEST(ParticleRandom, WordsFloatsAndBytesOfSeedZero)
{
    ParticleRandom random(0);
    EXPECT_EQ(0u, random.generator.x);
    EXPECT_EQ(1u, random.generator.y);
    EXPECT_EQ(1812433254u, random.generator.z);
    EXPECT_EQ(1900727103u, random.generator.w);
    const uint32_t words[] = {0x714AC516u, 0x714AC336u, 0x215638C0u};
    // Each call advances the generator, so the words must be compared in this order.
    for (uint32_t word : words)
        EXPECT_EQ(word, random.Next());
    EXPECT_EQ(149u, ParticleRandom::ToByte(words[0]));
    // The low 23 bits over 0x7FFFFF: 0x714AC516 keeps 0x4AC516, and 4900118 / 8388607 is about
    // 0.58414.
    EXPECT_FLOAT_EQ(0.58413965f, ParticleRandom::ToFloat(words[0]));
    // The largest input reaches exactly 1.
    EXPECT_EQ(1.0f, ParticleRandom::ToFloat(0x7FFFFFu));
    // Only a bit above the low 23 is set, so it must not count.
    EXPECT_EQ(0.0f, ParticleRandom::ToFloat(0x80000000u));
}

namespace
{
void FillParticles(ParticleSystemParticles& ps, uint32_t count)
{
    // The count comes first: it sizes the channels that the loop then indexes.
    ps.SetParticleCount(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ps.position[i] = Vector3f{float(i), 0.0f, 0.0f};
        ps.velocity[i] = ps.animatedVelocity[i] = Vector3f{0.0f, float(i), 0.0f};
        ps.rotation[i] = ps.size[i] = ps.lifetime[i] = ps.startLifetime[i] = float(i);
        ps.color[i] = ColorRGBA32{uint8_t(i), 0, 0, 255};
        ps.randomSeed[i] = i;
    }
}
} // namespace

TEST(ParticleSystemParticles, RemovalMovesTheLastParticleIntoTheSlot)
{
    ParticleSystemParticles ps;
    FillParticles(ps, 5);
    ps.RemoveParticle(2);
    ASSERT_EQ(4u, ps.GetParticleCount());
    // Order is not kept: with 2 removed from 0 to 4, particle 4 takes slot 2 and the rest stay
    // put.
    const float expected[] = {0, 1, 4, 3};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i], ps.position[i].x);
        EXPECT_EQ(uint32_t(expected[i]), ps.randomSeed[i]);
        EXPECT_EQ(expected[i], ps.startLifetime[i]);
    }
}

TEST(ParticleSystemParticles, OptionalChannelsStartFilled)
{
    ParticleSystemParticles ps;
    FillParticles(ps, 3);
    ps.SetUsesAxisOfRotation();
    ps.SetUsesRotationalSpeed();
    // Two accumulators (8 bytes), the axis (12) and the rotational speed (4) add 24 to the basic
    // 60 bytes, which gives the 84 below.
    ps.SetNumEmitAccumulators(2);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ((Vector3f{0.0f, 1.0f, 0.0f}), ps.axisOfRotation[i]);
        EXPECT_EQ(0.0f, ps.rotationalSpeed[i]);
        EXPECT_EQ(0.0f, ps.emitAccumulator[1][i]);
    }
    // Every channel: the 84 bytes of the script's particle record.
    EXPECT_EQ(84u, ps.BytesPerBorrowedParticle());
    // Channels switched on earlier must grow along with the basic ones.
    ps.SetParticleCount(4);
    EXPECT_EQ(4u, ps.axisOfRotation.size());
    EXPECT_EQ(4u, ps.emitAccumulator[1].size());
    ps.SetNumEmitAccumulators(1);
    EXPECT_EQ(1, ps.numEmitAccumulators);
}

TEST(ParticleSystemParticles, GrowthIsExactAndShrinkingKeepsTheStorage)
{
    ParticleSystemParticles ps;
    FillParticles(ps, 10);
    ps.SetParticleCount(11);
    // Exactly 11: growth by a factor would leave a larger capacity.
    EXPECT_EQ(11u, ps.position.capacity());
    EXPECT_EQ(11u, ps.lifetime.capacity());
    ps.SetParticleCount(3);
    EXPECT_EQ(3u, ps.GetParticleCount());
    EXPECT_EQ(11u, ps.color.capacity());
}

TEST(ParticleSystemParticles, BorrowedStorageStaysTheCallersAndGrowthCopiesIt)
{
    ParticleSystemParticles source;
    FillParticles(source, 4);
    ParticleSystemParticles gathered;
    std::vector<unsigned char> block(gathered.BytesPerBorrowedParticle() * 4);
    // Three vectors of 12 bytes and six 4-byte channels, with no optional channel on.
    EXPECT_EQ(60u, gathered.BytesPerBorrowedParticle());
    gathered.BorrowStorage(block.data(), 4);
    EXPECT_FALSE(gathered.position.owns_data());
    gathered.CopyRange(source, 0, false, false);
    EXPECT_EQ(3.0f, gathered.position[3].x);
    // The positions lie at the very start of the caller's block, so the copy above wrote into it.
    EXPECT_EQ(reinterpret_cast<Vector3f*>(block.data()), gathered.position.data());
    // Six exceed the four borrowed slots, so the channels move to memory of their own and bring
    // their values along.
    gathered.SetParticleCount(6);
    EXPECT_TRUE(gathered.position.owns_data());
    EXPECT_EQ(3.0f, gathered.position[3].x);
    EXPECT_EQ(2.0f, gathered.startLifetime[2]);
}

TEST(ParticleSystemParticles, SwapExchangesEveryChannel)
{
    ParticleSystemParticles ps;
    FillParticles(ps, 3);
    ps.Swap(0, 2);
    EXPECT_EQ(2.0f, ps.position[0].x);
    EXPECT_EQ(0u, ps.randomSeed[2]);
    EXPECT_EQ(2, ps.color[0].r);
}
