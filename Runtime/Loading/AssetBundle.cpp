/*
 * Looks up and loads the assets of a bundle by path and by script class. A path gives a range of
 * container entries; CollectMatchingAssets resolves their objects, compares classes and resolves
 * the preload entries of those that match, and Load and LoadAll differ just in the range and in
 * stopping early. The bundle also holds a reference to its web stream, path locks and its files,
 * which the destructor gives up. Registering the class installs the player loop step that advances
 * web streams, and its cleanup removes it.
 */
#include "Loading/AssetBundle.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptComponentSearch.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Scene/GameObject.h"
#include "WebStreams/WebStreamLoader.h"

#include "Foundation/Files/PathLock.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"

namespace
{
// The player loop advances the web streams (the loaders of bundles and downloads) once a frame.
void InitializeAssetBundleClass()
{
    SetPlayerLoopStep(kStepWebStreams, &UpdateAllWebStreams);
}

void CleanupAssetBundleClass()
{
    SetPlayerLoopStep(kStepWebStreams, nullptr);
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(AssetBundle, &InitializeAssetBundleClass, nullptr, &CleanupAssetBundleClass)

namespace
{
const int kHideInHierarchyAndInspector = 4;

// The managed class an engine object shows scripts: a script behaviour's script class, else the
// class its wrapper is made of.
ScriptingClassPtr ScriptClassOfObject(Object& object)
{
    // Script behaviours share one engine class ID, so the ID alone cannot tell one script class
    // from another.
    if (object.GetClassID() == MonoBehaviour::kClassID)
        return static_cast<MonoBehaviour&>(object).GetScriptClass();
    return ClassIDToScriptingClass(object.GetClassID());
}
} // namespace

template<class TransferFunction>
void AssetInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(preloadIndex);
    TRANSFER(preloadSize);
    TRANSFER(asset);
}

template<class TransferFunction>
void AssetBundleScriptInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(className);
    TRANSFER(nameSpace);
    TRANSFER(assemblyName);
    TRANSFER(hash);
}

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    SetHideFlags(kHideInHierarchyAndInspector);
}

AssetBundle::~AssetBundle()
{
    SetWebStream(nullptr);
    // These handles belong to the bundle, and the locks would stay held if it went away without
    // returning them.
    for (int handle : m_CachedMemberLocks)
        UnlockPath(handle);
    // Freed here too, so a bundle destroyed without the unloading service leaks nothing.
    if (m_BundleFiles)
        ORBEL_DELETE(m_BundleFiles, kMemFile);
}

void AssetBundle::SetWebStream(WebStreamLoader* webStream)
{
    // The new stream is retained before the old one is released, so setting the same stream again
    // cannot drop its last reference. Null simply lets go of the current one.
    if (webStream)
        webStream->Retain();
    if (m_WebStream)
        m_WebStream->Release();
    m_WebStream = webStream;
}

template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    // The order of these fields is the stored layout, so reading and writing have to agree on it.
    TRANSFER(m_PreloadTable);
    TRANSFER(m_Container);
    TRANSFER(m_MainAsset);
    TRANSFER(m_ScriptCompatibility);
    TRANSFER(m_ClassCompatibility);
    TRANSFER(m_RuntimeCompatibility);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

AssetBundle::Range AssetBundle::GetPathRange(const std::string& path) const
{
    // The query is lower-cased, so the container's keys must be lower case to be found:
    // "Assets/Tree" looks for "assets/tree". One path may have several entries, hence a range.
    return m_Container.equal_range(ToLowerASCII(path));
}

bool AssetBundle::Contains(const std::string& path) const
{
    const Range range = GetPathRange(path);
    return range.first != range.second;
}

bool AssetBundle::CheckPreloadRange(const AssetInfo& info) const
{
    // Computed in 64 bits, so a large index plus a large size cannot wrap round and pass the
    // check. An empty range right at the end of the table is accepted.
    const int64_t start = info.preloadIndex;
    const int64_t end = start + int64_t(info.preloadSize);
    if (start >= 0 && info.preloadSize >= 0 && end <= int64_t(m_PreloadTable.size()))
        return true;
    LogMessageFormatted(kLogModeError, GetInstanceID(), __LINE__,
                        "The asset bundle '%s' has a preload range (%d, %d) outside its preload table of %d.", GetName(),
                        int(info.preloadIndex), int(info.preloadSize), int(m_PreloadTable.size()));
    return false;
}

void AssetBundle::PreloadAssetDependencies(const AssetInfo& info)
{
    // A bad range is logged and nothing is preloaded, but callers still hand out the asset itself.
    if (!CheckPreloadRange(info))
        return;
    for (int32_t i = 0; i < info.preloadSize; ++i)
        m_PreloadTable[size_t(info.preloadIndex + i)].Resolve();
}

void AssetBundle::CollectMatchingAssets(Range range, ScriptingClassPtr type, bool firstOnly, std::vector<Object*>& result)
{
    // Without a class nothing can match, so the result is left as it was.
    if (!type)
        return;
    for (AssetMap::const_iterator entry = range.first; entry != range.second; ++entry)
    {
        // The object has to be resolved before its class is known, so entries that do not match
        // are resolved too; their preload entries are not.
        Object* object = entry->second.asset.Resolve();
        if (!object)
            continue;
        ScriptingClassPtr objectClass = ScriptClassOfObject(*object);
        if (objectClass && ScriptingClassIsSubclassOf(objectClass, type))
        {
            PreloadAssetDependencies(entry->second);
            result.push_back(object);
            if (firstOnly)
                return;
        }
        // A game object can also answer for a component on it: asking for a component class gives
        // the component, not the object that holds it.
        if (object->IsDerivedFrom(GameObject::kClassID))
        {
            if (Component* component = FindComponentByClass(static_cast<GameObject&>(*object), type))
            {
                PreloadAssetDependencies(entry->second);
                result.push_back(component);
                if (firstOnly)
                    return;
            }
        }
    }
}

Object* AssetBundle::Load(const std::string& path, ScriptingClassPtr type)
{
    std::vector<Object*> found;
    // Entries under the same path are tried in container order, and the first that matches the
    // class wins. No match gives null.
    CollectMatchingAssets(GetPathRange(path), type, true, found);
    return found.empty() ? nullptr : found.front();
}

void AssetBundle::LoadAll(ScriptingClassPtr type, std::vector<Object*>& result)
{
    // Matches are appended; what the caller already has in the list stays.
    CollectMatchingAssets(Range(m_Container.begin(), m_Container.end()), type, false, result);
}

Object* AssetBundle::GetMainAsset()
{
    // Preloading is skipped when the main asset is already in memory; otherwise it runs before the
    // asset itself is resolved.
    if (FindObjectByInstanceID(m_MainAsset.asset.GetInstanceID()) == nullptr)
        PreloadAssetDependencies(m_MainAsset);
    return m_MainAsset.asset.Resolve();
}
