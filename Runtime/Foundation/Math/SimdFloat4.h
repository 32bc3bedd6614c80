#pragma once

// Four-lane float helpers for the bulk kernels. SSE2 is part of every x86-64
// processor; elsewhere a plain struct does the same lane-wise operations. Every
// multiply and add is rounded separately either way (no fused multiply-add), so
// both forms give the same bits as scalar code written in the same order.
// Include only from .cpp files.

#if defined(__SSE2__)
#include <emmintrin.h>

struct Float4
{
    __m128 v;
};

inline Float4 Load4(const float* p) { return {_mm_loadu_ps(p)}; }
inline void Store4(float* p, Float4 a) { _mm_storeu_ps(p, a.v); }
inline Float4 Splat(float s) { return {_mm_set1_ps(s)}; }
inline Float4 operator+(Float4 a, Float4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline Float4 operator-(Float4 a, Float4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Float4 operator*(Float4 a, Float4 b) { return {_mm_mul_ps(a.v, b.v)}; }
// Writes lanes 0-2 (12 bytes, nothing beyond).
inline void Store3(float* p, Float4 a)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(p), a.v);
    _mm_store_ss(p + 2, _mm_movehl_ps(a.v, a.v));
}
#else
struct Float4
{
    float v[4];
};

inline Float4 Load4(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline void Store4(float* p, Float4 a) { for (int i = 0; i < 4; ++i) p[i] = a.v[i]; }
inline Float4 Splat(float s) { return {{s, s, s, s}}; }
inline Float4 operator+(Float4 a, Float4 b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
inline Float4 operator-(Float4 a, Float4 b) { return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}}; }
inline Float4 operator*(Float4 a, Float4 b) { return {{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
inline void Store3(float* p, Float4 a) { for (int i = 0; i < 3; ++i) p[i] = a.v[i]; }
#endif

// The four columns of a column-major 4x4 matrix.
struct Columns4
{
    Float4 c0, c1, c2, c3;
};

inline Columns4 LoadColumns(const float* m)
{
    return {Load4(m), Load4(m + 4), Load4(m + 8), Load4(m + 12)};
}

inline void StoreColumns(float* m, const Columns4& c)
{
    Store4(m, c.c0);
    Store4(m + 4, c.c1);
    Store4(m + 8, c.c2);
    Store4(m + 12, c.c3);
}

// ((c0 x + c1 y) + c2 z) + c3: a point with the translation added last.
inline Float4 MulPoint(const Columns4& m, const float* p)
{
    return ((m.c0 * Splat(p[0]) + m.c1 * Splat(p[1])) + m.c2 * Splat(p[2])) + m.c3;
}

// (c0 x + c1 y) + c2 z: a direction.
inline Float4 MulDirection(const Columns4& m, const float* d)
{
    return (m.c0 * Splat(d[0]) + m.c1 * Splat(d[1])) + m.c2 * Splat(d[2]);
}

// a * b for column-major matrices: column j of the product is
// ((a.c0 b(0,j) + a.c1 b(1,j)) + a.c2 b(2,j)) + a.c3 b(3,j).
inline Columns4 MulMatrices(const Columns4& a, const float* b)
{
    return {((a.c0 * Splat(b[0]) + a.c1 * Splat(b[1])) + a.c2 * Splat(b[2])) + a.c3 * Splat(b[3]),
            ((a.c0 * Splat(b[4]) + a.c1 * Splat(b[5])) + a.c2 * Splat(b[6])) + a.c3 * Splat(b[7]),
            ((a.c0 * Splat(b[8]) + a.c1 * Splat(b[9])) + a.c2 * Splat(b[10])) + a.c3 * Splat(b[11]),
            ((a.c0 * Splat(b[12]) + a.c1 * Splat(b[13])) + a.c2 * Splat(b[14])) + a.c3 * Splat(b[15])};
}
