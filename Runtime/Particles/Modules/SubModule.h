#pragma once
// The particle systems that emit from this system's particles: two each at birth, collision and
// death. This module holds the six references; the emission from them is built on top of it.
#include "Particles/Modules/ParticleSystemModule.h"

#include "ObjectModel/PPtr.h"

#include <cstdint>

class ParticleSystem;
class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;
template<> struct PPtrTargetClass<ParticleSystem>
{
    static constexpr int kClassID = 198;
    static constexpr const char* kClassName = "ParticleSystem";
};

enum SubEmitterKind
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
};

class SubModule : public ParticleSystemModule
{
public:
    enum { kSlotCount = 6 };

    SubModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SubModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kSlotCount] = {"subEmitterBirth", "subEmitterBirth1", "subEmitterCollision",
                                                       "subEmitterCollision1", "subEmitterDeath", "subEmitterDeath1"};
        TransferBase(transfer);
        for (int i = 0; i < kSlotCount; ++i)
            transfer.Transfer(subEmitters[i], kNames[i]);
    }

    // Slots in the order birth, birth, collision, collision, death, death.
    ParticleSystem* GetSubEmitter(int slot) const { return subEmitters[slot].Resolve(); }

    // The kind's systems that resolve, first then second, appended to out; answers how many. A
    // reference to `owner` (the system itself) is skipped.
    int GetSubEmitters(int kind, ParticleSystem** out, const ParticleSystem* owner = nullptr) const;
    int GetSubEmitterCount(int kind, const ParticleSystem* owner = nullptr) const;

    // Continuous emission of the birth sub-emitters from particles [first, end) over a step dt.
    void EmitBirth(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state, ParticleSystemParticles& particles,
                   uint32_t first, uint32_t end, float dt) const;

    PPtr<ParticleSystem> subEmitters[kSlotCount];
};
