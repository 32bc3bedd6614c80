// Sub-emitters fed by their parents' particles: death bursts, birth windows, the emitter frame a
// child starts in, the catch-up of orders that waited, and the full order buffer.
#include "ParticleSystemFixture.h"

#include "Scene/DestroyObject.h"

#include <cmath>

namespace
{
class SubEmitterTest : public ParticleSystemTest
{
protected:
    // A child that starts still-lived particles along its emitter's z axis at speed 1, in world
    // space, and never dies during a test. It does not play on its own.
    ParticleSystem& MakeChild(const char* name)
    {
        ParticleSystem& child = MakeSystem(name);
        child.Stop();
        child.GetShapeModule().enabled = false;
        child.SetStartSpeed(1.0f);
        child.SetStartLifetime(100.0f);
        child.GetReadOnlyState().moveWithTransform = false;
        child.GetInitialModule().maxNumParticles = 100000;
        child.SetEmissionRate(0.0f);
        return child;
    }
    static void SetBurst(ParticleSystem& system, uint16_t count)
    {
        EmissionModule& emission = system.GetEmissionModule();
        emission.m_BurstCount = 1;
        emission.m_BurstTime[0] = 0.0f;
        emission.m_BurstParticleCount[0] = count;
    }
    // A parent of still particles that emits none of its own, with the death child when given.
    ParticleSystem& MakeParent(float lifetime, ParticleSystem* deathChild = nullptr)
    {
        ParticleSystem& parent = MakeSystem("Parent");
        parent.SetEmissionRate(0.0f);
        parent.SetStartSpeed(0.0f);
        parent.SetStartLifetime(lifetime);
        parent.GetInitialModule().maxNumParticles = 5000;
        parent.GetSubModule().enabled = true;
        if (deathChild)
            parent.GetSubModule().subEmitters[kSubEmitterDeath * 2] = PPtr<ParticleSystem>(deathChild);
        return parent;
    }
    static ParticleSystemParticle ScriptParticle(Vector3f position, Vector3f velocity, float lifetime)
    {
        ParticleSystemParticle p{};
        p.position = position;
        p.velocity = velocity;
        p.size = 1.0f;
        p.lifetime = lifetime;
        p.startLifetime = 1.0f;
        p.color = ColorRGBA32{255, 255, 255, 255};
        return p;
    }
};
} // namespace

TEST_F(SubEmitterTest, DeathBurstFiresOncePerDyingParticle)
{
    // A burst of 10 at time 0 and a rate of 100 per second: the rate's 0.01 of a particle per
    // death is never carried over, and distance emission counts no bursts.
    const struct
    {
        int type;
        bool moduleEnabled;
        int expected;
    } cases[] = {{kEmissionTypeTime, true, 3 * 10}, {kEmissionTypeDistance, true, 0}, {kEmissionTypeTime, false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type * 10 + c.moduleEnabled);
        ParticleSystem& child = MakeChild("Puff");
        SetBurst(child, 10);
        child.SetEmissionRate(100.0f);
        child.GetEmissionModule().m_Type = c.type;
        ParticleSystem& parent = MakeParent(0.15f, &child);
        parent.GetSubModule().enabled = c.moduleEnabled;
        parent.Emit(3);
        Frames(3);
        EXPECT_EQ(0, parent.GetParticleCount());
        EXPECT_EQ(c.expected, child.GetParticleCount());
        // The child's own rate never runs: it only plays what its parent feeds it.
        Frames(5);
        EXPECT_EQ(c.expected, child.GetParticleCount());
        DestroyGameObjectHierarchy(parent.GetGameObject());
        DestroyGameObjectHierarchy(child.GetGameObject());
        Frames(1);
    }
}

TEST_F(SubEmitterTest, BirthChildEmitsWhileTheParentsAgeIsInsideItsWindow)
{
    // Delay 1 and a non-looping length of 2 at 10 per second: ages [1, 3) give 20 particles. Only
    // the second birth reference is set, so it is the first (and only) accumulator.
    ParticleSystem& child = MakeChild("Trail");
    child.SetEmissionRate(10.0f);
    child.GetReadOnlyState().startDelay = 1.0f;
    child.GetReadOnlyState().lengthInSec = 2.0f;
    child.GetReadOnlyState().looping = false;
    ParticleSystem& parent = MakeParent(5.0f);
    parent.GetSubModule().subEmitters[kSubEmitterBirth * 2 + 1] = PPtr<ParticleSystem>(&child);
    parent.Emit(1);
    Frames(9);
    EXPECT_EQ(1, parent.GetParticlesStorage().numEmitAccumulators);
    EXPECT_EQ(0, child.GetParticleCount());
    Frames(11);
    EXPECT_NEAR(10, child.GetParticleCount(), 1);
    Frames(10);
    EXPECT_NEAR(20, child.GetParticleCount(), 1);
    const int atThree = child.GetParticleCount();
    Frames(15);
    EXPECT_EQ(atThree, child.GetParticleCount());
}

