#pragma once
// The particle system component: its own settings and modules, its live particles and running
// state, and what scripts and the engine do with it (play, stop, pause, clear, fast-forward,
// emit). Every playing system is one job per frame on the job scheduler's workers, between
// BeginUpdateAll and SyncUpdateJobs; the main thread touches no system while its job runs.
#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/EmissionModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/InitialModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/ShapeModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/Modules/UVModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include "Scene/GameObject.h"

#include <cstdint>

class ParticleSystemRenderer;
struct ParticleRenderData;

// The record particles are exchanged in with scripts (84 bytes, the script value type's layout).
struct ParticleSystemParticle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f axisOfRotation;
    float rotation;
    float rotationalSpeed;
    float size;
    ColorRGBA32 color;
    uint32_t randomSeed;
    float lifetime;
    float startLifetime;
    float emitAccumulator[2];
};
static_assert(sizeof(ParticleSystemParticle) == 84, "the script's particle record is 84 bytes");

// The record a particle's hit is handed to scripts in (40 bytes, the script value type's layout).
struct ParticleSystemCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
};
static_assert(sizeof(ParticleSystemCollisionEvent) == 40, "the script's collision event record is 40 bytes");

// One system's share of the world-collision ray budget: what it needs for the shares, and the
// counters that let a quality-2 system collide one frame out of five.
struct ParticleRaycastBudgetSlot
{
    int quality = 0;               // the collision module's quality this frame
    bool collidesWithWorld = false; // active, collision module enabled, world type
    int particleCount = 0;
    int collisionQuality = 0;      // last seen quality
    int skipFrames = 0;
    int skipCounter = 0;
    int budget = 0;
};
// Hands out the budget of the quality level over the systems, in their order.
void DistributeRaycastBudget(ParticleRaycastBudgetSlot* slots, int count, int qualityBudget);

// Sub-step length of a frame of d scaled seconds: the fixed step in fixed-step mode, else at most
// 0.03 s, the frame split into equal parts.
float GetParticleSubStepLength(int mode, float d);
// The most sub-steps one update runs: a frame worth more (a stored simulation speed is bounded
// only by the largest float, a prewarm by the longest duration) is stepped in that many longer
// steps, so its time is all simulated but an update's work and step count stay bounded. At 0.03 s
// steps they cover a prewarm of over eight minutes.
constexpr int kMaxParticleSubStepsPerUpdate = 1 << 14;

enum ParticleUpdateMode
{
    kParticleUpdateNormal = 0,
    kParticleUpdateFixedStep = 1,
};

class ParticleSystem : public Component
{
    ORBEL_CLASS(ParticleSystem, Component, 198)
public:
    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    // Makes sure the game object has a particle renderer.
    void Reset() override;
    void Deactivate(int mode) override;

    // ---- Operations (main thread)
    void Play(bool allowPrewarm = true);
    void Stop();
    void Pause();
    void Clear(bool full = true);
    void Simulate(float t, bool restart);
    void Emit(int count);
    void EmitParticle(const ParticleSystemParticle& particle);
    int GetParticles(ParticleSystemParticle* records, int n);
    void SetParticles(const ParticleSystemParticle* records, int arrayLength, int size);

    bool IsPlaying() const { return m_State.playing; }
    bool IsStopped() const { return !m_State.playing && m_State.stopped; }
    bool IsPaused() const { return !m_State.playing && !m_State.stopped; }
    bool IsAlive() const { return m_State.playing || !m_State.stopped || m_Particles.GetParticleCount() > 0; }
    int GetParticleCount() const { return int(m_Particles.GetParticleCount()); }

    // Sleeping while invisible: the renderer's visibility notices.
    bool CanCull();
    void RendererBecameInvisible();
    void RendererBecameVisible();

    // Setters the scripts use; those that change what the closed-form update may assume mark it
    // invalid, and every curve scalar rebuilds the curve's fast form.
    void SetEmissionRate(float rate);
    void SetEnableEmission(bool enabled);
    void SetStartLifetime(float lifetime);
    void SetStartSpeed(float speed);
    void SetStartSize(float size);
    void SetStartRotation(float rotation);
    void SetGravityModifier(float modifier);

