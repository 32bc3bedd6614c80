#include "Serialization/Persistent/PersistentManager.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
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
    const std::string lower = ToLowerASCII(path);
    return lower == "library/orbel default resources" || lower == "library/orbel_web_old" || lower == "library/orbel editor resources";
}

// ---- Remapper

int Remapper::InstanceIDOfFileIdentifier(const ObjectFileIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (m_ReservedFile != -1 && identifier.serializedFileIndex == m_ReservedFile)
        return ReservedInstanceID(identifier.localID);
    auto inserted = m_IdentifierToID.emplace(identifier, 0);
    if (!inserted.second)
        return inserted.first->second;
    if (m_HighestID > INT_MAX - 2)
    {
        // Reserved blocks of files with huge local IDs can use the positive range up.
        m_IdentifierToID.erase(inserted.first);
        ErrorString("No instance ID is left for file-backed objects");
        return 0;
    }
    m_HighestID += 2;
    inserted.first->second = m_HighestID;
    m_IDToIdentifier[m_HighestID] = identifier;
    return m_HighestID;
}

// Local IDs come from the file: the sum is taken in 64 bits, and a local ID below 1 or past the
// block's end is a corrupted reference that reads as null.
int Remapper::ReservedInstanceID(int64_t localID) const
{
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
    auto found = m_IDToIdentifier.find(instanceID);
    if (found == m_IDToIdentifier.end())
    {
        out = ObjectFileIdentifier();
        return false;
    }
    out = found->second;
    return true;
}

void Remapper::RemoveInstanceID(int instanceID)
{
    auto found = m_IDToIdentifier.find(instanceID);
    if (found == m_IDToIdentifier.end())
        return;
    m_IdentifierToID.erase(found->second);
    m_IDToIdentifier.erase(found);
}

void Remapper::RemoveFile(int fileIndex, std::vector<int>& removedIDs)
{
    auto begin = m_IdentifierToID.lower_bound({fileIndex, INT_MIN});
    auto end = m_IdentifierToID.upper_bound({fileIndex, INT_MAX});
    for (auto i = begin; i != end; ++i)
    {
        if (i->first.serializedFileIndex != fileIndex)
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        m_IDToIdentifier.erase(i->second);
        removedIDs.push_back(i->second);
    }
    m_IdentifierToID.erase(begin, end);
}

void Remapper::CollectLiveInstanceIDsOfFile(int fileIndex, std::set<int>& out) const
{
    for (auto i = m_IdentifierToID.lower_bound({fileIndex, INT_MIN}); i != m_IdentifierToID.end() && i->first.serializedFileIndex == fileIndex; ++i)
        if (FindObjectByInstanceID(i->second))
            out.insert(i->second);
}

void Remapper::SetReservedBlock(int fileIndex, int start, int end)
{
    m_ReservedFile = fileIndex;
    m_ReservedStart = start;
    m_ReservedEnd = end;
}

// ---- Global instance and the slots it fills

static FileReference ConvertToFile(int32_t instanceID) { return GetPersistentManager().InstanceIDToLocalReference(instanceID); }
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
    gPersistentManager = ORBEL_NEW(PathNamePersistentManager, kMemManager)(2);
    SetFileReferenceConverter(&kConverter);
    SetPersistentObjectLoader(&kLoader);
    SetPersistentObjectHooks(&kObjectHooks);
}

PersistentManager& GetPersistentManager() { return *gPersistentManager; }
PersistentManager* GetPersistentManagerPtr() { return gPersistentManager; }

void CleanupPersistentManager()
{
    if (!gPersistentManager)
        return;
    SetFileReferenceConverter(nullptr);
    SetPersistentObjectLoader(nullptr);
    SetPersistentObjectHooks(nullptr);
    ORBEL_DELETE(gPersistentManager, kMemManager);
    gPersistentManager = nullptr;
}

// ---- PersistentManager

static double SteadySeconds()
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
    m_IntegrationSignal->changed.notify_all();
}

uint64_t PersistentManager::IntegrationChangeCount()
{
    std::lock_guard<std::mutex> lock(m_IntegrationSignal->mutex);
    return m_IntegrationSignal->count;
}

