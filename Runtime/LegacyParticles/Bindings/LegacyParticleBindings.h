#pragma once
// Native side of the legacy particle members of scripts that need more than a field access:
// OrbelEngine.ParticleEmitter, ParticleAnimator and ParticleRenderer.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector3.h"
#include "LegacyParticles/ParticleEmitter.h"
#include "Mono/ScriptingTypes.h"

#include <vector>

class ParticleAnimator;
class ParticleRenderer;

// The values of one particle a script emits (the managed ParticleEmitArgs): angles in degrees.
struct ScriptParticleEmitArgs
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float energy;
    ColorRGBAf color;
    float rotation;
    float angularVelocity;
};

// The live particles, angles in degrees and colours as floats.
std::vector<ScriptParticle> ScriptParticleEmitter_GetParticles(ParticleEmitter* self);
void ScriptParticleEmitter_ClearParticles(ParticleEmitter* self);
// From the emitter's current place (its position reset first); nothing for a count of 0 or below.
void ScriptParticleEmitter_Emit(ParticleEmitter* self, int count);
// One particle, its colour rounded to bytes; nothing when the emitter is full.
void ScriptParticleEmitter_EmitOne(ParticleEmitter* self, ScriptParticleEmitArgs* args);
void ScriptParticleEmitter_Simulate(ParticleEmitter* self, float deltaTime);

// The five colour keys.
std::vector<ColorRGBAf> ScriptParticleAnimator_GetColorAnimation(ScriptingObjectPtr self);
// NullReferenceException "(null)" for a null array and OrbelException for one that does not hold
// exactly five colours, before the animator is converted.
void ScriptParticleAnimator_SetColorAnimation(ScriptingObjectPtr self, ScriptingArrayPtr colors);

// A copy of the tile table (empty without one).
std::vector<Rectf> ScriptParticleRenderer_GetUVTiles(ScriptingObjectPtr self);
// NullReferenceException "(null)" for a null array before the renderer is converted; then the
// table becomes a copy of the rectangles (empty when it cannot be allocated).
void ScriptParticleRenderer_SetUVTiles(ScriptingObjectPtr self, ScriptingArrayPtr tiles);
