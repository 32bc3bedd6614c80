/*
 * Ties objects in memory to their places in serialized files and loads them on demand. Paths
 * become file indices, and a file index with a local ID becomes an instance ID through the
 * remapper; FindOrLoadObject follows that chain backwards to open the file and read the object.
 * References stored in a file use that file's own numbering of other files, so the top of
 * m_ActiveFileStack decides which numbering applies. Nested calls take m_Mutex1 again, so it must
 * allow re-entry by the thread that holds it.
 */
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PagedTable.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/Persistent/SerializedFileOnDisk.h"
#include "Serialization/Persistent/ThreadLoadedList.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Transfer/ResourceImage.h"
#include "Transfer/TransferFlags.h"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>

static PersistentManager* gPersistentManager = nullptr;

bool PersistentManager::CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return ToLowerASCII(a) < ToLowerASCII(b);
}

bool IsBuiltinResourcesPath(const std::string& path)
{
    // The whole path must match apart from letter case; a longer path that merely ends in one of
    // these names does not count.
    const std::string lower = ToLowerASCII(path);
    return lower == "library/orbel default resources" || lower == "library/orbel_web_old" || lower == "library/orbel editor resources";
}

// ---- Remapper

static bool PagedTableHolds(const ObjectFileIdentifier& identifier) { return identifier.serializedFileIndex != -1; }

namespace
{
// File indices come from the file table, which counts up from 0; any other index (a caller's
// own) is kept in a tree.
const int kIndexedFileLimit = 1 << 20;
}

// Both directions of the mapping between instance IDs and file positions. An entry in
// identifierOfID has its counterpart in idOfLocalID or idOfOtherFiles, and the two must be added
// and removed together.
struct Remapper::Tables
{
    // An empty slot is one whose file index is -1, so an identifier with that index cannot be
    // stored. InstanceIDOfFileIdentifier turns it away before it gets here.
    PagedTable<ObjectFileIdentifier> identifierOfID;
    std::vector<std::unique_ptr<PagedTable<int>>> idOfLocalID; // by file index
    // Ordered by file index first, which lets the IDs of one file be visited or erased as a single
    // range starting at {fileIndex, INT_MIN}.
    std::map<ObjectFileIdentifier, int> idOfOtherFiles;

    static bool Indexed(int fileIndex) { return fileIndex >= 0 && fileIndex < kIndexedFileLimit; }
    PagedTable<int>* FileTable(int fileIndex) const
    {
        return size_t(fileIndex) < idOfLocalID.size() ? idOfLocalID[size_t(fileIndex)].get() : nullptr;
    }
    // Growing the vector moves only the pointers, so tables of other files stay where they are.
    // Indices skipped by the resize hold null until they are used.
    PagedTable<int>& CreateFileTable(int fileIndex)
    {
        if (size_t(fileIndex) >= idOfLocalID.size())
            idOfLocalID.resize(size_t(fileIndex) + 1);
        std::unique_ptr<PagedTable<int>>& table = idOfLocalID[size_t(fileIndex)];
        if (!table)
            table.reset(new PagedTable<int>());
        return *table;
    }
    // Returns 0 for an identifier without an ID, which works because 0 is the null instance ID and
    // also the empty value of the int tables.
    int Find(const ObjectFileIdentifier& identifier) const
    {
        if (!Indexed(identifier.serializedFileIndex))
        {
            auto found = idOfOtherFiles.find(identifier);
            return found == idOfOtherFiles.end() ? 0 : found->second;
        }
        const PagedTable<int>* table = FileTable(identifier.serializedFileIndex);
        // The cast keeps negative local IDs usable as keys: -1 becomes 4294967295, and ForEach
        // turns it back into a signed order when it visits.
        const int* id = table ? table->Find(uint32_t(identifier.localID)) : nullptr;
        return id ? *id : 0;
    }
    void Erase(const ObjectFileIdentifier& identifier)
    {
        if (!Indexed(identifier.serializedFileIndex))
            idOfOtherFiles.erase(identifier);
        else if (PagedTable<int>* table = FileTable(identifier.serializedFileIndex))
            table->Erase(uint32_t(identifier.localID));
    }
    // Visits the IDs of a file in ascending order of their local IDs.
    template<class Visit>
    void ForEachIDOfFile(int fileIndex, Visit visit) const
    {
        if (!Indexed(fileIndex))
        {
            for (auto i = idOfOtherFiles.lower_bound({fileIndex, INT_MIN}); i != idOfOtherFiles.end() && i->first.serializedFileIndex == fileIndex; ++i)
                visit(i->second);
        }
        else if (const PagedTable<int>* table = FileTable(fileIndex))
            table->ForEach([&](int32_t, int id) { visit(id); });
    }
};

