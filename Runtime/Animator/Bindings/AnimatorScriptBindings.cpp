/*
 * Forwards script calls to a native animator, turning managed names into CRC hashes and signed
 * script IDs into unsigned ones. The by-name and by-ID forms of a parameter call end at the same
 * Animator method, and the code it returns goes through ReportByName or ReportByID, which build a
 * message just when the call failed. State, transition and clip queries are copied into the flat
 * script records. Functions that take an Animator use it without a null check, so the caller must
 * pass a live one. No state is kept here between calls.
 */
#include "Animator/Bindings/AnimatorScriptBindings.h"

#include "Animation/AnimationClip.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorUtility.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Crc32.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <mono/metadata/object.h>

#include <cstring>

namespace
{
// The CRC of the name's UTF-16 units' low bytes when every unit is below 128 (U+0000 among
// them), read where they lie; else of its UTF-8 form up to the first zero byte.
uint32_t HashName(ScriptingObjectPtr name)
{
    // This test must precede the mono calls, which read the string object. An empty name also
    // hashes to 0, so callers cannot tell null and empty apart by the hash.
    if (name == nullptr)
        return 0;
    MonoString* text = reinterpret_cast<MonoString*>(name);
    const int length = mono_string_length(text);
    const mono_unichar2* units = mono_string_chars(text);
    // One unit of 128 or more sends the whole name down the UTF-8 path, because narrowing it would
    // give other bytes: U+00E9 narrows to E9 but is C3 A9 in UTF-8.
    for (int i = 0; i < length; ++i)
        if (units[i] >= 128)
        {
            const std::string utf8 = ScriptingStringToStdString(text);
            // The length comes from strlen, not size(), so "a", U+0000, "é" hashes as "a" alone,
            // while "a", U+0000, "b" takes the path below and hashes all three bytes.
            return Crc32End(Crc32Update(Crc32Begin(), utf8.c_str(), std::strlen(utf8.c_str())));
        }
    uint32_t crc = Crc32Begin();
    // Units are narrowed through a fixed stack buffer, so hashing a plain ASCII name needs no heap
    // allocation whatever its length.
    uint8_t bytes[64];
    // The running CRC is carried from chunk to chunk, so the result equals one pass over the whole
    // name. A name of 150 units is fed as 64, 64 and 22 bytes.
    for (int start = 0; start < length; start += int(sizeof(bytes)))
    {
        const int count = length - start < int(sizeof(bytes)) ? length - start : int(sizeof(bytes));
        for (int i = 0; i < count; ++i)
            bytes[i] = uint8_t(units[start + i]);
        crc = Crc32Update(crc, bytes, size_t(count));
    }
    return Crc32End(crc);
}

// Used when a failure text is needed, so a successful call by name does not pay for this
// conversion.
std::string NameText(ScriptingObjectPtr name)
{
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(name));
}

// The text is already built when logWarnings is read, so muting the log saves the output but not
// the formatting. The instance ID ties the warning to its animator.
void Report(const Animator& animator, int code, const std::string& text)
{
    if (code != kParameterOK && animator.GetLogWarnings() && !text.empty())
        WarningStringObject(text.c_str(), animator.GetInstanceID());
}

// The code is tested before the text is built, which keeps the success path cheap. It is returned
// unchanged, so a caller can report and still branch on it.
int ReportByName(const Animator& animator, int code, ScriptingObjectPtr name)
{
    if (code != kParameterOK)
        Report(animator, code, Animator::ParameterErrorText(code, NameText(name)));
    return code;
}

// No name is known here, so the text is made from the hash. The cast keeps the bits: an ID of -1
// is looked up and reported as 4294967295.
int ReportByID(const Animator& animator, int code, int id)
{
    if (code != kParameterOK)
        Report(animator, code, Animator::ParameterErrorTextByHash(code, uint32_t(id)));
    return code;
}

// The initialiser is positional, so its order must follow the fields of ScriptAnimatorStateInfo; a
// swap of two hashes would compile unnoticed. The loop flag is widened to fill its four-byte
// field.
ScriptAnimatorStateInfo ToScript(const AnimatorStateInfo& info)
{
    return {info.nameHash, info.pathHash, info.normalizedTime, info.length, info.tagHash, info.loop ? 1 : 0};
}

