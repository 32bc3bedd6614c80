/*
 * Checks line and trail drawing at two levels. The LineStripBuilder tests call the vertex builder
 * directly through BuildStrip, with camera-space points and hand-calculated results. The
 * SpriteTest cases create game objects and go through LineRenderer and TrailRenderer, stepping
 * frames where time matters. Several tests loop over a table of named cases, with SCOPED_TRACE
 * naming the one that failed.
 */
#include "SpriteTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Sprites/LineBuilder.h"
#include "Sprites/LineRenderer.h"
#include "Sprites/TrailRenderer.h"

#include "ObjectModel/ClassRegistry.h"
#include "Renderers/Renderer.h"
#include "Scene/Transform.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The builder writes two vertices per point, so point i owns vertices 2i and 2i + 1, one on each
// side of the line. The parameters are taken by value, so the pointers set here do not reach the
// caller's copy.
std::vector<LineStripVertex> BuildStrip(LineParameters params, const std::vector<Vector3f>& points, float* box = nullptr)
{
    std::vector<LineStripVertex> out(points.size() * 2);
    params.m_VertexOut = out.data();
    params.m_BoundsOut = box;
    BuildLineStripVertices(params, points.data(), int(points.size()));
    return out;
}

// Widened to int so that a failed comparison prints numbers instead of characters.
std::vector<int> Bytes(const ColorRGBA32& c) { return {c.r, c.g, c.b, c.a}; }

bool LineLogged(const LogCapture& log, const std::string& text) { return log.AllText().find(text) != std::string::npos; }
} // namespace

TEST(LineStripBuilder, TwoPointsMakeOneQuadFacingTheCamera)
{
    // Identity view: the camera looks from the origin; points at z = 5 along x.
    LineParameters params;
    params.startWidth = 2.0f;
    params.endWidth = 0.0f;
    params.m_StartColor = ColorRGBA32{255, 0, 10, 255};
    params.m_EndColor = ColorRGBA32{0, 255, 20, 0};
    const float inf = std::numeric_limits<float>::infinity();
    // Minimum corner first, then maximum, starting inside out so that the first point sets both.
    // Starting from zeros, the z minimum would stay 0 instead of becoming 5.
    float box[6] = {inf, inf, inf, -inf, -inf, -inf};
    const auto v = BuildStrip(params, {{-1, 0, 5}, {1, 0, 5}}, box);
    // D = p0 - p1 = (-2, 0, 0); S = (P.y D.z - P.z D.y, P.z D.x - P.x D.z) = (0, -10): the side is
    // along y. Half width 1 at the start, 0 at the end.
    EXPECT_FLOAT_EQ(v[0].position.y, 1.0f);
    EXPECT_FLOAT_EQ(v[1].position.y, -1.0f);
    EXPECT_FLOAT_EQ(v[0].position.z, 5.0f);
    EXPECT_FLOAT_EQ(v[2].position.y, 0.0f);
    EXPECT_FLOAT_EQ(v[3].position.y, 0.0f);
    // The first texture coordinate runs from 0 to 1 along the line; the second is 1 on one side
    // and 0 on the other.
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].uv.y, 1.0f);
    EXPECT_FLOAT_EQ(v[1].uv.y, 0.0f);
    EXPECT_FLOAT_EQ(v[3].uv.x, 1.0f);
    EXPECT_EQ(Bytes(v[0].color), (std::vector<int>{255, 0, 10, 255}));
    EXPECT_EQ(Bytes(v[3].color), (std::vector<int>{0, 255, 20, 0}));
    // The box takes the points themselves, not the width.
    const float expected[6] = {-1, 0, 5, 1, 0, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(box[i], expected[i]);
}

