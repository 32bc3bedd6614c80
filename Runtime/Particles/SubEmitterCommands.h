#pragma once
// What a system's update hands to its sub-emitters: per frame, one table entry per sub-emitter
// with a copy of what its emission needs, and the orders recorded while the update runs on a
// worker, carried out on the main thread at the sync.
#include "Foundation/Math/Vector3.h"
#include "Particles/Modules/EmissionModule.h"

#include <cstdint>

class ParticleSystem;

struct SubEmitterTableEntry
{
    EmissionModule emission;  // the child's emission settings, copied for the job
    float startDelay = 0.0f;  // birth entries: the child's start delay
    float duration = 0.0f;    // birth entries: the child's length, the largest float when it loops
    float startLifetime = 0.0f;
    ParticleSystem* system = nullptr;
};

struct SubEmitterEmitCommand
{
    float spacing;
    float fraction;
    Vector3f position; // world space
    Vector3f velocity; // world space
    int32_t kind;
    int32_t slot;
    int32_t count;
    int32_t rateCount;
    float stepLength;
    float time;
    float age; // grows with every later step of the parent
};

// Orders may hold at most this many commands a frame.
constexpr uint32_t kMaxSubEmitterCommands = 1024;
