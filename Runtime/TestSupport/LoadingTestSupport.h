#pragma once
// The scene runtime with the bundle classes and a persistent manager, and bundles written with
// the engine's own serialized-file writer.
#include "Loading/AssetBundle.h"
#include "ObjectModel/ClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TextAsset;

class LoadingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string PathOf(const std::string& name) const { return m_Folder + "/" + name; }

    static TextAsset* MakeText(const char* name, const char* text);
    static AssetInfo Info(const Object* asset, int preloadIndex = 0, int preloadSize = 0);
    // Writes the objects (local IDs 1, 2, ... in order) into one serialized file and deletes
    // them; false when the file cannot be written.
    static bool WriteAndForget(const std::string& path, const std::vector<Object*>& objects);
    static std::vector<uint8_t> WriteToMemoryAndForget(const std::vector<Object*>& objects);
    // The object of the file's local ID, loaded on demand.
    static Object* Load(const std::string& path, int localID);
    static int InstanceIDOf(const std::string& path, int localID);
    static bool IsLoaded(const std::string& path, int localID);

    std::string m_Folder;
};
