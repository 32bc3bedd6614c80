#pragma once
// Whether values handed to the kit are finite (NaN and infinities spread through a simulation).

#include "Foundation/Math/Vector3.h"

#include <cmath>

inline bool IsFinite(float value)
{
    return std::isfinite(value);
}

inline bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
