#pragma once
// How many particles a step emits: a rate per second or per unit the emitter travels, with the
// fraction carried from step to step, plus up to four bursts at fixed times of the cycle.
#include "Particles/MinMaxCurve.h"
#include "Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

struct EmissionState;
struct Vector3f;

enum EmissionType
{
    kEmissionTypeTime = 0,
    kEmissionTypeDistance = 1,
};

class EmissionModule : public ParticleSystemModule
{
public:
    enum { kMaxBursts = 4 };

    EmissionModule();

    static const char* GetTypeString() { return "EmissionModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
        TransferBase(transfer);
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(rate, "rate");
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(m_BurstParticleCount[i], kCountNames[i]);
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(m_BurstTime[i], kTimeNames[i]);
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
    }
    void CheckConsistency();

    struct Counts
    {
        uint32_t total; // rate and bursts
        uint32_t rate;  // from the rate alone, spread over the step
    };
    // t0, t1: cycle time at the start and the end of the step (t1 < t0: the cycle wrapped).
    Counts CalculateEmission(EmissionState& accumulator, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                             float length);
    // The counts of the used bursts whose time lies in [from, to).
    uint32_t AccumulateBursts(float from, float to) const;
    int GetBurstCount() const { return m_BurstCount > kMaxBursts ? int(kMaxBursts) : int(m_BurstCount); }

    int32_t m_Type = kEmissionTypeTime;
    MinMaxCurve rate;
    float m_BurstTime[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint16_t m_BurstParticleCount[kMaxBursts] = {30, 30, 30, 30};
    uint8_t m_BurstCount = 0;
};
