#pragma once
// The particle system's own stored settings and its running state.
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Particles/SubEmitterCommands.h"

#include <cstdint>
#include <vector>

struct ParticleSystemReadOnlyState
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    // Duration clamped to [0.1, 100000], delay and speed raised to 0 (NaN counts as below).
    void CheckConsistency();

    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
    }
};

// Particles emitted by one step of the closed-form update, rebuilt from it later.
struct EmissionRecord
{
    float time;     // cycle time at the end of the emitting step
    float elapsed;  // time lived since
    float fraction; // emission fraction after that step
    float spacing;  // emission spacing times the step length, in seconds
    int32_t count;
    int32_t rateCount; // how many of them came from the rate and are spread over the step
};

// Spacing between the particles of this step's rate, and the fraction carried to the next step.
struct EmissionState
{
    float spacing = 0.0f;
    float fraction = 0.0f;
    void Clear() { spacing = fraction = 0.0f; }
};

// A collision plane in simulation space: points x on it satisfy Dot(normal, x) + offset = 0.
struct ParticleCollisionPlane
{
    Vector3f normal;
    float offset;
};

// One active wind zone as the external forces module sees it during one system update.
struct WindZoneSample
{
    Vector3f position;
    Vector3f direction; // the zone's local z axis in world space, scale included
    int32_t mode;
    float radius;
    float strength; // pulsed
};

struct ParticleSystemState
{
    float accumulatedDt = 0.0f;
    float delayT = 0.0f;
    bool playing = false;
    bool stopped = true;
    bool stopEmitting = false;
    // Rays the system may still cast this frame, and the first particle of the next raycast
    // window (kept from frame to frame, so successive windows walk the particle list).
    int32_t raycastBudget = 0;
    int32_t raycastStartIndex = 0;
    bool isSubEmitter = false;
    bool runningInJob = false;
    bool supportsProcedural = true;
    bool proceduralInvalidated = false;
    bool culled = false;
    double cullTime = 0.0;
    int32_t loopCount = 0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity{0.0f, 0.0f, 0.0f};
    Vector3f emitterScale{1.0f, 1.0f, 1.0f};
    Vector3f minMaxAABBMin{0.0f, 0.0f, 0.0f};
    Vector3f minMaxAABBMax{0.0f, 0.0f, 0.0f};
    float maxScriptParticleSize = 0.0f;
    float t = 0.0f;
    EmissionState emissionState;
    dynamic_array<EmissionRecord> emissionRecords{kMemParticles};
    // The wind zones of this update, while the external forces module is enabled.
    dynamic_array<WindZoneSample> windZones{kMemParticles};
    // The sub-emitters of this frame by kind (birth, collision, death) and the orders the update
    // recorded for them; the buffer's room is set before the job and never grows on it.
    std::vector<SubEmitterTableEntry> subEmitterTables[3];
    // The collision module's planes of this update.
    dynamic_array<ParticleCollisionPlane> collisionPlanes{kMemParticles};
    dynamic_array<SubEmitterEmitCommand> subEmitterCommands{kMemParticles};
    uint32_t subEmitterCommandCapacity = 0;
    // Orders lost to a full buffer, counted over the system's life.
    uint32_t droppedSubEmitterCommands = 0;

    ParticleSystemState()
    {
        localToWorld.SetIdentity();
        worldToLocal.SetIdentity();
    }
    // t advances by dt, wrapping once in a looping system (counting the loop), capped otherwise.
    void AdvanceTime(float dt, float length, bool looping);
};

// v clamped to [low, high]; NaN becomes low.
float ClampParticleSetting(float v, float low, float high);
