/*
 * Carries script calls on asset bundles, loadable resources, layers, the profiler and crash
 * reports into the engine and turns native results into managed wrappers. A blocking load with a
 * type first resolves that type to a class, which then decides what objects qualify. After raising
 * a managed exception the native code still runs on to a normal return, so the helpers answer null
 * and their callers have to stop on it. Asynchronous loads by name or path return a handle at
 * once, with the request's details stored in its fields. No state is kept here between calls.
 */
#include "Mono/Bindings/ResourceBindings.h"

#include "Mono/Bindings/ScriptPlayerBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Loading/AssetBundle.h"
#include "Loading/AssetBundleLoading.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptComponentSearch.h"
#include "Mono/ScriptObjectQueries.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/TagManager.h"
#include "Player/LevelLoading.h"
#include "Player/PreloadManager.h"
#include "Scene/GameObject.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Serialization/Resources/ResourceManager.h"
#include "CrashReporter/CrashReporter.h"

#include <climits>
#include <vector>

namespace
{
const char kProfilerRefusal[] = "Profiler is not supported in this build";

ScriptingClassPtr EngineClass(const char* name)
{
    return FindScriptingClassOrLog(GetScriptingHost(), "OrbelEngine.dll", "OrbelEngine", name);
}

// The class of a required type argument; a null type raises NullReferenceException "(null)".
ScriptingClassPtr RequiredClass(ScriptingObjectPtr type)
{
    // Two kinds of null come back: a null type has raised an exception, while a type that maps to
    // no class has raised nothing here. Callers that treat the two differently test type itself.
    if (type == nullptr)
    {
        RaiseNullExceptionIfNullArgument(nullptr);
        return nullptr;
    }
    return ScriptingClassFromSystemType(type, GetScriptingHost().types);
}

// Stores a managed reference into a field of a handle made here.
void StoreField(ScriptingObjectPtr handle, ScriptingClassPtr klass, const char* field, ScriptingObjectPtr value)
{
    // The class must be the one the handle was made with, because the offset found in it is
    // applied to the handle's memory. With a null handle or a negative offset nothing is stored.
    const int offset = ScriptingClassGetFieldOffset(klass, field);
    if (handle != nullptr && offset >= 0)
        ScriptingStoreObjectReference(reinterpret_cast<char*>(handle) + offset, value);
}

// The wrapper of the object when it is of the class, else of the game object's first component
// of the class; null when neither.
ScriptingObjectPtr MatchingWrapper(Object& object, ScriptingClassPtr klass)
{
    // The object's own wrapper is tried first, so a request for the game object's class yields the
    // game object itself and not one of its components.
    ScriptingObjectPtr wrapper = ObjectToScriptingObject(&object);
    if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
        return wrapper;
    if (object.IsDerivedFrom(GameObject::kClassID))
        return GetComponentByClass(static_cast<GameObject&>(object), klass);
    return nullptr;
}

ScriptingArrayPtr WrapperArray(const std::vector<ScriptingObjectPtr>& wrappers)
{
    ScriptingArrayPtr array = ScriptingArrayNew(GetScriptingHost().common.Class(kCommonEngineObject), int(wrappers.size()));
    for (size_t i = 0; i < wrappers.size(); ++i)
        ScriptingArraySetObjectElement(array, int(i), wrappers[i]);
    return array;
}

AssetBundle* RequiredBundle(ScriptingObjectPtr self)
{
    AssetBundle* bundle = ScriptingObjectToNative<AssetBundle>(self);
    if (bundle == nullptr)
        RaiseNullReferenceExceptionEmpty();
    return bundle;
}

// The type is checked first, then the bundle; null (after raising) when either is missing or the
// type names no class.
AssetBundle* RequiredTypeAndBundle(ScriptingObjectPtr self, ScriptingObjectPtr type, ScriptingClassPtr& klass)
{
    klass = RequiredClass(type);
    // Tests type and not klass: when the type names no class, the bundle is still looked up below
    // and a missing one still raises.
    if (type == nullptr)
        return nullptr;
    AssetBundle* bundle = RequiredBundle(self);
    return klass != nullptr ? bundle : nullptr;
}

AssetBundleCreateRequest* CreateRequestOf(ScriptingObjectPtr self)
{
    // The cast is unchecked, so self has to be a handle of this kind of request. A null operation
    // stays null for the callers to test.
    return static_cast<AssetBundleCreateRequest*>(ScriptAsyncOperationOrThrow(self));
}
} // namespace

