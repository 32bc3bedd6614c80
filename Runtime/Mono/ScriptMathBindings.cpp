/*
 * Forwards the script math calls to the engine's vector, quaternion, matrix, bounds and noise
 * functions, adding the clamping, unit conversion and fallbacks that scripts see. The calls keep
 * no state between them, so their order does not matter. Arguments arrive as pointers that are
 * dereferenced without a test and so must not be null. Degenerate rotations mostly end as
 * identity, and a matrix that cannot be inverted ends as all zeros.
 */
#include "Mono/ScriptMathBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/ColorSpaceConversion.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/MathConstants.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/PerlinNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The argument order of std::min matters for NaN: the first test fails, and min then returns its
// first argument, so NaN becomes 1.
float Clamp01(float t)
{
    return t < 0.0F ? 0.0F : std::min(1.0F, t);
}

// Unit quaternion, or identity for one shorter than 1e-5.
Quaternionf NormalizeWithFallback(const Quaternionf& q)
{
    float length = Magnitude(q);
    if (length < Vector3f::epsilon)
        return Quaternionf::identity();
    return q / length;
}

// Builds the quaternion from half the rotation angle, in radians. Dividing the sine by the axis
// length normalises the axis in the same step: axis (0, 0, 2) with half angle pi/4 gives s =
// 0.354, so z = 0.707 and w = 0.707.
Quaternionf HalfAngleAxis(const Vector3f& axis, float halfAngle)
{
    float length = Magnitude(axis);
    // The negated comparison also catches a NaN length; both cases give identity instead of
    // dividing by a useless length.
    if (!(length > 0.000001F))
        return Quaternionf::identity();
    float s = std::sin(halfAngle) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle)};
}
}  // namespace

Vector3f ScriptMath_Vector3Slerp(const Vector3f* a, const Vector3f* b, float t)
{
    return SlerpVector3(*a, *b, Clamp01(t));
}

void ScriptMath_OrthoNormalize2(Vector3f* a, Vector3f* b)
{
    OrthoNormalizeVectors(*a, *b);
}

void ScriptMath_OrthoNormalize3(Vector3f* a, Vector3f* b, Vector3f* c)
{
    OrthoNormalizeVectors3(*a, *b, *c);
}

Vector3f ScriptMath_Vector3RotateTowards(const Vector3f* current, const Vector3f* target, float maxRadiansDelta, float maxMagnitudeDelta)
{
    return RotateTowardsVector3(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
}

Quaternionf ScriptMath_AngleAxis(float angle, const Vector3f* axis)
{
    // Turns degrees into radians and halves them: 90 becomes 0.25 of a turn, then pi/2, then pi/4.
    return HalfAngleAxis(*axis, angle / 360.0F * 2.0F * kPI * 0.5F);
}

Quaternionf ScriptMath_AxisAngle(const Vector3f* axis, float angle)
{
    return HalfAngleAxis(*axis, angle * 0.5F);
}

Quaternionf ScriptMath_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return FromToRotationQuaternion(*from, *to);
}

bool ScriptLookRotation(const Vector3f& forward, const Vector3f& upwards, Quaternionf& out)
{
    if (LookRotationToQuaternion(forward, upwards, out))
        return true;
    // The basis could not be built, so only the direction is kept and `upwards` is ignored. The
    // length test comes before the division below, and a forward vector that fails it leaves `out`
    // without a fallback value.
    const float length = Magnitude(forward);
    if (!(length > Vector3f::epsilon))
        return false;
    Matrix3x3f m;
    FromToRotationMatrix({0.0F, 0.0F, 1.0F}, forward / length, m);
    out = MatrixToQuaternion(m);
    return true;
}

Quaternionf ScriptMath_LookRotation(const Vector3f* forward, const Vector3f* upwards)
{
    Quaternionf result;
    if (ScriptLookRotation(*forward, *upwards, result))
        return result;
    LogMessage("Look rotation viewing vector is zero", 0, "", 57, kLogModeLog, 0, 0);
    return Quaternionf::identity();
}

Quaternionf ScriptMath_QuaternionSlerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    return QuaternionSlerp(*from, *to, Clamp01(t));
}

// Passes t through as it is, so values outside 0..1 reach the engine's slerp, unlike in
// ScriptMath_QuaternionSlerp.
Quaternionf ScriptMath_QuaternionUnclampedSlerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    return QuaternionSlerp(*from, *to, t);
}

Quaternionf ScriptMath_QuaternionLerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    float s = Clamp01(t);
    // q and -q are the same rotation, so the target is negated when the dot product is negative,
    // to blend along the shorter way. For unit inputs this also keeps the blend at least 0.707
    // long, so Normalize never gets a vanishing quaternion.
    Quaternionf target = Dot(*from, *to) < 0.0F ? -*to : *to;
    return Normalize(*from + (target - *from) * s);
}

