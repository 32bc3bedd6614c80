// The parts every scene family of the game uses: its HUD objects, kept names, content numbers and
// lists and the store's catalogue records.
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoComboGoals.h"
#include "DemoData/DemoGameCatalogue.h"
#include "DemoData/DemoLevels.h"
#include <deque>

// A name that lives as long as the node tables and stored fields do.
const char* KeptName(const std::string& name)
{
    static std::deque<std::string> names;
    names.push_back(name);
    return names.back().c_str();
}

namespace
{
ContentNode ContentInt(int value)
{
    return ContentText(std::to_string(value));
}

ContentNode ContentBool(bool value)
{
    return ContentText(value ? "true" : "false");
}

// A combination goal's run records (RunRecord by field name): each combo's tricks (TrickRecord,
// the trick table's row of each id), flip counts of the two kinds, spins and its content flag.
ContentNode ComboGoalRuns(const DemoComboGoal& goal)
{
    std::vector<ContentNode> runs;
    for (const DemoComboRun& run : goal.runs)
    {
        std::vector<ContentNode> tricks;
        for (int id : run.trickIds)
        {
            const DemoGoalTrick* t = FindDemoGoalTrick(id);
            if (t == nullptr)
            {
                tricks.push_back(ContentMapping({{"id", ContentInt(id)}}));
                continue;
            }
            tricks.push_back(ContentMapping({{"id", ContentInt(t->id)},
                                             {"name", ContentText(t->name)},
                                             {"clipBase", ContentText(t->clipBase)},
                                             {"flagA", ContentBool(t->flagA)},
                                             {"linked", ContentBool(t->linked)},
                                             {"points", ContentInt(t->points)},
                                             {"startSpeed", ContentFloat(t->startSpeed)},
                                             {"endSpeed", ContentFloat(t->endSpeed)},
                                             {"loopSpeed", ContentFloat(t->loopSpeed)},
                                             {"chainMark", ContentInt(t->chainMark)}}));
        }
        runs.push_back(ContentMapping({{"tricks", ContentList(std::move(tricks))},
                                       {"kindThreeCount", ContentInt(run.kindThreeCount)},
                                       {"kindTwoCount", ContentInt(run.kindTwoCount)},
                                       {"spins", ContentInt(run.spins)},
                                       {"hasContent", ContentBool(true)}}));
    }
    return ContentList(std::move(runs));
}
} // namespace

// The store's catalogue: the 50 level records (LevelRecord by field name) with the title, scene,
// list value, world and stars of DemoGameCatalogue (the titles and the thresholds of the two
// measured goals at tiers 1 to 3, best combo and run score, its catalogue file's), and the
// combination goals' texts and run lists of DemoComboGoals.
ContentNode GameStoreRecords()
{
    std::vector<ContentNode> records;
    const std::array<int, 3>& combo = GameBestComboGoals();
    const std::array<int, 3>& score = GameRunScoreGoals();
    for (int level = 1; level <= kGameLevelCount; ++level)
    {
        const auto goals = GetLevelComboGoals(level);
        records.push_back(ContentMapping({{"title", ContentText(GameLevelTitle(level))},
                                          {"sceneName", ContentText(GameLevelScene(level))},
                                          {"comboGoalText", ContentList({ContentText(goals[0].text), ContentText(goals[1].text),
                                                                         ContentText(goals[2].text)})},
                                          {"comboGoals1", ComboGoalRuns(goals[0])},
                                          {"comboGoals2", ComboGoalRuns(goals[1])},
                                          {"comboGoals3", ComboGoalRuns(goals[2])},
                                          {"listValue", ContentInt(GameLevelListValue(level))},
                                          {"world", ContentInt(GameLevelWorld(level))},
                                          {"firstGoal", ContentList({ContentInt(combo[0]), ContentInt(combo[1]), ContentInt(combo[2])})},
                                          {"secondGoal", ContentList({ContentInt(score[0]), ContentInt(score[1]), ContentInt(score[2])})},
                                          {"stars", ContentInt(GameLevelStars(level))}}));
    }
    return ContentList(std::move(records));
}

// A HUD object under the HUD's panel: its script (null for none) of the widget toolkit, whose
// fields are the scene's content files'.
DemoSceneNode GameHud(const char* name, int parent, float x, float y, const char* toolkitClass)
{
    return {.name = name, .parent = parent, .position = {x, y, 0.0f}, .scriptClass = toolkitClass,
            .layer = kGameHudLayer, .scriptAssembly = toolkitClass ? kDemoToolkitAssembly : nullptr};
}

int NodeNamed(const std::vector<DemoSceneNode>& list, const char* name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == std::string(name))
            return int(i);
    return -1;
}
