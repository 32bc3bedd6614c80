/*
 * Exercises the modules that decide how many particles a step makes and which values they start
 * with, calling them directly on small hand-filled states. The stored-value tests write a module
 * to bytes, read it into a second one and run CheckConsistency there before comparing. The
 * emission tests hand CalculateEmission an EmissionState that carries the fraction of a particle
 * still owed from one call to the next. The start tests fill a particle set from a record or a
 * range, and some also compare the generator's words, because the number of random draws is part
 * of the result.
 */
#include "Particles/Modules/EmissionModule.h"
#include "Particles/Modules/InitialModule.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include "TestSupport/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(InitialModule, ConsistencyCheckRepairsStoredValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        // The rows show a lifetime held to 0.05 to 100000, and a size and a count held at 0 or
        // more. NaN ends at the lower limit, which a clamp made of plain comparisons could miss.
        float lifetime, size;
        int32_t maxParticles;
        float wantLifetime, wantSize;
        int32_t wantMax;
    } cases[] = {
        {0.01f, 1.0f, 10, 0.05f, 1.0f, 10},
        {200000.0f, -2.0f, -5, 100000.0f, 0.0f, 0},
        {nan, nan, 0, 0.05f, 0.0f, 0},
        {std::numeric_limits<float>::infinity(), 3.0f, 1, 100000.0f, 3.0f, 1},
    };
    for (const auto& c : cases)
    {
        InitialModule module;
        module.startLifetime.scalar = c.lifetime;
        module.startSize.scalar = c.size;
        module.maxNumParticles = c.maxParticles;
        // Written as false so that the true expected below cannot simply be the value that went
        // in.
        module.enabled = false;
        InitialModule read;
        ReadTransferBytes(WriteTransferBytes(module), read);
        read.CheckConsistency();
        EXPECT_EQ(c.wantLifetime, read.startLifetime.scalar) << c.lifetime;
        EXPECT_EQ(c.wantSize, read.startSize.scalar) << c.size;
        EXPECT_EQ(c.wantMax, read.maxNumParticles);
        // Always stored as enabled.
        EXPECT_TRUE(read.enabled);
    }
}

TEST(InitialModule, SeedZeroTakesTheNextCountedSeed)
{
    // The counter is shared between modules, so an earlier ResetSeed with seed 0 would have moved
    // it. After this reset the two modules get seeds 1 and 2.
    InitialModule::ResetSeedCounterForTests();
    ParticleSystemReadOnlyState ro;
    InitialModule first, second;
    first.ResetSeed(ro);
    second.ResetSeed(ro);
    ParticleRandom one(1), two(2);
    EXPECT_EQ(one.Next(), first.random.Next());
    EXPECT_EQ(two.Next(), second.random.Next());

    // A fixed seed repeats the start values after every restart.
    ro.randomSeed = 7;
    std::vector<float> sizes[2];
    InitialModule module;
    // A size drawn between two constants makes the seed visible; one fixed size would match in
    // both runs whatever the seed.
    module.startSize.minMaxState = kMinMaxTwoScalars;
    SetCurveConstant(module.startSize.maxCurve, module.startSize.polyCurves[0], 4.0f);
    for (auto& run : sizes)
    {
        // Puts the generator back to seed 7. Without this the second run would go on where the
        // first stopped and draw other sizes.
        module.ResetSeed(ro);
        ParticleSystemParticles ps;
        // StartRange fills particles that already exist, so the count is set first. Start with a
        // record adds them itself.
        ps.SetParticleCount(3);
        Matrix4x4f identity;
        identity.SetIdentity();
        module.StartRange(ro, ps, identity, 0, 0.0f);
        run.assign(ps.size.begin(), ps.size.end());
    }
    EXPECT_EQ(sizes[0], sizes[1]);
    EXPECT_NE(sizes[0][0], sizes[0][1]);
}

