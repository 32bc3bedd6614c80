#pragma once
// The emitter of the older particle components: it owns the particles, creates new ones on a
// timer (the concrete kinds decide where), and drives the animator, world collider and renderer
// on its game object from its own update. Emitters on active game objects are kept in one list,
// updated once a frame.
#include "LegacyParticles/Particle.h"

#include "Scene/GameObject.h"
#include "Scene/IntrusiveList.h"

struct Matrix3x3f;
struct ParticleRandom;

// A particle as scripts exchange it: angles in degrees, the colour as four floats.
struct ScriptParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBAf color;
};

class ParticleEmitter : public Component
{
    ORBEL_ABSTRACT_CLASS(ParticleEmitter, Component, 88)
public:
    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    static void InitializeClass();
    static void CleanupClass();

    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;

    // Every emitter of the list, once, with the frame's delta time (none below 0.0001 s).
    static void UpdateAllParticleEmitters();
    // One update: emission, then the animator, the world collider and the renderer's bounds.
    void UpdateParticleSystem(float deltaTime);

    // ---- Script-facing
    bool GetEmit() const { return m_Emit; }
    void SetEmit(bool emit);
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    int GetParticleCount() const { return int(m_Particles.size()); }
    void ClearParticles();
    void Emit(int count, float invDeltaTime);
    // One particle with the given values; angles in degrees.
    void EmitOne(const Vector3f& position, const Vector3f& velocity, float size, float energy, ColorRGBA32 color, float rotation,
                 float angularVelocity);
    void ResetEmitterPos();
    // Copies particles first .. first + count - 1 out; a range outside the array logs
    // "Reading out of bounds particles" and copies nothing.
    void GetParticles(ScriptParticle* out, int first, int count) const;
    // Replaces the particles with the given ones that have energy left (at most 16250; more
    // logs "You are assigning more than 16250 particles").
    void SetParticles(const ScriptParticle* in, int count);

    // Setters as scripts reach them: negative sizes, energies, emissions and the random angular
    // velocity are raised to 0.
    void SetMinSize(float v) { m_MinSize = v < 0 ? 0 : v; }
    void SetMaxSize(float v) { m_MaxSize = v < 0 ? 0 : v; }
    void SetMinEnergy(float v) { m_MinEnergy = v < 0 ? 0 : v; }
    void SetMaxEnergy(float v) { m_MaxEnergy = v < 0 ? 0 : v; }
    void SetMinEmission(float v) { m_MinEmission = v < 0 ? 0 : v; }
    void SetMaxEmission(float v) { m_MaxEmission = v < 0 ? 0 : v; }
    void SetRndAngularVelocity(float v) { m_RndAngularVelocity = v < 0 ? 0 : v; }

    ParticleArray& GetParticles() { return m_Particles; }
    PrivateParticleInfo& GetPrivateInfo() { return m_PrivateInfo; }
    float GetEmissionAccumulator() const { return m_EmissionAccumulator; }
    const Vector3f& GetEmitterPosition() const { return m_EmitterPosition; }

    // The particle's energy from the energy settings, one draw of the generator.
    void InitParticleEnergy(ParticleRandom& random, Particle& particle, float deltaTime) const;
    // Re-seeds the emission generator (after each level load).
    static void ResetRandom();
    // The emitters in the list, first to last (the state hash, tests).
    template<class F> static void ForEachEmitter(F f)
    {
        for (ListNode<ParticleEmitter>* n = List().front(); n != List().end(); n = n->GetNext())
            f(*n->GetOwner());
    }

    // Stored settings; scripts read and write these directly.
    bool m_Enabled = true;
    bool m_Emit = true;
    float m_MinSize = 0.1f;
    float m_MaxSize = 0.1f;
    float m_MinEnergy = 3.0f;
    float m_MaxEnergy = 3.0f;
    float m_MinEmission = 50.0f;
    float m_MaxEmission = 50.0f;
    Vector3f m_WorldVelocity{0, 0, 0};
    Vector3f m_LocalVelocity{0, 0, 0};
    Vector3f m_RndVelocity{0, 0, 0};
    float m_EmitterVelocityScale = 0.05f;
    Vector3f m_TangentVelocity{0, 0, 0};
    float m_AngularVelocity = 0.0f;
    float m_RndAngularVelocity = 0.0f;
    bool m_RndRotation = false;
    bool m_UseWorldSpace = true;
    bool m_OneShot = false;

protected:
    // Fills every particle from firstIndex to the end (appended all zero) and grows the bounds.
    virtual void SetupParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, int firstIndex) = 0;
    // The draws both concrete emitters share after placing a particle: random velocity,
    // rotation, angular velocity, colour and size.
    void SetupCommonParticleValues(ParticleRandom& random, Particle& particle, const Matrix3x3f& rotation) const;
    // Opaque white and the size draw, the last of a new particle's values.
    void SetupColorAndSize(ParticleRandom& random, Particle& particle) const;
    // The frame's delta time of the time manager (0 without one).
    static float FrameDeltaTime();

    Vector3f m_EmitterPosition{0, 0, 0};
    Vector3f m_PreviousEmitterPosition{0, 0, 0};

private:
    typedef ::List<ParticleEmitter> EmitterList;
    static EmitterList& List();
    void UpdateManagerState(bool active);
    void Unlink();
    void TimedEmit(float deltaTime);
    void CalcEmitterVelocityAndRotation(float invDeltaTime, Vector3f& velocity, Matrix3x3f& rotation);

    ParticleArray m_Particles;
    PrivateParticleInfo m_PrivateInfo;
    float m_EmissionAccumulator = 0.0f;
    bool m_FirstEmission = true;
    ListNode<ParticleEmitter> m_Node;
};

ORBEL_DECLARE_CLASS_ENTRY(ParticleEmitter);
