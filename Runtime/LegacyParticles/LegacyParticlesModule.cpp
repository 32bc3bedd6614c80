/*
 * Registers the legacy particle classes in one pass, the emitter base ahead of the two emitter
 * kinds built on it, then the animator, the world collider and the renderer.
 */
#include "LegacyParticles/LegacyParticlesModule.h"

#include "LegacyParticles/EllipsoidParticleEmitter.h"
#include "LegacyParticles/MeshParticleEmitter.h"
#include "LegacyParticles/ParticleAnimator.h"
#include "LegacyParticles/ParticleEmitter.h"
#include "LegacyParticles/ParticleRenderer.h"
#include "LegacyParticles/WorldParticleCollider.h"

void RegisterLegacyParticlesClasses()
{
    RegisterClass_ParticleEmitter();
    RegisterClass_EllipsoidParticleEmitter();
    RegisterClass_MeshParticleEmitter();
    RegisterClass_ParticleAnimator();
    RegisterClass_WorldParticleCollider();
    RegisterClass_ParticleRenderer();
}
