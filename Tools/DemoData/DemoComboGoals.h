#pragma once
#include <array>
#include <string>
#include <vector>

struct LevelRow;
struct LevelRiderLimits;

// The combination goals of the game's fifty levels: at each of the three tiers, the chain of
// combos a run must bank at one landing (the run records of the game's scoring: flips counted by
// kind, spins counted, the named tricks by id in the order performed) and the goal's description.
// Every goal fits the level: an airborne trick only where the level's longest jump keeps the
// rider in the air for the whole trick, a one-wheel trick only where the level has them.

// One combo of a goal: flips of the two kinds, spins and the named tricks' ids.
struct DemoComboRun
{
    int kindThreeCount = 0;
    int kindTwoCount = 0;
    int spins = 0;
    std::vector<int> trickIds;
};

struct DemoComboGoal
{
    std::string text;
    std::vector<DemoComboRun> runs;
};

// A named trick of the game's trick table as a goal stores it: the fields of its trick record.
struct DemoGoalTrick
{
    int id;
    const char* name;
    const char* clipBase;
    bool flagA;
    bool linked;
    int points;
    float startSpeed, endSpeed, loopSpeed;
    int chainMark;
};

// The trick table rows goals may name, the level catalogue's goal tricks (null for any other id).
const DemoGoalTrick* FindDemoGoalTrick(int id);

// The seconds an airborne trick keeps the rider busy: its start clip and its end clip at their
// playing speeds (the figure's start clips last 0.5 s, the end clips 0.4 s), released at once.
// 0 for the one-wheel tricks, which are ridden on the ground.
float TrickAirSeconds(int id);

// The longest time the rider is in the air in the row's level by the rule check's rider (a jump
// from a ramp or kicker, a drop down a step), times the share of it the rider's sensors report as
// fully airborne (Level01's jump: 0.63 s of 0.8 s).
float LongestAirSeconds(const LevelRow& row, const LevelRiderLimits& rider);

// Whether a jump of that many fully airborne seconds holds a spin: one as long as Level01's,
// where the rider spins a whole turn and lands it.
bool LevelJumpHoldsASpin(float airSeconds);

// The levels whose riders do no one-wheel tricks (the trick sequencer's list).
bool LevelHasOneWheelTricks(const std::string& sceneName);

// The three tiers' goals of level 1 to 50 (Level01 is the hand-made first level).
std::array<DemoComboGoal, 3> GetLevelComboGoals(int levelNumber);
