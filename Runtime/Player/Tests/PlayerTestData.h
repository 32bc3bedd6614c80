#pragma once
#include <string>
#include <utility>
#include <vector>

// The test executable's class set and a writer of player data folders built from it.

// One game object of a written level: a transform, a name and a parent (index into the same
// list, -1 for a root).
struct TestGameObject
{
    std::string name;
    int parent = -1;
};

// The resource manager written into mainData: paths naming objects of one file by local ID, and
// per local ID the local IDs it depends on.
struct TestResources
{
    std::string file;
    std::vector<std::pair<std::string, int>> paths;
    std::vector<std::pair<int, std::vector<int>>> dependencies;
};

// Brings the class registry up, writes files, and takes it down again when destroyed, so a
// test starts the player from files only.
class PlayerDataWriter
{
public:
    explicit PlayerDataWriter(const std::string& folder);
    ~PlayerDataWriter();
    // "mainData" with the global managers; the build settings list the given scene paths
    // (index 0 is mainData itself). Scene objects given here form the first level.
    void WriteMainData(const std::vector<std::string>& scenes, const std::vector<TestGameObject>& firstLevel = {},
                       const TestResources& resources = {});
    // A level file of the data folder (e.g. "level0").
    void WriteLevel(const std::string& fileName, const std::vector<TestGameObject>& objects);
    // A shared-assets file: a preload list (local ID 1) naming the `listed` text assets, then
    // those (local IDs 2, 3, ...) and the `unlisted` ones after them. With `listedFile`, the list
    // ends with that file's first object.
    void WriteSharedAssets(const std::string& fileName, const std::vector<std::string>& listed,
                           const std::vector<std::string>& unlisted, const std::string& listedFile = "");
    // A file of text assets under local IDs 1, 2, ...
    void WriteTextAssets(const std::string& fileName, const std::vector<std::string>& names);

private:
    std::string m_Folder;
};
