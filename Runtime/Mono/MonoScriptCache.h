#pragma once
// Per script class: whether it can serve as a script, the engine callbacks it defines in fixed
// slots (validated once) and its instance methods by name. Shared by reference count.
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"

enum ScriptCallbackSlot
{
    kSlotUpdate = 0,
    kSlotLateUpdate,
    kSlotFixedUpdate,
    kSlotAwake,
    kSlotStart,
    kSlotMain,
    kSlotOnRenderObject,
    kSlotOnEnable,
    kSlotOnDisable,
    kSlotOnDisableINTERNAL,
    kSlotCoroutineStart,
    kSlotCoroutineMain,
    kSlotOnRenderImage,
    kSlotOnDrawGizmos,
    kSlotOnGUI,
    kSlotOnValidate,
    kSlotOnSerializeNetworkView,
    kSlotOnNetworkInstantiate,
    kSlotOnDestroy,
    kSlotOnAudioFilterRead,
    kSlotOnDidApplyAnimationProperties,
    kScriptCallbackSlotCount
};

enum ScriptLoadResult
{
    kScriptIsMonoBehaviour = 0,
    kScriptIsScriptableObject = 1,
    kScriptNotInitialized = -1,
    kScriptNotDerived = -2,
    kScriptClassDoesNotExist = -3,
    kScriptIsAbstract = -4,
    kScriptIsInterface = -5,
    kScriptIsGeneric = -6,
    kScriptMissing = -7,
};

// Parameter kinds of engine messages beside engine class IDs.
enum ScriptMessageParameterKind
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    kMessageParameterControllerHit = 100003,
    kMessageParameterCollision = 100004,
    kMessageParameterVelocity = 100005,
    kMessageParameterAnimatorMove = 100006,
    kMessageParameterCollision2D = 100007,
};

// One registered engine message, as the scene runtime's message table describes it.
struct ScriptMessage
{
    std::string name;
    int options = 0; // bit 0: sent to scripts; bit 2: not to disabled behaviours
    int parameterKind = kMessageParameterNone;
    std::string parameterClassName;
};

// The engine's message table (filled by the scene runtime); script caches get one slot per entry.
void SetScriptMessageTable(std::vector<ScriptMessage> messages);
const std::vector<ScriptMessage>& GetScriptMessageTable();
// Fills the table from the scene runtime's numbered messages, in message-ID order (nothing
// while there is no message handler).
void FillScriptMessageTableFromMessageHandler();

struct ScriptCache
{
    std::atomic<int> referenceCount{1};
    ScriptingClassPtr klass = nullptr;
    dynamic_array<ScriptingMethodPtr> methods{kMemDynamicArray};
    std::map<std::string, ScriptingMethodPtr> methodMap;
    int loadResult = kScriptNotInitialized;
    int nameHash = 0;
    std::string key;
    // The compiled field commands of the class (null until its first transfer); installed with a
    // compare-and-swap by whichever thread compiles them first.
    std::atomic<void*> serializationCommandCache{nullptr};

    ScriptingMethodPtr GetMethod(int slot) const { return slot < static_cast<int>(methods.size()) ? methods[slot] : nullptr; }
    ScriptingMethodPtr FindMethod(const char* name) const;
    ~ScriptCache();
    void Retain();
    void Release();
};

// Returns the shared cache of the class (without a new reference: the caller retains it), or a
// new one with one reference. The object's instance ID is named in signature errors.
ScriptCache* BuildScriptCache(ScriptingClassPtr klass, int contextInstanceID);
// The registered cache with that key hash and key, or null.
ScriptCache* FindScriptCache(int nameHash, const std::string& key);
std::string ScriptCacheKey(ScriptingClassPtr klass);

std::string LogScriptLoadError(int code, const std::string& className);
bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                           int count, int contextInstanceID);

using RPCMethodHandler = void (*)(const char* methodName);
void SetRPCMethodHandler(RPCMethodHandler handler);