Remapper::Remapper() : m_Tables(new Tables) {}
Remapper::~Remapper() = default;

// Returns the ID already given to this file position or hands out a new one, so asking twice for
// the same position yields the same ID. The position need not exist in the file; nothing is opened
// here.
int Remapper::InstanceIDOfFileIdentifier(const ObjectFileIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    // IDs of the reserved file are computed rather than stored, so this test must precede the
    // table lookup, which would otherwise hand out a second ID for the same object.
    if (m_ReservedFile != -1 && identifier.serializedFileIndex == m_ReservedFile)
        return ReservedInstanceID(identifier.localID);
    if (const int known = m_Tables->Find(identifier))
        return known;
    // Checked before the addition because signed overflow is undefined. The largest counter let
    // through is 2147483645, which still gives 2147483647.
    if (m_HighestID > INT_MAX - 2)
    {
        // Reserved blocks of files with huge local IDs can use the positive range up.
        ErrorString("No instance ID is left for file-backed objects");
        return 0;
    }
    m_HighestID += 2;
    if (Tables::Indexed(identifier.serializedFileIndex))
        m_Tables->CreateFileTable(identifier.serializedFileIndex).Set(uint32_t(identifier.localID), m_HighestID);
    else
        m_Tables->idOfOtherFiles[identifier] = m_HighestID;
    // The reverse entry is what later lets FindOrLoadObject get from the ID back to the file.
    m_Tables->identifierOfID.Set(uint32_t(m_HighestID), identifier);
    return m_HighestID;
}

// Local IDs come from the file: the sum is taken in 64 bits, and a local ID below 1 or past the
// block's end is a corrupted reference that reads as null.
int Remapper::ReservedInstanceID(int64_t localID) const
{
    // With a start of 100, local ID 3 gives 106, and FileIdentifierOfInstanceID reverses it as
    // (106 - 100) / 2 = 3.
    const int64_t id = int64_t(m_ReservedStart) + 2 * localID;
    return localID >= 1 && id <= m_ReservedEnd ? int(id) : 0;
}

bool Remapper::FileIdentifierOfInstanceID(int instanceID, ObjectFileIdentifier& out) const
{
    if (IsInReservedBlock(instanceID))
    {
        out.serializedFileIndex = m_ReservedFile;
        out.localID = (instanceID - m_ReservedStart) / 2;
        return true;
    }
    const ObjectFileIdentifier* found = m_Tables->identifierOfID.Find(uint32_t(instanceID));
    if (!found)
    {
        out = ObjectFileIdentifier();
        return false;
    }
    out = *found;
    return true;
}

void Remapper::RemoveInstanceID(int instanceID)
{
    const ObjectFileIdentifier* found = m_Tables->identifierOfID.Find(uint32_t(instanceID));
    if (!found)
        return;
    // The order matters: found points into identifierOfID, whose erase clears the slot and may
    // free the leaf holding it. The other direction therefore has to be erased while the
    // identifier can still be read.
    m_Tables->Erase(*found);
    m_Tables->identifierOfID.Erase(uint32_t(instanceID));
}

