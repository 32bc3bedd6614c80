// The older particle components on game objects in the scene runtime: timed emission, the
// ellipsoid emitter's placement, the animator, the emitter list's walk and the stored forms.
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "StateHash.h"
#include "TestSupport/TransferTestSupport.h"

#include "LegacyParticles/EllipsoidParticleEmitter.h"
#include "LegacyParticles/MeshParticleEmitter.h"
#include "LegacyParticles/ParticleAnimator.h"

#include "Foundation/Math/Matrix3x3.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Particles/ParticleRandom.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// An emitter that runs a test's code while it places particles, as a collision script would
// run mid-walk.
class HookedParticleEmitter : public ParticleEmitter
{
    ORBEL_CLASS(HookedParticleEmitter, ParticleEmitter, 230)
    HookedParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    std::function<void()> hook;
    // Counts the calls of SetupParticles, so a test can tell whether the walk reached this
    // emitter.
    int updates = 0;

protected:
    // Gives just the new particles, from firstIndex on, an energy of 1. The hook runs last, once
    // the array is no longer being touched, because it may destroy other objects.
    void SetupParticles(ParticleArray& particles, const Vector3f&, const Matrix3x3f&, int firstIndex) override
    {
        ++updates;
        for (uint32_t i = uint32_t(firstIndex); i < particles.size(); ++i)
            particles[i].energy = particles[i].startEnergy = 1.0f;
        if (hook)
            hook();
    }
};
template<class TransferFunction> void HookedParticleEmitter::Transfer(TransferFunction& transfer)
{
    // The hook and the counter are test state and are not stored.
    Super::Transfer(transfer);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(HookedParticleEmitter)
ORBEL_IMPLEMENT_CLASS(HookedParticleEmitter)

namespace
{
class LegacyParticleTest : public ::testing::Test
{
protected:
    // The managers are put into the context before the level load callback runs. That callback
    // also restarts the particle generators, so each test begins from the same random sequence.
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_DelayedCallManager,
                           &RegisterClass_EllipsoidParticleEmitter, &RegisterClass_MeshParticleEmitter, &RegisterClass_Mesh,
                           &RegisterClass_ParticleAnimator,
                           &RegisterClass_HookedParticleEmitter});
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::kClassID));
        SetManagerInContext(kDelayedCallManagerIndex, m_Calls);
        InvokeGlobalCallbacks(kGlobalCallbackLevelLoaded);
    }
    void TearDown() override
    {
        // The context lets go of the managers before the runtime that holds them stops.
        SetManagerInContext(kDelayedCallManagerIndex, nullptr);
        SetManagerInContext(kTimeManagerIndex, nullptr);
        StopSceneRuntime();
    }

    // Builds a game object from a null-terminated list of component names. The animator is
    // optional because particles age and die only with one, and several tests need a population
    // that stays.
    template<class T = EllipsoidParticleEmitter> T& MakeEmitter(const char* name, bool animator = false)
    {
        const char* withAnimator[] = {"Transform", T::kClassName, "ParticleAnimator", nullptr};
        const char* without[] = {"Transform", T::kClassName, nullptr};
        GameObject& gameObject = CreateGameObject(name, animator ? withAnimator : without);
        return *gameObject.GetComponent<T>();
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
};

// Relies on the emitter's defaults of 50 particles per second and 3 s of energy. The second frame,
// for example, has 0.8 + 0.8 = 1.6: one particle comes out and 0.6 is carried.
TEST_F(LegacyParticleTest, TimedEmissionCarriesTheFractionAndReservesItsCap)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Sparks");
    // 50 per second over 0.016 s frames: 0.8 of a particle each, the rest carried.
    const int counts[] = {0, 1, 1, 1, 1, 0, 1};
    const float carried[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.8f, 0.6f};
    int total = 0;
    for (int frame = 0; frame < 7; ++frame)
    {
        emitter.UpdateParticleSystem(0.016f);
        // Compares what this frame added, not the running total.
        EXPECT_EQ(counts[frame], emitter.GetParticleCount() - total) << "frame " << frame;
        EXPECT_NEAR(carried[frame], emitter.GetEmissionAccumulator(), 1e-5f) << "frame " << frame;
        total = emitter.GetParticleCount();
    }
    // 50 × 3 s reserves 151 places (150 + the float below 1); particles never die without an
    // animator, so the population stops there.
    for (int frame = 0; frame < 400; ++frame)
        emitter.UpdateParticleSystem(0.02f);
    // The 400 updates cover 8 s, enough for about 400 particles at this rate, so it is the reserve
    // that stops the count.
    EXPECT_EQ(151, emitter.GetParticleCount());
    // A huge rate is held at the emitter's limit.
    emitter.m_MinEmission = emitter.m_MaxEmission = 1e9f;
    emitter.UpdateParticleSystem(1.0f);
    EXPECT_EQ(kMaxLegacyParticles, emitter.GetParticleCount());
}

