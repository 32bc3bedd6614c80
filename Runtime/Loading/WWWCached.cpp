/*
 * Serves an asset bundle for an address and version, from the cache if it can and by download if
 * it can't. A cache load runs in the preload queue: a loading step checks the entry and registers
 * its member files, then a main-thread step finds or makes the bundle and marks the load done. The
 * request holds either such a load or an inner download, and Step, driven by polling for doneness,
 * moves it from one to the other. A download that went through the cache is followed by a second
 * cache load. Blocking callers must keep both the queue and the polling going themselves.
 */
#include "Loading/WWWCached.h"

#include "Loading/AssetBundleLoading.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/PPtr.h"
#include "Player/PreloadData.h"
#include "Player/PreloadManager.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "WebStreams/Caching/Cache.h"
#include "Foundation/Utilities/Crc32.h"
#include "WebStreams/WebStreamLoader.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/File.h"
#include "Foundation/Files/PathLock.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/Thread.h"
#include "Foundation/Utilities/Word.h"

#include <atomic>

namespace
{
const char* const kDataOnlyAsBundle = "WWWCached data can only be accessed using the assetBundle property!";
const char* const kSameNameLoaded =
    "Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.";
const size_t kCrcChunkSize = 65536;
const double kBlockingPassSleep = 0.05;

// CRC-32 over the member files in list order, read in chunks; a file that cannot be opened adds
// nothing.
uint32_t CrcOfMembers(const std::string& folder, const std::vector<std::string>& members)
{
    // One running CRC covers all members as if they were joined, so their order matters. A member
    // of 150000 bytes is read as 65536, 65536 and 18928 bytes, and the read that returns 0 ends
    // it.
    uint8_t* buffer = static_cast<uint8_t*>(ORBEL_MALLOC(kMemFile, kCrcChunkSize));
    uint32_t crc = Crc32Begin();
    for (const std::string& name : members)
    {
        File file;
        if (!file.Open(JoinPath(folder, name), kReadPermission, kFileOpenQuiet))
            continue;
        for (;;)
        {
            const size_t read = file.Read(buffer, kCrcChunkSize);
            if (read == 0)
                break;
            crc = Crc32Update(crc, buffer, read);
        }
        file.Close();
    }
    ORBEL_FREE(kMemFile, buffer);
    return Crc32End(crc);
}

// The class IDs of the first member's objects 1 and 2 tell where the bundle object lies.
int BundleLocalIDOf(PersistentManager& pm, const std::string& firstMember)
{
    // If object 1 is the preload data, the bundle is expected at 2, otherwise at 1. The result 0
    // means no bundle object lies there.
    const int local = pm.ClassIDFromPathAndLocalID(firstMember, 1) == PreloadData::kClassID ? 2 : 1;
    return pm.ClassIDFromPathAndLocalID(firstMember, local) == AssetBundle::kClassID ? local : 0;
}

// A load is marked done in its main-thread step, so a caller that blocks the main thread has to
// run the preload manager's update itself, or it would wait forever.
void WaitForCacheLoadPass()
{
    GetPreloadManager().UpdateFromPlayerLoop();
    ThreadSleep(kBlockingPassSleep);
}
} // namespace

// ---- the cache load

AsyncCachedOrbelWebStream::AsyncCachedOrbelWebStream(const std::string& url, int version, uint32_t crc)
    : m_Url(url), m_Version(version), m_Crc(crc)
{
}

AsyncCachedOrbelWebStream::~AsyncCachedOrbelWebStream()
{
    // Only locks that were not handed to a bundle are left here; IntegrateMainThread empties the
    // list when it passes them on.
    for (int handle : m_MemberLocks)
        UnlockPath(handle);
}

AsyncCachedOrbelWebStream* LoadFromCacheAsync(const std::string& url, int version, uint32_t crc)
{
    AsyncCachedOrbelWebStream* load = ORBEL_NEW(AsyncCachedOrbelWebStream, kMemManager)(url, version, crc);
    GetPreloadManager().AddToQueue(load);
    return load;
}

