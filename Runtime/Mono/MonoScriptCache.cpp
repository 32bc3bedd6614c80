/*
 * Works out, for one managed class, whether it can be a script and which of its methods answer
 * engine callbacks and messages, and shares the result between scripts through a registry in the
 * scripting host. BuildScriptCache looks for a cache under the class's key and otherwise fills a
 * new one: load result, methods by name, fixed callback slots, then one slot per entry of the
 * message table. The message table and the RPC handler therefore have to be set before the caches
 * that need them are built. Retain enters a cache in the registry, and Release takes it out and
 * deletes it; one recursive mutex guards all of this.
 */
#include "Mono/MonoScriptCache.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Hash.h"
#include "Mono/ScriptFieldTransfer.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingMethod.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/MessageHandler.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/metadata.h>

#include <cstring>
#include <mutex>

namespace
{
// Indexed by callback slot, so the order must follow the slot constants. Start and Main stand here
// twice because each has a plain slot and a coroutine slot, both looked up under the same method
// name.
const char* const kSlotNames[kScriptCallbackSlotCount] = {
    "Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "Main", "OnRenderObject",
    "OnEnable", "OnDisable", "OnDisableINTERNAL", "Start", "Main", "OnRenderImage", "OnDrawGizmos",
    "OnGUI", "OnValidate", "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
    "OnDidApplyAnimationProperties"};

constexpr uint32_t kScriptCacheHashSeed = 0xD00DD00D;

std::vector<ScriptMessage>& MessageTable()
{
    static std::vector<ScriptMessage> table;
    return table;
}

RPCMethodHandler gRPCHandler = nullptr;

// Guards the registry of shared caches: the loading thread builds caches for the scripts it reads.
std::recursive_mutex& CacheRegistryMutex()
{
    // Recursive because BuildScriptCache, Retain and Release call FindScriptCache with the lock
    // already held, and Release also calls itself.
    static std::recursive_mutex mutex;
    return mutex;
}

void ScriptError(const std::string& message, int instanceID)
{
    ScriptingLog(message, kScriptingLogScriptError, instanceID);
}

// The first test that fits decides. An abstract class derived from MonoBehaviour gives
// kScriptIsAbstract, not kScriptIsMonoBehaviour, and so BuildScriptCache gives it no callback
// slots.
int ComputeLoadResult(ScriptingClassPtr klass, const CommonScriptingClasses& common)
{
    if (klass == nullptr)
        return kScriptMissing;
    if (ScriptingClassIsInterface(klass)) // interfaces carry the abstract bit as well
        return kScriptIsInterface;
    if (ScriptingClassIsAbstract(klass))
        return kScriptIsAbstract;
    if (ScriptingClassIsGeneric(klass))
        return kScriptIsGeneric;
    if (ScriptingClassIsSubclassOf(klass, common.Class(kCommonMonoBehaviour)))
        return kScriptIsMonoBehaviour;
    if (ScriptingClassIsSubclassOf(klass, common.Class(kCommonScriptableObject)))
        return kScriptIsScriptableObject;
    return kScriptNotDerived;
}

bool ReturnsEnumerator(ScriptingMethodPtr method, const CommonScriptingClasses& common)
{
    ScriptingClassPtr ret = ScriptingMethodGetReturnClass(method);
    // Only the exact IEnumerator class counts, not a type that implements it. The null test keeps
    // a method without a return class from matching when the common class itself is null.
    return ret != nullptr && ret == common.Class(kCommonIEnumerator);
}

// The engine class ID a managed class stands for: its own, or that of its nearest engine base.
int EngineClassIDOf(ScriptingClassPtr klass)
{
    for (; klass; klass = ScriptingClassGetParent(klass))
    {
        const int id = ScriptingClassToClassIDExact(klass);
        if (id != -1)
            return id;
    }
    return -1;
}

// Any one matching rule is enough. The tests on `parameter` after the collision comparisons stop a
// null parameter class from equalling a common class that is null too.
bool AcceptMessageParameter(const ScriptMessage& message, ScriptingMethodPtr method, const CommonScriptingClasses& common)
{
    ScriptingClassPtr parameter = ScriptingMethodGetParamClass(method, 0);
    const int typeCode = ScriptingMethodGetParamTypeCode(method, 0);
    const int kind = message.parameterKind;
    if (!message.parameterClassName.empty() &&
        parameter == GetScriptingHost().assemblies.FindEngineClass(message.parameterClassName.c_str(), true))
        return true;
    // Looking at the element class lets both a plain object parameter and an object array through.
    if (parameter && mono_class_get_element_class(parameter) == mono_get_object_class())
        return true;
    if (kind == kMessageParameterCollision2D && parameter == common.Class(kCommonCollision2D) && parameter)
        return true;
    if (kind == kMessageParameterCollision && parameter == common.Class(kCommonCollision) && parameter)
        return true;
    if (kind >= 0 && kind < kClassCount)
    {
        // A kind in this range is the engine class ID of what the message sends. The handler may
        // declare that class or one of its bases, but not a more derived one, since the object
        // sent need not be of that type.
        const int id = EngineClassIDOf(parameter);
        if (id != -1 && IsDerivedFrom(kind, id))
            return true;
    }
    // For this kind, a parameter of whatever type is accepted.
    if (kind == kMessageParameterControllerHit)
        return true;
    // The basic types must match exactly: a float message fits a 32-bit float parameter but not a
    // double.
    return (kind == kMessageParameterBool && typeCode == MONO_TYPE_BOOLEAN) ||
           (kind == kMessageParameterFloat && typeCode == MONO_TYPE_R4) ||
           (kind == kMessageParameterInt && typeCode == MONO_TYPE_I4);
}

// Supplies the type named in the error when AcceptMessageParameter refuses a handler. A kind that
// fits none of the tests gives an empty name.
std::string MessageParameterTypeName(const ScriptMessage& message)
{
    if (!message.parameterClassName.empty())
        return message.parameterClassName;
    if (message.parameterKind == kMessageParameterCollision2D)
        return "Collision2D";
    if (message.parameterKind == kMessageParameterCollision)
        return "Collision";
    if (message.parameterKind >= 0 && message.parameterKind < kClassCount)
        return Object::ClassNameOfID(message.parameterKind);
    return "";
}

// The rules of engine messages handled by scripts: 0 or 1 parameter, of a type the message fits.
bool CheckMessageHandler(const ScriptMessage& message, ScriptingMethodPtr method, const CommonScriptingClasses& common,
                         int instanceID)
{
    const std::string prefix = "Script error: " + message.name + "\n";
    const char* suffix = "The message will be ignored.";
    const int parameters = ScriptingMethodGetParamCount(method);
    if (parameters >= 2)
    {
        ScriptError(prefix + "The message must have 0 or 1 parameters.\n" + suffix, instanceID);
        return false;
    }
    // A handler may leave the parameter out even when the message carries one.
    if (parameters == 0)
        return true;
    if (message.parameterKind == kMessageParameterNone)
    {
        ScriptError(prefix + "The message may not have any parameters.\n" + suffix, instanceID);
        return false;
    }
    if (AcceptMessageParameter(message, method, common))
        return true;
    ScriptError(prefix + "This message parameter has to be of type: " + MessageParameterTypeName(message) + "\n" + suffix,
                instanceID);
    return false;
}

// emplace leaves an existing entry alone, so the first method listed under a name stays. This
// relies on GetMethods listing a class's own methods ahead of its bases', and it also means that
// overloads share a single entry.
void FillMethodMap(ScriptCache& cache, ScriptingHost& host)
{
    std::vector<ScriptingMethodPtr> methods;
    host.methods.GetMethods(cache.klass, methods, kScriptingMethodInstanceOnly);
    for (ScriptingMethodPtr method : methods)
        cache.methodMap.emplace(ScriptingMethodGetName(method), method); // a class's own method hides its base's
}

// Needs the method map filled and cache.methods already sized. A slot whose method is missing or
// refused holds null, so a non-null slot has passed its signature check.
void FillFixedSlots(ScriptCache& cache, const CommonScriptingClasses& common, int instanceID)
{
    const std::string className = ScriptingClassGetName(cache.klass);
    for (int slot = 0; slot < kScriptCallbackSlotCount; ++slot)
    {
        ScriptingMethodPtr method = cache.FindMethod(kSlotNames[slot]);
        if (method == nullptr)
            continue;
        ScriptingMethodPtr stored = nullptr;
        switch (slot)
        {
        case kSlotOnRenderImage:
        {
            const ScriptingClassPtr expected[] = {common.Class(kCommonRenderTexture), common.Class(kCommonRenderTexture)};
            stored = CheckMessageSignature(method, cache.klass, expected, 2, instanceID) ? method : nullptr;
            break;
        }
        case kSlotOnSerializeNetworkView:
        {
            const ScriptingClassPtr expected[] = {common.Class(kCommonBitStream), common.Class(kCommonNetworkMessageInfo)};
            // The second parameter is optional. Any count other than 1 is checked against 2, so a
            // method with three parameters is refused with the "exactly 2 parameters" error.
            const int count = ScriptingMethodGetParamCount(method) == 1 ? 1 : 2;
            stored = CheckMessageSignature(method, cache.klass, expected, count, instanceID) ? method : nullptr;
            break;
        }
        case kSlotOnNetworkInstantiate:
        {
            const ScriptingClassPtr expected[] = {common.Class(kCommonNetworkMessageInfo)};
            stored = CheckMessageSignature(method, cache.klass, expected, 1, instanceID) ? method : nullptr;
            break;
        }
        case kSlotOnAudioFilterRead:
        {
            const ScriptingClassPtr expected[] = {common.Class(kCommonSingleArray), common.Class(kCommonInt32)};
            stored = CheckMessageSignature(method, cache.klass, expected, 2, instanceID) ? method : nullptr;
            break;
        }
        default:
            if (ScriptingMethodGetParamCount(method) != 0)
            {
                ScriptError("Script error (" + className + "): " + kSlotNames[slot] + "() can not take parameters.",
                            instanceID);
            }
            else if (ReturnsEnumerator(method, common))
            {
                // An IEnumerator Start or Main goes into its coroutine slot alone. The plain slot
                // stays null without an error, because the same method is picked up under its
                // other slot; for the remaining callbacks a coroutine is an error.
                if (slot == kSlotCoroutineStart || slot == kSlotCoroutineMain)
                    stored = method;
                else if (slot != kSlotStart && slot != kSlotMain)
                    ScriptError("Script error (" + className + "): " + kSlotNames[slot] + "() can not be a coroutine.",
                                instanceID);
            }
            else
            {
                // Slots that share a name both get here, so a Start that is no coroutine fills the
                // plain slot and the coroutine slot alike.
                stored = method;
            }
        }
        cache.methods[slot] = stored;
    }
}
}

