#pragma once
#include "Foundation/Threads/Mutex.h"
#include "Transfer/FileReference.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Object;
class PostLoadAwakeQueue;
class ResourceImage;
class SerializedDataFile;
class ThreadLoadedList;
struct LoadingProgress;

// One object read on the loading thread, waiting for the main thread to register and wake it.
struct ThreadLoadedObject
{
    int instanceID = 0;
    Object* object = nullptr;
    // Set by the loading thread once the object is fully read (release; read with acquire).
    std::atomic<bool> completed{false};
    // Still in the list: cleared when the record is taken out.
    bool listed = true;
};

struct ObjectFileIdentifier
{
    int serializedFileIndex = -1;
    int localID = 0;
    bool operator<(const ObjectFileIdentifier& o) const
    {
        return serializedFileIndex != o.serializedFileIndex ? serializedFileIndex < o.serializedFileIndex : localID < o.localID;
    }
};

// Two-way map between file-backed instance IDs and (file index, local ID). Both directions
// are paged tables indexed by the key itself (instance IDs are handed out in sequence and
// local IDs are mostly dense), so mapping an object costs no tree insert.
class Remapper
{
public:
    Remapper();
    ~Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    int InstanceIDOfFileIdentifier(const ObjectFileIdentifier& identifier);
    bool FileIdentifierOfInstanceID(int instanceID, ObjectFileIdentifier& out) const;
    void RemoveInstanceID(int instanceID);
    void RemoveFile(int fileIndex, std::vector<int>& removedIDs);
    void CollectLiveInstanceIDsOfFile(int fileIndex, std::set<int>& out) const;
    // A block of IDs set aside for one file: (file, n) is start + 2n.
    void SetReservedBlock(int fileIndex, int start, int end);
    void ClearReservedBlock() { m_ReservedStart = 0; m_ReservedEnd = 0; m_ReservedFile = -1; }
    bool IsInReservedBlock(int instanceID) const
    {
        return m_ReservedFile != -1 && instanceID >= m_ReservedStart && instanceID <= m_ReservedEnd;
    }
    // The ID of a local ID of the reserved file: start + 2 × local ID, or 0 outside the block.
    int ReservedInstanceID(int64_t localID) const;

    int m_HighestID = 0;

private:
    struct Tables;
    std::unique_ptr<Tables> m_Tables;
    int m_ReservedStart = 0;
    int m_ReservedEnd = 0;
    int m_ReservedFile = -1;
};

// Knows which serialized file every file-backed object lives in, opens files on first
// need and reads objects on demand.
class PersistentManager
{
public:
    explicit PersistentManager(int cacheBlockCount);
    virtual ~PersistentManager();
    virtual int PathToFileIndex(const std::string& path) { return PathToFileIndex(path, true); }
    virtual int PathToFileIndex(const std::string& path, bool create) = 0;
    virtual std::string FileIndexToPath(int fileIndex) const = 0;

    void Lock() { m_Mutex1.Lock(); }
    void Unlock() { m_Mutex1.Unlock(); }

    void SetPathRemap(const std::string& path, const std::string& actualPath);
    std::string RemapPath(const std::string& path) const;

    SerializedDataFile* OpenSerializedFile(int fileIndex);
    SerializedDataFile* SerializedFileOfPath(const std::string& path);
    int InstanceIDFromPathAndLocalID(const std::string& path, int localID);
    int ClassIDFromPathAndLocalID(const std::string& path, int localID);
    bool IsFileLoaded(const std::string& path);

    int LocalReferenceToInstanceID(const FileReference& reference);
    int LocalReferenceToInstanceID(int fileIndex, const FileReference& reference);
    FileReference InstanceIDToLocalReference(int instanceID);

    Object* FindOrLoadObject(int instanceID);
    bool IsObjectObtainable(int instanceID);
    void ForgetObjectFileMapping(int instanceID, bool destroyInFile);
    void ReserveStartupInstanceIDs();

