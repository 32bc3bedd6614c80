/*
 * Makes the game's level rows, checks that a rider can get through a row, and turns a row into
 * ground outlines and boxes. The generator sizes its gaps and blocks with the same jump functions
 * the checker uses, so both follow one model of the throw. Checker and shape builder each walk a
 * row from left to right and carry the ground's height along. They have to agree on how each
 * segment kind moves that height, or a row that passes would be laid out differently from what was
 * checked.
 */
#include "DemoLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
constexpr float kPi = 3.14159265f;
// The share of the rider's computed jump a gap may take, and the clearance its wheels keep over a
// deadly block: the rider loses speed to drag and lean in the air that the plain throw leaves out.
constexpr float kJumpShare = 0.8f;
constexpr float kBlockClearance = 0.25f;

const char* KindName(LevelSegmentKind kind)
{
    switch (kind)
    {
    case LevelSegmentKind::kFlat: return "flat";
    case LevelSegmentKind::kRamp: return "ramp";
    case LevelSegmentKind::kKicker: return "kicker";
    case LevelSegmentKind::kGap: return "gap";
    case LevelSegmentKind::kStep: return "step";
    case LevelSegmentKind::kPlatform: return "platform";
    case LevelSegmentKind::kSlowGround: return "slow ground";
    case LevelSegmentKind::kDeadlyBlock: return "deadly block";
    case LevelSegmentKind::kFinish: return "finish";
    }
    return "unknown";
}

// Where a jump starts: its speed, angle and the lip's height.
struct Launch
{
    // Stays false until a ramp or kicker fills the launch in; gaps and deadly blocks test it
    // before using the other fields.
    bool valid = false;
    float speed = 0.0f;
    float radians = 0.0f;
    float lipY = 0.0f;
};

// How far a throw from the lip lands on ground dropHeight below it (negative: above it).
float JumpReach(const Launch& launch, float dropHeight, float gravity)
{
    // Solves the throw for the later moment it is dropHeight below the lip. A ramp 6 long rising 1
    // at speed 12 gives vx 11.84 and vy 1.97, so on level ground it reaches about 3.59 units.
    const float vx = launch.speed * std::cos(launch.radians), vy = launch.speed * std::sin(launch.radians);
    const float root = vy * vy + 2.0f * gravity * dropHeight;
    // The throw never gets as high as that ground, and the square root would have no real value.
    // Reach 0 makes WidestGap negative, which refuses every gap.
    if (root < 0.0f)
        return 0.0f;
    return vx * (vy + std::sqrt(root)) / gravity;
}

// The throw's height over the lip at a distance along the ground.
float JumpHeight(const Launch& launch, float distance, float gravity)
{
    const float vx = launch.speed * std::cos(launch.radians);
    const float t = distance / vx;
    return launch.speed * std::sin(launch.radians) * t - 0.5f * gravity * t * t;
}

// Returns false in every case, so a failed rule can be reported and returned in one statement. The
// index counts from 0 and must name an existing segment; the message counts from 1. A null error
// just drops the text.
bool Refuse(const LevelRow& row, size_t index, const char* what, std::string* error)
{
    if (error)
    {
        char text[256];
        std::snprintf(text, sizeof(text), "%s: segment %d (%s): %s", row.name.c_str(), int(index) + 1,
                      KindName(row.segments[index].kind), what);
        *error = text;
    }
    return false;
}

// The widest gap the launch clears onto ground at landingY.
float WidestGap(const Launch& launch, float landingY, const LevelRiderLimits& rider)
{
    // With the 3.59 reach of a 6 long ramp rising 1, this is 0.8 * 3.59 - 0.8, about 2.07 units.
    return kJumpShare * JumpReach(launch, launch.lipY - landingY, rider.gravity) - 0.5f * rider.wheelbase;
}