TEST(LineStripBuilder, ColourKeysEndShortOfTheLastKey)
{
    // Five keys bound four segments. At the far end red is 40 + 215 * 255 / 256 = 254.2, floored
    // to 254, so the last key's 255 is not quite reached.
    const ColorRGBA32 keys[5] = {{0, 255, 0, 255}, {10, 200, 0, 255}, {20, 100, 0, 255}, {40, 50, 0, 255}, {255, 0, 128, 0}};
    LineParameters params;
    params.m_ColorTable = keys;
    struct Case
    {
        const char* name;
        int points;
        std::vector<std::vector<int>> colors;
    } cases[] = {
        // t = 1 lands in segment 3 with weight 255: G3 + (G4 - G3) * 255 / 256, floored.
        {"two points", 2, {{0, 255, 0, 255}, {254, 0, 127, 0}}},
        // t = 0.25: v = 65535, segment 0 with weight 255.
        {"five points", 5, {{0, 255, 0, 255}, {9, 200, 0, 255}, {19, 100, 0, 255}, {39, 50, 0, 255}, {254, 0, 127, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Vector3f> points;
        for (int i = 0; i < c.points; ++i)
            points.push_back(Vector3f{float(i), 0, 5});
        const auto v = BuildStrip(params, points);
        for (int i = 0; i < c.points; ++i)
        {
            // Both sides of the line carry the same colour at a point.
            EXPECT_EQ(Bytes(v[size_t(2 * i)].color), c.colors[size_t(i)]) << i;
            EXPECT_EQ(Bytes(v[size_t(2 * i + 1)].color), c.colors[size_t(i)]) << i;
        }
    }
}

// The side direction comes from crossing the point's position with the segment's direction. It
// vanishes when two points coincide, when the segment runs along the view ray or when the point
// sits at the camera, and normalizing it would then divide zero by zero.
TEST(LineStripBuilder, DegenerateSegmentsGiveZeroWidth)
{
    LineParameters params;
    params.startWidth = params.endWidth = 1.0f;
    struct Case
    {
        const char* name;
        std::vector<Vector3f> points;
        // Index of the point whose two vertices must fall together.
        int zeroPoint;
    } cases[] = {
        {"repeated point", {{0, 0, 5}, {0, 0, 5}, {1, 0, 5}}, 0},
        {"repeated last point", {{0, 0, 5}, {1, 0, 5}, {1, 0, 5}}, 2},
        {"along the view ray", {{0, 0, 5}, {0, 0, 8}}, 0},
        {"at the camera", {{0, 0, 0}, {1, 0, 5}}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto v = BuildStrip(params, c.points);
        const LineStripVertex& a = v[size_t(2 * c.zeroPoint)];
        const LineStripVertex& b = v[size_t(2 * c.zeroPoint + 1)];
        EXPECT_EQ(a.position.x, b.position.x);
        EXPECT_EQ(a.position.y, b.position.y);
        EXPECT_FALSE(std::isnan(a.position.x));
    }
}

TEST_F(SpriteTest, LineRendererRefusesBadCountsAndIndices)
{
    LineRenderer& line = *MakeObject("Line", {"LineRenderer"}).GetComponent<LineRenderer>();
    {
        LogCapture log;
        line.SetVertexCount(-3);
        EXPECT_TRUE(LineLogged(log, "LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"));
        // The refused count leaves the line empty, and an empty line is not renderable.
        EXPECT_EQ(line.GetVertexCount(), 0);
        EXPECT_FALSE(line.GetRenderable());
    }
    // One point spans no segment; two are the fewest that can be drawn.
    line.SetVertexCount(1);
    EXPECT_FALSE(line.GetRenderable());
    line.SetVertexCount(2);
    EXPECT_TRUE(line.GetRenderable());
    {
        LogCapture log;
        // With two points, index 2 is the first one past the end.
        line.SetPosition(2, Vector3f{1, 1, 1});
        line.SetPosition(-1, Vector3f{1, 1, 1});
        EXPECT_EQ(log.AllText().find("LineRenderer.SetPosition index out of bounds!") != std::string::npos, true);
        // The last point is still at its initial zero, so neither refused write was clamped onto
        // it.
        EXPECT_EQ(line.GetPosition(1).x, 0.0f);
    }
}

TEST_F(SpriteTest, LineBoundsIgnoreTheWidthAndFollowTheSpace)
{
    GameObject& object = MakeObject("Line", {"LineRenderer"});
    object.GetComponent<Transform>()->SetPosition(Vector3f{10, 0, 0});
    LineRenderer& line = *object.GetComponent<LineRenderer>();
    line.SetVertexCount(2);
    line.SetPosition(0, Vector3f{0, 0, 0});
    line.SetPosition(1, Vector3f{4, 0, 0});
    line.SetWidth(3, 3);
    // In world space the object's offset of 10 is ignored: points at 0 and 4 give centre 2 and
    // extent 2. The width of 3 would show up in the y or z extent if it were counted.
    AABB world = line.GetWorldAABB();
    EXPECT_FLOAT_EQ(world.m_Center.x, 2.0f);
    EXPECT_FLOAT_EQ(world.m_Extent.x, 2.0f);
    EXPECT_FLOAT_EQ(world.m_Extent.y, 0.0f);
    EXPECT_FLOAT_EQ(world.m_Extent.z, 0.0f);
    // The same points now count as local, so the centre moves to 10 + 2 = 12. Switching the space
    // must also refresh the bounds already asked for above.
    line.SetUseWorldSpace(false);
    world = line.GetWorldAABB();
    EXPECT_FLOAT_EQ(world.m_Center.x, 12.0f);
}

TEST_F(SpriteTest, TrailRecordsMovesDropsOldPointsAndDestroysItsObject)
{
    struct Case
    {
        const char* name;
        bool autodestruct;
    } cases[] = {{"autodestruct", true}, {"kept", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& object = MakeObject("Rider", {"TrailRenderer"});
        // Kept because the object may be destroyed by the end, when its reference can no longer be
        // used; the ID can still be looked up.
        const int id = object.GetInstanceID();
        TrailRenderer& trail = *object.GetComponent<TrailRenderer>();
        trail.SetTime(1.0f);
        trail.SetMinVertexDistance(0.5f);
        trail.SetAutodestruct(c.autodestruct);
        Transform& transform = *object.GetComponent<Transform>();
        // Moves the object, advances a quarter of a second, then flushes the renderers so the
        // trail has taken in the new position before it is examined.
        auto step = [&](float x) {
            transform.SetPosition(Vector3f{x, 0, 0});
            Frame(0.25);
            Renderer::FlushPendingRenderers();
        };
        step(0.0f);
        step(0.5f);   // exactly the minimum distance: no point
        EXPECT_EQ(trail.GetPointCount(), 1);
        // Distance is measured from the last recorded point, not the last position: 1.1 from the
        // point at 0, then 0.9 from the point at 1.1. Both exceed 0.5, which makes three points.
        step(1.1f);
        step(2.0f);
        EXPECT_EQ(trail.GetPointCount(), 3);
        // Index 0 is the newest point.
        EXPECT_FLOAT_EQ(trail.GetPoint(0).x, 2.0f);
        // Standing still: points older than a second go, the newest last.
        for (int i = 0; i < 4; ++i)
        {
            Frame(0.25);
            Renderer::FlushPendingRenderers();
        }
        // Four quarter-second frames leave the newest point about as old as the one-second
        // lifetime, so it may or may not be gone.
        EXPECT_LE(trail.GetPointCount(), 1);
        // One more frame takes the last point past its lifetime; the frame after the flush gives
        // the destruction time to happen.
        Frame(0.25);
        Renderer::FlushPendingRenderers();
        Frame(0.25);
        EXPECT_EQ(FindObjectByInstanceID(id) == nullptr, c.autodestruct);
    }
}

TEST_F(SpriteTest, TrailWithoutLifetimeNeverHoldsTwoPoints)
{
    GameObject& object = MakeObject("Rider", {"TrailRenderer"});
    const int id = object.GetInstanceID();
    TrailRenderer& trail = *object.GetComponent<TrailRenderer>();
    // With a lifetime of zero an older point has expired by the time the next is added, so the
    // count stays at one or below however far the object moves.
    trail.SetTime(0.0f);
    trail.SetAutodestruct(true);
    for (int i = 0; i < 5; ++i)
    {
        object.GetComponent<Transform>()->SetPosition(Vector3f{float(i), 0, 0});
        Frame(0.25);
        Renderer::FlushPendingRenderers();
        EXPECT_LE(trail.GetPointCount(), 1);
    }
    Frame(0.25);
    // The object must survive although autodestruct is on, since its trail did not grow past one
    // point.
    EXPECT_NE(FindObjectByInstanceID(id), nullptr);
}
