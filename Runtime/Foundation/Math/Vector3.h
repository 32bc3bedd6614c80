#pragma once

#include "Foundation/Math/FieldTransfer.h"

#include <cmath>

// Plain three-component float vector; no constructor, 12 bytes, fields x, y, z.
// Arrays are dense (12-byte stride), which the vertex kernels rely on.
struct Vector3f
{
    float x, y, z;

    // Length below which a vector counts as zero.
    static constexpr float epsilon = 0.00001F;

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    // Stored form: any transfer kind with Transfer(value, name, metaFlags).
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferFloatFields(transfer, &x, kVectorFieldNames, 3);
    }
};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3f operator-(const Vector3f& a) { return {-a.x, -a.y, -a.z}; }
inline Vector3f operator*(const Vector3f& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3f operator*(float s, const Vector3f& a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3f operator/(const Vector3f& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3f& operator+=(Vector3f& a, const Vector3f& b) { a = a + b; return a; }
inline Vector3f& operator-=(Vector3f& a, const Vector3f& b) { a = a - b; return a; }
inline Vector3f& operator*=(Vector3f& a, float s) { a = a * s; return a; }
inline bool operator==(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vector3f& a, const Vector3f& b) { return !(a == b); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(Dot(v, v)); }
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
inline Vector3f Abs(const Vector3f& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a * (1.0F - t) + b * t; }
// Normalises when longer than epsilon, else returns the fallback.
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback)
{
    float len = Magnitude(v);
    return len > Vector3f::epsilon ? v / len : fallback;
}

// Rotation helpers over vectors (Vector3.cpp). Lengths below 1e-5 take the
// documented fallbacks; no operation fails.
struct Matrix3x3f;

// Unit vector perpendicular to n (n need not be unit, but must not be zero).
Vector3f OrthoNormalVector(const Vector3f& n);
// a becomes unit (or (1,0,0)); b becomes unit and perpendicular to a.
void OrthoNormalizeVectors(Vector3f& a, Vector3f& b);
// As above, then c is made perpendicular to both (or a x b).
void OrthoNormalizeVectors3(Vector3f& a, Vector3f& b, Vector3f& c);
// Directions rotate, lengths interpolate linearly; t is not clamped.
Vector3f SlerpVector3(const Vector3f& a, const Vector3f& b, float t);
Vector3f RotateTowardsVector3(const Vector3f& current, const Vector3f& target, float maxAngle, float maxLengthDelta);
Vector3f MoveTowardsVector3(const Vector3f& current, const Vector3f& target, float maxDistance);
// Unit vector without overflow or underflow; components below 1e-5 count as 0.
// factor / largestMagnitude is 1 / |v|. The zero vector gives (0, 1, 0), factor 0, magnitude 1.
Vector3f NormalizeRobust(const Vector3f& v, float& factor, float& largestMagnitude);
// 1 / |v| through NormalizeRobust; 0 for vectors that count as zero.
float InverseLengthRobust(const Vector3f& v);

static_assert(sizeof(Vector3f) == 12, "Vector3f arrays must be dense");
