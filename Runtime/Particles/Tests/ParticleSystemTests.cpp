// The particle system component on a game object in the scene runtime: playing, stopping,
// emission through the frame's update jobs, sleeping while invisible, script particles, the
// stored form, and the world-collision ray budget.
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "StateHash.h"
#include "TestSupport/TransferTestSupport.h"
#include "ParticleSystemFixture.h"

#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"

#include "Foundation/Threads/JobScheduler.h"
#include "Camera/WindZone.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/MessageIdentifier.h"
#include "ObjectModel/GameManager.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// The expected step is the frame cut into the fewest equal parts that are no longer than 0.03 s:
// 0.1 / 0.03 = 3.3 gives 4 parts of 0.025, and 0.031 just passes the limit and gives 2 parts of
// 0.0155. A frame of exactly 0.03 stays whole.
TEST(ParticleUpdate, SubStepsAreAtMostThreeHundredthsOfASecond)
{
    const struct
    {
        float frame, step;
    } cases[] = {{0.1f, 0.025f}, {0.03f, 0.03f}, {0.031f, 0.0155f}, {0.01f, 0.01f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(c.step, GetParticleSubStepLength(kParticleUpdateNormal, c.frame)) << c.frame;
        // The expected steps fill their frame a whole number of times, 0.1 / 0.025 = 4, so a frame
        // handled in such steps leaves no time over.
        EXPECT_NEAR(c.frame, std::round(c.frame / c.step) * c.step, 1e-6f);
    }
}

// Quality 1 systems share the level's budget of 256: first 128 each (the second needs only
// 100), then the first takes the 28 left.
TEST(ParticleUpdate, WorldCollisionsShareTheRayBudget)
{
    ParticleRaycastBudgetSlot slots[3];
    slots[0].quality = slots[1].quality = 1;
    slots[0].collidesWithWorld = slots[1].collidesWithWorld = true;
    slots[0].particleCount = 300;
    slots[1].particleCount = 100;
    slots[2].particleCount = 50; // no world collisions
    // The budgets are written into the slots. They add up to 156 + 100 = 256, so nothing is left
    // unspent while slot 0 still wants more. Slot 2 must not count as a sharer: split three ways,
    // the first round would give about 85 each.
    DistributeRaycastBudget(slots, 3, 256);
    EXPECT_EQ(156, slots[0].budget);
    EXPECT_EQ(100, slots[1].budget);
    EXPECT_EQ(0, slots[2].budget);

    // Quality 0 casts every particle; quality 2 collides on every fifth frame after it was seen.
    ParticleRaycastBudgetSlot every, fifth;
    every.collidesWithWorld = fifth.collidesWithWorld = true;
    every.particleCount = fifth.particleCount = 40;
    fifth.quality = 2;
    std::vector<int> frames;
    for (int frame = 1; frame <= 15; ++frame)
    {
        // The call works on an array, so both slots are copied in and then back out. The inputs
        // are the same on each frame, so the rhythm of the quality 2 slot depends on what the
        // previous call left in it; without the copy back that would be lost.
        ParticleRaycastBudgetSlot both[2] = {every, fifth};
        DistributeRaycastBudget(both, 2, 4);
        every = both[0];
        fifth = both[1];
        // The level's budget passed in is 4, yet this slot gets its full 40: the budget does not
        // bind quality 0.
        EXPECT_EQ(40, every.budget);
        if (fifth.budget > 0)
            frames.push_back(frame);
    }
    // The first collision falls on frame 5 and not on frame 1, so a new slot waits through a full
    // round before it casts.
    EXPECT_EQ((std::vector<int>{5, 10, 15}), frames);
}

TEST_F(ParticleSystemTest, NewSystemDefaults)
{
    ParticleSystem& system = MakeSystem();
    const ParticleSystemReadOnlyState& ro = system.GetReadOnlyState();
    EXPECT_EQ(5.0f, ro.lengthInSec);
    EXPECT_TRUE(ro.looping && ro.playOnAwake && ro.moveWithTransform);
    EXPECT_TRUE(system.GetEmissionModule().enabled);
    // Its reset gave the game object a particle renderer, registered once drawn.
    const ParticleSystemRenderer* renderer = system.GetComponent<ParticleSystemRenderer>();
    // This has to be an ASSERT because the next checks dereference the pointer.
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(0.5f, renderer->m_MaxParticleSize);
    EXPECT_EQ(2.0f, renderer->m_LengthScale);
    // Woken in play mode, it plays on awake.
    EXPECT_TRUE(system.IsPlaying());
    // Index 0 is the first place in the list of active systems: waking alone has entered the
    // system, with no Play call from the test.
    EXPECT_EQ(0, system.GetActiveIndex());
    // No frame has run since the system woke, so its clock has not moved.
    EXPECT_EQ(0.0f, system.GetState().t);
}

TEST_F(ParticleSystemTest, EmitsOnTheFrameJobsAndStopLetsTheParticlesLiveOut)
{
    ParticleSystem& system = MakeSystem();
    // The scalar is written straight into the curve here, and BuildCurves is called after the
    // write so that it works from the new value. SetEmissionRate, used by the other tests, takes
    // the rate in one call.
    system.GetEmissionModule().rate.scalar = 10.0f;
    system.GetEmissionModule().rate.BuildCurves();
    system.Play();
    // The system was already playing from its awake, so this second start must not enter it in the
    // active list twice.
    EXPECT_EQ(1, ParticleSystem::GetActiveCount());
    // A frame of the fixture is 0.1 s, so ten of them are 1 s, and at 10 particles a second about
    // 10 are out. The tolerance of 1 covers a particle that falls on the edge of a frame.
    Frames(10);
    EXPECT_NEAR(10, system.GetParticleCount(), 1);
    system.Stop();
    // Half a second after Stop the youngest particles still have life left. Until they are gone
    // the system counts as playing and not as stopped, so IsPlaying does not tell whether it still
    // emits.
    Frames(5);
    EXPECT_GT(system.GetParticleCount(), 0);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_FALSE(system.IsStopped());
    // With the 5 frames before, this makes 1.1 s since Stop, just past the 1 s life of the last
    // particle. Only then does the system become stopped and leave the active list.
    Frames(6);
    EXPECT_EQ(0, system.GetParticleCount());
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(0, ParticleSystem::GetActiveCount());
}

TEST_F(ParticleSystemTest, NonLoopingSystemEndsWhenItsLastParticleDies)
{
    ParticleSystem& system = MakeSystem();
    // These settings are changed on a system that is already awake, so they are all made before
    // Play and before the first frame runs.
    system.GetReadOnlyState().looping = false;
    system.GetReadOnlyState().lengthInSec = 1.0f;
    system.SetStartLifetime(3.0f);
    system.SetEmissionRate(10.0f);
    system.Play();
    int frames = 0;
    // The bound of 100 frames turns a system that never ends into a failed check below instead of
    // a test that hangs.
    while (system.IsAlive() && frames < 100)
    {
        Frame();
        ++frames;
    }
    // Emission ends after 1 s, the last particle dies 3 s later.
    EXPECT_NEAR(40, frames, 2);
    EXPECT_TRUE(system.IsStopped());
}

TEST_F(ParticleSystemTest, ParticleCapLimitsEmissionOnly)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().maxNumParticles = 5;
    // With a rate of 0 the counts below come from the explicit calls alone.
    system.SetEmissionRate(0.0f);
    // Ten are asked for and the limit is 5, so the surplus is dropped and not kept for later.
    system.Emit(10);
    EXPECT_EQ(5, system.GetParticleCount());
    // A stopped system plays its script particles out and stops its own emission.
    EXPECT_TRUE(system.IsPlaying());
    ParticleSystemParticle particle{};
    // The remaining life of 9 s is longer than the start lifetime of 2 s on purpose: the check on
    // records[6] shows that it is cut to 2.
    particle.lifetime = 9.0f;
    particle.startLifetime = 2.0f;
    particle.size = 4.0f;
    // EmitParticle does not look at maxNumParticles: the two calls take the count from 5, already
    // at the limit, to 7.
    system.EmitParticle(particle);
    system.EmitParticle(particle);
    EXPECT_EQ(7, system.GetParticleCount());
    // The array has one place more than there are particles, so the returned 7 is the number
    // copied and not the size passed in.
    ParticleSystemParticle records[8];
    ASSERT_EQ(7, system.GetParticles(records, 8));
    // Index 6 is the last record: script particles are added behind the 5 that Emit made.
    EXPECT_EQ(2.0f, records[6].lifetime);
    // The state keeps the size of the script particles apart from the system's own start size.
    EXPECT_EQ(4.0f, system.GetState().maxScriptParticleSize);
    // With no life left the particle is not taken in: the count below is still 7 and not 8.
    particle.lifetime = 0.0f;
    system.EmitParticle(particle);
    // More emission at the cap keeps the particles beyond it.
    system.Emit(3);
    EXPECT_EQ(7, system.GetParticleCount());
}

