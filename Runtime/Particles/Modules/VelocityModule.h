#pragma once
// Motion over a particle's life: the velocity module adds a velocity that follows three curves
// over the particle's age (rebuilt every step, it never accumulates); the force module
// accelerates the particle by a force that follows three curves (it accumulates in the
// particle's own velocity). Both work in local or world space and have closed-form passes for
// the fast-forward update and a share of the bounds estimate.
#include "Particles/MinMaxCurve.h"
#include "Particles/Modules/ParticleSystemModule.h"
#include "Particles/ParticleRandom.h"

#include <cstdint>

class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;
struct Matrix4x4f;
struct Vector3f;

// Three curves over a particle's age, in local or world space: what both modules share.
class ParticleMotionModule : public ParticleSystemModule
{
public:
    ParticleMotionModule() : ParticleSystemModule(false) {}

    template<class TransferFunction> void TransferAxes(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
    }
    // Every curve fits the polynomial form the closed-form passes integrate.
    bool IsPolynomialCompatible() const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;

protected:
    bool AllScalar() const;
    // The box of scale times the curves' integrals (once or twice) over the whole life.
    void MotionBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& matrix, float scale, bool twice) const;
};

class VelocityModule : public ParticleMotionModule
{
public:
    static const char* GetTypeString() { return "VelocityModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferAxes(transfer);
        transfer.Align();
    }

    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
                uint32_t first, uint32_t end);
    void UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                          ParticleSystemParticles& ps);
    // Box of the displacement over T seconds of life.
    void CalculateBoundsContribution(Vector3f& min, Vector3f& max, const Matrix4x4f& matrix, float T) const
    {
        MotionBounds(min, max, matrix, T, false);
    }
};

class ForceModule : public ParticleMotionModule
{
public:
    static const char* GetTypeString() { return "ForceModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferAxes(transfer);
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
                uint32_t first, uint32_t end, float dt);
    void UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                          ParticleSystemParticles& ps);
    void CalculateBoundsContribution(Vector3f& min, Vector3f& max, const Matrix4x4f& matrix, float T) const
    {
        MotionBounds(min, max, matrix, T * T, true);
    }

    bool randomizePerFrame = false;
    // Draws of randomizePerFrame; never reseeded.
    ParticleRandom random;
};

// The three curves of a module at (t, r1..r3).
Vector3f EvaluateParticleAxes(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, float t, const float r[3]);