// The animator is needed here: it ages the particles, and a one-shot emitter bursts again only
// after they have died.
TEST_F(LegacyParticleTest, OneShotBurstsOnlyWhenEmptyAndNotWhenDestructionIsDue)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Burst", true);
    emitter.m_OneShot = true;
    emitter.m_MinEmission = emitter.m_MaxEmission = 10.0f;
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 0.05f;
    emitter.UpdateParticleSystem(0.02f);
    EXPECT_EQ(10, emitter.GetParticleCount());
    // The first burst is still alive, so this update must add nothing.
    emitter.UpdateParticleSystem(0.02f);
    EXPECT_EQ(10, emitter.GetParticleCount());
    // 0.05 + 0.02 + 0.001 of life: all die in the third and fourth updates' aging.
    emitter.UpdateParticleSystem(0.02f);
    emitter.UpdateParticleSystem(0.02f);
    EXPECT_EQ(0, emitter.GetParticleCount());
    // The emitter was empty at the start of this update, so a full burst of 10 comes again.
    emitter.UpdateParticleSystem(0.02f);
    EXPECT_EQ(10, emitter.GetParticleCount());

    // Armed and particles seen: once they are gone no new burst comes.
    emitter.GetComponent<ParticleAnimator>()->SetAutodestruct(true);
    // Five updates cover 0.1 s, longer than the burst's 0.071 s of life, so at least one of them
    // starts with an empty emitter and could burst again.
    for (int i = 0; i < 5; ++i)
        emitter.UpdateParticleSystem(0.02f);
    EXPECT_EQ(0, emitter.GetParticleCount());
}

TEST_F(LegacyParticleTest, EllipsoidPlacesOnItsSurfaceOrOnTheEmitterPath)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Shell");
    // Three different radii, so a mix-up of axes would break the surface equation below. A minimum
    // range of 1 leaves no room inside the surface.
    emitter.m_Ellipsoid = Vector3f{2, 1, 3};
    emitter.m_MinEmitterRange = 1.0f;
    emitter.m_MinEmission = emitter.m_MaxEmission = 500.0f;
    emitter.m_MinSize = 0.2f;
    emitter.m_MaxSize = 0.4f;
    emitter.GetComponent<Transform>()->SetPosition(Vector3f{5, 0, 0});
    // Makes the new position the start of the emitter's path. Without it, the particles would be
    // spread along the way from the old position, as the second half of this test shows.
    emitter.ResetEmitterPos();
    emitter.UpdateParticleSystem(0.02f);
    ASSERT_EQ(10, emitter.GetParticleCount());
    for (const Particle& p : emitter.GetParticles())
    {
        const Vector3f d = p.position - Vector3f{5, 0, 0};
        // The equation of the ellipsoid with radii 2, 1 and 3 about the emitter: x²/4 + y²/1 +
        // z²/9 = 1.
        EXPECT_NEAR(1.0f, d.x * d.x / 4 + d.y * d.y + d.z * d.z / 9, 1e-4f);
        EXPECT_GE(p.size, 0.2f);
        EXPECT_LE(p.size, 0.4f);
        EXPECT_EQ(255, p.color.a);
        // The default 3 s of energy, plus the frame's 0.02 s and 0.001 s.
        EXPECT_NEAR(3.021f, p.energy, 1e-5f);
    }

    // A point ellipsoid moved by (1, 0, 0) in the frame: particles lie on the segment.
    emitter.m_Ellipsoid = Vector3f{0, 0, 0};
    emitter.m_EmitterVelocityScale = 0.0f;
    emitter.ClearParticles();
    // This time the emitter position is not reset, so the move from x = 5 to x = 6 counts as the
    // path of this frame.
    emitter.GetComponent<Transform>()->SetPosition(Vector3f{6, 0, 0});
    emitter.UpdateParticleSystem(0.02f);
    ASSERT_EQ(10, emitter.GetParticleCount());
    for (const Particle& p : emitter.GetParticles())
    {
        EXPECT_GE(p.position.x, 5.0f);
        EXPECT_LE(p.position.x, 6.0f);
        EXPECT_EQ(0.0f, p.position.y);
        EXPECT_EQ(0.0f, p.position.z);
    }
}