// The highest deadly block of that width standing on ground at groundY right after the lip that
// the launch clears.
float HighestBlock(const Launch& launch, float width, float groundY, const LevelRiderLimits& rider)
{
    // The throw is an arch, so over the block it is lowest at one of the two ends, and testing
    // those is enough. For a kicker 2 long rising 0.6 at speed 12 and a block 0.8 wide, the ends
    // are 0 and 0.21 over the lip, so the limit is 0.6 + 0 - 0.25 = 0.35.
    const float lowest = std::min(JumpHeight(launch, 0.0f, rider.gravity), JumpHeight(launch, width, rider.gravity));
    return launch.lipY - groundY + lowest - kBlockClearance;
}
} // namespace

// Walks the row once, carrying the ground height y, the run-up since the last slowdown and the
// launch left by the segment just before. It stops at the first broken rule; an empty row fails
// for want of a finish.
bool CheckLevelRow(const LevelRow& row, const LevelRiderLimits& rider, std::string* error)
{
    float y = 0.0f;
    float runUp = 0.0f;
    bool finish = false;
    Launch launch;
    char what[200];
    for (size_t i = 0; i < row.segments.size(); ++i)
    {
        const LevelSegment& s = row.segments[i];
        // This has to come first: comparisons with a NaN are false, so the later rules would let
        // one through.
        if (!std::isfinite(s.length) || !std::isfinite(s.height) || s.length < 0.0f || s.length > 1000.0f || std::fabs(s.height) > 100.0f)
            return Refuse(row, i, "its length or height is out of range", error);
        // Uses the ground before this segment only; a ramp's own length counts towards the next
        // one. After 22 flat units the speed is 12, after 5 it is 7.
        const float speed = runUp >= rider.topSpeedRunUp ? rider.topSpeed : rider.launchSpeed;
        // Starts out invalid for each segment and replaces launch at the loop's end, so a launch
        // serves only the very next segment. A flat between a ramp and a gap therefore leaves the
        // gap without a jump.
        Launch next;
        switch (s.kind)
        {
        case LevelSegmentKind::kFlat:
        case LevelSegmentKind::kPlatform:
            if (s.length <= 0.0f)
                return Refuse(row, i, "it has no length", error);
            runUp += s.length;
            break;
        case LevelSegmentKind::kFinish:
            if (s.length < 8.0f)
                return Refuse(row, i, "the finish zone needs 8 units of ground", error);
            finish = true;
            runUp += s.length;
            break;
        case LevelSegmentKind::kRamp:
        case LevelSegmentKind::kKicker:
        {
            const bool kicker = s.kind == LevelSegmentKind::kKicker;
            // The absolute height holds downhill ramps to the same limit as uphill ones.
            const float degrees = std::atan2(std::fabs(s.height), s.length) * 180.0f / kPi;
            const float steepest = kicker ? rider.maxKickerDegrees : rider.maxRampDegrees;
            if (s.length <= 0.0f || (kicker && s.height <= 0.0f))
                return Refuse(row, i, "it has no length or rise", error);
            if (degrees > steepest)
            {
                std::snprintf(what, sizeof(what), "%.1f degrees is steeper than the rider climbs (%.0f)", degrees, steepest);
                return Refuse(row, i, what, error);
            }
            // The lip's height is taken before y moves. A level or falling ramp leaves no launch.
            if (s.height > 0.0f)
                next = {true, speed, degrees * kPi / 180.0f, y + s.height};
            // A kicker drops back at its end, so y stays and the jump lands below the lip; after a
            // ramp, y equals the lip's height.
            if (!kicker)
                y += s.height;
            runUp += s.length;
            break;
        }
        case LevelSegmentKind::kGap:
            // Without a launch, a gap of up to one wheel radius (0.35) still passes.
            if (!launch.valid)
            {
                if (s.length > rider.wheelRadius)
                    return Refuse(row, i, "no ramp or kicker before it to jump it from", error);
            }
            else if (s.length > WidestGap(launch, y, rider))
            {
                std::snprintf(what, sizeof(what), "%.2f units is wider than the rider's jump (%.2f at %.1f units/s)", s.length,
                              WidestGap(launch, y, rider), launch.speed);
                return Refuse(row, i, what, error);
            }
            // A landing costs the speed: the next launch is at 7 again unless 10 units of run-up
            // come first.
            runUp = 0.0f;
            break;
        case LevelSegmentKind::kStep:
            // With a wheel radius of 0.35 the highest step up is 0.28. Steps leave the run-up as
            // it was.
            if (s.height > 0.8f * rider.wheelRadius)
            {
                std::snprintf(what, sizeof(what), "%.2f units is higher than a wheel climbs (%.2f)", s.height, 0.8f * rider.wheelRadius);
                return Refuse(row, i, what, error);
            }
            if (s.height < -rider.maxStepDown)
            {
                std::snprintf(what, sizeof(what), "a drop of %.2f units is deeper than the rider lands (%.2f)", -s.height, rider.maxStepDown);
                return Refuse(row, i, what, error);
            }
            y += s.height;
            break;
        case LevelSegmentKind::kSlowGround:
            if (s.length <= 0.0f)
                return Refuse(row, i, "it has no length", error);
            runUp = 0.0f;
            break;
        case LevelSegmentKind::kDeadlyBlock:
            if (!launch.valid)
                return Refuse(row, i, "no ramp or kicker before it to jump it from", error);
            if (s.length <= 0.0f || s.height <= 0.0f || s.height > HighestBlock(launch, s.length, y, rider))
            {
                std::snprintf(what, sizeof(what), "%.2f high and %.2f wide, the jump clears %.2f", s.height, s.length,
                              HighestBlock(launch, s.length, y, rider));
                return Refuse(row, i, what, error);
            }
            if (i + 1 < row.segments.size() && row.segments[i + 1].kind == LevelSegmentKind::kGap)
                return Refuse(row, i, "a gap right behind it leaves no ground to land on", error);
            runUp = 0.0f;
            break;
        }
        launch = next;
    }
    if (!finish)
    {
        if (error)
            *error = row.name + ": no finish";
        return false;
    }
    return true;
}

