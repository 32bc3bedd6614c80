#pragma once
// Tints for drawing: the colour over the particle's life and the colour by its speed. Both
// multiply the render colours the renderer asks for; the stored start colours stay as they are.
#include "Particles/MinMaxCurve.h"
#include "Particles/Modules/ParticleSystemModule.h"

#include "Foundation/Math/Vector2.h"

#include <cstdint>

class ParticleSystemParticles;

// Type-tree flag of the speed range fields.
constexpr uint32_t kParticleRangeMetaFlag = 0x200000u;

// Channel by channel ((g + 1) × p) / 256: white leaves p, black clears it.
ColorRGBA32 TintParticleColor(ColorRGBA32 p, ColorRGBA32 g);

// The gradient's fixed-point fast forms, built once per call, sampled per particle.
class ParticleGradientSampler
{
public:
    explicit ParticleGradientSampler(const MinMaxGradient& gradient);
    // The gradient at t for the random byte w.
    ColorRGBA32 Sample(float t, uint32_t w) const;

private:
    const MinMaxGradient& m_Gradient;
    OptimizedGradient m_Max;
    OptimizedGradient m_Min;
};
// Fixed-point sample of one fast form; opaque white when the table is too short.
ColorRGBA32 EvaluateOptimizedGradient(const OptimizedGradient& table, float t);

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ColorModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    // Tints colors[first, end) by the gradient at each particle's normalised age.
    void Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, uint32_t first, uint32_t end) const;

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range", kParticleRangeMetaFlag);
    }
    // The range keeps a width of at least 0.001, so its scale is finite.
    void CheckConsistency();

    // Tints colors[first, end) by the gradient at each particle's speed mapped through the range.
    void Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, uint32_t first, uint32_t end) const;

    MinMaxGradient gradient;
    Vector2f range{0.0f, 1.0f};
};

// Lowers range.x to at most range.y − 0.001 (NaN ends become 0 first).
void RepairParticleSpeedRange(Vector2f& range);
