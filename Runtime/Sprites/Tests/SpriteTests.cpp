#include "SpriteTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "GfxDevice/Polygon2D.h"
#include "AnimationBinding/AnimationBinding.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Textures/Texture2D.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/Transform.h"

#include <cmath>
#include <string>

namespace
{
bool InDisc(int x, int y, float cx, float cy, float r)
{
    return (x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) < r * r;
}

bool SpriteLogged(const LogCapture& log, const std::string& text) { return log.AllText().find(text) != std::string::npos; }

int CountOccurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}
} // namespace

TEST_F(SpriteTest, CreatedSpritesGetTheirMeshKindAndSettings)
{
    Texture2D& texture = MakeTexture(64, 64, [](int x, int y) { return InDisc(x, y, 32, 32, 20); });
    struct Case
    {
        const char* name;
        Rectf rect;
        int meshType;
        uint32_t settings;
        size_t vertices;   // 0: more than four
    } cases[] = {
        {"full rectangle asked", {0, 0, 64, 64}, 0, 0x80, 4},
        {"tight", {0, 0, 64, 64}, 1, 0xC0, 0},
        {"tight but 31 wide", {0, 0, 31, 64}, 1, 0x80, 4},
        {"tight but 31 high", {0, 0, 64, 31}, 1, 0x80, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sprite& sprite = MakeSprite(texture, c.rect, c.meshType);
        const SpriteRenderData& rd = sprite.GetRenderData();
        EXPECT_EQ(rd.settingsRaw, c.settings);
        if (c.vertices)
            EXPECT_EQ(rd.vertices.size(), c.vertices);
        else
            EXPECT_GT(rd.vertices.size(), 4u);
        EXPECT_EQ(rd.indices.size() % 3, 0u);
        EXPECT_FALSE(sprite.AreUVsDirty());
        EXPECT_FLOAT_EQ(sprite.GetBounds().m_Extent.z, 0.1f);
    }
}

TEST_F(SpriteTest, FullRectangleFollowsThePivot)
{
    Texture2D& texture = MakeTexture(64, 32, [](int, int) { return true; });
    Sprite& centred = MakeSprite(texture, {0, 0, 64, 32}, 0, 32.0f);
    EXPECT_FLOAT_EQ(centred.GetOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(centred.GetOffset().y, 0.0f);
    const SpriteRenderData& rd = centred.GetRenderData();
    // Corners at half the size in units: 64 / 32 / 2 = 1 and 32 / 32 / 2 = 0.5.
    const float expected[4][2] = {{-1, 0.5f}, {1, 0.5f}, {-1, -0.5f}, {1, -0.5f}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(rd.vertices[size_t(i)].pos.x, expected[i][0]);
        EXPECT_FLOAT_EQ(rd.vertices[size_t(i)].pos.y, expected[i][1]);
        EXPECT_FLOAT_EQ(rd.vertices[size_t(i)].uv.x, uv[i][0]);
        EXPECT_FLOAT_EQ(rd.vertices[size_t(i)].uv.y, uv[i][1]);
    }
    EXPECT_EQ(std::vector<uint16_t>(rd.indices.begin(), rd.indices.end()), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    const Vector4f padding = centred.GetPadding();
    EXPECT_EQ(padding.x + padding.y + padding.z + padding.w, 0.0f);

    Sprite& corner = MakeSprite(texture, {16, 0, 32, 32}, 0, 32.0f, Vector2f{0, 0});
    EXPECT_FLOAT_EQ(corner.GetRenderData().vertices[2].pos.x, 0.0f);
    EXPECT_FLOAT_EQ(corner.GetRenderData().vertices[2].pos.y, 0.0f);
    // The sub-rectangle's UVs lie in its part of the texture: x from 16 / 64 to 48 / 64.
    EXPECT_FLOAT_EQ(corner.GetRenderData().vertices[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(corner.GetRenderData().vertices[3].uv.x, 0.75f);
    const Vector4f outer = corner.GetOuterUV();
    EXPECT_FLOAT_EQ(outer.x, 0.25f);
    EXPECT_FLOAT_EQ(outer.z, 0.75f);
    const AABB bounds = corner.GetBounds();
    EXPECT_FLOAT_EQ(bounds.m_Center.x, 0.5f);
    EXPECT_FLOAT_EQ(bounds.m_Center.y, 0.5f);
}

TEST_F(SpriteTest, TightMeshCoversEveryOpaqueTexelAndLeavesHolesOpen)
{
    // A ring: a disc of radius 31 with a hole of radius 23, in a 64 x 64 texture. Automatic
    // detail keeps holes of at least a quarter of the image.
    auto ring = [](int x, int y) { return InDisc(x, y, 32, 32, 31) && !InDisc(x, y, 32, 32, 23); };
    Texture2D& texture = MakeTexture(64, 64, ring);
    Sprite& sprite = MakeSprite(texture, {0, 0, 64, 64}, 1, 1.0f);
    ASSERT_GT(sprite.GetRenderData().indices.size(), 0u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (ring(x, y))
                EXPECT_TRUE(SpriteCoversPoint(sprite, x + 0.5f - 32, y + 0.5f - 32)) << x << "," << y;
    EXPECT_FALSE(SpriteCoversPoint(sprite, 0.0f, 0.0f));
    // The covered rectangle lies within the sprite's, so the padding is not negative.
    const Vector4f padding = sprite.GetPadding();
    EXPECT_GE(padding.x, 0.0f);
    EXPECT_GE(padding.y, 0.0f);
    EXPECT_GE(padding.z, 0.0f);
    EXPECT_GE(padding.w, 0.0f);
    // Every texture coordinate maps its vertex back onto its texel.
    for (const SpriteVertex& v : sprite.GetRenderData().vertices)
    {
        EXPECT_NEAR(v.uv.x * 64, v.pos.x + 32, 1e-3f);
        EXPECT_NEAR(v.uv.y * 64, v.pos.y + 32, 1e-3f);
    }
}

TEST_F(SpriteTest, RectanglesReachingPastTheTextureAreCutAtItsEdges)
{
    // Opaque only in the texture's first 40 columns; rectangles hanging off the left and right.
    Texture2D& texture = MakeTexture(64, 64, [](int x, int) { return x < 40; });
    struct Case
    {
        const char* name;
        Rectf rect;
    } cases[] = {{"past the right and top", {32, 32, 48, 48}}, {"left of and below", {-16, -16, 48, 48}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sprite& sprite = MakeSprite(texture, c.rect, 1, 1.0f, Vector2f{0, 0});
        ASSERT_GT(sprite.GetRenderData().indices.size(), 0u);
        // Positions are texture pixels less the pivot (the rectangle's corner); every opaque
        // texel inside the rectangle is covered, and nothing lies outside the texture.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 40; ++x)
                if (x >= c.rect.x && x < c.rect.GetXMax() && y >= c.rect.y && y < c.rect.GetYMax())
                    EXPECT_TRUE(SpriteCoversPoint(sprite, x + 0.5f - c.rect.x, y + 0.5f - c.rect.y)) << x << "," << y;
        for (const SpriteVertex& v : sprite.GetRenderData().vertices)
        {
            EXPECT_GE(v.pos.x + c.rect.x, -0.001f);
            EXPECT_LE(v.pos.x + c.rect.x, 64.001f);
            EXPECT_GE(v.uv.x, -0.001f);
            EXPECT_LE(v.uv.x, 1.001f);
        }
    }
}

TEST_F(SpriteTest, UnreadableTexturesGiveTheRectangleOrTheMessage)
{
    // A texture without pixels in memory.
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    Sprite& sprite = MakeSprite(texture, {0, 0, 64, 64}, 1);
    Sprite& rectangle = MakeSprite(texture, {0, 0, 64, 64}, 1);
    EXPECT_EQ(rectangle.GetRenderData().settingsRaw, 0x80u);
    EXPECT_EQ(rectangle.GetRenderData().vertices.size(), 4u);
    LogCapture log;
    SpritePathArray paths;
    sprite.GenerateOutline(0.5f, 0, true, paths, -1);
    EXPECT_TRUE(SpriteLogged(log, "Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture readable?"));
    EXPECT_TRUE(paths.empty());
}

TEST_F(SpriteTest, OutlineForTheColliderIsInUnitsAroundThePivot)
{
    Texture2D& texture = MakeTexture(64, 64, [](int x, int y) { return x >= 16 && x < 48 && y >= 16 && y < 48; });
    Sprite& sprite = MakeSprite(texture, {0, 0, 64, 64}, 0, 32.0f);
    SpritePathArray paths;
    sprite.GenerateOutline(1.0f, 0, true, paths, 0);
    ASSERT_EQ(paths.size(), 1u);
    // The opaque square spans -0.5 to 0.5 units; grown by one pixel and pushed out by one, its
    // outline stays within about two pixels of it.
    for (const Vector2f& p : paths[0])
    {
        EXPECT_GE(std::max(std::fabs(p.x), std::fabs(p.y)), 0.5f);
        EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.y)), 0.5f + 2.5f / 32.0f);
    }
}

TEST_F(SpriteTest, PolygonFromTheSpriteTakesItsOutlineMovedByTheOffset)
{
    // A 32-pixel square frame (8 to 40) around a 16-pixel hole, 32 pixels to the unit around
    // the centre: the outer outline lies about half a unit out, the hole's a quarter.
    Texture2D& texture = MakeTexture(48, 48, [](int x, int y) {
        const bool outer = x >= 8 && x < 40 && y >= 8 && y < 40;
        const bool hole = x >= 16 && x < 32 && y >= 16 && y < 32;
        return outer && !hole;
    });
    Sprite& sprite = MakeSprite(texture, {0, 0, 48, 48}, 0, 32.0f);
    auto reach = [](const Polygon2D::Path& path) {
        float r = 0.0f;
        for (const Vector2f& p : path)
            r = std::max(r, std::max(std::fabs(p.x), std::fabs(p.y)));
        return r;
    };
    struct Case
    {
        const char* name;
        bool holes;
        Vector2f offset;
        size_t paths;
    } cases[] = {
        {"holes, no offset", true, {0.0f, 0.0f}, 2},
        {"no holes, no offset", false, {0.0f, 0.0f}, 1},
        {"holes, moved", true, {0.25f, -1.0f}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Polygon2D polygon;
        ASSERT_TRUE(polygon.GenerateFromSprite(sprite, c.offset, 1.0f, 0, c.holes));
        SpritePathArray outline;
        sprite.GenerateOutline(1.0f, 0, c.holes, outline, 0);
        ASSERT_EQ(polygon.GetPathCount(), c.paths);
        ASSERT_EQ(outline.size(), c.paths);
        for (uint32_t i = 0; i < c.paths; ++i)
        {
            const Polygon2D::Path& path = polygon.GetPath(i);
            ASSERT_EQ(path.size(), outline[i].size());
            for (size_t k = 0; k < path.size(); ++k)
            {
                EXPECT_EQ(path[k].x, outline[i][k].x + c.offset.x);
                EXPECT_EQ(path[k].y, outline[i][k].y + c.offset.y);
            }
        }
        if (c.offset.x == 0.0f && c.offset.y == 0.0f)
        {
            // Outer first, within about two pixels of its edge (grown by a pixel, pushed out by
            // one); then the hole, whose edge comes in by the growth, the corner grid and the push.
            EXPECT_GE(reach(polygon.GetPath(0)), 0.5f);
            EXPECT_LE(reach(polygon.GetPath(0)), 0.5f + 2.5f / 32.0f);
            if (c.holes)
            {
                EXPECT_LE(reach(polygon.GetPath(1)), 0.25f);
                EXPECT_GE(reach(polygon.GetPath(1)), 0.25f - 3.5f / 32.0f);
            }
        }
    }
}

TEST_F(SpriteTest, StoredGeometryThatCannotBeDrawnIsRefusedOnce)
{
    Texture2D& texture = MakeTexture(32, 32, [](int, int) { return true; });
    const std::vector<Vector3f> quad = {{-0.16f, 0.16f, 0}, {0.16f, 0.16f, 0}, {-0.16f, -0.16f, 0}, {0.16f, -0.16f, 0}};
    struct Case
    {
        const char* name;
        std::vector<Vector3f> positions;
        std::vector<uint16_t> indices;
        Rectf rect;
        bool drawable;
    } cases[] = {
        {"good", quad, {0, 1, 2, 2, 1, 3}, {0, 0, 32, 32}, true},
        {"index past the vertices", quad, {0, 1, 2, 2, 1, 4}, {0, 0, 32, 32}, false},
        {"indices not in threes", quad, {0, 1, 2, 2}, {0, 0, 32, 32}, false},
        {"rectangle outside the texture", quad, {0, 1, 2, 2, 1, 3}, {16, 0, 32, 32}, false},
        {"too many vertices", std::vector<Vector3f>(65536, Vector3f{0, 0, 0}), {0, 1, 2}, {0, 0, 32, 32}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Sprite& sprite = LoadSprite(&texture, c.positions, c.indices, c.rect);
        EXPECT_EQ(sprite.HasDrawableGeometry(), c.drawable);
        EXPECT_EQ(CountOccurrences(log.AllText(), "cannot be drawn"), c.drawable ? 0 : 1);
        if (c.drawable)
            EXPECT_FLOAT_EQ(sprite.GetRenderData().vertices[3].uv.x, 1.0f);
    }
}

TEST_F(SpriteTest, LoadedSpritesWithoutDerivedUVsKeepThemAtZero)
{
    Texture2D& texture = MakeTexture(32, 32, [](int, int) { return true; });
    Sprite& sprite = LoadSprite(&texture, {{0.1f, 0.1f, 0}, {0.2f, 0.1f, 0}, {0.1f, 0.2f, 0}}, {0, 1, 2}, {0, 0, 32, 32});
    ASSERT_TRUE(sprite.HasDrawableGeometry());
    EXPECT_GT(sprite.GetRenderData().vertices[1].uv.x, 0.0f);   // bit 7 set by the source sprite
    // Without a texture that resolves, the coordinates wait (dirty) for the next load.
    Sprite& orphan = LoadSprite(nullptr, {{0.1f, 0.1f, 0}, {0.2f, 0.1f, 0}, {0.1f, 0.2f, 0}}, {0, 1, 2}, {0, 0, 32, 32});
    EXPECT_TRUE(orphan.AreUVsDirty());
    EXPECT_EQ(orphan.GetRenderData().vertices[1].uv.x, 0.0f);
}

TEST_F(SpriteTest, MoreWeldedVerticesThanIndicesReachGiveTheRectangle)
{
    // 128 x 128 dots five pixels apart (grown by one pixel they stay apart), each traced into an
    // outline of at least four corners: more than 65,535 vertices in all.
    Texture2D& texture = MakeTexture(640, 640, [](int x, int y) { return x % 5 == 2 && y % 5 == 2; });
    LogCapture log;
    Sprite& sprite = MakeSprite(texture, {0, 0, 640, 640}, 1, 1.0f);
    EXPECT_TRUE(SpriteLogged(log, "more vertices than 16-bit indices can address"));
    EXPECT_EQ(sprite.GetRenderData().vertices.size(), 4u);
    EXPECT_EQ(sprite.GetRenderData().indices.size(), 6u);
    // The rectangle's texture coordinates span the texture (of its device width when the device
    // wants power-of-two sides).
    EXPECT_FLOAT_EQ(sprite.GetRenderData().vertices[0].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(sprite.GetRenderData().vertices[3].uv.x, 640.0f / float(texture.CanUseNonPowerOfTwoSize() ? 640 : texture.GetGLWidth()));
}

TEST_F(SpriteTest, ClipsSwapTheSpriteThroughTheSpriteBinding)
{
    IAnimationBinding* binding = GetAnimationBindingRegistry().GetCustomBinding(23);
    ASSERT_NE(binding, nullptr);
    bool registered = false;
    for (const AnimationBindingRegistry::Registration& r : GetAnimationBindingRegistry().GetRegistrations())
        registered |= r.classID == 212 && r.customType == 23;
    EXPECT_TRUE(registered);

    // Only object-reference curves on "m_Sprite" bind.
    const struct
    {
        const char* attribute;
        bool pptr;
        bool binds;
    } names[] = {{"m_Sprite", true, true}, {"m_Sprite", false, false}, {"m_Sprite ", true, false}, {"m_Color", true, false}, {"", true, false}};
    for (const auto& c : names)
    {
        GenericBinding generic;
        generic.attribute = 7;
        EXPECT_EQ(binding->MakeGenericBinding(c.attribute, c.pptr, generic), c.binds) << c.attribute << c.pptr;
        if (c.binds)
            EXPECT_EQ(generic.attribute, 0u);
    }

    Texture2D& first = MakeTexture(32, 32, [](int, int) { return true; });
    Texture2D& second = MakeTexture(16, 16, [](int, int) { return true; });
    Sprite& a = MakeSprite(first, {0, 0, 32, 32}, 0);
    Sprite& b = MakeSprite(second, {0, 0, 16, 16}, 0);
    GameObject& object = MakeObject("S", {"SpriteRenderer"});
    SpriteRenderer& renderer = *object.GetComponent<SpriteRenderer>();
    renderer.SetSprite(PPtr<Sprite>(&a));

    GenericBinding generic;
    ASSERT_TRUE(binding->MakeGenericBinding("m_Sprite", true, generic));
    BoundGenericValue bound;
    bound.binding = binding;
    bound.targetObject = &renderer;
    EXPECT_EQ(binding->BindValue(renderer, generic, bound), Sprite::kClassID);
    EXPECT_EQ(binding->GetObjectReference(bound), a.GetInstanceID());
    binding->SetObjectReference(bound, b.GetInstanceID());
    EXPECT_EQ(renderer.GetSprite().GetInstanceID(), b.GetInstanceID());
    EXPECT_EQ(binding->GetObjectReference(bound), b.GetInstanceID());
    // The new sprite's texture is what the renderer's block hands the material.
    ASSERT_NE(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer.GetCustomProperties()->GetTexture(FastPropertyName("_MainTex")), second.GetTextureID());
    // Floats mean nothing to it; a target that is no sprite renderer is left alone.
    binding->SetFloat(bound, 3.0f);
    EXPECT_EQ(binding->GetFloat(bound), 0.0f);
    bound.targetObject = &first;
    binding->SetObjectReference(bound, a.GetInstanceID());
    EXPECT_EQ(binding->GetObjectReference(bound), 0);
    EXPECT_EQ(renderer.GetSprite().GetInstanceID(), b.GetInstanceID());

    // Through the registry: custom type 23 on the renderer's class binds the sprite (213); the
    // same binding without its custom type cannot.
    GenericBinding curve;
    curve.classID = 212;
    curve.customType = 23;
    curve.isPPtrCurve = 1;
    curve.path = 0;
    BoundGenericValue resolved;
    Transform& transform = *object.GetComponent<Transform>();
    EXPECT_EQ(GetAnimationBindingRegistry().BindObjectReferenceCurve(curve, transform, resolved), 213);
    EXPECT_EQ(resolved.kind, 23);
    EXPECT_EQ(resolved.targetObject, &renderer);
    SetGenericObjectReference(resolved, a.GetInstanceID());
    EXPECT_EQ(GetGenericObjectReference(resolved), a.GetInstanceID());
    curve.customType = 0;
    EXPECT_EQ(GetAnimationBindingRegistry().BindObjectReferenceCurve(curve, transform, resolved), -1);
}