namespace
{
// A fixed sequence of numbers in [0, 1) for one level.
class LevelRandom
{
public:
    // The multiplication spreads neighbouring level numbers over distant starting states; unsigned
    // overflow simply wraps.
    explicit LevelRandom(uint32_t seed) : m_State(seed * 2654435761u + 12345u) {}
    float Next()
    {
        m_State = m_State * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result stays below 1 and int(Next() *
        // 2.0f) is only 0 or 1.
        return float(m_State >> 8) / float(1u << 24);
    }

private:
    uint32_t m_State;
};

// The order of the draws is part of the level: one for the obstacle count, then three per obstacle
// (size, kind, run-up). An extra or moved draw changes everything after it in all the rows.
LevelRow MakeLevelRow(int number)
{
    const LevelRiderLimits rider;
    // Levels 2 to 10 are world 1, level 11 starts world 2 and level 50 is in world 5.
    const int world = (number - 1) / 10 + 1;
    LevelRandom random{uint32_t(number)};
    char name[16];
    std::snprintf(name, sizeof(name), "Level%02d", number);
    LevelRow row{name, world, {}};
    auto add = [&row](LevelSegmentKind kind, float length, float height) { row.segments.push_back({kind, length, height}); };
    // The start: ten units behind the rider, a run-up before it.
    add(LevelSegmentKind::kFlat, 10.0f + rider.topSpeedRunUp + 2.0f, 0.0f);
    // Three or four obstacles in world 1, up to seven or eight in world 5.
    const int obstacles = 2 + world + int(random.Next() * 2.0f);
    // How much of what the rider manages each world asks.
    const float share = 0.35f + 0.1f * float(world);
    // The share runs from 0.45 in world 1 to 0.85 in world 5. Each obstacle ends at the height it
    // began at, so the ones below can reckon from ground 0.
    for (int i = 0; i < obstacles; ++i)
    {
        const float r = random.Next();
        switch (int(random.Next() * 5.0f))
        {
        case 0:
        {
            // A ramp over a gap onto ground at the lip's height, then down again.
            const float rise = 0.6f + 0.2f * float(world) * r;
            add(LevelSegmentKind::kRamp, 6.0f, rise);
            // The same launch CheckLevelRow works out: the flat before is at least 12 long, which
            // gives top speed. A share below 1 then keeps the gap inside its limit.
            const Launch launch = {true, rider.topSpeed, std::atan2(rise, 6.0f), rise};
            add(LevelSegmentKind::kGap, share * WidestGap(launch, rise, rider), 0.0f);
            add(LevelSegmentKind::kFlat, 6.0f, 0.0f);
            // The rise stays below 1.6, so this drop is within the 2.0 the rider may land.
            add(LevelSegmentKind::kStep, 0.0f, -rise);
            break;
        }
        case 1:
        {
            // A kicker over a deadly block.
            const float rise = 0.6f + 0.1f * float(world) * r;
            add(LevelSegmentKind::kKicker, 2.0f, rise);
            const Launch launch = {true, rider.topSpeed, std::atan2(rise, 2.0f), rise};
            const float width = 0.8f + 0.2f * float(world) * r;
            // The floor of 0.3 matters in the early worlds: a rise of 0.6 allows 0.35, of which
            // 0.45 is only 0.16. The raised 0.3 is still under the limit.
            add(LevelSegmentKind::kDeadlyBlock, width, std::max(0.3f, share * HighestBlock(launch, width, 0.0f, rider)));
            break;
        }
        // The step up stays below 0.27, under the 0.28 a wheel climbs. Both steps use the same r,
        // so the ground returns exactly to its height.
        case 2:
            // Steps up and back down.
            add(LevelSegmentKind::kStep, 0.0f, 0.12f + 0.03f * float(world) * r);
            add(LevelSegmentKind::kFlat, 4.0f + 2.0f * r, 0.0f);
            add(LevelSegmentKind::kStep, 0.0f, -(0.12f + 0.03f * float(world) * r));
            break;
        case 3:
            add(LevelSegmentKind::kPlatform, 6.0f + 2.0f * float(world) * r, 0.0f);
            break;
        default:
            add(LevelSegmentKind::kSlowGround, 8.0f + 3.0f * float(world) * r, 0.0f);
            break;
        }
        // The run-up to the next obstacle brings the rider back to its top speed.
        add(LevelSegmentKind::kFlat, rider.topSpeedRunUp + 2.0f + 2.0f * random.Next(), 0.0f);
    }
    add(LevelSegmentKind::kFinish, 30.0f, 0.0f);
    return row;
}
} // namespace

const std::vector<LevelRow>& GetGameLevelRows()
{
    // Built on the first call and kept, so the reference stays valid. Index 0 holds Level02.
    static const std::vector<LevelRow> rows = [] {
        std::vector<LevelRow> made;
        for (int number = 2; number <= 50; ++number)
            made.push_back(MakeLevelRow(number));
        return made;
    }();
    return rows;
}

namespace
{
// The top of the ground being laid, left to right; straight runs are kept as one edge.
class GroundLayer
{
public:
    // Keeps a reference: the shape must outlive this object, which adds a piece to it at each End.
    GroundLayer(LevelShape& shape) : m_Shape(shape) {}

