#pragma once
// Sizes for drawing: the size over the particle's life and the size by its speed. Both multiply
// the render sizes the renderer asks for; the stored sizes stay as they are.
#include "Particles/MinMaxCurve.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

class ParticleSystemParticles;

class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SizeModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }

    // sizes[first, end) times the curve at each particle's normalised age (never below 0).
    void Update(const ParticleSystemParticles& ps, float* sizes, uint32_t first, uint32_t end);

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
    }
    void CheckConsistency() { RepairParticleSpeedRange(range); }

    // sizes[first, end) times the curve at each particle's speed mapped through the range.
    void Update(const ParticleSystemParticles& ps, float* sizes, uint32_t first, uint32_t end);

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};