TEST_F(ParticleSystemTest, SetParticlesTakesTheCountRuleAndDropsTheDead)
{
    ParticleSystem& system = MakeSystem();
    // Record 1 is dead from the start and the other three are alive. Its place matters for the
    // case of size 2, which covers one live and one dead record.
    ParticleSystemParticle records[4]{};
    for (int i = 0; i < 4; ++i)
    {
        records[i].startLifetime = 1.0f;
        records[i].lifetime = i == 1 ? -1.0f : 0.5f;
        records[i].position = Vector3f{float(i), 0, 0};
    }
    const struct
    {
        // The size is the number of records to read: -1 means the whole array, 9 is cut to the
        // array's 4, 2 reads records 0 and 1 and keeps the live one, and 0 empties the system.
        int size, alive;
    } cases[] = {{-1, 3}, {9, 3}, {2, 1}, {0, 0}};
    for (const auto& c : cases)
    {
        // Each call replaces what the system held. If it added to it, the counts would grow from
        // case to case instead of following the table.
        system.SetParticles(records, 4, c.size);
        EXPECT_EQ(c.alive, system.GetParticleCount()) << c.size;
    }
    // This is the flag that FastForwardMatchesStepping clears before it expects CanCull to hold:
    // particles placed by a script cannot be worked out again from the seed and the time.
    EXPECT_TRUE(system.GetState().proceduralInvalidated);
}

