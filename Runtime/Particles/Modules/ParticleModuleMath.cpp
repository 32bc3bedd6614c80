/*
 * Supplies the age, space and integral calculations that the motion modules build on.
 * ParticleCurveIntegral integrates its own copies of the curve's polynomials in the constructor,
 * leaving only an evaluation per particle. The flags stored there decide which members are filled,
 * and Evaluate must branch on them in the same way.
 */
#include "Particles/Modules/ParticleModuleMath.h"

#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

// Lifetime counts down, so the age runs from 0 at birth to 1 at death: 3 left of 4 gives 0.25.
// startLifetime must not be zero.
float ParticleNormalizedAge(const ParticleSystemParticles& ps, uint32_t i)
{
    return (ps.startLifetime[i] - ps.lifetime[i]) / ps.startLifetime[i];
}

bool GetModuleToSimulationTransform(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                    bool moduleInWorldSpace, Matrix4x4f& out)
{
    const bool simulationInWorld = !roState.moveWithTransform;
    // Both sides already share a space; false lets the caller skip the multiplication.
    if (simulationInWorld == moduleInWorldSpace)
    {
        out.SetIdentity();
        return false;
    }
    out = simulationInWorld ? state.localToWorld : state.worldToLocal;
    return true;
}

ParticleCurveIntegral::ParticleCurveIntegral(const MinMaxCurve& curve, bool twice)
    : m_Scalar(curve.scalar), m_Constant(curve.minMaxState == kMinMaxScalar), m_Fast(curve.isOptimized), m_Twice(twice)
{
    if (m_Constant)
        return;
    if (m_Fast)
    {
        m_FastMax = curve.polyCurves[0];
        m_FastMin = curve.polyCurves[1];
        if (twice)
        {
            m_FastMax.DoubleIntegrate();
            m_FastMin.DoubleIntegrate();
        }
        else
        {
            m_FastMax.Integrate();
            m_FastMin.Integrate();
        }
        return;
    }
    curve.BuildPolynomialCurves(m_Max, m_Min);
    if (twice)
    {
        m_Max.DoubleIntegrate();
        m_Min.DoubleIntegrate();
    }
    else
    {
        m_Max.Integrate();
        m_Min.Integrate();
    }
}

float ParticleCurveIntegral::Evaluate(float t, float r) const
{
    // A constant needs no polynomial: 4 at t = 0.5 gives 2 when integrated once and 0.5 when
    // integrated twice.
    if (m_Constant)
        return m_Twice ? m_Scalar * t * t * 0.5f : m_Scalar * t;
    float high, low;
    if (m_Fast)
    {
        high = m_Twice ? m_FastMax.EvaluateDoubleIntegral(t) : m_FastMax.EvaluateIntegral(t);
        low = m_Twice ? m_FastMin.EvaluateDoubleIntegral(t) : m_FastMin.EvaluateIntegral(t);
    }
    else
    {
        high = m_Twice ? m_Max.EvaluateDoubleIntegral(t) : m_Max.EvaluateIntegral(t);
        low = m_Twice ? m_Min.EvaluateDoubleIntegral(t) : m_Min.EvaluateIntegral(t);
    }
    // r = 0 takes the lower curve and r = 1 the upper; low 2, high 6 and r = 0.25 give 3.
    return (1.0f - r) * low + r * high;
}
