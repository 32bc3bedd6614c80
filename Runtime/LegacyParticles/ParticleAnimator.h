#pragma once
// Brings the particles of the emitter on the same game object to life: ages them and removes
// the dead, animates their colour through five keys, applies damping, forces and a rotation of
// their velocity, grows them, and can destroy its game object once the emitter is done. The
// emitter's update calls it after emission.
#include "LegacyParticles/Particle.h"

#include "Scene/GameObject.h"

struct ColorRGBAf;

class ParticleAnimator : public Component
{
    ORBEL_CLASS(ParticleAnimator, Component, 12)
    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleAnimator() override = default;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void UpdateAnimator(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime);
    bool IsAutodestructDue(const PrivateParticleInfo& info) const;
    // Re-seeds the animators' generator (after each level load).
    static void ResetRandom();

    void GetColorAnimation(ColorRGBAf* colors) const;
    void SetColorAnimation(const ColorRGBAf* colors);
    bool GetAutodestruct() const { return m_Autodestruct != 0; }
    void SetAutodestruct(bool value) { m_Autodestruct = value ? 1 : 0; }
    int GetAutodestructState() const { return m_Autodestruct; }

    // The colour a particle shows at its energy (the five keys, birth to death).
    ColorRGBA32 AnimatedColor(float energy, float startEnergy) const;

    bool m_DoesAnimateColor = true;
    ColorRGBA32 m_ColorAnimation[5];
    Vector3f m_WorldRotationAxis{0, 0, 0};
    Vector3f m_LocalRotationAxis{0, 0, 0};
    float m_SizeGrow = 0.0f;
    Vector3f m_RndForce{0, 0, 0};
    Vector3f m_Force{0, 0, 0};
    float m_Damping = 1.0f;
    bool m_StopSimulation = false;

private:
    // 0 off; 1 armed; 2 armed and particles have been seen.
    int m_Autodestruct = 0;
};
ORBEL_DECLARE_CLASS_ENTRY(ParticleAnimator);
