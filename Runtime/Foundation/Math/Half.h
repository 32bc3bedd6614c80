#pragma once

#include <cstdint>

// IEEE 754 half precision (1 sign, 5 exponent, 10 mantissa bits) to and from single precision.
// HalfToFloat is exact: signed zeros, subnormals (normalised), infinities and NaNs are kept.
// FloatToHalf rounds to nearest even; values beyond the half range become infinity, NaNs stay
// NaN (quiet), and values below the smallest subnormal round to a signed zero.
float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);
