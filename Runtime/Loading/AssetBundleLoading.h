#pragma once
// Making a usable asset bundle out of a web file: from a web stream (memory or a download), from
// bytes in memory at once or on the preload queue, and from an uncompressed bundle file on disk.
// The members are registered with the persistent manager under their directory names, the
// bundle object is found in the first member (or made), and checked against the running player.
#include "Loading/AssetBundle.h"
#include "Player/AsyncOperation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class WebStreamLoader;
class WWW;

// Whether the member names follow the bundle naming rules: the first begins with "BuildPlayer-",
// "CustomAssetBundle" or "CAB", or (not for files on disk) the second with "BuildPlayer-".
bool AreAssetBundleMemberNamesValid(const std::vector<std::string>& names, bool fromFileOnDisk);
// Whether a member name would shadow a player file (the built-in resources, "mainData",
// "level<n>", "sharedassets<n>.assets", ignoring case): such bundles are refused.
bool IsReservedAssetBundleMemberName(const std::string& name);

AssetBundle* CreateAssetBundleFromWebStream(WebStreamLoader* webStream, const std::string& name, bool checkCompatibility);
AssetBundle* CreateAssetBundleFromFiles(const std::string& name, const std::string& firstMemberPath,
                                        std::vector<AssetBundleFileEntry>* directory, WebStreamLoader* webStream,
                                        bool checkCompatibility);
bool CheckAssetBundleCompatibility(AssetBundle& bundle, const std::string& name, std::string& error);
// The calling thread waits for the whole decompression.
AssetBundle* CreateAssetBundleFromMemoryImmediate(const uint8_t* bytes, size_t length, bool checkCompatibility);
// The bundle of a finished download (none while it runs): its web stream is finished and made
// into a bundle named after the address. A cached download is waited for and gives its bundle.
AssetBundle* GetAssetBundleFromWWW(WWW& request);
// Opens an uncompressed bundle file in place; none (with a message, or silently where the file
// cannot be opened or its fixed header does not fit) on failure.
AssetBundle* LoadUncompressedAssetBundle(const std::string& path);
// A big-endian count, then per entry a name, an offset (base added) and a size; false when a
// field runs past the end. Nothing is sized before the entries are known to fit.
bool ParseBundleDirectory(std::vector<AssetBundleFileEntry>& directory, const uint8_t* bytes, const uint8_t* end, uint32_t base);

// ---- Loading a bundle's assets and unloading the bundle

class PreloadLevelOperation;

// The entry a load names: the first under the name in lower case, the main asset for an empty
// name; null when none.
const AssetInfo* FindAssetBundleEntry(const AssetBundle& bundle, const std::string& name);
// Reads the entry's preload range on the loading thread. Completed at once (nothing read) when
// the name matches nothing, the asset is loaded already or the range is empty, and, with the
// error, when the range does not lie inside the preload table. The caller releases it.
PreloadLevelOperation* CreateAssetBundleLoadOperation(AssetBundle& bundle, const std::string& name);
// Loads the entry's preload range on the main thread, unless there is nothing to load.
void LoadAssetBundleAssetDependencies(AssetBundle& bundle, const std::string& name);
// With the loading thread held at an operation boundary: every object loaded from the bundle's
// members is deleted (unloadAllLoadedObjects) or kept but detached from its file, the bundle
// object is destroyed and its member files are closed. A bundle whose members are gone already
// stays as it is, with "Resource file has already been unloaded.".
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);

// Creation from memory on the preload queue: the bytes are fed on the calling thread, the loading
// thread waits for the decompression, the main thread makes the bundle.
class AssetBundleCreateRequest : public PreloadManagerOperation
{
public:
    AssetBundleCreateRequest(const uint8_t* bytes, size_t length);
    ~AssetBundleCreateRequest() override;

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
    float GetProgress() override;

    void SetCheckCompatibility(bool check) { m_CheckCompatibility = check; }
    // The bundle made, or null (none yet, none could be made, or it is gone).
    AssetBundle* GetAssetBundle() const;
    int GetBundleInstanceID() const { return m_BundleInstanceID; }

private:
    WebStreamLoader* m_WebStream = nullptr;
    int m_BundleInstanceID = 0;
    bool m_CheckCompatibility = true;
};