Quaternionf ScriptMath_QuaternionInverse(const Quaternionf* q)
{
    // The conjugate equals the inverse only for a unit quaternion; the input is not normalised
    // here.
    return Conjugate(*q);
}

Vector3f ScriptMath_ToEulerRad(const Quaternionf* q)
{
    // Normalising first lets scripts pass unscaled quaternions; a near-zero one yields the angles
    // of identity.
    return QuaternionToEuler(NormalizeWithFallback(*q));
}

Quaternionf ScriptMath_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

void ScriptMath_ToAxisAngleRad(const Quaternionf* q, Vector3f* axis, float* angle)
{
    Quaternionf n = NormalizeWithFallback(*q);
    *angle = 2.0F * std::acos(n.w);
    // Near a zero angle the vector part vanishes and gives no direction, so the x axis stands in.
    // Otherwise sqrt(1 - w*w) is the sine of the half angle, and dividing by it restores a unit
    // axis: z = w = 0.707 gives angle pi/2 about (0, 0, 1).
    if (std::fabs(*angle) < 0.000001F)
        *axis = {1.0F, 0.0F, 0.0F};
    else
        *axis = Vector3f{n.x, n.y, n.z} / std::sqrt(1.0F - n.w * n.w);
}

bool ScriptMath_MatrixInvert(const Matrix4x4f* m, Matrix4x4f* result)
{
    if (InvertMatrix4x4Full(*m, *result))
        return true;
    std::fill(result->m_Data, result->m_Data + 16, 0.0F);
    return false;
}

Matrix4x4f ScriptMath_MatrixInverse(const Matrix4x4f* m)
{
    Matrix4x4f result;
    // The success flag is dropped, so a script recognises a singular matrix only by the all-zero
    // result.
    ScriptMath_MatrixInvert(m, &result);
    return result;
}

Matrix4x4f ScriptMath_MatrixTranspose(const Matrix4x4f* m)
{
    Matrix4x4f result = *m;
    result.Transpose();
    return result;
}

bool ScriptMath_MatrixIsIdentity(const Matrix4x4f* m)
{
    return m->IsIdentity(Vector3f::epsilon);
}

Matrix4x4f ScriptMath_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale)
{
    Matrix4x4f m;
    return m.MakePositionRotationScale(*position, *rotation, *scale);
}

Matrix4x4f ScriptMath_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f m;
    return m.MakeOrthographic(left, right, bottom, top, zNear, zFar);
}

Matrix4x4f ScriptMath_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f m;
    return m.MakePerspective(fov, aspect, zNear, zFar);
}

bool ScriptMath_BoundsContains(const AABB* bounds, const Vector3f* point)
{
    return AABBContainsPoint(*bounds, *point);
}

float ScriptMath_BoundsSqrDistance(const AABB* bounds, const Vector3f* point)
{
    return SqrDistancePointAABB(*point, *bounds);
}

bool ScriptMath_BoundsIntersectRay(const Ray* ray, const AABB* bounds, float* distance)
{
    return IntersectRayAABB(*ray, *bounds, *distance);
}

// Rounds up to a power of two. Subtracting 1 first keeps exact powers unchanged, the shifts copy
// the highest set bit into every lower bit, and adding 1 carries to the next power: 5 goes 4, 7,
// 8, while 8 goes 7, 7, 8. For 0 the subtraction wraps to all ones and the addition wraps back to
// 0.
int ScriptMath_NextPowerOfTwo(int value)
{
    uint32_t v = static_cast<uint32_t>(value) - 1U;
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return static_cast<int>(v + 1U);
}

int ScriptMath_ClosestPowerOfTwo(int value)
{
    uint32_t v = static_cast<uint32_t>(value);
    uint32_t next = static_cast<uint32_t>(ScriptMath_NextPowerOfTwo(value));
    uint32_t previous = next >> 1;
    // The strict comparison sends ties upwards: 5 is 1 from 4 and 3 from 8, so it gives 4, while 6
    // is 2 from both and gives 8. An exact power has distance 0 to `next` and is returned as it
    // is.
    return static_cast<int>(v - previous < next - v ? previous : next);
}

bool ScriptMath_IsPowerOfTwo(int value)
{
    uint32_t v = static_cast<uint32_t>(value);
    // Subtracting 1 flips the lowest set bit and the zeros below it, so the AND is zero when no
    // other bit is set: 8 & 7 is 0, but 6 & 5 is 4. Zero also gives true.
    return (v & (v - 1U)) == 0U;
}

float ScriptMath_GammaToLinearSpace(float value)
{
    return GammaToLinearSpace(value);
}

float ScriptMath_LinearToGammaSpace(float value)
{
    return LinearToGammaSpace(value);
}

// Scripts see the noise moved and scaled into about [0, 1].
float ScriptMath_PerlinNoise(float x, float y)
{
    // Raw noise of -0.69 maps to 0, 0 to about 0.465 and 0.793 to 1. The result is not clamped.
    return (PerlinNoise(x, y) + 0.69F) / 1.483F;
}
