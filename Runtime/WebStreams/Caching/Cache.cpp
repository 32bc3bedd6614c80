#include "WebStreams/Caching/Cache.h"

#include "WebStreams/Digest.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/File.h"
#include "Foundation/Files/PathLock.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/UUID.h"
#include "Foundation/Utilities/Word.h"

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <set>
#include <sys/stat.h>

namespace
{
const char* const kInfoFile = "__info";
const char* const kLockFile = "__lock";
const char* const kTempFolder = "Temp";

CacheClockFunction gCacheClock = nullptr;
std::atomic<CacheScanHook> gCacheScanHook{nullptr};

// The non-empty lines of a text.
std::vector<std::string> InfoLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A whole line as a decimal number (an optional sign, then digits only, within 64 bits).
bool ParseInfoNumber(const std::string& line, int64_t& value)
{
    if (line.empty())
        return false;
    size_t digits = (line[0] == '-' || line[0] == '+') ? 1 : 0;
    if (digits == line.size())
        return false;
    for (size_t i = digits; i < line.size(); ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    errno = 0;
    const long long parsed = std::strtoll(line.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return false;
    value = parsed;
    return true;
}

// Writes the whole text in the retrying, silent mode; false unless all of it was written.
bool WriteInfoText(const std::string& path, const std::string& text)
{
    File file;
    if (!file.Open(path, kWritePermission, kFileOpenQuiet | kFileOpenRetry))
        return false;
    const bool written = file.Write(text.data(), text.size());
    return file.Close() && written;
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

void RefuseName(const std::string& name)
{
    ErrorString(FormatString("Refused the cache name \"%s\": cache and file names must be one path component.", name.c_str()).c_str());
}

std::vector<Cache*>& CacheList()
{
    static std::vector<Cache*> list;
    return list;
}
bool gCacheListBuilt = false;

CachingManager* gCachingManager = nullptr;
} // namespace

void SetCacheClock(CacheClockFunction clock)
{
    gCacheClock = clock;
}

void SetCacheScanHookForTests(CacheScanHook hook)
{
    gCacheScanHook = hook;
}

int64_t CacheTimeNow()
{
    return gCacheClock != nullptr ? gCacheClock() : int64_t(std::time(nullptr));
}

std::string GetCacheRootFolder()
{
    const std::string library = GetLibraryPath();
    return library.empty() ? std::string() : JoinPath(library, "OrbelCache");
}

bool IsSingleCacheName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string GetCacheFolder(const std::string& name, bool create)
{
    const std::string root = GetCacheRootFolder();
    if (root.empty())
        return std::string();
    if (!name.empty() && !IsSingleCacheName(name))
    {
        RefuseName(name);
        return std::string();
    }
    const std::string folder = name.empty() ? root : JoinPath(root, name);
    if (create && !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}

std::string MakeTempCacheFolderPath()
{
    const std::string temp = GetCacheFolder(kTempFolder, true);
    if (temp.empty())
        return std::string();
    uint8_t bytes[16];
    GenerateUUIDBytes(bytes);
    const std::string folder = JoinPath(temp, UUIDToHexString(bytes));
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}

void CleanTempFolder()
{
    const std::string temp = GetCacheFolder(kTempFolder, false);
    if (temp.empty() || !DirectoryExistsAtPath(temp))
        return;
    std::set<std::string> entries;
    ListDirectoryEntries(temp, entries);
    for (const std::string& entry : entries)
        if (!(FileExistsAtPath(JoinPath(entry, kLockFile)) && IsPathLocked(entry)))
            RemovePathRecursively(entry);
}

int64_t GetDirectorySizeRecursive(const std::string& path)
{
    if (!DirectoryExistsAtPath(path))
        return 0;
    std::set<std::string> entries;
    ListDirectoryEntries(path, entries);
    int64_t size = 0;
    for (const std::string& entry : entries)
    {
        struct stat info;
        if (lstat(entry.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            size += GetDirectorySizeRecursive(entry);
        else if (S_ISREG(info.st_mode))
            size += int64_t(info.st_size);
    }
    return size;
}

bool MovePath(const std::string& from, const std::string& to)
{
    return RenamePath(from, to);
}

bool CleanCacheFolder(const std::string& name)
{
    // Only cleaning everything names the root.
    if (!name.empty() && !IsSingleCacheName(name))
    {
        RefuseName(name);
        return false;
    }
    const std::string folder = GetCacheFolder(name, false);
    if (folder.empty() || IsPathLocked(folder))
        return false;
    ReleaseCacheIndex();
    return RemovePathRecursively(folder);
}

// ---- the cache

Cache::Cache() : m_Expiry(INT32_MAX), m_MaximumSize(INT64_MAX), m_ExpirationDelay(kMaxExpirationDelay), m_BytesUsed(0)
{
    m_Thread.SetName("OrbelCacheScan");
}

Cache::~Cache()
{
    Destroy();
}

bool Cache::Open(const std::string& name, bool scan)
{
    if (!IsSingleCacheName(name))
    {
        RefuseName(name);
        return false;
    }
    Destroy();
    m_Name = name;
    // The stored expiry, when there is one; nothing is written on opening.
    m_Expiry = CacheTimeNow() + m_ExpirationDelay;
    int64_t oldest = 0;
    ReadInfo(GetEntryFolder(std::string(), false), m_Expiry, oldest);
    if (!scan)
    {
        m_Ready = true;
        return true;
    }
    m_Ready = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        m_BytesUsed = 0;
        m_Index.clear();
    }
    m_Thread.Start(&Cache::ScanThread, this);
    return true;
}

void Cache::Destroy()
{
    m_Thread.Join(1);
    Mutex::AutoLock lock(m_Mutex);
    m_Index.clear();
    m_BytesUsed = 0;
}

int Cache::ScanThread(void* data)
{
    Cache& cache = *static_cast<Cache*>(data);
    if (CacheScanHook hook = gCacheScanHook.load())
        hook();
    std::set<std::string> entries;
    const std::string folder = cache.GetEntryFolder(std::string(), false);
    if (!folder.empty())
        ListDirectoryEntries(folder, entries);
    for (const std::string& entry : entries)
    {
        if (cache.m_Ready || cache.m_Thread.IsQuitRequested())
            break;
        if (DirectoryExistsAtPath(entry))
            cache.AddOrExpireEntry(entry, GetDirectorySizeRecursive(entry));
    }
    Mutex::AutoLock lock(cache.m_Mutex);
    cache.WriteInfo(false);
    cache.m_Ready = true;
    return 0;
}

std::string Cache::GetEntryFolder(const std::string& entryName, bool create) const
{
    if (m_Name.empty())
        return std::string();
    if (entryName.empty())
        return GetCacheFolder(m_Name, create);
    if (!IsSingleCacheName(entryName))
    {
        RefuseName(entryName);
        return std::string();
    }
    const std::string folder = GetCacheFolder(m_Name, false);
    if (folder.empty())
        return std::string();
    const std::string entry = JoinPath(folder, entryName);
    if (create && !CreateDirectoryRecursive(entry))
        return std::string();
    return entry;
}

bool Cache::ReadInfo(const std::string& folder, int64_t& expiry, int64_t& oldest)
{
    if (folder.empty())
        return false;
    std::string text;
    if (!ReadRegularFile(JoinPath(folder, kInfoFile), text))
        return false;
    const std::vector<std::string> lines = InfoLines(text);
    int64_t value = 0;
    if (lines.empty() || !ParseInfoNumber(lines[0], value))
        return false;
    expiry = value;
    if (lines.size() < 2)
        return true;
    int64_t layout = 0;
    if (!ParseInfoNumber(lines[1], layout) || layout <= 0 || lines.size() < 3)
        return false;
    int64_t time = 0;
    if (!ParseInfoNumber(lines[2], time))
        return false;
    oldest = time;
    return true;
}

void Cache::WriteInfo(bool renew)
{
    const std::string folder = GetEntryFolder(std::string(), false);
    if (folder.empty() || !DirectoryExistsAtPath(folder))
        return;
    if (renew)
        m_Expiry = CacheTimeNow() + m_ExpirationDelay;
    int64_t oldest = 0;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!m_Index.empty())
            oldest = m_Index.front().time;
    }
    WriteInfoText(JoinPath(folder, kInfoFile), FormatString("%" PRId64 "\n%d\n%" PRId64 "\n", m_Expiry, 1, oldest));
}

bool Cache::ReadEntryInfo(const std::string& entryFolder, int64_t* time, std::vector<std::string>* files)
{
    if (entryFolder.empty())
        return false;
    std::string text;
    if (!ReadRegularFile(JoinPath(entryFolder, kInfoFile), text))
        return false;
    const std::vector<std::string> lines = InfoLines(text);
    int64_t layout = 0, used = 0, count = 0;
    // The first line marks the layout with a negative number; older layouts are never valid.
    if (lines.size() < 3 || !ParseInfoNumber(lines[0], layout) || layout >= 0 || !ParseInfoNumber(lines[1], used) ||
        !ParseInfoNumber(lines[2], count) || count < 0)
        return false;
    if (files != nullptr)
    {
        const size_t names = lines.size() - 3;
        // A count of 0 needs one further line all the same.
        if (uint64_t(count) > names || (count == 0 && names == 0))
            return false;
        files->clear();
        for (int64_t i = 0; i < count; ++i)
        {
            const std::string& name = lines[size_t(3 + i)];
            if (!IsSingleCacheName(name))
            {
                RefuseName(name);
                files->clear();
                return false;
            }
            files->push_back(name);
        }
    }
    if (time != nullptr)
        *time = used;
    return true;
}

size_t Cache::WriteEntryInfo(const std::string& entryFolder, const std::vector<std::string>& files, int64_t time)
{
    if (entryFolder.empty())
        return 0;
    std::string text = FormatString("%d\n%" PRId64 "\n%d\n", -1, time, int(files.size()));
    for (const std::string& name : files)
        text += name + "\n";
    return WriteInfoText(JoinPath(entryFolder, kInfoFile), text) ? text.size() : 0;
}

size_t Cache::MarkEntryUsedNow(const std::string& entryFolder, const std::vector<std::string>& files)
{
    return WriteEntryInfo(entryFolder, files, CacheTimeNow());
}

void Cache::InsertLocked(const Entry& entry)
{
    auto at = m_Index.begin();
    while (at != m_Index.end() && at->time <= entry.time)
        ++at;
    m_Index.insert(at, entry);
}

void Cache::AddOrExpireEntry(const std::string& entryFolder, int64_t size)
{
    int64_t time = 0;
    if (!ReadEntryInfo(entryFolder, &time, nullptr))
        time = 0;
    if (time > 0 && time < CacheTimeNow() - m_ExpirationDelay)
    {
        RemovePathRecursively(entryFolder);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    m_BytesUsed += size;
    InsertLocked({entryFolder, size, time});
}

void Cache::TouchEntry(const std::string& entryFolder, int64_t time)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Index.begin(); it != m_Index.end(); ++it)
    {
        if (it->folder != entryFolder)
            continue;
        const int64_t size = it->size;
        m_Index.erase(it);
        InsertLocked({entryFolder, size, time});
        return;
    }
}

bool Cache::FreeSpace(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    auto fits = [&] {
        const int64_t free = m_MaximumSize - m_BytesUsed;
        return free >= 0 && uint64_t(free) >= bytes;
    };
    if (fits())
        return true;
    bool result = false;
    for (auto it = m_Index.begin(); it != m_Index.end();)
    {
        if (!PathExists(it->folder) || (!IsPathLocked(it->folder) && RemovePathRecursively(it->folder)))
        {
            m_BytesUsed -= it->size;
            it = m_Index.erase(it);
        }
        else
            ++it;
        if (fits())
        {
            result = true;
            break;
        }
    }
    return result;
}

void Cache::WaitUntilReady()
{
    if (!m_Ready)
        m_Thread.Join(0);
}

bool Cache::CleanCache()
{
    if (!m_Ready)
        m_Thread.Join(1);
    Mutex::AutoLock lock(m_Mutex);
    const bool cleaned = CleanCacheFolder(m_Name);
    if (cleaned)
    {
        m_BytesUsed = 0;
        m_Index.clear();
    }
    return cleaned;
}

int64_t Cache::GetSpaceOccupied() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_BytesUsed;
}

int64_t Cache::GetSpaceFree() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_MaximumSize - m_BytesUsed;
}

