/*
 * Forwards script calls to the Animation component passed as self, which each function uses
 * without a null test. Most pass their arguments straight through; those that take a weight or
 * fade length first put it through CheckScriptAnimationValue, so a value that is not finite never
 * reaches the component's blending calls.
 */
#include "Animation/Bindings/AnimationBindings.h"

#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"

#include "Foundation/Logging/LogAssert.h"

#include <cmath>

// Returns false for NaN and both infinities after logging an error that names the value by `what`.
// Negative and zero values pass, so range rules are left to the callee.
bool CheckScriptAnimationValue(float value, const char* what)
{
    if (std::isfinite(value))
        return true;
    ErrorStringMsg("The animation %s must be a finite number; the call is ignored.", what);
    return false;
}

void ScriptAnimation_Stop(Animation* self)
{
    self->Stop();
}

void ScriptAnimation_StopByName(Animation* self, const std::string& name)
{
    self->Stop(name);
}

void ScriptAnimation_Rewind(Animation* self)
{
    self->Rewind();
}

void ScriptAnimation_RewindByName(Animation* self, const std::string& name)
{
    self->Rewind(name);
}

void ScriptAnimation_Sample(Animation* self)
{
    self->Sample();
}

bool ScriptAnimation_IsPlaying(Animation* self, const std::string& name)
{
    return self->IsPlaying(name);
}

bool ScriptAnimation_PlayDefaultAnimation(Animation* self, int mode)
{
    return self->PlayDefaultAnimation(mode);
}

bool ScriptAnimation_Play(Animation* self, const std::string& name, int mode)
{
    return self->Play(name, mode);
}

void ScriptAnimation_CrossFade(Animation* self, const std::string& name, float fadeLength, int mode)
{
    // A rejected length drops the whole call, so the animation is not started without a fade
    // instead.
    if (CheckScriptAnimationValue(fadeLength, "fade length"))
        self->CrossFade(name, fadeLength, mode);
}

void ScriptAnimation_Blend(Animation* self, const std::string& name, float targetWeight, float fadeLength)
{
    // The weight is checked first and the test stops there on failure, so two bad values log one
    // error.
    if (CheckScriptAnimationValue(targetWeight, "weight") && CheckScriptAnimationValue(fadeLength, "fade length"))
        self->Blend(name, targetWeight, fadeLength);
}

void ScriptAnimation_SyncLayer(Animation* self, int layer)
{
    self->SyncLayer(layer);
}

int ScriptAnimation_GetClipCount(Animation* self)
{
    return self->GetClipCount();
}

void ScriptAnimation_AddClip(Animation* self, AnimationClip* clip, const std::string& name, int firstFrame, int lastFrame,
                             bool addLoopFrame)
{
    self->AddClip(clip, name, firstFrame, lastFrame, addLoopFrame);
}

void ScriptAnimation_RemoveClip(Animation* self, AnimationClip* clip)
{
    self->RemoveClip(clip);
}

void ScriptAnimation_RemoveClipByName(Animation* self, const std::string& name)
{
    self->RemoveClip(name);
}