    // Loading thread: each holds mutex 1 for its whole duration.
    Object* FindOrLoadObjectThreadSafe(int instanceID);
    void LoadObjectsThreaded(const int* instanceIDs, int count, LoadingProgress* progress);
    // Count -1 reads every object of the file; the result IDs then go to outInstanceIDs (when
    // given, resized). Returns 0 when the file was processed, 1 when it could not be opened or
    // its reserved block would leave the instance-ID range.
    int LoadFileCompletelyThreaded(const std::string& path, const int* localIDs, std::vector<int>* outInstanceIDs, int count,
                                   bool reserveBlock, LoadingProgress* progress);
    // Returns once the main thread has integrated every thread-loaded object.
    void WaitForIntegration();
    // An object just read left the main thread work of its own (a texture to upload): a main
    // thread waiting in IntegrateThreadLoadedObjects returns to its frame to do it.
    void PostMainThreadWork();

    // Main thread. While a loading-thread call runs and nothing is ready, waits within the budget
    // for objects to integrate, or for work the loading thread posts.
    void IntegrateThreadLoadedObjects(float budgetSeconds);
    Object* TakeThreadLoadedObject(int instanceID); // mutex 1 held by the caller
    void IntegrateAllThreadLoadedObjects();
    void MoveThreadLoadedObjectsToQueue(PostLoadAwakeQueue& queue);
    static void AwakeQueueAsThreadLoaded(PostLoadAwakeQueue& queue);

    // Either thread.
    bool HasThreadLoadedObjects();
    // Whether a loading-thread call runs now (reading, or waiting for its objects' integration):
    // while one does, the main thread's integration waits within its budget.
    bool IsLoadingThreadCallRunning() const { return m_LoadingThreadCalls.load() > 0; }
    bool IsLoadingOnThread(int instanceID);
    Object* FindThreadLoadedObject(int instanceID);
    ThreadLoadedObject& AddThreadLoadedObject(int instanceID);
    void DropAlreadyLoadedIDs(int* instanceIDs, int count);
    void SetIntegrationAllowed(bool allowed);

    // The clock of the per-frame integration budget, in seconds (tests install their own).
    typedef double (*TimeFunction)();
    // The steady clock in seconds: the default time function, and the clock of real-time waits.
    static double SteadySeconds();
    void SetTimeFunction(TimeFunction function) { m_TimeFunction = function; }
    // The longest the waiting loading thread sleeps between looks at the list; it is woken
    // early whenever the main thread takes objects.
    void SetIntegrationPollInterval(double seconds) { m_IntegrationPollInterval = seconds; }

    // Registering files from outside the data folder; each holds mutex 1.
    bool LoadExternalStream(const std::string& path, const std::string& filePath);
    bool LoadExternalStreamAtOffset(const std::string& path, const std::string& filePath, uint32_t options, uint32_t offset);
    bool LoadStreamFromMemoryBlocks(const std::string& path, uint8_t** blocks, uint32_t offset, size_t dataLength);
    bool IsStreamRegisteredExternally(const std::string& path);
    void CloseFileOfPath(const std::string& path);
    void UnloadUnusedFiles();
    bool ForgetSerializedFile(const std::string& path);
    void CollectLoadedInstanceIDsOfFile(const std::string& path, std::set<int>& out);
    bool ReloadFromDisk(Object& object);