ScriptingObjectPtr ScriptAssetBundleCreateRequest_GetAssetBundle(ScriptingObjectPtr self)
{
    AssetBundleCreateRequest* request = CreateRequestOf(self);
    return request ? ObjectToScriptingObject(request->GetAssetBundle()) : nullptr;
}

void ScriptAssetBundleCreateRequest_DisableCompatibilityChecks(ScriptingObjectPtr self)
{
    if (AssetBundleCreateRequest* request = CreateRequestOf(self))
        request->SetCheckCompatibility(false);
}

ScriptingObjectPtr ScriptAssetBundle_CreateFromMemory(const dynamic_array<unsigned char>& bytes)
{
    // Nothing here waits for the load: the request goes straight to its managed handle, and the
    // bundle is fetched later through ScriptAssetBundleCreateRequest_GetAssetBundle.
    AssetBundleCreateRequest* request = ORBEL_NEW(AssetBundleCreateRequest, kMemManager)(bytes.data(), bytes.size());
    return AsyncOperationToScriptingObjectOfClass(request, EngineClass("AssetBundleCreateRequest"));
}

ScriptingObjectPtr ScriptAssetBundle_CreateFromMemoryImmediate(const dynamic_array<unsigned char>& bytes)
{
    return ObjectToScriptingObject(CreateAssetBundleFromMemoryImmediate(bytes.data(), bytes.size(), true));
}

ScriptingObjectPtr ScriptAssetBundle_CreateFromFile(const std::string& path)
{
    return ObjectToScriptingObject(LoadUncompressedAssetBundle(path));
}

// Uses self without a check, as do the other functions here that take an AssetBundle pointer, so
// the caller has to pass a live bundle.
ScriptingObjectPtr ScriptAssetBundle_GetMainAsset(AssetBundle* self)
{
    return ObjectToScriptingObject(self->GetMainAsset());
}

bool ScriptAssetBundle_Contains(AssetBundle* self, const std::string& name)
{
    return self->Contains(name);
}

// Takes the managed object instead of a bundle pointer, which lets a null type raise before a
// missing bundle does.
ScriptingObjectPtr ScriptAssetBundle_Load(ScriptingObjectPtr self, const std::string& name, ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = nullptr;
    AssetBundle* bundle = RequiredTypeAndBundle(self, type, klass);
    return bundle ? ObjectToScriptingObject(bundle->Load(name, klass)) : nullptr;
}

ScriptingObjectPtr ScriptAssetBundle_LoadAsync(AssetBundle* self, const std::string& name, ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = EngineClass("AssetBundleRequest");
    // The operation gets only the name. Bundle, path and type go into the handle's fields, and the
    // type is neither resolved nor checked for null here.
    ScriptingObjectPtr handle = AsyncOperationToScriptingObjectOfClass(CreateAssetBundleLoadOperation(*self, name), klass);
    StoreField(handle, klass, "m_AssetBundle", ObjectToScriptingObject(self));
    StoreField(handle, klass, "m_Path", reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewFromStdString(name)));
    StoreField(handle, klass, "m_Type", type);
    return handle;
}

ScriptingArrayPtr ScriptAssetBundle_LoadAll(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = nullptr;
    AssetBundle* bundle = RequiredTypeAndBundle(self, type, klass);
    // A type that names no class ends here with null, whereas ScriptResources_LoadAll returns an
    // empty array for it.
    if (bundle == nullptr)
        return nullptr;
    std::vector<Object*> objects;
    bundle->LoadAll(klass, objects);
    std::vector<ScriptingObjectPtr> wrappers;
    wrappers.reserve(objects.size());
    for (Object* object : objects)
        wrappers.push_back(ObjectToScriptingObject(object));
    return WrapperArray(wrappers);
}

