// The game's level list: the level select of a world, each level's entry built from the store's
// records.
#include "GameContent/GameSceneParts.h"

const std::vector<DemoSceneNode>& GetGameLevelListNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        std::vector<DemoSceneNode> list = MenuSceneStart();
        auto add = [&list](DemoSceneNode node) {
            list.push_back(std::move(node));
            return int(list.size()) - 1;
        };
        // The entry the list copies, out of sight: its child takes the taps.
        const int entry = add(GameHud("LevelEntry", kMenuPanel, 0.0f, -2000.0f, nullptr));
        DemoSceneNode entryButton = MenuButton("Entry", entry, 0.0f, 0.0f);
        entryButton.moreScripts = {{"LevelStartMenu"}};
        const int entryNode = add(std::move(entryButton));
        add(MenuLabel("Name", entryNode, 0.0f, 0.0f, nullptr));
        // Right of the name, the bar of the level's earned marks.
        AddMenuProgressBar(list, entryNode, 222.0f, -13.0f);
        // The list: a column of entries 50 layout pixels apart, upper left.
        DemoSceneNode builder = GameHud("LevelList", kMenuPanel, -440.0f, 240.0f, "ItemListBuilder");
        builder.scriptAssembly = nullptr;
        builder.moreScripts = {{"UIGridLayout", {}, kDemoToolkitAssembly}};
        add(std::move(builder));
        add(GameHud("LevelValue", kMenuPanel, 0.0f, -600.0f, nullptr));
        add(GameHud("SelectionMarker", kMenuPanel, 0.0f, -600.0f, nullptr));
        add(GameHud("LeaderboardNotice", kMenuPanel, 0.0f, -600.0f, nullptr));
        add(GameHud("PanelLeft", kMenuPanel, -900.0f, 100.0f, nullptr));
        add(GameHud("PanelCentre", kMenuPanel, 120.0f, 100.0f, nullptr));
        add(GameHud("PanelRight", kMenuPanel, 900.0f, 100.0f, nullptr));
        // The two detail panels, the first in the centre, the second waiting on the right.
        for (const char* name : {"LevelPanelA", "LevelPanelB"})
        {
            const int panel = add(GameHud(name, kMenuPanel, name[10] == 'A' ? 120.0f : 900.0f, 100.0f, nullptr));
            // Its click sound (the mode marker's) on itself.
            list[size_t(panel)].scriptClass = "GameCenterMenu";
            list[size_t(panel)].audioSource = "MenuClick";
            list[size_t(panel)].audioLoop = false;
            list[size_t(panel)].audioPlayOnAwake = false;
            add(MenuLabel("Title", panel, 0.0f, 120.0f, nullptr));
            add(MenuLabel("Counter", panel, 0.0f, 80.0f, nullptr));
            add(MenuLabel("Caption", panel, 0.0f, 30.0f, nullptr));
            add(MenuLabel("FirstValue", panel, 0.0f, -10.0f, nullptr));
            add(MenuLabel("SecondValue", panel, 0.0f, -50.0f, nullptr));
            add(MenuLabel("Word", panel, 0.0f, -90.0f, nullptr));
            add(MenuButton("PlayButton", panel, 0.0f, -160.0f, true));
            // The bar of the level's earned marks between the goal lines and the ride button.
            AddMenuProgressBar(list, panel, 100.0f, -138.0f);
            // The completion mark and the three medals of the chosen mode right of the goal lines,
            // stored off: the panel shows each once it is earned.
            static const char* const kMarks[4] = {"Completed", "Medal1", "Medal2", "Medal3"};
            for (int mark = 0; mark < 4; ++mark)
                add(GameHud(kMarks[mark], panel, 270.0f + 40.0f * float(mark), 10.0f, "UIAtlasSprite"));
            // The mode tabs and the marker that slides to the chosen one; over each tab a touch
            // box whose name picks its mode (nothing drawn yet).
            add(GameHud("ModeTab1", panel, 0.0f, 160.0f, nullptr));
            add(GameHud("ModeTab2", panel, 60.0f, 160.0f, nullptr));
            add(GameHud("ModeTab3", panel, 120.0f, 160.0f, nullptr));
            add(GameHud("ModeMarker", panel, 0.0f, 160.0f, nullptr));
            static const char* const kTabButtons[3] = {"PageButton1", "PageButton2", "PageButton3"};
            for (int i = 0; i < 3; ++i)
            {
                DemoSceneNode tab = GameHud(kTabButtons[i], panel, 60.0f * float(i), 160.0f, nullptr);
                tab.physics = {.collider = DemoPhysics::kBox, .size = {50.0f, 40.0f, 0.0f}, .center = {25.0f, -20.0f, 0.0f}, .trigger = true};
                tab.moreScripts = {{"GameCenterMenuButton1"}};
                add(std::move(tab));
            }
        }
        // The first panel's box (its labels' 240 x 360 layout pixels and a margin) measures it for
        // the screen fitter, which fits the panels, the list and the anchors to the screen through
        // the HUD's camera (node 2). The fitter measures at start, before the screen root has
        // scaled the HUD: the root is stored at the scale it takes on the 640-pixel-high screen.
        list[1].scale[0] = list[1].scale[1] = list[1].scale[2] = 2.0f / 640.0f;
        for (DemoSceneNode& node : list)
            if (node.name == std::string("LevelPanelA"))
                node.physics = {.collider = DemoPhysics::kBox, .size = {360.0f, 400.0f, 1.0f}, .center = {120.0f, -20.0f, 0.0f}, .trigger = true};
        add({.name = "ScreenFitter", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "ScreenFitter"});
        return list;
    }();
    return nodes;
}