// Drops the mappings of one file and appends their IDs to removedIDs, without clearing what the
// caller already has there. Reserved IDs have no table entries and so are not reported.
void Remapper::RemoveFile(int fileIndex, std::vector<int>& removedIDs)
{
    // The visit erases only from identifierOfID, not from the table being walked; that one is
    // emptied in one go afterwards.
    m_Tables->ForEachIDOfFile(fileIndex, [&](int id) {
        m_Tables->identifierOfID.Erase(uint32_t(id));
        removedIDs.push_back(id);
    });
    if (!Tables::Indexed(fileIndex))
        m_Tables->idOfOtherFiles.erase(m_Tables->idOfOtherFiles.lower_bound({fileIndex, INT_MIN}),
                                       m_Tables->idOfOtherFiles.upper_bound({fileIndex, INT_MAX}));
    else if (PagedTable<int>* table = m_Tables->FileTable(fileIndex))
        table->Clear();
}

void Remapper::CollectLiveInstanceIDsOfFile(int fileIndex, std::set<int>& out) const
{
    m_Tables->ForEachIDOfFile(fileIndex, [&](int id) {
        if (FindObjectByInstanceID(id))
            out.insert(id);
    });
}

void Remapper::SetReservedBlock(int fileIndex, int start, int end)
{
    m_ReservedFile = fileIndex;
    m_ReservedStart = start;
    m_ReservedEnd = end;
}

// ---- Global instance and the slots it fills

static FileReference ConvertToFile(int32_t instanceID) { return GetPersistentManager().InstanceIDToLocalReference(instanceID); }
// Both conversions go by the file on top of m_ActiveFileStack, so they give a null result when no
// file is active.
static int32_t ConvertToInstanceID(const FileReference& reference) { return GetPersistentManager().LocalReferenceToInstanceID(reference); }
static const FileReferenceConverter kConverter = {&ConvertToFile, &ConvertToInstanceID};
static Object* LoadThroughManager(int instanceID) { return GetPersistentManager().FindOrLoadObject(instanceID); }
static Object* LoadThroughManagerThreadSafe(int instanceID) { return GetPersistentManager().FindOrLoadObjectThreadSafe(instanceID); }
static const PersistentObjectLoader kLoader = {&LoadThroughManager, &LoadThroughManagerThreadSafe};
static bool Obtainable(int instanceID) { return GetPersistentManager().IsObjectObtainable(instanceID); }
static void Forget(int instanceID, bool destroyInFile) { GetPersistentManager().ForgetObjectFileMapping(instanceID, destroyInFile); }
static const PersistentObjectHooks kObjectHooks = {&Obtainable, &Forget};

void CreatePersistentManager()
{
    if (gPersistentManager)
        return;
    // The pointer is set before the hooks are installed because the functions behind them
    // dereference it without a check.
    gPersistentManager = ORBEL_NEW(PathNamePersistentManager, kMemManager)(kPersistentFileCacheBlocks);
    SetFileReferenceConverter(&kConverter);
    SetPersistentObjectLoader(&kLoader);
    SetPersistentObjectHooks(&kObjectHooks);
}

// Requires CreatePersistentManager to have run; code that may run without a manager uses the
// pointer form below.
PersistentManager& GetPersistentManager() { return *gPersistentManager; }
PersistentManager* GetPersistentManagerPtr() { return gPersistentManager; }

void CleanupPersistentManager()
{
    if (!gPersistentManager)
        return;
    // The hooks are taken out first so that nothing called through them reaches the manager while
    // it is being destroyed.
    SetFileReferenceConverter(nullptr);
    SetPersistentObjectLoader(nullptr);
    SetPersistentObjectHooks(nullptr);
    ORBEL_DELETE(gPersistentManager, kMemManager);
    gPersistentManager = nullptr;
}

// ---- PersistentManager

