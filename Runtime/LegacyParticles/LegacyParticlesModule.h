#pragma once

// Enters the legacy particle components (the emitter base and its two kinds, the animator, the
// world collider and the renderer) into the class registry.
void RegisterLegacyParticlesClasses();