TEST_F(LegacyParticleTest, TangentVelocityFollowsTheSurface)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Swirl");
    emitter.m_MinEmitterRange = 1.0f;
    emitter.m_TangentVelocity = Vector3f{0, 0, 2};
    emitter.m_MinEmission = emitter.m_MaxEmission = 500.0f;
    emitter.UpdateParticleSystem(0.02f);
    // Stops an empty array from passing the loop below without a check.
    ASSERT_GT(emitter.GetParticleCount(), 0);
    // Outward at speed 2 from the unit sphere's surface.
    for (const Particle& p : emitter.GetParticles())
    {
        EXPECT_NEAR(2.0f, Magnitude(p.velocity), 1e-4f);
        // The position has length 1 and the velocity length 2, so half the dot product is the
        // cosine of the angle between them; 1 means straight outward.
        EXPECT_NEAR(1.0f, Dot(p.velocity, p.position) / 2.0f, 1e-4f);
    }
}

TEST_F(LegacyParticleTest, GeneratorsStartAgainAfterALevelLoad)
{
    EllipsoidParticleEmitter& a = MakeEmitter("A");
    a.UpdateParticleSystem(0.1f);
    // A copy, not a reference, since the array it comes from is cleared on the next line.
    const Particle first = a.GetParticles()[0];
    a.ClearParticles();
    InvokeGlobalCallbacks(kGlobalCallbackLevelLoaded);
    // A second emitter rather than the first one again: the sequence must depend on the level load
    // and not on which emitter draws from it.
    EllipsoidParticleEmitter& b = MakeEmitter("B");
    b.UpdateParticleSystem(0.1f);
    EXPECT_EQ(first.position, b.GetParticles()[0].position);
    EXPECT_EQ(first.angularVelocity, b.GetParticles()[0].angularVelocity);
}

