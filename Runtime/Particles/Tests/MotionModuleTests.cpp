// The shape and motion modules on hand-made particle sets: where particles start, velocity and
// force over life in either space, the speed limits, wind zones and spin.
#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/ShapeModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include "Foundation/Math/Quaternion.h"
#include "Meshes/Mesh.h"
#include "TestSupport/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// n particles at the origin moving along +z at unit speed, aged `age` of a 1 s life.
void MakeMotionParticles(ParticleSystemParticles& ps, uint32_t n, float age = 0.0f)
{
    // Sets just the channels listed here. Optional ones, such as rotational speed and the axis of
    // rotation, have to be switched on and filled by the test that needs them.
    ps.SetParticleCount(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        ps.position[i] = Vector3f{0.0f, 0.0f, 0.0f};
        ps.velocity[i] = Vector3f{0.0f, 0.0f, 1.0f};
        // Cleared because velocity modules add to this channel instead of overwriting it.
        ps.animatedVelocity[i] = Vector3f{0.0f, 0.0f, 0.0f};
        ps.startLifetime[i] = 1.0f;
        // lifetime counts down: it is the time left, so an age of 0.25 is stored as 0.75.
        ps.lifetime[i] = 1.0f - age;
        ps.rotation[i] = 0.0f;
        ps.color[i] = ColorRGBA32{255, 255, 255, 255};
        // Fixed but different seeds: modules that derive their random values from the particle's
        // seed give repeatable results that differ between particles.
        ps.randomSeed[i] = 1000u + i * 7919u;
    }
}

// Turned about z by a quarter turn: x to y, y to -x.
Matrix4x4f QuarterTurnAboutZ()
{
    Matrix4x4f m;
    // A quaternion holds the sine and cosine of half the angle; for 90 degrees both are sin 45 =
    // cos 45 = 0.70710678.
    QuaternionToMatrix4x4(Quaternionf{0.0f, 0.0f, 0.70710678f, 0.70710678f}, m);
    return m;
}

// The curve rising in a straight line from (0, 0) to (1, 1).
void SetRisingLine(MinMaxCurve& curve, float scalar)
{
    Keyframe keys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    // Slopes equal to the rise of 1 over 1 make the cubic between the keys a straight line.
    keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = 1.0f;
    curve.maxCurve.Assign(keys, keys + 2);
    curve.minMaxState = kMinMaxCurve;
    // The scalar multiplies the curve, so the line runs from 0 to scalar over the particle's life.
    curve.scalar = scalar;
    // Comes last so that it sees the keys, the state and the scalar set above.
    curve.BuildCurves();
}

void ExpectNear3(const Vector3f& want, const Vector3f& got, float tolerance = 1e-5f)
{
    EXPECT_NEAR(want.x, got.x, tolerance);
    EXPECT_NEAR(want.y, got.y, tolerance);
    EXPECT_NEAR(want.z, got.z, tolerance);
}
} // namespace

// ---- Shape

TEST(ShapeModule, StoredFormRepairsOutOfRangeSettings)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        // The rows show type held to 0 to 9, placement to 0 to 2, angle to 0 to 90, radius to 0.01
        // up to the largest float, and a box side to 0 or more. NaN becomes the lower limit of its
        // field, and infinity the upper one.
        int32_t type;
        float angle, radius, boxY;
        int32_t placement;
        int32_t wantType;
        float wantAngle, wantRadius, wantBoxY;
        int32_t wantPlacement;
    } cases[] = {
        {12, 120.0f, 0.0f, -1.0f, 3, 9, 90.0f, 0.01f, 0.0f, 2},
        {-1, -5.0f, 2.0f, 2.0f, -4, 0, 0.0f, 2.0f, 2.0f, 0},
        {4, nan, nan, nan, 1, 4, 0.0f, 0.01f, 0.0f, 1},
        {6, inf, inf, -inf, 0, 6, 90.0f, std::numeric_limits<float>::max(), 0.0f, 0},
    };
    for (const auto& c : cases)
    {
        ShapeModule module;
        module.type = c.type;
        module.angle = c.angle;
        module.radius = c.radius;
        module.boxY = c.boxY;
        module.placementMode = c.placement;
        ShapeModule read;
        ReadTransferBytes(WriteTransferBytes(module), read);
        read.CheckConsistency();
        EXPECT_EQ(c.wantType, read.type) << c.type;
        EXPECT_EQ(c.wantAngle, read.angle) << c.angle;
        EXPECT_EQ(c.wantRadius, read.radius) << c.radius;
        EXPECT_EQ(c.wantBoxY, read.boxY) << c.boxY;
        EXPECT_EQ(c.wantPlacement, read.placementMode) << c.placement;
    }
}

