/*
 * Gives scripts their AnimationState wrappers and passes their changes on to the native state.
 * Lookups by name, by index and through a queued cross-fade all end in
 * ScriptAnimationStateToScripting, which reuses or makes the state's wrapper. A static object
 * registers the callback that detaches a wrapper. Numeric setters pass their value through
 * CheckScriptAnimationValue first, and the mixing calls refuse a null transform.
 */
#include "Animation/Bindings/AnimationStateBindings.h"

#include "Animation/Animation.h"
#include "Animation/AnimationState.h"
#include "Animation/Bindings/AnimationBindings.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"

namespace
{
// A deleted state's wrapper loses its address; installed with the bindings.
struct AnimationStateWrapperDetachInstaller
{
    AnimationStateWrapperDetachInstaller() { AnimationState::SetWrapperDetach(&ReleaseHandleWrapper); }
} gAnimationStateWrapperDetachInstaller;
} // namespace

ScriptingObjectPtr ScriptAnimationStateToScripting(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    // Without the script class no wrapper can be made, so the result is null, just as for no
    // state.
    ScriptingClassPtr klass = GetScriptingHost().common.Class(kCommonAnimationState);
    if (klass == nullptr)
        return nullptr;
    // The state's first field is its wrapper handle.
    return GetOrCreateHandleWrapper(state, klass);
}

// A lookup that yields no state gives the script null without an exception, unlike
// ScriptAnimation_GetStateAtIndex.
ScriptingObjectPtr ScriptAnimation_GetState(Animation* self, const std::string& name)
{
    return ScriptAnimationStateToScripting(self->GetState(name));
}

ScriptingObjectPtr ScriptAnimation_GetStateAtIndex(Animation* self, int index)
{
    AnimationState* state = self->GetStateAtIndex(index);
    if (state == nullptr)
    {
        RaiseOrbelException("Animation State out of bounds!");
        return nullptr;
    }
    return ScriptAnimationStateToScripting(state);
}

int ScriptAnimation_GetStateCount(Animation* self)
{
    return self->GetStateCount();
}

ScriptingObjectPtr ScriptAnimation_CrossFadeQueued(Animation* self, const std::string& name, float fadeLength, int queue,
                                                   int mode)
{
    // Tested before the call, so a NaN or infinite length queues nothing and the script gets null.
    if (!CheckScriptAnimationValue(fadeLength, "fade length"))
        return nullptr;
    return ScriptAnimationStateToScripting(self->CrossFadeQueued(name, fadeLength, queue, mode));
}

void ScriptAnimationState_SetWeight(AnimationState* self, float weight)
{
    // The check does its own logging; on false the state keeps its old weight. The time and speed
    // setters below work the same way.
    if (CheckScriptAnimationValue(weight, "weight"))
        self->SetWeight(weight);
}

void ScriptAnimationState_SetTime(AnimationState* self, float time)
{
    if (CheckScriptAnimationValue(time, "time"))
        self->SetTime(time);
}

void ScriptAnimationState_SetNormalizedTime(AnimationState* self, float time)
{
    if (CheckScriptAnimationValue(time, "time"))
        self->SetNormalizedTime(time);
}

void ScriptAnimationState_SetSpeed(AnimationState* self, float speed)
{
    if (CheckScriptAnimationValue(speed, "speed"))
        self->SetSpeed(speed);
}

void ScriptAnimationState_SetNormalizedSpeed(AnimationState* self, float speed)
{
    if (CheckScriptAnimationValue(speed, "speed"))
        self->SetNormalizedSpeed(speed);
}

void ScriptAnimationState_AddMixingTransform(AnimationState* self, Transform* mix, bool recursive)
{
    if (mix == nullptr)
    {
        // Raising does not end this function: without the return, the null transform would go on
        // to AddMixingTransform.
        RaiseNullReferenceExceptionEmpty();
        return;
    }
    self->AddMixingTransform(mix, recursive);
}

void ScriptAnimationState_RemoveMixingTransform(AnimationState* self, Transform* mix)
{
    if (mix == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return;
    }
    self->RemoveMixingTransform(mix);
}