double PersistentManager::SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A counter of changes in what the two threads wait for (objects ready to integrate, the list
// emptied), with the condition both wait on.
struct PersistentManager::IntegrationSignal
{
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t count = 0;
};

void PersistentManager::SignalIntegrationChange()
{
    {
        std::lock_guard<std::mutex> lock(m_IntegrationSignal->mutex);
        m_IntegrationSignal->count += 1;
    }
    // Notifying after the lock is released spares a woken thread from blocking on the mutex
    // straight away.
    m_IntegrationSignal->changed.notify_all();
}

uint64_t PersistentManager::IntegrationChangeCount()
{
    std::lock_guard<std::mutex> lock(m_IntegrationSignal->mutex);
    return m_IntegrationSignal->count;
}

void PersistentManager::WaitForIntegrationChange(uint64_t seen, double seconds)
{
    // Written as a negation so that NaN returns at once too, like zero and negative times.
    if (!(seconds > 0.0))
        return;
    std::unique_lock<std::mutex> lock(m_IntegrationSignal->mutex);
    // The predicate sends a spurious wake-up back to waiting, so this returns on a real change or
    // when the time has run out.
    m_IntegrationSignal->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                          [&] { return m_IntegrationSignal->count != seen; });
}

PersistentManager::PersistentManager(int cacheBlockCount)
    : m_CacheBlockCount(cacheBlockCount), m_ThreadLoaded(new ThreadLoadedList), m_TimeFunction(&SteadySeconds),
      m_IntegrationSignal(new IntegrationSignal)
{
    RegisterBuiltinTypeNameConversions();
}

PersistentManager::~PersistentManager()
{
    // Objects read on the loading thread but never integrated are in no map: free them here.
    m_ThreadLoaded->ForEach([](ThreadLoadedObject& record) {
        if (record.object)
        {
            ObjectTableLock lock;
            DestroyAndFreeObject(record.object);
        }
    });
    m_ThreadLoaded->Clear();
    {
        Mutex::AutoLock lock(m_Mutex1);
        for (SerializedDataFile*& file : m_Streams)
        {
            ORBEL_DELETE(file, kMemSerialization);
            file = nullptr;
        }
    }
    ClearNameConversions();
}

// The three vectors are indexed by the same file index and must grow together, one slot for each
// new path.
void PersistentManager::AppendFileSlot()
{
    m_Streams.push_back(nullptr);
    m_GlobalToLocalFileID.emplace_back();
    m_LocalToGlobalFileIndex.emplace_back();
}

void PersistentManager::SetPathRemap(const std::string& path, const std::string& actualPath)
{
    Mutex::AutoLock lock(m_Mutex1);
    if (actualPath.empty())
        m_PathRemap.erase(path);
    else
        m_PathRemap.emplace(path, actualPath);
}

std::string PersistentManager::RemapPath(const std::string& path) const
{
    auto found = m_PathRemap.find(path);
    return found == m_PathRemap.end() ? path : found->second;
}

// Opens the file on first use and keeps it in m_Streams, where the destructor frees it. A failed
// open is not remembered, so the next call tries again.
SerializedDataFile* PersistentManager::OpenSerializedFile(int fileIndex)
{
    Mutex::AutoLock lock(m_Mutex1);
    if (fileIndex < 0 || size_t(fileIndex) >= m_Streams.size())
        return nullptr;
    if (m_Streams[fileIndex])
        return m_Streams[fileIndex];
    const std::string path = FileIndexToPath(fileIndex);
    if (path.empty())
        return nullptr;
    // The test uses the path as registered, not the remapped one, so built-in resources keep their
    // option even when they are redirected to another place.
    const uint32_t options = IsBuiltinResourcesPath(path) ? uint32_t(kTransferBuiltinResources) : 0u;
    SerializedDataFile* file = OpenSerializedFileOnDisk(RemapPath(path), options, m_CacheBlockCount);
    if (!file)
        return nullptr;
    // Stored before the call below, which reads the external references through m_Streams.
    m_Streams[fileIndex] = file;
    MapExternalReferences(fileIndex);
    return file;
}

