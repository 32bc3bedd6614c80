/*
 * Turns bundle files into registered member files plus one AssetBundle object, and takes them down
 * again. A source (web stream, bytes in memory, or an uncompressed file on disk) is reduced to a
 * list of Member records, which RegisterMembers checks and hands to the persistent manager.
 * CreateAssetBundleFromFiles then finds or makes the bundle object, attaches what it owns and runs
 * the compatibility check. Registration has to come first, because the bundle object is looked up
 * through the first member's path. Loading and unloading work from the finished bundle's
 * container, preload table and member names.
 */
#include "Loading/AssetBundleLoading.h"

#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "Player/LevelLoading.h"
#include "Player/PreloadManager.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Loading/WWW.h"
#include "Loading/WWWCached.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebFileHeader.h"
#include "WebStreams/WebStreamLoader.h"

#include "Foundation/Files/File.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"

#include <set>
#include <sys/stat.h>

namespace
{
const char* const kNotValidBundle = "The orbel3d file is not a valid asset bundle.";
const char* const kHeaderParseFailed = "Failed to parsed asset bundle header";
const uint32_t kExternalStreamOptions = 256;

// One form for both sources, so RegisterMembers can serve them alike. A disk member has null
// blocks and is opened by its start offset; its end is not passed on.
struct Member
{
    std::string name;
    uint8_t** blocks;    // in-memory members
    uint32_t start;      // offset in the blocks, or in the bundle file
    uint32_t end;
};

std::vector<std::string> NamesOf(const std::vector<Member>& members)
{
    std::vector<std::string> names;
    for (const Member& m : members)
        names.push_back(m.name);
    return names;
}

// Tests the half-open range from..to. An empty range gives false, which is what keeps a bare
// "level" with no number from counting as a player file.
bool AllDigits(const std::string& text, size_t from, size_t to)
{
    if (from >= to)
        return false;
    for (size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

void CloseMemberFiles(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        GetPersistentManager().CloseFileOfPath(name);
}

// The members' names checked and the members registered with the persistent manager under its
// lock; on any failure nothing stays registered (a retry would otherwise find them "already
// loaded"). `label` names the bundle in the messages, `dot` ends the already-loaded message.
bool RegisterMembers(const std::vector<Member>& members, const std::string& label, bool fromFileOnDisk, const std::string& filePath)
{
    const std::vector<std::string> names = NamesOf(members);
    if (!AreAssetBundleMemberNamesValid(names, fromFileOnDisk))
    {
        ErrorString(kNotValidBundle);
        return false;
    }
    // The persistent manager finds files by name, so a member called "mainData" or "level0" would
    // stand in for the player's own file. This is checked before the lock is taken.
    for (const std::string& name : names)
        if (IsReservedAssetBundleMemberName(name))
        {
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because its member '%s' has the name of a player file.",
                                     label.c_str(), name.c_str())
                            .c_str());
            return false;
        }
    PersistentManager& pm = GetPersistentManager();
    pm.Lock();
    // Every name is looked up before the first one is registered, so a refusal here has nothing to
    // roll back and leaves the already loaded bundle's files alone.
    for (const std::string& name : names)
        if (pm.IsFileLoaded(name))
        {
            pm.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same files are "
                                     "already loaded%s",
                                     label.c_str(), fromFileOnDisk ? "." : "")
                            .c_str());
            return false;
        }
    // Keeps the names registered by this call. If the third of three members fails, the first two
    // are closed again, still under the lock, and the failing one was not added.
    std::vector<std::string> registered;
    for (const Member& m : members)
    {
        const bool loaded = fromFileOnDisk ? pm.LoadExternalStreamAtOffset(m.name, filePath, kExternalStreamOptions, m.start)
                                           : pm.LoadStreamFromMemoryBlocks(m.name, m.blocks, m.start, m.end);
        if (!loaded)
        {
            CloseMemberFiles(registered);
            pm.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right version or build "
                                     "target.",
                                     label.c_str())
                            .c_str());
            return false;
        }
        registered.push_back(m.name);
    }
    pm.Unlock();
    return true;
}

