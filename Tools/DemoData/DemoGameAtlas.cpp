/*
 * Draws the menu backdrops and the message band texel by texel, and hands out the three atlases'
 * sprites and textures by passing their names to the shared atlas functions. A backdrop asks
 * Landscape for the colour at each texel's centre, while the band is one colour whose alpha
 * depends on x alone. GetGameTextureRecipes adds all these builders to the demo's own recipes, in
 * one list built on first use.
 */
#include "DemoData/DemoGameAtlas.h"
#include "DemoData/DemoAtlases.h"

#include "Textures/Texture2D.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace gameatlas
{
using Colour = std::array<uint8_t, 4>;
// The message band's colour: the panels' dark translucent inside (the atlas file's "Inside").
const Colour kInside = {20, 20, 30, 160};

float Distance(float u, float v, float cu, float cv)
{
    return std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
}

// Blends each channel, alpha too, by t held to 0 to 1, so the rounded result lies between a and b
// and fits a byte. The bytes widen to int before the subtraction, so a falling channel works as
// well: 200 to 100 at t 0.25 gives 175.
Colour Mix(Colour a, Colour b, float t)
{
    Colour c;
    for (int i = 0; i < 4; ++i)
        c[size_t(i)] = uint8_t(std::lround(a[size_t(i)] + (b[size_t(i)] - a[size_t(i)]) * std::clamp(t, 0.0f, 1.0f)));
    return c;
}

// A world's landscape at (u, v), v down from the top: the sky's gradient, the sun, a far and a
// near layer of the world's land.
Colour Landscape(int world, float u, float v)
{
    // The far layer's snow in world 5 has no colour of its own: it borrows nearLand, which is why
    // that row's nearLand is almost white.
    struct Palette
    {
        Colour skyTop, horizon, far, nearLand, sun;
    };
    static const Palette kPalettes[5] = {
        {{110, 170, 235, 255}, {200, 230, 250, 255}, {110, 170, 90, 255}, {60, 130, 50, 255}, {255, 240, 170, 255}},
        {{230, 140, 70, 255}, {250, 210, 140, 255}, {190, 100, 60, 255}, {140, 60, 40, 255}, {255, 250, 210, 255}},
        {{90, 150, 220, 255}, {190, 220, 240, 255}, {40, 90, 160, 255}, {110, 80, 60, 255}, {255, 245, 200, 255}},
        {{170, 165, 140, 255}, {220, 210, 170, 255}, {130, 130, 125, 255}, {90, 90, 88, 255}, {250, 235, 190, 255}},
        {{30, 50, 110, 255}, {120, 150, 200, 255}, {90, 100, 130, 255}, {240, 245, 250, 255}, {245, 245, 255, 255}},
    };
    // The clamp keeps the index inside the five rows for any world number.
    const Palette& p = kPalettes[std::clamp(world, 1, 5) - 1];
    // One full turn across the picture's width, so a factor of 2.5 on x gives two and a half
    // waves.
    const float x = u * 6.2831853f;
    // Both tops are heights in v, which grows downwards: a smaller value is higher land.
    float farTop = 0.6f, nearTop = 0.8f;
    bool snow = false;
    switch (world)
    {
    case 1: // rolling hills
        farTop = 0.6f - 0.08f * std::sin(x * 1.5f + 1.0f);
        nearTop = 0.78f - 0.06f * std::sin(x * 2.5f);
        break;
    case 2: // flat-topped mesas
        // fmod runs from 0 to 1 three times across the width, and the first 55% of each run is a
        // mesa. At u 0.5 it is 0.5, so the top stands at 0.45 and not at 0.68.
        farTop = std::fmod(u * 3.0f, 1.0f) < 0.55f ? 0.45f : 0.68f;
        nearTop = std::fmod(u * 2.0f + 0.3f, 1.0f) < 0.4f ? 0.62f : 0.85f;
        break;
    case 3: // the sea's level line and a pier with its posts
        farTop = 0.62f;
        // Here the top depends on v too, as posts have gaps between them. Right of u 0.55, v from
        // 0.7 to 0.74 is solid deck; below it only the first 30% of each twentieth of the width is
        // post. Elsewhere 1.1 lies under the picture's bottom edge, so no near land shows.
        nearTop = u > 0.55f && (v > 0.74f ? std::fmod(u * 20.0f, 1.0f) < 0.3f : v > 0.7f) ? 0.7f : 1.1f;
        break;
    case 4: // stepped terraces
        // Steps an eighth of the width wide go down from the middle to both sides: 0.5 at the
        // centre, 0.74 at u 0.1.
        farTop = 0.5f + 0.08f * std::floor(std::fabs(u - 0.5f) * 8.0f);
        // The near steps climb from 0.8 to 0.75 in the left half, then drop to 0.9 and 0.95 in the
        // right.
        nearTop = 0.8f - 0.05f * std::floor(u * 4.0f) * (u < 0.5f ? 1.0f : -1.0f);
        break;
    default: // peaks, white above a snow line
    {
        // A triangle wave, 0 at the edges of each third of the width and 1 in its middle, which
        // makes three peaks.
        const float peak = 1.0f - std::fabs(std::fmod(u * 3.0f, 1.0f) - 0.5f) * 2.0f;
        farTop = 0.75f - 0.5f * peak;
        nearTop = 0.92f - 0.1f * std::sin(x * 2.0f);
        // The snow band follows the peak's outline, 0.1 deep. It is also true in the sky above,
        // which does no harm, as it is read only once v has reached farTop.
        snow = v < farTop + 0.1f;
        break;
    }
    }
    // Tested from the nearest layer to the farthest, so land hides the sun and the sun hides the
    // sky.
    if (v >= nearTop)
        return p.nearLand;
    if (v >= farTop)
        return snow ? p.nearLand : p.far;
    // u is doubled because the picture is twice as wide as it is high; without that the sun would
    // be an ellipse. Its centre is at u 0.75, v 0.25.
    if (Distance(u * 2.0f, v, 1.5f, 0.25f) < 0.12f)
        return p.sun;
    // The sky lightens evenly down to the horizon, wherever the land's edge stands.
    return Mix(p.skyTop, p.horizon, v / 0.7f);
}
} // namespace gameatlas

