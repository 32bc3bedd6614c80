// The game's build: its folder's options and its scenes in play order (the menus, the loading
// scene, the tutorials, Level01 and the table levels); a scene without nodes is made whole from
// its content files (Tools/GameContent/Content).
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoLevels.h"

const std::vector<GameScene>& GetGameScenes()
{
    static const std::vector<GameScene> scenes = [] {
        // The menu scenes take the menus' file, the level scenes the levels' file; the scenes that
        // hold the store (the main menu and every level scene) its file too, Level01 and the table
        // levels the file of what the tutorials do not have, the tutorials the file of what they
        // share, and those of the step machine (all but the first) its objects'.
        const std::vector<const char*> menu = {"Menus.yaml"}, level = {"Levels.yaml", "Store.yaml", "LevelHint.yaml"},
                                       tutorial = {"Levels.yaml", "Store.yaml", "Tutorials.yaml"},
                                       steps = {"Levels.yaml", "Store.yaml", "Tutorials.yaml", "TutorialSteps.yaml"};
        std::vector<GameScene> list = {{"MainMenu", nullptr, {"Menus.yaml", "Store.yaml"}},
                                       {"WorldSelect", nullptr, menu},
                                       {"LevelList", nullptr, menu},
                                       {"Loading", nullptr, menu},
                                       {"Tutorial1", &GetGameTutorialNodes(1), tutorial},
                                       {"Tutorial2", &GetGameTutorialNodes(2), steps},
                                       {"Tutorial3", &GetGameTutorialNodes(3), steps},
                                       {"Tutorial4", &GetGameTutorialNodes(4), steps},
                                       {"Tutorial5", &GetGameTutorialNodes(5), steps},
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