TEST_F(SubEmitterTest, ChildrenStartInAFrameLookingAlongTheParentsVelocity)
{
    // The child's particles leave along its emitter's z axis: the parent's direction of motion,
    // or the identity's z when the parent is at rest.
    const struct
    {
        Vector3f parentVelocity;
        Vector3f childDirection;
    } cases[] = {{{2, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 1}}, {{0, 0, -3}, {0, 0, -1}}, {{0, 4, 0}, {0, 1, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.parentVelocity.x + 10 * c.parentVelocity.y + 100 * c.parentVelocity.z);
        ParticleSystem& child = MakeChild("Spark");
        SetBurst(child, 1);
        ParticleSystem& parent = MakeParent(1.0f, &child);
        parent.GetReadOnlyState().moveWithTransform = false;
        parent.EmitParticle(ScriptParticle({1, 2, 3}, c.parentVelocity, 0.05f));
        Frames(1);
        ASSERT_EQ(1, child.GetParticleCount());
        const Vector3f v = child.GetParticlesStorage().velocity[0];
        EXPECT_NEAR(c.childDirection.x, v.x, 1e-5f);
        EXPECT_NEAR(c.childDirection.y, v.y, 1e-5f);
        EXPECT_NEAR(c.childDirection.z, v.z, 1e-5f);
        DestroyGameObjectHierarchy(parent.GetGameObject());
        DestroyGameObjectHierarchy(child.GetGameObject());
        Frames(1);
    }
}

TEST_F(SubEmitterTest, WaitingOrderCatchesUpInFixedSteps)
{
    // Fixed step 0.02 s: an order that waited 0.05 s runs its particle for two steps (0.04 s at
    // speed 1 along +x), one of 0.03 s for one, one of 0.01 s for none.
    m_Time->SetFixedDeltaTime(0.02f);
    const struct
    {
        float age;
        float lived;
    } cases[] = {{0.05f, 0.04f}, {0.03f, 0.02f}, {0.01f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.age);
        ParticleSystem& child = MakeChild("Spark");
        SubEmitterEmitCommand command{};
        command.velocity = {3, 0, 0};
        command.position = {0, 1, 0};
        command.kind = kSubEmitterDeath;
        command.count = 1;
        command.stepLength = 0.0001f;
        command.age = c.age;
        child.EmitFromCommand(command, false);
        ASSERT_EQ(1, child.GetParticleCount());
        EXPECT_TRUE(child.IsPlaying());
        const ParticleSystemParticles& ps = child.GetParticlesStorage();
        EXPECT_NEAR(c.lived, ps.position[0].x, 1e-5f);
        EXPECT_NEAR(1.0f, ps.position[0].y, 1e-5f);
        EXPECT_NEAR(100.0f - c.lived, ps.lifetime[0], 1e-4f);
        DestroyGameObjectHierarchy(child.GetGameObject());
    }
}

TEST_F(SubEmitterTest, CatchUpStepsCollideWithTheChildsPlanes)
{
    // The child's plane faces along its particles' way (a quarter turn about x) and holds every
    // particle within its radius; each hit costs a tenth of the particle's lifetime of 100. The
    // parent's particle dies 0.05 s before the end of its frame: in the sync that plays the order
    // back, the child's new particle catches up on two fixed steps of 0.02 s: the first hits the
    // plane, whose bounce sends it back the way it came, away from the plane, for the second.
    m_Time->SetFixedDeltaTime(0.02f);
    ParticleSystem& child = MakeChild("Spark");
    SetBurst(child, 1);
    CollisionModule& collision = child.GetCollisionModule();
    collision.enabled = true;
    collision.particleRadius = 1000.0f;
    collision.energyLossOnCollision = 0.1f;
    const char* components[] = {"Transform", nullptr};
    Transform& plane = *CreateGameObject("Plane", components).GetComponent<Transform>();
    plane.SetRotation(Quaternionf{std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f)});
    collision.planes[0] = PPtr<Transform>(&plane);
    ParticleSystem& parent = MakeParent(0.15f, &child);
    parent.Emit(1);
    Frames(2);
    ASSERT_EQ(0, parent.GetParticleCount());
    ASSERT_EQ(1, child.GetParticleCount());
    EXPECT_NEAR(100.0f - 0.04f - 10.0f, child.GetParticlesStorage().lifetime[0], 1e-3f);
}

TEST_F(SubEmitterTest, FullOrderBufferDropsAndCountsTheRest)
{
    // 2,000 deaths in one frame against a buffer of at most 1,024 orders.
    ParticleSystem& child = MakeChild("Puff");
    SetBurst(child, 1);
    ParticleSystem& parent = MakeParent(0.01f, &child);
    parent.Emit(2000);
    Frames(1);
    EXPECT_EQ(0, parent.GetParticleCount());
    EXPECT_EQ(1024, child.GetParticleCount());
    EXPECT_EQ(2000u - 1024u, parent.GetState().droppedSubEmitterCommands);
}

TEST_F(SubEmitterTest, SystemNamingItselfIsNoSubEmitterOfItself)
{
    // Its own death reference is skipped: it keeps emitting, and its deaths feed nothing.
    ParticleSystem& system = MakeParent(0.15f);
    system.SetEmissionRate(10.0f);
    system.GetSubModule().subEmitters[kSubEmitterDeath * 2] = PPtr<ParticleSystem>(&system);
    system.Play();
    Frames(10);
    EXPECT_FALSE(system.GetState().isSubEmitter);
    EXPECT_NEAR(2, system.GetParticleCount(), 1);
}

TEST_F(SubEmitterTest, FastForwardEmitsIntoTheChildAtOnce)
{
    // Off the jobs the order is carried out at once, into the child's staging set first.
    ParticleSystem& child = MakeChild("Puff");
    SetBurst(child, 4);
    ParticleSystem& parent = MakeParent(0.01f, &child);
    parent.Emit(2);
    parent.SimulateImmediate(0.1f, kParticleUpdateNormal, false, 0);
    EXPECT_EQ(0, parent.GetParticleCount());
    EXPECT_EQ(8u, child.GetStagingStorage().GetParticleCount());
    Frames(1);
    EXPECT_EQ(8, child.GetParticleCount());
}