// Serves both clip queries: current picks the current state, otherwise the next one. A refused
// query gives an empty vector, not an error.
std::vector<ScriptAnimationInfo> ClipStates(const Animator& animator, int layer, bool current)
{
    std::vector<AnimatorClipWeight> clips;
    std::vector<ScriptAnimationInfo> result;
    if (!animator.GetAnimationClipState(layer, current, clips))
        return result;
    result.reserve(clips.size());
    // An entry whose clip is null keeps its place and weight, so the result has as many entries as
    // the animator supplied.
    for (const AnimatorClipWeight& each : clips)
        result.push_back({each.clip != nullptr ? each.clip->GetInstanceID() : 0, each.weight});
    return result;
}
} // namespace

// Hashes above 0x7FFFFFFF reach script as negative numbers. The by-ID calls cast back to uint32_t,
// so 0xFFFFFFFE travels as -2 and arrives as 0xFFFFFFFE again.
int ScriptAnimator_StringToHash(ScriptingObjectPtr name)
{
    return int(HashName(name));
}

// The getter is an argument of ReportByName, so it has finished, and value is set, before any
// reporting starts. The initial 0.0 is what script sees if the getter fails without writing.
float ScriptAnimator_GetFloatString(Animator* self, ScriptingObjectPtr name)
{
    float value = 0.0f;
    ReportByName(*self, self->GetFloat(HashName(name), value), name);
    return value;
}

// Skips the string hashing of the by-name form; the ID must be a value such as
// ScriptAnimator_StringToHash returns.
float ScriptAnimator_GetFloatID(Animator* self, int id)
{
    float value = 0.0f;
    ReportByID(*self, self->GetFloat(uint32_t(id), value), id);
    return value;
}

// Script gets no return value, so a failed set shows up in the log alone, and just while warnings
// are on.
void ScriptAnimator_SetFloatString(Animator* self, ScriptingObjectPtr name, float value)
{
    ReportByName(*self, self->SetFloat(HashName(name), value), name);
}

void ScriptAnimator_SetFloatID(Animator* self, int id, float value)
{
    ReportByID(*self, self->SetFloat(uint32_t(id), value), id);
}

// No smoothing state is held here: target value, damp time and delta time go to the animator as
// given, and its code is reported as for a plain set.
void ScriptAnimator_SetFloatStringDamp(Animator* self, ScriptingObjectPtr name, float value, float dampTime, float deltaTime)
{
    ReportByName(*self, self->SetFloatDamp(HashName(name), value, dampTime, deltaTime), name);
}

void ScriptAnimator_SetFloatIDDamp(Animator* self, int id, float value, float dampTime, float deltaTime)
{
    ReportByID(*self, self->SetFloatDamp(uint32_t(id), value, dampTime, deltaTime), id);
}

// A failed read and a parameter that is really false look the same to script; the warning is the
// only difference.
bool ScriptAnimator_GetBoolString(Animator* self, ScriptingObjectPtr name)
{
    bool value = false;
    ReportByName(*self, self->GetBool(HashName(name), value), name);
    return value;
}

bool ScriptAnimator_GetBoolID(Animator* self, int id)
{
    bool value = false;
    ReportByID(*self, self->GetBool(uint32_t(id), value), id);
    return value;
}

void ScriptAnimator_SetBoolString(Animator* self, ScriptingObjectPtr name, bool value)
{
    ReportByName(*self, self->SetBool(HashName(name), value), name);
}

void ScriptAnimator_SetBoolID(Animator* self, int id, bool value)
{
    ReportByID(*self, self->SetBool(uint32_t(id), value), id);
}

// As with the float getter, 0 stands both for a failed read and for a stored zero.
int ScriptAnimator_GetIntegerString(Animator* self, ScriptingObjectPtr name)
{
    int32_t value = 0;
    ReportByName(*self, self->GetInteger(HashName(name), value), name);
    return value;
}

int ScriptAnimator_GetIntegerID(Animator* self, int id)
{
    int32_t value = 0;
    ReportByID(*self, self->GetInteger(uint32_t(id), value), id);
    return value;
}

void ScriptAnimator_SetIntegerString(Animator* self, ScriptingObjectPtr name, int value)
{
    ReportByName(*self, self->SetInteger(HashName(name), value), name);
}

void ScriptAnimator_SetIntegerID(Animator* self, int id, int value)
{
    ReportByID(*self, self->SetInteger(uint32_t(id), value), id);
}

