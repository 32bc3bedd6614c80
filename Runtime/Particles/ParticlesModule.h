#pragma once

// Enters the particle system and its renderer into the class registry.
void RegisterParticlesClasses();