// The atlases' tables and textures are their file's (Tools/GameContent/Content/Atlases.yaml).
const std::vector<DemoHudAtlasSprite>& GetGameAtlasSprites()
{
    return GetAtlasSprites("GameAtlas");
}

const std::vector<DemoHudAtlasSprite>& GetGameAtlasSmallSprites()
{
    return GetAtlasSprites("GameAtlasSmall");
}

const std::vector<DemoHudAtlasSprite>& GetGameHudAtlasSprites()
{
    return GetAtlasSprites("GameHudAtlas");
}

Texture2D* BuildGameAtlasTexture()
{
    return BuildAtlasTexture("GameAtlas");
}

Texture2D* BuildGameAtlasSmallTexture()
{
    return BuildAtlasTexture("GameAtlasSmall");
}

Texture2D* BuildGameHudAtlasTexture()
{
    return BuildAtlasTexture("GameHudAtlas");
}

Texture2D* BuildGameBackdropTexture(int world)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->SetName(("Backdrop" + std::to_string(world)).c_str());
    texture->InitTexture(kGameBackdropWidth, kGameBackdropHeight, kTexFormatRGBA32, 0, 1);
    texture->GetSettingsForWrite().m_WrapMode = 1;
    uint8_t* texels = texture->GetRawImageData();
    for (int y = 0; y < kGameBackdropHeight; ++y)
        for (int x = 0; x < kGameBackdropWidth; ++x)
        {
            const gameatlas::Colour c = gameatlas::Landscape(world, (x + 0.5f) / kGameBackdropWidth, (y + 0.5f) / kGameBackdropHeight);
            // Landscape's v runs down from the top while the texture's rows run up from the
            // bottom, so y 0 goes to row 63 of 64.
            const int row = kGameBackdropHeight - 1 - y;
            std::memcpy(texels + (size_t(row) * kGameBackdropWidth + size_t(x)) * 4, c.data(), 4);
        }
    return texture;
}

Texture2D* BuildGameMessageUnderlayTexture()
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->SetName("MessageUnderlay");
    texture->InitTexture(kGameMessageUnderlayWidth, kGameMessageUnderlayHeight, kTexFormatRGBA32, 0, 1);
    texture->GetSettingsForWrite().m_WrapMode = 1;
    uint8_t* texel = texture->GetRawImageData();
    for (int y = 0; y < kGameMessageUnderlayHeight; ++y)
        for (int x = 0; x < kGameMessageUnderlayWidth; ++x, texel += 4)
        {
            // Full strength from a quarter of the width in, fading to nothing at the ends.
            const float u = (x + 0.5f) / kGameMessageUnderlayWidth;
            // Of 32 texels, x 0 has u 0.0156 and strength 0.0625, so alpha 10 of 160; x 7 gets 150
            // and x 8 the full 160. Every row is alike, so the rows need no turning over here.
            const float strength = std::min(1.0f, std::min(u, 1.0f - u) * 4.0f);
            const gameatlas::Colour c = {gameatlas::kInside[0], gameatlas::kInside[1], gameatlas::kInside[2],
                                         uint8_t(std::lround(gameatlas::kInside[3] * strength))};
            std::memcpy(texel, c.data(), 4);
        }
    return texture;
}

const std::vector<DemoTextureRecipe>& GetGameTextureRecipes()
{
    static const std::vector<DemoTextureRecipe> recipes = [] {
        std::vector<DemoTextureRecipe> list = GetDemoTextureRecipes();
        list.push_back({"GameAtlas", BuildGameAtlasTexture});
        list.push_back({"GameAtlasSmall", BuildGameAtlasSmallTexture});
        list.push_back({"GameHudAtlas", BuildGameHudAtlasTexture});
        list.push_back({"MessageUnderlay", BuildGameMessageUnderlayTexture});
        // A recipe's builder takes no argument, so each backdrop has a small function that fixes
        // its world. The recipe's name must stay equal to the one BuildGameBackdropTexture gives
        // the texture.
        list.push_back({"Backdrop1", [] { return BuildGameBackdropTexture(1); }});
        list.push_back({"Backdrop2", [] { return BuildGameBackdropTexture(2); }});
        list.push_back({"Backdrop3", [] { return BuildGameBackdropTexture(3); }});
        list.push_back({"Backdrop4", [] { return BuildGameBackdropTexture(4); }});
        list.push_back({"Backdrop5", [] { return BuildGameBackdropTexture(5); }});
        return list;
    }();
    return recipes;
}