// Asleep from 1 s to 13 s of play, the looping 5 s system comes back at t = 1 + 12 mod 5 = 3 with
// the particles of the last second.
TEST_F(ParticleSystemTest, SleepingSystemReappearsWhereItWouldHaveBeen)
{
    ParticleSystem& system = MakeSystem();
    system.SetEmissionRate(10.0f);
    system.Play();
    Frames(10);
    // Sleeping depends on this answer, so if the system could not be culled the checks below would
    // have nothing to show.
    ASSERT_TRUE(system.CanCull());
    // The renderer scene is not running here: the renderer stands in it by a handle of its own.
    ParticleSystemRenderer& renderer = *system.GetComponent<ParticleSystemRenderer>();
    // The first notice goes straight to the system while its renderer has no scene handle, and it
    // leaves the system awake. With handle 0 set, the renderer's own notice puts it to sleep.
    system.RendererBecameInvisible();
    EXPECT_FALSE(system.GetState().culled);
    renderer.SetSceneHandle(0);
    renderer.NotifyBecameInvisible();
    EXPECT_TRUE(system.GetState().culled);
    // Going to sleep throws the particles away and takes the system off the active list, so they
    // have to be computed anew when it wakes.
    EXPECT_EQ(0, system.GetParticleCount());
    EXPECT_EQ(0, ParticleSystem::GetActiveCount());
    // These 12 s move the clock but do not update the system; the time asleep is made up for in
    // one go when the renderer becomes visible.
    Frames(120);
    renderer.NotifyBecameVisible();
    // The borrowed handle is given back, so the renderer does not go on as a member of a scene
    // that is not running.
    renderer.SetSceneHandle(-1);
    EXPECT_NEAR(3.0f, system.GetState().t, 0.05f);
    EXPECT_TRUE(system.IsPlaying());
    // At 10 a second with a life of 1 s, only what was emitted between t = 2 and t = 3 can still
    // be alive, about 10 particles.
    EXPECT_NEAR(10, system.GetParticleCount(), 1);
    EXPECT_EQ(1, ParticleSystem::GetActiveCount());
}

TEST_F(ParticleSystemTest, PrewarmedSystemStartsWithAFullLifetimeOfParticles)
{
    ParticleSystem& system = MakeSystem();
    // MakeSystem has already started the system by the time this is set, so the prewarming is done
    // by the Play call below.
    system.GetReadOnlyState().prewarm = true;
    system.SetEmissionRate(10.0f);
    system.SetStartLifetime(2.0f);
    system.Play();
    // No frame is run before this check, so Play itself simulates the time before the start: 2 s
    // of life at 10 a second is 20 particles.
    EXPECT_NEAR(20, system.GetParticleCount(), 1);
    // The prewarmed time ends at the start of a loop, so the system still has its whole length to
    // play.
    EXPECT_NEAR(0.0f, system.GetState().t, 0.05f);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, HugeStartLifetimeCannotPrewarm)
{
    // The capture is set up before the system exists, so that the error logged in the course of
    // Play lands in it.
    LogCapture capture;
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().prewarm = true;
    // Prewarming has to cover a whole lifetime. Near 1e8 neighbouring floats lie 8 s apart, so
    // adding a frame of 0.1 s would not change the time at all.
    system.SetStartLifetime(1e8f);
    system.Play();
    const std::vector<std::string> errors = LoggedErrors();
    ASSERT_EQ(1u, errors.size()) << errors.back();
    EXPECT_NE(std::string::npos, errors[0].find("Precision issue while prewarming particle system"));
    EXPECT_EQ(0, system.GetParticleCount());
    // The refusal holds beyond the Play call: a frame later the system has emitted nothing and is
    // no longer playing.
    Frame();
    EXPECT_EQ(0, system.GetParticleCount());
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, SubEmitterCycleCountsEachSystemOnce)
{
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    a.SetStartLifetime(2.0f);
    b.SetStartLifetime(3.0f);
    a.GetSubModule().enabled = b.GetSubModule().enabled = true;
    // The index is the event times 2, which is the first of the two slots an event has. A feeds B
    // on death and B feeds A on birth, so the references form a ring.
    a.GetSubModule().subEmitters[kSubEmitterDeath * 2] = PPtr<ParticleSystem>(&b);
    b.GetSubModule().subEmitters[kSubEmitterBirth * 2] = PPtr<ParticleSystem>(&a);
    // The argument stands for the first system's own lifetime, 1 here and not the 2 that was set
    // on A. B adds 3, and B's way back to A adds nothing because A was counted already. Without
    // that rule the walk round the ring would not end.
    EXPECT_EQ(1.0f + 3.0f, a.GetMaxSubEmitterLifetime(1.0f));
    EXPECT_EQ(2.0f + 2.0f, b.GetMaxSubEmitterLifetime(2.0f));
}