TEST(ShapeModule, ShapesPlaceWhereTheyShould)
{
    ParticleSystemState state;
    Matrix4x4f identity;
    identity.SetIdentity();
    const float r = 2.0f;
    for (int type : {kShapeSphere, kShapeSphereShell, kShapeHemisphere, kShapeHemisphereShell, kShapeCone, kShapeBox,
                     kShapeConeShell, kShapeConeVolume, kShapeConeVolumeShell})
    {
        ShapeModule shape;
        shape.type = type;
        shape.radius = r;
        // The same seed for each shape keeps the 200 points repeatable, so a failure shows up
        // again on the next run.
        shape.random.Seed(3);
        ParticleSystemParticles ps;
        MakeMotionParticles(ps, 200);
        // Start turns the +z velocities from the helper into the directions of the shape; the
        // speed of 1 has to survive that.
        shape.Start(state, ps, identity, 0);
        for (uint32_t i = 0; i < ps.GetParticleCount(); ++i)
        {
            const Vector3f p = ps.position[i];
            const float distance = Magnitude(p);
            // Start speeds keep their length.
            ASSERT_NEAR(1.0f, Magnitude(ps.velocity[i]), 1e-5f) << type;
            switch (type)
            {
            // The small factor allows for rounding at the surface of the sphere.
            case kShapeSphere: ASSERT_LE(distance, r * 1.0001f); break;
            case kShapeSphereShell: ASSERT_NEAR(r, distance, 1e-4f); break;
            case kShapeHemisphere: ASSERT_GE(p.z, 0.0f); ASSERT_LE(distance, r * 1.0001f); break;
            case kShapeHemisphereShell: ASSERT_GE(p.z, 0.0f); ASSERT_NEAR(r, distance, 1e-4f); break;
            case kShapeCone:
                ASSERT_EQ(0.0f, p.z);
                ASSERT_LE(distance, r * 1.0001f);
                // Within 25 degrees of +z.
                ASSERT_GE(ps.velocity[i].z, std::cos(25.0f * 3.14159265f / 180.0f) - 1e-5f);
                break;
            case kShapeBox:
                // The box sides are left at their default of 1, so half a side is 0.5; the radius
                // of 2 plays no part.
                ASSERT_LE(std::fabs(p.x), 0.5f);
                ASSERT_LE(std::fabs(p.y), 0.5f);
                ASSERT_LE(std::fabs(p.z), 0.5f);
                ExpectNear3(Vector3f{0.0f, 0.0f, 1.0f}, ps.velocity[i]);
                break;
            case kShapeConeShell: ASSERT_EQ(0.0f, p.z); ASSERT_NEAR(r, distance, 1e-4f); break;
            // The two cone volumes reach from the base up to the default length of 5. The distance
            // from the origin is not compared with r, since z alone can exceed it.
            default: ASSERT_GE(p.z, 0.0f); ASSERT_LE(p.z, 5.0f); break;
            }
        }
    }
}

TEST(ShapeModule, DrawsFollowTheDocumentedOrder)
{
    // Cone without random direction: two draws per particle, a point in the unit disc.
    ShapeModule shape;
    shape.radius = 3.0f;
    shape.random.Seed(5);
    // A second generator with the same seed repeats the draws by hand. Another order or number of
    // draws in the module would change existing effects, and this test fails then.
    ParticleRandom replay(5);
    ParticleSystemState state;
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleSystemParticles ps;
    MakeMotionParticles(ps, 2);
    shape.Start(state, ps, identity, 0);
    for (uint32_t i = 0; i < 2; ++i)
    {
        // Two declarators in one declaration are evaluated from left to right, so t1 is surely the
        // first draw.
        const float t1 = replay.NextFloat(), t2 = replay.NextFloat();
        const float theta = (1.0f - t1) * 6.2831855f;
        // The square root spreads points evenly by area: a quarter of them fall within half the
        // radius. With t1 = t2 = 0.75, theta is a quarter turn and rho 0.5, giving (0, 1.5, 0).
        const float rho = std::sqrt(1.0f - t2);
        ExpectNear3(Vector3f{3.0f * rho * std::cos(theta), 3.0f * rho * std::sin(theta), 0.0f}, ps.position[i]);
    }
}

