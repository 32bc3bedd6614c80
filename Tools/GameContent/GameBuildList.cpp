// The game's build: its folder's options and its scenes in play order (the menus, the loading
// scene, the tutorials, Level01 and the table levels); a scene without nodes is made whole from
// its content files (Tools/GameContent/Content).
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoLevels.h"

const std::vector<const char*>& GetGameLevelContentFiles()
{
    static const std::vector<const char*> files = {"Levels.yaml", "LevelWorld.yaml", "LevelFinish.yaml", "Store.yaml", "LevelHint.yaml"};
    return files;
}

const std::vector<GameScene>& GetGameScenes()
{
    static const std::vector<GameScene> scenes = [] {
        // The menu scenes take the menus' file, the level scenes the levels' file and their world
        // objects' (LevelWorld.yaml), Level01 and the table levels their finish zone's
        // (LevelFinish.yaml; a tutorial's end zone is its files') and the file of what the tutorials
        // do not have (LevelHint.yaml); the scenes that hold the store (the main menu and every level
        // scene) its file too, the tutorials the file of what they share, and those of the step
        // machine (all but the first) its objects'; every level scene last the file of its course's
        // objects that differ by level (LevelSurfaces.yaml, which its table reads for itself).
        std::vector<const char*> level = GetGameLevelContentFiles();
        level.push_back("LevelSurfaces.yaml");
        const std::vector<const char*> menu = {"Menus.yaml"},
                                       tutorial = {"Levels.yaml", "LevelWorld.yaml", "Store.yaml", "Tutorials.yaml", "LevelSurfaces.yaml"},
                                       steps = {"Levels.yaml", "LevelWorld.yaml", "Store.yaml", "Tutorials.yaml", "TutorialSteps.yaml",
                                                "LevelSurfaces.yaml"};
        std::vector<GameScene> list = {{"MainMenu", nullptr, {"Menus.yaml", "Store.yaml"}},
                                       {"WorldSelect", nullptr, menu},
                                       {"LevelList", nullptr, menu},
                                       {"Loading", nullptr, menu},
                                       {"Tutorial1", &GetGameTutorialNodes(), tutorial},
                                       {"Tutorial2", &GetGameTutorialNodes(), steps},
                                       {"Tutorial3", &GetGameTutorialNodes(), steps},
                                       {"Tutorial4", &GetGameTutorialNodes(), steps},
                                       {"Tutorial5", &GetGameTutorialNodes(), steps},
                                       {"Level01", &GetGameLevelNodes(), level}};
        const std::vector<LevelRow>& rows = GetGameLevelRows();
        for (size_t i = 0; i < rows.size(); ++i)
            list.push_back({rows[i].name.c_str(), i == 0 ? &GetGameSecondLevelNodes() : &GetGameTableLevelNodes()[i], level});
        return list;
    }();
    return scenes;
}

const std::vector<std::string>& GetGameLevelScenes()
{
    static const std::vector<std::string> scenes = [] {
        std::vector<std::string> list;
        for (const GameScene& scene : GetGameScenes())
            list.push_back(std::string("Assets/Scenes/") + scene.name + ".scene");
        return list;
    }();
    return scenes;
}

DemoDataOptions GameDataOptions()
{
    DemoDataOptions options;
    options.game = true;
    options.productName = "Orbel Rider";
    options.bundleIdentifier = "com.Orbel.Rider";
    return options;
}
