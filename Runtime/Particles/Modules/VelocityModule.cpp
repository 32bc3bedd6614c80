/*
 * Turns three curves per module into motion, either step by step or in closed form. The step
 * passes add to a velocity array over a range of particles; the procedural passes cover every
 * particle and add integrals up to its current age, so they also move the position. Each pass asks
 * for its transform once, before the loop, and applies it only when that call answers true. Except
 * under randomizePerFrame, the random values come from the particle's seed with the same constant
 * in both kinds of pass, so they agree on its curves.
 */
#include "Particles/Modules/VelocityModule.h"

#include "Particles/Modules/ParticleModuleMath.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Matrix4x4.h"

#include <algorithm>

namespace
{
// The three integrals at age t with the particle's values, times L.
Vector3f IntegrateAxes(const ParticleCurveIntegral* integrals, float t, const float r[3], float L)
{
    // The integrals run over normalised age, so L turns them into seconds: a constant 3 at t = 0.5
    // integrates to 1.5, and a life of 4 seconds makes that 6, the same as 3 for 2 seconds.
    return Vector3f{integrals[0].Evaluate(t, r[0]), integrals[1].Evaluate(t, r[1]), integrals[2].Evaluate(t, r[2])} * L;
}
} // namespace

bool ParticleMotionModule::AllScalar() const
{
    return x.minMaxState == kMinMaxScalar && y.minMaxState == kMinMaxScalar && z.minMaxState == kMinMaxScalar;
}

bool ParticleMotionModule::IsPolynomialCompatible() const
{
    return x.IsPolynomialCompatible() && y.IsPolynomialCompatible() && z.IsPolynomialCompatible();
}

void ParticleMotionModule::MotionBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& matrix, float scale, bool twice) const
{
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    for (int axis = 0; axis < 3; ++axis)
    {
        // The scale must match the number of integrations: the callers pass T for one and T * T
        // for two.
        const std::pair<float, float> range = twice ? curves[axis]->GetDoubleIntegralRange() : curves[axis]->GetIntegralRange();
        min[axis] = scale * range.first;
        max[axis] = scale * range.second;
    }
    // World-space curves: the box is brought back into the emitter's space.
    if (!inWorldSpace)
        return;
    Matrix4x4f inverse;
    InvertAffineMatrix4x4(matrix, inverse);
    // Centre and half-size form: an axis from -2 to 6 becomes centre 2, extent 4. The result is
    // again an axis-aligned box, so under a rotation it can be larger than the motion itself.
    AABB box;
    box.m_Center = (min + max) * 0.5f;
    box.m_Extent = (max - min) * 0.5f;
    const AABB moved = TransformAABB(box, inverse);
    min = moved.m_Center - moved.m_Extent;
    max = moved.m_Center + moved.m_Extent;
}

Vector3f EvaluateParticleAxes(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, float t, const float r[3])
{
    return {x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2])};
}

// --- Velocity

void VelocityModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                            ParticleSystemParticles& ps, uint32_t first, uint32_t end)
{
    Matrix4x4f R;
    const bool transform = GetModuleToSimulationTransform(roState, state, inWorldSpace, R);
    if (AllScalar())
    {
        Vector3f v{x.scalar, y.scalar, z.scalar};
        if (transform)
            v = R.MultiplyVector3(v);
        // Adds to what is already there, so animatedVelocity has to be reset before each step or
        // the contribution would pile up.
        for (uint32_t i = first; i < end; ++i)
            ps.animatedVelocity[i] += v;
        return;
    }
    for (uint32_t i = first; i < end; ++i)
    {
        float r[3];
        ParticleRandomTriple(ps.randomSeed[i], kParticleRandomVelocity, r);
        Vector3f v = EvaluateParticleAxes(x, y, z, ParticleNormalizedAge(ps, i), r);
        if (transform)
            v = R.MultiplyVector3(v);
        ps.animatedVelocity[i] += v;
    }
}

void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                      ParticleSystemParticles& ps)
{
    Matrix4x4f R;
    const bool transform = GetModuleToSimulationTransform(roState, state, inWorldSpace, R);
    const ParticleCurveIntegral integrals[3] = {{x, false}, {y, false}, {z, false}};
    for (uint32_t i = 0; i < ps.GetParticleCount(); ++i)
    {
        float r[3];
        ParticleRandomTriple(ps.randomSeed[i], kParticleRandomVelocity, r);
        const float t = ParticleNormalizedAge(ps, i);
        const float L = ps.startLifetime[i];
        Vector3f d = IntegrateAxes(integrals, t, r, L);
        Vector3f v = EvaluateParticleAxes(x, y, z, t, r);
        if (transform)
        {
            d = R.MultiplyVector3(d);
            v = R.MultiplyVector3(v);
        }
        // The displacement is the whole path since birth, not one step's share, so a second call
        // on the same positions would count it twice.
        ps.position[i] += d;
        ps.animatedVelocity[i] += v;
    }
}

// --- Force

void ForceModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
                         uint32_t first, uint32_t end, float dt)
{
    Matrix4x4f R;
    const bool transform = GetModuleToSimulationTransform(roState, state, inWorldSpace, R);
    // Per-frame randomness takes the loop even for three constants, so the generator still
    // advances by three draws per particle.
    if (AllScalar() && !randomizePerFrame)
    {
        Vector3f F{x.scalar, y.scalar, z.scalar};
        if (transform)
            F = R.MultiplyVector3(F);
        // The force acts directly as an acceleration, with no mass: 10 over a step of 0.02 adds
        // 0.2 to the velocity.
        const Vector3f dv = F * dt;
        for (uint32_t i = first; i < end; ++i)
            ps.velocity[i] += dv;
        return;
    }
    for (uint32_t i = first; i < end; ++i)
    {
        float r[3];
        if (randomizePerFrame)
        {
            r[0] = random.NextFloat();
            r[1] = random.NextFloat();
            r[2] = random.NextFloat();
        }
        else
            ParticleRandomTriple(ps.randomSeed[i], kParticleRandomForce, r);
        Vector3f F = EvaluateParticleAxes(x, y, z, ParticleNormalizedAge(ps, i), r);
        if (transform)
            F = R.MultiplyVector3(F);
        ps.velocity[i] += F * dt;
    }
}

void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                   ParticleSystemParticles& ps)
{
    Matrix4x4f R;
    const bool transform = GetModuleToSimulationTransform(roState, state, inWorldSpace, R);
    const ParticleCurveIntegral once[3] = {{x, false}, {y, false}, {z, false}};
    const ParticleCurveIntegral twice[3] = {{x, true}, {y, true}, {z, true}};
    for (uint32_t i = 0; i < ps.GetParticleCount(); ++i)
    {
        float r[3];
        // The closed form needs one random value per axis that holds for the whole life, hence the
        // seeded triple.
        ParticleRandomTriple(ps.randomSeed[i], kParticleRandomForce, r);
        const float t = ParticleNormalizedAge(ps, i);
        const float L = ps.startLifetime[i];
        Vector3f dv = IntegrateAxes(once, t, r, L);
        // Integrating twice over normalised age needs L squared: a constant 2 at t = 0.5 gives
        // 0.25, and a life of 4 seconds makes it 4, which equals half of 2 times 2 seconds
        // squared.
        Vector3f dp = IntegrateAxes(twice, t, r, L * L);
        if (transform)
        {
            dv = R.MultiplyVector3(dv);
            dp = R.MultiplyVector3(dp);
        }
        ps.velocity[i] += dv;
        // Only the force's own share of the travel is added here; the distance covered by the
        // starting velocity isn't part of dp.
        ps.position[i] += dp;
    }
}