TEST(ShapeModule, WorldSpaceEmitterRotatesAndScalesOffsets)
{
    ShapeModule shape;
    shape.type = kShapeSphereShell;
    shape.radius = 1.0f;
    ParticleSystemState state;
    state.emitterScale = Vector3f{2.0f, 2.0f, 2.0f};
    const Matrix4x4f m = QuarterTurnAboutZ();
    ParticleSystemParticles ps;
    MakeMotionParticles(ps, 50);
    // Neither module is seeded, so both draw the same points and can be compared one by one. The
    // radius here stays at its default, which must equal the 1 set above for the factor of 2 to
    // hold.
    ShapeModule unrotated;
    unrotated.type = kShapeSphereShell;
    ParticleSystemState plain;
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleSystemParticles local;
    MakeMotionParticles(local, 50);
    shape.Start(state, ps, m, 0);
    unrotated.Start(plain, local, identity, 0);
    for (uint32_t i = 0; i < 50; ++i)
    {
        // (x, y) turned by 90 degrees: (-y, x), twice as far.
        ExpectNear3(Vector3f{-2.0f * local.position[i].y, 2.0f * local.position[i].x, 2.0f * local.position[i].z},
                    ps.position[i], 1e-4f);
        // The emitter's scale stretches the offset but not the start speed.
        EXPECT_NEAR(1.0f, Magnitude(ps.velocity[i]), 1e-5f);
    }
}

TEST(ShapeModule, RotationAxisIsPerpendicularToTheStart)
{
    ShapeModule shape;
    shape.type = kShapeBox; // directions along +z
    // With no depth the box is a flat square of side 4 at z = 0, so start points differ in x and y
    // alone.
    shape.boxX = shape.boxY = 4.0f;
    shape.boxZ = 0.0f;
    ParticleSystemState state;
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleSystemParticles ps;
    ps.SetUsesAxisOfRotation();
    MakeMotionParticles(ps, 20);
    shape.Start(state, ps, identity, 0);
    for (uint32_t i = 0; i < 20; ++i)
    {
        const Vector3f axis = ps.axisOfRotation[i];
        EXPECT_NEAR(1.0f, Magnitude(axis), 1e-5f);
        // 0.01 is a squared length, so this means 0.1 units from the z axis. Nearer than that, a
        // cross product with the offset has no steady direction and the fixed +y axis is expected.
        if (SqrMagnitude(Vector3f{ps.position[i].x, ps.position[i].y, 0.0f}) > 0.01f)
            EXPECT_NEAR(0.0f, Dot(axis, ps.position[i]), 1e-4f);
        else
            ExpectNear3(Vector3f{0.0f, 1.0f, 0.0f}, axis);
    }
    // A box of no size: every particle on the axis.
    shape.boxX = shape.boxY = 0.0f;
    // Puts positions and velocities back, so that nothing of the first run is left in the three
    // particles.
    MakeMotionParticles(ps, 3);
    shape.Start(state, ps, identity, 0);
    ExpectNear3(Vector3f{0.0f, 1.0f, 0.0f}, ps.axisOfRotation[2]);
}

TEST(ShapeModule, BoundsCoverTheShapeAndTravel)
{
    // Hemisphere of radius 2, travel between 1 and 3 along outward directions.
    ShapeModule shape;
    shape.type = kShapeHemisphere;
    shape.radius = 2.0f;
    Vector3f min, max;
    shape.CalculateBounds(min, max, Vector3f{1.0f, 1.0f, 1.0f}, 1.0f, 3.0f);
    // Radius 2 plus the longest travel 3 gives 5. Downwards the box stops at 0, since a hemisphere
    // neither places nor sends particles below its base.
    ExpectNear3(Vector3f{-5.0f, -5.0f, 0.0f}, min);
    ExpectNear3(Vector3f{5.0f, 5.0f, 5.0f}, max);
    // Box along +z only, scaled by 2.
    shape.type = kShapeBox;
    shape.CalculateBounds(min, max, Vector3f{2.0f, 2.0f, 2.0f}, 0.0f, 4.0f);
    // Half a side, 0.5 * 2 = 1, on each axis. Travel is not scaled and counts towards +z alone: 1
    // + 4 = 5.
    ExpectNear3(Vector3f{-1.0f, -1.0f, -1.0f}, min);
    ExpectNear3(Vector3f{1.0f, 1.0f, 5.0f}, max);
}

