/*
 * Steps a stored value towards a target by a time-dependent fraction, or jumps there without
 * damping.
 */
#include "Motivo/Values/FloatDamper.h"

#include <cmath>

namespace motivo
{
void FloatDamper::SetValue(float target, float deltaTime)
{
    // The sign of the step is dropped, so a negative time step still moves towards the target.
    const float dt = std::fabs(deltaTime);
    if (m_DampTime > 0.0f)
        m_Value = m_Value + dt * (target - m_Value) / (dt + m_DampTime);
    else
        m_Value = target;
}
} // namespace motivo
