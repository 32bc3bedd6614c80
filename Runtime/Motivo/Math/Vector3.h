#pragma once

// Three-lane geometry on float4 positions and directions (lane w ignored, results' w 0), with
// the guard the limb and body frames need: a zero or non-finite length normalises to nothing.
#include "Motivo/Math/xform.h"

#include <cmath>

namespace motivo
{
namespace math
{
inline float4 cross3(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

inline float dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// 0 when v.v is exactly 0.
inline float length3(const float4& v)
{
    const float d = dot3(v, v);
    return d == 0.0f ? 0.0f : std::sqrt(d);
}

// v / |v| into out, or false (out untouched) for a zero or non-finite length.
inline bool normalize3(const float4& v, float4& out)
{
    const float length = length3(v);
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    const float r = 1.0f / length;
    out = {v.x * r, v.y * r, v.z * r, 0.0f};
    return true;
}
} // namespace math
} // namespace motivo
