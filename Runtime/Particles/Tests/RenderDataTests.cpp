// What the drawing of particles computes without a device: render colours and sizes from the
// colour, size and texture-sheet modules, the corners of the quads, sheet tiles and the order
// of sorted particles.
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/UVModule.h"
#include "Particles/ParticleQuads.h"
#include "Particles/ParticleRenderData.h"
#include "Particles/ParticleSorting.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemRenderer.h"

#include "TestSupport/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Particles at rest with the given ages out of a 1 s life, size 1, white, seeds 1, 2, 3 ...
ParticleSystemParticles AgedParticles(std::vector<float> ages)
{
    ParticleSystemParticles ps;
    ps.SetParticleCount(uint32_t(ages.size()));
    for (uint32_t i = 0; i < ages.size(); ++i)
    {
        ps.position[i] = Vector3f{0, 0, 0};
        ps.velocity[i] = Vector3f{0, 0, 0};
        ps.animatedVelocity[i] = Vector3f{0, 0, 0};
        ps.rotation[i] = 0.0f;
        ps.size[i] = 1.0f;
        ps.color[i] = ColorRGBA32{255, 255, 255, 255};
        // Seeds start at 1 and differ from particle to particle, so the modules that choose by
        // seed give the particles different results.
        ps.randomSeed[i] = i + 1;
        ps.startLifetime[i] = 1.0f;
        // The lifetime field counts down, so the age is the start lifetime minus it: an age of 0.3
        // is stored as 0.7.
        ps.lifetime[i] = 1.0f - ages[i];
    }
    return ps;
}

Gradient BlackToWhite()
{
    Gradient gradient;
    const Gradient::ColorKey colors[] = {{ColorRGBAf{0, 0, 0, 1}, 0.0f}, {ColorRGBAf{1, 1, 1, 1}, 1.0f}};
    // Alpha is 1 at both ends, so a change of alpha in a test would come from the evaluation and
    // not from the keys.
    const Gradient::AlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    gradient.SetKeys(colors, 2, alphas, 2);
    return gradient;
}

void LinearCurve(MinMaxCurve& curve)
{
    Keyframe a(0.0f, 0.0f), b(1.0f, 1.0f);
    // With both slopes at 1 the cubic segment between the keys becomes the straight line y = x, so
    // a test can use the age itself as the expected value. Flat slopes would give an S-shaped
    // curve.
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = 1.0f;
    Keyframe keys[] = {a, b};
    curve.maxCurve.Assign(keys, keys + 2);
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 1.0f;
    // BuildCurves comes last, after the keys, the state and the scalar are in place, so that it
    // works from their final values.
    curve.BuildCurves();
}

// Stands in for the render buffers: copies of the particles' colours and sizes, with data pointing
// into these vectors. The vectors must not be resized, and a copy of the struct would still point
// into the arrays of the first one.
struct RenderArrays
{
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    std::vector<float> sheet;
    ParticleRenderData data;
    explicit RenderArrays(const ParticleSystemParticles& ps, bool withSheet = false)
        : colors(ps.color.begin(), ps.color.end()), sizes(ps.size.begin(), ps.size.end()), sheet(ps.GetParticleCount(), 0.0f)
    {
        data.colors = colors.data();
        data.sizes = sizes.data();
        // A null pointer tells the quad code that there is no sheet animation.
        data.sheetPositions = withSheet ? sheet.data() : nullptr;
        data.capacity = ps.GetParticleCount();
    }
};

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// An orthographic camera 100 units wide: no size limit the tests reach.
ParticleQuadSettings QuadSettings(int mode, float normalDirection = 1.0f, int tilesX = 1, int tilesY = 1)
{
    ParticleQuadStyle style;
    style.renderMode = mode;
    style.normalDirection = normalDirection;
    style.tilesX = tilesX;
    style.tilesY = tilesY;
    ParticleQuadCamera camera;
    camera.orthographic = true;
    // The limit is half the view width, 50 units here, and the largest particle drawn with these
    // settings has size 10.
    camera.farPlaneWidth = 100.0f;
    ParticleQuadSettings settings;
    // Identity matrices put the camera at the origin and make view and world axes the same, so the
    // expected corners can be read as world positions.
    MakeParticleQuadSettings(settings, style, camera, Identity(), Identity());
    return settings;
}

