/*
 * Drives the managed reachability walk for the unused-asset collector and turns its reports into
 * live marks. Begin stores the marker and finds the walker class, the statics and behaviours are
 * then handed to managed code through InvokeWalk, and End clears both pointers. Results come back
 * through ScriptLivenessWalk_ReportBatch, which ignores batches while no marker is stored. This
 * state is global, so two walks must not overlap.
 */
#include "Mono/Bindings/ScriptLivenessWalk.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Player/UnusedAssetCollection.h"

#include <vector>

namespace
{
AssetCollectionMarker* gMarker = nullptr;
ScriptingClassPtr gWalkClass = nullptr;
FlaggedObjectMarker gFlaggedMarker = nullptr;

// A null root or a negative count means that the argument is left out; a count of 0 is still
// passed.
void InvokeWalk(const char* method, ScriptingObjectPtr root = nullptr, int count = -1)
{
    if (gWalkClass == nullptr)
        return;
    ScriptingInvocation invocation(gWalkClass, method);
    if (root != nullptr)
        invocation.Arguments().AddObject(root);
    if (count >= 0)
        invocation.Arguments().AddInt(count);
    invocation.Invoke();
}

void Begin(AssetCollectionMarker& marker, int sizeHint)
{
    gMarker = &marker;
    gWalkClass = nullptr;
    // With the class left null, InvokeWalk returns at once and the whole walk does nothing.
    if (!GetScriptingHost().common.Class(kCommonEngineObject))
        return;
    gWalkClass = FindScriptingClassOrLog(GetScriptingHost(), "OrbelEngine.dll", "OrbelEngineInternal", "LivenessWalk");
    InvokeWalk("BeginForEngine", nullptr, sizeHint);
}

void WalkFromStatics()
{
    InvokeWalk("WalkStaticsForEngine");
}

void WalkFromBehaviour(Object& object)
{
    if (gWalkClass == nullptr)
        return;
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
    if (ScriptingObjectPtr instance = behaviour.GetInstance())
        InvokeWalk("WalkRootForEngine", instance);
    std::vector<ScriptingObjectPtr> enumerators;
    // Suspended coroutines are roots of their own, because an object may be held only by an
    // enumerator's saved locals.
    behaviour.GetCoroutineEnumerators(enumerators);
    for (ScriptingObjectPtr enumerator : enumerators)
        InvokeWalk("WalkRootForEngine", enumerator);
}

void End()
{
    InvokeWalk("EndForEngine");
    gWalkClass = nullptr;
    gMarker = nullptr;
}

// A scriptable object about to go is disabled first; a behaviour on a game object is never
// collected (its game object keeps it).
void NotifyBeforeUnload(Object& object)
{
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
    if (behaviour.IsScriptableObject())
        behaviour.DisableScriptableObject();
}

const ScriptLivenessWalk kWalk = {&Begin, &WalkFromStatics, &WalkFromBehaviour, &End, &NotifyBeforeUnload};

struct InstallWalk
{
    InstallWalk() { SetScriptLivenessWalk(&kWalk); }
};
const InstallWalk kInstallWalk;
} // namespace

void ScriptLivenessWalk_ReportBatch(ScriptingArrayPtr entries, unsigned long long flagged, int count)
{
    if (gMarker == nullptr || entries == nullptr)
        return;
    const int length = ScriptingArrayLength(entries);
    if (count > length)
        count = length;
    for (int i = 0; i < count; ++i)
    {
        ScriptingObjectPtr entry = ScriptingArrayGetObjectElement(entries, i);
        if (entry == nullptr)
            continue;
        // Bit i belongs to entry i: flagged = 5 marks entries 0 and 2. The i < 64 test comes first
        // because shifting a 64-bit value by 64 or more is undefined. Flagged entries without an
        // installed marker fall through to the class test.
        if (i < 64 && (flagged >> i) & 1u && gFlaggedMarker)
            gFlaggedMarker(entry, *gMarker);
        else if (ScriptingClassIsSubclassOf(ScriptingObjectGetClass(entry), GetScriptingHost().common.Class(kCommonEngineObject)))
            gMarker->MarkInstanceIDLive(ScriptingObjectGetInstanceID(entry));
    }
}

void SetLivenessFlaggedObjectMarker(FlaggedObjectMarker marker)
{
    gFlaggedMarker = marker;
}

void RegisterObjectClassForAssetCollection(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    // The class is looked up afresh because gWalkClass is set only during a walk, and registration
    // may come at another time.
    ScriptingClassPtr walk = FindScriptingClassOrLog(GetScriptingHost(), "OrbelEngine.dll", "OrbelEngineInternal", "LivenessWalk");
    if (walk == nullptr)
        return;
    ScriptingInvocation invocation(walk, "RegisterClass");
    invocation.Arguments().AddObject(object);
    invocation.Invoke();
}
