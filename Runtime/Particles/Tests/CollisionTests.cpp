// Particles colliding with planes: the stored form's repairs, the bounce and dampen response,
// lifetime loss and kill speed; the world-collision cache's keys.
#include "ParticleSystemFixture.h"
#include "TestSupport/TransferTestSupport.h"

#include "Foundation/Math/Quaternion.h"
#include "Scene/DestroyObject.h"

#include <cmath>
#include <limits>

namespace
{
class CollisionTest : public ParticleSystemTest
{
protected:
    // A plane through the point, facing up, or down when flipped (half a turn about x).
    Transform& MakePlane(Vector3f position, bool flipped = false)
    {
        const char* components[] = {"Transform", nullptr};
        Transform& plane = *CreateGameObject("Plane", components).GetComponent<Transform>();
        plane.SetPosition(position);
        if (flipped)
            plane.SetRotation(Quaternionf{1.0f, 0.0f, 0.0f, 0.0f});
        return plane;
    }
    // A world-space system without gravity or emission of its own, colliding with the planes.
    ParticleSystem& MakeColliding(std::initializer_list<Transform*> planes)
    {
        ParticleSystem& system = MakeSystem("Drops");
        system.Stop();
        system.SetEmissionRate(0.0f);
        system.GetReadOnlyState().moveWithTransform = false;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        int k = 0;
        for (Transform* plane : planes)
            collision.planes[k++] = PPtr<Transform>(plane);
        return system;
    }
};
} // namespace

TEST_F(CollisionTest, StoredFormRepairsOutOfRangeSettings)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float bounce, dampen, energyLoss, radius;
        float wantBounce, wantDampen, wantEnergyLoss, wantRadius;
    } cases[] = {
        {3.0f, -1.0f, 2.0f, 0.0f, 2.0f, 0.0f, 1.0f, 0.01f},
        {-1.0f, 1.5f, -0.5f, 0.5f, 0.0f, 1.0f, 0.0f, 0.5f},
        {nan, nan, nan, nan, 0.0f, 0.0f, 0.0f, 0.01f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bounce);
        ParticleSystem& system = MakeSystem();
        CollisionModule& module = system.GetCollisionModule();
        module.bounce = c.bounce;
        module.dampen = c.dampen;
        module.energyLossOnCollision = c.energyLoss;
        module.particleRadius = c.radius;
        module.voxelSize = -3.0f;
        module.quality = 7;
        std::vector<uint8_t> bytes = WriteTransferBytes(system);
        ParticleSystem& read = MakeSystem("Read");
        ReadTransferBytes(bytes, read);
        const CollisionModule& got = read.GetCollisionModule();
        EXPECT_EQ(c.wantBounce, got.bounce);
        EXPECT_EQ(c.wantDampen, got.dampen);
        EXPECT_EQ(c.wantEnergyLoss, got.energyLossOnCollision);
        EXPECT_EQ(c.wantRadius, got.particleRadius);
        // Size and quality are taken as they are.
        EXPECT_EQ(-3.0f, got.voxelSize);
        EXPECT_EQ(7, got.quality);
    }
}

