// The game's build: its folder's options and its scenes in play order (the menus, the loading
// scene, the tutorials, Level01 and the table levels).
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoLevels.h"

const std::vector<GameScene>& GetGameScenes()
{
    static const std::vector<GameScene> scenes = [] {
        std::vector<GameScene> list = {{"MainMenu", &GetGameMainMenuNodes()}, {"WorldSelect", &GetGameWorldSelectNodes()},
                                       {"LevelList", &GetGameLevelListNodes()}, {"Loading", &GetGameLoadingNodes()},
                                       {"Tutorial1", &GetGameTutorialNodes(1)}, {"Tutorial2", &GetGameTutorialNodes(2)},
                                       {"Tutorial3", &GetGameTutorialNodes(3)}, {"Tutorial4", &GetGameTutorialNodes(4)},
                                       {"Tutorial5", &GetGameTutorialNodes(5)}, {"Level01", &GetGameLevelNodes()}};
        const std::vector<LevelRow>& rows = GetGameLevelRows();
        for (size_t i = 0; i < rows.size(); ++i)
            list.push_back({rows[i].name.c_str(), i == 0 ? &GetGameSecondLevelNodes() : &GetGameTableLevelNodes()[i]});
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
