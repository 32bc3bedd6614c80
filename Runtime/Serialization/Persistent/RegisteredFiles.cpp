// Serialized files registered from outside the data folder, closing files and re-reading objects.
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/Object.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Transfer/TransferFlags.h"

enum
{
    kOutsideFileOptions = 0x100,
    kBuiltinMemoryStreamOptions = 0x1000100,
};

// Empties the slot but does not remove it, so the file index stays valid and the remapper keeps
// the IDs of the file's objects. Both index maps are cleared so that nothing carries over to the
// next file in this slot. Callers hold mutex 1.
void PersistentManager::CloseFileSlot(int fileIndex)
{
    ORBEL_DELETE(m_Streams[fileIndex], kMemSerialization);
    m_Streams[fileIndex] = nullptr;
    m_GlobalToLocalFileID[fileIndex].clear();
    m_LocalToGlobalFileIndex[fileIndex].clear();
}

// Common last step of the three registering calls, entered with mutex 1 held. The slot must
// already be empty, because its pointer is overwritten without a delete. A null file returns false
// and changes nothing.
bool PersistentManager::FinishRegistering(int fileIndex, SerializedDataFile* file, const std::string& path, bool external)
{
    if (!file)
        return false;
    m_Streams[fileIndex] = file;
    file->m_External = external;
    // MapExternalReferences is given only the index, so the file has to be in its slot by now.
    MapExternalReferences(fileIndex);
    // Mutex 3 is taken while mutex 1 is held, which follows the lock order. The path is recorded
    // whatever the value of external, so files from memory blocks are listed too.
    Mutex::AutoLock lock(m_Mutex3);
    m_ExternalStreamPaths.insert(path);
    return true;
}

SerializedDataFile* PersistentManager::OpenOutsideFile(const std::string& filePath, uint32_t options, uint32_t offset)
{
    if (!FileExistsAtPath(filePath))
        return nullptr;
    ResourceImage* const images[3] = {nullptr, nullptr, nullptr};
    return ReadFileAt(filePath, images, options, offset);
}

bool PersistentManager::LoadExternalStream(const std::string& path, const std::string& filePath)
{
    Mutex::AutoLock lock(m_Mutex1);
    const int fileIndex = PathToFileIndex(path, true);
    if (fileIndex == -1)
        return false;
    if (m_Streams[fileIndex])
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        // The old file goes before the new one takes its slot, so it is not leaked open.
        CloseFileSlot(fileIndex);
    }
    return FinishRegistering(fileIndex, OpenOutsideFile(filePath, kOutsideFileOptions, 0), path, true);
}

bool PersistentManager::LoadExternalStreamAtOffset(const std::string& path, const std::string& filePath, uint32_t options, uint32_t offset)
{
    Mutex::AutoLock lock(m_Mutex1);
    const int fileIndex = PathToFileIndex(path, true);
    // A taken slot is refused here and its open file left as it is, whereas LoadExternalStream
    // replaces it.
    if (fileIndex == -1 || m_Streams[fileIndex])
        return false;
    return FinishRegistering(fileIndex, OpenOutsideFile(filePath, options, offset), path, true);
}

bool PersistentManager::LoadStreamFromMemoryBlocks(const std::string& path, uint8_t** blocks, uint32_t offset, size_t dataLength)
{
    Mutex::AutoLock lock(m_Mutex1);
    const int fileIndex = PathToFileIndex(path, true);
    if (fileIndex == -1)
        return false;
    if (m_Streams[fileIndex])
        CloseFileSlot(fileIndex);
    SerializedDataFile* file = ORBEL_NEW(SerializedDataFile, kMemSerialization)();
    const uint32_t options = IsBuiltinResourcesPath(path) ? uint32_t(kBuiltinMemoryStreamOptions) : uint32_t(kOutsideFileOptions);
    if (!file->InitializeMemoryBlocks(blocks, dataLength, offset, options))
    {
        // The slot does not own the file until FinishRegistering stores it, so a failed start must
        // delete it here.
        ORBEL_DELETE(file, kMemSerialization);
        return false;
    }
    return FinishRegistering(fileIndex, file, path, false);
}

// Needs mutex 3 alone, so the answer does not wait for a loading call that holds mutex 1
// throughout. Paths are compared exactly as they were spelt at registration.
bool PersistentManager::IsStreamRegisteredExternally(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex3);
    return m_ExternalStreamPaths.count(path) != 0;
}

void PersistentManager::CloseFileOfPath(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex1);
    // Passing false keeps a close request for an unknown path from creating an index for it.
    const int fileIndex = PathToFileIndex(path, false);
    if (fileIndex == -1 || !m_Streams[fileIndex])
        return;
    CloseFileSlot(fileIndex);
    Mutex::AutoLock lock3(m_Mutex3);
    m_ExternalStreamPaths.erase(path);
}

void PersistentManager::UnloadUnusedFiles()
{
    Mutex::AutoLock lock(m_Mutex1);
    int unloaded = 0;
    int loaded = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        SerializedDataFile* file = m_Streams[i];
        if (!file)
            continue;
        // Files registered by a caller, from memory or from outside, stay open. With one empty
        // slot, one memory file and three ordinary files, the line logged below reports 3 unloaded
        // and 1 still loaded.
        if (file->IsMemoryBacked() || file->m_External)
        {
            ++loaded;
            continue;
        }
        CloseFileSlot(int(i));
        ++unloaded;
    }
    ConsolePrintf("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n", unloaded, loaded, 0);
}

// Drops only the remapper's entries: the path keeps its index, and a file open in the slot stays
// open. True means that the path was known, even if no IDs were removed.
bool PersistentManager::ForgetSerializedFile(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex1);
    const int fileIndex = PathToFileIndex(path, false);
    if (fileIndex == -1)
        return false;
    std::vector<int> removed;
    m_Remapper.RemoveFile(fileIndex, removed);
    return true;
}

void PersistentManager::CollectLoadedInstanceIDsOfFile(const std::string& path, std::set<int>& out)
{
    Mutex::AutoLock lock(m_Mutex1);
    const int fileIndex = PathToFileIndex(path, false);
    if (fileIndex != -1)
        m_Remapper.CollectLiveInstanceIDsOfFile(fileIndex, out);
}

bool PersistentManager::ReloadFromDisk(Object& object)
{
    Mutex::AutoLock lock(m_Mutex1);
    ObjectFileIdentifier identifier;
    if (!m_Remapper.FileIdentifierOfInstanceID(object.GetInstanceID(), identifier))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedDataFile* file = identifier.serializedFileIndex == -1 ? nullptr : OpenSerializedFile(identifier.serializedFileIndex);
    if (!file)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    // Reading into the existing object keeps its address and instance ID, so pointers held
    // elsewhere stay good.
    Object* destination = &object;
    // The file is marked active just for the read. Push and pop must stay paired, so no return may
    // come between them.
    PushActiveFile(identifier.serializedFileIndex);
    file->ReadObject(identifier.localID, object.GetInstanceID(), kCreateObjectDefault, true, nullptr, destination);
    PopActiveFile();
    // Runs after the pop, so the check and wake do not see this file as the one being read. The
    // main-thread load mode makes the consistency check run first. Mutex 1 is still held here.
    AwakeLoadedObject(object, kDidLoadFromMainThread);
    return true;
}