void ExpectCornerNear(const Vector3f& want, const Vector3f& got, const char* what)
{
    EXPECT_NEAR(want.x, got.x, 1e-5f) << what;
    EXPECT_NEAR(want.y, got.y, 1e-5f) << what;
    EXPECT_NEAR(want.z, got.z, 1e-5f) << what;
}
} // namespace

TEST(ColorModules, TintMultipliesTheRenderColour)
{
    ParticleSystemParticles ps = AgedParticles({0.5f, 0.5f});
    ps.color[1] = ColorRGBA32{100, 100, 100, 100};
    ColorModule module;
    // A channel of 255 leaves the particle's value as it is, 128 halves it and 0 clears it, so the
    // grey 100 becomes 100, 50, 0.
    module.gradient.maxColor = ColorRGBA32{255, 128, 0, 255};
    RenderArrays out(ps);
    // The last two arguments are the first particle and the one past the last.
    module.Update(ps, out.colors.data(), 0, 2);
    EXPECT_EQ((ColorRGBA32{255, 128, 0, 255}), out.colors[0]);
    EXPECT_EQ((ColorRGBA32{100, 50, 0, 100}), out.colors[1]);
    // The start colours stay.
    EXPECT_EQ((ColorRGBA32{100, 100, 100, 100}), ps.color[1]);
}

TEST(ColorModules, GradientOverLifeAndBySpeed)
{
    // Black to white over the life: (255 × w) / 256 with the fixed-point weight w out of 256.
    ParticleSystemParticles ps = AgedParticles({0.0f, 0.5f, 1.0f});
    ColorModule overLife;
    overLife.gradient.maxGradient = BlackToWhite();
    overLife.gradient.minMaxState = kMinMaxGradientGradient;
    RenderArrays life(ps);
    overLife.Update(ps, life.colors.data(), 0, 3);
    EXPECT_EQ(0, life.colors[0].r);
    EXPECT_EQ(127, life.colors[1].g); // w = (32768 × 257) >> 16 = 128
    EXPECT_EQ(255, life.colors[2].b);
    // Both alpha keys are full, so the rounding that turns the half-way grey into 127 must not
    // take anything from alpha.
    EXPECT_EQ(255, life.colors[1].a);

    // Speeds 1, 3 and 10 through the range (2, 4): times 0, 0.5 and 1.
    ColorBySpeedModule bySpeed;
    bySpeed.gradient = overLife.gradient;
    // The time is (speed - 2) / (4 - 2), held to 0 to 1: speed 3 gives 0.5, 1 falls below the
    // range and 10 above it.
    bySpeed.range = Vector2f{2.0f, 4.0f};
    ps.velocity[0] = Vector3f{1, 0, 0};
    ps.velocity[1] = Vector3f{0, 3, 0};
    // The third particle has its speed in the animated velocity, so this fails if the module reads
    // the plain velocity alone.
    ps.animatedVelocity[2] = Vector3f{0, 0, 10};
    // New arrays start from white again. The module multiplies, so using the arrays of the first
    // part would mix both tints.
    RenderArrays speed(ps);
    bySpeed.Update(ps, speed.colors.data(), 0, 3);
    EXPECT_EQ(0, speed.colors[0].r);
    EXPECT_EQ(127, speed.colors[1].r);
    EXPECT_EQ(255, speed.colors[2].r);
}

