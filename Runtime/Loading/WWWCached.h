#pragma once
// A cached download of an asset bundle by address, version and CRC: the bundle is taken from the
// download cache when an entry of that file and version is there, else downloaded (through the
// cache once the cache's index is complete, so the next request finds it) and then loaded from
// the new entry. It never downloads by itself: it drives an inner platform download and a
// cache-loading operation on the preload queue. Its data is reached only as a bundle. Main thread.
#include "Loading/WWW.h"
#include "Player/AsyncOperation.h"

#include <cstdint>
#include <string>
#include <vector>

class AssetBundle;

// Opens the cached member files of an entry on the loading thread and makes them into a bundle;
// the main thread integrates what was read and publishes the bundle's instance ID.
class AsyncCachedOrbelWebStream : public PreloadManagerOperation
{
public:
    AsyncCachedOrbelWebStream(const std::string& url, int version, uint32_t crc);
    ~AsyncCachedOrbelWebStream() override;

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

    // The loading-thread step: looks the entry up, checks it and registers its members.
    void LoadFromCache();

    // The bundle's instance ID once done; 0 when none was loaded.
    int GetBundleInstanceID() const { return m_BundleInstanceID; }
    const std::string& GetError() const { return m_Error; }
    // Only a member of the same name loaded already (from another bundle) sets it.
    bool HasFailed() const { return m_Failed; }

private:
    // Closes the members registered so far and drops their locks (a load that stopped half way).
    void ForgetMembers();

    int m_BundleInstanceID = 0;
    // Found in the first member on the loading thread (its ID), or to be made on the main thread.
    int m_FoundBundleID = 0;
    bool m_MakeBundle = false;
    std::string m_Url;
    std::string m_Error;
    int m_Version;
    uint32_t m_Crc;
    bool m_Failed = false;
    std::vector<std::string> m_Members;
    std::vector<int> m_MemberLocks; // handed to the bundle on the main thread
};

// Queues a cache load of the address and version (the queue takes its own reference); the caller
// holds the creation reference.
AsyncCachedOrbelWebStream* LoadFromCacheAsync(const std::string& url, int version, uint32_t crc);

class WWWCached : public WWW
{
public:
    WWWCached(const std::string& url, int version, uint32_t crc);
    ~WWWCached() override;

    // Its data is reached through the bundle only: these log an error and give nothing.
    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() const override;
    size_t GetSize() override;
    size_t GetPartialSize() const override;
    double GetETA() const override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    // Cancels the download; a pending cache load is waited for and a bundle it made unloaded.
    void Cancel() override;
    float GetProgress() const override;
    float GetUploadProgress() const override { return 0.0f; }
    const char* GetError() override;
    const std::string& GetUrl() const override { return m_Url; }
    // With an error: logs it and answers false; else the inner download's answer (true without one).
    bool IsDownloadingDone() const override;
    // Waits until the request is done, running the inner download, the HTTP client and the preload
    // queue while it waits.
    void FinishWebStream() override;
    int GetRequestType() const override { return kCachedDownload; }
    void SetThreadPriority(int priority) override;
    // The state step: moves the request on and answers whether it is done.
    bool IsTransferDone() const override;

    void BlockUntilDone() { FinishWebStream(); }
    // Waits, then the bundle: made from a plain download's web stream, or the cache load's.
    AssetBundle* GetAssetBundle();

    // The current parts, for tests and the script API.
    WWW* GetInnerDownload() const { return m_Inner; }
    bool IsReloadingFromCache() const { return m_ReloadingFromCache; }

private:
    void StartDownload(bool useCache);
    bool Step();
    void ReleaseInner();
    void ReleaseCacheLoad();
    void NewCacheLoad();
    // The bundle of the finished cache load (null when none or gone).
    AssetBundle* CacheLoadBundle() const;
    bool CacheLoadHasBundle() const;

    std::string m_Url;
    int m_Version;
    uint32_t m_Crc;
    bool m_ReloadingFromCache = false;
    bool m_Done = false;
    WWW* m_Inner = nullptr;
    AsyncCachedOrbelWebStream* m_CacheLoad = nullptr;
    bool m_BundleHandedOut = false;
};
