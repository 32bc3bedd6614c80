#pragma once
// The download cache: downloaded asset bundles kept on disk under the library folder's
// "OrbelCache", one folder per cache (the default one "Shared"), one entry folder per bundle
// file and version named by the SHA-1 of its key, an "__info" text file per cache and per entry,
// an index of the entries by last use that evicts the least recently used first when space is
// needed, and an expiration delay after which unused entries are deleted by the next scan.
// Sizes and times are 64-bit in memory and in the files.
#include "Foundation/Threads/Mutex.h"
#include "Foundation/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

// Seconds since 1970, from the clock tests can replace (null restores the system clock).
typedef int64_t (*CacheClockFunction)();
void SetCacheClock(CacheClockFunction clock);
int64_t CacheTimeNow();
// Tests only: called by each scan thread before it lists its cache's folder, so a test can hold
// a scan back (null: none).
typedef void (*CacheScanHook)();
void SetCacheScanHookForTests(CacheScanHook hook);

// The root of all caches: the library folder's "OrbelCache", "" without a library folder.
std::string GetCacheRootFolder();
// Whether a cache or member name is one path component: not empty, no '/', not "." or "..".
bool IsSingleCacheName(const std::string& name);
// The root for an empty name without create; else root/name, made with its parents when create
// is set ("" when that fails, or for a name that is not one path component).
std::string GetCacheFolder(const std::string& name, bool create);
// A new, created folder root/"Temp"/<32 hexadecimal digits of a random UUID>; "" on failure.
std::string MakeTempCacheFolderPath();
// Deletes what root/"Temp" holds except folders whose "__lock" exists and is held.
void CleanTempFolder();
// The sizes of all files below a directory; 0 for anything else.
int64_t GetDirectorySizeRecursive(const std::string& path);
bool MovePath(const std::string& from, const std::string& to);
// Deletes root/name (the whole root for an empty name) unless something below it is in use.
bool CleanCacheFolder(const std::string& name);

class Cache
{
public:
    static const int32_t kMaxExpirationDelay = 12960000; // 150 days

    struct Entry
    {
        std::string folder;
        int64_t size;
        int64_t time;
    };

    Cache();
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Stores the name, reads the stored expiry and starts the scan (or is ready at once with an
    // empty index). A name that is not one path component opens nothing and returns false.
    bool Open(const std::string& name, bool scan);
    // Stops the scan and empties the index.
    void Destroy();

    const std::string& GetName() const { return m_Name; }
    // The cache's folder joined with the entry name (the cache's own folder for ""); "" without
    // a root or for an entry name that is not one path component.
    std::string GetEntryFolder(const std::string& entryName, bool create) const;

    // Reads folder/"__info" of a cache: true when it has a first line (the expiry) and, when it
    // has a second, that is positive and followed by a third (the oldest entry's time).
    static bool ReadInfo(const std::string& folder, int64_t& expiry, int64_t& oldest);
    void WriteInfo(bool renew);
    // Whether the entry's information file is valid; its last-use time and member names when
    // asked for (names that are not one path component make it invalid).
    static bool ReadEntryInfo(const std::string& entryFolder, int64_t* time, std::vector<std::string>* files);
    // The length of the text written, 0 on failure.
    static size_t WriteEntryInfo(const std::string& entryFolder, const std::vector<std::string>& files, int64_t time);
    size_t MarkEntryUsedNow(const std::string& entryFolder, const std::vector<std::string>& files);
    // Deletes an expired entry folder, else indexes it with the size.
    void AddOrExpireEntry(const std::string& entryFolder, int64_t size);
    void TouchEntry(const std::string& entryFolder, int64_t time);
    // Evicts the least recently used entries not in use until the bytes fit; whether they fit.
    bool FreeSpace(uint64_t bytes);
    bool CleanCache();

    int64_t GetSpaceOccupied() const;
    int64_t GetSpaceFree() const;
    int64_t GetMaximumSize() const { return m_MaximumSize; }
    void SetMaximumSize(int64_t bytes) { m_MaximumSize = bytes; }
    int32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    void SetExpirationDelay(int32_t seconds);
    int64_t GetExpiry() const { return m_Expiry; }
    bool IsReady() const { return m_Ready; }
    // Returns once the scan has ended (at once when it has), without polling.
    void WaitUntilReady();
    // The index in last-use order (a copy, taken under the mutex).
    std::vector<Entry> GetIndex() const;

private:
    static int ScanThread(void* cache);
    void InsertLocked(const Entry& entry);

    std::string m_Name;
    int64_t m_Expiry;
    int64_t m_MaximumSize;
    int32_t m_ExpirationDelay;
    Thread m_Thread;
    // Guards m_BytesUsed and m_Index.
    mutable Mutex m_Mutex;
    int64_t m_BytesUsed;
    std::list<Entry> m_Index;
    // Written by the scan thread and by Open, read by any thread without the mutex.
    std::atomic<bool> m_Ready{false};
};

// The one caching manager, which owns the current cache. Main thread only.
class CachingManager
{
public:
    CachingManager();
    ~CachingManager();

    Cache& GetCurrentCache() { return *m_Cache; }
    bool OpenCache(const std::string& name, int64_t maximumSize);
    void ReleaseCaches();

    bool IsVersionCached(const std::string& url, int version);
    bool MarkAsUsed(const std::string& url, int version);
    void SetNoBackupFlag(const std::string& url, int version);
    void ResetNoBackupFlag(const std::string& url, int version);

    int64_t GetMaximumDiskSpace() const { return m_Cache->GetMaximumSize(); }
    void SetMaximumDiskSpace(int64_t bytes) { m_Cache->SetMaximumSize(bytes); }
    int32_t GetExpirationDelay() const { return m_Cache->GetExpirationDelay(); }
    bool IsReady() const { return m_Cache->IsReady(); }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

private:
    // The entry folder of the URL and version and its member names, when it is valid.
    bool FindEntry(const std::string& url, int version, std::string& folder, std::vector<std::string>& files);
    // Runs the action on each member file of the valid entry.
    void ForEachMember(const std::string& url, int version, bool (*action)(const std::string& path));

    Cache* m_Cache;
    bool m_Enabled;
};

// The entry name of a URL and version: SHA-1 of the URL's last path segment (before any query),
// followed by "@<version>" when the version is not 0.
std::string MakeCacheEntryName(const Cache& cache, const std::string& url, int version);

// Made on first use: opens "Shared" without a size limit and cleans the temporary folders.
CachingManager& GetCachingManager();
// The manager when it was made already, else null (for other threads, which never make it).
CachingManager* GetExistingCachingManager();
// Tests only: destroys the manager so that the next use makes it anew.
void DestroyCachingManagerForTests();

// The caches found under the root, each opened with its own scan; expired ones are deleted.
const std::vector<Cache*>& GetCacheIndex();
void ReleaseCacheIndex();
