#include "DemoData/DemoComboGoals.h"
#include "DemoData/DemoGameCatalogue.h"
#include "DemoData/DemoLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace
{
constexpr int kWheelie = 9, kStoppie = 10;
constexpr float kStartClipSeconds = 0.5f, kEndClipSeconds = 0.4f;
// The share of the rule check's flight the rider's sensors report as fully airborne; the time a
// trick needs besides its clips (at 30 frames a second it starts the frame after the take-off,
// and each clip's wait and the release end on whole frames: a Lazy Boy fits Level01's 0.63 s, a
// Superman does not); Level01's jump, which holds a spin and a Lazy Boy with a spin.
constexpr float kAirborneShare = 0.75f, kLandingMargin = 0.1f, kLevelOneAirSeconds = 0.63f;
const char* const kNoOneWheelLevels[] = {"Level24", "Level26", "Level39", "Level44"};

const char* TrickName(int id)
{
    const DemoGoalTrick* trick = FindDemoGoalTrick(id);
    return trick ? trick->name : "";
}

DemoComboGoal OneTrick(int id)
{
    return {TrickName(id), {{0, 0, 0, {id}}}};
}

DemoComboGoal Spin()
{
    return {"Spin", {{0, 0, 1, {}}}};
}

DemoComboGoal WithASpin(int id)
{
    return {std::string(TrickName(id)) + " with a spin", {{0, 0, 1, {id}}}};
}

DemoComboGoal TwoTricks(int first, int second)
{
    return {std::string(TrickName(first)) + " and a " + TrickName(second) + " in one jump", {{0, 0, 0, {first, second}}}};
}
} // namespace

const DemoGoalTrick* FindDemoGoalTrick(int id)
{
    for (const DemoGoalTrick& trick : GameGoalTricks())
        if (trick.id == id)
            return &trick;
    return nullptr;
}

float TrickAirSeconds(int id)
{
    const DemoGoalTrick* trick = FindDemoGoalTrick(id);
    if (!trick || trick->chainMark == 2)
        return 0.0f;
    return kStartClipSeconds / trick->startSpeed + kEndClipSeconds / trick->endSpeed;
}

float LongestAirSeconds(const LevelRow& row, const LevelRiderLimits& rider)
{
    float longest = 0.0f, runUp = 0.0f;
    const float g = rider.gravity;
    for (size_t i = 0; i < row.segments.size(); ++i)
    {
        const LevelSegment& s = row.segments[i];
        const float speed = runUp >= rider.topSpeedRunUp ? rider.topSpeed : rider.launchSpeed;
        float air = 0.0f;
        switch (s.kind)
        {
        case LevelSegmentKind::kKicker:
        {
            // Up the kicker and down to the ground its lip drops back to.
            const float vy = speed * std::sin(std::atan2(s.height, s.length));
            air = (vy + std::sqrt(vy * vy + 2.0f * g * s.height)) / g;
            break;
        }
        case LevelSegmentKind::kRamp:
        {
            // Over the gap after it, onto ground at the lip's height.
            const bool gapAfter = i + 1 < row.segments.size() && row.segments[i + 1].kind == LevelSegmentKind::kGap;
            const float vy = speed * std::sin(std::atan2(s.height, s.length));
            air = gapAfter ? 2.0f * vy / g : 0.0f;
            break;
        }
        case LevelSegmentKind::kStep:
            air = s.height < 0.0f ? std::sqrt(-2.0f * s.height / g) : 0.0f;
            break;
        default:
            break;
        }
        longest = std::max(longest, air);
        const bool runsOn = s.kind == LevelSegmentKind::kFlat || s.kind == LevelSegmentKind::kPlatform ||
                            s.kind == LevelSegmentKind::kFinish;
        runUp = air > 0.0f || !runsOn ? 0.0f : runUp + s.length;
    }
    return longest * kAirborneShare;
}

bool LevelHasOneWheelTricks(const std::string& sceneName)
{
    return std::find(std::begin(kNoOneWheelLevels), std::end(kNoOneWheelLevels), sceneName) == std::end(kNoOneWheelLevels);
}

bool LevelJumpHoldsASpin(float airSeconds)
{
    return airSeconds >= kLevelOneAirSeconds;
}

std::array<DemoComboGoal, 3> GetLevelComboGoals(int levelNumber)
{
    // Level01's jump over the deadly block keeps the rider fully airborne for 0.63 s: a Lazy Boy
    // (0.51 s and the frames its clips wait for), a spin preloaded on the ramp, or both at once fit
    // it (tricks.input rides all three); a Superman (0.56 s) lands while it still plays.
    if (levelNumber == 1)
        return {OneTrick(21), Spin(), WithASpin(21)};
    char name[16];
    std::snprintf(name, sizeof(name), "Level%02d", levelNumber);
    const LevelRiderLimits rider;
    float air = 0.0f;
    for (const LevelRow& row : GetGameLevelRows())
        if (row.name == name)
            air = LongestAirSeconds(row, rider);
    // The airborne tricks that fit the level's longest jump, the quickest first.
    std::vector<int> fitting;
    for (const DemoGoalTrick& trick : GameGoalTricks())
        if (trick.chainMark != 2 && TrickAirSeconds(trick.id) + kLandingMargin <= air)
            fitting.push_back(trick.id);
    std::stable_sort(fitting.begin(), fitting.end(), [](int a, int b) { return TrickAirSeconds(a) < TrickAirSeconds(b); });
    const bool oneWheel = LevelHasOneWheelTricks(name), spin = LevelJumpHoldsASpin(air);
    // Tier 1: a wheelie where the level has one-wheel tricks, else its quickest airborne trick.
    // Tier 2: a spin where the jump holds one, else an airborne trick (a different one from
    // level to level), else a stoppie. Tier 3: a trick that fits (from level to level) with a
    // spin where the jump holds one, else two tricks in one jump where it holds both, else the
    // slowest trick that fits, else a stoppie. A level without one-wheel tricks has a jump that
    // holds a trick and a spin (the goals' test checks it).
    if (fitting.empty())
        return {OneTrick(kWheelie), OneTrick(kStoppie), OneTrick(kStoppie)};
    std::array<DemoComboGoal, 3> goals;
    goals[0] = oneWheel ? OneTrick(kWheelie) : OneTrick(fitting[0]);
    const size_t second = oneWheel || fitting.size() == 1 ? size_t(levelNumber) % fitting.size()
                                                           : 1 + size_t(levelNumber) % (fitting.size() - 1);
    goals[1] = spin ? Spin() : OneTrick(fitting[second]);
    const int a = fitting[0], b = fitting.size() > 1 ? fitting[1] : fitting[0];
    if (spin)
        goals[2] = WithASpin(fitting[size_t(levelNumber) % fitting.size()]);
    else if (fitting.size() > 1 && TrickAirSeconds(a) + TrickAirSeconds(b) + kLandingMargin <= air)
        goals[2] = TwoTricks(b, a);
    else if (fitting.back() != fitting[second])
        goals[2] = OneTrick(fitting.back());
    else
        goals[2] = oneWheel ? OneTrick(kStoppie) : OneTrick(fitting[0]);
    return goals;
}