void Cache::SetExpirationDelay(int32_t seconds)
{
    m_ExpirationDelay = seconds;
    if (seconds > kMaxExpirationDelay)
    {
        ErrorString(FormatString("Cache expiration may not be higher then %d", kMaxExpirationDelay).c_str());
        m_ExpirationDelay = kMaxExpirationDelay;
    }
    WriteInfo(true);
}

std::vector<Cache::Entry> Cache::GetIndex() const
{
    Mutex::AutoLock lock(m_Mutex);
    return std::vector<Entry>(m_Index.begin(), m_Index.end());
}

std::string MakeCacheEntryName(const Cache& cache, const std::string& url, int version)
{
    (void)cache;
    const size_t slash = url.rfind('/');
    std::string key = slash == std::string::npos ? url : url.substr(slash + 1);
    const size_t query = key.find('?');
    if (query != std::string::npos)
        key.resize(query);
    if (version != 0)
        key += FormatString("@%d", version);
    std::string name;
    Sha1HexString(name, key.data(), key.size());
    return name;
}

// ---- the manager

CachingManager::CachingManager() : m_Cache(nullptr), m_Enabled(false)
{
}

CachingManager::~CachingManager()
{
    ReleaseCaches();
}

bool CachingManager::OpenCache(const std::string& name, int64_t maximumSize)
{
    ORBEL_DELETE(m_Cache, kMemFile);
    m_Cache = ORBEL_NEW(Cache, kMemFile)();
    m_Cache->SetMaximumSize(maximumSize);
    m_Cache->Open(name, true);
    return true;
}

