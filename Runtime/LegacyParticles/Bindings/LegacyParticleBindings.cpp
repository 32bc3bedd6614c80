/*
 * Carries script calls over to the legacy particle components and copies results back as vectors
 * that the caller owns. The emitter functions receive a native pointer and forward to it. The
 * animator and renderer functions receive the managed object and convert it with
 * ScriptingObjectToNativeOrThrow, ending early when that yields null. Setters check the managed
 * array before they touch the component, so a rejected colour array changes nothing.
 */
#include "LegacyParticles/Bindings/LegacyParticleBindings.h"

#include "LegacyParticles/ParticleAnimator.h"
#include "LegacyParticles/ParticleRenderer.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"

#include <cstdint>

std::vector<ScriptParticle> ScriptParticleEmitter_GetParticles(ParticleEmitter* self)
{
    // The vector is sized before the copy, because GetParticles writes straight into its storage.
    // An empty vector may have no storage to point at, so the call is skipped.
    std::vector<ScriptParticle> particles(size_t(self->GetParticleCount()));
    if (!particles.empty())
        self->GetParticles(particles.data(), 0, int(particles.size()));
    return particles;
}

void ScriptParticleEmitter_ClearParticles(ParticleEmitter* self)
{
    self->ClearParticles();
}

void ScriptParticleEmitter_Emit(ParticleEmitter* self, int count)
{
    self->ResetEmitterPos();
    // No time has passed since the reset: the emitter does not move during this emission.
    self->Emit(count, 0.0f);
}

void ScriptParticleEmitter_EmitOne(ParticleEmitter* self, ScriptParticleEmitArgs* args)
{
    self->EmitOne(args->position, args->velocity, args->size, args->energy, ColorRGBAfToColorRGBA32(args->color), args->rotation,
                  args->angularVelocity);
}

void ScriptParticleEmitter_Simulate(ParticleEmitter* self, float deltaTime)
{
    self->UpdateParticleSystem(deltaTime);
}

std::vector<ColorRGBAf> ScriptParticleAnimator_GetColorAnimation(ScriptingObjectPtr self)
{
    ParticleAnimator* animator = ScriptingObjectToNativeOrThrow<ParticleAnimator>(self);
    // The result has five entries even if the conversion gave no animator.
    std::vector<ColorRGBAf> colors(5);
    if (animator != nullptr)
        animator->GetColorAnimation(colors.data());
    return colors;
}

void ScriptParticleAnimator_SetColorAnimation(ScriptingObjectPtr self, ScriptingArrayPtr colors)
{
    if (colors == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    // The loop below reads elements 0 to 4 without a check of its own, so 4 or 6 colours are
    // refused here.
    if (ScriptingArrayLength(colors) != 5)
    {
        RaiseOrbelException(" Array needs to contain exactly 5 Colors for colorAnimation.");
        return;
    }
    ParticleAnimator* animator = ScriptingObjectToNativeOrThrow<ParticleAnimator>(self);
    if (animator == nullptr)
        return;
    ColorRGBAf keys[5];
    for (int i = 0; i < 5; ++i)
        keys[i] = *static_cast<const ColorRGBAf*>(ScriptingArrayElementAddress(colors, i, sizeof(ColorRGBAf)));
    animator->SetColorAnimation(keys);
}

std::vector<Rectf> ScriptParticleRenderer_GetUVTiles(ScriptingObjectPtr self)
{
    ParticleRenderer* renderer = ScriptingObjectToNativeOrThrow<ParticleRenderer>(self);
    if (renderer == nullptr || renderer->GetFrameCount() == 0)
        return {};
    return std::vector<Rectf>(renderer->GetFrames(), renderer->GetFrames() + renderer->GetFrameCount());
}

void ScriptParticleRenderer_SetUVTiles(ScriptingObjectPtr self, ScriptingArrayPtr tiles)
{
    if (tiles == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    ParticleRenderer* renderer = ScriptingObjectToNativeOrThrow<ParticleRenderer>(self);
    if (renderer == nullptr)
        return;
    // The byte size is worked out in 64 bits so the product cannot wrap. With a Rectf of 16 bytes,
    // 268435455 tiles still fit and one more does not.
    const int count = ScriptingArrayLength(tiles);
    // A table whose size in bytes does not fit 32 bits is left empty.
    if (uint64_t(count) * sizeof(Rectf) > UINT32_MAX)
    {
        renderer->SetFrames(nullptr, 0);
        return;
    }
    // The tiles are read as one contiguous block from element 0. An empty array has no such
    // element, so it passes null with a count of 0.
    const Rectf* rects = count > 0 ? static_cast<const Rectf*>(ScriptingArrayElementAddress(tiles, 0, sizeof(Rectf))) : nullptr;
    renderer->SetFrames(rects, count);
}
