#pragma once

// Constants shared by the math code. Angles are radians everywhere except the
// perspective builder, which takes its field of view in degrees.
constexpr float kPI = 3.14159265358979323846F;
constexpr float kTwoPI = 6.2831855F;