void CachingManager::ReleaseCaches()
{
    ReleaseCacheIndex();
    ORBEL_DELETE(m_Cache, kMemFile);
    m_Cache = nullptr;
}

bool CachingManager::FindEntry(const std::string& url, int version, std::string& folder, std::vector<std::string>& files)
{
    if (m_Cache == nullptr)
        return false;
    folder = m_Cache->GetEntryFolder(MakeCacheEntryName(*m_Cache, url, version), false);
    return !folder.empty() && Cache::ReadEntryInfo(folder, nullptr, &files);
}

bool CachingManager::IsVersionCached(const std::string& url, int version)
{
    std::string folder;
    std::vector<std::string> files;
    return FindEntry(url, version, folder, files);
}

bool CachingManager::MarkAsUsed(const std::string& url, int version)
{
    std::string folder;
    std::vector<std::string> files;
    if (!FindEntry(url, version, folder, files))
        return false;
    const int64_t now = CacheTimeNow();
    Cache::WriteEntryInfo(folder, files, now);
    m_Cache->TouchEntry(folder, now);
    return true;
}

void CachingManager::ForEachMember(const std::string& url, int version, bool (*action)(const std::string& path))
{
    std::string folder;
    std::vector<std::string> files;
    if (FindEntry(url, version, folder, files))
        for (const std::string& name : files)
            action(JoinPath(folder, name));
}