// A trigger takes no value, so the hash is the whole request; setting and resetting report
// failures the same way.
void ScriptAnimator_SetTriggerString(Animator* self, ScriptingObjectPtr name)
{
    ReportByName(*self, self->SetTrigger(HashName(name)), name);
}

void ScriptAnimator_SetTriggerID(Animator* self, int id)
{
    ReportByID(*self, self->SetTrigger(uint32_t(id)), id);
}

void ScriptAnimator_ResetTriggerString(Animator* self, ScriptingObjectPtr name)
{
    ReportByName(*self, self->ResetTrigger(HashName(name)), name);
}

void ScriptAnimator_ResetTriggerID(Animator* self, int id)
{
    ReportByID(*self, self->ResetTrigger(uint32_t(id)), id);
}

// A curve-driven parameter answers true without a report.
bool ScriptAnimator_IsParameterControlledByCurveString(Animator* self, ScriptingObjectPtr name)
{
    // The returned code is itself the answer here, so it has to be kept for the comparison before
    // any reporting.
    const int code = self->IsParameterControlledByCurve(HashName(name));
    // The curve code must be caught first, since ReportByName would treat it as a failure and
    // could warn. For other codes the comma expression reports, drops the code and yields false,
    // so kParameterOK also answers false.
    return code == kParameterIsControlledByCurve || (ReportByName(*self, code, name), false);
}

bool ScriptAnimator_IsParameterControlledByCurveID(Animator* self, int id)
{
    const int code = self->IsParameterControlledByCurve(uint32_t(id));
    return code == kParameterIsControlledByCurve || (ReportByID(*self, code, id), false);
}

std::string ScriptAnimator_GetLayerName(Animator* self, int layer)
{
    return self->GetLayerName(layer);
}

float ScriptAnimator_GetLayerWeight(Animator* self, int layer)
{
    return self->GetLayerWeight(layer);
}

void ScriptAnimator_SetLayerWeight(Animator* self, int layer, float weight)
{
    self->SetLayerWeight(layer, weight);
}

// The outcome of the query is not tested: for a missing layer or state, info is still converted
// and comes out zero-filled. The true argument selects the current state.
ScriptAnimatorStateInfo ScriptAnimator_GetCurrentAnimatorStateInfo(Animator* self, int layer)
{
    AnimatorStateInfo info;
    self->GetAnimatorStateInfo(layer, true, info);
    return ToScript(info);
}

// Differs from the current-state form in the false argument alone, which selects the state being
// entered.
ScriptAnimatorStateInfo ScriptAnimator_GetNextAnimatorStateInfo(Animator* self, int layer)
{
    AnimatorStateInfo info;
    self->GetAnimatorStateInfo(layer, false, info);
    return ToScript(info);
}

ScriptAnimatorTransitionInfo ScriptAnimator_GetAnimatorTransitionInfo(Animator* self, int layer)
{
    AnimatorTransitionInfo info;
    self->GetAnimatorTransitionInfo(layer, info);
    return {info.nameHash, info.userNameHash, info.normalizedTime};
}

std::vector<ScriptAnimationInfo> ScriptAnimator_GetCurrentAnimationClipState(Animator* self, int layer)
{
    return ClipStates(*self, layer, true);
}

std::vector<ScriptAnimationInfo> ScriptAnimator_GetNextAnimationClipState(Animator* self, int layer)
{
    return ClipStates(*self, layer, false);
}

bool ScriptAnimator_IsInTransition(Animator* self, int layer)
{
    return self->IsInTransition(layer);
}

// The cast undoes the signed form in which script holds hashes, so a negative stateNameHash is a
// normal input.
void ScriptAnimator_Play(Animator* self, int stateNameHash, int layer, float normalizedTime)
{
    self->Play(uint32_t(stateNameHash), layer, normalizedTime);
}

void ScriptAnimator_CrossFade(Animator* self, int stateNameHash, float transitionDuration, int layer, float normalizedTime)
{
    self->CrossFade(uint32_t(stateNameHash), transitionDuration, layer, normalizedTime);
}

void ScriptAnimator_Update(Animator* self, float deltaTime)
{
    self->Update(deltaTime);
}

void ScriptAnimator_Rebind(Animator* self)
{
    self->Rebind();
}

// Script records hold the ID that ClipStates stored, not a pointer, so the clip is looked up at
// the moment of this call and may by then resolve to null.
AnimationClip* ScriptAnimationInfo_ClipInstanceToScriptingObject(int instanceID)
{
    return PPtr<AnimationClip>(instanceID).Resolve();
}