// ---- Velocity and force

TEST(VelocityModule, LocalVelocityFollowsTheRotatedEmitter)
{
    ParticleSystemReadOnlyState ro;
    ro.moveWithTransform = false; // world space
    ParticleSystemState state;
    state.localToWorld = QuarterTurnAboutZ();
    // Both matrices are set, so a module that reads either one sees the same turn.
    InvertAffineMatrix4x4(state.localToWorld, state.worldToLocal);
    VelocityModule velocity;
    velocity.x.scalar = 0.0f;
    velocity.y.scalar = 2.0f;
    velocity.z.scalar = 0.0f;
    ParticleSystemParticles ps;
    MakeMotionParticles(ps, 2, 0.5f);
    // The local (0, 2, 0) is turned to (-2, 0, 0) before it is added.
    velocity.Update(ro, state, ps, 0, 2);
    ExpectNear3(Vector3f{-2.0f, 0.0f, 0.0f}, ps.animatedVelocity[0]);
    velocity.inWorldSpace = true;
    // Updates particle 1 alone. The world-space (0, 2, 0) is added unturned to the (-2, 0, 0) it
    // already holds, which shows that Update accumulates.
    velocity.Update(ro, state, ps, 1, 2);
    ExpectNear3(Vector3f{-2.0f, 2.0f, 0.0f}, ps.animatedVelocity[1]);
}

TEST(VelocityModule, RandomCurvesKeepTheirChoiceForLife)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    VelocityModule velocity;
    velocity.x.minMaxState = kMinMaxTwoScalars;
    velocity.x.scalar = 4.0f; // between 0 and 4
    velocity.x.BuildCurves();
    ParticleSystemParticles ps;
    MakeMotionParticles(ps, 1);
    velocity.Update(ro, state, ps, 0, 1);
    const float first = ps.animatedVelocity[0].x;
    // The random value is worked out again from the particle's seed plus a constant, not taken
    // from a running generator. That is why each Update finds the same choice without storing it.
    ParticleRandom values(ps.randomSeed[0] + 0xE0FBD834u);
    EXPECT_NEAR(4.0f * values.NextFloat(), first, 1e-5f);
    // Cleared because Update adds; otherwise the second result would be twice the first.
    ps.animatedVelocity[0] = Vector3f{0.0f, 0.0f, 0.0f};
    velocity.Update(ro, state, ps, 0, 1);
    EXPECT_EQ(first, ps.animatedVelocity[0].x);

    // The force module with per-frame random values draws anew each step.
    ForceModule force;
    force.x = velocity.x;
    force.y.scalar = force.z.scalar = 0.0f;
    force.randomizePerFrame = true;
    MakeMotionParticles(ps, 1);
    ps.velocity[0] = Vector3f{0.0f, 0.0f, 0.0f};
    force.Update(ro, state, ps, 0, 1, 1.0f);
    const float a = ps.velocity[0].x;
    force.Update(ro, state, ps, 0, 1, 1.0f);
    // Velocity adds up over both steps, so v - a is the gain of the second one. With a choice kept
    // for life it would equal a.
    EXPECT_NE(a, ps.velocity[0].x - a);
}