    // Longest life of the sub-emitters below this system, counted from base; each system counts
    // once per query, so a cycle of sub-emitters ends.
    float GetMaxSubEmitterLifetime(float base);

    // ---- The frame (player loop) and the jobs
    static void BeginUpdateAll();
    static void EndUpdateAll();
    static void SyncUpdateJobs();
    // The systems updated each frame.
    static int GetActiveCount();
    // Empties the list and frees its storage (class clean-up).
    static void ClearActiveList();
    static ParticleSystem* GetActive(int index);

    // The whole simulation of one frame for this system (its job, or the calling thread).
    void Update(float dt, int mode, bool procedural, int raycastBudget);
    void PrepareForUpdate(float dt, int mode);
    void Sync();
    void SimulateImmediate(float t, int mode, bool procedural, int raycastBudget);
    void UpdateBounds();

    // The mesh's change messages (the shape module's mesh): its caches are rebuilt or dropped.
    void OnMeshModified();

    // ---- Sub-emitters
    // Rebuilds this frame's tables of the sub-emitter module's systems by kind and marks each one
    // a sub-emitter; answers the number of entries.
    int InitSubEmitterTables();
    // Particles this frame may end with, for the size of the command buffer.
    uint32_t EstimateParticleCount(float dt, int mode);
    // Carries out the commands the last update recorded, each on the system of its kind and slot.
    void PlaybackSubEmitterCommands();
    // Emits a command's particles into this system's main or staging set.
    void EmitFromCommand(const SubEmitterEmitCommand& command, bool intoStaging);
    void OnMeshDeleted();

    // ---- Collision events (read without waiting for the jobs: the jobs write the other buffer)
    // The hits of the last frame on the game object's bodies, at most n, from the first of them;
    // answers the number copied.
    int GetCollisionEvents(GameObject& gameObject, ParticleSystemCollisionEvent* out, int n) const;
    // The hits of the last frame on all bodies.
    int GetSafeCollisionEventSize() const;
    // End of the frame: every system recording hits swaps its buffers and sends its messages.
    static void DeliverCollisionEvents();