void AsyncCachedOrbelWebStream::Perform()
{
    // Failure is reported through m_Error, and progress reaches 1 either way. The load counts as
    // done only after IntegrateMainThread.
    LoadFromCache();
    SetProgress(1.0f);
}

// Undoes the registration of the members taken so far. Clearing both lists keeps the destructor
// from unlocking the same handles again.
void AsyncCachedOrbelWebStream::ForgetMembers()
{
    PersistentManager& pm = GetPersistentManager();
    for (const std::string& name : m_Members)
        pm.CloseFileOfPath(name);
    m_Members.clear();
    for (int handle : m_MemberLocks)
        UnlockPath(handle);
    m_MemberLocks.clear();
}

// Runs as the loading step and leaves its result in fields for IntegrateMainThread. An error alone
// is a miss, which Step answers with a download; m_Failed marks a failure that a download would
// not cure.
void AsyncCachedOrbelWebStream::LoadFromCache()
{
    CachingManager* manager = GetExistingCachingManager();
    // Without a caching manager the folder stays empty, and the load ends as an ordinary miss.
    Cache* cache = manager ? &manager->GetCurrentCache() : nullptr;
    const std::string folder = cache ? cache->GetEntryFolder(MakeCacheEntryName(*cache, m_Url, m_Version), false) : std::string();
    if (folder.empty())
    {
        m_Error = "Cannot find cache folder for " + UrlWithoutCredentials(m_Url);
        return;
    }
    std::vector<std::string> files;
    // An entry listing no member has nothing to make a bundle of: a miss like any other.
    if (!Cache::ReadEntryInfo(folder, nullptr, &files) || files.empty())
    {
        m_Error = "Could not read __info file.";
        return;
    }
    // One time value goes into both the info file and the entry, so the two agree on the last use.
    const int64_t now = CacheTimeNow();
    Cache::WriteEntryInfo(folder, files, now);
    cache->TouchEntry(folder, now);

    // A CRC of 0 means none was given, and the members are not read for a check.
    if (m_Crc != 0)
    {
        const uint32_t crc = CrcOfMembers(folder, files);
        if (crc != m_Crc)
        {
            // The bad entry is deleted, so a later try misses and downloads again. This happens
            // before any member is registered or locked by this load.
            RemovePathRecursively(folder);
            m_Error = FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load cached AssetBundle",
                                   m_Crc, crc);
            return;
        }
    }

    PersistentManager& pm = GetPersistentManager();
    // The lock spans the name check and the registration, so another thread that takes it cannot
    // register the same name in between.
    pm.Lock();
    for (const std::string& name : files)
    {
        // Names must be unique among all loaded files. If the entry lists a and b and b is already
        // loaded, only a is in m_Members by now, so only a is closed and the other bundle keeps
        // its b.
        if (pm.IsFileLoaded(name))
        {
            // Nothing of this entry stays registered: a later try must not find its own members.
            ForgetMembers();
            pm.Unlock();
            m_Error = kSameNameLoaded;
            // A download would bring the same names and meet the same conflict, so Step ends the
            // request here.
            m_Failed = true;
            return;
        }
        const std::string path = JoinPath(folder, name);
        if (!pm.LoadExternalStream(name, path))
        {
            ForgetMembers();
            pm.Unlock();
            m_Error = "Cannot load cached AssetBundle.";
            return;
        }
        // Added only after the stream was registered, so ForgetMembers never closes a name this
        // load doesn't own.
        m_Members.push_back(name);
        // Held while the bundle lives, so the cache sees the entry in use.
        m_MemberLocks.push_back(LockPathShared(path));
    }
    // The list has a first member, because an empty one was turned away above.
    const int local = BundleLocalIDOf(pm, files[0]);
    pm.Unlock();

    if (local != 0)
    {
        const int id = pm.InstanceIDFromPathAndLocalID(files[0], local);
        // The object is loaded here, but only its ID is kept; the main thread looks it up again
        // after integration.
        Object* object = ObjectFromInstanceIDAnyThread(id);
        if (object != nullptr && object->IsDerivedFrom(AssetBundle::kClassID))
            m_FoundBundleID = id;
    }
    // A bundle without its object is made on the main thread.
    m_MakeBundle = m_FoundBundleID == 0;
}

