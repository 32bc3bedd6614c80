/*
 * Produces the random numbers, points and rotations that scripts ask for. The functions draw from
 * one shared generator, so each draw shifts what later callers receive, and the number and order
 * of draws in a function are part of its repeatable result. Floats come from the low bits of a
 * draw, and the shapes are built from ranges of such floats.
 */
#include "Mono/ScriptRandom.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/Xorshift128.h"

#include <cmath>

namespace
{
Xorshift128 gState;

// Slightly above 2^-23, as the script functions have always scaled.
constexpr float kValueScale = 1.1920930e-7f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kOneThird = 0.33333334f;

// A quaternion and its negation are the same rotation, so flipping all four signs changes the form
// and not the turn.
Quaternionf WithPositiveW(Quaternionf q)
{
    if (q.w < 0.0f)
        return {-q.x, -q.y, -q.z, -q.w};
    return q;
}
} // namespace

void SeedRandom(uint32_t seed)
{
    gState.Seed(seed);
}

// Reads the current state, so it equals the seed only until draws move the generator on.
uint32_t GetRandomSeed()
{
    return gState.x;
}

void GetRandomState(uint32_t words[4])
{
    words[0] = gState.x;
    words[1] = gState.y;
    words[2] = gState.z;
    words[3] = gState.w;
}

uint32_t NextRandomUInt32()
{
    return gState.Next();
}

float NextRandomValue01()
{
    return float(gState.Next() & 0x007FFFFFu) * kValueScale;
}

float RandomRangeFloat(float min, float max)
{
    const float t = NextRandomValue01();
    // The value weights min, so 0 gives max and 1 gives min. With min 2, max 10 and t 0.25 the
    // result is 0.5 + 7.5 = 8.
    return t * min + (1.0f - t) * max;
}

int RandomRangeInt(int min, int max)
{
    // Unsigned arithmetic keeps wide ranges from overflowing. For -3 to 2 the difference is 5, and
    // a draw of 13 leaves 3, giving 0.
    if (min < max)
        return int(uint32_t(min) + NextRandomUInt32() % (uint32_t(max) - uint32_t(min)));
    if (min > max)
        return int(uint32_t(min) - NextRandomUInt32() % (uint32_t(min) - uint32_t(max)));
    return min;
}

Vector3f RandomOnUnitSphere()
{
    // Equal slices of height cover equal areas of a sphere, so an even z and an even angle spread
    // the points evenly.
    const float z = RandomRangeFloat(-1.0f, 1.0f);
    const float angle = RandomRangeFloat(0.0f, kTwoPi);
    const float r = std::sqrt(1.0f - z * z);
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3f RandomInsideUnitSphere()
{
    const float z = RandomRangeFloat(-1.0f, 1.0f);
    const float angle = RandomRangeFloat(0.0f, kTwoPi);
    // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 gives radius
    // 0.5.
    const float s = std::pow(NextRandomValue01(), kOneThird);
    const float r = std::sqrt(1.0f - z * z);
    return {s * r * std::cos(angle), s * r * std::sin(angle), s * z};
}

Vector2f RandomInsideUnitCircle()
{
    const float angle = RandomRangeFloat(0.0f, kTwoPi);
    const float s = RandomRangeFloat(0.0f, 1.0f);
    // Area grows with the square of the radius, hence the square root: s of 0.25 gives radius 0.5.
    return {std::cos(angle) * std::sqrt(s), std::sin(angle) * std::sqrt(s)};
}

Quaternionf RandomRotation()
{
    Quaternionf q;
    q.x = RandomRangeFloat(-1.0f, 1.0f);
    q.y = RandomRangeFloat(-1.0f, 1.0f);
    q.z = RandomRangeFloat(-1.0f, 1.0f);
    q.w = RandomRangeFloat(-1.0f, 1.0f);
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Too short to divide by, so the identity is returned instead.
    if (length < 1e-5f)
        return {0.0f, 0.0f, 0.0f, 1.0f};
    return WithPositiveW({q.x / length, q.y / length, q.z / length, q.w / length});
}

Quaternionf RandomRotationUniform()
{
    const float s = RandomRangeFloat(0.0f, 1.0f);
    const float angle1 = RandomRangeFloat(0.0f, kTwoPi);
    const float angle2 = RandomRangeFloat(0.0f, kTwoPi);
    // The squares of a and b add up to 1, so the result has unit length without being normalized.
    const float a = std::sqrt(1.0f - s);
    const float b = std::sqrt(s);
    return WithPositiveW({a * std::sin(angle1), a * std::cos(angle1), b * std::sin(angle2), b * std::cos(angle2)});
}