// The file's header and metadata read (the file takes the images); null when unreadable.
static SerializedDataFile* ReadSerializedFileAt(const std::string& filePath, ResourceImage* const images[3], uint32_t options,
                                                uint32_t offset, int cacheBlockCount)
{
    SerializedDataFile* file = ORBEL_NEW(SerializedDataFile, kMemSerialization)();
    if (!file->InitializeRead(filePath, images, kFileCacheBlockSize, size_t(cacheBlockCount), options, offset))
    {
        ORBEL_DELETE(file, kMemSerialization);
        return nullptr;
    }
    return file;
}

SerializedDataFile* OpenSerializedFileOnDisk(const std::string& filePath, uint32_t options, int cacheBlockCount)
{
    if (!FileExistsAtPath(filePath))
        return nullptr;
    // An image missing on disk leaves null at its position, so the others keep their index.
    ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        const std::string imagePath = filePath + "." + kResourceImageSuffixes[i];
        if (FileExistsAtPath(imagePath))
            images[i] = ORBEL_NEW(ResourceImage, kMemResource)(imagePath, i == 2);
    }
    return ReadSerializedFileAt(filePath, images, options, 0, cacheBlockCount);
}

// Takes the path as given: no remapping is applied and the result is not entered in m_Streams.
SerializedDataFile* PersistentManager::ReadFileAt(const std::string& filePath, ResourceImage* const images[3], uint32_t options, uint32_t offset)
{
    return ReadSerializedFileAt(filePath, images, options, offset, m_CacheBlockCount);
}

void PersistentManager::MapExternalReferences(int fileIndex)
{
    const auto& externals = m_Streams[fileIndex]->GetExternalRefs();
    // Local numbers start at 1 in the order of the external list, since 0 stands for the file
    // itself. With externals X and Y, a stored file ID of 2 means Y.
    int local = 1;
    for (const FileIdentifier& external : externals)
    {
        // Gives the external file an index without opening it. This can append slots and
        // reallocate the outer vectors, so the two maps are looked up again below instead of being
        // held by reference across the call.
        const int global = PathToFileIndex(external.pathName, true);
        m_GlobalToLocalFileID[fileIndex][global] = local;
        m_LocalToGlobalFileIndex[fileIndex][local] = global;
        ++local;
    }
    // Set after the loop so that a file listing itself among its externals still refers to itself
    // as 0.
    m_GlobalToLocalFileID[fileIndex][fileIndex] = 0;
    m_LocalToGlobalFileIndex[fileIndex][0] = fileIndex;
}

SerializedDataFile* PersistentManager::SerializedFileOfPath(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex1);
    // An unknown path is not registered here, unlike in the two functions below, which create an
    // index for it.
    const int index = PathToFileIndex(path, false);
    return index < 0 ? nullptr : OpenSerializedFile(index);
}

int PersistentManager::InstanceIDFromPathAndLocalID(const std::string& path, int localID)
{
    Mutex::AutoLock lock(m_Mutex1);
    ObjectFileIdentifier identifier;
    identifier.serializedFileIndex = PathToFileIndex(path, true);
    identifier.localID = localID;
    return m_Remapper.InstanceIDOfFileIdentifier(identifier);
}

int PersistentManager::ClassIDFromPathAndLocalID(const std::string& path, int localID)
{
    Mutex::AutoLock lock(m_Mutex1);
    SerializedDataFile* file = OpenSerializedFile(PathToFileIndex(path, true));
    if (!file || !file->IsAvailable(localID))
        return -1;
    return file->ClassIDOfLocalID(localID);
}

bool PersistentManager::IsFileLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex1);
    const int index = PathToFileIndex(path, false);
    // Looks only at the slot, so asking does not open the file.
    return index >= 0 && m_Streams[index] != nullptr;
}