void ScriptAssetBundle_Unload(AssetBundle* self, bool unloadAllLoadedObjects)
{
    UnloadAssetBundle(*self, unloadAllLoadedObjects);
}

namespace
{
// Changes only A to Z, so the result does not depend on the locale, and the bytes of UTF-8
// characters beyond ASCII pass unchanged.
char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
} // namespace

// A prefix match that ignores ASCII case and respects folder borders: for the folder "ui",
// "UI/icon" and "ui" itself match, while "uix/icon" fails because 'x' follows the prefix.
bool IsResourcePathInFolder(const std::string& storedPath, const std::string& folder)
{
    if (storedPath.size() < folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
        if (LowerASCII(storedPath[i]) != LowerASCII(folder[i]))
            return false;
    // The prefix matches by now. An empty folder takes in every path, and one ending in a slash
    // has already matched its border. Past this test the path is longer than the folder, so the
    // index below is in range.
    if (storedPath.size() == folder.size() || folder.empty() || folder.back() == '/')
        return true;
    return storedPath[folder.size()] == '/';
}

ScriptingArrayPtr ScriptResources_FindObjectsOfTypeAll(ScriptingObjectPtr type)
{
    return FindObjectsOfType(type, kFindEverything);
}

ScriptingObjectPtr ScriptResources_Load(const std::string& path, ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = RequiredClass(type);
    ResourceManager* resources = GetResourceManagerPtr();
    if (klass == nullptr || resources == nullptr)
        return nullptr;
    // Several objects can share a path: the first that fits the class, itself or through a
    // component, is returned, and entries that resolve to nothing are passed over.
    const ResourceManager::Range range = resources->GetPathRange(path);
    for (ResourceManager::Container::const_iterator entry = range.first; entry != range.second; ++entry)
        if (Object* object = entry->second.Resolve())
            if (ScriptingObjectPtr wrapper = MatchingWrapper(*object, klass))
                return wrapper;
    return nullptr;
}

ScriptingObjectPtr ScriptResources_LoadAsync(const std::string& path, ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = EngineClass("ResourceRequest");
    // The operation knows only the path; the type is just stored, so a null one raises nothing
    // here, unlike in ScriptResources_Load.
    ScriptingObjectPtr handle = AsyncOperationToScriptingObjectOfClass(CreateResourcesLoadOperation(path), klass);
    StoreField(handle, klass, "m_Path", reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewFromStdString(path)));
    StoreField(handle, klass, "m_Type", type);
    return handle;
}

ScriptingArrayPtr ScriptResources_LoadAll(const std::string& path, ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = RequiredClass(type);
    // Only a null type gives a null array. A type without a class, or a missing resource manager,
    // falls through to an empty one.
    if (type == nullptr)
        return nullptr;
    std::vector<ScriptingObjectPtr> wrappers;
    ResourceManager* resources = GetResourceManagerPtr();
    if (klass != nullptr && resources != nullptr)
    {
        // Walks every entry but tests the path before Resolve, so entries outside the folder are
        // not resolved. Each fitting entry adds one wrapper, even when a game object has several
        // matching components.
        const ResourceManager::Range range = resources->GetAllEntries();
        for (ResourceManager::Container::const_iterator entry = range.first; entry != range.second; ++entry)
            if (IsResourcePathInFolder(entry->first, path))
                if (Object* object = entry->second.Resolve())
                    if (ScriptingObjectPtr wrapper = MatchingWrapper(*object, klass))
                        wrappers.push_back(wrapper);
    }
    return WrapperArray(wrappers);
}

