#pragma once

// Comparisons of the runtime's four-float values for the tests.
#include "Motivo/Math/xform.h"

#include <gtest/gtest.h>

namespace motivo_test
{
inline void ExpectNear4(const motivo::math::float4& actual, const motivo::math::float4& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

constexpr float kHalfSqrt2 = 0.70710678f;
} // namespace motivo_test
