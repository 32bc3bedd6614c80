#pragma once

// Keeps every playing animator in one of two lists (animate-physics animators and all others)
// and steps and writes them from the player loop: a step and a write pass inside each fixed
// step for the first list, and once per frame for the second. Each pass gives every animator
// one job on the job scheduler; whatever touches other engine objects stays on the main thread.
#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>

class Animator;

class AnimatorManager
{
public:
    static void Create();
    static void Destroy();

    // Only an enabled animator on an active game object with a controller is listed.
    void AddAnimator(Animator& animator);
    // The last entry takes the freed slot, so the lists stay dense.
    void RemoveAnimator(Animator& animator);

    virtual ~AnimatorManager() = default;
    virtual void FixedUpdateStep();
    virtual void FixedUpdateWrite();
    virtual void UpdateStep();
    virtual void UpdateWrite();

    const dynamic_array<Animator*>& GetNormalList() const { return m_Normal; }
    const dynamic_array<Animator*>& GetPhysicsList() const { return m_Physics; }

private:
    dynamic_array<Animator*> m_Normal;
    dynamic_array<Animator*> m_Physics;
};

AnimatorManager* GetAnimatorManager();

// True when the frame has time to step: a positive delta, or time scale 0 with real time passing.
bool AnimatorManagerHasFrameTime(float deltaTime, float timeScale, float realDeltaTime);

// The core of every pass. Unscaled-time animators (update mode 2) take the unscaled time step.
void UpdateAnimators(Animator* const* animators, uint32_t count, float timeStep, bool doStep, bool doWrite, float unscaledTimeStep);