// The member files of a bundle: from its web stream, its cached names or its file directory.
std::vector<std::string> MemberNamesOf(AssetBundle& bundle)
{
    // The sources are added together, and a bundle normally fills just those that match its
    // origin. A bundle with none of them gives an empty list, which UnloadAssetBundle reads as
    // already unloaded.
    std::vector<std::string> names = bundle.m_CachedMemberNames;
    if (bundle.GetWebStream() && bundle.GetWebStream()->GetStream())
        for (const StreamFileEntry& file : bundle.GetWebStream()->GetStream()->GetFiles())
            names.push_back(file.name);
    if (bundle.m_BundleFiles)
        for (const AssetBundleFileEntry& entry : *bundle.m_BundleFiles)
            names.push_back(entry.name);
    return names;
}

// A bundle refused by the compatibility check goes with every object loaded from its members,
// and its member files are closed.
void UnloadRefusedBundle(AssetBundle& bundle)
{
    // The names are copied out first because the bundle they come from is deleted below, while the
    // files are closed after that.
    const std::vector<std::string> names = MemberNamesOf(bundle);
    PersistentManager& pm = GetPersistentManager();
    // A set, so an object is deleted once even if it is reported for more than one member.
    std::set<int> loaded;
    for (const std::string& name : names)
        pm.CollectLoadedInstanceIDsOfFile(name, loaded);
    // A bundle object made in code belongs to no member file and would not be collected above, so
    // its ID is added by hand.
    loaded.insert(bundle.GetInstanceID());
    for (int instanceID : loaded)
        DeleteObjectByInstanceID(instanceID);
    CloseMemberFiles(names);
}

int PreloadThreadPriority()
{
    // Loaders can be made when there is no preload manager; they then run at normal priority.
    PreloadManager* preload = GetPreloadManagerPtr();
    return preload ? preload->GetThreadPriority() : Thread::kNormalPriority;
}

// A loader of no cache address fed with all the bytes (complete), one reference held by the caller.
WebStreamLoader* MakeLoaderFedWith(const uint8_t* bytes, size_t length)
{
    WebStreamLoader* loader = ORBEL_NEW(WebStreamLoader, kMemFile)(std::string(), 0, 0u);
    // This reference belongs to the caller, who must release it:
    // CreateAssetBundleFromMemoryImmediate does so before it returns, AssetBundleCreateRequest in
    // its destructor.
    loader->Retain();
    loader->GetThread().SetPriority(PreloadThreadPriority());
    loader->FeedData(bytes, length, 1);
    return loader;
}

// Logs the Part's words for a header that cannot be used; true when it is complete.
bool CheckBundleHeader(const uint8_t* bytes, size_t length)
{
    WebFileHeader header;
    const int result = ParseWebFileHeader(header, bytes, bytes + length);
    if (result == kWebFileInvalid)
        ErrorString("Error parsing asset bundle");
    else if (result == kWebFileNeedsMoreBytes)
        ErrorString("Asset bundle is incomplete");
    return result == kWebFileHeaderComplete;
}

// A failed stat gives 0, which makes LoadUncompressedAssetBundle refuse the file, since any
// non-zero header size is then larger than the file.
uint64_t FileSizeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? uint64_t(info.st_size) : 0;
}
} // namespace

bool AreAssetBundleMemberNamesValid(const std::vector<std::string>& names, bool fromFileOnDisk)
{
    if (names.empty())
        return false;
    const char* first = names[0].c_str();
    if (StartsWithPrefix(first, "BuildPlayer-") || StartsWithPrefix(first, "CustomAssetBundle") || StartsWithPrefix(first, "CAB"))
        return true;
    // The size test guards names[1]. The names "x" and "BuildPlayer-a" pass for a web stream but
    // fail for a file on disk.
    return !fromFileOnDisk && names.size() >= 2 && StartsWithPrefix(names[1].c_str(), "BuildPlayer-");
}

bool IsReservedAssetBundleMemberName(const std::string& name)
{
    if (IsBuiltinResourcesPath(name) || StrICmp(name.c_str(), "mainData") == 0)
        return true;
    // Folded by hand for A-Z, so the result does not depend on the locale. "Level12" becomes
    // "level12" and its digits run from index 5 to 7.
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (lower.rfind("level", 0) == 0 && AllDigits(lower, 5, lower.size()))
        return true;
    const std::string suffix = ".assets";
    // 12 is the length of "sharedassets" and the suffix has 7 characters, so a match needs at
    // least 20. "sharedassets0.assets" has exactly 20 and its digit range is 12 to 13;
    // "sharedassets.assets" has 19 and is not reserved. The length test also keeps the subtraction
    // below from going under zero.
    return lower.rfind("sharedassets", 0) == 0 && lower.size() > suffix.size() + 12 &&
           lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           AllDigits(lower, 12, lower.size() - suffix.size());
}

