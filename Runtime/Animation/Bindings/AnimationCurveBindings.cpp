/*
 * Carries script calls on animation curves, clips and clip sampling through to the native objects
 * behind them. A script curve keeps the address of one native curve, stored by
 * ScriptAnimationCurve_Init and released by ScriptAnimationCurve_Cleanup, and the calls in between
 * read or edit that curve. Calls given the wrapper look the curve up with CurveOrThrow or
 * CurveWithKeyOrThrow; calls given an AnimationCurve pointer use it directly. Edits that need
 * smoothing or time checks go on to the CurveEditing functions. Raising an exception does not
 * leave the C++ function, so failure paths must still return on their own.
 */
#include "Animation/Bindings/AnimationCurveBindings.h"

#include "Animation/AnimationClip.h"
#include "Animation/Bindings/AnimationEventBindings.h"
#include "Animation/CurveEditing.h"
#include "Animation/SampleAnimation.h"

#include "Foundation/Logging/LogAssert.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingMainThreadQueue.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"

#include <algorithm>

namespace
{
// A null wrapper and a wrapper whose curve is gone, as after ScriptAnimationCurve_Cleanup, end the
// same way: the exception is raised and null is returned.
AnimationCurve* CurveOrThrow(ScriptingObjectPtr self)
{
    AnimationCurve* curve = self ? ScriptingObjectGetNativeData<AnimationCurve>(self) : nullptr;
    if (!curve)
        RaiseNullReferenceException("GetRef");
    return curve;
}

// Raised exceptions are pending: each caller returns at once on null.

// The curve behind a call with a key index: a negative index raises before the curve is looked
// at, one past the keys after.
AnimationCurve* CurveWithKeyOrThrow(ScriptingObjectPtr self, int index, const char* method)
{
    if (index < 0)
    {
        RaiseIndexOutOfRangeException("%s", method);
        return nullptr;
    }
    AnimationCurve* curve = CurveOrThrow(self);
    // With 3 keys, indices 0 to 2 pass and 3 raises; an empty curve refuses index 0 too. When the
    // curve itself is null this test is skipped, so the exception from CurveOrThrow stays the one
    // raised.
    if (curve && index >= curve->GetKeyCount())
    {
        RaiseIndexOutOfRangeException("%s", method);
        return nullptr;
    }
    return curve;
}

// Scripts may send keys in any order, while the time searches in CurveEditing need them ascending:
// times 2, 0, 1 are stored as 0, 1, 2. Keys with equal times are all kept, in no set order among
// themselves.
void ReplaceKeys(AnimationCurve& curve, const dynamic_array<Keyframe>& keys)
{
    std::vector<Keyframe> copy(keys.begin(), keys.end());
    std::sort(copy.begin(), copy.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curve.Assign(copy.data(), copy.data() + copy.size());
}

// Takes void* to fit the main-thread queue; the cast back gives delete the type whose destructor
// must run.
void DeleteCurve(void* curve)
{
    delete static_cast<AnimationCurve*>(curve);
}
} // namespace

void ScriptAnimationCurve_Init(ScriptingObjectPtr self, const dynamic_array<Keyframe>& keys)
{
    AnimationCurve* curve = new AnimationCurve();
    // From here on the wrapper holds the address that ScriptAnimationCurve_Cleanup later frees.
    ScriptingObjectSetNativeDataPointer(self, curve);
    ReplaceKeys(*curve, keys);
}

// A wrapper without a curve returns quietly here instead of raising, so a second cleanup does
// nothing.
void ScriptAnimationCurve_Cleanup(ScriptingObjectPtr self)
{
    AnimationCurve* curve = ScriptingObjectGetNativeData<AnimationCurve>(self);
    if (!curve)
        return;
    // Cleared first, so that no later call reaches the freed curve.
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    // A curve is made on the main or the loading thread and changed on the main thread; the
    // finaliser thread, which the runtime orders after those only through its collector, hands
    // it to the main thread to free through the engine's own locked queue.
    if (IsScriptingMainThread())
        DeleteCurve(curve);
    else
        QueueMainThreadTask(&DeleteCurve, curve);
}

float ScriptAnimationCurve_Evaluate(AnimationCurve* self, float time)
{
    return self->Evaluate(time);
}

// Returns the new key's index, or -1 with the curve unchanged when a key already has exactly this
// time. The slopes of the new key and of its direct neighbours are recomputed.
int ScriptAnimationCurve_AddKey(AnimationCurve* self, float time, float value)
{
    return AddKeyAutoTangents(*self, time, value);
}

// Uses the curve's own AddKey and so bypasses the neighbour smoothing of AddKeyAutoTangents.
int ScriptAnimationCurve_AddKeyRaw(AnimationCurve* self, Keyframe* key)
{
    return self->AddKey(*key);
}

// -1 stands both for a raised exception and for a move refused because another key holds the time.
int ScriptAnimationCurve_MoveKey(ScriptingObjectPtr self, int index, Keyframe* key)
{
    AnimationCurve* curve = CurveWithKeyOrThrow(self, index, "MoveKey");
    return curve ? MoveKey(*curve, index, *key) : -1;
}

void ScriptAnimationCurve_RemoveKey(ScriptingObjectPtr self, int index)
{
    if (AnimationCurve* curve = CurveWithKeyOrThrow(self, index, "RemoveKey"))
        curve->RemoveKeys(index, index + 1);
}

void ScriptAnimationCurve_SetKeys(ScriptingObjectPtr self, const dynamic_array<Keyframe>& keys)
{
    if (AnimationCurve* curve = CurveOrThrow(self))
        ReplaceKeys(*curve, keys);
}

Keyframe ScriptAnimationCurve_GetKey(ScriptingObjectPtr self, int index)
{
    AnimationCurve* curve = CurveWithKeyOrThrow(self, index, "GetKey");
    return curve ? curve->GetKey(index) : Keyframe();
}

std::vector<Keyframe> ScriptAnimationCurve_GetKeys(AnimationCurve* self)
{
    return self->GetKeys();
}

void ScriptAnimationCurve_SmoothTangents(ScriptingObjectPtr self, int index, float weight)
{
    if (AnimationCurve* curve = CurveWithKeyOrThrow(self, index, "SmoothTangents"))
        SmoothTangents(*curve, index, weight);
}

void ScriptAnimationClip_Create(ScriptingObjectPtr self)
{
    // Made, reset and connected to its wrapper before it wakes as a new object.
    Object* clip = ProduceObjectOfClass<AnimationClip>(kMemAnimation, kCreateObjectDefault);
    // Without an object the wrapper stays unconnected, and nothing is raised here.
    if (!clip)
        return;
    clip->AssignNewInstanceID();
    clip->Reset();
    ConnectScriptingObjectToNative(self, clip);
    clip->OnLoadedOrCreated(kDidCopyOrCreate);
}

void ScriptAnimationClip_SetCurve(ScriptingObjectPtr self, const std::string& path, ScriptingObjectPtr type,
                                  const std::string& property, ScriptingObjectPtr curve)
{
    if (!type)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type, GetScriptingHost().types);
    // A type that resolves to no class gives -1, which is passed on to SetCurve with an empty
    // script.
    const int classID = klass ? ScriptingClassToClassID(klass) : -1;
    PPtr<MonoScript> script;
    // Script components share MonoBehaviour's class ID, so the ID alone cannot say which script
    // class the curve animates; the MonoScript does. A class with no script is logged, not raised,
    // and the clip is left as it was.
    if (classID == MonoBehaviour::kClassID)
    {
        MonoManager* manager = GetMonoManagerPtr();
        MonoScript* found = manager ? FindMonoScriptByClass(manager->GetScripts(), klass) : nullptr;
        if (!found)
        {
            ErrorString("The script class couldn't be found");
            return;
        }
        script = PPtr<MonoScript>(found);
    }
    AnimationClip* clip = static_cast<AnimationClip*>(ScriptingObjectToNativeObjectOrThrow(self, AnimationClip::kClassID));
    if (!clip)
        return;
    // A null curve argument is no error here: SetCurve is still called, with a null curve.
    const AnimationCurve* native = curve ? ScriptingObjectGetNativeData<AnimationCurve>(curve) : nullptr;
    clip->SetCurve(path, classID, script, property, native);
}

