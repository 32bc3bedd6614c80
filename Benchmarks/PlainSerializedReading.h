#pragma once
// The objects a load read, read again with the serialized file reader alone: each file opened as
// the persistent manager opens it (header, object table, resource images) and its external files
// looked up, each object's data transferred into an object of its class. The objects are made by
// their classes' factories before the timing and freed after it; they get no instance ID and are
// never registered, integrated or awoken. A reference read resolves through a plain table of the
// engine's live file-backed objects, made before the timing, so a script behaviour finds its
// script and reads its fields into a script instance as the engine's read does; a reference to an
// object of the scene (no longer file-backed once loaded) reads as null.
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/SerializedFileOnDisk.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Transfer/FileReference.h"
#include "Transfer/TransferFlags.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class PlainSerializedReading
{
public:
    PlainSerializedReading() = default;
    PlainSerializedReading(const PlainSerializedReading&) = delete;
    PlainSerializedReading& operator=(const PlainSerializedReading&) = delete;
    ~PlainSerializedReading() { Release(); }

    // The file's objects whose entry (class ID, local ID) the predicate takes, the file named as
    // the persistent manager names it; false when the file cannot be opened.
    template<class Take> bool AddFileObjects(const std::string& path, Take take)
    {
        OpenedFile file(Open(path));
        if (file == nullptr)
            return false;
        for (const SerializedObjectEntry& entry : file->GetObjects())
            if (!entry.destroyed && take(entry))
                Add(path, entry.localID, entry.classID);
        return true;
    }

    // Every file-backed object alive now, by its file (objects already added are skipped).
    void AddLiveFileBackedObjects()
    {
        PersistentManager& persistent = GetPersistentManager();
        ForEachLiveFileBackedObject([&](const Object& object, const ObjectFileIdentifier& identifier) {
            Add(persistent.FileIndexToPath(identifier.serializedFileIndex), identifier.localID, object.GetClassID());
        });
    }

    size_t ObjectCount() const { return m_ObjectCount; }
    // The objects read (after Read, before Release) that satisfy the predicate.
    template<class Test> int CountRead(Test test) const
    {
        int count = 0;
        for (const FileObjects& file : m_Files)
            for (const Object* object : file.objects)
                count += object != nullptr && test(*object) ? 1 : 0;
        return count;
    }

    // Before the timing: the reference table from the engine's live file-backed objects, and an
    // unregistered object of its class for each object to read.
    bool Prepare()
    {
        Release();
        PersistentManager& persistent = GetPersistentManager();
        m_References.clear();
        ForEachLiveFileBackedObject([&](const Object& object, const ObjectFileIdentifier& identifier) {
            m_References.emplace(Key(identifier.serializedFileIndex, identifier.localID), object.GetInstanceID());
        });
        persistent.Lock();
        for (FileObjects& file : m_Files)
            file.fileIndex = persistent.PathToFileIndex(file.path, false);
        persistent.Unlock();
        for (FileObjects& file : m_Files)
        {
            file.objects.assign(file.localIDs.size(), nullptr);
            for (size_t i = 0; i < file.localIDs.size(); ++i)
            {
                const ClassRecord* record = Object::FindClassRecord(file.classIDs[i]);
                if (record == nullptr || record->factory == nullptr)
                    return false;
                file.objects[i] = record->factory(kMemBaseObject, kCreateObjectFromLoadingThread);
                if (file.objects[i] == nullptr)
                    return false;
            }
        }
        return true;
    }

    // The timed part: each file opened and each object read; the number of objects read, or -1
    // when a file could not be opened.
    int Read()
    {
        PersistentManager& persistent = GetPersistentManager();
        const FileReferenceConverter* engineConverter = GetFileReferenceConverter();
        static const FileReferenceConverter kPlainConverter = {&NoFileReference, &ReferenceOfTable};
        SetFileReferenceConverter(&kPlainConverter);
        int read = 0;
        for (FileObjects& file : m_Files)
        {
            OpenedFile opened(Open(file.path));
            if (opened == nullptr)
            {
                read = -1;
                break;
            }
            m_ExternalFiles.clear();
            for (const FileIdentifier& external : opened->GetExternalRefs())
                m_ExternalFiles.push_back(persistent.PathToFileIndex(external.pathName, false));
            m_File = file.fileIndex;
            gReading = this;
            for (size_t i = 0; i < file.localIDs.size(); ++i)
            {
                opened->ReadObject(file.localIDs[i], 0, kCreateObjectDefault, false, nullptr, file.objects[i]);
                ++read;
            }
            gReading = nullptr;
        }
        SetFileReferenceConverter(engineConverter);
        return read;
    }

    // After the timing: the objects read are freed.
    void Release()
    {
        bool any = false;
        for (const FileObjects& file : m_Files)
            any = any || !file.objects.empty();
        if (!any)
            return;
        ObjectTableLock lock;
        for (FileObjects& file : m_Files)
        {
            for (Object* object : file.objects)
                if (object != nullptr)
                    DestroyAndFreeObject(object);
            file.objects.clear();
        }
    }

private:
    struct FileObjects
    {
        std::string path;
        int fileIndex = -1;
        std::vector<int32_t> localIDs;
        std::vector<int> classIDs;
        std::vector<Object*> objects;
    };

    struct CloseFile
    {
        void operator()(SerializedDataFile* file) const { ORBEL_DELETE(file, kMemSerialization); }
    };
    using OpenedFile = std::unique_ptr<SerializedDataFile, CloseFile>;

    // Each live object that the persistent manager maps to a file, with its file and local ID.
    template<class Visit> static void ForEachLiveFileBackedObject(Visit visit)
    {
        PersistentManager& persistent = GetPersistentManager();
        std::vector<int> ids;
        Object::FindAllDerivedObjects(Object::kClassID, &ids, false);
        persistent.Lock();
        for (int id : ids)
        {
            ObjectFileIdentifier identifier;
            const Object* object = FindObjectByInstanceID(id);
            if (object != nullptr && persistent.GetRemapper().FileIdentifierOfInstanceID(id, identifier) && identifier.serializedFileIndex >= 0)
                visit(*object, identifier);
        }
        persistent.Unlock();
    }

    static uint64_t Key(int fileIndex, int32_t localID) { return uint64_t(uint32_t(fileIndex)) << 32 | uint32_t(localID); }

    static SerializedDataFile* Open(const std::string& path)
    {
        const uint32_t options = IsBuiltinResourcesPath(path) ? uint32_t(kTransferBuiltinResources) : 0u;
        return OpenSerializedFileOnDisk(GetPersistentManager().RemapPath(path), options, kPersistentFileCacheBlocks);
    }

    void Add(const std::string& path, int32_t localID, int classID)
    {
        if (!m_Added.insert({path, localID}).second)
            return;
        FileObjects* file = nullptr;
        for (FileObjects& existing : m_Files)
            if (existing.path == path)
                file = &existing;
        if (file == nullptr)
        {
            m_Files.emplace_back();
            file = &m_Files.back();
            file->path = path;
        }
        file->localIDs.push_back(localID);
        file->classIDs.push_back(classID);
        ++m_ObjectCount;
    }

    static FileReference NoFileReference(int32_t) { return FileReference(); }

    // A reference of the file being read: its file by the file's external table, then the table.
    static int32_t ReferenceOfTable(const FileReference& reference)
    {
        const PlainSerializedReading* reading = gReading;
        if (reading == nullptr || reference.pathID == 0)
            return 0;
        int fileIndex = reading->m_File;
        if (reference.fileID != 0)
        {
            if (reference.fileID < 0 || size_t(reference.fileID) > reading->m_ExternalFiles.size())
                return 0;
            fileIndex = reading->m_ExternalFiles[size_t(reference.fileID) - 1];
        }
        const auto found = reading->m_References.find(Key(fileIndex, reference.pathID));
        return found == reading->m_References.end() ? 0 : found->second;
    }

    static inline const PlainSerializedReading* gReading = nullptr;

    std::vector<FileObjects> m_Files;
    std::set<std::pair<std::string, int32_t>> m_Added;
    size_t m_ObjectCount = 0;
    std::unordered_map<uint64_t, int> m_References;
    std::vector<int> m_ExternalFiles;
    int m_File = -1;
};
