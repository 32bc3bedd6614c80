#pragma once
// The start values of new particles (lifetime, speed, colour, size, rotation), gravity and the
// particle cap. Always runs, whatever its stored flag says; owns the generator new particles are
// drawn from.
#include "Particles/MinMaxCurve.h"
#include "Particles/Modules/ParticleSystemModule.h"
#include "Particles/ParticleRandom.h"

#include <cstdint>

class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;
struct EmissionRecord;
struct Matrix4x4f;
struct Vector3f;

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    static const char* GetTypeString() { return "InitialModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        enabled = true;
        TransferBase(transfer);
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
    }
    void CheckConsistency();

    void AwakeFromLoad(const ParticleSystemReadOnlyState& roState) { ResetSeed(roState); }
    void ResetSeed(const ParticleSystemReadOnlyState& roState);
    Vector3f GetGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state) const;

    // Appends the particles of the record that are still alive.
    void Start(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
               const EmissionRecord& record);
    // Initialises the particles [first, count), which the caller has appended.
    void StartRange(const ParticleSystemReadOnlyState& roState, ParticleSystemParticles& ps, const Matrix4x4f& matrix,
                    uint32_t first, float time);
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
                uint32_t first, uint32_t end, float dt) const;

    // Seeds handed out to systems stored with seed 0: the first gets 1, the next 2.
    static void ResetSeedCounterForTests();
    // The next of those counted seeds (the shape module draws from the same counter).
    static uint32_t NextCountedSeed();

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    ParticleRandom random;

private:
    void InitParticle(ParticleSystemParticles& ps, uint32_t i, const Matrix4x4f& matrix, float lifetime, float startL,
                      float size, float rotation, ColorRGBA32 color);
};
