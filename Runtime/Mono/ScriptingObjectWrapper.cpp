/*
 * Pairs native engine objects with managed wrappers: the wrapper carries the instance ID and a
 * cached native pointer, and the object remembers its wrapper. A lookup answers the remembered
 * wrapper first and otherwise makes one and connects it under the object-table lock. Script-only
 * objects start from the native side: a MonoBehaviour is created, given a class or script, then
 * reset and awakened, which yields the managed instance. Records that are not engine objects use a
 * separate scheme, with a GC handle in the record and the record's address in the wrapper.
 */
#include "Mono/ScriptingObjectWrapper.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"

#include <cstring>

namespace
{
uint32_t HookGCHandleNew(void* wrapper)
{
    return ScriptingGCHandleNew(static_cast<ScriptingObjectPtr>(wrapper));
}

void HookGCHandleFree(uint32_t handle)
{
    if (handle != 0)
        ScriptingGCHandleFree(handle);
}

void HookSetCachedPtr(void* wrapper, Object* object)
{
    ScriptingObjectSetCachedPtr(static_cast<ScriptingObjectPtr>(wrapper), object);
}

// Installed by address, so the table needs static storage that outlives the install call.
const ScriptingObjectHooks kHooks = {&HookGCHandleNew, &HookGCHandleFree, &HookSetCachedPtr};

MonoBehaviour* NewScriptOnlyBehaviour()
{
    return static_cast<MonoBehaviour*>(
        Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// The creation sequence of engine objects made from code.
ScriptingObjectPtr ResetAndAwake(MonoBehaviour* behaviour)
{
    // The three callers set the class or script before coming here; the instance is read only
    // after the load step has run.
    behaviour->Reset();
    behaviour->ResetForOwner();
    behaviour->OnLoadedOrCreated(kDidCopyOrCreate);
    return behaviour->GetInstance();
}

// The record's address sits in the first instance field, right after the runtime's header.
constexpr int kRecordAddressOffset = 2 * sizeof(void*);
}

void InstallScriptingObjectHooks()
{
    SetScriptingObjectHooks(&kHooks);
}

ScriptingObjectPtr ConnectScriptingObjectToNative(ScriptingObjectPtr wrapper, Object* object)
{
    // Check and connection share one lock because two threads may both have found no wrapper.
    // Callers must go on with the returned wrapper, which can differ from the one they passed.
    ObjectTableLock lock;
    if (void* existing = object->GetCachedScriptingObject())
        return static_cast<ScriptingObjectPtr>(existing);
    // The wrapper gets its pointer and ID before the object publishes it, since
    // ObjectToScriptingObject reads that slot without this lock.
    ScriptingObjectSetCachedPtr(wrapper, object);
    ScriptingObjectSetInstanceID(wrapper, object->GetInstanceID());
    object->SetCachedScriptingObject(wrapper);
    return wrapper;
}

ScriptingObjectPtr ObjectToScriptingObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (void* existing = object->GetCachedScriptingObject())
        return static_cast<ScriptingObjectPtr>(existing);
    // A MonoBehaviour that has its script instance was answered above; one without it must not be
    // given a bare wrapper in its place.
    if (object->GetClassID() == MonoBehaviour::kClassID)
        return nullptr;
    ScriptingObjectPtr wrapper = InstantiateScriptingObjectForClassID(object->GetClassID());
    if (wrapper == nullptr)
        return nullptr;
    return ConnectScriptingObjectToNative(wrapper, object);
}

ScriptingObjectPtr InstanceIDToScriptingObject(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return ObjectToScriptingObject(ResolveInstanceID(instanceID, Object::kClassID));
}

ScriptingObjectPtr ObjectToScriptingObjectCallback(Object* object, void*, void*)
{
    return ObjectToScriptingObject(object);
}

bool IsScriptingObjectAlive(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return false;
    // A set pointer settles the question without resolving the ID, so the common case never
    // triggers a load.
    if (ScriptingObjectGetCachedPtr(wrapper) != nullptr)
        return true;
    Object* object = ResolveInstanceID(ScriptingObjectGetInstanceID(wrapper), Object::kClassID);
    return object != nullptr && object->GetClassID() != MonoBehaviour::kClassID;
}

bool CompareScriptingObjects(ScriptingObjectPtr a, ScriptingObjectPtr b)
{
    const int idA = ScriptingObjectGetInstanceID(a);
    const int idB = ScriptingObjectGetInstanceID(b);
    // A null reference equals a wrapper whose object is gone, and two dead wrappers with IDs 12
    // and 15 are equal too; IDs decide only when both are alive.
    const bool nullA = !IsScriptingObjectAlive(a);
    const bool nullB = !IsScriptingObjectAlive(b);
    if (nullA || nullB)
        return nullA == nullB;
    return idA == idB;
}

int ScriptingClassToClassID(ScriptingClassPtr klass)
{
    const CommonScriptingClasses& common = GetScriptingHost().common;
    ScriptingClassPtr engineObject = common.Class(kCommonEngineObject);
    ScriptingClassPtr managedBehaviour = common.Class(kCommonMonoBehaviour);
    int result = -1;
    // Climbs from the script class until a name is known to the native class table: a script class
    // Enemy whose name is unknown there is answered by its parent MonoBehaviour, hence 114.
    for (; klass != nullptr; klass = ScriptingClassGetParent(klass))
    {
        if (engineObject == nullptr || !ScriptingClassIsSubclassOf(klass, engineObject))
            return -1;
        const char* name = ScriptingClassGetName(klass);
        if (std::strcmp(name, "ScriptableObject") == 0 && std::strcmp(ScriptingClassGetNamespace(klass), "OrbelEngine") == 0)
            name = "MonoBehaviour";
        // A script behaviour may share its name with an unrelated engine class. Such a match is
        // dropped when it does not derive from MonoBehaviour, and the climb goes on to the parent.
        result = Object::ClassIDOfName(name);
        if (result != -1 && ScriptingClassIsSubclassOf(klass, managedBehaviour) &&
            !IsDerivedFrom(result, MonoBehaviour::kClassID))
            result = -1;
        if (result != -1)
            return result;
    }
    return result;
}

ScriptingObjectPtr GetOrCreateHandleWrapper(void* record, ScriptingClassPtr klass)
{
    if (record == nullptr)
        return nullptr;
    auto* handle = static_cast<ScriptingGCHandle*>(record);
    if (*handle != 0)
    {
        // A handle whose target has been collected is freed before its word is reused; otherwise
        // its slot in the handle table would be lost.
        if (ScriptingObjectPtr target = ScriptingGCHandleGetTarget(*handle))
            return target;
        ScriptingGCHandleFree(*handle);
        *handle = 0;
    }
    ScriptingObjectPtr wrapper = ScriptingObjectNew(klass);
    if (wrapper == nullptr)
        return nullptr;
    *handle = ScriptingGCHandleNew(wrapper);
    // The record's address is a plain native value, not a managed reference, so it is copied
    // without a write barrier. The offset is 16 bytes with 8-byte pointers and 8 with 4-byte ones;
    // klass must declare a pointer-sized first field there.
    std::memcpy(reinterpret_cast<char*>(wrapper) + kRecordAddressOffset, &record, sizeof(record));
    return wrapper;
}

void ReleaseHandleWrapper(ScriptingGCHandle handle)
{
    if (handle == 0)
        return;
    // The wrapper is reachable only through the handle, so its field is cleared before the handle
    // is freed. The handle came by value: the record's own word keeps its old number.
    if (ScriptingObjectPtr wrapper = ScriptingGCHandleGetTarget(handle))
        std::memset(reinterpret_cast<char*>(wrapper) + kRecordAddressOffset, 0, sizeof(void*));
    ScriptingGCHandleFree(handle);
}

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = GetScriptingHost().types.GetTypeFromSystemType(systemType);
    if (klass == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = NewScriptOnlyBehaviour();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->InstantiateFromClass(klass);
    return ResetAndAwake(behaviour);
}

ScriptingObjectPtr CreateScriptableObjectFromName(const std::string& className)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoScript* script = manager ? FindMonoScriptByClassName(manager->GetScripts(), className) : nullptr;
    const char* error = nullptr;
    // The first failing test picks the message, and the null test has to lead because the other
    // two use the script.
    if (script == nullptr)
        error = " couldn't be created because there is no script with that name.";
    else if (script->GetLoadResult() != kScriptIsScriptableObject)
        error = " couldn't be created. The the script class needs to derive from ScriptableObject.";
    else if (script->GetClass() == nullptr)
        error = " couldn't be created. All script needs to successfully compile first!";
    if (error)
    {
        ScriptingLog("Instance of " + className + error);
        return nullptr;
    }
    MonoBehaviour* behaviour = NewScriptOnlyBehaviour();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScript(script->GetInstanceID());
    return ResetAndAwake(behaviour);
}

void CreateScriptableObjectForWrapper(ScriptingObjectPtr wrapper)
{
    // A nonzero ID means the wrapper already belongs to a native object, so a second one is not
    // made for it.
    if (wrapper == nullptr || ScriptingObjectGetInstanceID(wrapper) != 0)
        return;
    ScriptingClassPtr klass = ScriptingObjectGetClass(wrapper);
    const std::string name = ScriptingClassGetName(klass);
    ScriptingLog(ScriptingClassGetFullName(klass) +
                     " must be instantiated using the ScriptableObject.CreateInstance method instead of new " + name + ".",
                 kScriptingLogWarning);
    MonoBehaviour* behaviour = NewScriptOnlyBehaviour();
    if (behaviour == nullptr)
        return;
    // The wrapper is passed along with the class because the managed half already exists here,
    // unlike in CreateScriptableObjectFromType.
    behaviour->InstantiateFromClass(klass, wrapper);
    ResetAndAwake(behaviour);
}