bool ParseBundleDirectory(std::vector<AssetBundleFileEntry>& directory, const uint8_t* bytes, const uint8_t* end, uint32_t base)
{
    directory.clear();
    const uint8_t* cursor = bytes;
    uint32_t count = 0;
    if (!ReadBigEndianUInt32(cursor, end, count))
        return false;
    // An entry takes at least 9 bytes: a claimed count sizes nothing it cannot hold.
    if (uint64_t(count) * 9 > uint64_t(end - cursor))
        return false;
    directory.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        AssetBundleFileEntry entry;
        uint32_t offset = 0;
        if (!ReadNulTerminatedString(cursor, end, entry.name) || !ReadBigEndianUInt32(cursor, end, offset) ||
            !ReadBigEndianUInt32(cursor, end, entry.size))
        {
            directory.clear();
            return false;
        }
        // The stored offset is relative to base. The 32-bit sum can wrap, but a wrapped result is
        // smaller than base: 0xFFFFFFFF + 0x40 gives 0x3F. LoadUncompressedAssetBundle passes the
        // header size as base and refuses entries that start before it, so such an entry is caught
        // there.
        entry.offset = offset + base;
        directory.push_back(entry);
    }
    return true;
}

bool CheckAssetBundleCompatibility(AssetBundle& bundle, const std::string& name, std::string& error)
{
    error.clear();
    // The script records are passed over: the script host keeps no layout hash of its classes yet.
    bool classesDiffer = false;
    BuildSettings* settings = GetBuildSettingsPtr();
    for (const auto& entry : bundle.m_ClassCompatibility)
    {
        // 0 means there is nothing to compare with, either because there are no build settings or
        // because they give no hash for the class. Such a class is passed over, not refused.
        const uint32_t running = settings ? settings->GetRuntimeClassHash(entry.first) : 0;
        if (running != 0 && running != entry.second)
        {
            const char* className = Object::ClassNameOfID(entry.first);
            WarningString(FormatString("AssetBundle loading failed because the %s class serialization hash does not match. Supported: "
                                       "%08x, loading: %08x\n",
                                       className ? className : "", running, entry.second)
                              .c_str());
            // The loop goes on after a mismatch so that the log names each differing class, not
            // just the first. The caller gets a single summary error.
            classesDiffer = true;
        }
    }
    if (classesDiffer)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it contains run-time classes of incompatible version. "
                             "Rebuild the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }
    if (bundle.m_RuntimeCompatibility == 0)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it is not compatible with this newer version of the "
                             "Orbel runtime. Rebuild the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }
    return true;
}

AssetBundle* CreateAssetBundleFromFiles(const std::string& name, const std::string& firstMemberPath,
                                        std::vector<AssetBundleFileEntry>* directory, WebStreamLoader* webStream,
                                        bool checkCompatibility)
{
    PersistentManager& pm = GetPersistentManager();
    AssetBundle* bundle = nullptr;
    // The bundle object is expected under local ID 1 or 2. The class ID is compared before
    // anything is resolved, so an unrelated object in that place is not loaded by this search.
    for (int localID : {1, 2})
        if (pm.ClassIDFromPathAndLocalID(firstMemberPath, localID) == AssetBundle::kClassID)
        {
            bundle = dynamic_cast<AssetBundle*>(PPtr<Object>(pm.InstanceIDFromPathAndLocalID(firstMemberPath, localID)).Resolve());
            break;
        }
    if (!bundle)
    {
        // A bundle without its object: refused as incompatible when checks are on.
        bundle = CreateObjectFromCode<AssetBundle>(kDidCopyOrCreate);
        // 0 is the value CheckAssetBundleCompatibility refuses. With checkCompatibility false the
        // caller gets this empty bundle instead of null.
        bundle->m_RuntimeCompatibility = 0;
    }
    // The bundle takes ownership of the directory passed in, so one it already holds is freed
    // first. For a web stream the new value is null.
    if (bundle->m_BundleFiles)
        ORBEL_DELETE(bundle->m_BundleFiles, kMemFile);
    bundle->m_BundleFiles = directory;
    if (webStream)
    {
        bundle->SetWebStream(webStream);
        // Lets CreateAssetBundleFromWebStream find this bundle when it is asked again for the same
        // stream.
        webStream->SetBundleInstanceID(bundle->GetInstanceID());
    }
    if (checkCompatibility)
    {
        std::string error;
        if (!CheckAssetBundleCompatibility(*bundle, name, error))
        {
            ErrorString(error.c_str());
            // The bundle is destroyed by this call, along with the stream reference and directory
            // it owned, so neither it nor the directory may be used afterwards.
            UnloadRefusedBundle(*bundle);
            return nullptr;
        }
    }
    return bundle;
}