ScriptingObjectPtr ScriptResources_GetBuiltinResource(ScriptingObjectPtr type, const std::string& path)
{
    ScriptingClassPtr klass = RequiredClass(type);
    if (type == nullptr)
        return nullptr;
    if (path.empty())
    {
        RaiseArgumentException("Invalid path");
        return nullptr;
    }
    // A missing class is given -1, so it leaves by the same test as a class with a negative ID.
    const int classID = klass ? ScriptingClassToClassID(klass) : -1;
    if (classID < 0)
        return nullptr;
    ScriptingObjectPtr wrapper = ObjectToScriptingObject(GetBuiltinResources().GetResource(classID, path.c_str()));
    // The lookup goes by native class ID and name, so the managed class is compared as well before
    // the resource is handed out.
    if (wrapper == nullptr || !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
        return nullptr;
    return wrapper;
}

ScriptingObjectPtr ScriptResources_LoadAssetAtPath(const std::string&, ScriptingObjectPtr)
{
    return nullptr;
}

void ScriptResources_UnloadAsset(ScriptingObjectPtr asset)
{
    Object* object = ScriptingObjectToNative<Object>(asset);
    if (object == nullptr)
        return;
    // Scene objects and bundles have their own ways out; deleting them here would leave their
    // owners pointing at freed memory.
    if (object->IsDerivedFrom(GameObject::kClassID) || object->IsDerivedFrom(Component::kClassID) ||
        object->IsDerivedFrom(AssetBundle::kClassID))
    {
        ErrorString("UnloadAsset may only be used on individual assets and can not be used on GameObject's / Components or AssetBundles");
        return;
    }
    DeleteObjectNow(object);
}

ScriptingObjectPtr ScriptResources_UnloadUnusedAssets()
{
    return AsyncOperationToScriptingObject(CreateUnloadUnusedAssetsOperation());
}

std::string ScriptLayerMask_LayerToName(int layer)
{
    // One unsigned comparison covers both ends: -1 becomes 4294967295 and fails it just as a too
    // large layer does, giving an empty name.
    return unsigned(layer) < unsigned(kLayerCount) ? TagManager::LayerToName(layer) : std::string();
}

int ScriptLayerMask_NameToLayer(const std::string& name)
{
    return TagManager::StringToLayer(name);
}

void ScriptScriptableObject_SetDirty(ScriptingObjectPtr self)
{
    // Only the check on self takes effect: the native object it finds is neither used nor changed.
    ScriptingObjectToNativeOrThrow<Object>(self);
}

void ScriptProfiler_Refuse()
{
    ErrorString(kProfilerRefusal);
}

// Accepts the call and does nothing, without even the error that ScriptProfiler_Refuse reports.
void ScriptProfiler_Ignore(const std::string&)
{
}

void ScriptProfiler_IgnoreNone()
{
}

int ScriptProfiler_NoSize(ScriptingObjectPtr)
{
    return 0;
}

unsigned int ScriptProfiler_Zero()
{
    return 0;
}

namespace
{
unsigned int ClampToUInt(size_t bytes)
{
    // Holds large sizes at the top of the range where a bare cast would wrap: with a 64-bit
    // size_t, 5368709120 bytes give 4294967295 and not 1073741824.
    return bytes > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(bytes);
}
} // namespace

unsigned int ScriptProfiler_GetTotalAllocatedMemory()
{
    return ClampToUInt(GetEngineMemoryManager().GetTotalAllocatedMemory());
}

unsigned int ScriptProfiler_GetTotalUnusedReservedMemory()
{
    return ClampToUInt(GetEngineMemoryManager().GetTotalUnusedReservedMemory());
}

unsigned int ScriptProfiler_GetTotalReservedMemory()
{
    return ClampToUInt(GetEngineMemoryManager().GetTotalReservedMemory());
}

void ScriptReproduction_CaptureScreenshot()
{
    RaiseOrbelException("This method only works with internal development builds.");
}

std::vector<std::string> ScriptCrashReport_GetReports()
{
    return GetCrashReportFileNames();
}

std::string ScriptCrashReport_GetReportData(const std::string& id, double* secondsSinceEpoch)
{
    // Both start out defined, so the caller gets 0 and an empty text if GetCrashReportData leaves
    // them untouched. The time goes through a local because secondsSinceEpoch may be null.
    double time = 0.0;
    std::string text;
    GetCrashReportData(id, &time, &text);
    if (secondsSinceEpoch)
        *secondsSinceEpoch = time;
    return text;
}

bool ScriptCrashReport_RemoveReport(const std::string& id)
{
    return RemoveCrashReport(id);
}