TEST_F(LegacyParticleTest, AnimatorColourBlendsTheKeysOverLife)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Colours", true);
    ParticleAnimator& animator = *emitter.GetComponent<ParticleAnimator>();
    // Red rises by 50 per key, from 0 to 200, so the red value shows which keys were blended.
    // Green and blue are the same in every key.
    for (int i = 0; i < 5; ++i)
        animator.m_ColorAnimation[i] = ColorRGBA32{uint8_t(i * 50), 0, 1, 0};
    // A difference of a single step in alpha shows how the blend rounds.
    animator.m_ColorAnimation[1].a = 1;
    // The share of life left times 4 picks the keys, and key 0 is the colour at birth. For 0.625
    // that is 2.5: red goes from 100 halfway towards 50 and gives 75.
    struct Case
    {
        float energy;
        ColorRGBA32 expected;
    } cases[] = {
        // 0.625 of life left: t 2.5, k 2, w 128: from key 2 halfway towards key 1 (floored).
        {0.625f, {100 + (50 - 100) * 128 / 256, 0, 1, 0}},
        // 128 / 256 of a rise of 1 floors to 0, of a fall of 1 to -1.
        {0.5f, {100, 0, 1, 0}},
        // At birth t is held below 4: key 0, with w 255 of the way from key 1.
        {1.001f, {50 - (50 * 255 + 255) / 256, 0, 1, uint8_t(1 - 1)}},
        // Just before death: key 4.
        {0.0001f, {200, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        // With a start energy of 1, the energy is itself the share of life left.
        const ColorRGBA32 got = animator.AnimatedColor(c.energy, 1.0f);
        EXPECT_EQ(c.expected.r, got.r) << c.energy;
        EXPECT_EQ(c.expected.a, got.a) << c.energy;
    }
    // Key 1 (alpha 1) to key 2 (alpha 0) at w 128 only when a channel falls: 0.625 gives
    // alpha 0 + floor((1 - 0) × 128 / 256) = 0.
    EXPECT_EQ(0, animator.AnimatedColor(0.625f, 1.0f).a);
    EXPECT_EQ(0, animator.AnimatedColor(0.375f, 1.0f).a);
}

TEST_F(LegacyParticleTest, AnimatorForcesDampingGrowthAndDeath)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Moving", true);
    // Timed emission is off, so the three particles placed by hand are the only ones.
    emitter.m_Emit = false;
    ParticleAnimator& animator = *emitter.GetComponent<ParticleAnimator>();
    animator.m_Damping = 0.25f;
    animator.m_Force = Vector3f{0, -10, 0};
    animator.m_SizeGrow = -1.0f;
    // The last two arguments are the rotation in degrees and the turn in degrees per second; the
    // particle holds them in radians.
    emitter.EmitOne(Vector3f{0, 0, 0}, Vector3f{4, 0, 0}, 0.5f, 2.0f, ColorRGBA32{1, 2, 3, 4}, 90.0f, 180.0f);
    emitter.EmitOne(Vector3f{1, 0, 0}, Vector3f{0, 0, 0}, 0.5f, 0.3f, ColorRGBA32{1, 2, 3, 4}, 0.0f, 0.0f);
    emitter.EmitOne(Vector3f{2, 0, 0}, Vector3f{0, 0, 0}, 0.5f, 0.4f, ColorRGBA32{1, 2, 3, 4}, 0.0f, 0.0f);
    emitter.m_MaxSize = 0.7f;
    // Half a second takes the energies 2, 0.3 and 0.4 to 1.5 and below 0, so only the first
    // particle survives.
    emitter.UpdateParticleSystem(0.5f);
    // The two short-lived ones die in one update: the first slot takes the last, which is dead too.
    ASSERT_EQ(1, emitter.GetParticleCount());
    // A reference into the emitter's array: the checks after the second update read the same
    // particle in its new state.
    const Particle& p = emitter.GetParticles()[0];
    // keep = 0.25^0.5 = 0.5: v = (2, -5, 0), moved by v × 0.5.
    EXPECT_FLOAT_EQ(2.0f, p.velocity.x);
    // The force adds -10 * 0.5 = -5 in full, after the damping, which halves only the old
    // velocity.
    EXPECT_FLOAT_EQ(-5.0f, p.velocity.y);
    EXPECT_FLOAT_EQ(1.0f, p.position.x);
    EXPECT_FLOAT_EQ(-2.5f, p.position.y);
    EXPECT_EQ(0.0f, p.size);
    EXPECT_FLOAT_EQ(1.5f, p.energy);
    // 90 degrees at the start plus 180 degrees per second for 0.5 s make half a turn.
    EXPECT_NEAR(float(M_PI) / 2 + float(M_PI) / 2, p.rotation, 1e-6f);
    // A negative growth leaves the largest size at the emitter's.
    EXPECT_EQ(0.7f, emitter.GetPrivateInfo().maxParticleSize);
    // With one particle left, the box is just its position.
    EXPECT_EQ((Vector3f{1, -2.5f, 0}), emitter.GetPrivateInfo().aabbMin);

    // A rotation axis (0, 0, 1) turns the velocity by a first-order step: v + axis × v.
    animator.m_Damping = 1.0f;
    animator.m_Force = Vector3f{0, 0, 0};
    animator.m_WorldRotationAxis = Vector3f{0, 0, 1};
    emitter.UpdateParticleSystem(0.5f);
    // The axis (0, 0, 1) crossed with (2, -5, 0) is (5, 2, 0); over 0.5 s this adds (2.5, 1).
    EXPECT_FLOAT_EQ(2.0f + 2.5f, p.velocity.x);
    EXPECT_FLOAT_EQ(-5.0f + 1.0f, p.velocity.y);
}

TEST_F(LegacyParticleTest, AutodestructOnlyAfterParticlesWereSeenAndAllDied)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Puff", true);
    ParticleAnimator& animator = *emitter.GetComponent<ParticleAnimator>();
    animator.SetAutodestruct(true);
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 1.0f;
    emitter.m_MinEmission = emitter.m_MaxEmission = 0.0f;
    // Emitting but nothing emitted yet: never due.
    emitter.UpdateParticleSystem(0.05f);
    // State 1 is armed with no particle seen yet; state 2, below, is armed after particles were
    // seen. Only the second may lead to destruction.
    EXPECT_EQ(1, animator.GetAutodestructState());
    EXPECT_EQ(0, m_Calls->GetPendingCallCount());
    // 10 per second: 5 in 0.5 s.
    emitter.m_MinEmission = emitter.m_MaxEmission = 10.0f;
    emitter.UpdateParticleSystem(0.5f);
    ASSERT_EQ(5, emitter.GetParticleCount());
    EXPECT_EQ(2, animator.GetAutodestructState());
    // Born with 1 s + the frame's 0.02 s + 0.001 s: 0.521 s left, dead in the eleventh update
    // of 0.05 s, the object scheduled in the twelfth.
    emitter.m_MinEmission = emitter.m_MaxEmission = 0.0f;
    // Emission is off by now, since new particles would keep the object alive. Ten updates use 0.5
    // s of the 0.521 s left, so all five are still there.
    for (int i = 0; i < 10; ++i)
        emitter.UpdateParticleSystem(0.05f);
    EXPECT_EQ(5, emitter.GetParticleCount());
    emitter.UpdateParticleSystem(0.05f);
    EXPECT_EQ(0, emitter.GetParticleCount());
    // The update in which the last particles die does not schedule anything yet; the next one
    // finds the emitter empty and does.
    EXPECT_EQ(0, m_Calls->GetPendingCallCount());
    emitter.UpdateParticleSystem(0.05f);
    EXPECT_EQ(1, m_Calls->GetPendingCallCount());
    // Taken before the delayed call runs, because the call destroys the object and the emitter
    // reference must not be used after it.
    const int id = emitter.GetGameObjectInstanceID();
    // Runs the pending call. The id resolving to null shows that the whole game object is gone,
    // not just its particles.
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(nullptr, PPtr<Object>(id).Resolve());
}