AssetBundle* GetAssetBundleFromWWW(WWW& request)
{
    // Tested before the download state, because a cached request does its own waiting. The request
    // type is also what makes the static_cast valid.
    if (request.GetRequestType() == WWW::kCachedDownload)
        return static_cast<WWWCached&>(request).GetAssetBundle();
    if (!request.IsDownloadingDone())
        return nullptr;
    request.FinishWebStream();
    return CreateAssetBundleFromWebStream(request.GetWebStream(), request.GetUrl(), true);
}

AssetBundle* CreateAssetBundleFromWebStream(WebStreamLoader* webStream, const std::string& name, bool checkCompatibility)
{
    if (!webStream || !webStream->GetStream())
        return nullptr;
    const std::vector<StreamFileEntry> files = webStream->GetStream()->GetFiles();
    // This must come before RegisterMembers, which would find the members of the existing bundle
    // loaded and refuse them. If that bundle has since been deleted, the lookup gives null and a
    // new one is made.
    if (!files.empty() && webStream->GetBundleInstanceID() != 0)
        if (AssetBundle* made = dynamic_cast<AssetBundle*>(FindObjectByInstanceID(webStream->GetBundleInstanceID())))
            return made; // asking again gives the same bundle
    std::vector<Member> members;
    for (const StreamFileEntry& file : files)
        members.push_back({file.name, file.blocks, file.start, file.end});
    if (!RegisterMembers(members, name, false, std::string()))
        return nullptr;
    // members[0] exists here, since RegisterMembers refuses an empty list of names.
    return CreateAssetBundleFromFiles(name, members[0].name, nullptr, webStream, checkCompatibility);
}

AssetBundle* CreateAssetBundleFromMemoryImmediate(const uint8_t* bytes, size_t length, bool checkCompatibility)
{
    // The header is checked before a loader is made, so unusable bytes cost no decompression.
    if (!bytes || length == 0 || !CheckBundleHeader(bytes, length))
        return nullptr;
    WebStreamLoader* loader = MakeLoaderFedWith(bytes, length);
    loader->FinishWebStreamLoading();
    AssetBundle* bundle = nullptr;
    if (loader->HasError())
        ErrorString(loader->GetError().c_str());
    else
        bundle = CreateAssetBundleFromWebStream(loader, "<unknown>", checkCompatibility);
    loader->Release(); // a bundle that was made holds its own reference
    return bundle;
}