TEST_F(ParticleSystemTest, StoredFormRepairsOutOfRangeSettings)
{
    ParticleSystem& system = MakeSystem();
    // NaN compares false with every number, so a limit built on plain comparisons can let it
    // through. It needs a case of its own beside the negative speed and the infinite lifetime.
    system.GetReadOnlyState().lengthInSec = std::numeric_limits<float>::quiet_NaN();
    system.GetReadOnlyState().speed = -2.0f;
    system.GetInitialModule().startLifetime.scalar = std::numeric_limits<float>::infinity();
    system.GetEmissionModule().m_BurstCount = 9;
    std::vector<uint8_t> bytes = WriteTransferBytes(system);
    // The checks look at a second system filled from the bytes, so its own valid defaults cannot
    // be mistaken for the repaired values unless they happen to match them.
    ParticleSystem& read = MakeSystem("Read");
    ReadTransferBytes(bytes, read);
    EXPECT_EQ(0.1f, read.GetReadOnlyState().lengthInSec);
    EXPECT_EQ(0.0f, read.GetReadOnlyState().speed);
    EXPECT_EQ(100000.0f, read.GetInitialModule().startLifetime.scalar);
    // The count is cut to 4, the most bursts a system may hold. Code that walks the bursts by this
    // count relies on the limit.
    EXPECT_EQ(4, read.GetEmissionModule().m_BurstCount);
    EXPECT_TRUE(read.GetState().proceduralInvalidated);
}

// A stored simulation speed near the largest float makes one frame worth far more sub-steps than
// an update runs: the frame's time is stepped in the most sub-steps, each longer, and all of it
// is simulated (what is left is less than one of them), its particles within the system's limit.
TEST_F(ParticleSystemTest, AHugeSimulationSpeedStepsTheFrameInTheMostSubSteps)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().speed = 1e25f;
    system.GetReadOnlyState().looping = true;
    system.GetInitialModule().maxNumParticles = 2;
    system.Play(false);
    // The scaled frame is about 3.3e23 s. In steps of 0.03 s that would be some 1e25 of them, far
    // more than an int can count.
    const float frame = 1e25f / 30.0f;
    // Update is called directly, with no frame jobs, so the test decides the exact time step.
    system.Update(1.0f / 30.0f, kParticleUpdateNormal, false, 0);
    EXPECT_LE(system.GetParticleCount(), 2);
    // One of the lengthened steps is the frame divided by kMaxParticleSubStepsPerUpdate. Holding
    // less than that means that no full step was put off to the next update.
    EXPECT_LT(system.GetState().accumulatedDt, frame / kMaxParticleSubStepsPerUpdate);
}

// The same frames on two workers and inline give the same particles, bit for bit.
TEST_F(ParticleSystemTest, SameStateWithJobsOnWorkersOrInline)
{
    std::vector<StateHashPart> runs[2];
    const int workers[2] = {3, 0};
    for (int run = 0; run < 2; ++run)
    {
        UseWorkers(workers[run]);
        // The time manager is taken out of the context before the live objects are deleted, and a
        // new one is made after. Both runs thus start from the same clock and an empty scene.
        SetManagerInContext(kTimeManagerIndex, nullptr);
        DeleteLiveObjects();
        MakeTimeManager();
        // Sub-emitters: the first system feeds a trail from its particles' births, the last
        // puffs where its particles die.
        ParticleSystem& trail = MakeSystem("Trail");
        trail.SetEmissionRate(20.0f);
        trail.SetStartLifetime(0.3f);
        ParticleSystem& puff = MakeSystem("Puff");
        // One burst of 3 particles: the puff is given no rate here, so the burst is the part that
        // the dying particles set off for certain.
        puff.GetEmissionModule().m_BurstCount = 1;
        puff.GetEmissionModule().m_BurstParticleCount[0] = 3;
        for (ParticleSystem* child : {&trail, &puff})
        {
            // Fixed seeds make the two runs comparable. ResetSeed has to follow the change,
            // because the initial and the shape module each hold random state of their own that is
            // derived from the seed.
            child->GetReadOnlyState().randomSeed = child == &trail ? 5 : 6;
            child->GetInitialModule().ResetSeed(child->GetReadOnlyState());
            child->GetShapeModule().ResetSeed(child->GetReadOnlyState());
        }
        for (int i = 0; i < 4; ++i)
        {
            ParticleSystem& system = MakeSystem("Dust", Vector3f{float(i), 0, 0});
            // System 0 feeds the trail and system 3 the puff; systems 1 and 2 get -1 and stay
            // without a sub-emitter.
            const int subSlot = i == 0 ? kSubEmitterBirth * 2 : (i == 3 ? kSubEmitterDeath * 2 : -1);
            if (subSlot >= 0)
            {
                system.GetSubModule().enabled = true;
                system.GetSubModule().subEmitters[subSlot] = PPtr<ParticleSystem>(i == 0 ? &trail : &puff);
                // A life of 0.5 s within a run of 2 s makes sure that particles die on the way,
                // which the death sub-emitter needs in order to fire at all.
                system.SetStartLifetime(0.5f);
            }
            system.GetReadOnlyState().randomSeed = 11 + i;
            // Systems 0 and 2 simulate in local space, 1 and 3 in world space, so both ways are
            // compared.
            system.GetReadOnlyState().moveWithTransform = i % 2 == 0;
            system.SetEmissionRate(30.0f);
            system.SetStartSpeed(2.0f + i);
            system.GetInitialModule().ResetSeed(system.GetReadOnlyState());
            system.GetShapeModule().ResetSeed(system.GetReadOnlyState());
            // Shapes and motion: a hemisphere with a force and spin, a sphere with per-frame
            // random force, drift and a speed limit.
            if (i == 1)
            {
                system.GetShapeModule().type = kShapeHemisphere;
                system.GetForceModule().enabled = true;
                system.GetRotationModule().enabled = true;
            }
            if (i == 2)
            {
                system.GetShapeModule().type = kShapeSphere;
                system.GetShapeModule().randomDirection = true;
                system.GetForceModule().enabled = true;
                // Random numbers drawn anew on each frame are the part most easily upset by a
                // different order of work, so they belong in this comparison. Two scalars give
                // them a range to draw from.
                system.GetForceModule().randomizePerFrame = true;
                system.GetForceModule().x.minMaxState = kMinMaxTwoScalars;
                system.GetForceModule().x.BuildCurves();
                system.GetVelocityModule().enabled = true;
                system.GetClampVelocityModule().enabled = true;
                system.GetClampVelocityModule().dampen = 0.5f;
                system.GetRotationBySpeedModule().enabled = true;
            }
            // Play comes after all settings and seeds, so that the particles of the run come from
            // the fixed seeds.
            system.Play();
        }
        Frames(20);
        runs[run] = HashStateParts();
    }
    EXPECT_EQ("", DifferingStateHashParts(runs[0], runs[1]));
    // Two runs without a single particle would also agree, so the list must contain the particle
    // part for the comparison above to mean anything.
    bool hasParticles = false;
    for (const StateHashPart& part : runs[0])
        hasParticles = hasParticles || std::string(part.name) == "particles";
    EXPECT_TRUE(hasParticles);
}

