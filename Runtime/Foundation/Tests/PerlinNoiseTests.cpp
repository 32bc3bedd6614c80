/*
 * Compares PerlinNoise, a two-dimensional float noise, with a double-precision evaluation of the
 * three-dimensional form at z = 0. It then checks properties that need no reference: zero at whole
 * coordinates, mirror symmetry, a period of 256, and results for infinite and NaN input. The
 * reference reads its permutation from PerlinNoisePermutation(), so the first test pins six table
 * entries to literals before relying on it.
 */
#include "Foundation/Math/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The published three-dimensional improved noise, in double precision, written out on its own
// terms (floor, z kept), so the plane z = 0 checks the two-dimensional form against it.
struct ReferenceNoise
{
    // Doubled to 512 entries so nested lookups need no wrap: p[X] + Y is at most 255 + 255 = 510,
    // and its + 1 neighbour is 511.
    int p[512];

    ReferenceNoise()
    {
        for (int i = 0; i < 512; ++i)
            p[i] = PerlinNoisePermutation()[i % 256];
    }
    static double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    static double Lerp(double t, double a, double b) { return a + t * (b - a); }
    static double Grad(int hash, double x, double y, double z)
    {
        const int h = hash & 15;
        const double u = h < 8 ? x : y;
        const double v = h < 4 ? y : h == 12 || h == 14 ? x : z;
        return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
    }
    double operator()(double x, double y, double z) const
    {
        // Flooring before the mask keeps negative input right: -0.5 floors to -1, which masks to
        // 255 and leaves the fraction 0.5.
        const int X = int(std::floor(x)) & 255, Y = int(std::floor(y)) & 255, Z = int(std::floor(z)) & 255;
        x -= std::floor(x);
        y -= std::floor(y);
        z -= std::floor(z);
        const double u = Fade(x), v = Fade(y), w = Fade(z);
        const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
        const int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
        return Lerp(w,
                    Lerp(v, Lerp(u, Grad(p[AA], x, y, z), Grad(p[BA], x - 1, y, z)),
                         Lerp(u, Grad(p[AB], x, y - 1, z), Grad(p[BB], x - 1, y - 1, z))),
                    Lerp(v, Lerp(u, Grad(p[AA + 1], x, y, z - 1), Grad(p[BA + 1], x - 1, y, z - 1)),
                         Lerp(u, Grad(p[AB + 1], x, y - 1, z - 1), Grad(p[BB + 1], x - 1, y - 1, z - 1))));
    }
};
} // namespace

TEST(PerlinNoise, MatchesTheThreeDimensionalReferenceOnThePlaneZeroMirrored)
{
    const unsigned char* table = PerlinNoisePermutation();
    EXPECT_EQ((std::vector<int>{table[0], table[1], table[2], table[3], table[4], table[5]}),
              (std::vector<int>{151, 160, 137, 91, 90, 15}));
    const ReferenceNoise reference;
    EXPECT_NEAR(PerlinNoise(0.5f, 0.5f), reference(0.5, 0.5, 0), 1e-6);
    for (int i = 0; i < 2000; ++i)
    {
        // x runs from -40 to about 305.8, crossing zero and passing one full period.
        const float x = float(i) * 0.173f - 40.0f, y = float(i % 97) * 0.61f - 25.0f;
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        // PerlinNoise mirrors negative input while the reference does not, hence the absolute
        // values.
        EXPECT_NEAR(PerlinNoise(x, y), reference(std::fabs(x), std::fabs(y), 0), 1e-5);
    }
}

TEST(PerlinNoise, LatticeSymmetryAndPeriod)
{
    // At whole coordinates the corner offset is zero, so the gradient product vanishes whatever
    // the hash.
    for (int i = -300; i <= 300; i += 7)
        EXPECT_EQ(PerlinNoise(float(i), float(i / 3)), 0.0f) << i;
    const float points[][2] = {{0.3f, 0.7f}, {12.25f, 3.5f}, {101.9f, 0.01f}};
    for (const auto& p : points)
    {
        EXPECT_EQ(PerlinNoise(-p[0], p[1]), PerlinNoise(p[0], p[1]));
        EXPECT_EQ(PerlinNoise(p[0], -p[1]), PerlinNoise(p[0], p[1]));
        // Adding 256 rounds away low bits of the float's fraction, so this can only be close, not
        // equal.
        EXPECT_NEAR(PerlinNoise(p[0] + 256.0f, p[1]), PerlinNoise(p[0], p[1]), 1e-4);
        EXPECT_NEAR(PerlinNoise(p[0], p[1] + 256.0f), PerlinNoise(p[0], p[1]), 1e-4);
    }
    // Floats too large for an integer conversion sit on the lattice; NaN stays NaN.
    EXPECT_EQ(PerlinNoise(1.0e20f, 3.0f), 0.0f);
    EXPECT_EQ(PerlinNoise(INFINITY, 0.5f), PerlinNoise(0.0f, 0.5f));
    EXPECT_TRUE(std::isnan(PerlinNoise(NAN, 1.0f)));
}
