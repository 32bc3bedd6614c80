#pragma once
// Native side of the particle system members of scripts that need more than a field access:
// OrbelEngine.ParticleSystem and ParticleSystemRenderer.
#include "Mono/ScriptingTypes.h"
#include "Particles/ParticleSystem.h"

class Collider;
struct ColorRGBAf;

// The system once no update job can touch it any more: every call that reads or writes a system
// waits for the frame's particle jobs first.
inline ParticleSystem& Synced(ParticleSystem* self)
{
    ParticleSystem::SyncUpdateJobs();
    return *self;
}

// The object of the instance ID as a wrapper of its own class (no class test); null for 0.
Collider* ScriptParticleSystem_InstanceIDToCollider(int instanceID);
// The stored start colour bytes divided by 255.
ColorRGBAf ScriptParticleSystem_GetStartColor(ParticleSystem* self);
// Each channel clamped at 0, 255 above 1, else times 255 rounded.
void ScriptParticleSystem_SetStartColor(ParticleSystem* self, const ColorRGBAf& color);
// count = the array's length when size is negative or past it (0 for a null array), else size;
// the records' lifetimes are clamped to their start lifetimes in the array itself, then they
// replace the system's particles.
void ScriptParticleSystem_SetParticles(ParticleSystem* self, ScriptingArrayPtr particles, int size);
// The first min(particle count, length) elements receive the particles; answers that number.
int ScriptParticleSystem_GetParticles(ParticleSystem* self, ScriptingArrayPtr particles);
// The game object raises NullReferenceException (empty message) when null or destroyed.
int ScriptParticleSystem_GetCollisionEvents(ParticleSystem* self, ScriptingObjectPtr gameObject, ScriptingArrayPtr events);
void ScriptParticleSystem_Simulate(ParticleSystem* self, float t, bool restart);
void ScriptParticleSystem_Play(ParticleSystem* self);
void ScriptParticleSystem_Stop(ParticleSystem* self);
void ScriptParticleSystem_Pause(ParticleSystem* self);
void ScriptParticleSystem_Clear(ParticleSystem* self);
bool ScriptParticleSystem_IsAlive(ParticleSystem* self);
void ScriptParticleSystem_Emit(ParticleSystem* self, int count);
void ScriptParticleSystem_EmitParticle(ParticleSystem* self, ParticleSystemParticle* particle);