int PersistentManager::LocalReferenceToInstanceID(const FileReference& reference)
{
    if (m_ActiveFileStack.empty())
        return 0;
    return LocalReferenceToInstanceID(m_ActiveFileStack.back(), reference);
}

int PersistentManager::LocalReferenceToInstanceID(int fileIndex, const FileReference& reference)
{
    // A path ID of 0 is the null reference, whatever its file ID says.
    if (reference.pathID == 0 || fileIndex < 0 || size_t(fileIndex) >= m_Streams.size())
        return 0;
    ObjectFileIdentifier identifier;
    identifier.localID = reference.pathID;
    if (reference.fileID == 0)
        identifier.serializedFileIndex = fileIndex;
    else
    {
        const auto& map = m_LocalToGlobalFileIndex[fileIndex];
        auto found = map.find(reference.fileID);
        // A file ID that the file's external list does not cover reads as null.
        if (found == map.end())
            return 0;
        identifier.serializedFileIndex = found->second;
    }
    return m_Remapper.InstanceIDOfFileIdentifier(identifier);
}

// Expresses an instance ID in the numbering of the active file, adding to that file's external
// references when the target file is not listed yet. An ID without a file position gives the null
// reference.
FileReference PersistentManager::InstanceIDToLocalReference(int instanceID)
{
    FileReference reference;
    ObjectFileIdentifier identifier;
    if (instanceID == 0 || m_ActiveFileStack.empty() || !m_Remapper.FileIdentifierOfInstanceID(instanceID, identifier))
        return reference;
    const int active = m_ActiveFileStack.back();
    auto& globalToLocal = m_GlobalToLocalFileID[active];
    auto found = globalToLocal.find(identifier.serializedFileIndex);
    if (found != globalToLocal.end())
        reference.fileID = found->second;
    else
    {
        SerializedDataFile* file = m_Streams[active];
        if (!file)
            return FileReference();
        FileIdentifier external;
        external.pathName = FileIndexToPath(identifier.serializedFileIndex);
        reference.fileID = file->AddExternalRef(external);
        // Both directions are recorded so that later references to the same file reuse this number
        // instead of adding another external entry.
        globalToLocal[identifier.serializedFileIndex] = reference.fileID;
        m_LocalToGlobalFileIndex[active][reference.fileID] = identifier.serializedFileIndex;
    }
    reference.pathID = identifier.localID;
    return reference;
}

SerializedDataFile* PersistentManager::OpenFileOfInstanceID(int instanceID, ObjectFileIdentifier& identifier)
{
    if (!m_Remapper.FileIdentifierOfInstanceID(instanceID, identifier) || identifier.serializedFileIndex == -1)
        return nullptr;
    return OpenSerializedFile(identifier.serializedFileIndex);
}

// Returns the live object if there is one, else the one read by the loading thread, else reads it
// from its file now. Null means that the ID has no file position, the file cannot be opened, or
// the read produced no object.
Object* PersistentManager::FindOrLoadObject(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex1);
    if (Object* live = FindObjectByInstanceID(instanceID))
        return live;
    // Read on the loading thread already: integrate it now instead of reading it twice.
    if (IsLoadingOnThread(instanceID))
        return TakeThreadLoadedObject(instanceID);
    ObjectFileIdentifier identifier;
    SerializedDataFile* file = OpenFileOfInstanceID(instanceID, identifier);
    if (!file)
        return nullptr;
    // Objects are mostly asked for in the order their IDs were handed out (a level's objects, the
    // parts of an asset, mapped file by file), and the first look-up of an ID not loaded yet
    // waits for memory: the map slot of the next ID is fetched while this object is read.
    if (instanceID < INT_MAX - 2)
        PrefetchInstanceIDSlot(instanceID + 2);
    // References met during the read are resolved against this entry. A nested load pushes its own
    // file and pops it again, which brings this one back to the top.
    m_ActiveFileStack.push_back(identifier.serializedFileIndex);
    Object* object = nullptr;
    file->ReadObject(identifier.localID, instanceID, kCreateObjectDefault, true, nullptr, object);
    m_ActiveFileStack.pop_back();
    // Waking happens after the pop, so this file is no longer the active one for whatever the
    // object does when it wakes.
    if (object)
        AwakeLoadedObject(*object, kDidLoadFromMainThread);
    return object;
}

