#pragma once
#include <string>
#include <vector>

// Writes the demo game's data folder: "mainData" (the global managers and the first level's
// scene), "level0" (the second level's scene) and the shared-assets files of both levels.
//
// Needs the object runtime with the engine's classes registered and the manager context
// resolved (RegisterAllClasses, RunClassRegistrations, InitManagerContext). Every object made
// for writing is deleted again before a function returns, so the caller can start the engine
// on the folder afterwards. Main thread only.

struct DemoDataOptions
{
    // Game objects with a transform and nothing else, added under the root "Idle" of each level.
    int extraIdleGameObjects = 0;
    // The script host's assembly list (index 0 the engine's, 1 never loaded, 2 and up the game's).
    std::vector<std::string> assemblyNames = {"OrbelEngine.dll", "", "GameScripts.dll"};
    std::string productName = "Orbel Demo";
    std::string companyName = "Orbel";
};

// One game object of a demo level: its name, the index of its parent in the same table (-1 for
// a root) and its local position.
struct DemoSceneNode
{
    const char* name;
    int parent;
    float position[3];
};

// The scene of the first level (in "mainData") and of the second level (in "level0").
const std::vector<DemoSceneNode>& GetDemoFirstLevelNodes();
const std::vector<DemoSceneNode>& GetDemoSecondLevelNodes();
// The build settings' scene list: index 0 is stored in "mainData", index 1 in "level0".
const std::vector<std::string>& GetDemoLevelScenes();

// Each returns false with the reason in `error` (when given) when the file cannot be written
// or a class it needs is not registered.
bool WriteDemoMainData(const std::string& path, const DemoDataOptions& options, std::string* error);
bool WriteDemoLevel(const std::string& path, const std::vector<DemoSceneNode>& nodes, const DemoDataOptions& options,
                    std::string* error);
bool WriteDemoSharedAssets(const std::string& path, std::string* error);

// Every file of the folder (which must exist): "mainData", "level0", "sharedassets0.assets",
// "sharedassets1.assets".
bool WriteDemoDataFolder(const std::string& folder, const DemoDataOptions& options, std::string* error);