void ScriptAnimationClip_AddEvent(ScriptingObjectPtr self, ScriptingObjectPtr event)
{
    // The event is looked at before the clip, so when both are bad the exception is the one about
    // the event.
    AnimationEvent* record = event ? ScriptingObjectGetNativeData<AnimationEvent>(event) : nullptr;
    if (!record)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    if (AnimationClip* clip = static_cast<AnimationClip*>(ScriptingObjectToNativeObjectOrThrow(self, AnimationClip::kClassID)))
        clip->AddRuntimeEvent(*record);
}

void ScriptAnimationClip_EnsureQuaternionContinuity(AnimationClip* self)
{
    self->EnsureQuaternionContinuity();
}

void ScriptAnimationClip_ClearCurves(AnimationClip* self)
{
    self->ClearCurves();
}

void ScriptGameObject_SampleAnimation(ScriptingObjectPtr self, AnimationClip* clip, float time)
{
    GameObject* gameObject = static_cast<GameObject*>(ScriptingObjectToNativeObjectOrThrow(self, GameObject::kClassID));
    if (!gameObject)
        return;
    if (!clip)
    {
        RaiseNullReferenceExceptionEmpty();
        return;
    }
    // The clip's own wrap mode goes along with the time, which is not limited to the clip's length
    // here.
    SampleAnimation(*gameObject, *clip, time, clip->GetWrapMode());
}