    Remapper& GetRemapper() { return m_Remapper; }
    // The file whose object is being read or written now (top of the active-file stack).
    void PushActiveFile(int fileIndex) { m_ActiveFileStack.push_back(fileIndex); }
    void PopActiveFile() { m_ActiveFileStack.pop_back(); }

protected:
    void AppendFileSlot();
    // Reads the header and metadata of the file on disk (the file takes the images); null when
    // the file is missing or unreadable.
    SerializedDataFile* ReadFileAt(const std::string& filePath, ResourceImage* const images[3], uint32_t options, uint32_t offset);
    // A file from outside the data folder, without resource images; null when missing or unreadable.
    SerializedDataFile* OpenOutsideFile(const std::string& filePath, uint32_t options, uint32_t offset);
    // The open file of a file-backed ID (null when unknown or not openable); fills identifier.
    SerializedDataFile* OpenFileOfInstanceID(int instanceID, ObjectFileIdentifier& identifier);
    // Read through FindOrLoadObjectThreadSafe during the loading-thread call running now.
    bool IsLoadingNow(int instanceID);
    void ReadThreaded(SerializedDataFile& file, int localID, int instanceID, bool persistent, LoadingProgress* progress);
    // Entered with mutex 2 held, releases it; `ahead`, when given, is a record to be integrated
    // soon, whose map slot and object are fetched meanwhile.
    void IntegrateOne(const ThreadLoadedObject& record, const ThreadLoadedObject* ahead = nullptr);
    // Integrates ready objects until the budget (by the time function) is spent; answers how many.
    int IntegrateWithin(double budgetSeconds);
    // Appends a record holding the object in one step under mutex 2.
    ThreadLoadedObject& AppendThreadLoadedObject(int instanceID, Object* object);
    // Copies the record and takes it out of the list (mutex 2 held); IntegrateOne, which follows,
    // makes its removal seen without the lock.
    void RemoveThreadLoadedRecord(ThreadLoadedObject& record, ThreadLoadedObject& copy);
    void EmptyLoadingNow();
    // Wakes the threads waiting in WaitForIntegration or IntegrateThreadLoadedObjects.
    void SignalIntegrationChange();
    // The number of signals so far, and a wait of at most `seconds` for the next one.
    uint64_t IntegrationChangeCount();
    void WaitForIntegrationChange(uint64_t seen, double seconds);
    // True when objects can be integrated now (mutex 2 held).
    bool CanIntegrateNow() const;
    void CloseFileSlot(int fileIndex);
    bool FinishRegistering(int fileIndex, SerializedDataFile* file, const std::string& path, bool external);
    void MapExternalReferences(int fileIndex);

    struct CaseInsensitiveLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    // Guarded by mutex 1 (file table, remapper, active-file stack, file reads).
    std::vector<SerializedDataFile*> m_Streams;
    std::vector<std::map<int, int>> m_GlobalToLocalFileID;
    std::vector<std::map<int, int>> m_LocalToGlobalFileIndex;
    Remapper m_Remapper;
    std::map<std::string, std::string, CaseInsensitiveLess> m_PathRemap;
    int m_CacheBlockCount;
    std::deque<int> m_ActiveFileStack;
    std::set<std::string> m_ExternalStreamPaths; // guarded by mutex 3
    // Lock order: mutex 1, mutex 2, object-table lock; mutex 1 before mutex 3.
    Mutex m_Mutex1;
    Mutex m_Mutex2;
    Mutex m_Mutex3;
    // Guarded by mutex 2.
    std::unique_ptr<ThreadLoadedList> m_ThreadLoaded;
    // Written only by loading-thread calls, which hold mutex 1 as well: a holder of mutex 1 may
    // read it without mutex 2. The flag mirrors whether it holds any ID, for looks without a lock.
    std::set<int> m_LoadingNowIDs;
    std::atomic<bool> m_AnyLoadingNow{false};
    std::atomic<bool> m_IntegrationAllowed{false}; // written under mutex 2, peeked without it
    TimeFunction m_TimeFunction;
    double m_IntegrationPollInterval = 0.1;
    // Loading-thread calls now running (reading, or waiting for their objects' integration).
    std::atomic<int> m_LoadingThreadCalls{0};
    // Set by PostMainThreadWork, taken by the integration's wait that it ends.
    std::atomic<bool> m_MainThreadWorkPosted{false};
    struct IntegrationSignal;
    std::unique_ptr<IntegrationSignal> m_IntegrationSignal;
};

class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount) {}
    using PersistentManager::PathToFileIndex;
    int PathToFileIndex(const std::string& path, bool create) override;
    std::string FileIndexToPath(int fileIndex) const override;

private:
    std::map<std::string, int> m_PathToIndex; // lower-cased path
    std::vector<std::string> m_IndexToPath;   // as first registered
    std::string m_LastPath;                   // the last path asked, as spelt, and its index
    int m_LastPathIndex = -1;
};

void CreatePersistentManager();
PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
void CleanupPersistentManager();

bool IsBuiltinResourcesPath(const std::string& path);