TEST(VelocityModule, ClosedFormPassesMatchTheWorkedCases)
{
    // startLifetime 2 at age 0.5 (one second lived), constant 3.
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ParticleSystemParticles ps;
    MakeMotionParticles(ps, 1);
    ps.startLifetime[0] = 2.0f;
    ps.lifetime[0] = 1.0f;
    ps.velocity[0] = Vector3f{0.0f, 0.0f, 0.0f};
    VelocityModule velocity;
    velocity.x.scalar = 3.0f;
    velocity.y.scalar = velocity.z.scalar = 0.0f;
    // Finds the result from the age in one go, without stepping: 3 units per second for 1 second
    // moves the particle 3 units.
    velocity.UpdateProcedural(ro, state, ps);
    ExpectNear3(Vector3f{3.0f, 0.0f, 0.0f}, ps.position[0]);
    ExpectNear3(Vector3f{3.0f, 0.0f, 0.0f}, ps.animatedVelocity[0]);

    // Only the position needs resetting: the velocity module wrote to the animated part, so the
    // particle's own velocity is still 0.
    ps.position[0] = Vector3f{0.0f, 0.0f, 0.0f};
    ForceModule force;
    force.x.scalar = 3.0f;
    force.y.scalar = force.z.scalar = 0.0f;
    force.UpdateProcedural(ro, state, ps);
    ExpectNear3(Vector3f{3.0f, 0.0f, 0.0f}, ps.velocity[0]);
    // Constant force from rest: x = 3 * 1^2 / 2 = 1.5.
    ExpectNear3(Vector3f{1.5f, 0.0f, 0.0f}, ps.position[0]);

    // A force over a rising line (0 to 2 over life): v = L * t^2, x = L^2 * t^3 / 3.
    SetRisingLine(force.x, 2.0f);
    ps.position[0] = ps.velocity[0] = Vector3f{0.0f, 0.0f, 0.0f};
    force.UpdateProcedural(ro, state, ps);
    // With L = 2 and t = 0.5 this is 0.5. The scalar 2 cancels the half that comes from
    // integrating t.
    EXPECT_NEAR(2.0f * 0.25f, ps.velocity[0].x, 1e-4f);
    // 4 * 0.125 / 3 is about 0.167.
    EXPECT_NEAR(4.0f * 0.125f / 3.0f, ps.position[0].x, 1e-4f);
}

TEST(VelocityModule, BoundsContributionsOverLife)
{
    VelocityModule velocity;
    velocity.x.scalar = 2.0f;
    velocity.y.scalar = -1.0f;
    velocity.z.scalar = 0.0f;
    Matrix4x4f identity;
    identity.SetIdentity();
    Vector3f min, max;
    // Over 3 seconds x covers 0 to 6 and y covers -3 to 0. The starting point belongs to the
    // range, so the other side of each axis stays at about 0.
    velocity.CalculateBoundsContribution(min, max, identity, 3.0f);
    // The integral ranges keep a small margin.
    ExpectNear3(Vector3f{0.0f, -3.0f, 0.0f}, min, 0.1f);
    ExpectNear3(Vector3f{6.0f, 0.0f, 0.0f}, max, 0.1f);
    // The near checks would also accept a box slightly too small. These one-sided ones demand that
    // the particles' whole way is covered.
    EXPECT_LE(min.y, -3.0f);
    EXPECT_GE(max.x, 6.0f);
    ForceModule force;
    force.x.scalar = 2.0f;
    force.y.scalar = force.z.scalar = 0.0f;
    force.CalculateBoundsContribution(min, max, identity, 3.0f);
    // max still held about 6 from the velocity module; 9 and not 15 shows that the call overwrites
    // it.
    ExpectNear3(Vector3f{9.0f, 0.0f, 0.0f}, max, 0.2f); // 2 * 3^2 / 2
    EXPECT_GE(max.x, 9.0f);
}

// ---- Clamp velocity

TEST(ClampVelocityModule, SpeedLimitDampsTheExcess)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    const struct
    {
        float dampen;
        // Each update removes the share dampen of the excess over 5. At 0.5 the excess of 3 goes
        // to 1.5, 0.75 and 0.375.
        float want[3];
    } cases[] = {
        {1.0f, {5.0f, 5.0f, 5.0f}},
        {0.5f, {6.5f, 5.75f, 5.375f}},
        {0.0f, {8.0f, 8.0f, 8.0f}},
    };
    for (const auto& c : cases)
    {
        ClampVelocityModule clamp;
        clamp.magnitude.scalar = 5.0f;
        clamp.dampen = c.dampen;
        ParticleSystemParticles ps;
        MakeMotionParticles(ps, 1);
        // 0.6 and 0.8 form a unit vector, so the speed is exactly 8 and y / z is 0.75. That ratio
        // must hold, as the limit shortens the vector without turning it.
        ps.velocity[0] = Vector3f{0.0f, 8.0f * 0.6f, 8.0f * 0.8f};
        for (float want : c.want)
        {
            // Update takes no time step, so the damping depends on how often it is called.
            clamp.Update(ro, state, ps, 0, 1);
            EXPECT_NEAR(want, Magnitude(ps.velocity[0]), 1e-5f) << c.dampen;
            EXPECT_NEAR(0.75f, ps.velocity[0].y / ps.velocity[0].z, 1e-5f);
        }
    }
}