TEST(ColorModules, TwoColorsGiveEachParticleItsOwnGreyForLife)
{
    // All 64 particles have the same age, so any difference in colour comes from their seeds.
    ParticleSystemParticles ps = AgedParticles(std::vector<float>(64, 0.1f));
    ColorModule module;
    module.gradient.minColor = ColorRGBA32{0, 0, 0, 255};
    module.gradient.maxColor = ColorRGBA32{255, 255, 255, 255};
    module.gradient.minMaxState = kMinMaxGradientTwoColors;
    RenderArrays young(ps);
    module.Update(ps, young.colors.data(), 0, 64);
    for (uint32_t i = 0; i < 64; ++i)
        ps.lifetime[i] = 0.05f;
    RenderArrays old(ps);
    module.Update(ps, old.colors.data(), 0, 64);
    int lowest = 255, highest = 0;
    for (uint32_t i = 0; i < 64; ++i)
    {
        EXPECT_EQ(young.colors[i], old.colors[i]) << i;
        EXPECT_EQ(young.colors[i].r, young.colors[i].b);
        lowest = std::min(lowest, int(young.colors[i].r));
        highest = std::max(highest, int(young.colors[i].r));
    }
    EXPECT_LE(highest, 254);
    EXPECT_LT(lowest, highest);
}

TEST(SpeedRanges, StoredRangesKeepTheirWidth)
{
    const struct
    {
        Vector2f stored, want;
    } cases[] = {{{5, 5}, {4.999f, 5}}, {{6, 5}, {4.999f, 5}}, {{2, 1}, {0.999f, 1}}, {{0, 1}, {0, 1}}};
    for (const auto& c : cases)
    {
        ColorBySpeedModule color;
        color.range = c.stored;
        ColorBySpeedModule colorRead;
        ReadTransferBytes(WriteTransferBytes(color), colorRead);
        colorRead.CheckConsistency();
        EXPECT_FLOAT_EQ(c.want.x, colorRead.range.x) << c.stored.x;
        EXPECT_FLOAT_EQ(c.want.y, colorRead.range.y);
        SizeBySpeedModule size;
        size.range = c.stored;
        SizeBySpeedModule sizeRead;
        ReadTransferBytes(WriteTransferBytes(size), sizeRead);
        sizeRead.CheckConsistency();
        EXPECT_FLOAT_EQ(c.want.x, sizeRead.range.x) << c.stored.x;
    }
}

TEST(SizeModules, FactorsOfScalarsAndCurves)
{
    ParticleSystemParticles ps = AgedParticles({0.0f, 0.25f, 1.0f});
    const struct
    {
        float scalar, want;
    } scalars[] = {{-1.0f, 0.0f}, {2.0f, 2.0f}, {0.5f, 0.5f}};
    for (const auto& c : scalars)
    {
        SizeModule module;
        module.curve.scalar = c.scalar;
        RenderArrays out(ps);
        module.Update(ps, out.sizes.data(), 0, 3);
        for (float size : out.sizes)
            EXPECT_EQ(c.want, size) << c.scalar;
    }
    // A linear curve: the size at the normalised age; start of life 0, end 1.
    SizeModule overLife;
    LinearCurve(overLife.curve);
    RenderArrays life(ps);
    overLife.Update(ps, life.sizes.data(), 0, 3);
    EXPECT_NEAR(0.0f, life.sizes[0], 1e-5f);
    EXPECT_NEAR(0.25f, life.sizes[1], 1e-5f);
    EXPECT_NEAR(1.0f, life.sizes[2], 1e-5f);
    EXPECT_EQ(1.0f, ps.size[1]);

    // By speed through (1, 3): below the range x = 0, above it x = 1.
    SizeBySpeedModule bySpeed;
    LinearCurve(bySpeed.curve);
    bySpeed.range = Vector2f{1.0f, 3.0f};
    ps.velocity[0] = Vector3f{0.5f, 0, 0};
    ps.velocity[1] = Vector3f{2.0f, 0, 0};
    ps.velocity[2] = Vector3f{9.0f, 0, 0};
    RenderArrays speed(ps);
    bySpeed.Update(ps, speed.sizes.data(), 0, 3);
    EXPECT_NEAR(0.0f, speed.sizes[0], 1e-5f);
    EXPECT_NEAR(0.5f, speed.sizes[1], 1e-5f);
    EXPECT_NEAR(1.0f, speed.sizes[2], 1e-5f);
}