// The position in this table fixes a message's slot in each cache built afterwards. Caches that
// already exist keep the slots of the table they were built with.
void SetScriptMessageTable(std::vector<ScriptMessage> messages)
{
    MessageTable() = std::move(messages);
}

const std::vector<ScriptMessage>& GetScriptMessageTable()
{
    return MessageTable();
}

void FillScriptMessageTableFromMessageHandler()
{
    MessageHandler* handler = GetMessageHandlerPtr();
    if (handler == nullptr)
        return;
    // Entries are stored at their message ID, so message `id` lands in slot
    // kScriptCallbackSlotCount + id of a cache.
    std::vector<ScriptMessage> messages(static_cast<std::size_t>(handler->GetMessageCount()));
    for (int id = 0; id < handler->GetMessageCount(); ++id)
    {
        const MessageIdentifier message = handler->GetMessageIdentifier(id);
        ScriptMessage& entry = messages[static_cast<std::size_t>(id)];
        entry.name = message.name;
        entry.options = message.options;
        entry.parameterKind = message.parameterClassID;
        // The name pointer may be null, and a std::string must not be assigned from a null
        // pointer.
        entry.parameterClassName = message.scriptParameterTypeName ? message.scriptParameterTypeName : "";
    }
    SetScriptMessageTable(std::move(messages));
}

