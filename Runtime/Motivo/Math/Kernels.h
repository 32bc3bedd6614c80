#pragma once

// Four-lane arithmetic on the runtime's float4 and xform, lane by lane in the order the vector
// unit computes it (each multiply and add rounded separately). Include only from .cpp files.
#include "Motivo/Math/xform.h"

#include <cmath>

namespace motivo
{
namespace math
{
inline float4 operator+(const float4& a, const float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline float4 operator-(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline float4 operator-(const float4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline float4 operator*(const float4& a, const float4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline float4 operator*(const float4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline float4 operator*(float s, const float4& a) { return a * s; }
inline float4 operator/(const float4& a, const float4& b) { return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w}; }

inline bool operator==(const float4& a, const float4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The sum of the lane products by two pairwise additions, as a shuffle-add pair gives it.
inline float dot(const float4& a, const float4& b)
{
    const float4 p = a * b;
    return (p.x + p.z) + (p.y + p.w);
}

// a + t (b - a), lane by lane.
inline float4 lerp(const float4& a, const float4& b, float t) { return a + t * (b - a); }

// -1 where the sign bit is set, else +1.
inline float sgn(float x) { return std::signbit(x) ? -1.0f : 1.0f; }
inline float4 sgn(const float4& a) { return {sgn(a.x), sgn(a.y), sgn(a.z), sgn(a.w)}; }
inline float4 abs(const float4& a) { return {std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(a.w)}; }
inline float4 pow(const float4& a, float e) { return {powf(a.x, e), powf(a.y, e), powf(a.z, e), powf(a.w, e)}; }
inline float4 pow(const float4& a, const float4& e) { return {powf(a.x, e.x), powf(a.y, e.y), powf(a.z, e.z), powf(a.w, e.w)}; }

// The scale factor sign(v) |v|^w lane by lane.
inline float4 scalePow(const float4& v, float w) { return sgn(v) * pow(abs(v), w); }

// v / |v| over four lanes, no guard: a zero vector gives NaN.
inline float4 normalize(const float4& v) { return v * (1.0f / std::sqrt(dot(v, v))); }

inline float4 quatIdentity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
inline float4 quatConj(const float4& q) { return {-q.x, -q.y, -q.z, q.w}; }

// The Hamilton product a b (b applied first).
inline float4 quatMul(const float4& a, const float4& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// A rotation normalised; a zero-length one (no rotation stored at all) is the identity rather
// than NaN, which would spread into every transform composed with it.
inline float4 quatNormalizeSafe(const float4& q)
{
    const float length2 = dot(q, q);
    if (!(length2 > 0.0f))
        return quatIdentity();
    return q * (1.0f / std::sqrt(length2));
}

// v rotated by the unit quaternion q (lane w of the result is 0).
inline float4 quatMulVec(const float4& q, const float4& v)
{
    // t = 2 (q.xyz x v); v' = v + q.w t + q.xyz x t
    const float tx = 2.0f * (q.y * v.z - q.z * v.y);
    const float ty = 2.0f * (q.z * v.x - q.x * v.z);
    const float tz = 2.0f * (q.x * v.y - q.y * v.x);
    return {v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz), v.z + q.w * tz + (q.x * ty - q.y * tx), 0.0f};
}

// The rotation about the vertical axis kept from q; a rotation with none (a half turn about a
// horizontal axis) keeps the identity.
inline float4 quatYaw(const float4& q) { return quatNormalizeSafe({0.0f, q.y, 0.0f, q.w}); }

// The weighted rotation: the vector part scaled by w towards the identity.
inline float4 quatWeight(const float4& q, float w) { return normalize(float4{w * q.x, w * q.y, w * q.z, q.w}); }

// 1 / v lane by lane, kept inside the finite range (a zero lane gives the largest float).
inline float4 rcpClamped(const float4& v)
{
    float4 r = float4{1.0f, 1.0f, 1.0f, 1.0f} / v;
    float* lanes[4] = {&r.x, &r.y, &r.z, &r.w};
    for (float* lane : lanes)
        if (std::isinf(*lane))
            *lane = std::copysign(3.402823466e+38f, *lane);
    return r;
}

inline xform xformIdentity() { return xform(); }

// a b: t = a.t + rotate(a.q, a.s b.t), q = a.q b.q, s = a.s b.s.
inline xform xformMul(const xform& a, const xform& b)
{
    xform r;
    r.t = a.t + quatMulVec(a.q, a.s * b.t);
    r.t.w = 0.0f;
    r.q = quatMul(a.q, b.q);
    r.s = a.s * b.s;
    return r;
}

// a^-1: rotation conjugated, scale reciprocal, translation rotate(a.q^-1, -a.t) / a.s.
inline xform xformInv(const xform& a)
{
    xform r;
    r.q = quatConj(a.q);
    r.s = rcpClamped(a.s);
    r.t = quatMulVec(r.q, -a.t) * r.s;
    r.t.w = 0.0f;
    return r;
}

// a^-1 b.
inline xform xformInvMul(const xform& a, const xform& b) { return xformMul(xformInv(a), b); }

// Parent times local as skeleton poses compose them: t = P.t + rotate(P.q, P.s L.t),
// q = normalize(P.q L.q), s = P.s L.s.
inline xform xformCompose(const xform& parent, const xform& local)
{
    xform r;
    r.t = parent.t + quatMulVec(parent.q, parent.s * local.t);
    r.q = normalize(quatMul(parent.q, local.q));
    r.s = parent.s * local.s;
    return r;
}

// The inverse of xformCompose: global expressed in the space of parent,
// t = (1 / P.s) rotate(conj(P.q), G.t - P.t), q = normalize(conj(P.q) G.q), s = (1 / P.s) G.s.
inline xform xformInvCompose(const xform& parent, const xform& global)
{
    xform r;
    const float4 inverseScale = rcpClamped(parent.s);
    const float4 inverseRotation = quatConj(parent.q);
    r.t = inverseScale * quatMulVec(inverseRotation, global.t - parent.t);
    r.q = normalize(quatMul(inverseRotation, global.q));
    r.s = inverseScale * global.s;
    return r;
}

// a b^-1 in one step.
inline xform xformMulInv(const xform& a, const xform& b)
{
    xform r;
    const float4 qb = quatConj(b.q);
    const float4 sb = rcpClamped(b.s);
    r.q = quatMul(a.q, qb);
    r.s = a.s * sb;
    // t = a.t + rotate(a.q, a.s (rotate(b.q^-1, -b.t) / b.s))
    r.t = a.t + quatMulVec(a.q, a.s * (quatMulVec(qb, -b.t) * sb));
    r.t.w = 0.0f;
    return r;
}
} // namespace math
} // namespace motivo
