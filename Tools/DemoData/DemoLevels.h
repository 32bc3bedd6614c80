#pragma once
#include <array>
#include <string>
#include <vector>

// The game's levels as tables: a row of segments per level that the data builder turns into the
// ground outlines, platforms, deadly blocks, finish zone and props of the level's scene. A rule
// check refuses a row the rider cannot ride: slopes too steep, gaps wider than its jump, steps
// higher than a wheel climbs, deadly blocks its jump does not clear, no finish.

enum class LevelSegmentKind
{
    kFlat,        // flat ground (layer 13), length long
    kRamp,        // ground rising by height over its length; the ground stays up
    kKicker,      // a short ramp rising by height, dropping straight back at its end
    kGap,         // no ground for its length, after which the ground goes on at the same height
    kStep,        // a straight step of height (negative: down), no length
    kPlatform,    // a platform slab (layer 9) on the ground, length long
    kSlowGround,  // slow ground (layer 18), length long
    kDeadlyBlock, // a deadly block (layer 13) standing on the ground, length wide and height high
    kFinish,      // flat ground holding the finish zone, then the run-out
};

struct LevelSegment
{
    LevelSegmentKind kind;
    float length;
    float height;
};

struct LevelRow
{
    std::string name;  // the scene's name, "Level02"
    int world;         // 1..5
    std::vector<LevelSegment> segments;
};

// The rider as the rules see it: its speed after a short run-up from the start or a landing,
// its top speed after a long one, the run-up that takes it to its top speed, the levels'
// gravity, its wheelbase and wheel radius.
struct LevelRiderLimits
{
    float launchSpeed = 7.0f;
    float topSpeed = 12.0f;
    float topSpeedRunUp = 10.0f;
    float gravity = 13.0f;
    float wheelbase = 1.6f;
    float wheelRadius = 0.35f;
    float maxRampDegrees = 20.0f;
    float maxKickerDegrees = 35.0f;
    float maxStepDown = 2.0f;
};

// True when the rider can ride the row; otherwise false with the reason naming the level and the
// segment (counted from 1) in error.
bool CheckLevelRow(const LevelRow& row, const LevelRiderLimits& rider, std::string* error);

// Levels Level02..Level50, ten to a world, made from fixed random numbers: their run-ups, gaps,
// heights and obstacle counts grow by world. The same rows on every call.
const std::vector<LevelRow>& GetGameLevelRows();

// What the row turns into, in level coordinates (the start at x 0 on ground at y 0).
struct LevelGroundPiece
{
    std::vector<std::array<float, 2>> outline; // clockwise, the ground's top first
    unsigned layer;
};
struct LevelBox
{
    float x, y, width, height; // centre and size
    unsigned layer;
};
struct LevelShape
{
    std::vector<LevelGroundPiece> ground;
    std::vector<LevelBox> platforms;
    std::vector<LevelBox> deadlyBlocks;
    float finishX = 0.0f;
    float finishY = 0.0f;
    float slowZoneX = 0.0f; // the middle of the first slow ground (0 for none)
};
LevelShape ShapeOfLevelRow(const LevelRow& row);
