/*
 * Adds spin to particles, either as a speed for the current step or as a whole angle at once. Both
 * Update methods add to rotationalSpeed instead of setting it, so the two modules stack and rely
 * on InitialModule::Update having zeroed it earlier in the step. UpdateProcedural bypasses that
 * speed and adds the integrated curve straight to rotation.
 */
#include "Particles/Modules/RotationModule.h"

#include "Particles/Modules/ParticleModuleMath.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// A constant spin needs no age, speed or random value: answers whether it was one.
bool AddConstantSpin(const MinMaxCurve& curve, ParticleSystemParticles& ps, uint32_t first, uint32_t end)
{
    if (curve.minMaxState != kMinMaxScalar)
        return false;
    for (uint32_t i = first; i < end; ++i)
        ps.rotationalSpeed[i] += curve.scalar;
    return true;
}
} // namespace

void RotationModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemState&, ParticleSystemParticles& ps,
                            uint32_t first, uint32_t end)
{
    // The flag must be tested first, because AddConstantSpin already writes to the array.
    if (!ps.usesRotationalSpeed || AddConstantSpin(curve, ps, first, end))
        return;
    for (uint32_t i = first; i < end; ++i)
    {
        const float r = ParticleRandomFloat(ps.randomSeed[i], kParticleRandomRotation);
        ps.rotationalSpeed[i] += curve.Evaluate(ParticleNormalizedAge(ps, i), r);
    }
}

void RotationModule::UpdateProcedural(const ParticleSystemReadOnlyState&, const ParticleSystemState&, ParticleSystemParticles& ps)
{
    const ParticleCurveIntegral integral(curve, false);
    for (uint32_t i = 0; i < ps.GetParticleCount(); ++i)
    {
        const float r = ParticleRandomFloat(ps.randomSeed[i], kParticleRandomRotation);
        // The integral runs over normalised age, so startLifetime turns it back into time: a
        // constant 90 with startLifetime 4 at age 0.5 adds 4 * 45 = 180. It covers the whole age,
        // so a second pass over the same particle would count the spin twice.
        ps.rotation[i] += ps.startLifetime[i] * integral.Evaluate(ParticleNormalizedAge(ps, i), r);
    }
}

void RotationBySpeedModule::CheckConsistency()
{
    // Infinite ends become large finite ones of the same sign. The start gets half the magnitude
    // of the end, so two positive infinities still form an ascending range.
    if (!std::isfinite(range.x))
        range.x = std::isnan(range.x) ? 0.0f : std::copysign(FLT_MAX / 2.0f, range.x);
    if (!std::isfinite(range.y))
        range.y = std::isnan(range.y) ? 0.0f : std::copysign(FLT_MAX, range.y);
    // Update divides by the width, so equal or reversed ends are pulled apart: 2 and 1 become 2
    // and 2.001.
    range.y = std::max(range.y, range.x + 0.001f);
}

void RotationBySpeedModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemState&, ParticleSystemParticles& ps,
                                   uint32_t first, uint32_t end)
{
    if (!ps.usesRotationalSpeed || AddConstantSpin(curve, ps, first, end))
        return;
    // Maps the range onto 0 to 1 with one multiplication and one addition: for 2 to 6, scale is
    // 0.25 and offset -0.5, so speed 3 gives 0.25. Speeds outside the range are clamped to the
    // curve's ends.
    const float scale = 1.0f / (range.y - range.x);
    const float offset = -range.x * scale;
    for (uint32_t i = first; i < end; ++i)
    {
        const float s = Magnitude(ps.velocity[i] + ps.animatedVelocity[i]);
        const float t = std::clamp(s * scale + offset, 0.0f, 1.0f);
        const float r = ParticleRandomFloat(ps.randomSeed[i], kParticleRandomRotationBySpeed);
        ps.rotationalSpeed[i] += curve.Evaluate(t, r);
    }
}