TEST_F(ParticleSystemTest, RendererChecksItsStoredSettings)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemRenderer& renderer = *system.GetComponent<ParticleSystemRenderer>();
    const struct
    {
        // The normal direction is held to 0 to 1, so 2 becomes 1 and -0.5 becomes 0. A size that
        // is NaN or negative becomes 0, and the last row shows that valid values pass unchanged.
        float maxSize, normal, wantMaxSize, wantNormal;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 2.0f, 0.0f, 1.0f},
        {-1.0f, -0.5f, 0.0f, 0.0f},
        {0.25f, 0.5f, 0.25f, 0.5f},
    };
    for (const auto& c : cases)
    {
        renderer.m_MaxParticleSize = c.maxSize;
        renderer.m_NormalDirection = c.normal;
        renderer.CheckConsistency();
        EXPECT_EQ(c.wantMaxSize, renderer.m_MaxParticleSize);
        EXPECT_EQ(c.wantNormal, renderer.m_NormalDirection);
    }
}

// After each update the renderer holds the particles' box, grown by the particle size; stretched
// particles add their tails and keep the system awake.
TEST_F(ParticleSystemTest, RendererTakesTheBoundsOfEachUpdate)
{
    ParticleSystem& system = MakeSystem("Dust", Vector3f{10, 0, 0});
    ParticleSystemRenderer& renderer = *system.GetComponent<ParticleSystemRenderer>();
    system.GetReadOnlyState().moveWithTransform = false; // world space: the box is carried back
    system.GetState().proceduralInvalidated = true;
    // Emission is off, so the box depends on the two particles set below and on nothing random.
    system.SetEmissionRate(0.0f);
    system.SetStartSpeed(0.0f);
    system.SetStartSize(1.0f);
    ParticleSystemParticle particles[2]{};
    particles[0].position = Vector3f{10, 0, 0};
    particles[1].position = Vector3f{12, 4, 0};
    particles[1].velocity = Vector3f{0, 2, 0};
    particles[0].lifetime = particles[1].lifetime = particles[0].startLifetime = particles[1].startLifetime = 5.0f;
    particles[0].size = particles[1].size = 0.5f;
    system.SetParticles(particles, 2, -1);
    // The frame moves the second particle by 2 × 0.1 = 0.2 in y and then hands the new box to the
    // renderer.
    Frame();
    // Moved for 0.1 s: the second particle is at (12, 4.2); the box grows by 0.71 on each side.
    const AABB& box = renderer.GetStoredLocalAABB();
    // The stored box is local: the world x of 10 and 12 become 0 and 2 for a system at x = 10. The
    // margin of 0.71 is just above 0.7071, half the diagonal of a square whose side is the start
    // size of 1, so a quad turned to any angle stays inside.
    EXPECT_NEAR(0.0f - 0.71f, box.GetMin().x, 1e-4f);
    EXPECT_NEAR(2.0f + 0.71f, box.GetMax().x, 1e-4f);
    EXPECT_NEAR(4.2f + 0.71f, box.GetMax().y, 1e-4f);

    renderer.m_RenderMode = kParticleRenderStretched;
    EXPECT_FALSE(system.CanCull());
    // The bounds are computed again without a frame in between, so the particles are where they
    // were and the difference comes from the render mode alone.
    system.UpdateBounds();
    // The tail: 2 × size / speed = 0.5 s back along the velocity, from y 4.2 to 3.2.
    EXPECT_NEAR(0.0f - 0.71f, system.GetState().minMaxAABBMin.y, 1e-4f);
    EXPECT_NEAR(4.2f + 0.71f, system.GetState().minMaxAABBMax.y, 1e-4f);
    // In the checks above the tail ends at y 3.2, inside the box that the particle at y 0 already
    // opens, so it cannot be seen there. With both particles at y 9 the tail, 1 unit long, is what
    // sets the lower edge: 9 - 1 - 0.71 = 7.29.
    particles[0].position = Vector3f{10, 9, 0};
    particles[1].position = Vector3f{12, 9, 0};
    system.SetParticles(particles, 2, -1);
    system.UpdateBounds();
    EXPECT_NEAR(9.0f - 1.0f - 0.71f, system.GetState().minMaxAABBMin.y, 1e-4f);
}

