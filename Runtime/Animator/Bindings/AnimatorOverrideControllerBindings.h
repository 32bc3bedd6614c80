#pragma once
// Native side of the override controller's script members. Clip arguments arrive by instance ID
// (0 for null); clip results are wrappers, null where a reference does not resolve.
#include "Mono/ScriptingTypes.h"
#include "ObjectModel/PPtr.h"

#include <string>

class AnimationClip;
class AnimatorOverrideController;

void ScriptAnimatorOverrideController_Create(ScriptingObjectPtr self);
AnimationClip* ScriptAnimatorOverrideController_GetClipByName(AnimatorOverrideController* self, const std::string& name, bool effective);
void ScriptAnimatorOverrideController_SetClipByName(AnimatorOverrideController* self, const std::string& name, PPtr<AnimationClip> clip);
AnimationClip* ScriptAnimatorOverrideController_GetClip(AnimatorOverrideController* self, PPtr<AnimationClip> original, bool effective);
void ScriptAnimatorOverrideController_SetClip(AnimatorOverrideController* self, PPtr<AnimationClip> original, PPtr<AnimationClip> clip);
ScriptingArrayPtr ScriptAnimatorOverrideController_GetOriginalClips(AnimatorOverrideController* self);
ScriptingArrayPtr ScriptAnimatorOverrideController_GetOverrideClips(AnimatorOverrideController* self);