TEST(ClampVelocityModule, AnimatedPartIsSubtractedBackOut)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ClampVelocityModule clamp;
    // Dampen is left at its default, which has to be 1 for the excess to go in a single update.
    clamp.magnitude.scalar = 3.0f;
    ParticleSystemParticles ps;
    MakeMotionParticles(ps, 2);
    ps.velocity[0] = Vector3f{0.0f, 0.0f, 0.0f};
    ps.animatedVelocity[0] = Vector3f{0.0f, 4.0f, 0.0f};
    // At rest in total: the own velocity cancels the animated part.
    ps.velocity[1] = Vector3f{0.0f, 0.0f, 0.0f};
    ps.animatedVelocity[1] = Vector3f{0.0f, 0.0f, 0.000001f};
    clamp.Update(ro, state, ps, 0, 2);
    // The total speed 0 + 4 is cut to 3; taking the animated 4 back out leaves -1 as the
    // particle's own velocity.
    ExpectNear3(Vector3f{0.0f, -1.0f, 0.0f}, ps.velocity[0]);
    // The tolerance is far below the value itself; the usual 1e-5 would accept an unchanged
    // velocity of 0.
    ExpectNear3(Vector3f{0.0f, 0.0f, -0.000001f}, ps.velocity[1], 1e-9f);
}

TEST(ClampVelocityModule, AxisLimitsKeepTheSign)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ClampVelocityModule clamp;
    clamp.separateAxis = true;
    clamp.x.scalar = 1.0f;
    clamp.y.scalar = 10.0f;
    clamp.z.scalar = 10.0f;
    ParticleSystemParticles ps;
    MakeMotionParticles(ps, 1);
    ps.velocity[0] = Vector3f{-3.0f, 2.0f, 0.0f};
    clamp.Update(ro, state, ps, 0, 1);
    // x goes from -3 to -1, not to +1, while y = 2 lies under its limit of 10 and stays.
    ExpectNear3(Vector3f{-1.0f, 2.0f, 0.0f}, ps.velocity[0]);

    // Local limits on a world-space system turned 90 degrees about z: x limits world y.
    ro.moveWithTransform = false;
    state.localToWorld = QuarterTurnAboutZ();
    InvertAffineMatrix4x4(state.localToWorld, state.worldToLocal);
    // In the emitter's axes this velocity is (3, 3, 0). Limiting x to 1 gives (1, 3, 0), which
    // turns back to (-3, 1, 0) in the world.
    ps.velocity[0] = Vector3f{-3.0f, 3.0f, 0.0f};
    clamp.Update(ro, state, ps, 0, 1);
    ExpectNear3(Vector3f{-3.0f, 1.0f, 0.0f}, ps.velocity[0], 1e-5f);
}

TEST(ClampVelocityModule, StoredDampenIsClamped)
{
    for (const float stored : {1.5f, -0.2f, std::numeric_limits<float>::quiet_NaN()})
    {
        ClampVelocityModule clamp;
        clamp.dampen = stored;
        ClampVelocityModule read;
        ReadTransferBytes(WriteTransferBytes(clamp), read);
        read.CheckConsistency();
        // NaN > 1 is false, so NaN is expected to become 0, like the negative value.
        EXPECT_EQ(stored > 1.0f ? 1.0f : 0.0f, read.dampen) << stored;
    }
}

// ---- External forces