void SetRPCMethodHandler(RPCMethodHandler handler)
{
    gRPCHandler = handler;
}

// Returns the text and logs nothing itself. Codes without a message, such as
// kScriptIsMonoBehaviour, give an empty string.
std::string LogScriptLoadError(int code, const std::string& className)
{
    const std::string name = className.empty() ? "Unknown" : className;
    switch (code)
    {
    case kScriptNotInitialized: return "The class named '" + name + "' is not yet initialized!";
    case kScriptNotDerived: return "The class named '" + name + "' is not derived from MonoBehaviour or ScriptableObject!";
    case kScriptClassDoesNotExist: return "The class named '" + name + "' does not exist!";
    case kScriptIsAbstract: return "The class named '" + name + "' is abstract. The script class can't be abstract!";
    case kScriptIsInterface: return "The class named '" + name + "' is an interface. The script can't be an interface!";
    case kScriptIsGeneric: return "The class named '" + name + "' is generic. Generic MonoBehaviours are not supported!";
    case kScriptMissing: return "The referenced script on this Behaviour is missing!";
    default: return "";
    }
}

// `expected` must hold `count` classes. Each parameter has to be object or a type the expected
// class fits, so a wider type passes and a narrower one is refused; where an expected class is
// null, only object passes.
bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                           int count, int contextInstanceID)
{
    // The opening bracket comes from the texts below: class Cam with OnRenderImage reads "Script
    // error (Cam): OnRenderImage."
    const std::string header = std::string(ScriptingClassGetName(klass)) + "): " + ScriptingMethodGetName(method) + ".\n";
    if (ScriptingMethodGetParamCount(method) != count)
    {
        ScriptError("Script error (" + header + "The function must have exactly " + std::to_string(count) +
                        " parameters.\nThe function will be ignored.",
                    contextInstanceID);
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        ScriptingClassPtr parameter = ScriptingMethodGetParamClass(method, i);
        if (parameter == mono_get_object_class() || (expected[i] && ScriptingClassIsSubclassOf(expected[i], parameter)))
            continue;
        std::string names;
        for (int j = 0; j < count; ++j)
            names += (j ? " and " : "") + std::string(expected[j] ? ScriptingClassGetName(expected[j]) : "");
        ScriptError("Script error(" + header + "The function parameters have to be of type: " + names +
                        ".\nThe function will be ignored.",
                    contextInstanceID);
        return false;
    }
    return true;
}