// The walk visits emitters in the order they were made. Destroying the next one tests the step
// forward, and destroying one already passed tests that the walk keeps its place.
TEST_F(LegacyParticleTest, ListWalkSurvivesEmittersDestroyedDuringIt)
{
    HookedParticleEmitter& a = MakeEmitter<HookedParticleEmitter>("A");
    HookedParticleEmitter& b = MakeEmitter<HookedParticleEmitter>("B");
    HookedParticleEmitter& c = MakeEmitter<HookedParticleEmitter>("C");
    // A destroys the next emitter's object, C the first one's (already walked); C still updates.
    GameObject* aObject = a.GetGameObjectPtr();
    // Plain object pointers are captured, and each is used once, while its object still exists.
    GameObject* bObject = b.GetGameObjectPtr();
    a.hook = [bObject] { DestroyObjectWithChecks(bObject, false); };
    c.hook = [aObject] { DestroyObjectWithChecks(aObject, false); };
    // A fixed rate of 50 makes every frame 0.02 s, in which the default 50 per second emits one
    // particle. That emission is what calls SetupParticles, and so the hooks.
    m_Time->SetCaptureFramerate(50);
    m_Time->Update();
    m_Time->Update();
    ParticleEmitter::UpdateAllParticleEmitters();
    // Only C may still be used here; the references a and b refer to destroyed components.
    EXPECT_EQ(1, c.updates);
    int listed = 0;
    ParticleEmitter::ForEachEmitter([&](ParticleEmitter&) { ++listed; });
    // The destroyed emitters must also have left the list, not merely have been skipped.
    EXPECT_EQ(1, listed);
}

TEST_F(LegacyParticleTest, FramesTooShortUpdateNoEmitterButSimulateZeroDoes)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Still");
    // The rate is so high that a single update would show: 1e6 per second over 0.00005 s is 50
    // particles.
    emitter.m_MinEmission = emitter.m_MaxEmission = 1e6f;
    // Frames of 1/20000 s are below 0.0001 s: no emitter updates.
    m_Time->SetCaptureFramerate(20000);
    m_Time->Update();
    m_Time->Update();
    // Makes sure the frame really is below the threshold; otherwise the check that follows would
    // test something else.
    ASSERT_LT(m_Time->GetDeltaTime(), 0.0001f);
    ParticleEmitter::UpdateAllParticleEmitters();
    EXPECT_EQ(0, emitter.GetParticleCount());
    // A direct call does not go through the walk's check of the frame time, so this runs a real
    // update of length 0.
    emitter.UpdateParticleSystem(0.0f);
    EXPECT_EQ(0, emitter.GetParticleCount()); // rate × 0 carries nothing
    // A disabled emitter still takes particles placed by hand but emits none of its own: 1e6 per
    // second over 0.5 s would otherwise fill it.
    emitter.m_Enabled = false;
    emitter.EmitOne(Vector3f{0, 0, 0}, Vector3f{1, 0, 0}, 1, 1, ColorRGBA32{}, 0, 0);
    emitter.UpdateParticleSystem(0.5f);
    EXPECT_EQ(1, emitter.GetParticleCount());
}

