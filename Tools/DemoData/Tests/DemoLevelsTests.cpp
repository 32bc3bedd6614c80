#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DemoData/DemoLevels.h"

namespace
{
using K = LevelSegmentKind;

LevelRow Row(std::vector<LevelSegment> segments)
{
    return {"Level90", 9, std::move(segments)};
}

// The rider's widest gap over a ramp onto ground at the lip's height, worked out as the range of a
// throw on level ground (v² sin 2θ / g), four fifths of it less half the wheelbase.
void ExpectOutline(const std::vector<std::array<float, 2>>& expected, const std::vector<std::array<float, 2>>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(expected[i][0], actual[i][0], 1e-5f) << "point " << i;
        EXPECT_NEAR(expected[i][1], actual[i][1], 1e-5f) << "point " << i;
    }
}

float LevelRange(float speed, float rise, float length)
{
    const double angle = std::atan2(double(rise), double(length));
    return float(0.8 * double(speed) * double(speed) * std::sin(2.0 * angle) / 13.0 - 0.8);
}
} // namespace

TEST(DemoLevels, RowsTheRiderCannotRideAreRefusedNamingLevelAndSegment)
{
    const LevelRiderLimits rider;
    // At top speed (22 units of run-up) over a ramp of 6 rising 1.6 the throw reaches 5.515: a gap
    // of 3.612 is the widest; at the launch speed (5 units of run-up) 0.701.
    const float topGap = LevelRange(12.0f, 1.6f, 6.0f), launchGap = LevelRange(7.0f, 1.6f, 6.0f);
    EXPECT_NEAR(3.612f, topGap, 0.01f);
    EXPECT_NEAR(0.701f, launchGap, 0.01f);
    const struct
    {
        std::vector<LevelSegment> segments;
        const char* refusal; // null: accepted
    } cases[] = {
        {{{K::kFlat, 22, 0}, {K::kRamp, 6, 1.6f}, {K::kGap, topGap - 0.05f, 0}, {K::kFinish, 30, 0}}, nullptr},
        {{{K::kFlat, 22, 0}, {K::kRamp, 6, 1.6f}, {K::kGap, topGap + 0.05f, 0}, {K::kFinish, 30, 0}}, "Level90: segment 3 (gap)"},
        {{{K::kFlat, 5, 0}, {K::kRamp, 6, 1.6f}, {K::kGap, launchGap - 0.05f, 0}, {K::kFinish, 30, 0}}, nullptr},
        {{{K::kFlat, 5, 0}, {K::kRamp, 6, 1.6f}, {K::kGap, launchGap + 0.05f, 0}, {K::kFinish, 30, 0}}, "Level90: segment 3 (gap)"},
        // A gap with nothing to jump it from; one a wheel rolls over.
        {{{K::kFlat, 22, 0}, {K::kGap, 1, 0}, {K::kFinish, 30, 0}}, "Level90: segment 2 (gap)"},
        {{{K::kFlat, 22, 0}, {K::kGap, 0.3f, 0}, {K::kFinish, 30, 0}}, nullptr},
        // Steps: a wheel of radius 0.35 climbs 0.28; drops of 2 are landed.
        {{{K::kFlat, 22, 0}, {K::kStep, 0, 0.25f}, {K::kFinish, 30, 0}}, nullptr},
        {{{K::kFlat, 22, 0}, {K::kStep, 0, 0.3f}, {K::kFinish, 30, 0}}, "Level90: segment 2 (step)"},
        {{{K::kFlat, 22, 0}, {K::kStep, 0, -2.5f}, {K::kFinish, 30, 0}}, "Level90: segment 2 (step)"},
        // A ramp of 26.6 degrees, a kicker of 45.
        {{{K::kFlat, 22, 0}, {K::kRamp, 2, 1}, {K::kFinish, 30, 0}}, "Level90: segment 2 (ramp)"},
        {{{K::kFlat, 22, 0}, {K::kKicker, 1, 1}, {K::kFinish, 30, 0}}, "Level90: segment 2 (kicker)"},
        // A kicker of 2 rising 0.8 at 12 units/s: the throw is 0.348 over the lip a unit on, so a
        // block a unit wide may stand 0.8 - 0.25 = 0.55 high.
        {{{K::kFlat, 22, 0}, {K::kKicker, 2, 0.8f}, {K::kDeadlyBlock, 1, 0.5f}, {K::kFinish, 30, 0}}, nullptr},
        {{{K::kFlat, 22, 0}, {K::kKicker, 2, 0.8f}, {K::kDeadlyBlock, 1, 0.6f}, {K::kFinish, 30, 0}}, "Level90: segment 3 (deadly block)"},
        {{{K::kFlat, 22, 0}, {K::kDeadlyBlock, 1, 0.5f}, {K::kFinish, 30, 0}}, "Level90: segment 2 (deadly block)"},
        // No finish, a finish too short for its zone, a length that is no number.
        {{{K::kFlat, 22, 0}, {K::kRamp, 6, 1.6f}, {K::kFlat, 30, 0}}, "Level90: no finish"},
        {{{K::kFlat, 22, 0}, {K::kFinish, 5, 0}}, "Level90: segment 2 (finish)"},
        {{{K::kFlat, NAN, 0}, {K::kFinish, 30, 0}}, "Level90: segment 1 (flat)"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        const bool accepted = CheckLevelRow(Row(c.segments), rider, &error);
        if (c.refusal == nullptr)
            EXPECT_TRUE(accepted) << error;
        else
        {
            EXPECT_FALSE(accepted) << c.refusal;
            EXPECT_EQ(0u, error.find(c.refusal)) << error;
        }
    }
}

TEST(DemoLevels, EveryTableLevelIsRideableAndGrowsHarderByWorld)
{
    const std::vector<LevelRow>& rows = GetGameLevelRows();
    ASSERT_EQ(49u, rows.size());
    EXPECT_EQ("Level02", rows.front().name);
    EXPECT_EQ("Level50", rows.back().name);
    float gaps[6] = {}, blocks[6] = {};
    int obstacles[6] = {};
    for (const LevelRow& row : rows)
    {
        std::string error;
        EXPECT_TRUE(CheckLevelRow(row, LevelRiderLimits(), &error)) << error;
        EXPECT_EQ(row.world, (std::stoi(row.name.substr(5)) - 1) / 10 + 1) << row.name;
        for (const LevelSegment& s : row.segments)
        {
            if (s.kind == K::kGap)
                gaps[row.world] = std::max(gaps[row.world], s.length);
            if (s.kind == K::kDeadlyBlock)
                blocks[row.world] = std::max(blocks[row.world], s.height);
            if (s.kind != K::kFlat && s.kind != K::kFinish)
                ++obstacles[row.world];
        }
    }
    // The widest gap and the most obstacles of each world grow from the first world to the last.
    EXPECT_LT(gaps[1], gaps[5]);
    EXPECT_LT(obstacles[1], obstacles[5]);
    EXPECT_LT(blocks[1], blocks[5]);
}

TEST(DemoLevels, ARowBecomesClosedGroundPiecesPlatformsAndTheFinish)
{
    // Ramp, gap and landing: the ground from the start 10 units back, up the ramp to its lip at
    // (18, 1.6); beyond the gap the landing at the lip's height runs on through the finish.
    LevelShape shape = ShapeOfLevelRow(Row({{K::kFlat, 22, 0}, {K::kRamp, 6, 1.6f}, {K::kGap, 3, 0}, {K::kFlat, 10, 0}, {K::kFinish, 30, 0}}));
    using Outline = std::vector<std::array<float, 2>>;
    ASSERT_EQ(2u, shape.ground.size());
    ExpectOutline(Outline{{-10, 0}, {12, 0}, {18, 1.6f}, {18, -1}, {-10, -1}}, shape.ground[0].outline);
    ExpectOutline(Outline{{21, 1.6f}, {61, 1.6f}, {61, 0.6f}, {21, 0.6f}}, shape.ground[1].outline);
    EXPECT_EQ(13u, shape.ground[1].layer);
    EXPECT_FLOAT_EQ(35.0f, shape.finishX);
    EXPECT_FLOAT_EQ(3.6f, shape.finishY);

    // A platform flush with the ground, then slow ground (layer 18) between two pieces.
    shape = ShapeOfLevelRow(Row({{K::kFlat, 20, 0}, {K::kPlatform, 6, 0}, {K::kSlowGround, 8, 0}, {K::kFinish, 30, 0}}));
    ASSERT_EQ(3u, shape.ground.size());
    ExpectOutline(Outline{{-10, 0}, {10, 0}, {10, -0.4f}, {16, -0.4f}, {16, 0}, {16, -1.4f}, {-10, -1.4f}}, shape.ground[0].outline);
    ExpectOutline(Outline{{16, 0}, {24, 0}, {24, -1}, {16, -1}}, shape.ground[1].outline);
    EXPECT_EQ(18u, shape.ground[1].layer);
    EXPECT_EQ(13u, shape.ground[2].layer);
    ASSERT_EQ(1u, shape.platforms.size());
    EXPECT_FLOAT_EQ(13.0f, shape.platforms[0].x);
    EXPECT_FLOAT_EQ(-0.2f, shape.platforms[0].y);
    EXPECT_EQ(9u, shape.platforms[0].layer);
    EXPECT_FLOAT_EQ(20.0f, shape.slowZoneX);
    EXPECT_FLOAT_EQ(28.0f, shape.finishX);
}
