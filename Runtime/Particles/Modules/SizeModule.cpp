/*
 * Scales the caller's size array in place, so the factors of both modules combine by
 * multiplication. Each Update first tries one constant factor for the range and evaluates its
 * curve per particle only when the curve isn't a plain scalar. The random value for that
 * evaluation comes from the particle's stored seed, not from a running generator.
 */
#include "Particles/Modules/SizeModule.h"

#include "Particles/ParticleRandom.h"
#include "Particles/ParticleSystemParticles.h"

#include <algorithm>

namespace
{
// Every size of the range times a constant factor (a scalar curve), never below 0.
bool ScaleSizesByScalar(const MinMaxCurve& curve, float* sizes, uint32_t first, uint32_t end)
{
    if (curve.minMaxState != kMinMaxScalar)
        return false;
    const float factor = std::max(curve.scalar, 0.0f);
    for (uint32_t i = first; i < end; ++i)
        sizes[i] *= factor;
    return true;
}
} // namespace

void SizeModule::Update(const ParticleSystemParticles& ps, float* sizes, uint32_t first, uint32_t end)
{
    if (ScaleSizesByScalar(curve, sizes, first, end))
        return;
    for (uint32_t i = first; i < end; ++i)
    {
        // Lifetime counts down, so a particle with 3 of 4 seconds left is at age 0.25.
        const float x = (ps.startLifetime[i] - ps.lifetime[i]) / ps.startLifetime[i];
        const float r = ParticleRandomFloat(ps.randomSeed[i], kParticleRandomSize);
        sizes[i] *= std::max(curve.Evaluate(x, r), 0.0f);
    }
}

void SizeBySpeedModule::Update(const ParticleSystemParticles& ps, float* sizes, uint32_t first, uint32_t end)
{
    if (ScaleSizesByScalar(curve, sizes, first, end))
        return;
    const std::pair<float, float> so = RangeToScaleOffset(range.x, range.y);
    for (uint32_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(ps.velocity[i] + ps.animatedVelocity[i]);
        // With scale 0.25 and offset -0.5, speed 5 gives 0.75, while speed 8 gives 1.5 and is held
        // at 1.
        const float x = std::min(std::max(speed * so.first + so.second, 0.0f), 1.0f);
        const float r = ParticleRandomFloat(ps.randomSeed[i], kParticleRandomSizeBySpeed);
        sizes[i] *= std::max(curve.Evaluate(x, r), 0.0f);
    }
}