TEST_F(LegacyParticleTest, StoredFormsRepairUnusableValues)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Stored", true);
    ParticleAnimator& animator = *emitter.GetComponent<ParticleAnimator>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each field gets a different unusable value (NaN, infinity, negative infinity), because a
    // plain comparison with 0 would let some of them through.
    emitter.m_MinEmission = nan;
    emitter.m_MaxEmission = inf;
    emitter.m_MaxEnergy = nan;
    emitter.m_MaxSize = -inf;
    emitter.m_Ellipsoid = Vector3f{1, 2, 3};
    animator.m_Damping = 2.0f;
    animator.SetAutodestruct(true);
    animator.m_ColorAnimation[3] = ColorRGBA32{9, 8, 7, 6};

    EllipsoidParticleEmitter& readEmitter = MakeEmitter("Read", true);
    // The values are repaired on the way in: the bytes are written from an emitter that still
    // holds the bad values.
    ReadTransferBytes(WriteTransferBytes(emitter), readEmitter);
    EXPECT_EQ(0.0f, readEmitter.m_MinEmission);
    EXPECT_EQ(0.0f, readEmitter.m_MaxEmission);
    EXPECT_EQ(0.0f, readEmitter.m_MaxEnergy);
    EXPECT_EQ(0.0f, readEmitter.m_MaxSize);
    // Usable values next to the bad ones must come through unchanged.
    EXPECT_EQ((Vector3f{1, 2, 3}), readEmitter.m_Ellipsoid);
    // An update after the repair shows that the emission works with the stored zeros: a rate of 0
    // emits nothing.
    readEmitter.UpdateParticleSystem(0.1f);
    EXPECT_EQ(0, readEmitter.GetParticleCount());

    // Damping of 2 reads as 1 (all kept); a NaN keeps none.
    ParticleAnimator& readAnimator = *readEmitter.GetComponent<ParticleAnimator>();
    ReadTransferBytes(WriteTransferBytes(animator), readAnimator);
    EXPECT_EQ(1.0f, readAnimator.m_Damping);
    // An armed animator reads back as armed, with no particles seen yet.
    EXPECT_EQ(1, readAnimator.GetAutodestructState());
    EXPECT_EQ(animator.m_ColorAnimation[3], readAnimator.m_ColorAnimation[3]);
    animator.m_Damping = nan;
    ReadTransferBytes(WriteTransferBytes(animator), readAnimator);
    EXPECT_EQ(0.0f, readAnimator.m_Damping);
}
} // namespace

namespace
{
// The emitters' particles are part of the state hash: two runs from a level load agree, and one
// more frame shows.
TEST_F(LegacyParticleTest, SameRunsGiveTheSameStateHash)
{
    // Each run deletes the objects and restarts the generators, so a run depends only on its
    // number of frames. The random velocity and force bring the generators' values into the hash.
    auto run = [this](int frames) {
        DeleteLiveObjects();
        InvokeGlobalCallbacks(kGlobalCallbackLevelLoaded);
        EllipsoidParticleEmitter& emitter = MakeEmitter("Sparks", true);
        emitter.m_RndVelocity = Vector3f{1, 2, 3};
        emitter.GetComponent<ParticleAnimator>()->m_RndForce = Vector3f{4, 4, 4};
        for (int i = 0; i < frames; ++i)
            emitter.UpdateParticleSystem(0.02f);
        for (const StateHashPart& part : HashStateParts())
            if (std::string(part.name) == "legacyParticles")
                return part.hash;
        // Reached only if no part has that name; the check against 0 below turns this into a
        // failure.
        return uint64_t(0);
    };
    const uint64_t first = run(30);
    EXPECT_NE(0u, first);
    EXPECT_EQ(first, run(30));
    // One more frame ages and moves the particles and emits another, so the hash must differ.
    EXPECT_NE(first, run(31));

    // A systematic mesh emitter's next vertex is state of its own: with the same (no) particles,
    // one that has walked a vertex on hashes otherwise.
    auto meshRun = [this](int emitted) {
        DeleteLiveObjects();
        MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>("Walker");
        const Vector3f positions[2] = {{0, 0, 0}, {1, 0, 0}};
        Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        mesh.SetVertices(positions, 2);
        const int32_t indices[3] = {0, 1, 1};
        EXPECT_TRUE(mesh.SetIndicesFromScript(indices, 3, 0, kTopologyTriangles));
        emitter.SetMesh(PPtr<Mesh>(&mesh));
        emitter.m_Systematic = true;
        // The particles are cleared right afterwards, so the only trace of this emission is how
        // far the vertex walk has gone.
        emitter.Emit(emitted, 0.0f);
        emitter.ClearParticles();
        for (const StateHashPart& part : HashStateParts())
            if (std::string(part.name) == "legacyParticles")
                return part.hash;
        return uint64_t(0);
    };
    // The mesh has two vertices, so two particles bring the walk back to the first, the same state
    // as none at all. A single one leaves it on the second.
    EXPECT_EQ(meshRun(2), meshRun(0));
    EXPECT_NE(meshRun(1), meshRun(0));
}
} // namespace

