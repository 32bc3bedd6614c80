#pragma once
// The scene's wind zones pushing particles: once per system update the zones are sampled (with
// their pulsed strength); each step adds every zone's push, times `multiplier`, to the particles'
// velocities. Directional zones push everywhere alike; spherical ones pull towards their centre,
// fading over their radius, and are skipped when they cannot reach the system's bounds.
#include "Particles/Modules/ParticleSystemModule.h"

#include <cmath>
#include <cstdint>

class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(multiplier, "multiplier");
        // A stored NaN or infinity would reach every particle's velocity.
        if constexpr (TransferFunction::IsReading())
            if (!std::isfinite(multiplier))
                multiplier = 0.0f;
    }

    // Replaces the state's snapshot of the active wind zones (main thread, before the update).
    static void CollectWindZones(ParticleSystemState& state);
    static void FreeWindZones(ParticleSystemState& state);
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
                uint32_t first, uint32_t end, float dt) const;

    // A zone's strength at τ seconds since the level was loaded.
    static float PulsedStrength(float windMain, float pulseMagnitude, float pulseFrequency, float tau);

    float multiplier = 1.0f;
};
