#pragma once

namespace motivo
{
// A float that follows its target with a damping time: each step moves it the fraction
// |dt| / (|dt| + damp time) of the way; a damp time of 0 or less (or NaN) jumps to the target.
struct FloatDamper
{
    float m_DampTime = 0.0f;
    float m_Value = 0.0f;

    void SetValue(float target, float deltaTime);
};
} // namespace motivo
