/*
 * Connects script calls to the override controller: each function forwards to one controller
 * method and converts clips on the way out. Clip references are resolved to objects when returned
 * but passed on unresolved when set. Apart from creation, the functions dereference self directly,
 * so it must not be null.
 */
#include "Animator/Bindings/AnimatorOverrideControllerBindings.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimatorOverrideController.h"

#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"

namespace
{
// Every entry gets its element, resolved or not, so array indices match the list's.
ScriptingArrayPtr ClipArray(const RuntimeAnimatorController::AnimationClips& clips)
{
    ScriptingArrayPtr array = ScriptingArrayNew(ClassIDToScriptingClass(AnimationClip::kClassID), int(clips.size()));
    for (size_t i = 0; i < clips.size(); ++i)
        ScriptingArraySetObjectElement(array, int(i), ObjectToScriptingObject(clips[i].Resolve()));
    return array;
}
} // namespace

// Takes the script object itself, since the engine object is made here.
void ScriptAnimatorOverrideController_Create(ScriptingObjectPtr self)
{
    CreateEngineObjectForWrapper<AnimatorOverrideController>(self);
}

AnimationClip* ScriptAnimatorOverrideController_GetClipByName(AnimatorOverrideController* self, const std::string& name, bool effective)
{
    return self->GetClipByName(name, effective).Resolve();
}

void ScriptAnimatorOverrideController_SetClipByName(AnimatorOverrideController* self, const std::string& name, PPtr<AnimationClip> clip)
{
    self->SetClipByName(name, clip);
}

AnimationClip* ScriptAnimatorOverrideController_GetClip(AnimatorOverrideController* self, PPtr<AnimationClip> original, bool effective)
{
    return self->GetClipForOriginal(original, effective).Resolve();
}

void ScriptAnimatorOverrideController_SetClip(AnimatorOverrideController* self, PPtr<AnimationClip> original, PPtr<AnimationClip> clip)
{
    self->SetClipForOriginal(original, clip);
}

ScriptingArrayPtr ScriptAnimatorOverrideController_GetOriginalClips(AnimatorOverrideController* self)
{
    RuntimeAnimatorController* base = self->GetController();
    // With no controller set, the script receives an array of length 0. The temporary list lives
    // until ClipArray returns.
    return ClipArray(base != nullptr ? base->GetAnimationClips() : RuntimeAnimatorController::AnimationClips());
}

ScriptingArrayPtr ScriptAnimatorOverrideController_GetOverrideClips(AnimatorOverrideController* self)
{
    return ClipArray(self->GetAnimationClipsToRegister());
}