TEST(ExternalForcesModule, ZonesPushAndPull)
{
    ParticleSystemReadOnlyState ro;
    ro.moveWithTransform = false;
    ParticleSystemState state;
    // These bounds decide which spherical zones are considered, so they matter beside the particle
    // positions.
    state.minMaxAABBMin = Vector3f{-1.0f, -1.0f, -1.0f};
    state.minMaxAABBMax = Vector3f{1.0f, 1.0f, 1.0f};
    ExternalForcesModule forces;
    forces.multiplier = 1.5f;
    ParticleSystemParticles ps;
    MakeMotionParticles(ps, 3);
    for (uint32_t i = 0; i < 3; ++i)
        ps.velocity[i] = Vector3f{0.0f, 0.0f, 0.0f};

    // No zones: untouched.
    forces.Update(ro, state, ps, 0, 3, 0.1f);
    ExpectNear3(Vector3f{0.0f, 0.0f, 0.0f}, ps.velocity[0]);

    // A directional zone, type 0, blowing along +z with strength 2. Its radius of 0 does not
    // matter; that rule is for spherical zones.
    state.windZones.push_back({Vector3f{0.0f, 0.0f, 0.0f}, Vector3f{0.0f, 0.0f, 1.0f}, 0, 0.0f, 2.0f});
    forces.Update(ro, state, ps, 0, 1, 0.1f);
    ExpectNear3(Vector3f{0.0f, 0.0f, 2.0f * 1.5f * 0.1f}, ps.velocity[0]);

    // Spherical zone of radius 4 at (2, 0, 0): at the centre full strength (no direction), at
    // half the radius three quarters, at the radius nothing.
    state.windZones.clear();
    // Type 1 is spherical. The three particles below lie at distances 0, 2 and 4 from its centre.
    state.windZones.push_back({Vector3f{2.0f, 0.0f, 0.0f}, Vector3f{0.0f, 0.0f, 1.0f}, 1, 4.0f, 2.0f});
    forces.multiplier = 1.0f;
    ps.position[0] = Vector3f{2.0f, 0.0f, 0.0f};
    ps.position[1] = Vector3f{0.0f, 0.0f, 0.0f};
    ps.position[2] = Vector3f{-2.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < 3; ++i)
        ps.velocity[i] = Vector3f{0.0f, 0.0f, 0.0f};
    forces.Update(ro, state, ps, 0, 3, 1.0f);
    ExpectNear3(Vector3f{0.0f, 0.0f, 0.0f}, ps.velocity[0]);
    // The share is 1 - (2 / 4)^2 = 0.75; a linear fall would give 0.5. With a positive strength
    // the gain points towards the centre.
    ExpectNear3(Vector3f{2.0f * 0.75f, 0.0f, 0.0f}, ps.velocity[1]);
    ExpectNear3(Vector3f{0.0f, 0.0f, 0.0f}, ps.velocity[2]);

    // Zones that cannot reach the bounds, and of radius 0, are skipped.
    for (const float radius : {0.0f, 3.0f})
    {
        state.windZones[0].position = Vector3f{radius == 0.0f ? 0.0f : 10.0f, 0.0f, 0.0f};
        state.windZones[0].radius = radius;
        ps.velocity[1] = Vector3f{0.0f, 0.0f, 0.0f};
        // At radius 3 the zone around x = 10 reaches down to 7, beyond the bounds that end at 1.
        // The particle at 8 is inside the zone, so it stays at rest just because the whole zone is
        // skipped. At radius 0 the particle sits on the centre, where distance / radius would be 0
        // / 0.
        ps.position[1] = Vector3f{radius == 0.0f ? 0.0f : 8.0f, 0.0f, 0.0f};
        forces.Update(ro, state, ps, 1, 2, 1.0f);
        ExpectNear3(Vector3f{0.0f, 0.0f, 0.0f}, ps.velocity[1]);
    }
}

TEST(ExternalForcesModule, StoredMultiplierMustBeANumber)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (const float stored : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -2.0f})
    {
        ExternalForcesModule module;
        module.multiplier = stored;
        ExternalForcesModule read;
        // No CheckConsistency follows here: the repair has to happen within the transfer itself.
        ReadTransferBytes(WriteTransferBytes(module), read);
        // A negative multiplier reverses the zones and stays.
        EXPECT_EQ(stored == -2.0f ? -2.0f : 0.0f, read.multiplier) << stored;
    }
}