void AsyncCachedOrbelWebStream::IntegrateMainThread()
{
    // Has to come first: the lookup below is for an object created on the loading thread.
    GetPersistentManager().IntegrateAllThreadLoadedObjects();
    AssetBundle* bundle = nullptr;
    // The early returns in LoadFromCache come before either field is set, and then there is no
    // bundle to find or make.
    if (m_FoundBundleID != 0)
        bundle = dynamic_cast<AssetBundle*>(FindObjectByInstanceID(m_FoundBundleID));
    else if (m_MakeBundle)
    {
        // Like a bundle made for members without one elsewhere: refused by the compatibility check.
        bundle = CreateObjectFromCode<AssetBundle>(kDidCopyOrCreate);
        bundle->m_RuntimeCompatibility = 0;
    }
    if (bundle != nullptr)
    {
        bundle->m_CachedVersion = m_Version;
        bundle->m_CachedMemberNames = m_Members;
        // Ownership of the locks passes to the bundle. The list is cleared so that the destructor
        // does not release what the bundle now holds.
        bundle->m_CachedMemberLocks.insert(bundle->m_CachedMemberLocks.end(), m_MemberLocks.begin(), m_MemberLocks.end());
        m_MemberLocks.clear();
        m_BundleInstanceID = bundle->GetInstanceID();
    }
    else if (!m_Members.empty())
    {
        // The members were registered but the bundle could not be found by its ID, so they are
        // closed rather than left loaded without an owner.
        m_Error = "Cannot load cached AssetBundle.";
        ForgetMembers();
    }
    // Makes the bundle ID and error visible before the done mark, for a thread that polls it.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    MarkDone(1.0f);
}

// ---- the request

WWWCached::WWWCached(const std::string& url, int version, uint32_t crc)
    : WWW(false, version, crc), m_Url(url), m_Version(version), m_Crc(crc)
{
    // With caching disabled there is no lookup, and the download is made without the cache as
    // well.
    if (GetCachingManager().GetEnabled())
        m_CacheLoad = LoadFromCacheAsync(m_Url, m_Version, m_Crc);
    else
        StartDownload(false);
}

WWWCached::~WWWCached()
{
    ReleaseCacheLoad();
    ReleaseInner();
}

void WWWCached::ReleaseInner()
{
    if (m_Inner)
        m_Inner->Release();
    m_Inner = nullptr;
}

void WWWCached::ReleaseCacheLoad()
{
    if (m_CacheLoad)
        m_CacheLoad->Release();
    m_CacheLoad = nullptr;
}

// Used for the second look into the cache, after a download has filled it.
void WWWCached::NewCacheLoad()
{
    ReleaseCacheLoad();
    m_CacheLoad = LoadFromCacheAsync(m_Url, m_Version, m_Crc);
}

// Replaces any earlier inner download. If none can be made, the request ends at once with an
// error.
void WWWCached::StartDownload(bool useCache)
{
    ReleaseInner();
    ConsolePrintf("starting www download: %s\n", UrlWithoutCredentials(m_Url).c_str());
    m_Inner = WWW::Create(m_Url, nullptr, 0, HeaderMap(), useCache, m_Version, m_Crc);
    // Priorities set before this download existed are passed on here; later changes go through
    // SetThreadPriority.
    if (m_Inner)
        m_Inner->SetThreadPriority(GetThreadPriority());
    else
    {
        SetError("No web requests can be made on this platform.");
        m_Done = true;
    }
}