// ---- Shapes and motion on the component

namespace
{
// The positions of a restarted system with a fixed seed after t seconds.
std::vector<Vector3f> PositionsAfterRestart(ParticleSystem& system, float t)
{
    // The second argument asks for a restart, so what the system did before does not reach the
    // result.
    system.Simulate(t, true);
    const ParticleSystemParticles& ps = system.GetParticlesStorage();
    return std::vector<Vector3f>(ps.position.begin(), ps.position.end());
}

// Point p on the segment from a to b.
bool OnSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b)
{
    const Vector3f ab = b - a;
    // u is how far along the segment the point's projection lies, 0 at a and 1 at b. The ends must
    // differ, because their squared distance is the divisor. The last test then measures how far p
    // is from that projection.
    const float u = Dot(p - a, ab) / SqrMagnitude(ab);
    return u >= -1e-4f && u <= 1.0001f && Magnitude(a + ab * u - p) < 1e-4f;
}
} // namespace

TEST_F(ParticleSystemTest, FixedSeedRestartRepeatsStartPositions)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().randomSeed = 5;
    system.GetShapeModule().type = kShapeSphere;
    system.GetShapeModule().radius = 2.0f;
    system.SetEmissionRate(20.0f);
    const std::vector<Vector3f> first = PositionsAfterRestart(system, 0.5f);
    // Half a second at 20 a second gives about 10 particles. The lower bound keeps two empty lists
    // from passing as equal.
    ASSERT_GT(first.size(), 5u);
    EXPECT_EQ(first, PositionsAfterRestart(system, 0.5f));
}

TEST_F(ParticleSystemTest, FastForwardMatchesStepping)
{
    // Hemisphere, a drift, a rising force, spin; not looping so both runs start at 0.
    ParticleSystem* systems[2] = {&MakeSystem("Closed"), &MakeSystem("Stepped")};
    for (ParticleSystem* system : systems)
    {
        system->GetReadOnlyState().randomSeed = 9;
        system->GetReadOnlyState().looping = false;
        system->SetStartLifetime(5.0f);
        system->SetEmissionRate(10.0f);
        system->GetShapeModule().type = kShapeHemisphere;
        system->GetVelocityModule().enabled = true;
        system->GetVelocityModule().x.scalar = 0.5f;
        system->GetVelocityModule().z.scalar = 0.0f;
        system->GetForceModule().enabled = true;
        system->GetForceModule().x.scalar = system->GetForceModule().z.scalar = 0.0f;
        system->GetForceModule().y.scalar = 2.0f;
        system->GetRotationModule().enabled = true;
        system->GetRotationModule().curve.scalar = 1.5f;
        // The modules were changed after the system woke, so whether it can be computed in closed
        // form is worked out again, and the mark left by earlier changes is cleared. CanCull below
        // depends on it.
        system->GetState().supportsProcedural = system->CalculateSupportsProcedural();
        system->GetState().proceduralInvalidated = false;
    }
    ASSERT_TRUE(systems[0]->CanCull());
    systems[0]->Simulate(2.0f, true);

    ParticleSystem& stepped = *systems[1];
    // Simulate restarts the first system by itself; the stepped one is brought to the same start
    // by hand, with its seeds first and then Play.
    stepped.GetInitialModule().ResetSeed(stepped.GetReadOnlyState());
    stepped.GetShapeModule().ResetSeed(stepped.GetReadOnlyState());
    stepped.Play(false);
    // Sharing the emission state keeps the emission of both runs alike, which the comparison by
    // index below relies on: particle i has to be the same particle in both.
    stepped.GetState().emissionState = systems[0]->GetState().emissionState;
    stepped.SimulateImmediate(2.0f, kParticleUpdateFixedStep, false, 0);

    const ParticleSystemParticles& a = systems[0]->GetParticlesStorage();
    const ParticleSystemParticles& b = stepped.GetParticlesStorage();
    ASSERT_GT(a.GetParticleCount(), 10u);
    // The loop indexes both storages by one count, so a difference in number has to end the test
    // here.
    ASSERT_EQ(a.GetParticleCount(), b.GetParticleCount());
    for (uint32_t i = 0; i < a.GetParticleCount(); ++i)
    {
        // The closed form takes the force over a particle's whole age at once while stepping adds
        // it up in slices, so the two agree within a tolerance and not bit for bit.
        EXPECT_LT(Magnitude(a.position[i] - b.position[i]), 0.05f) << i;
        // The sum of both velocity fields is compared, because the sum is what moves a particle;
        // the split between the fields may differ.
        EXPECT_LT(Magnitude(a.velocity[i] + a.animatedVelocity[i] - b.velocity[i] - b.animatedVelocity[i]), 0.05f) << i;
        EXPECT_NEAR(a.rotation[i], b.rotation[i], 0.01f) << i;
    }
}

