#include "DemoData/DemoGameAtlas.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace
{
// The texel at (x, y) from the top-left corner, y down, as the atlas's rectangles count.
std::array<uint8_t, 4> TexelAt(Texture2D& texture, int x, int y)
{
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    const uint8_t* p = texture.GetRawImageData() + (size_t(height - 1 - y) * width + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

const DemoHudAtlasSprite* Find(const std::vector<DemoHudAtlasSprite>& sprites, const std::string& name)
{
    for (const DemoHudAtlasSprite& sprite : sprites)
        if (name == sprite.name)
            return &sprite;
    return nullptr;
}
} // namespace

// Both atlases list the same names, every one the game's scripts and scenes draw; each sprite
// lies within its texture and overlaps no other; the small atlas's rectangles are the standard's
// halved.
TEST(DemoGameAtlas, BothSizesHoldEverySpriteOnceWithinTheTextureHalvedForSmallDevices)
{
    const std::vector<DemoHudAtlasSprite>& standard = GetGameAtlasSprites();
    const std::vector<DemoHudAtlasSprite>& small = GetGameAtlasSmallSprites();
    ASSERT_EQ(standard.size(), small.size());
    // What the scripts ask for by name: the bar, the world buttons' pips, the level cards' stars,
    // the HUD's mode icons and the tutorials' hint pictures.
    for (const char* name : {"Bar Frame", "Bar Fill", "Pip Filled", "Star Filled", "ControlModeA1", "ControlModeB2", "RiderModeA1",
                             "RiderModeB2", "HintHold", "HintKeepGoing", "HintStep6Done", "Completed", "Medal Gold", "Icon Pause",
                             "Stick Knob", "Panel", "Button Up"})
    {
        EXPECT_NE(nullptr, Find(standard, name)) << name;
        EXPECT_NE(nullptr, Find(small, name)) << name;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < standard.size(); ++i)
    {
        const DemoHudAtlasSprite& s = standard[i];
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(names.insert(s.name).second) << "listed once";
        EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.width > 0 && s.height > 0 && s.x + s.width <= kGameAtlasSize &&
                    s.y + s.height <= kGameAtlasSize);
        EXPECT_STREQ(s.name, small[i].name);
        EXPECT_EQ(s.x, small[i].x * 2);
        EXPECT_EQ(s.y, small[i].y * 2);
        EXPECT_EQ(s.width, small[i].width * 2);
        EXPECT_EQ(s.height, small[i].height * 2);
        for (size_t j = i + 1; j < standard.size(); ++j)
        {
            const DemoHudAtlasSprite& o = standard[j];
            const bool apart = s.x + s.width <= o.x || o.x + o.width <= s.x || s.y + s.height <= o.y || o.y + o.height <= s.y;
            EXPECT_TRUE(apart) << "overlaps " << o.name;
        }
    }
}

// The pictures at both sizes: at the centre of a filled pip, the filled star and the record icon
// their colour, at an empty pip's and the stick ring's nothing; the star's corner is clear (a
// star, not a square); the fill of the bar is its green.
TEST(DemoGameAtlas, ThePicturesShowWhatTheirNamesSayAtBothSizes)
{
    InitObjectRuntime();
    const struct
    {
        const char* name;
        std::array<uint8_t, 4> centre;
    } kLooks[] = {{"Pip Filled", {245, 200, 40, 255}},  {"Star Filled", {245, 200, 40, 255}}, {"Stick Knob", {235, 235, 220, 255}},
                  {"Bar Fill", {90, 210, 80, 255}},     {"Pip Empty", {0, 0, 0, 0}},          {"Stick Ring", {0, 0, 0, 0}},
                  {"Star Empty", {0, 0, 0, 0}},         {"Icon Record", {220, 50, 40, 255}},  {"Button Up", {70, 110, 190, 255}},
                  {"Completed", {90, 210, 80, 255}}};
    for (bool smallAtlas : {false, true})
    {
        Texture2D* texture = smallAtlas ? BuildGameAtlasSmallTexture() : BuildGameAtlasTexture();
        const std::vector<DemoHudAtlasSprite>& sprites = smallAtlas ? GetGameAtlasSmallSprites() : GetGameAtlasSprites();
        EXPECT_EQ(smallAtlas ? 128 : 256, texture->GetDataWidth());
        EXPECT_EQ(smallAtlas ? 128 : 256, texture->GetDataHeight());
        for (const auto& look : kLooks)
        {
            const DemoHudAtlasSprite* s = Find(sprites, look.name);
            ASSERT_NE(nullptr, s) << look.name;
            // The texel just up and left of the centre of an even-sized sprite; "Completed"'s
            // disc is read above its tick.
            const int y = std::string(look.name) == "Completed" ? s->y + s->height * 3 / 10 : s->y + s->height / 2 - 1;
            EXPECT_EQ(look.centre, TexelAt(*texture, s->x + s->width / 2 - 1, y))
                << look.name << (smallAtlas ? " (small)" : "");
        }
        const DemoHudAtlasSprite* star = Find(sprites, "Star Filled");
        EXPECT_EQ(0, TexelAt(*texture, star->x, star->y)[3]) << "the star's corner";
        EXPECT_EQ(0, TexelAt(*texture, star->x + star->width - 1, star->y + star->height - 1)[3]);
        DeleteObjectNow(texture);
    }
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}

// Each world's backdrop is a landscape of its own: sky above (lighter towards the horizon, no
// texel clear), land along the bottom, and no two alike.
TEST(DemoGameAtlas, EachWorldHasABackdropOfItsOwn)
{
    InitObjectRuntime();
    std::set<std::vector<uint8_t>> seen;
    for (int world = 1; world <= 5; ++world)
    {
        SCOPED_TRACE(world);
        Texture2D* texture = BuildGameBackdropTexture(world);
        EXPECT_EQ("Backdrop" + std::to_string(world), texture->GetName());
        ASSERT_EQ(128, texture->GetDataWidth());
        ASSERT_EQ(64, texture->GetDataHeight());
        const uint8_t* texels = texture->GetRawImageData();
        std::vector<uint8_t> bytes(texels, texels + 128 * 64 * 4);
        EXPECT_TRUE(seen.insert(bytes).second) << "unlike the others";
        for (size_t i = 3; i < bytes.size(); i += 4)
            ASSERT_EQ(255, bytes[i]) << "opaque";
        const auto top = TexelAt(*texture, 4, 0), lower = TexelAt(*texture, 4, 16), land = TexelAt(*texture, 4, 63);
        EXPECT_GT(lower[0] + lower[1] + lower[2], top[0] + top[1] + top[2]) << "the sky lightens down to the horizon";
        EXPECT_NE(top, land);
        DeleteObjectNow(texture);
    }
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}

// The levels' HUD atlas keeps the HUD atlas's frame and fill texel for texel where that atlas has
// them (the on-screen controls' frames look as before) and adds the eight mode icons and the
// controls' icons beside them: each inside the texture, apart from every other sprite, and drawn
// as the game atlas draws it (the same texels as the standard atlas's sprite of that name).
TEST(DemoGameAtlas, TheLevelHudAtlasKeepsTheHudAtlasAndAddsTheModeAndControlIcons)
{
    InitObjectRuntime();
    Texture2D* hud = BuildGameHudAtlasTexture();
    Texture2D* plain = BuildAtlasTexture("HudAtlas");
    Texture2D* game = BuildGameAtlasTexture();
    const std::vector<DemoHudAtlasSprite>& sprites = GetGameHudAtlasSprites();
    EXPECT_STREQ("GameHudAtlas", hud->GetName());
    ASSERT_EQ(32, hud->GetDataHeight());
    ASSERT_EQ(16, plain->GetDataHeight());
    for (int y = 0; y < plain->GetDataHeight(); ++y)
        for (int x = 0; x < plain->GetDataWidth(); ++x)
            ASSERT_EQ(TexelAt(*plain, x, y), TexelAt(*hud, x, y)) << "texel " << x << ", " << y;
    for (const DemoHudAtlasSprite& own : GetAtlasSprites("HudAtlas"))
    {
        const DemoHudAtlasSprite* s = Find(sprites, own.name);
        ASSERT_NE(nullptr, s) << own.name;
        EXPECT_TRUE(s->x == own.x && s->y == own.y && s->width == own.width && s->height == own.height && s->border == own.border) << own.name;
    }
    for (const char* name : {"ControlModeA1", "ControlModeB1", "ControlModeA2", "ControlModeB2", "RiderModeA1", "RiderModeB1",
                             "RiderModeA2", "RiderModeB2", "Icon Pause", "Icon Menu", "Icon Restart", "Icon Record", "Icon Stop",
                             "Icon Pedal", "Icon Throttle", "Icon Mode", "Icon Lean Back", "Icon Lean Forward"})
    {
        SCOPED_TRACE(name);
        const DemoHudAtlasSprite* s = Find(sprites, name);
        const DemoHudAtlasSprite* drawn = Find(GetGameAtlasSprites(), name);
        ASSERT_TRUE(s != nullptr && drawn != nullptr);
        ASSERT_TRUE(s->x >= 0 && s->y >= 0 && s->x + s->width <= hud->GetDataWidth() && s->y + s->height <= hud->GetDataHeight());
        for (const DemoHudAtlasSprite& other : sprites)
            if (&other != s) {
                EXPECT_TRUE(s->x + s->width <= other.x || other.x + other.width <= s->x || s->y + s->height <= other.y ||
                            other.y + other.height <= s->y)
                    << "overlaps " << other.name;
            }
        ASSERT_TRUE(s->width == drawn->width && s->height == drawn->height);
        int opaque = 0;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
            {
                ASSERT_EQ(TexelAt(*game, drawn->x + x, drawn->y + y), TexelAt(*hud, s->x + x, s->y + y)) << x << ", " << y;
                opaque += TexelAt(*hud, s->x + x, s->y + y)[3] == 255;
            }
        EXPECT_GT(opaque, 0) << "something is drawn";
    }
    EXPECT_EQ(20u, sprites.size());
    DeleteObjectNow(hud);
    DeleteObjectNow(plain);
    DeleteObjectNow(game);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}

// The message line's band: the panels' dark inside at full strength across its middle half,
// fading to nothing towards both ends, the same in every row.
TEST(DemoGameAtlas, TheMessageUnderlayFadesOutTowardsItsEnds)
{
    InitObjectRuntime();
    Texture2D* band = BuildGameMessageUnderlayTexture();
    EXPECT_STREQ("MessageUnderlay", band->GetName());
    ASSERT_EQ(kGameMessageUnderlayWidth, band->GetDataWidth());
    ASSERT_EQ(kGameMessageUnderlayHeight, band->GetDataHeight());
    const std::array<uint8_t, 4> inside = {20, 20, 30, 160};
    const int w = kGameMessageUnderlayWidth;
    for (int y = 0; y < kGameMessageUnderlayHeight; ++y)
    {
        EXPECT_EQ(inside, TexelAt(*band, w / 4, y));
        EXPECT_EQ(inside, TexelAt(*band, w / 2, y));
        EXPECT_EQ(inside, TexelAt(*band, w - 1 - w / 4, y));
        // The outermost texel's centre lies half a texel in: a sixteenth of the way to full.
        EXPECT_EQ(10, TexelAt(*band, 0, y)[3]);
        EXPECT_EQ(10, TexelAt(*band, w - 1, y)[3]);
        EXPECT_LT(TexelAt(*band, 1, y)[3], TexelAt(*band, 4, y)[3]);
    }
    DeleteObjectNow(band);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}