TEST(UVModule, ConsistencyCheckRepairsStoredValues)
{
    const struct
    {
        int32_t tilesX, tilesY, type, row;
        float cycles;
        int32_t wantX, wantY, wantType, wantRow;
        float wantCycles;
    } cases[] = {
        {0, 4, 0, 7, 0.0f, 1, 4, 0, 3, 1.0f},
        {3, -2, 5, -1, 2.7f, 3, 1, 1, 0, 2.0f},
        {2, 2, -1, 1, -3.0f, 2, 2, 0, 1, 1.0f},
        {2, 2, 1, 1, std::numeric_limits<float>::quiet_NaN(), 2, 2, 1, 1, 1.0f},
    };
    for (const auto& c : cases)
    {
        UVModule module;
        module.tilesX = c.tilesX;
        module.tilesY = c.tilesY;
        module.animationType = c.type;
        module.rowIndex = c.row;
        module.cycles = c.cycles;
        module.frameOverTime.scalar = 3.0f;
        UVModule read;
        ReadTransferBytes(WriteTransferBytes(module), read);
        read.CheckConsistency();
        EXPECT_EQ(c.wantX, read.tilesX) << c.tilesX;
        EXPECT_EQ(c.wantY, read.tilesY) << c.tilesY;
        EXPECT_EQ(c.wantType, read.animationType) << c.type;
        EXPECT_EQ(c.wantRow, read.rowIndex) << c.row;
        EXPECT_EQ(c.wantCycles, read.cycles) << c.cycles;
        EXPECT_EQ(1.0f, read.frameOverTime.scalar);
    }
}

TEST(UVModule, SheetPlacesOverTheLife)
{
    ParticleSystemParticles ps = AgedParticles({0.0f, 0.3f, 0.6f, 0.99f, 1.0f});
    UVModule whole;
    whole.enabled = true;
    LinearCurve(whole.frameOverTime);
    std::vector<float> sheet(5);
    whole.Update(ps, sheet.data(), 0, 5);
    EXPECT_NEAR(0.0f, sheet[0], 1e-5f);
    EXPECT_NEAR(0.3f, sheet[1], 1e-5f);
    EXPECT_NEAR(0.99f, sheet[3], 1e-5f);
    EXPECT_NEAR(0.0f, sheet[4], 1e-5f); // the end of life wraps to the first frame
    whole.cycles = 3.0f;
    whole.Update(ps, sheet.data(), 0, 5);
    EXPECT_NEAR(0.9f, sheet[1], 1e-4f);
    EXPECT_NEAR(0.8f, sheet[2], 1e-4f);

    // Row 2 of a 4 × 4 sheet: [0.5, 0.75).
    UVModule row = whole;
    row.cycles = 1.0f;
    row.tilesX = row.tilesY = 4;
    row.animationType = kUVAnimationSingleRow;
    row.randomRow = false;
    row.rowIndex = 2;
    row.Update(ps, sheet.data(), 0, 5);
    for (float place : sheet)
    {
        EXPECT_GE(place, 0.5f);
        EXPECT_LT(place, 0.75f);
    }
    EXPECT_NEAR(0.5f + 0.25f * 0.6f, sheet[2], 1e-5f);

    // Random rows: a particle keeps its row while it ages; one row plays row 0.
    ParticleSystemParticles many = AgedParticles(std::vector<float>(32, 0.2f));
    row.randomRow = true;
    std::vector<float> early(32), late(32);
    row.Update(many, early.data(), 0, 32);
    for (uint32_t i = 0; i < 32; ++i)
        many.lifetime[i] = 0.3f;
    row.Update(many, late.data(), 0, 32);
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(std::floor(early[i] * 4.0f), std::floor(late[i] * 4.0f)) << i;
    row.tilesY = 1;
    row.tilesX = 4;
    row.Update(many, late.data(), 0, 32);
    for (float place : late)
        EXPECT_LT(place, 1.0f);
}

