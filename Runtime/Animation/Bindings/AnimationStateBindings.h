#pragma once
// Native side of OrbelEngine.AnimationState: one wrapper per native state, made on first request
// and kept while the state lives; deleting the state zeroes the wrapper's address, after which
// the wrapper equals null and its calls raise "GetRef". Times, speeds and weights that are not
// finite numbers are logged and ignored.
#include "Mono/ScriptingTypes.h"

#include <string>

class Animation;
class AnimationState;
class Transform;

// The state's wrapper, or null for no state.
ScriptingObjectPtr ScriptAnimationStateToScripting(AnimationState* state);


ScriptingObjectPtr ScriptAnimation_GetState(Animation* self, const std::string& name);
// Raises "Animation State out of bounds!" for an index outside the states.
ScriptingObjectPtr ScriptAnimation_GetStateAtIndex(Animation* self, int index);
int ScriptAnimation_GetStateCount(Animation* self);
ScriptingObjectPtr ScriptAnimation_CrossFadeQueued(Animation* self, const std::string& name, float fadeLength, int queue,
                                                   int mode);

void ScriptAnimationState_SetWeight(AnimationState* self, float weight);
void ScriptAnimationState_SetTime(AnimationState* self, float time);
void ScriptAnimationState_SetNormalizedTime(AnimationState* self, float time);
void ScriptAnimationState_SetSpeed(AnimationState* self, float speed);
void ScriptAnimationState_SetNormalizedSpeed(AnimationState* self, float speed);
// A null or destroyed transform raises NullReferenceException with an empty message.
void ScriptAnimationState_AddMixingTransform(AnimationState* self, Transform* mix, bool recursive);
void ScriptAnimationState_RemoveMixingTransform(AnimationState* self, Transform* mix);