namespace
{
TEST_F(LegacyParticleTest, ScriptParticlesConvertAndOutOfRangeCallsLogTheirErrors)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Script");
    LogCapture log;
    std::vector<ScriptParticle> given(3, ScriptParticle{});
    // More energy than start energy: the start energy is raised to match, as the check for 2 below
    // shows.
    given[0].energy = 2.0f;
    given[0].startEnergy = 1.0f;
    given[0].rotation = 90.0f;
    // Covers each way a channel converts: 1 gives 255, 0.5 rounds to 128, 2 is held at 255 and -1
    // at 0.
    given[0].color = ColorRGBAf{1.0f, 0.5f, 2.0f, -1.0f};
    given[1].position = Vector3f{-7, 0, 0}; // no energy: dropped, but it widens the bounds
    given[2].energy = 1.0f;
    given[2].position = Vector3f{0, 3, 0};
    emitter.SetParticles(given.data(), 3);
    // Two of three: the one without energy is left out, and the third moves up to take its place.
    ASSERT_EQ(2, emitter.GetParticleCount());
    const Particle& p = emitter.GetParticles()[0];
    EXPECT_FLOAT_EQ(float(M_PI) / 2, p.rotation);
    EXPECT_EQ(2.0f, p.startEnergy);
    EXPECT_EQ((ColorRGBA32{255, 128, 255, 0}), p.color);
    EXPECT_EQ(-7.0f, emitter.GetPrivateInfo().aabbMin.x);
    EXPECT_EQ(3.0f, emitter.GetPrivateInfo().aabbMax.y);

    std::vector<ScriptParticle> out(3, ScriptParticle{});
    // Exactly the particles there are, so nothing may be logged; the rotation comes back in
    // degrees.
    emitter.GetParticles(out.data(), 0, 2);
    EXPECT_FLOAT_EQ(90.0f, out[0].rotation);
    EXPECT_EQ(0.0f, out[0].color.a);
    EXPECT_EQ(0u, log.Count());
    // A mark in the last element, to show that a refused read writes nothing.
    out[2].size = 5.0f;
    // Asks for 3 of 2 particles, and the next call starts before the first. Each logs one error
    // and leaves the output alone.
    emitter.GetParticles(out.data(), 0, 3);
    emitter.GetParticles(out.data(), -1, 1);
    EXPECT_EQ(5.0f, out[2].size);
    // One more than the emitter can hold: the extra particle is dropped and one error is logged,
    // the third in all.
    std::vector<ScriptParticle> many(kMaxLegacyParticles + 1, given[2]);
    emitter.SetParticles(many.data(), int(many.size()));
    EXPECT_EQ(kMaxLegacyParticles, emitter.GetParticleCount());
    ASSERT_EQ(3u, log.Count());
    EXPECT_EQ(2u, log.CountContaining("Reading out of bounds particles"));
    EXPECT_TRUE(log.Contains("You are assigning more than 16250 particles"));
    // A full emitter takes no more.
    emitter.EmitOne(Vector3f{0, 0, 0}, Vector3f{0, 0, 0}, 1, 1, ColorRGBA32{}, 0, 0);
    EXPECT_EQ(kMaxLegacyParticles, emitter.GetParticleCount());
}
} // namespace

namespace
{
// Four vertices on the x axis at 1, 2, 3, 4, normals along +y unless left out.
Mesh& MakeLineMesh(const int32_t* indices, int indexCount, int topology, bool withNormals = true)
{
    Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const Vector3f positions[4] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // The normals have length 2 on purpose, so a speed that came out doubled would show a missing
    // normalisation.
    const Vector3f normals[4] = {{0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}};
    mesh.SetVertices(positions, 4);
    if (withNormals)
        mesh.SetNormals(normals, 4);
    // Without indices the mesh keeps its vertices but gets no triangles.
    if (indexCount > 0)
        EXPECT_TRUE(mesh.SetIndicesFromScript(indices, uint32_t(indexCount), 0, topology));
    return mesh;
}

TEST_F(LegacyParticleTest, SystematicMeshEmitterWalksTheVerticesAcrossUpdates)
{
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>("Walker");
    const int32_t triangles[6] = {0, 1, 2, 1, 2, 3};
    emitter.SetMesh(PPtr<Mesh>(&MakeLineMesh(triangles, 6, kTopologyTriangles)));
    emitter.m_Systematic = true;
    emitter.m_InterpolateTriangles = true; // systematic wins
    emitter.m_MinNormalVelocity = emitter.m_MaxNormalVelocity = 3.0f;
    // The positions of vertices 0 to 3 are 1 to 4, so the rows show the walk going on after each
    // update and wrapping after the fourth vertex.
    const float expected[3][3] = {{1, 2, 3}, {4, 1, 2}, {3, 4, 1}};
    for (int update = 0; update < 3; ++update)
    {
        // Clearing removes the particles but not the place in the walk, so indices 0 to 2 below
        // are the new ones.
        emitter.ClearParticles();
        emitter.ResetEmitterPos();
        emitter.Emit(3, 0.0f);
        ASSERT_EQ(3, emitter.GetParticleCount());
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(expected[update][i], emitter.GetParticles()[i].position.x) << update << " " << i;
            // The normal, made unit length, times the normal speed.
            EXPECT_FLOAT_EQ(3.0f, emitter.GetParticles()[i].velocity.y);
        }
    }
}

