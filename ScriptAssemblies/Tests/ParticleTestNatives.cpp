/*
 * Splits a frame of the particle update in two, so a test can act on systems while their jobs run,
 * and reads or sets particle state that scripts do not reach. ParticleTest_EndFrame must follow
 * each ParticleTest_BeginFrame. The readers check for null and for indices out of range and answer
 * 0, false, -1 or null.
 */
#include "ParticleTestNatives.h"

#include "Foundation/Threads/JobScheduler.h"
#include "LegacyParticles/ParticleAnimator.h"
#include "LegacyParticles/ParticleEmitter.h"
#include "LegacyParticles/ParticleRenderer.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/GameManager.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"

namespace
{
// The workers are made on the first frame and kept for later ones; the flag is not reset.
bool gParticleWorkers = false;
} // namespace

void ParticleTest_BeginFrame()
{
    if (!gParticleWorkers)
    {
        CreateJobSchedulerWithWorkers(2);
        gParticleWorkers = true;
    }
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    // A fixed 0.1 s step, whatever the clock says; the other tests keep their own rate.
    const int rate = time->GetCaptureFramerate();
    time->SetCaptureFramerate(10);
    time->Update();
    time->SetCaptureFramerate(rate);
    ParticleSystem::BeginUpdateAll();
}

void ParticleTest_EndFrame()
{
    ParticleSystem::EndUpdateAll();
}

float ParticleTest_StoredRotation(ParticleSystem* system, int index)
{
    // Negative indices must be refused before the cast below, which would turn -1 into 4294967295.
    if (system == nullptr || index < 0 || index >= system->GetParticleCount())
        return 0.0f;
    return system->GetParticlesStorage().rotation[uint32_t(index)];
}

bool ParticleTest_ProceduralVetoed(ParticleSystem* system)
{
    return system != nullptr && system->GetState().proceduralInvalidated;
}

// Clear the flag, make a change, then ask ParticleTest_ProceduralVetoed to learn whether that
// change ruled the closed form out.
void ParticleTest_ClearProceduralVeto(ParticleSystem* system)
{
    if (system != nullptr)
        system->GetState().proceduralInvalidated = false;
}

void ParticleTest_CollideWithWorld(ParticleSystem* system)
{
    if (system == nullptr)
        return;
    CollisionModule& collision = system->GetCollisionModule();
    collision.enabled = true;
    collision.type = kCollisionWorld;
    // Zero is the setting that has every path cast.
    collision.quality = 0;
    collision.collisionMessages = true;
}

ParticleEmitter* ParticleTest_AddEllipsoidEmitter(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return nullptr;
    std::string error;
    // The emitter is added by its native class name. A failed add gives null, which the cast
    // passes on, and the error text is dropped.
    return static_cast<ParticleEmitter*>(AddComponentByName(*gameObject, "EllipsoidParticleEmitter", &error));
}

float ParticleTest_LegacyStoredRotation(ParticleEmitter* emitter, int index)
{
    if (emitter == nullptr || index < 0 || index >= emitter->GetParticleCount())
        return 0.0f;
    return emitter->GetParticles()[uint32_t(index)].rotation;
}

int ParticleTest_AutodestructState(ParticleAnimator* animator)
{
    return animator ? animator->GetAutodestructState() : -1;
}

Mesh* ParticleTest_CachedMesh(ParticleSystemRenderer* renderer, int slot)
{
    // The cache is read for slots 0 to 3 only; another slot gives null, the same answer as a
    // missing renderer.
    return renderer != nullptr && slot >= 0 && slot < 4 ? renderer->GetCachedMesh(slot) : nullptr;
}