void CachingManager::SetNoBackupFlag(const std::string& url, int version)
{
    ForEachMember(url, version, &SetNoBackupAttribute);
}

void CachingManager::ResetNoBackupFlag(const std::string& url, int version)
{
    ForEachMember(url, version, &ResetNoBackupAttribute);
}

CachingManager& GetCachingManager()
{
    if (gCachingManager == nullptr)
    {
        gCachingManager = ORBEL_NEW(CachingManager, kMemFile)();
        gCachingManager->ReleaseCaches();
        gCachingManager->OpenCache("Shared", INT64_MAX);
        CleanTempFolder();
        gCachingManager->SetEnabled(true);
    }
    return *gCachingManager;
}

CachingManager* GetExistingCachingManager()
{
    return gCachingManager;
}

void DestroyCachingManagerForTests()
{
    ORBEL_DELETE(gCachingManager, kMemFile);
    gCachingManager = nullptr;
}

const std::vector<Cache*>& GetCacheIndex()
{
    std::vector<Cache*>& list = CacheList();
    if (gCacheListBuilt)
        return list;
    gCacheListBuilt = true;
    const std::string root = GetCacheRootFolder();
    if (root.empty() || !DirectoryExistsAtPath(root))
        return list;
    std::set<std::string> entries;
    ListDirectoryEntries(root, entries);
    for (const std::string& entry : entries)
    {
        const std::string name = PathLastComponent(entry);
        if (!DirectoryExistsAtPath(entry) || name == kTempFolder || !IsSingleCacheName(name))
            continue;
        Cache* cache = ORBEL_NEW(Cache, kMemFile)();
        cache->Open(name, true);
        if (cache->GetExpiry() < CacheTimeNow())
        {
            // Expired as a whole: the scan stops before the folder goes.
            cache->Destroy();
            RemovePathRecursively(entry);
            ORBEL_DELETE(cache, kMemFile);
            continue;
        }
        list.push_back(cache);
    }
    return list;
}

void ReleaseCacheIndex()
{
    std::vector<Cache*>& list = CacheList();
    for (Cache* cache : list)
        ORBEL_DELETE(cache, kMemFile);
    list.clear();
    gCacheListBuilt = false;
}
