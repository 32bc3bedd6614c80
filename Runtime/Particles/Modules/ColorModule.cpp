/*
 * Multiplies render colours by a gradient sampled per particle. Both Update methods build one
 * sampler per call, turn age or speed into a gradient position, draw a random byte if the gradient
 * mode needs one, and tint the colour already in the array. Because the tint is applied in place,
 * running both modules combines their effects.
 */
#include "Particles/Modules/ColorModule.h"

#include "Particles/ParticleRandom.h"
#include "Particles/ParticleSystemParticles.h"

#include <algorithm>
#include <cmath>

ColorRGBA32 TintParticleColor(ColorRGBA32 p, ColorRGBA32 g)
{
    // Adding 1 lets 255 act as exactly one: 256 * p / 256 is p. For g = 128 and p = 200 the result
    // is 25800 >> 8 = 100.
    auto channel = [](uint8_t gc, uint8_t pc) { return uint8_t(((uint32_t(gc) + 1u) * uint32_t(pc)) >> 8); };
    return {channel(g.r, p.r), channel(g.g, p.g), channel(g.b, p.b), channel(g.a, p.a)};
}

ColorRGBA32 EvaluateOptimizedGradient(const OptimizedGradient& table, float t)
{
    const uint32_t count = std::min<uint32_t>(table.count, 16u);
    if (count < 2)
        return {255, 255, 255, 255};
    const float clamped = std::isnan(t) ? 0.0f : std::min(std::max(t, 0.0f), 1.0f);
    uint32_t T = uint32_t(clamped * 65535.0f + 0.5f);
    // Positions outside the keys are held to the first or last key, so the ends keep a flat
    // colour. The inner max keeps the upper bound from falling below the lower.
    T = std::min(std::max(T, table.times[0]), std::max(table.times[0], table.times[count - 1]));
    for (uint32_t j = 1; j < count; ++j)
    {
        // The segment used ends at the first key at or after T.
        if (table.times[j] < T)
            continue;
        // The reciprocal is 2^24 / span + 1: the product over 2^16 is the weight out of 256.
        const int w = int((uint64_t(T - table.times[j - 1]) * table.inverseSpans[j]) >> 16);
        const ColorRGBA32& a = table.colors[j - 1];
        const ColorRGBA32& b = table.colors[j];
        // For keys at 0 and 65535 the reciprocal is 257, so T = 32768 gives w = 128, and blending
        // 0 towards 255 yields 127. At T = 65535, w is 256 and the second colour comes out
        // exactly.
        auto blend = [w](uint8_t x, uint8_t y) { return uint8_t(int(x) + (((int(y) - int(x)) * w) >> 8)); };
        return {blend(a.r, b.r), blend(a.g, b.g), blend(a.b, b.b), blend(a.a, b.a)};
    }
    return {255, 255, 255, 255};
}

namespace
{
uint32_t ColorModuleRandomByte(uint32_t seed, uint32_t constant)
{
    // The byte depends only on the seed and the module's constant, so a particle with an unchanged
    // seed keeps its blend from update to update.
    ParticleRandom random(seed + constant);
    return ParticleRandom::ToByte(random.Next());
}

bool GradientUsesRandomByte(const MinMaxGradient& gradient)
{
    return gradient.minMaxState == kMinMaxGradientTwoColors || gradient.minMaxState == kMinMaxGradientTwoGradients;
}
} // namespace

// The sampler keeps a reference to the gradient, which must outlive it.
ParticleGradientSampler::ParticleGradientSampler(const MinMaxGradient& gradient) : m_Gradient(gradient)
{
    gradient.BuildOptimized(m_Max, m_Min);
}

ColorRGBA32 ParticleGradientSampler::Sample(float t, uint32_t w) const
{
    switch (m_Gradient.minMaxState)
    {
    case kMinMaxGradientGradient: return EvaluateOptimizedGradient(m_Max, t);
    case kMinMaxGradientTwoGradients:
        return BlendMinMaxColors(EvaluateOptimizedGradient(m_Min, t), EvaluateOptimizedGradient(m_Max, t), w);
    // The remaining modes do not use the tables and evaluate the gradient directly.
    default: return m_Gradient.Evaluate(t, w);
    }
}

void ColorModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, uint32_t first, uint32_t end) const
{
    const ParticleGradientSampler sampler(gradient);
    const bool random = GradientUsesRandomByte(gradient);
    for (uint32_t i = first; i < end; ++i)
    {
        // With a start lifetime of 5 and 4 left, t is 0.2.
        const float t = (ps.startLifetime[i] - ps.lifetime[i]) / ps.startLifetime[i];
        const uint32_t w = random ? ColorModuleRandomByte(ps.randomSeed[i], kParticleRandomColor) : 0u;
        colors[i] = TintParticleColor(colors[i], sampler.Sample(t, w));
    }
}

void RepairParticleSpeedRange(Vector2f& range)
{
    if (!std::isfinite(range.x))
        range.x = std::isnan(range.x) ? 0.0f : std::copysign(3.0e38f, range.x);
    if (!std::isfinite(range.y))
        range.y = std::isnan(range.y) ? 0.0f : std::copysign(3.0e38f, range.y);
    // A reversed range of 2 to 1 becomes 0.999 to 1: the upper end wins.
    range.x = std::min(range.x, range.y - 0.001f);
}

void ColorBySpeedModule::CheckConsistency()
{
    RepairParticleSpeedRange(range);
}

void ColorBySpeedModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, uint32_t first, uint32_t end) const
{
    const ParticleGradientSampler sampler(gradient);
    const bool random = GradientUsesRandomByte(gradient);
    const std::pair<float, float> so = RangeToScaleOffset(range.x, range.y);
    for (uint32_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(ps.velocity[i] + ps.animatedVelocity[i]);
        // Speeds outside the range take the colour at the nearer end.
        const float t = std::min(std::max(speed * so.first + so.second, 0.0f), 1.0f);
        const uint32_t w = random ? ColorModuleRandomByte(ps.randomSeed[i], kParticleRandomColorBySpeed) : 0u;
        colors[i] = TintParticleColor(colors[i], sampler.Sample(t, w));
    }
}