const uint8_t* WWWCached::GetData()
{
    ErrorString(kDataOnlyAsBundle);
    return nullptr;
}

const uint8_t* WWWCached::GetPartialData() const
{
    ErrorString(kDataOnlyAsBundle);
    return nullptr;
}

size_t WWWCached::GetSize()
{
    ErrorString(kDataOnlyAsBundle);
    return 0;
}

size_t WWWCached::GetPartialSize() const
{
    ErrorString(kDataOnlyAsBundle);
    return 0;
}

bool WWWCached::CacheLoadHasBundle() const
{
    // The ID is read only once the load is done, since the main-thread step sets it just before.
    return m_CacheLoad && m_CacheLoad->IsDone() && m_CacheLoad->GetBundleInstanceID() != 0;
}

AssetBundle* WWWCached::CacheLoadBundle() const
{
    // Looked up by ID each time instead of keeping a pointer, so a bundle unloaded in the meantime
    // gives null.
    return m_CacheLoad && m_CacheLoad->GetBundleInstanceID() != 0
               ? dynamic_cast<AssetBundle*>(FindObjectByInstanceID(m_CacheLoad->GetBundleInstanceID()))
               : nullptr;
}

double WWWCached::GetETA() const
{
    if (m_ReloadingFromCache || CacheLoadHasBundle())
        return 0.0;
    return m_Inner ? m_Inner->GetETA() : 0.0;
}

float WWWCached::GetProgress() const
{
    // By the time of the reload the inner download has been released; without this test progress
    // would drop from 1 to 0 there.
    if (m_ReloadingFromCache || CacheLoadHasBundle())
        return 1.0f;
    return m_Inner ? m_Inner->GetProgress() : 0.0f;
}

const char* WWWCached::GetError()
{
    // The request's own error wins over the inner download's.
    if (const char* own = WWW::GetError())
        return own;
    return m_Inner ? m_Inner->GetError() : nullptr;
}

bool WWWCached::IsDownloadingDone() const
{
    WWWCached& self = const_cast<WWWCached&>(*this);
    if (const char* error = self.GetError())
    {
        ErrorString(FormatString("You are trying to load data from a www stream which had the following error when downloading.\n%s", error)
                        .c_str());
        return false;
    }
    return m_Inner ? m_Inner->IsDownloadingDone() : true;
}

void WWWCached::SetThreadPriority(int priority)
{
    // The base stores the value, which StartDownload gives to inner downloads made later.
    WWW::SetThreadPriority(priority);
    if (m_Inner)
        m_Inner->SetThreadPriority(priority);
}

bool WWWCached::IsTransferDone() const
{
    // Asking is what moves the request on.
    return const_cast<WWWCached*>(this)->Step();
}

