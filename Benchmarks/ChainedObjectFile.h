#pragma once

// A serialized file of many small objects, each pointing at the one written before it, shared by
// the benchmarks that load such a file. Item is an object class with an int32 m_Value and a
// PPtr<Item> m_Next; registerItem registers it with the class registry.
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "SerializedWriter/SerializedFileWriter.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

template<class Item>
struct ChainedObjectFile
{
    std::string path;
    size_t size = 0;
    int count = 0;

    ChainedObjectFile(const char* stem, int objectCount, void (*registerItem)()) : count(objectCount)
    {
        path = (std::filesystem::temp_directory_path() / (std::string(stem) + std::to_string(getpid()))).string();
        // The heaps the player routes its allocations to, rather than the start-up fallback heap.
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        InitObjectRuntime();
        RegisterClass_EditorExtension();
        registerItem();
        RunClassRegistrations();
        SerializedFileWriter writer;
        std::vector<Item*> items;
        for (int i = 0; i < count; ++i)
        {
            Item* item = static_cast<Item*>(Object::CreateObjectOfClass(Item::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            item->m_Value = i;
            if (!items.empty())
                item->m_Next = PPtr<Item>(items.back());
            items.push_back(item);
            writer.AddObject(item, i + 1);
        }
        writer.WriteToFile(path);
        size = std::filesystem::file_size(path);
        for (Item* item : items)
            DeleteObjectNow(item);
    }
    // The instance IDs the current persistent manager gives the file's objects, in writing order
    // (ids is resized to the object count, so a vector of that size is reused).
    void MapInstanceIDs(std::vector<int>& ids) const
    {
        ids.resize(size_t(count));
        PersistentManager& manager = GetPersistentManager();
        for (int i = 0; i < count; ++i)
            ids[size_t(i)] = manager.InstanceIDFromPathAndLocalID(path, i + 1);
    }
    ~ChainedObjectFile()
    {
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        std::filesystem::remove(path);
    }
};

inline void DeleteObjectsByInstanceID(const std::vector<int>& ids)
{
    for (int id : ids)
        DeleteObjectByInstanceID(id);
}
