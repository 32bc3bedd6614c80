#pragma once
// Spin: the rotation module gives particles a rotational speed that follows a curve over their
// age (with a closed-form pass for the fast-forward update); the rotation-by-speed module one
// that follows a curve over their speed mapped through `range`.
#include "Particles/MinMaxCurve.h"
#include "Particles/Modules/ParticleSystemModule.h"

#include "Foundation/Math/Vector2.h"

#include <cstdint>

class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "RotationModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }

    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
                uint32_t first, uint32_t end);
    void UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                          ParticleSystemParticles& ps);

    MinMaxCurve curve;
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        // The range node carries meta flag 0x200000 in the type tree.
        transfer.Transfer(range, "range", 0x200000u);
    }
    // range.y raised to at least range.x + 0.001 (NaN ends become 0 first).
    void CheckConsistency();

    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
                uint32_t first, uint32_t end);

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};