// Makes at most one move per call, and false means ask again. A miss runs like this: the cache
// load ends without a bundle, a download through the cache starts, it ends, a second cache load
// starts, and its bundle gives true. Paths that end in an error set m_Done and still return false;
// the next call returns true.
bool WWWCached::Step()
{
    if (m_Done)
        return true;
    if (m_Inner == nullptr)
    {
        if (m_CacheLoad == nullptr || !m_CacheLoad->IsDone())
            return false;
        if (m_CacheLoad->GetBundleInstanceID() != 0)
        {
            // Success does not set m_Done, so each later poll comes through here and checks again.
            // A bundle that has since gone also counts as done, and GetAssetBundle then returns
            // null.
            AssetBundle* bundle = CacheLoadBundle();
            if (bundle == nullptr)
                return true;
            std::string error;
            if (!CheckAssetBundleCompatibility(*bundle, m_Url, error))
            {
                // A refused bundle goes, or its members would stay loaded under their names.
                SetError(error);
                UnloadAssetBundle(*bundle, true);
                m_Done = true;
                return false;
            }
            return true;
        }
        // A failed load ends the request, while a miss leads to a download. After a reload that
        // download goes around the cache, or an entry that never turns up would send the request
        // round in circles.
        if (m_CacheLoad->HasFailed())
        {
            SetError(m_CacheLoad->GetError());
            m_Done = true;
        }
        else if (m_ReloadingFromCache)
            StartDownload(false);
        else
            StartDownload(GetCachingManager().IsReady());
        ReleaseCacheLoad();
        return false;
    }

    if (!m_Inner->IsDone())
        return false;
    // Read before FinishWebStream, because a stream can lose its cache address and IsCached would
    // then answer differently. The decisions below need the state from before the wait.
    const bool cached = m_Inner->IsCached();
    if (cached && m_Inner->GetError() == nullptr)
    {
        // The entry is moved into place when the stream's worker ends, which may come after the
        // stream counts as done: wait for it (and any error of its own) before looking into the
        // cache.
        m_Inner->FinishWebStream();
    }
    // Asked only now, so an error that arose during the wait above is seen.
    const char* innerError = m_Inner->GetError();
    if (cached && innerError == nullptr)
    {
        // From here m_Inner is null, and the next Step looks at the new cache load instead.
        m_ReloadingFromCache = true;
        ConsolePrintf("loading from cache: %s\n", UrlWithoutCredentials(m_Url).c_str());
        NewCacheLoad();
        ReleaseInner();
        return false;
    }
    if (cached)
    {
        WebStreamLoader* stream = m_Inner->GetWebStream();
        // This can happen only once, as the new download is uncached. StartDownload releases the
        // old one, so innerError must not be used after it.
        if (stream != nullptr && stream->HasError())
        {
            // The stream or the cache failed, not the transfer: once more, around the cache.
            StartDownload(false);
            return false;
        }
    }
    if (innerError == nullptr)
        return true; // the bundle comes from the download's web stream
    // The text is copied before ReleaseInner, which may delete the download that owns it.
    SetError(innerError);
    m_Done = true;
    ReleaseInner();
    return false;
}

void WWWCached::FinishWebStream()
{
    // Asking IsDone is itself what runs Step, so the loop both tests and advances the request.
    while (!IsDone())
    {
        // The inner download pumps the HTTP client until its transfer ends, so its callbacks
        // arrive while this waits on the main thread.
        if (m_Inner)
            m_Inner->FinishWebStream();
        // A cache load needs the preload queue run, while a download only needs time. The second
        // IsDone avoids a pause when the last step has just finished it.
        if (m_CacheLoad)
            WaitForCacheLoadPass();
        else if (!IsDone())
            ThreadSleep(kBlockingPassSleep);
    }
}

AssetBundle* WWWCached::GetAssetBundle()
{
    BlockUntilDone();
    // An uncached download still holds its web stream, and the bundle is made from that. Otherwise
    // it comes from the cache load, and after an error both may be gone, which gives null.
    if (m_Inner && !m_Inner->IsCached())
        return GetAssetBundleFromWWW(*m_Inner);
    if (m_CacheLoad)
    {
        // Tells Cancel that the caller has the bundle now, so Cancel leaves it loaded.
        m_BundleHandedOut = true;
        return CacheLoadBundle();
    }
    return nullptr;
}

void WWWCached::Cancel()
{
    if (m_Inner)
        m_Inner->Cancel();
    if (m_CacheLoad && !m_BundleHandedOut)
    {
        // A queued load is waited out rather than dropped, or its bundle would appear later with
        // nobody to unload it.
        while (!m_CacheLoad->IsDone())
            WaitForCacheLoadPass();
        if (m_CacheLoad->GetBundleInstanceID() != 0)
        {
            // Taken the way a caller would take it, and unloaded with everything loaded from it.
            if (AssetBundle* bundle = GetAssetBundle())
                UnloadAssetBundle(*bundle, true);
        }
    }
    // Set last; from here on Step returns true without looking at the download or the cache load.
    m_Done = true;
}