TEST(ExternalForcesModule, PulsedStrength)
{
    // At τ = 0 the three cosines are 1: 1 + 0.333 * 3.
    EXPECT_NEAR(1.999f, ExternalForcesModule::PulsedStrength(1.0f, 1.0f, 0.5f, 0.0f), 1e-6f);
    // With the second argument 0 there is no pulse, so the strength must come back exactly,
    // whatever the time.
    EXPECT_EQ(2.0f, ExternalForcesModule::PulsedStrength(2.0f, 0.0f, 0.5f, 7.0f));
    // θ = π: cos π + cos(0.375 π) + cos(0.05 π).
    const double theta = 3.14159265358979;
    // The cosines add up to about -1 + 0.383 + 0.988 = 0.370, so the wanted value is near 1.062.
    // It is worked out in double, so the tolerance covers the float rounding of the function.
    const double want = 1.0 + 0.5 * 0.333 * (std::cos(theta) + std::cos(0.375 * theta) + std::cos(0.05 * theta));
    EXPECT_NEAR(want, ExternalForcesModule::PulsedStrength(1.0f, 0.5f, 1.0f, 1.0f), 1e-5);
}

// ---- Rotation

TEST(RotationModule, SpinOverLifeAndBySpeed)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ParticleSystemParticles ps;
    MakeMotionParticles(ps, 2);
    RotationModule rotation;
    rotation.curve.scalar = 3.14159f;
    // Without the channel nothing happens.
    rotation.Update(ro, state, ps, 0, 2);
    ps.SetUsesRotationalSpeed();
    ps.rotationalSpeed[0] = ps.rotationalSpeed[1] = 0.0f;
    rotation.Update(ro, state, ps, 0, 2);
    EXPECT_EQ(3.14159f, ps.rotationalSpeed[0]);

    // Closed form: lifetime 4 at age 0.25 under a constant 2 gains 2 radians.
    ps.startLifetime[0] = 4.0f;
    // 3 of 4 seconds are left, so 1 second has passed: 2 * 1 = 2 radians. The closed form changes
    // the angle itself, not the rotational speed.
    ps.lifetime[0] = 3.0f;
    rotation.curve.scalar = 2.0f;
    rotation.UpdateProcedural(ro, state, ps);
    EXPECT_NEAR(2.0f, ps.rotation[0], 1e-5f);

    // By speed over (0, 10), a curve rising from 0 to 5: speed 5 spins at 2.5, speed 20 at 5.
    RotationBySpeedModule bySpeed;
    // The range maps speed to the curve's 0 to 1: 5 / 10 = 0.5 gives 0.5 * 5 = 2.5. Speed 20 is
    // held at the end of the curve.
    bySpeed.range = Vector2f{0.0f, 10.0f};
    SetRisingLine(bySpeed.curve, 5.0f);
    // (0, 3, 4) has length 5. The module goes by speed, so the lifetimes changed above have no
    // effect here.
    ps.velocity[0] = Vector3f{0.0f, 3.0f, 4.0f};
    ps.velocity[1] = Vector3f{0.0f, 0.0f, 20.0f};
    ps.rotationalSpeed[0] = ps.rotationalSpeed[1] = 0.0f;
    bySpeed.Update(ro, state, ps, 0, 2);
    EXPECT_NEAR(2.5f, ps.rotationalSpeed[0], 1e-5f);
    EXPECT_NEAR(5.0f, ps.rotationalSpeed[1], 1e-5f);
}

TEST(RotationBySpeedModule, StoredRangeIsRepaired)
{
    const struct
    {
        // The upper end is kept at least 0.001 above the lower one, because mapping a speed onto
        // an empty range would divide by zero. A reversed range keeps its lower end, and a NaN end
        // becomes 0.
        Vector2f stored, want;
    } cases[] = {
        {{3.0f, 3.0f}, {3.0f, 3.001f}},
        {{4.0f, 3.0f}, {4.0f, 4.001f}},
        {{0.0f, 10.0f}, {0.0f, 10.0f}},
        {{std::numeric_limits<float>::quiet_NaN(), 2.0f}, {0.0f, 2.0f}},
    };
    for (const auto& c : cases)
    {
        RotationBySpeedModule module;
        module.range = c.stored;
        RotationBySpeedModule read;
        ReadTransferBytes(WriteTransferBytes(module), read);
        read.CheckConsistency();
        EXPECT_EQ(c.want.x, read.range.x);
        EXPECT_EQ(c.want.y, read.range.y);
    }
}