TEST_F(ParticleSystemTest, MeshShapePlacesOnTheMeshAndFollowsItsChanges)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    // A large and a small triangle in z = 0 (areas 2 and 0.5), normals along +z, coloured.
    const Vector3f positions[6] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    const Vector3f normals[6] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // The small triangle comes first in the index list, so finding area 2 at the front of the
    // cache proves that the cache is sorted and not just in mesh order.
    const int32_t smallFirst[6] = {3, 4, 5, 0, 1, 2};
    mesh->SetVertices(positions, 6);
    mesh->SetNormals(normals, 6);
    ASSERT_TRUE(mesh->SetIndicesFromScript(smallFirst, 6, 0, kTopologyTriangles));

    ParticleSystem& system = MakeSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.type = kShapeMesh;
    shape.placementMode = kShapePlacementEdge;
    shape.SetMesh(PPtr<Mesh>(mesh));
    // AwakeFromLoad comes after the mesh is set, and the triangle cache is read after it.
    shape.AwakeFromLoad(system.GetReadOnlyState());
    ASSERT_EQ(2u, shape.GetTriangleCache().size());
    // Largest first.
    EXPECT_EQ(2.0f, shape.GetTriangleCache()[0].area);
    EXPECT_EQ(2.5f, shape.GetTotalArea());

    ParticleSystemState state;
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleSystemParticles ps;
    ps.SetParticleCount(600);
    for (uint32_t i = 0; i < 600; ++i)
    {
        ps.position[i] = Vector3f{0, 0, 0};
        ps.velocity[i] = Vector3f{0, 0, 1};
        ps.color[i] = ColorRGBA32{200, 100, 50, 255};
    }
    // The last argument is the first particle to place; 0 takes all 600, while the vertex check
    // below passes 599 to place one.
    shape.Start(state, ps, identity, 0);
    int perEdge[2][3] = {};
    for (uint32_t i = 0; i < 600; ++i)
    {
        const Vector3f p = ps.position[i];
        bool onEdge = false;
        for (int t = 0; t < 2; ++t)
        {
            // t counts triangles in index order, where the small one is first, so t = 0 maps to
            // positions 3 to 5 and t = 1 to positions 0 to 2.
            const Vector3f* v = positions + 3 * (1 - t);
            for (int e = 0; e < 3; ++e)
                if (OnSegment(p, v[e], v[(e + 1) % 3]))
                {
                    ++perEdge[t][e];
                    onEdge = true;
                }
        }
        ASSERT_TRUE(onEdge) << p.x << " " << p.y << " " << p.z;
        // The start velocity has length 1 and the mesh normals point along +z, so the velocity
        // comes out as (0, 0, 1) again.
        EXPECT_NEAR(1.0f, ps.velocity[i].z, 1e-5f);
        // No colours on the mesh: white leaves the particle's colour.
        EXPECT_EQ(200, ps.color[i].r);
    }
    // With 600 particles on six edges, an edge left at 0 means that the choice of triangle or edge
    // misses part of the mesh.
    for (int t = 0; t < 2; ++t)
        for (int e = 0; e < 3; ++e)
            EXPECT_GT(perEdge[t][e], 0) << t << " " << e;

    // Vertex placement: at a vertex (offset from where the particle was).
    shape.placementMode = kShapePlacementVertex;
    // Placement adds to the position the particle has. Starting particle 599 where 598 lies lets
    // the difference of the two give the bare offset, which must equal a mesh vertex.
    ps.position[599] = ps.position[598];
    shape.Start(state, ps, identity, 599);
    const Vector3f placed = ps.position[599] - ps.position[598];
    bool atVertex = false;
    for (const Vector3f& v : positions)
        atVertex = atVertex || Magnitude(placed - v) < 1e-5f;
    EXPECT_TRUE(atVertex) << placed.x << " " << placed.y;

    // The mesh changes: the caches follow. Moving a vertex makes the small triangle degenerate.
    Vector3f moved[6] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
    // AwakeFromLoad is not called again: the mesh's own notice of the change has to refresh the
    // caches. The last triangle now lies on the line y = 0, so the total drops from 2.5 to 2 while
    // its entry stays in the cache.
    mesh->SetVertices(moved, 6);
    EXPECT_EQ(2.0f, shape.GetTotalArea());
    EXPECT_EQ(0.0f, shape.GetTriangleCache()[1].area);

    // The mesh goes: nothing is placed on it any more.
    mesh->SendMessageToUsers(kOnDidModifyMeshDelete);
    EXPECT_FALSE(shape.HasMesh());
    ps.position[0] = Vector3f{9, 9, 9};
    shape.Start(state, ps, identity, 0);
    EXPECT_EQ(9.0f, ps.position[0].x);
}

