#pragma once
// Speed limits over a particle's life, on the speed or on each axis: the excess over the limit
// shrinks by the fraction `dampen` each step. The limit applies to the whole velocity (own plus
// animated), but only the particle's own velocity changes.
#include "Particles/MinMaxCurve.h"
#include "Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }
    // dampen into [0, 1] (NaN as 0); the curves' fast forms rebuilt.
    void CheckConsistency();

    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
                uint32_t first, uint32_t end);

    MinMaxCurve x, y, z, magnitude;
    bool separateAxis = false;
    bool inWorldSpace = false;
    float dampen = 1.0f;
};