TEST_F(LegacyParticleTest, MeshEmitterPlacesOnTrianglesOrFallsBackToItsOrigin)
{
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>("Mesh");
    emitter.m_InterpolateTriangles = true;
    emitter.m_MinNormalVelocity = emitter.m_MaxNormalVelocity = 1.0f;
    emitter.GetComponent<Transform>()->SetPosition(Vector3f{0, 0, 10});
    // Returns a copy of the particle array, since the deduced return type drops the reference. A
    // loop over the result is therefore not touched by later calls. The position is reset each
    // time so that no path of the emitter spreads the particles.
    auto emit = [&](Mesh* mesh) {
        emitter.SetMesh(PPtr<Mesh>(mesh));
        emitter.ClearParticles();
        emitter.ResetEmitterPos();
        emitter.Emit(20, 0.0f);
        return emitter.GetParticles();
    };
    const int32_t list[3] = {0, 1, 3};
    // All vertices are on the x axis, so a point on the triangle 0, 1, 3 has x between 1 and 4; z
    // comes from the emitter's position.
    for (const Particle& p : emit(&MakeLineMesh(list, 3, kTopologyTriangles)))
    {
        EXPECT_GE(p.position.x, 1.0f - 1e-5f);
        EXPECT_LE(p.position.x, 4.0f + 1e-5f);
        EXPECT_EQ(10.0f, p.position.z);
    }
    // No mesh, a strip of degenerate triangles only: at the emitter's origin, energy given.
    const int32_t degenerate[4] = {0, 0, 1, 1};
    // The strip 0, 0, 1, 1 makes the triangles (0, 0, 1) and (0, 1, 1), and both repeat a vertex.
    // It must end up in the same place as no mesh at all.
    Mesh* fallbacks[] = {nullptr, &MakeLineMesh(degenerate, 4, kTopologyTriangleStrip)};
    for (Mesh* mesh : fallbacks)
        for (const Particle& p : emit(mesh))
        {
            EXPECT_EQ((Vector3f{0, 0, 10}), p.position);
            EXPECT_EQ(0.0f, p.velocity.y);
            EXPECT_GT(p.energy, 0.0f);
        }
    // A strip whose only usable triangle follows degenerate ones.
    const int32_t strip[5] = {0, 0, 1, 2, 3};
    // The first three indices, 0, 0, 1, repeat a vertex and are passed over; 0, 1, 2 is the first
    // triangle that can take a particle.
    for (const Particle& p : emit(&MakeLineMesh(strip, 5, kTopologyTriangleStrip, false)))
    {
        EXPECT_GE(p.position.x, 1.0f - 1e-5f);
        EXPECT_EQ(0.0f, p.velocity.y); // no normals: no normal velocity
    }
    // Lines are neither triangles nor a strip: the new particles stay all zero.
    const int32_t lines[2] = {0, 1};
    for (const Particle& p : emit(&MakeLineMesh(lines, 2, kTopologyLines)))
        EXPECT_EQ(0.0f, p.energy);
}

TEST_F(LegacyParticleTest, MeshEmitterResetAndStoredForm)
{
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>("Stored");
    emitter.m_Systematic = true;
    emitter.m_MaxNormalVelocity = std::numeric_limits<float>::infinity();
    emitter.m_MinSize = 0.3f;
    MeshParticleEmitter& read = MakeEmitter<MeshParticleEmitter>("Read");
    // Goes through the bytes into a fresh emitter, so a field left out of the stored form would
    // show up with its default value.
    ReadTransferBytes(WriteTransferBytes(emitter), read);
    EXPECT_TRUE(read.m_Systematic);
    // The infinite speed is repaired to 0, while the flag and the size beside it are kept.
    EXPECT_EQ(0.0f, read.m_MaxNormalVelocity);
    EXPECT_EQ(0.3f, read.m_MinSize);
    // Resets the mesh emitter's own flag but leaves the size range, which the emitter already had,
    // as it was.
    read.Reset();
    EXPECT_FALSE(read.m_Systematic);
    EXPECT_EQ(0.3f, read.m_MinSize);
}
} // namespace