TEST(InitialModule, NewParticlesStartAtTheEmitterAlongItsZAxis)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    state.localToWorld.MakeTranslation(Vector3f{1.0f, 2.0f, 3.0f});
    InitialModule module;
    module.startLifetime.scalar = 2.0f;
    module.startSize.scalar = -1.0f;
    for (bool local : {true, false})
    {
        ro.moveWithTransform = local;
        ParticleSystemParticles ps;
        // Two particles with a rate count of 0: neither has a time offset, so the full lifetime of
        // 2 is left.
        EmissionRecord record{0.0f, 0.0f, 0.0f, 0.0f, 2, 0};
        module.Start(ro, state, ps, record);
        ASSERT_EQ(2u, ps.GetParticleCount());
        EXPECT_EQ(local ? (Vector3f{0, 0, 0}) : (Vector3f{1, 2, 3}), ps.position[1]);
        EXPECT_EQ((Vector3f{0, 0, 1}), ps.velocity[1]);
        EXPECT_EQ(2.0f, ps.lifetime[0]);
        // Size -1 is raised to 0 at the start itself, without CheckConsistency having run.
        EXPECT_EQ(0.0f, ps.size[0]);
    }
}

// Lifetimes 1 for the rate's particles spread 0.4 s apart: after 0.5 s the first (offset 0) has
// 0.5 left and the second (offset 0.4) 0.1; the third (offset 0.8) is gone and makes none, using
// one generator word; the burst particle beyond the rate count has no offset.
TEST(InitialModule, RecordStartSkipsParticlesAlreadyDead)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    // The start lifetime stays at its default, which has to be 1 for the sums above.
    InitialModule module;
    ParticleSystemParticles ps;
    EmissionRecord record{0.0f, 0.5f, 0.0f, 0.4f, 4, 3};
    module.Start(ro, state, ps, record);
    ASSERT_EQ(3u, ps.GetParticleCount());
    EXPECT_FLOAT_EQ(0.5f, ps.lifetime[0]);
    EXPECT_FLOAT_EQ(0.1f, ps.lifetime[1]);
    // Slot 2 holds the burst particle: the dead one leaves no gap in the arrays.
    EXPECT_FLOAT_EQ(0.5f, ps.lifetime[2]);
    // Particles made: two words each; the dead one: one.
    ParticleRandom expected(0);
    // 3 made * 2 words + 1 dead * 1 word = 7, so the eighth word must match. A different number of
    // draws would shift the values of later particles.
    for (int i = 0; i < 7; ++i)
        expected.Next();
    EXPECT_EQ(expected.Next(), module.random.Next());
}

TEST(InitialModule, UpdateClearsAnimatedVelocityWithoutGravity)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    InitialModule module;
    ParticleSystemParticles ps;
    ps.SetUsesRotationalSpeed();
    ps.SetParticleCount(2);
    // Both velocities start equal, so the checks can tell that the animated one is cleared and the
    // particle's own one is kept.
    ps.velocity[0] = ps.animatedVelocity[0] = Vector3f{1, 1, 1};
    ps.rotationalSpeed[0] = 3.0f;
    module.Update(ro, state, ps, 0, 1, 0.1f);
    EXPECT_EQ((Vector3f{1, 1, 1}), ps.velocity[0]);
    EXPECT_EQ((Vector3f{0, 0, 0}), ps.animatedVelocity[0]);
    EXPECT_EQ(0.0f, ps.rotationalSpeed[0]);
}

TEST(EmissionModule, RateCarriesItsFraction)
{
    EmissionModule module;
    module.rate.scalar = 2.5f;
    EmissionState accumulator;
    const Vector3f still{0, 0, 0};
    std::vector<uint32_t> counts;
    float t = 0.0f;
    // Each step owes 2.5 * 0.1 = 0.25 particles, so the sum reaches 1 on the fourth and eighth
    // steps. The same accumulator must be passed to every call.
    for (int step = 0; step < 8; ++step, t += 0.1f)
        counts.push_back(module.CalculateEmission(accumulator, still, t, t + 0.1f, 0.1f, 5.0f).total);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 1, 0, 0, 0, 1}), counts);
}