// Foo in namespace A of assembly Game gives "Game:A:Foo", and without a namespace "Game::Foo". The
// key for a null class has no colon, so it cannot equal a real class's key; scripts whose class is
// missing share that one entry.
std::string ScriptCacheKey(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return "ClassNotFound";
    return std::string(ScriptingClassGetAssemblyName(klass)) + ":" + ScriptingClassGetNamespace(klass) + ":" +
           ScriptingClassGetName(klass);
}

ScriptingMethodPtr ScriptCache::FindMethod(const char* name) const
{
    auto found = methodMap.find(name);
    return found == methodMap.end() ? nullptr : found->second;
}

// Adds no reference: a caller that keeps the result must call Retain on it.
ScriptCache* FindScriptCache(int nameHash, const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(CacheRegistryMutex());
    auto range = GetScriptingHost().scriptCaches.equal_range(nameHash);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->key == key) // two keys may share a hash: never serve another class's cache
            return it->second;
    return nullptr;
}

// The result may be shared or new, and a new one is not in the registry yet. In both cases the
// caller has to Retain it, which is also what registers it.
ScriptCache* BuildScriptCache(ScriptingClassPtr klass, int contextInstanceID)
{
    std::lock_guard<std::recursive_mutex> lock(CacheRegistryMutex());
    ScriptingHost& host = GetScriptingHost();
    std::string key = ScriptCacheKey(klass);
    const int hash = static_cast<int>(MurmurHash2A(key.data(), key.size(), kScriptCacheHashSeed));
    // A hit skips the checks below, so signature errors are logged when a cache is filled, with
    // the instance ID of the script that caused it, and not again for scripts that share it.
    if (ScriptCache* shared = FindScriptCache(hash, key))
        return shared;

    auto* cache = ORBEL_NEW(ScriptCache, kMemMono)();
    cache->klass = klass;
    cache->nameHash = hash;
    cache->key = std::move(key);
    cache->loadResult = ComputeLoadResult(klass, host.common);
    // For these classes `methods` and the method map are never filled, so loadResult has to be
    // checked before a slot is indexed.
    if (cache->loadResult != kScriptIsMonoBehaviour && cache->loadResult != kScriptIsScriptableObject)
        return cache;

    FillMethodMap(*cache, host);
    const std::vector<ScriptMessage>& messages = MessageTable();
    // Fixed callbacks come first and message k follows at kScriptCallbackSlotCount + k. Null marks
    // a slot without a handler.
    cache->methods.resize_initialized(kScriptCallbackSlotCount + messages.size(), nullptr);
    FillFixedSlots(*cache, host.common, contextInstanceID);
    for (std::size_t k = 0; k < messages.size(); ++k)
    {
        // Skipped messages still own their slot, which stays null, so the later ones keep their
        // index.
        if (!(messages[k].options & 1))
            continue;
        ScriptingMethodPtr handler = cache->FindMethod(messages[k].name.c_str());
        if (handler && CheckMessageHandler(messages[k], handler, host.common, contextInstanceID))
            cache->methods[kScriptCallbackSlotCount + k] = handler;
    }
    // Reports each marked method by name, inherited ones included, once per cache filled. The
    // handler runs with the registry lock held, so it must not wait for a thread that needs that
    // lock.
    if (gRPCHandler && host.common.Class(kCommonRPC))
        for (auto& [name, method] : cache->methodMap)
            if (ScriptingMethodHasAttribute(method, host.common.Class(kCommonRPC)))
                gRPCHandler(name.c_str());
    return cache;
}