TEST(ParticleSheetTiles, TileAndNextTileOfASheetPlace)
{
    // 2 × 2 at 0.6: f = 2.4, tile 2 (column 0, row 1) and tile 3, blend 0.4.
    ParticleSheetTiles tiles;
    GetParticleSheetTiles(0.6f, 2, 2, tiles);
    const float current[4] = {0.0f, 0.5f, 0.0f, 0.5f};
    const float next[4] = {0.5f, 1.0f, 0.0f, 0.5f};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(current[k], tiles.current[k]) << k;
        EXPECT_FLOAT_EQ(next[k], tiles.next[k]) << k;
    }
    EXPECT_NEAR(0.4f, tiles.blend, 1e-5f);
    // The first tile is the top-left one.
    GetParticleSheetTiles(0.0f, 2, 2, tiles);
    EXPECT_FLOAT_EQ(0.5f, tiles.current[2]);
    EXPECT_FLOAT_EQ(1.0f, tiles.current[3]);
}

TEST(ParticleQuads, BillboardCornersAndCoordinates)
{
    ParticleSystemParticles ps = AgedParticles({0.5f});
    ps.position[0] = Vector3f{1, 2, -5};
    ps.size[0] = 2.0f;
    RenderArrays data(ps);
    ParticleQuadVertex v[4];
    BuildParticleQuads(ps, data.data, QuadSettings(kParticleRenderBillboard), 0, 1, v);
    const Vector3f corners[4] = {{0, 3, -5}, {2, 3, -5}, {2, 1, -5}, {0, 1, -5}};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        ExpectCornerNear(corners[k], v[k].position, "corner");
        EXPECT_EQ(uvs[k][0], v[k].uv[0]) << k;
        EXPECT_EQ(uvs[k][1], v[k].uv[1]) << k;
        EXPECT_EQ(uvs[k][0], v[k].tangent[0]) << k;
        EXPECT_EQ(uvs[k][1], v[k].tangent[1]) << k;
        EXPECT_EQ(0.0f, v[k].tangent[2]);
        EXPECT_EQ(0.0f, v[k].tangent[3]);
        EXPECT_EQ((ColorRGBA32{255, 255, 255, 255}), v[k].color);
        // Normal direction 1: every normal faces the camera.
        ExpectCornerNear(Vector3f{0, 0, 1}, v[k].normal, "normal");
    }
    // Normal direction 0: from the centre towards the corner.
    BuildParticleQuads(ps, data.data, QuadSettings(kParticleRenderBillboard, 0.0f), 0, 1, v);
    const float r = std::sqrt(0.5f);
    const Vector3f outwards[4] = {{-r, r, 0}, {r, r, 0}, {r, -r, 0}, {-r, -r, 0}};
    for (int k = 0; k < 4; ++k)
        ExpectCornerNear(outwards[k], v[k].normal, "outwards");
}

TEST(ParticleQuads, SizeLimitFlatSquaresAndStretchAtRest)
{
    ParticleSystemParticles ps = AgedParticles({0.5f});
    ps.size[0] = 10.0f;
    RenderArrays data(ps);
    ParticleQuadVertex v[4];

    // An orthographic view 4 units wide with the largest size half of it: size 2.
    ParticleQuadStyle style;
    ParticleQuadCamera camera;
    camera.orthographic = true;
    camera.farPlaneWidth = 4.0f;
    ParticleQuadSettings limited;
    MakeParticleQuadSettings(limited, style, camera, Identity(), Identity());
    BuildParticleQuads(ps, data.data, limited, 0, 1, v);
    EXPECT_NEAR(2.0f, v[1].position.x - v[0].position.x, 1e-5f);
    // Perspective: the limit grows with the depth, w × 0.5 at the far plane.
    camera.orthographic = false;
    camera.farClip = 100.0f;
    camera.farPlaneWidth = 200.0f;
    MakeParticleQuadSettings(limited, style, camera, Identity(), Identity());
    ps.position[0] = Vector3f{0, 0, -5};
    BuildParticleQuads(ps, data.data, limited, 0, 1, v);
    EXPECT_NEAR(5.0f, v[1].position.x - v[0].position.x, 1e-4f);

    // Flat and upright squares: corners at h from the centre, side size / √2.
    ps.position[0] = Vector3f{0, 0, -5};
    for (int mode : {kParticleRenderHorizontal, kParticleRenderVertical})
    {
        BuildParticleQuads(ps, data.data, QuadSettings(mode), 0, 1, v);
        EXPECT_NEAR(10.0f / std::sqrt(2.0f), Magnitude(v[1].position - v[0].position), 1e-4f) << mode;
        EXPECT_NEAR(5.0f, Magnitude(v[0].position - ps.position[0]), 1e-4f) << mode;
    }
    // Horizontal: the square lies in the world's horizontal plane.
    BuildParticleQuads(ps, data.data, QuadSettings(kParticleRenderHorizontal), 0, 1, v);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(0.0f, v[k].position.y, 1e-5f) << k;

    // Stretched at rest: no length, a quad of zero area.
    BuildParticleQuads(ps, data.data, QuadSettings(kParticleRenderStretched), 0, 1, v);
    ExpectCornerNear(v[0].position, v[1].position, "head and tail");
    ExpectCornerNear(v[3].position, v[2].position, "head and tail");
    // Moving along x: the tail reaches back lengthScale × size / ... = 2 × 10 units.
    ps.velocity[0] = Vector3f{3, 0, 0};
    BuildParticleQuads(ps, data.data, QuadSettings(kParticleRenderStretched), 0, 1, v);
    EXPECT_NEAR(-20.0f, v[1].position.x - v[0].position.x, 1e-3f);
    EXPECT_EQ(1.0f, v[1].uv[0]); // the last column at the tail
}