TEST_F(CollisionTest, FloorPlaneReflectsTheNormalSpeedByBounceAndDampensBoth)
{
    // A drop falling at (2, -10, 0) onto the floor y = 0 in one step of 0.01 s.
    const struct
    {
        float bounce, dampen;
        Vector3f velocity;
    } cases[] = {{1.0f, 0.0f, {2, 10, 0}}, {0.0f, 0.0f, {2, 0, 0}}, {1.0f, 0.5f, {1, 5, 0}}, {0.5f, 0.0f, {2, 5, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bounce * 10 + c.dampen);
        ParticleSystem& system = MakeColliding({&MakePlane({0, 0, 0})});
        system.GetCollisionModule().bounce = c.bounce;
        system.GetCollisionModule().dampen = c.dampen;
        system.EmitParticle(FreshParticle({0, 0.05f, 0}, {2, -10, 0}, 5.0f));
        system.SimulateImmediate(0.01f, kParticleUpdateNormal, false, 0);
        ASSERT_EQ(1, system.GetParticleCount());
        const Vector3f v = system.GetParticlesStorage().velocity[0];
        EXPECT_NEAR(c.velocity.x, v.x, 1e-4f);
        EXPECT_NEAR(c.velocity.y, v.y, 1e-4f);
        EXPECT_NEAR(c.velocity.z, v.z, 1e-4f);
        // Never left below the floor.
        EXPECT_GE(system.GetParticlesStorage().position[0].y, 0.0f);
        DestroyGameObjectHierarchy(system.GetGameObject());
    }
}

TEST_F(CollisionTest, LifetimeLossAndKillSpeed)
{
    // Between a floor at y = 0 and a ceiling at y = 1, a drop at 10 per second hits one plane
    // every 0.1 s. Losing half its start lifetime a hit, it dies at the second; a kill speed
    // above its speed ends it at the first.
    const struct
    {
        float energyLoss, minKillSpeed;
        int aliveAfterFirst, aliveAfterSecond;
    } cases[] = {{0.5f, 0.0f, 1, 0}, {0.0f, 0.0f, 1, 1}, {0.0f, 20.0f, 0, 0}, {0.0f, 5.0f, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.energyLoss * 100 + c.minKillSpeed);
        ParticleSystem& system = MakeColliding({&MakePlane({0, 0, 0}), &MakePlane({0, 1, 0}, true)});
        system.GetCollisionModule().energyLossOnCollision = c.energyLoss;
        system.GetCollisionModule().minKillSpeed = c.minKillSpeed;
        system.EmitParticle(FreshParticle({0, 0.5f, 0}, {0, -10, 0}, 10.0f));
        Frames(1);
        EXPECT_EQ(c.aliveAfterFirst, system.GetParticleCount());
        Frames(1);
        EXPECT_EQ(c.aliveAfterSecond, system.GetParticleCount());
        DestroyGameObjectHierarchy(system.GetGameObject());
        Frames(1);
    }
}

TEST_F(CollisionTest, CollisionSubEmittersFireAtEachHit)
{
    ParticleSystem& child = MakeSystem("Splash");
    child.Stop();
    child.SetEmissionRate(0.0f);
    child.SetStartLifetime(100.0f);
    child.GetEmissionModule().m_BurstCount = 1;
    child.GetEmissionModule().m_BurstTime[0] = 0.0f;
    child.GetEmissionModule().m_BurstParticleCount[0] = 2;
    ParticleSystem& system = MakeColliding({&MakePlane({0, 0, 0})});
    system.GetSubModule().enabled = true;
    system.GetSubModule().subEmitters[kSubEmitterCollision * 2] = PPtr<ParticleSystem>(&child);
    system.EmitParticle(FreshParticle({0, 0.5f, 0}, {0, -10, 0}, 10.0f));
    Frames(1);
    EXPECT_EQ(2, child.GetParticleCount());
}

TEST(CollisionCacheKey, DirectionClassesAndCells)
{
    const struct
    {
        Vector3f v;
        int expected;
    } classes[] = {{{0, 0, 0}, 1},  {{3, 1, 1}, 0},  {{-3, 1, 1}, 1}, {{0, 2, 1}, 2},
                   {{0, -2, 1}, 3}, {{0, 1, 2}, 4},  {{1, 1, -2}, 5}, {{1, 1, 0}, 0}};
    for (const auto& c : classes)
        EXPECT_EQ(c.expected, CollisionDirectionClass(c.v)) << c.v.x << " " << c.v.y << " " << c.v.z;

    const Vector3f still{0, 0, 0};
    // Cells of 0.5 in x and z, 2 in y: points of one cell share a key, the next cell does not,
    // and the direction class changes only the low bits.
    EXPECT_EQ(CollisionCacheKey({0.1f, 0.1f, 0.1f}, still, 0.5f), CollisionCacheKey({0.4f, 1.9f, 0.4f}, still, 0.5f));
    EXPECT_NE(CollisionCacheKey({0.1f, 0.1f, 0.1f}, still, 0.5f), CollisionCacheKey({0.6f, 0.1f, 0.1f}, still, 0.5f));
    EXPECT_NE(CollisionCacheKey({0.1f, 0.1f, 0.1f}, still, 0.5f), CollisionCacheKey({0.1f, 2.1f, 0.1f}, still, 0.5f));
    EXPECT_EQ(CollisionCacheKey({0, 0, 0}, still, 0.5f) ^ 1u, CollisionCacheKey({0, 0, 0}, {1, 0, 0}, 0.5f));
    // A size of 0, below 0 or NaN is the default 0.5; cells far out are held to the 32-bit ends.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float size : {0.0f, -1.0f, nan, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(CollisionCacheKey({0.6f, 0.1f, 0.1f}, still, 0.5f), CollisionCacheKey({0.6f, 0.1f, 0.1f}, still, size)) << size;
    EXPECT_EQ(CollisionCacheKey({1e30f, -1e30f, 0}, still, 0.5f), CollisionCacheKey({1e35f, -1e35f, 0}, still, 0.5f));
    EXPECT_NE(CollisionCacheKey({1e30f, -1e30f, 0}, still, 0.5f), CollisionCacheKey({-1e30f, 1e30f, 0}, still, 0.5f));
}
