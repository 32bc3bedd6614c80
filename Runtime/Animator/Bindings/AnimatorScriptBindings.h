#pragma once
// Native side of the animator's script members. Failed parameter calls answer 0, false or 0.0
// and, while the animator's logWarnings is set, log the failure's text as a warning (the name,
// or "Hash <id>" for the by-ID forms); the codes without a text stay silent.
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "Mono/ScriptingTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class Animator;

// The script records, laid out as the managed ones: every field four bytes.
struct ScriptAnimatorStateInfo
{
    int32_t nameHash;
    int32_t pathHash;
    float normalizedTime;
    float length;
    int32_t tagHash;
    int32_t loop;
};

struct ScriptAnimatorTransitionInfo
{
    int32_t nameHash;
    int32_t userNameHash;
    float normalizedTime;
};

struct ScriptAnimationInfo
{
    int32_t clipInstanceID;
    float weight;
};

// The CRC-32 of the name: of its units' low bytes when every unit is below 128 (all of them,
// U+0000 included), else of its UTF-8 bytes up to the first zero byte. Empty names give 0.
int ScriptAnimator_StringToHash(ScriptingObjectPtr name);

float ScriptAnimator_GetFloatString(Animator* self, ScriptingObjectPtr name);
float ScriptAnimator_GetFloatID(Animator* self, int id);
void ScriptAnimator_SetFloatString(Animator* self, ScriptingObjectPtr name, float value);
void ScriptAnimator_SetFloatID(Animator* self, int id, float value);
void ScriptAnimator_SetFloatStringDamp(Animator* self, ScriptingObjectPtr name, float value, float dampTime, float deltaTime);
void ScriptAnimator_SetFloatIDDamp(Animator* self, int id, float value, float dampTime, float deltaTime);
bool ScriptAnimator_GetBoolString(Animator* self, ScriptingObjectPtr name);
bool ScriptAnimator_GetBoolID(Animator* self, int id);
void ScriptAnimator_SetBoolString(Animator* self, ScriptingObjectPtr name, bool value);
void ScriptAnimator_SetBoolID(Animator* self, int id, bool value);
int ScriptAnimator_GetIntegerString(Animator* self, ScriptingObjectPtr name);
int ScriptAnimator_GetIntegerID(Animator* self, int id);
void ScriptAnimator_SetIntegerString(Animator* self, ScriptingObjectPtr name, int value);
void ScriptAnimator_SetIntegerID(Animator* self, int id, int value);
void ScriptAnimator_SetTriggerString(Animator* self, ScriptingObjectPtr name);
void ScriptAnimator_SetTriggerID(Animator* self, int id);
void ScriptAnimator_ResetTriggerString(Animator* self, ScriptingObjectPtr name);
void ScriptAnimator_ResetTriggerID(Animator* self, int id);
bool ScriptAnimator_IsParameterControlledByCurveString(Animator* self, ScriptingObjectPtr name);
bool ScriptAnimator_IsParameterControlledByCurveID(Animator* self, int id);

std::string ScriptAnimator_GetLayerName(Animator* self, int layer);
float ScriptAnimator_GetLayerWeight(Animator* self, int layer);
void ScriptAnimator_SetLayerWeight(Animator* self, int layer, float weight);

// Zero-filled records when the layer or the state is not there.
ScriptAnimatorStateInfo ScriptAnimator_GetCurrentAnimatorStateInfo(Animator* self, int layer);
ScriptAnimatorStateInfo ScriptAnimator_GetNextAnimatorStateInfo(Animator* self, int layer);
ScriptAnimatorTransitionInfo ScriptAnimator_GetAnimatorTransitionInfo(Animator* self, int layer);
// A clip that is gone gives instance ID 0; an invalid layer (or no next state) no entries.
std::vector<ScriptAnimationInfo> ScriptAnimator_GetCurrentAnimationClipState(Animator* self, int layer);
std::vector<ScriptAnimationInfo> ScriptAnimator_GetNextAnimationClipState(Animator* self, int layer);
bool ScriptAnimator_IsInTransition(Animator* self, int layer);

void ScriptAnimator_Play(Animator* self, int stateNameHash, int layer, float normalizedTime);
void ScriptAnimator_CrossFade(Animator* self, int stateNameHash, float transitionDuration, int layer, float normalizedTime);
void ScriptAnimator_Update(Animator* self, float deltaTime);
void ScriptAnimator_Rebind(Animator* self);

class AnimationClip;
AnimationClip* ScriptAnimationInfo_ClipInstanceToScriptingObject(int instanceID);
class Transform;
bool ScriptAnimator_IsControlled(ScriptingObjectPtr self, Transform* transform);

// Human avatars: IK goals, look-at and target matching. Goals go to the runtime as given
// (negative ones too, so that they are refused as out of range).
struct MatchTargetWeightMask;
Vector3f ScriptAnimator_GetIKPosition(Animator* self, int goal);
void ScriptAnimator_SetIKPosition(Animator* self, int goal, Vector3f* position);
Quaternionf ScriptAnimator_GetIKRotation(Animator* self, int goal);
void ScriptAnimator_SetIKRotation(Animator* self, int goal, Quaternionf* rotation);
float ScriptAnimator_GetIKPositionWeight(Animator* self, int goal);
void ScriptAnimator_SetIKPositionWeight(Animator* self, int goal, float weight);
float ScriptAnimator_GetIKRotationWeight(Animator* self, int goal);
void ScriptAnimator_SetIKRotationWeight(Animator* self, int goal, float weight);
void ScriptAnimator_SetLookAtPosition(Animator* self, Vector3f* position);
void ScriptAnimator_SetLookAtWeight(Animator* self, float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight);
void ScriptAnimator_MatchTarget(Animator* self, Vector3f* position, Quaternionf* rotation, int target, MatchTargetWeightMask* mask,
                                float startNormalizedTime, float targetNormalizedTime);
void ScriptAnimator_InterruptMatchTarget(Animator* self, bool completeMatch);
void ScriptAnimator_SetTarget(Animator* self, int target, float targetNormalizedTime);
bool ScriptAnimator_IsBoneTransform(Animator* self, Transform* transform);
Transform* ScriptAnimator_GetBoneTransform(Animator* self, int humanBone);

// The recorder.
void ScriptAnimator_StartPlayback(Animator* self);
void ScriptAnimator_StopPlayback(Animator* self);
void ScriptAnimator_StartRecording(Animator* self, int frameCount);
void ScriptAnimator_StopRecording(Animator* self);
std::string ScriptAnimator_GetStats(Animator* self);

// Flattening and restoring a character's hierarchy. A null game object raises
// NullReferenceException with an empty message.
class GameObject;
void ScriptAnimatorUtility_OptimizeTransformHierarchy(GameObject* gameObject, const std::vector<std::string>& exposedTransforms);
void ScriptAnimatorUtility_DeoptimizeTransformHierarchy(GameObject* gameObject);