TEST(ParticleSorting, DepthAndAgeOrders)
{
    // Ages 3, 0.1, 1 and 0.5 s out of 4 s.
    ParticleSystemParticles ps = AgedParticles({0.0f, 0.0f, 0.0f, 0.0f});
    const float ages[4] = {3.0f, 0.1f, 1.0f, 0.5f};
    const float depths[4] = {-2.0f, -10.0f, -70000.0f, -60000.0f};
    for (uint32_t i = 0; i < 4; ++i)
    {
        ps.startLifetime[i] = 4.0f;
        ps.lifetime[i] = 4.0f - ages[i];
        ps.position[i] = Vector3f{0, 0, depths[i]};
        ps.randomSeed[i] = 100 + i;
    }
    std::vector<ColorRGBA32> colors(4);
    std::vector<float> sizes = {0, 1, 2, 3};
    ParticleRenderData data;
    data.colors = colors.data();
    data.sizes = sizes.data();
    data.capacity = 4;

    // Farthest first; depths past 53,687 units keep their place at the far end.
    SortParticles(ps, &data, kParticleSortByDistance, Identity());
    EXPECT_LE(ps.position[0].z, -60000.0f);
    EXPECT_LE(ps.position[1].z, -60000.0f);
    EXPECT_EQ(-10.0f, ps.position[2].z);
    EXPECT_EQ(-2.0f, ps.position[3].z);
    EXPECT_EQ(101u, ps.randomSeed[2]);
    EXPECT_EQ(1.0f, sizes[2]); // the render data moves with its particle

    // Mode 2 the youngest first, mode 3 the oldest first.
    SortParticles(ps, &data, kParticleSortOldestInFront, Identity());
    EXPECT_NEAR(3.9f, ps.lifetime[0], 1e-5f);
    EXPECT_NEAR(1.0f, ps.lifetime[3], 1e-5f);
    SortParticles(ps, nullptr, kParticleSortYoungestInFront, Identity());
    EXPECT_NEAR(1.0f, ps.lifetime[0], 1e-5f);
    // Modes outside 1–3 leave the order.
    const uint32_t firstSeed = ps.randomSeed[0];
    SortParticles(ps, nullptr, 7, Identity());
    SortParticles(ps, nullptr, -1, Identity());
    EXPECT_EQ(firstSeed, ps.randomSeed[0]);
}

TEST(ParticleSorting, KeysHoldToTheSignedRange)
{
    EXPECT_EQ(400000, ParticleSortKey(10.0f));
    EXPECT_EQ(-4000, ParticleSortKey(-0.1f));
    EXPECT_EQ(INT32_MAX, ParticleSortKey(60000.0f));
    EXPECT_EQ(INT32_MIN, ParticleSortKey(-60000.0f));
    EXPECT_EQ(0, ParticleSortKey(std::numeric_limits<float>::quiet_NaN()));
}
