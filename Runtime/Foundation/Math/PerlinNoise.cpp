#include "Foundation/Math/PerlinNoise.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The permutation of the reference improved-noise implementation.
const unsigned char kPermutation[256] = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142,
    8, 99, 37, 240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203,
    117, 35, 11, 32, 57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165,
    71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41,
    55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89,
    18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226, 250,
    124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182, 189,
    28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9,
    129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34,
    242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31,
    181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222, 114,
    67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180};

// The table read twice in a row: indices up to 511 need no wrap.
int NoisePermute(int i)
{
    return kPermutation[i & 255];
}

float NoiseFade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float NoiseLerp(float t, float p, float q)
{
    return p + t * (q - p);
}

float NoiseGradient(int hash, float a, float b)
{
    const int h = hash & 15;
    const float first = h < 8 ? a : b;
    const float second = h < 4 ? b : (h == 12 || h == 14 ? a : 0.0f);
    return ((h & 1) != 0 ? -first : first) + ((h & 2) != 0 ? -second : second);
}
} // namespace

const unsigned char* PerlinNoisePermutation()
{
    return kPermutation;
}

float PerlinNoise(float x, float y)
{
    x = std::fabs(x);
    y = std::fabs(y);
    if (std::isnan(x) || std::isnan(y))
        return std::numeric_limits<float>::quiet_NaN();
    // Converting a float of 2^32 or more (or infinity) to an integer is undefined; such floats are
    // whole multiples of 512 anyway, so they sit in lattice cell 0 with no fraction.
    const float kWhole = 4294967296.0f;
    const long long ix = x < kWhole ? static_cast<long long>(x) : 0;
    const long long iy = y < kWhole ? static_cast<long long>(y) : 0;
    const float fx = x < kWhole ? x - static_cast<float>(ix) : 0.0f;
    const float fy = y < kWhole ? y - static_cast<float>(iy) : 0.0f;
    // The fade takes the fraction clamped to 1; the gradients take it as it is.
    const float u = NoiseFade(std::min(1.0f, fx));
    const float v = NoiseFade(std::min(1.0f, fy));
    const int cellX = static_cast<int>(ix & 255);
    const int cellY = static_cast<int>(iy & 255);
    const int a = NoisePermute(cellX) + cellY;
    const int b = NoisePermute(cellX + 1) + cellY;
    return NoiseLerp(v, NoiseLerp(u, NoiseGradient(NoisePermute(NoisePermute(a)), fx, fy), NoiseGradient(NoisePermute(NoisePermute(b)), fx - 1.0f, fy)),
                NoiseLerp(u, NoiseGradient(NoisePermute(NoisePermute(a + 1)), fx, fy - 1.0f), NoiseGradient(NoisePermute(NoisePermute(b + 1)), fx - 1.0f, fy - 1.0f)));
}