void PersistentManager::WaitForIntegrationChange(uint64_t seen, double seconds)
{
    if (!(seconds > 0.0))
        return;
    std::unique_lock<std::mutex> lock(m_IntegrationSignal->mutex);
    m_IntegrationSignal->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                          [&] { return m_IntegrationSignal->count != seen; });
}

PersistentManager::PersistentManager(int cacheBlockCount)
    : m_CacheBlockCount(cacheBlockCount), m_TimeFunction(&SteadySeconds), m_IntegrationSignal(new IntegrationSignal)
{
    RegisterBuiltinTypeNameConversions();
}

PersistentManager::~PersistentManager()
{
    // Objects read on the loading thread but never integrated are in no map: free them here.
    for (ThreadLoadedObject& record : m_ThreadLoadedObjects)
        if (record.object)
        {
            ObjectTableLock lock;
            DestroyAndFreeObject(record.object);
        }
    m_ThreadLoadedObjects.clear();
    m_ThreadLoadedIndex.clear();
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
    const std::string actual = RemapPath(path);
    if (!FileExistsAtPath(actual))
        return nullptr;

    ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        const std::string imagePath = actual + "." + kResourceImageSuffixes[i];
        if (FileExistsAtPath(imagePath))
            images[i] = ORBEL_NEW(ResourceImage, kMemResource)(imagePath, i == 2);
    }
    const uint32_t options = IsBuiltinResourcesPath(path) ? uint32_t(kTransferBuiltinResources) : 0u;
    SerializedDataFile* file = ReadFileAt(actual, images, options, 0);
    if (!file)
        return nullptr;
    m_Streams[fileIndex] = file;
    MapExternalReferences(fileIndex);
    return file;
}

SerializedDataFile* PersistentManager::ReadFileAt(const std::string& filePath, ResourceImage* const images[3], uint32_t options, uint32_t offset)
{
    SerializedDataFile* file = ORBEL_NEW(SerializedDataFile, kMemSerialization)();
    if (!file->InitializeRead(filePath, images, kFileCacheBlockSize, size_t(m_CacheBlockCount), options, offset))
    {
        ORBEL_DELETE(file, kMemSerialization);
        return nullptr;
    }
    return file;
}

void PersistentManager::MapExternalReferences(int fileIndex)
{
    const auto& externals = m_Streams[fileIndex]->GetExternalRefs();
    int local = 1;
    for (const FileIdentifier& external : externals)
    {
        const int global = PathToFileIndex(external.pathName, true);
        m_GlobalToLocalFileID[fileIndex][global] = local;
        m_LocalToGlobalFileIndex[fileIndex][local] = global;
        ++local;
    }
    m_GlobalToLocalFileID[fileIndex][fileIndex] = 0;
    m_LocalToGlobalFileIndex[fileIndex][0] = fileIndex;
}

SerializedDataFile* PersistentManager::SerializedFileOfPath(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex1);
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
        if (found == map.end())
            return 0;
        identifier.serializedFileIndex = found->second;
    }
    return m_Remapper.InstanceIDOfFileIdentifier(identifier);
}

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
    m_ActiveFileStack.push_back(identifier.serializedFileIndex);
    Object* object = nullptr;
    file->ReadObject(identifier.localID, instanceID, kCreateObjectDefault, true, nullptr, object);
    m_ActiveFileStack.pop_back();
    if (object)
        AwakeLoadedObject(*object, kDidLoadFromMainThread);
    return object;
}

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
    if (object && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex1);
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
    if (m_Remapper.m_HighestID < 10000)
        m_Remapper.m_HighestID = 10000;
    ReserveRuntimeInstanceIDs();
}

// ---- PathNamePersistentManager

int PathNamePersistentManager::PathToFileIndex(const std::string& path, bool create)
{
    Mutex::AutoLock lock(m_Mutex1);
    const std::string lower = ToLowerASCII(path);
    auto found = m_PathToIndex.find(lower);
    if (found != m_PathToIndex.end())
        return found->second;
    if (!create)
        return -1;
    const int index = int(m_IndexToPath.size());
    m_PathToIndex.emplace(lower, index);
    m_IndexToPath.push_back(path);
    AppendFileSlot();
    return index;
}

std::string PathNamePersistentManager::FileIndexToPath(int fileIndex) const
{
    if (fileIndex < 0 || size_t(fileIndex) >= m_IndexToPath.size())
        return std::string();
    return m_IndexToPath[fileIndex];
}