    // ---- Records
    ParticleSystemParticles& GetParticlesStorage() { return m_Particles; }
    const ParticleSystemParticles& GetParticlesStorage() const { return m_Particles; }
    ParticleSystemParticles& GetStagingStorage() { return m_ParticlesStaging; }
    ParticleSystemReadOnlyState& GetReadOnlyState() { return m_ReadOnlyState; }
    ParticleSystemState& GetState() { return m_State; }
    const ParticleSystemState& GetState() const { return m_State; }
    InitialModule& GetInitialModule() { return m_InitialModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    RotationModule& GetRotationModule() { return m_RotationModule; }
    VelocityModule& GetVelocityModule() { return m_VelocityModule; }
    ForceModule& GetForceModule() { return m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return m_ClampVelocityModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return m_RotationBySpeedModule; }
    SubModule& GetSubModule() { return m_SubModule; }
    CollisionModule& GetCollisionModule() { return m_CollisionModule; }
    SizeModule& GetSizeModule() { return m_SizeModule; }
    ColorModule& GetColorModule() { return m_ColorModule; }
    UVModule& GetUVModule() { return m_UVModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return m_SizeBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return m_ColorBySpeedModule; }

    // ---- Drawing (main thread, jobs waited for)
    // Render colours, sizes and sheet places of ps[first, end) by this system's modules; the
    // sheet array is allocated for the data's capacity the first time the sheet module needs it.
    void UpdateRenderData(const ParticleSystemParticles& ps, ParticleRenderData& data, uint32_t first, uint32_t end);
    // The texture sheet's columns and rows: 1 and 1 unless the sheet module is on.
    void GetNumTiles(int& x, int& y) const;
    ParticleRaycastBudgetSlot& GetRaycastBudgetSlot() { return m_Raycast; }
    int GetActiveIndex() const { return m_ActiveIndex; }
    // Procedural update allowed by the settings (after every binary read).
    bool CalculateSupportsProcedural() const;

private:
    void AddToActiveList();
    void RemoveFromActiveList();
    void UpdateEmitterMatrices();
    void GoToSleep();
    bool CalculateStartTime(float t, float& duration);
    void PrepareScriptEmission();
    EmissionModule::Counts GetEmissionCount(float x, float y, float h);
    void EmitParticles(float time, float h, uint32_t rateCount, uint32_t count, int remainingSteps);
    void StartParticles(const Matrix4x4f& matrix, uint32_t first, float time, float h, uint32_t rateCount, int remainingSteps,
                        const EmissionState& emission, const Vector3f& emitterVelocity);
    void PrepareSubEmitters(float dt, int mode);
    void ReleaseSubEmitterCommands();
    void UpdateSteps(float h, bool procedural);
    void UpdateParticles(uint32_t first, float dt);
    // The step modules over [first, end), in their order.
    void UpdateStepModules(uint32_t first, uint32_t end, float dt);

    void IntegrateAndKill(uint32_t first, float dt);
    void KillParticle(uint32_t i);
    // Particles [first, end) against the prepared planes or the world: the surface each meets,
    // then the response to it.
    void CollideParticles(uint32_t first, float dt);
    // Bounce, collision sub-emitters, lifetime loss, the hit's event and death by lifetime or
    // speed, for the particles from `first` that met surfaces[i - first].
    void RespondToCollisions(uint32_t first, float dt, bool world, dynamic_array<CollisionPlane>& surfaces);
    void UpdateProcedural();
    void MergeStagingParticles();
    void ApplyStartSpeed(uint32_t i, float tn);
    static int UpdateJob(void* system);
    // The renderer's settings the update reads, taken on the main thread: jobs do not look up
    // components.
    void CacheRendererSettings();
    bool CanCullWithCachedRenderer() const;
    // The renderer's box from the bounds of this system and the child systems it draws.
    void UpdateRendererBounds();
    // Particles changed by a script on a system that no update reaches (not playing): its
    // bounds and its renderer's box follow them now.
    void UpdateBoundsWhileNotPlaying();

    ParticleSystemParticles m_Particles;
    ParticleSystemParticles m_ParticlesStaging;
    ParticleSystemReadOnlyState m_ReadOnlyState;
    ParticleSystemState m_State;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule{this};
    EmissionModule m_EmissionModule;
    SizeModule m_SizeModule;
    RotationModule m_RotationModule;
    ColorModule m_ColorModule;
    UVModule m_UVModule;
    VelocityModule m_VelocityModule;
    ForceModule m_ForceModule;
    ExternalForcesModule m_ExternalForcesModule;
    ClampVelocityModule m_ClampVelocityModule;
    SizeBySpeedModule m_SizeBySpeedModule;
    RotationBySpeedModule m_RotationBySpeedModule;
    ColorBySpeedModule m_ColorBySpeedModule;
    CollisionModule m_CollisionModule;
    SubModule m_SubModule;
    float m_JobDeltaTime = 1.0f;
    ParticleRaycastBudgetSlot m_Raycast;
    int m_ActiveIndex = -1;
    int m_RendererMode = -1; // -1: no renderer
    float m_RendererVelocityScale = 0.0f;
    float m_RendererLengthScale = 0.0f;
    // The query of GetMaxSubEmitterLifetime this system last counted in.
    uint32_t m_LifetimeQuery = 0;
};

// Emits for sub-emitter `entry` from parent particle i over [from, from + dt) of a cycle of `length`:
// recorded as a command while the parent runs on a job (dropped, and counted, when the buffer is
// full), else carried out at once into the child's staging set.
void TriggerSubEmitter(EmissionState& accumulator, const SubEmitterTableEntry& entry, const ParticleSystemReadOnlyState& roState,
                       ParticleSystemState& state, const ParticleSystemParticles& particles, int kind, int slot, uint32_t i,
                       float from, float dt, float length);

ORBEL_DECLARE_CLASS_ENTRY(ParticleSystem);
