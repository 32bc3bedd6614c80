/*
 * Shrinks particle velocities towards limits read from curves. CheckConsistency prepares the
 * curves and the dampen fraction; Update then takes one of two paths, limiting either the length
 * of the velocity or each axis on its own. Both add the animated velocity first and subtract it
 * again before storing.
 */
#include "Particles/Modules/ClampVelocityModule.h"

#include "Particles/Modules/ParticleModuleMath.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include <bit>
#include <cmath>

namespace
{
// The amount s (not negative) with its excess over m reduced by the fraction d.
inline float DampenTowardsLimit(float s, float m, float d)
{
    // With s = 10, m = 4 and d = 0.5 this gives 5 + 2 = 7; d = 1 lands on the limit at once.
    return s > m ? (1.0f - d) * s + d * m : s;
}
} // namespace

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampParticleSetting(dampen, 0.0f, 1.0f);
    x.BuildCurves();
    y.BuildCurves();
    z.BuildCurves();
    magnitude.BuildCurves();
}

void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                 ParticleSystemParticles& ps, uint32_t first, uint32_t end)
{
    const float d = dampen;
    if (!separateAxis)
    {
        const float threshold = std::bit_cast<float>(0x3727C5ACu);
        for (uint32_t i = first; i < end; ++i)
        {
            float m = magnitude.scalar;
            // A constant limit needs neither the random draw nor the particle's age.
            if (magnitude.minMaxState != kMinMaxScalar)
            {
                float r[3];
                ParticleRandomTriple(ps.randomSeed[i], kParticleRandomClampVelocity, r);
                m = magnitude.Evaluate(ParticleNormalizedAge(ps, i), r[0]);
            }
            const Vector3f a = ps.animatedVelocity[i];
            const Vector3f v = ps.velocity[i] + a;
            float s = Magnitude(v);
            // A nearly still particle gets a zero direction, which avoids dividing by a tiny
            // speed.
            const Vector3f u = s > threshold ? v / s : Vector3f{0.0f, 0.0f, 0.0f};
            s = DampenTowardsLimit(s, m, d);
            ps.velocity[i] = u * s - a;
        }
        return;
    }
    // Limits apply along the module's axes, so velocity goes into that space and back.
    Matrix4x4f toSimulation;
    const bool transform = GetModuleToSimulationTransform(roState, state, inWorldSpace, toSimulation);
    Matrix4x4f toModule;
    if (transform)
        InvertAffineMatrix4x4(toSimulation, toModule);
    for (uint32_t i = first; i < end; ++i)
    {
        float r[3];
        ParticleRandomTriple(ps.randomSeed[i], kParticleRandomClampVelocity, r);
        const float t = ParticleNormalizedAge(ps, i);
        const Vector3f a = ps.animatedVelocity[i];
        Vector3f v = ps.velocity[i] + a;
        if (transform)
            v = toModule.MultiplyVector3(v);
        const float limits[3] = {x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2])};
        for (int axis = 0; axis < 3; ++axis)
        {
            // The limit works on the size alone; copysign restores the direction, so -10 with
            // limit 4 and full dampen becomes -4.
            const float s = DampenTowardsLimit(std::fabs(v[axis]), limits[axis], d);
            v[axis] = std::copysign(s, v[axis]);
        }
        if (transform)
            v = toSimulation.MultiplyVector3(v);
        ps.velocity[i] = v - a;
    }
}
