/*
 * Registers both particle classes, the system first and its renderer second.
 */
#include "Particles/ParticlesModule.h"

#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"

void RegisterParticlesClasses()
{
    RegisterClass_ParticleSystem();
    RegisterClass_ParticleSystemRenderer();
}
