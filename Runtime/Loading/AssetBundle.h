#pragma once
// The object at the head of an asset bundle: the bundle's assets by (lower-case) path, the
// objects each asset needs loaded before it (the preload table), the main asset, and the script
// and engine-class layouts the bundle was built against.
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PPtr.h"
#include "Mono/ScriptingTypes.h"
#include "Transfer/SerializeTraits.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    DECLARE_SERIALIZE(AssetInfo)
};

struct AssetBundleScriptInfo
{
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    uint32_t hash = 0;

    DECLARE_SERIALIZE(AssetBundleScriptInfo)
};

// One member of an uncompressed bundle file opened from disk: its name, absolute file offset
// and size.
struct AssetBundleFileEntry
{
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

class WebStreamLoader;

class AssetBundle : public NamedObject
{
    ORBEL_CLASS(AssetBundle, NamedObject, 142)
    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;
    bool HasClassTrait() const override { return true; }

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    typedef std::multimap<std::string, AssetInfo> AssetMap;
    typedef std::pair<AssetMap::const_iterator, AssetMap::const_iterator> Range;

    // The entries stored under the path turned to lower case (A-Z only).
    Range GetPathRange(const std::string& path) const;
    const AssetMap& GetAllEntries() const { return m_Container; }
    bool Contains(const std::string& path) const;

    // The first asset of the path's entries that is of the script type, or the first component of
    // that type of a game-object asset; its preload range is loaded first. Null when none matches.
    Object* Load(const std::string& path, ScriptingClassPtr type);
    // Every match over the whole container in container order: a game object of the type,
    // followed by its first component of the type when it has one.
    void LoadAll(ScriptingClassPtr type, std::vector<Object*>& result);
    // The main asset, its preload range loaded first when it is not loaded yet.
    Object* GetMainAsset();
    // Resolves each reference of the entry's preload range in order; a range that does not lie
    // inside the table is refused with an error and loads nothing.
    void PreloadAssetDependencies(const AssetInfo& info);
    // Whether the entry's preload range lies inside the table; the error is logged when not.
    bool CheckPreloadRange(const AssetInfo& info) const;

    // Stored fields, in their order after the name.
    std::vector<PPtr<Object>> m_PreloadTable;
    AssetMap m_Container;
    AssetInfo m_MainAsset;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int32_t, uint32_t>> m_ClassCompatibility;
    uint32_t m_RuntimeCompatibility = 1;

    // Run time only. The loader whose memory blocks hold the bundle's files (retained; released
    // by the destructor); the origin record of a bundle loaded from the download cache (its cache
    // version, its member names and the shared locks held on its member files, which keep the
    // cache from deleting the entry while the bundle lives; released by the destructor); and the
    // directory of an uncompressed bundle file opened from disk (allocated under the "File" label;
    // freed by the unloading service, or by the destructor).
    void SetWebStream(WebStreamLoader* webStream);
    WebStreamLoader* GetWebStream() const { return m_WebStream; }
    int m_CachedVersion = 0;
    std::vector<std::string> m_CachedMemberNames;
    std::vector<int> m_CachedMemberLocks;
    std::vector<AssetBundleFileEntry>* m_BundleFiles = nullptr;

private:
    WebStreamLoader* m_WebStream = nullptr;
    void CollectMatchingAssets(Range range, ScriptingClassPtr type, bool firstOnly, std::vector<Object*>& result);
};

ORBEL_DECLARE_CLASS_ENTRY(AssetBundle);