// Answers without reading the object, though it may open the file: the entry must be available
// there and its class must be registered, concrete and have a factory.
bool PersistentManager::IsObjectObtainable(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex1);
    ObjectFileIdentifier identifier;
    if (!m_Remapper.FileIdentifierOfInstanceID(instanceID, identifier))
        return false;
    SerializedDataFile* file = OpenSerializedFile(identifier.serializedFileIndex);
    if (!file || !file->IsAvailable(identifier.localID))
        return false;
    const ClassRecord* record = Object::FindClassRecord(file->ClassIDOfLocalID(identifier.localID));
    return record && !record->isAbstract && record->factory;
}

void PersistentManager::ForgetObjectFileMapping(int instanceID, bool destroyInFile)
{
    Object* object = FindObjectByInstanceID(instanceID);
    // A live object that is not persistent keeps its state, and the mapping under its ID is left
    // alone.
    if (object && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex1);
    // Must come before RemoveInstanceID, because the mapping is what tells which file and local ID
    // to mark.
    if (destroyInFile)
    {
        ObjectFileIdentifier identifier;
        if (m_Remapper.FileIdentifierOfInstanceID(instanceID, identifier))
            if (SerializedDataFile* file = OpenSerializedFile(identifier.serializedFileIndex))
                file->MarkDestroyed(identifier.localID);
    }
    m_Remapper.RemoveInstanceID(instanceID);
    if (object)
        object->SetPersistent(false);
}

void PersistentManager::ReserveStartupInstanceIDs()
{
    Mutex::AutoLock lock(m_Mutex1);
    // Raises the counter but never lowers it. From 400 it goes to 10000, so the next file-backed
    // object gets 10002; a counter already at 12000 stays there.
    if (m_Remapper.m_HighestID < 10000)
        m_Remapper.m_HighestID = 10000;
    ReserveRuntimeInstanceIDs();
}

// ---- PathNamePersistentManager

int PathNamePersistentManager::PathToFileIndex(const std::string& path, bool create)
{
    Mutex::AutoLock lock(m_Mutex1);
    // A load asks for the same path once per object: the last path asked, as spelt, answers
    // without lower-casing it again (paths keep their index for the manager's life).
    if (m_LastPathIndex != -1 && path == m_LastPath)
        return m_LastPathIndex;
    // Spellings that differ only in case share one index: after "Data/A", a request for "data/a"
    // gets the same number, and FileIndexToPath keeps returning "Data/A".
    const std::string lower = ToLowerASCII(path);
    auto found = m_PathToIndex.find(lower);
    int index = -1;
    if (found != m_PathToIndex.end())
        index = found->second;
    else if (!create)
        return -1;
    else
    {
        // The new index is the current length, so it matches the slot that AppendFileSlot adds
        // only while paths and slots are appended together.
        index = int(m_IndexToPath.size());
        m_PathToIndex.emplace(lower, index);
        m_IndexToPath.push_back(path);
        AppendFileSlot();
    }
    // Only a successful lookup gets here, so a path that was not found is looked up again next
    // time and can still be created.
    m_LastPath = path;
    m_LastPathIndex = index;
    return index;
}

std::string PathNamePersistentManager::FileIndexToPath(int fileIndex) const
{
    if (fileIndex < 0 || size_t(fileIndex) >= m_IndexToPath.size())
        return std::string();
    return m_IndexToPath[fileIndex];
}
