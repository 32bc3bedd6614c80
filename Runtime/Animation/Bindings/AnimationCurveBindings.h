/*
 * Declares the functions behind the script-side curve, clip and sampling calls. The type of self
 * shows who finds the native object: functions taking ScriptingObjectPtr look it up themselves and
 * may raise, while those taking an AnimationCurve or AnimationClip use the pointer without testing
 * it. Init has to come before the other curve calls on a wrapper, and Cleanup ends its use.
 */
#pragma once
// Native side of OrbelEngine.AnimationCurve, OrbelEngine.AnimationClip's run-time calls and
// GameObject.SampleAnimation. A script's curve owns one native float curve (its first field);
// calls on a curve without one raise "GetRef", bad key indices IndexOutOfRangeException naming
// the method.
#include "Foundation/Animation/AnimationCurve.h"
#include "Foundation/Math/AABB.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"

#include <string>
#include <vector>

class AnimationClip;
class GameObject;

void ScriptAnimationCurve_Init(ScriptingObjectPtr self, const dynamic_array<Keyframe>& keys);
void ScriptAnimationCurve_Cleanup(ScriptingObjectPtr self);
float ScriptAnimationCurve_Evaluate(AnimationCurve* self, float time);
int ScriptAnimationCurve_AddKey(AnimationCurve* self, float time, float value);
int ScriptAnimationCurve_AddKeyRaw(AnimationCurve* self, Keyframe* key);
int ScriptAnimationCurve_MoveKey(ScriptingObjectPtr self, int index, Keyframe* key);
void ScriptAnimationCurve_RemoveKey(ScriptingObjectPtr self, int index);
void ScriptAnimationCurve_SetKeys(ScriptingObjectPtr self, const dynamic_array<Keyframe>& keys);
// After a raise the result is a default Keyframe, which its value alone does not tell apart from a
// real key.
Keyframe ScriptAnimationCurve_GetKey(ScriptingObjectPtr self, int index);
std::vector<Keyframe> ScriptAnimationCurve_GetKeys(AnimationCurve* self);
void ScriptAnimationCurve_SmoothTangents(ScriptingObjectPtr self, int index, float weight);

void ScriptAnimationClip_Create(ScriptingObjectPtr self);
void ScriptAnimationClip_SetCurve(ScriptingObjectPtr self, const std::string& path, ScriptingObjectPtr type,
                                  const std::string& property, ScriptingObjectPtr curve);
void ScriptAnimationClip_EnsureQuaternionContinuity(AnimationClip* self);
void ScriptAnimationClip_ClearCurves(AnimationClip* self);
void ScriptAnimationClip_AddEvent(ScriptingObjectPtr self, ScriptingObjectPtr event);

// The clip arrives as a native pointer but is tested here: null raises a NullReferenceException.
void ScriptGameObject_SampleAnimation(ScriptingObjectPtr self, AnimationClip* clip, float time);
