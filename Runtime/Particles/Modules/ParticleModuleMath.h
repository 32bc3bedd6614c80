#pragma once
// What the motion modules share: a particle's normalised age and its repeatable random values,
// the transform from a module's space into the simulation's, and integrals of a curve over age.
#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleRandom.h"

#include "Foundation/Math/Matrix4x4.h"

#include <cstdint>

class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

// (startLifetime - lifetime) / startLifetime of particle i.
float ParticleNormalizedAge(const ParticleSystemParticles& ps, uint32_t i);

// The first three per-particle random values of the particle's seed for the module's constant.
inline void ParticleRandomTriple(uint32_t particleSeed, uint32_t constant, float out[3])
{
    ParticleRandom random(particleSeed + constant);
    out[0] = random.NextFloat();
    out[1] = random.NextFloat();
    out[2] = random.NextFloat();
}

// The matrix taking a module's vectors into the simulation space, and whether one is needed:
// the emitter's matrix (without scale) when the system simulates in world space and the module
// works in local space, its inverse the other way round.
bool GetModuleToSimulationTransform(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                    bool moduleInWorldSpace, Matrix4x4f& out);

// The integral (once or twice) from 0 of a curve over normalised age, the two curves of a random
// state blended by the particle's value; prepared once per pass.
class ParticleCurveIntegral
{
public:
    ParticleCurveIntegral(const MinMaxCurve& curve, bool twice);
    float Evaluate(float t, float r) const;

private:
    PolynomialCurve m_Max, m_Min;
    OptimizedPolynomialCurve m_FastMax, m_FastMin;
    float m_Scalar;
    bool m_Constant, m_Fast, m_Twice;
};
