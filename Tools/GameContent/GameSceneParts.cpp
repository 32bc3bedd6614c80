// The parts every scene family of the game uses: its HUD and controls cameras, unit boxes,
// toolkit widgets and buttons, kept names and the store with the catalogue's records.
#include "GameContent/GameSceneParts.h"
#include "Camera/Camera.h"
#include "DemoData/DemoComboGoals.h"
#include "DemoData/DemoGameCatalogue.h"
#include "DemoData/DemoLevels.h"
#include <deque>

// The HUD's camera sees only the HUD's layer, the touch controls' camera only the controls'.
const DemoCamera kGameHudCamera = {kCameraClearDepth, true, 1.0f, 2.0f, 1u << kGameHudLayer, {0.5f, 0.5f, 0.5f, 1.0f}, -10.0f, 10.0f};
const DemoCamera kGameControlsCamera = {kCameraClearNothing, true, 3.2f, 1.0f, 1u << kGameTouchControlsLayer};

// A box of the unit mesh and collider (the scale sizes both), on a layer.
DemoSceneNode GameBox(const char* name, int parent, float x, float y, float sx, float sy, unsigned layer)
{
    return {.name = name, .parent = parent, .position = {x, y, 0.0f}, .scriptClass = nullptr,
            .physics = {false, DemoPhysics::kBox, {1.0f, 1.0f, 1.0f}}, .mesh = "Box", .layer = layer, .material = "Wheel",
            .scale = {sx, sy, 3.0f}};
}

// A name that lives as long as the node tables and stored fields do.
const char* KeptName(const std::string& name)
{
    static std::deque<std::string> names;
    names.push_back(name);
    return names.back().c_str();
}

namespace
{
// A list of run records as a level record stores its combination goal: each combo's tricks (the
// fields of their trick records), flip counts of the two kinds, spins and its content flag.
void AddComboGoalFields(std::vector<DemoScriptField>& fields, const DemoComboGoal& goal)
{
    using F = DemoScriptField;
    fields.push_back(F::Int(int(goal.runs.size())));
    for (const DemoComboRun& run : goal.runs)
    {
        fields.push_back(F::Int(int(run.trickIds.size())));
        for (int id : run.trickIds)
        {
            const DemoGoalTrick& t = *FindDemoGoalTrick(id);
            for (const F& f : {F::Int(t.id), F::String(t.name), F::String(t.clipBase), F::Bool(t.flagA), F::Bool(t.linked),
                               F::Int(t.points), F(t.startSpeed), F(t.endSpeed), F(t.loopSpeed), F::Int(t.chainMark)})
                fields.push_back(f);
        }
        for (const F& f : {F::Int(run.kindThreeCount), F::Int(run.kindTwoCount), F::Int(run.spins), F::Bool(true)})
            fields.push_back(f);
    }
}
} // namespace

// The store: no scene to return to; the catalogue's 50 records (the title, scene, list value,
// world and stars of DemoGameCatalogue, the combination goals' texts and run lists of
// DemoComboGoals, the thresholds of the two measured goals — best combo, run score — at tiers 1
// to 3); the rider option off; the three collider gates open.
std::vector<DemoScriptField> StoreFields()
{
    using F = DemoScriptField;
    std::vector<F> fields = {F::String(""), F::Int(kGameLevelCount)};
    for (int i = 0; i < kGameLevelCount; ++i)
    {
        const int level = i + 1;
        const auto goals = GetLevelComboGoals(level);
        fields.push_back(F::String(GameLevelTitle(level)));
        fields.push_back(F::String(KeptName(GameLevelScene(level))));
        fields.push_back(F::Int(3));
        for (const DemoComboGoal& goal : goals)
            fields.push_back(F::String(KeptName(goal.text)));
        for (const DemoComboGoal& goal : goals)
            AddComboGoalFields(fields, goal);
        for (const F& f : {F::Int(GameLevelListValue(level)), F::Int(GameLevelWorld(level)), F::Int(3), F::Int(1500), F::Int(4000),
                           F::Int(8000), F::Int(3), F::Int(3000), F::Int(8000), F::Int(15000), F::Int(GameLevelStars(level))})
            fields.push_back(f);
    }
    // A bool array: its count, then one byte per element padded to four (three true bytes).
    fields.push_back(F::Bool(false));
    fields.push_back(F::Int(3));
    fields.push_back(F::Int(0x00010101));
    return fields;
}

// A HUD object under the HUD's panel: its script (null for none) of the widget toolkit.
DemoSceneNode GameHud(const char* name, int parent, float x, float y, const char* toolkitClass, std::vector<DemoScriptField> fields)
{
    return {.name = name, .parent = parent, .position = {x, y, 0.0f}, .scriptClass = toolkitClass, .scriptFields = std::move(fields),
            .layer = kGameHudLayer, .scriptAssembly = toolkitClass ? kDemoToolkitAssembly : nullptr};
}

// The stored fields of a game HUD label, 24 pixels high, in the built-in font.
std::vector<DemoScriptField> GameLabelFields(const char* text, int width, int height)
{
    return HudLabelFields(text, width, height, 24, DemoScriptField::BuiltinFont());
}

// A two-state button drawn by toolkit sprites (the game's TouchControlVariantH): as a plain one
// touched on its own box, with the sprites of nodes `up` and `down` as its two looks.
std::vector<DemoScriptField> ToolkitButtonFields(const char* name, int self, int up, int down)
{
    std::vector<DemoScriptField> fields = TouchButtonFields(name, self);
    const size_t upField = fields.size() - 6;
    fields[upField] = DemoScriptField::GameObjectOf(up);
    fields[upField + 1] = DemoScriptField::GameObjectOf(down);
    return fields;
}

// A square sprite of the on-screen controls' layer from `atlas`, `size` pixels, switched on or
// off as stored.
DemoSceneNode ControlSprite(const char* name, int parent, float x, float y, int atlas, const char* look, int size, int depth, bool enabled)
{
    return {.name = name, .parent = parent, .position = {x, y, 0.0f}, .scriptClass = "UIAtlasSprite",
            .scriptFields = HudSpriteFields(atlas, look, size, size, depth, 0, 1.0f), .layer = kGameTouchControlsLayer,
            .scriptEnabled = enabled, .scriptAssembly = kDemoToolkitAssembly};
}

int NodeNamed(const std::vector<DemoSceneNode>& list, const char* name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == std::string(name))
            return int(i);
    return -1;
}