bool ScriptAnimator_IsControlled(ScriptingObjectPtr, Transform*)
{
    return false;
}

// The cast turns a goal of -1 into 4294967295, so a single upper-bound comparison is enough to
// refuse negative goals.
Vector3f ScriptAnimator_GetIKPosition(Animator* self, int goal)
{
    return self->GetIKPosition(uint32_t(goal));
}

// The vector arrives by pointer and is dereferenced at once, so it must not be null. The same
// holds for the rotation and look-at setters below.
void ScriptAnimator_SetIKPosition(Animator* self, int goal, Vector3f* position)
{
    self->SetIKPosition(uint32_t(goal), *position);
}

Quaternionf ScriptAnimator_GetIKRotation(Animator* self, int goal)
{
    return self->GetIKRotation(uint32_t(goal));
}

void ScriptAnimator_SetIKRotation(Animator* self, int goal, Quaternionf* rotation)
{
    self->SetIKRotation(uint32_t(goal), *rotation);
}

float ScriptAnimator_GetIKPositionWeight(Animator* self, int goal)
{
    return self->GetIKPositionWeight(uint32_t(goal));
}

void ScriptAnimator_SetIKPositionWeight(Animator* self, int goal, float weight)
{
    self->SetIKPositionWeight(uint32_t(goal), weight);
}

float ScriptAnimator_GetIKRotationWeight(Animator* self, int goal)
{
    return self->GetIKRotationWeight(uint32_t(goal));
}

void ScriptAnimator_SetIKRotationWeight(Animator* self, int goal, float weight)
{
    self->SetIKRotationWeight(uint32_t(goal), weight);
}

void ScriptAnimator_SetLookAtPosition(Animator* self, Vector3f* position)
{
    self->SetLookAtPosition(*position);
}

void ScriptAnimator_SetLookAtWeight(Animator* self, float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight)
{
    self->SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, clampWeight);
}

// Position, rotation and mask must all be non-null. Unlike the IK goals, target stays signed on
// its way to the animator.
void ScriptAnimator_MatchTarget(Animator* self, Vector3f* position, Quaternionf* rotation, int target, MatchTargetWeightMask* mask,
                                float startNormalizedTime, float targetNormalizedTime)
{
    self->MatchTarget(*position, *rotation, target, *mask, startNormalizedTime, targetNormalizedTime);
}

void ScriptAnimator_InterruptMatchTarget(Animator* self, bool completeMatch)
{
    self->InterruptMatchTarget(completeMatch);
}

void ScriptAnimator_SetTarget(Animator* self, int target, float targetNormalizedTime)
{
    self->SetTarget(target, targetNormalizedTime);
}

// The animator's method takes a reference, so the null test has to come first; a null transform is
// simply no bone.
bool ScriptAnimator_IsBoneTransform(Animator* self, Transform* transform)
{
    return transform != nullptr && self->IsBoneTransform(*transform);
}

Transform* ScriptAnimator_GetBoneTransform(Animator* self, int humanBone)
{
    return self->GetBoneTransform(humanBone);
}

void ScriptAnimator_StartPlayback(Animator* self)
{
    self->StartPlayback();
}

void ScriptAnimator_StopPlayback(Animator* self)
{
    self->StopPlayback();
}

void ScriptAnimator_StartRecording(Animator* self, int frameCount)
{
    self->StartRecording(frameCount);
}

void ScriptAnimator_StopRecording(Animator* self)
{
    self->StopRecording();
}

std::string ScriptAnimator_GetStats(Animator* self)
{
    return self->GetStats();
}

// The list is handed on as a pointer and a count, so an empty one arrives with count 0 and its
// pointer must not be read.
void ScriptAnimatorUtility_OptimizeTransformHierarchy(GameObject* gameObject, const std::vector<std::string>& exposedTransforms)
{
    if (gameObject == nullptr)
        return RaiseNullReferenceExceptionEmpty();
    OptimizeTransformHierarchy(*gameObject, exposedTransforms.data(), int(exposedTransforms.size()));
}

// The return after raising keeps the null object from being dereferenced below.
void ScriptAnimatorUtility_DeoptimizeTransformHierarchy(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return RaiseNullReferenceExceptionEmpty();
    DeoptimizeTransformHierarchy(*gameObject);
}