TEST(EmissionModule, DistanceRateAndItsFraction)
{
    EmissionModule module;
    module.m_Type = kEmissionTypeDistance;
    module.rate.scalar = 10.0f;
    // One burst is in use, yet the total below equals the rate count: it adds nothing in distance
    // mode.
    module.m_BurstCount = 1;
    EmissionState accumulator;
    // 0.25 units in a step of 0.02 s.
    const EmissionModule::Counts counts =
        module.CalculateEmission(accumulator, Vector3f{0, 12.5f, 0}, 0.0f, 0.02f, 0.02f, 5.0f);
    EXPECT_EQ(2u, counts.total);
    EXPECT_EQ(2u, counts.rate);
    EXPECT_NEAR(0.5f, accumulator.fraction, 1e-5f);
    // Standing still emits nothing and keeps the fraction.
    EXPECT_EQ(0u, module.CalculateEmission(accumulator, Vector3f{0, 0, 0}, 0.02f, 0.04f, 0.02f, 5.0f).total);
    EXPECT_NEAR(0.5f, accumulator.fraction, 1e-5f);
}

TEST(EmissionModule, BurstsAtTheCyclesEnds)
{
    EmissionModule module;
    // No rate, so the totals come from the bursts alone.
    module.rate.scalar = 0.0f;
    module.m_BurstCount = 2;
    module.m_BurstTime[0] = 0.0f;
    module.m_BurstParticleCount[0] = 3;
    module.m_BurstTime[1] = 5.0f;
    module.m_BurstParticleCount[1] = 10;
    module.m_BurstTime[2] = 1.0f; // beyond the used slots: never fires
    const Vector3f still{0, 0, 0};
    const struct
    {
        // An end before the start means that the cycle wrapped. Steps are half-open, so a burst on
        // the boundary between two steps fires once.
        float t0, t1;
        uint32_t total;
    } cases[] = {
        {0.0f, 0.1f, 3},  // the first step
        {0.9f, 1.1f, 0},  // the unused slot
        {4.9f, 0.1f, 13}, // a looping system wraps: [0, 0.1) and [4.9, 5.0001)
        {4.9f, 5.0f, 0},  // a non-looping one ends at its length, which [4.9, 5) leaves out
        {2.0f, 2.0f, 0},
    };
    for (const auto& c : cases)
    {
        EmissionState accumulator;
        EXPECT_EQ(c.total, module.CalculateEmission(accumulator, still, c.t0, c.t1, 0.1f, 5.0f).total) << c.t0 << " " << c.t1;
    }
}

TEST(EmissionModule, TwoConstantsUseTheUpperRate)
{
    EmissionModule module;
    module.rate.minMaxState = kMinMaxTwoScalars;
    // Mind the pairing: polyCurves[1] goes with the lower curve and polyCurves[0] with the upper
    // one.
    SetCurveConstant(module.rate.minCurve, module.rate.polyCurves[1], 2.0f);
    SetCurveConstant(module.rate.maxCurve, module.rate.polyCurves[0], 8.0f);
    EmissionState accumulator;
    EXPECT_EQ(8u, module.CalculateEmission(accumulator, Vector3f{0, 0, 0}, 0.0f, 1.0f, 1.0f, 5.0f).total);
}

TEST(EmissionModule, StoredBurstCountIsLimitedToTheFourSlots)
{
    EmissionModule module;
    module.m_BurstCount = 7;
    module.m_BurstTime[3] = -1.0f;
    module.rate.scalar = -3.0f;
    EmissionModule read;
    ReadTransferBytes(WriteTransferBytes(module), read);
    EXPECT_EQ(7, read.m_BurstCount);
    read.CheckConsistency();
    EXPECT_EQ(4, read.m_BurstCount);
    EXPECT_EQ(0.0f, read.m_BurstTime[3]);
    EXPECT_EQ(0.0f, read.rate.scalar);
    // The repaired fourth burst counts as well: 4 * 30 = 120. Left at -1 it would lie outside [0,
    // 1) and the sum would be 90.
    EXPECT_EQ(4u * 30u, read.AccumulateBursts(0.0f, 1.0f));
}