AssetBundle* LoadUncompressedAssetBundle(const std::string& path)
{
    File file;
    if (!file.Open(path, kReadPermission, kFileOpenQuiet))
        return nullptr;
    const uint64_t fileSize = FileSizeOf(path);
    // The header's own size is stored inside the header, so it is read in two passes: a fixed-size
    // piece that yields headerSize, then the whole header from offset 0.
    uint8_t fixed[kUncompressedBundleFixedHeaderSize];
    if (file.Read(fixed, sizeof(fixed)) != sizeof(fixed))
    {
        file.Close();
        ErrorString("Error while reading asset bundle header!");
        return nullptr;
    }
    const uint8_t* cursor = fixed;
    std::string signature;
    if (!ReadNulTerminatedString(cursor, fixed + sizeof(fixed), signature))
    {
        file.Close();
        return nullptr;
    }
    if (signature != "OrbelRaw")
    {
        file.Close();
        ErrorString(FormatString("This asset bundle was not created with UncompressedAssetBundle flag, expected id 'OrbelRaw', got '%s'",
                                 signature.c_str())
                        .c_str());
        return nullptr;
    }
    // Fields 2 to 8 inside the fixed bytes, then the whole header (never more than the file holds).
    uint32_t version = 0, reserved = 0, headerSize = 0, ready = 0, levelCount = 0;
    std::string textA, textB;
    // The order of the reads is the file's field order, as each one moves the cursor on. The two
    // bounds at the end are checked before headerSize sizes a buffer.
    if (!ReadBigEndianUInt32(cursor, fixed + sizeof(fixed), version) || !ReadNulTerminatedString(cursor, fixed + sizeof(fixed), textA) ||
        !ReadNulTerminatedString(cursor, fixed + sizeof(fixed), textB) || !ReadBigEndianUInt32(cursor, fixed + sizeof(fixed), reserved) ||
        !ReadBigEndianUInt32(cursor, fixed + sizeof(fixed), headerSize) || !ReadBigEndianUInt32(cursor, fixed + sizeof(fixed), ready) ||
        !ReadBigEndianUInt32(cursor, fixed + sizeof(fixed), levelCount) || headerSize < kUncompressedBundleMinimumHeaderSize ||
        headerSize > fileSize)
    {
        file.Close();
        return nullptr;
    }
    std::vector<uint8_t> headerBytes(headerSize);
    WebFileHeader header;
    uint32_t directorySize = 0;
    if (file.ReadAt(0, headerBytes.data(), headerSize) != headerSize ||
        !ParseUncompressedBundleHeader(header, directorySize, headerBytes.data(), headerBytes.data() + headerSize))
    {
        file.Close();
        return nullptr;
    }
    std::vector<AssetBundleFileEntry> entries;
    std::vector<uint8_t> directoryBytes;
    // The subtraction can't wrap, because a headerSize above fileSize was refused earlier.
    // Comparing first keeps a false directory size from causing a huge allocation.
    bool parsed = uint64_t(directorySize) <= fileSize - headerSize;
    if (parsed)
    {
        directoryBytes.resize(directorySize);
        parsed = file.ReadAt(headerSize, directoryBytes.data(), directorySize) == directorySize &&
                 ParseBundleDirectory(entries, directoryBytes.data(), directoryBytes.data() + directorySize, headerSize);
    }
    // Everything needed is in memory by now; the persistent manager opens the members itself from
    // the path.
    file.Close();
    // Members lie inside the file.
    for (const AssetBundleFileEntry& entry : entries)
        parsed = parsed && uint64_t(entry.offset) + entry.size <= fileSize && entry.offset >= headerSize;
    if (!parsed)
    {
        ErrorString(kHeaderParseFailed);
        return nullptr;
    }
    std::vector<Member> members;
    for (const AssetBundleFileEntry& entry : entries)
        members.push_back({entry.name, nullptr, entry.offset, entry.offset + entry.size});
    if (!RegisterMembers(members, path, true, path))
        return nullptr;
    // Allocated only after registration has succeeded, so the failure exits above have nothing to
    // free. The members hold their own copies of the names, so moving the entries leaves
    // members[0] intact.
    std::vector<AssetBundleFileEntry>* directory = ORBEL_NEW(std::vector<AssetBundleFileEntry>, kMemFile)(std::move(entries));
    return CreateAssetBundleFromFiles(path, members[0].name, directory, nullptr, true);
}

AssetBundleCreateRequest::AssetBundleCreateRequest(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0 || !CheckBundleHeader(bytes, length))
    {
        // The request is finished without being queued. With no stream and a bundle ID of 0,
        // GetProgress gives 1 and GetAssetBundle gives null.
        MarkDone(1.0f);
        return;
    }
    m_WebStream = MakeLoaderFedWith(bytes, length);
    GetPreloadManager().AddToQueue(this);
}

AssetBundleCreateRequest::~AssetBundleCreateRequest()
{
    // Drops the request's own reference. A bundle made from the stream holds another, so it
    // outlives the request.
    if (m_WebStream)
        m_WebStream->Release();
}

void AssetBundleCreateRequest::Perform()
{
    // The wait happens here, on the loading thread, so that IntegrateMainThread finds the stream
    // finished and does not stall the main thread.
    if (m_WebStream)
        m_WebStream->FinishWebStreamLoading();
}

