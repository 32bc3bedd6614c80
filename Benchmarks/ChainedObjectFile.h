#pragma once

// A serialized file of many small objects, each pointing at the one written before it, shared by
// the benchmarks that load such a file. Item is an object class with an int32 m_Value and a
// PPtr<Item> m_Next; registerItem registers it with the class registry.
#include "ObjectModel/ClassRegistry.h"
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

    ChainedObjectFile(const char* stem, int count, void (*registerItem)())
    {
        path = (std::filesystem::temp_directory_path() / (std::string(stem) + std::to_string(getpid()))).string();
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
    ~ChainedObjectFile()
    {
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        std::filesystem::remove(path);
    }
};
