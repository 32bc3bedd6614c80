#include "Mono/ScriptMathBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/MathConstants.h"
#include "Foundation/Math/Matrix3x3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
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

Quaternionf HalfAngleAxis(const Vector3f& axis, float halfAngle)
{
    float length = Magnitude(axis);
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

Quaternionf ScriptMath_QuaternionUnclampedSlerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    return QuaternionSlerp(*from, *to, t);
}

Quaternionf ScriptMath_QuaternionLerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    float s = Clamp01(t);
    Quaternionf target = Dot(*from, *to) < 0.0F ? -*to : *to;
    return Normalize(*from + (target - *from) * s);
}

Quaternionf ScriptMath_QuaternionInverse(const Quaternionf* q)
{
    return Conjugate(*q);
}

Vector3f ScriptMath_ToEulerRad(const Quaternionf* q)
{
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
    return static_cast<int>(v - previous < next - v ? previous : next);
}

bool ScriptMath_IsPowerOfTwo(int value)
{
    uint32_t v = static_cast<uint32_t>(value);
    return (v & (v - 1U)) == 0U;
}

float ScriptMath_GammaToLinearSpace(float value)
{
    if (value <= 0.04045F)
        return value / 12.92F;
    if (value < 1.0F)
        return std::pow((value + 0.055F) / 1.055F, 2.4F);
    return std::pow(value, 2.4F);
}

float ScriptMath_LinearToGammaSpace(float value)
{
    if (value <= 0.0F)
        return 0.0F;
    if (value <= 0.0031308F)
        return value * 12.92F;
    float p = std::pow(value, 0.41666F);
    return value > 1.0F ? p : 1.055F * p - 0.055F;
}

namespace
{
// The permutation of the reference improved-noise implementation, repeated to 512 entries.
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

int Permute(int i)
{
    return kPermutation[i & 255];
}

float Fade(float t)
{
    return t * t * t * (t * (t * 6.0F - 15.0F) + 10.0F);
}

float NoiseLerp(float s, float a, float b)
{
    return a + s * (b - a);
}

float NoiseGradient(int hash, float x, float y)
{
    int g = hash & 15;
    float a = g < 8 ? x : y;
    float b = g < 4 ? y : (g == 12 || g == 14 ? x : 0.0F);
    return ((g & 1) != 0 ? -a : a) + ((g & 2) != 0 ? -b : b);
}
}  // namespace

float ScriptMath_PerlinNoise(float x, float y)
{
    x = std::fabs(x);
    y = std::fabs(y);
    if (std::isnan(x) || std::isnan(y))
        return std::numeric_limits<float>::quiet_NaN();
    // Floats from 2^32 up are multiples of 512: lattice cell 0, no fraction.
    const float kWhole = 4294967296.0F;
    long long ix = x < kWhole ? static_cast<long long>(x) : 0;
    long long iy = y < kWhole ? static_cast<long long>(y) : 0;
    int cellX = static_cast<int>(ix & 255);
    int cellY = static_cast<int>(iy & 255);
    float xf = x < kWhole ? x - static_cast<float>(ix) : 0.0F;
    float yf = y < kWhole ? y - static_cast<float>(iy) : 0.0F;
    float u = Fade(std::min(1.0F, xf));
    float v = Fade(std::min(1.0F, yf));
    int a = Permute(cellX) + cellY;
    int b = Permute(cellX + 1) + cellY;
    float n = NoiseLerp(v, NoiseLerp(u, NoiseGradient(Permute(Permute(a)), xf, yf), NoiseGradient(Permute(Permute(b)), xf - 1.0F, yf)),
                        NoiseLerp(u, NoiseGradient(Permute(Permute(a + 1)), xf, yf - 1.0F),
                                  NoiseGradient(Permute(Permute(b + 1)), xf - 1.0F, yf - 1.0F)));
    return (n + 0.69F) / 1.483F;
}
