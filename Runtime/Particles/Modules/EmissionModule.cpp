/*
 * Works out how many particles a step emits, from a rate over time or over distance travelled,
 * plus timed bursts. The fraction left after rounding down stays in the EmissionState, so the same
 * state must be passed on from step to step for low rates to emit at all.
 */
#include "Particles/Modules/EmissionModule.h"

#include "Particles/ParticleSystemState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

EmissionModule::EmissionModule() : ParticleSystemModule(true)
{
}

void EmissionModule::CheckConsistency()
{
    // The four slots are all there are: a larger stored count would walk past them.
    m_BurstCount = uint8_t(GetBurstCount());
    rate.scalar = ClampParticleSetting(rate.scalar, 0.0f, FLT_MAX);
    rate.BuildCurves();
    // Relies on the burst count having been repaired above.
    for (int i = 0; i < m_BurstCount; ++i)
        m_BurstTime[i] = ClampParticleSetting(m_BurstTime[i], 0.0f, FLT_MAX);
}

uint32_t EmissionModule::AccumulateBursts(float from, float to) const
{
    uint32_t total = 0;
    // The start is included and the end is not, so a burst at 1.0 fires in the step from 1.0 and
    // not also in the one ending there.
    for (int i = 0; i < GetBurstCount(); ++i)
        if (from <= m_BurstTime[i] && m_BurstTime[i] < to)
            total += m_BurstParticleCount[i];
    return total;
}

namespace
{
// The largest whole count one step turns into particles; beyond it the float would not convert.
constexpr float kMaxEmissionPerStep = 16777216.0f;

uint32_t FinishEmission(EmissionState& accumulator, float amount)
{
    accumulator.spacing = amount >= 0.0001f ? 1.0f / amount : 1.0f;
    // A carried 0.7 plus 0.6 emits one particle and carries 0.3.
    float s = amount + accumulator.fraction;
    if (!(s < kMaxEmissionPerStep))
        s = std::isnan(s) ? 0.0f : kMaxEmissionPerStep;
    const float n = std::floor(s);
    accumulator.fraction = s - n;
    return uint32_t(n);
}
} // namespace

EmissionModule::Counts EmissionModule::CalculateEmission(EmissionState& accumulator, const Vector3f& emitterVelocity,
                                                         float t0, float t1, float dt, float length)
{
    if (m_Type != kEmissionTypeTime)
    {
        // Distance emission adds no bursts; rate 10 at speed 2 for 0.1 seconds gives 2.
        const float r = std::max(rate.Evaluate(t1 / length, 1.0f), 0.0f);
        const uint32_t n = FinishEmission(accumulator, r * dt * Magnitude(emitterVelocity));
        return {n, n};
    }
    const float a = std::max(t0, 0.0f);
    const float b = std::max(t1, 0.0f);
    // An end before the start means the loop restarted. For length 5, going from 4.9 to 0.1 at
    // rate 10 adds 1 from each side.
    const bool wrapped = b < a;
    float amount;
    if (wrapped)
        amount = b * std::max(rate.Evaluate(b / length, 1.0f), 0.0f) + (length - a) * std::max(rate.Evaluate(1.0f, 1.0f), 0.0f);
    else
        amount = (b - a) * std::max(rate.Evaluate(b / length, 1.0f), 0.0f);
    const uint32_t n = FinishEmission(accumulator, amount);
    Counts counts{n, n};
    // The small extra length lets a burst set exactly at the loop's end still fire.
    if (wrapped)
        counts.total += AccumulateBursts(0.0f, b) + AccumulateBursts(a, length + 0.0001f);
    else
        counts.total += AccumulateBursts(a, b);
    return counts;
}
