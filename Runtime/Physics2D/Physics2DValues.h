#pragma once

// Clamps shared by the 2D settings, bodies and colliders. A NaN clamps to the lower bound, so a
// stored or scripted NaN never reaches the physics library.

#include "Foundation/Math/Vector2.h"

#include <cmath>

const float kDegreesToRadians2D = 0.017453292f;
const float kRadiansToDegrees2D = 57.29578f;

inline float Clamp2D(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}
// [0.0001, 1000000]: sizes, masses and solver values.
inline float ClampPositive2D(float value)
{
    return Clamp2D(value, 0.0001f, 1000000.0f);
}
// [-1000000, 1000000]: positions, angles and gravity scales; NaN becomes 0.
inline float ClampSigned2D(float value)
{
    return std::isnan(value) ? 0.0f : Clamp2D(value, -1000000.0f, 1000000.0f);
}

inline bool IsFinite2D(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
