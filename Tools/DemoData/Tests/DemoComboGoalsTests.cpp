#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DemoData/DemoComboGoals.h"
#include "DemoData/DemoLevels.h"

TEST(DemoComboGoals, TricksAndJumpsLastWhatTheirClipsAndThrowsTake)
{
    // Lazy Boy: a 0.5 s start clip at speed 1.8 and a 0.4 s end clip at 1.7; Kiss of Death at
    // 1.55 and 1.45; the one-wheel Wheelie takes no air.
    EXPECT_NEAR(0.5 / 1.8 + 0.4 / 1.7, TrickAirSeconds(21), 1e-5);
    EXPECT_NEAR(0.5 / 1.55 + 0.4 / 1.45, TrickAirSeconds(22), 1e-5);
    EXPECT_EQ(0.0f, TrickAirSeconds(9));
    EXPECT_EQ(nullptr, FindDemoGoalTrick(44));

    const LevelRiderLimits rider;
    using K = LevelSegmentKind;
    // A kicker of 2 rising 0.6 after 12 units of run-up, at top speed 12: vy = 12 sin(atan 0.3)
    // = 3.4482, down 0.6 below the lip: (3.4482 + sqrt(3.4482² + 2 · 13 · 0.6)) / 13 = 0.66856 s,
    // three quarters of it fully airborne.
    LevelRow kicker{"Level90", 1, {{K::kFlat, 12.0f, 0.0f}, {K::kKicker, 2.0f, 0.6f}, {K::kFinish, 30.0f, 0.0f}}};
    EXPECT_NEAR(0.66856 * 0.75, LongestAirSeconds(kicker, rider), 1e-4);
    // The same kicker after a short run-up (launch speed 7): vy = 2.0114, (2.0114 + 4.4324) / 13.
    kicker.segments[0].length = 4.0f;
    EXPECT_NEAR(0.49568 * 0.75, LongestAirSeconds(kicker, rider), 1e-4);
    // A drop down a step of 2: sqrt(2 · 2 / 13) = 0.55470 s; a ramp with no gap after it is no jump.
    const LevelRow step{"Level90", 1, {{K::kFlat, 12.0f, 0.0f}, {K::kRamp, 6.0f, 2.0f}, {K::kStep, 0.0f, -2.0f}, {K::kFinish, 30.0f, 0.0f}}};
    EXPECT_NEAR(0.55470 * 0.75, LongestAirSeconds(step, rider), 1e-4);
}

TEST(DemoComboGoals, EveryLevelsGoalsCanBeRiddenInItsLongestJump)
{
    const LevelRiderLimits rider;
    for (int n = 1; n <= 50; ++n)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "Level%02d", n);
        // Level01's jump keeps the rider fully airborne for 0.63 s (its ride's trace).
        float air = 0.63f;
        for (const LevelRow& row : GetGameLevelRows())
            if (row.name == name)
                air = LongestAirSeconds(row, rider);
        const auto goals = GetLevelComboGoals(n);
        for (int tier = 0; tier < 3; ++tier)
        {
            const DemoComboGoal& goal = goals[size_t(tier)];
            SCOPED_TRACE(std::string(name) + " tier " + std::to_string(tier + 1) + ": " + goal.text);
            EXPECT_FALSE(goal.text.empty());
            // One combo banked at one landing, its tricks known and ridden in one jump; a spin only
            // in a jump as long as Level01's, where a whole turn is ridden and landed.
            ASSERT_EQ(1u, goal.runs.size());
            const DemoComboRun& run = goal.runs[0];
            EXPECT_EQ(0, run.kindThreeCount + run.kindTwoCount);
            EXPECT_LE(run.spins, 1);
            if (run.spins == 1)
                EXPECT_GE(air, 0.63f);
            else
                ASSERT_FALSE(run.trickIds.empty());
            float seconds = 0.0f;
            for (int id : run.trickIds)
            {
                ASSERT_NE(nullptr, FindDemoGoalTrick(id)) << id;
                if (FindDemoGoalTrick(id)->chainMark == 2)
                {
                    EXPECT_TRUE(LevelHasOneWheelTricks(name)) << "a one-wheel trick where the level has none";
                    EXPECT_EQ(1u, run.trickIds.size());
                }
                seconds += TrickAirSeconds(id);
            }
            // The clips and a tenth of a second for the frames they wait for.
            EXPECT_LE(seconds + 0.1f, air);
        }
        EXPECT_NE(goals[0].text, goals[1].text);
    }
    // The first level asks for what its jump holds: a Lazy Boy, a spin, both at once.
    const auto first = GetLevelComboGoals(1);
    EXPECT_EQ("Lazy Boy", first[0].text);
    EXPECT_EQ("Spin", first[1].text);
    EXPECT_EQ("Lazy Boy with a spin", first[2].text);
    ASSERT_EQ(1u, first[2].runs.size());
    EXPECT_EQ(1, first[2].runs[0].spins);
    EXPECT_EQ(std::vector<int>{21}, first[2].runs[0].trickIds);
    EXPECT_TRUE(first[1].runs[0].trickIds.empty());
    EXPECT_FALSE(LevelHasOneWheelTricks("Level26"));
    EXPECT_TRUE(LevelHasOneWheelTricks("Level13"));
}
