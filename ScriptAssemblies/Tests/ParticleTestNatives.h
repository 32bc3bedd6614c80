#pragma once
// What the C# particle tests cannot set up or read through the script API: one frame of the
// particle update left running on the workers, the stored form of particles, the legacy emitter
// kinds (no script class of their own), an animator's autodestruct state and a renderer's mesh
// cache.
#include "Mono/ScriptingTypes.h"

class GameObject;
class Mesh;
class ParticleAnimator;
class ParticleEmitter;
class ParticleSystem;
class ParticleSystemRenderer;

// Starts one 0.1 s frame of the particle update: the systems' jobs are running on two workers
// when it returns.
void ParticleTest_BeginFrame();
// Ends the frame BeginFrame started (waits, delivers collision events).
void ParticleTest_EndFrame();
// The stored rotation of particle i in radians (0 past the particles).
float ParticleTest_StoredRotation(ParticleSystem* system, int index);
// Whether the closed-form update has been ruled out since the last clear.
bool ParticleTest_ProceduralVetoed(ParticleSystem* system);
void ParticleTest_ClearProceduralVeto(ParticleSystem* system);
// Makes the system's particles collide with the physics world (every path cast, hits kept for
// scripts and messages).
void ParticleTest_CollideWithWorld(ParticleSystem* system);
// An ellipsoid emitter on the game object.
ParticleEmitter* ParticleTest_AddEllipsoidEmitter(GameObject* gameObject);
// The stored rotation of legacy particle i in radians (0 past the particles).
float ParticleTest_LegacyStoredRotation(ParticleEmitter* emitter, int index);
int ParticleTest_AutodestructState(ParticleAnimator* animator);
// The mesh the renderer cached for the slot.
Mesh* ParticleTest_CachedMesh(ParticleSystemRenderer* renderer, int slot);