void AssetBundleCreateRequest::IntegrateMainThread()
{
    AssetBundle* bundle = nullptr;
    if (m_WebStream && m_WebStream->HasError())
        ErrorString(m_WebStream->GetError().c_str());
    else
        bundle = CreateAssetBundleFromWebStream(m_WebStream, "<unknown>", m_CheckCompatibility);
    // The ID is kept instead of a pointer, so a bundle deleted later reads as null in
    // GetAssetBundle. It is stored before the request is marked done, so a caller who sees it done
    // can already fetch the bundle.
    m_BundleInstanceID = bundle ? bundle->GetInstanceID() : 0;
    MarkDone(1.0f);
}

float AssetBundleCreateRequest::GetProgress()
{
    if (!m_WebStream || IsDone())
        return 1.0f;
    // Asking for progress also does work: files that have become available are registered with the
    // stream.
    m_WebStream->RegisterAvailableFiles();
    const float progress = m_WebStream->GetProgress();
    SetProgress(progress);
    return progress;
}

AssetBundle* AssetBundleCreateRequest::GetAssetBundle() const
{
    return m_BundleInstanceID ? dynamic_cast<AssetBundle*>(FindObjectByInstanceID(m_BundleInstanceID)) : nullptr;
}

// ---- Loading a bundle's assets and unloading the bundle

const AssetInfo* FindAssetBundleEntry(const AssetBundle& bundle, const std::string& name)
{
    if (name.empty())
        return &bundle.m_MainAsset;
    const AssetBundle::Range range = bundle.GetPathRange(name);
    // The pointer leads into the bundle's container, so it is good only while the bundle lives and
    // that entry stays.
    return range.first != range.second ? &range.first->second : nullptr;
}

namespace
{
// Nothing to read: no entry, the asset in memory, or an empty range.
bool NothingToLoad(const AssetInfo* info)
{
    // The null test must stay first, as the others read through info. An asset already in memory
    // counts as loaded without a look at its dependencies.
    return info == nullptr || FindObjectByInstanceID(info->asset.GetInstanceID()) != nullptr || info->preloadSize == 0;
}
} // namespace

PreloadLevelOperation* CreateAssetBundleLoadOperation(AssetBundle& bundle, const std::string& name)
{
    const AssetInfo* info = FindAssetBundleEntry(bundle, name);
    // NothingToLoad goes first because it rules out a null entry before the dereference. A range
    // that passes the check can be indexed without further tests: index 4 and size 3 read slots 4,
    // 5 and 6.
    if (NothingToLoad(info) || !bundle.CheckPreloadRange(*info))
        return CreateCompletedLoadOperation();
    std::vector<int> ids;
    for (int32_t i = 0; i < info->preloadSize; ++i)
        ids.push_back(bundle.m_PreloadTable[size_t(info->preloadIndex + i)].GetInstanceID());
    return CreateAssetLoadOperation(std::move(ids), kLoadAssetBundleAsset);
}

void LoadAssetBundleAssetDependencies(AssetBundle& bundle, const std::string& name)
{
    const AssetInfo* info = FindAssetBundleEntry(bundle, name);
    if (!NothingToLoad(info))
        bundle.PreloadAssetDependencies(*info);
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    PreloadManager& preload = GetPreloadManager();
    // Held until the end so that the loading thread can't read from the members while they are
    // taken apart. Each way out has to unlock it.
    preload.LockPreloading();
    const std::vector<std::string> names = MemberNamesOf(bundle);
    if (names.empty())
    {
        ErrorString("Resource file has already been unloaded.");
        preload.UnlockPreloading();
        return;
    }
    PersistentManager& pm = GetPersistentManager();
    for (const std::string& name : names)
    {
        std::set<int> loaded;
        pm.CollectLoadedInstanceIDsOfFile(name, loaded);
        // The bundle object is left out because the loop still asks it for its ID with each
        // member, and it would otherwise be deleted or detached too early. It goes after the loop,
        // in both modes.
        loaded.erase(bundle.GetInstanceID());
        for (int instanceID : loaded)
        {
            if (unloadAllLoadedObjects)
                DeleteObjectByInstanceID(instanceID);
            else
                pm.ForgetObjectFileMapping(instanceID, false);
        }
        pm.ForgetSerializedFile(name);
    }
    // The ID is copied because the bundle reference is dead after the delete; the closing step
    // that follows uses just the copied names.
    const int bundleID = bundle.GetInstanceID();
    pm.ForgetObjectFileMapping(bundleID, false);
    DeleteObjectByInstanceID(bundleID);
    CloseMemberFiles(names);
    preload.UnlockPreloading();
}