ScriptCache::~ScriptCache()
{
    // Null when no serialization commands were ever stored for this class.
    if (void* commands = serializationCommandCache.load())
        ReleaseSerializationCommandCache(commands);
}

// Registering adds no count of its own; Release takes a remaining count of 1 to be the registry's.
// When another cache already stands under the same key, that one stays and this one is not
// entered.
void ScriptCache::Retain()
{
    std::lock_guard<std::recursive_mutex> lock(CacheRegistryMutex());
    referenceCount.fetch_add(1);
    if (FindScriptCache(nameHash, key) == nullptr)
        GetScriptingHost().scriptCaches.emplace(nameHash, this);
}

// Going from 3 to 2 just returns. Going from 2 to 1 on a registered cache erases its entry and
// calls Release again, which reaches 0 and deletes it. The lock spans the count and the registry,
// so no lookup can find the cache between the two steps.
void ScriptCache::Release()
{
    std::lock_guard<std::recursive_mutex> lock(CacheRegistryMutex());
    const int remaining = referenceCount.fetch_sub(1) - 1;
    if (remaining > 0)
    {
        // Only the registry's reference is left: drop the cache from the registry.
        if (remaining <= 1 && FindScriptCache(nameHash, key) == this)
        {
            auto& caches = GetScriptingHost().scriptCaches;
            // Caches with different keys can share a hash, so the entry is picked by pointer;
            // erasing by hash would drop the others as well.
            for (auto it = caches.lower_bound(nameHash); it != caches.end() && it->first == nameHash; ++it)
            {
                if (it->second == this)
                {
                    caches.erase(it);
                    break;
                }
            }
            // This call can delete the object, so no member may be touched after it.
            Release();
        }
        return;
    }
    // The lock guard outlives the object here, which works because the mutex is a static and not a
    // member. The label must be the one BuildScriptCache allocated with.
    ORBEL_DELETE(this, kMemMono);
}
