#pragma once
#include "Foundation/Threads/Mutex.h"
#include "Transfer/FileReference.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

class Object;
class SerializedDataFile;

struct ObjectFileIdentifier
{
    int serializedFileIndex = -1;
    int localID = 0;
    bool operator<(const ObjectFileIdentifier& o) const
    {
        return serializedFileIndex != o.serializedFileIndex ? serializedFileIndex < o.serializedFileIndex : localID < o.localID;
    }
};

// Two-way map between file-backed instance IDs and (file index, local ID).
class Remapper
{
public:
    int InstanceIDOfFileIdentifier(const ObjectFileIdentifier& identifier);
    bool FileIdentifierOfInstanceID(int instanceID, ObjectFileIdentifier& out) const;
    void RemoveInstanceID(int instanceID);
    void RemoveFile(int fileIndex, std::vector<int>& removedIDs);
    void CollectLiveInstanceIDsOfFile(int fileIndex, std::set<int>& out) const;
    // A block of IDs set aside for one file: (file, n) is start + 2n.
    void SetReservedBlock(int fileIndex, int start, int end);
    void ClearReservedBlock() { m_ReservedFile = -1; }

    int m_HighestID = 0;

private:
    std::map<ObjectFileIdentifier, int> m_IdentifierToID;
    std::map<int, ObjectFileIdentifier> m_IDToIdentifier;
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

    Remapper& GetRemapper() { return m_Remapper; }
    // The file whose object is being read or written now (top of the active-file stack).
    void PushActiveFile(int fileIndex) { m_ActiveFileStack.push_back(fileIndex); }
    void PopActiveFile() { m_ActiveFileStack.pop_back(); }

protected:
    void AppendFileSlot();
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
    bool m_IntegrationAllowed = true; // guarded by mutex 2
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
};

void CreatePersistentManager();
PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
void CleanupPersistentManager();

bool IsBuiltinResourcesPath(const std::string& path);