TEST_F(ParticleSystemTest, MeshShapeRefusesWhatItCannotPlaceOn)
{
    ParticleSystem& system = MakeSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.type = kShapeMesh;
    shape.placementMode = kShapePlacementTriangle;
    ParticleSystemState state;
    Matrix4x4f identity;
    identity.SetIdentity();
    // Each call sets the mesh, rebuilds the caches and places 50 new particles that begin at the
    // origin, so a returned position of zero means that the particle was not moved.
    auto place = [&](Mesh* mesh) {
        shape.SetMesh(PPtr<Mesh>(mesh));
        shape.AwakeFromLoad(system.GetReadOnlyState());
        ParticleSystemParticles ps;
        ps.SetParticleCount(50);
        for (uint32_t i = 0; i < 50; ++i)
        {
            ps.position[i] = Vector3f{0, 0, 0};
            ps.velocity[i] = Vector3f{0, 0, 1};
            ps.color[i] = ColorRGBA32{255, 255, 255, 255};
        }
        shape.Start(state, ps, identity, 0);
        return std::vector<Vector3f>(ps.position.begin(), ps.position.end());
    };
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 3, 3}};

    // All triangles degenerate: total area 0, every sample on the first (largest) triangle.
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const Vector3f line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
        const int32_t triangles[6] = {0, 1, 2, 2, 1, 0};
        mesh->SetVertices(line, 3);
        ASSERT_TRUE(mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
        for (const Vector3f& p : place(mesh))
        {
            EXPECT_EQ(0.0f, p.y);
            // A choice weighted by area would divide by the total of 0 here. NaN fails both
            // comparisons, so these two checks catch that as well as points off the line.
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 2.0f);
        }
        EXPECT_EQ(0.0f, shape.GetTotalArea());
    }
    // A triangle indexing past the vertices is left out; the other one is used.
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const int32_t triangles[6] = {0, 1, 2, 1, 2, 3};
        mesh->SetVertices(positions, 4);
        ASSERT_TRUE(mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
        // The indices are set while vertex 3 still exists, and the vertices are cut to 3
        // afterwards. That order is how the second triangle comes to point past the end.
        mesh->ResizeVertices(3, mesh->GetAvailableChannels());
        const std::vector<Vector3f> placed = place(mesh);
        ASSERT_EQ(1u, shape.GetTriangleCache().size());
        // Inside the triangle (0,0), (1,0), (0,1) the sum x + y is at most 1. A sample that used
        // vertex 3 at (3,3,3) could reach 6.
        for (const Vector3f& p : placed)
            EXPECT_LE(p.x + p.y, 1.0001f);
    }
    // Lines cannot be placed on; a mesh without positions places nothing: particles stay.
    {
        Mesh* lines = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const int32_t indices[4] = {0, 1, 1, 2};
        lines->SetVertices(positions, 4);
        ASSERT_TRUE(lines->SetIndicesFromScript(indices, 4, 0, kTopologyLines));
        for (const Vector3f& p : place(lines))
            EXPECT_EQ(0.0f, Magnitude(p));
        // A mesh that was set but has no triangles counts as no mesh at all.
        EXPECT_FALSE(shape.HasMesh());

        Mesh* bare = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        // Normals are the one channel given, so there are vertices but no positions to build
        // triangles from.
        bare->ResizeVertices(3, kVertexChannelMaskNormal);
        for (const Vector3f& p : place(bare))
            EXPECT_EQ(0.0f, Magnitude(p));
        EXPECT_TRUE(shape.GetTriangleCache().empty());
    }
}

TEST_F(ParticleSystemTest, WindZonesAreSampledOncePerUpdate)
{
    // The null pointer ends the list of component names.
    const char* components[] = {"Transform", "WindZone", nullptr};
    GameObject& windObject = CreateGameObject("Wind", components);
    Transform& transform = *windObject.GetComponent<Transform>();
    transform.SetPosition(Vector3f{1.0f, 2.0f, 3.0f});
    // The z scale of 2 goes into the zone's forward axis, which is why the sampled direction has
    // length 2 below.
    transform.SetLocalScale(Vector3f{1.0f, 1.0f, 2.0f});
    WindZone& zone = *windObject.GetComponent<WindZone>();
    zone.SetWindMain(1.0f);
    zone.SetWindPulseMagnitude(1.0f);
    zone.SetMode(kWindZoneSpherical);
    zone.SetRadius(0.0f);

    ParticleSystemState state;
    // The zones are copied into the state as plain samples, so what is checked from here on is the
    // snapshot and not the component.
    ExternalForcesModule::CollectWindZones(state);
    ASSERT_EQ(1u, state.windZones.size());
    const WindZoneSample& sample = state.windZones[0];
    EXPECT_EQ(1.0f, sample.position.x);
    EXPECT_EQ(3.0f, sample.position.z);
    // The scaled zone's axis keeps its length: a stronger push.
    EXPECT_NEAR(2.0f, sample.direction.z, 1e-6f);
    EXPECT_EQ(int32_t(kWindZoneSpherical), sample.mode);
    EXPECT_EQ(0.0f, sample.radius);
    const double tau = GetTimeManager().GetTimeSinceLevelLoad();
    // The strength depends on the time through the pulse. No frame runs between the sampling and
    // this line, so the same time gives the same value.
    EXPECT_NEAR(ExternalForcesModule::PulsedStrength(1.0f, 1.0f, zone.GetWindPulseFrequency(), float(tau)), sample.strength, 1e-6f);

    // The system frees the snapshot when its update is synced.
    ParticleSystem& system = MakeSystem();
    system.GetExternalForcesModule().enabled = true;
    system.Play();
    // The snapshot is taken in the preparation and lives until Sync, so the update in between can
    // read it.
    system.PrepareForUpdate(0.1f, kParticleUpdateNormal);
    EXPECT_EQ(1u, system.GetState().windZones.size());
    system.Sync();
    EXPECT_TRUE(system.GetState().windZones.empty());
    // This state belongs to the test and not to a system, so no Sync frees its samples and the
    // test does it.
    ExternalForcesModule::FreeWindZones(state);
}