    void Start(float x, float y, unsigned layer)
    {
        // Drops any points still held, so an open piece needs End first.
        m_Top = {{x, y}};
        m_Layer = layer;
    }
    void To(float x, float y)
    {
        if (!m_Top.empty() && m_Top.back()[0] == x && m_Top.back()[1] == y)
            return;
        if (m_Top.size() >= 2)
        {
            const auto& a = m_Top[m_Top.size() - 2];
            const auto& b = m_Top.back();
            const float cross = (b[0] - a[0]) * (y - b[1]) - (b[1] - a[1]) * (x - b[0]);
            const float along = (b[0] - a[0]) * (x - b[0]) + (b[1] - a[1]) * (y - b[1]);
            // Nearly no turn and the same direction means the middle point adds nothing: (-10, 0),
            // (12, 0), then (16, 0) becomes one edge from -10 to 16. The test on along keeps a
            // point where the line doubles back.
            if (std::fabs(cross) < 1e-6f && along > 0.0f)
                m_Top.pop_back();
        }
        m_Top.push_back({x, y});
    }
    // Closes the piece one unit below its lowest point.
    void End()
    {
        // A lone point, as between two gaps in a row, makes no piece.
        if (m_Top.size() >= 2)
        {
            float lowest = m_Top[0][1];
            for (const auto& p : m_Top)
                lowest = std::min(lowest, p[1]);
            LevelGroundPiece piece{m_Top, m_Layer};
            // Lower right, then lower left, which keeps the outline clockwise: a flat from -10 to
            // 12 at height 0 closes with (12, -1) and (-10, -1).
            piece.outline.push_back({m_Top.back()[0], lowest - 1.0f});
            piece.outline.push_back({m_Top.front()[0], lowest - 1.0f});
            m_Shape.ground.push_back(std::move(piece));
        }
        m_Top.clear();
    }

private:
    LevelShape& m_Shape;
    std::vector<std::array<float, 2>> m_Top;
    unsigned m_Layer = 13;
};
} // namespace

LevelShape ShapeOfLevelRow(const LevelRow& row)
{
    LevelShape shape;
    GroundLayer ground(shape);
    // The ground begins ten units left of the level's origin, so x 0 lies inside a first flat
    // longer than that.
    float x = -10.0f, y = 0.0f;
    ground.Start(x, y, 13);
    for (const LevelSegment& s : row.segments)
    {
        switch (s.kind)
        {
        case LevelSegmentKind::kFlat:
            x += s.length;
            ground.To(x, y);
            break;
        case LevelSegmentKind::kFinish:
            // Taken before x moves on, so the point is 4 units into the segment, inside the 8 that
            // CheckLevelRow asks for.
            shape.finishX = x + 4.0f;
            shape.finishY = y + 2.0f;
            x += s.length;
            ground.To(x, y);
            break;
        case LevelSegmentKind::kRamp:
            x += s.length;
            y += s.height;
            ground.To(x, y);
            break;
        case LevelSegmentKind::kKicker:
            // Up to the lip, then straight down at the same x; y itself never changes, as in
            // CheckLevelRow.
            ground.To(x + s.length, y + s.height);
            x += s.length;
            ground.To(x, y);
            break;
        case LevelSegmentKind::kGap:
            ground.End();
            x += s.length;
            ground.Start(x, y, 13);
            break;
        case LevelSegmentKind::kStep:
            ground.To(x, y + s.height);
            y += s.height;
            break;
        case LevelSegmentKind::kPlatform:
            // The slab lies flush with the ground, which runs on under it.
            shape.platforms.push_back({x + 0.5f * s.length, y - 0.2f, s.length, 0.4f, 9});
            // The ground dips by the slab's thickness of 0.4 and comes back up behind it, so the
            // two meet without overlapping.
            ground.To(x, y - 0.4f);
            x += s.length;
            ground.To(x, y - 0.4f);
            ground.To(x, y);
            break;
        case LevelSegmentKind::kSlowGround:
            // A layer belongs to a whole piece, so slow ground needs one of its own between two of
            // layer 13.
            ground.End();
            if (shape.slowZoneX == 0.0f)
                shape.slowZoneX = x + 0.5f * s.length;
            ground.Start(x, y, 18);
            x += s.length;
            ground.To(x, y);
            ground.End();
            ground.Start(x, y, 13);
            break;
        case LevelSegmentKind::kDeadlyBlock:
            shape.deadlyBlocks.push_back({x + 0.5f * s.length, y + 0.5f * s.height, s.length, s.height, 13});
            x += s.length;
            ground.To(x, y);
            break;
        }
    }
    // Without this the ground after the last gap or slow ground would be missing from the shape.
    ground.End();
    return shape;
}
