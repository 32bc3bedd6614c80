#include "DemoData/DemoGameAtlas.h"

#include "Textures/Texture2D.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace gameatlas
{
using Colour = std::array<uint8_t, 4>;
const Colour kClear = {0, 0, 0, 0};
const Colour kEdge = {235, 235, 220, 255};
const Colour kInside = {20, 20, 30, 160};
const Colour kFill = {90, 210, 80, 255};
const Colour kButton = {70, 110, 190, 255};
const Colour kButtonDown = {40, 70, 130, 255};
const Colour kWhite = {250, 250, 250, 255};
const Colour kGold = {245, 200, 40, 255};
const Colour kSilver = {200, 205, 215, 255};
const Colour kBronze = {190, 120, 60, 255};
const Colour kRed = {220, 50, 40, 255};
const Colour kRibbon = {60, 90, 200, 255};

// A picture: the colour at (u, v) in 0 … 1 across the sprite (v down); `texel` is a texel of the
// standard atlas's sprite across, so that edges take the same share of the sprite at both sizes.
using Picture = std::function<Colour(float u, float v, float texel)>;

float Distance(float u, float v, float cu, float cv)
{
    return std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
}

bool InPolygon(float u, float v, const std::vector<std::array<float, 2>>& points)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const auto& a = points[i];
        const auto& b = points[j];
        if ((a[1] > v) != (b[1] > v) && u < (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

// The five-pointed star about the centre, its points at radius 0.48, its notches at 0.2.
std::vector<std::array<float, 2>> StarPoints()
{
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 10; ++i)
    {
        const float angle = float(i) * 3.14159265f / 5.0f - 3.14159265f / 2.0f;
        const float r = i % 2 == 0 ? 0.48f : 0.2f;
        points.push_back({0.5f + r * std::cos(angle), 0.52f + r * std::sin(angle)});
    }
    return points;
}

// A frame: the edge colour `border` texels deep, the inside colour within.
Picture Frame(float border, Colour edge, Colour inside)
{
    return [=](float u, float v, float texel) {
        const float b = border * texel;
        return u < b || v < b || u > 1.0f - b || v > 1.0f - b ? edge : inside;
    };
}

Picture Disc(float radius, Colour colour)
{
    return [=](float u, float v, float) { return Distance(u, v, 0.5f, 0.5f) < radius ? colour : kClear; };
}

Picture Ring(float outer, float width, Colour colour)
{
    return [=](float u, float v, float) {
        const float d = Distance(u, v, 0.5f, 0.5f);
        return d < outer && d > outer - width ? colour : kClear;
    };
}

Picture Star(bool filled)
{
    return [=](float u, float v, float texel) {
        static const std::vector<std::array<float, 2>> points = StarPoints();
        if (!InPolygon(u, v, points))
            return kClear;
        if (filled)
            return kGold;
        // The outline: inside, but a rim's width (two standard texels) from some point outside.
        const float rim = 2.0f * texel;
        for (float du : {-rim, rim})
            for (float dv : {-rim, rim})
                if (!InPolygon(u + du, v + dv, points))
                    return kEdge;
        return kClear;
    };
}

Picture Medal(Colour metal)
{
    return [=](float u, float v, float) {
        if (v < 0.35f && std::fabs(u - 0.5f) < 0.15f + 0.2f * (0.35f - v))
            return kRibbon;
        return Distance(u, v, 0.5f, 0.62f) < 0.36f ? metal : kClear;
    };
}

Picture Completed()
{
    return [](float u, float v, float) {
        if (Distance(u, v, 0.5f, 0.5f) >= 0.47f)
            return kClear;
        // The tick: two strokes, down to (0.42, 0.7) and up to (0.75, 0.3).
        auto nearSegment = [&](float au, float av, float bu, float bv) {
            const float du = bu - au, dv = bv - av;
            const float t = std::clamp(((u - au) * du + (v - av) * dv) / (du * du + dv * dv), 0.0f, 1.0f);
            return Distance(u, v, au + t * du, av + t * dv) < 0.07f;
        };
        return nearSegment(0.25f, 0.5f, 0.42f, 0.7f) || nearSegment(0.42f, 0.7f, 0.75f, 0.3f) ? kWhite : kFill;
    };
}

// The HUD's icons on a round dark ground.
Picture Icon(std::function<bool(float, float)> mark, Colour colour = kWhite)
{
    return [=](float u, float v, float) {
        if (Distance(u, v, 0.5f, 0.5f) >= 0.48f)
            return kClear;
        return mark(u, v) ? colour : kInside;
    };
}

bool Box(float u, float v, float u0, float v0, float u1, float v1)
{
    return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}

// A hint picture: a panel with `n` + 1 bars across (1 to 16), each picture its own.
Picture Hint(int n)
{
    return [=](float u, float v, float texel) {
        if (u < 2.0f * texel || v < 2.0f * texel || u > 1.0f - 2.0f * texel || v > 1.0f - 2.0f * texel)
            return kEdge;
        const int bars = n % 4 + 1, rows = n / 4 + 1;
        const float cell = 0.8f / float(std::max(bars, rows));
        const float du = u - 0.1f, dv = v - 0.1f;
        const int column = int(du / cell), row = int(dv / cell);
        if (du >= 0 && dv >= 0 && column < bars && row < rows && std::fmod(du, cell) < cell * 0.7f && std::fmod(dv, cell) < cell * 0.7f)
            return n % 2 ? kGold : kFill;
        return kInside;
    };
}

struct Entry
{
    DemoHudAtlasSprite sprite;
    Picture picture;
};

const char* const kHintNames[16] = {"HintHold",  "HintPedal", "HintLean",      "HintLand",  "HintWellDone", "HintSpin",
                                    "HintTrick", "HintPlatform", "HintStep1",  "HintStep2", "HintStep3Done", "HintStep4",
                                    "HintStep5", "HintStep6Done", "HintFinal", "HintKeepGoing"};
const char* const kModeNames[8] = {"ControlModeA1", "ControlModeB1", "ControlModeA2", "ControlModeB2",
                                   "RiderModeA1",   "RiderModeB1",   "RiderModeA2",   "RiderModeB2"};

// The standard atlas's sprites and their pictures; every rectangle on even texels, so that the
// small atlas's halves stay whole.
const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list = {
            {{"Bar Frame", 0, 0, 16, 16, 4, 0}, Frame(4, kEdge, kInside)},
            {{"Bar Fill", 16, 4, 16, 8, 0, 0}, Frame(0, kFill, kFill)},
            {{"Panel", 32, 0, 32, 32, 8, 0}, Frame(2, kEdge, kInside)},
            {{"Button Up", 64, 0, 48, 24, 6, 0}, Frame(2, kEdge, kButton)},
            {{"Button Down", 112, 0, 48, 24, 6, 0}, Frame(2, kEdge, kButtonDown)},
            {{"Pip Empty", 160, 0, 16, 16, 0, 0}, Ring(0.45f, 0.15f, kEdge)},
            {{"Pip Filled", 176, 0, 16, 16, 0, 0}, Disc(0.45f, kGold)},
            {{"Star Empty", 192, 0, 32, 32, 0, 0}, Star(false)},
            {{"Star Filled", 224, 0, 32, 32, 0, 0}, Star(true)},
            {{"Medal Bronze", 0, 32, 32, 32, 0, 0}, Medal(kBronze)},
            {{"Medal Silver", 32, 32, 32, 32, 0, 0}, Medal(kSilver)},
            {{"Medal Gold", 64, 32, 32, 32, 0, 0}, Medal(kGold)},
            {{"Completed", 96, 32, 32, 32, 0, 0}, Completed()},
            {{"Stick Ring", 128, 32, 64, 64, 0, 0}, Ring(0.48f, 0.08f, kEdge)},
            {{"Stick Knob", 192, 32, 32, 32, 0, 0}, Disc(0.46f, kEdge)},
            {{"Icon Pause", 0, 64, 32, 32, 0, 0},
             Icon([](float u, float v) { return Box(u, v, 0.32f, 0.28f, 0.44f, 0.72f) || Box(u, v, 0.56f, 0.28f, 0.68f, 0.72f); })},
            {{"Icon Menu", 32, 64, 32, 32, 0, 0},
             Icon([](float u, float v) { return u > 0.28f && u < 0.72f && std::fmod(v - 0.3f, 0.17f) < 0.08f && v > 0.3f && v < 0.72f; })},
            {{"Icon Restart", 64, 64, 32, 32, 0, 0},
             Icon([](float u, float v) {
                 const float d = Distance(u, v, 0.5f, 0.5f);
                 return d > 0.2f && d < 0.3f && !(u > 0.5f && v < 0.5f);
             })},
            {{"Icon Record", 96, 64, 32, 32, 0, 0}, Icon([](float u, float v) { return Distance(u, v, 0.5f, 0.5f) < 0.22f; }, kRed)},
            {{"Icon Stop", 0, 96, 32, 32, 0, 0}, Icon([](float u, float v) { return Box(u, v, 0.32f, 0.32f, 0.68f, 0.68f); })},
            {{"Icon Pedal", 32, 96, 32, 32, 0, 0},
             Icon([](float u, float v) { return InPolygon(u, v, {{0.36f, 0.28f}, {0.72f, 0.5f}, {0.36f, 0.72f}}); })},
            {{"Icon Throttle", 64, 96, 32, 32, 0, 0},
             Icon([](float u, float v) {
                 return InPolygon(u, v, {{0.26f, 0.3f}, {0.5f, 0.5f}, {0.26f, 0.7f}}) || InPolygon(u, v, {{0.5f, 0.3f}, {0.74f, 0.5f}, {0.5f, 0.7f}});
             })},
            {{"Icon Mode", 96, 96, 32, 32, 0, 0},
             Icon([](float u, float v) { return std::fabs(u - 0.5f) + std::fabs(v - 0.5f) < 0.24f; }, kGold)},
            // Lean back and lean forward: an arrow to the left and one to the right.
            {{"Icon Lean Back", 192, 64, 32, 32, 0, 0},
             Icon([](float u, float v) { return InPolygon(u, v, {{0.26f, 0.5f}, {0.5f, 0.28f}, {0.5f, 0.72f}}) || Box(u, v, 0.48f, 0.42f, 0.74f, 0.58f); })},
            {{"Icon Lean Forward", 224, 64, 32, 32, 0, 0},
             Icon([](float u, float v) { return InPolygon(u, v, {{0.74f, 0.5f}, {0.5f, 0.28f}, {0.5f, 0.72f}}) || Box(u, v, 0.26f, 0.42f, 0.52f, 0.58f); })},
            // The menu pages' close buttons: a cross.
            {{"Cross", 192, 96, 32, 32, 0, 0},
             Icon([](float u, float v) { return u > 0.28f && u < 0.72f && (std::fabs(u - v) < 0.08f || std::fabs(u + v - 1.0f) < 0.08f); })},
            {{"Control Up", 0, 128, 64, 64, 0, 0}, Ring(0.48f, 0.06f, kEdge)},
            {{"Control Down", 64, 128, 64, 64, 0, 0}, Disc(0.48f, kEdge)},
        };
        // The HUD's mode icons: A of each pair lit (filled) and B dim (an outline), set 2 in gold.
        for (int i = 0; i < 8; ++i)
        {
            const bool lit = i % 2 == 0;
            const Colour colour = (i / 2) % 2 ? kGold : kFill;
            list.push_back({{kModeNames[i], 128 + (i % 4) * 16, 96 + (i / 4) * 16, 16, 16, 0, 0},
                            lit ? Disc(0.45f, colour) : Ring(0.45f, 0.15f, colour)});
        }
        for (int i = 0; i < 16; ++i)
            list.push_back({{kHintNames[i], (i % 8) * 32, 192 + (i / 8) * 32, 32, 32, 0, 0}, Hint(i)});
        return list;
    }();
    return entries;
}

DemoHudAtlasSprite Halved(const DemoHudAtlasSprite& s)
{
    return {s.name, s.x / 2, s.y / 2, s.width / 2, s.height / 2, s.border / 2, s.padding / 2};
}

// An entry's picture into the rectangle `s` of a texture `width` x `height` texels, sampled at
// the texels' centres.
void Paint(uint8_t* texels, int width, int height, const DemoHudAtlasSprite& s, const Entry& entry)
{
    // Edges are as wide a share of the sprite at every size: a standard texel's.
    const float texel = 1.0f / float(std::max(entry.sprite.width, entry.sprite.height));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
        {
            const Colour c = entry.picture((x + 0.5f) / s.width, (y + 0.5f) / s.height, texel);
            // Rows of the texture run from the bottom; the rectangles from the top.
            const int row = height - 1 - (s.y + y);
            std::memcpy(texels + (size_t(row) * size_t(width) + size_t(s.x + x)) * 4, c.data(), 4);
        }
}

// The atlas texture at a size: each sprite's picture sampled at its texels' centres.
Texture2D* Build(const char* name, int size, bool small)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->SetName(name);
    texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1);
    // Clamped and unfiltered, as the HUD's own atlas: no sprite bleeds into its neighbour.
    texture->GetSettingsForWrite().m_WrapMode = 1;
    texture->GetSettingsForWrite().m_FilterMode = 0;
    uint8_t* texels = texture->GetRawImageData();
    std::memset(texels, 0, size_t(size) * size * 4);
    for (const Entry& entry : Entries())
        Paint(texels, size, size, small ? Halved(entry.sprite) : entry.sprite, entry);
    return texture;
}

// The level HUD's atlas: the HUD atlas's frame and fill as they are, then the eight mode icons of
// the game atlas in a row beside them, each at the standard atlas's 16 x 16 texels, then the
// on-screen controls' icons at its 32 x 32 texels.
bool InHudAtlas(const std::string& name)
{
    return std::find(std::begin(kModeNames), std::end(kModeNames), name) != std::end(kModeNames) || name.rfind("Icon ", 0) == 0;
}

std::vector<DemoHudAtlasSprite> HudSprites()
{
    std::vector<DemoHudAtlasSprite> list(std::begin(kDemoHudAtlasSprites), std::end(kDemoHudAtlasSprites));
    int x = kDemoHudAtlasWidth;
    for (const Entry& entry : Entries())
        if (InHudAtlas(entry.sprite.name))
        {
            list.push_back({entry.sprite.name, x, 0, entry.sprite.width, entry.sprite.height, 0, 0});
            x += entry.sprite.width;
        }
    return list;
}

Texture2D* BuildHud()
{
    const std::vector<DemoHudAtlasSprite>& sprites = GetGameHudAtlasSprites();
    const int width = sprites.back().x + sprites.back().width;
    int height = kDemoHudAtlasHeight;
    for (const DemoHudAtlasSprite& sprite : sprites)
        height = std::max(height, sprite.y + sprite.height);
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->SetName("GameHudAtlas");
    texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
    texture->GetSettingsForWrite().m_WrapMode = 1;
    texture->GetSettingsForWrite().m_FilterMode = 0;
    uint8_t* texels = texture->GetRawImageData();
    std::memset(texels, 0, size_t(width) * height * 4);
    // The HUD atlas's rows are the texture's top ones (rows run from the bottom).
    PaintDemoHudAtlas(texels + size_t(height - kDemoHudAtlasHeight) * width * 4, width);
    for (const Entry& entry : Entries())
        for (const DemoHudAtlasSprite& sprite : sprites)
            if (std::string(sprite.name) == entry.sprite.name && sprite.x >= kDemoHudAtlasWidth)
                Paint(texels, width, height, sprite, entry);
    return texture;
}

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
    const Palette& p = kPalettes[std::clamp(world, 1, 5) - 1];
    const float x = u * 6.2831853f;
    float farTop = 0.6f, nearTop = 0.8f;
    bool snow = false;
    switch (world)
    {
    case 1: // rolling hills
        farTop = 0.6f - 0.08f * std::sin(x * 1.5f + 1.0f);
        nearTop = 0.78f - 0.06f * std::sin(x * 2.5f);
        break;
    case 2: // flat-topped mesas
        farTop = std::fmod(u * 3.0f, 1.0f) < 0.55f ? 0.45f : 0.68f;
        nearTop = std::fmod(u * 2.0f + 0.3f, 1.0f) < 0.4f ? 0.62f : 0.85f;
        break;
    case 3: // the sea's level line and a pier with its posts
        farTop = 0.62f;
        nearTop = u > 0.55f && (v > 0.74f ? std::fmod(u * 20.0f, 1.0f) < 0.3f : v > 0.7f) ? 0.7f : 1.1f;
        break;
    case 4: // stepped terraces
        farTop = 0.5f + 0.08f * std::floor(std::fabs(u - 0.5f) * 8.0f);
        nearTop = 0.8f - 0.05f * std::floor(u * 4.0f) * (u < 0.5f ? 1.0f : -1.0f);
        break;
    default: // peaks, white above a snow line
    {
        const float peak = 1.0f - std::fabs(std::fmod(u * 3.0f, 1.0f) - 0.5f) * 2.0f;
        farTop = 0.75f - 0.5f * peak;
        nearTop = 0.92f - 0.1f * std::sin(x * 2.0f);
        snow = v < farTop + 0.1f;
        break;
    }
    }
    if (v >= nearTop)
        return p.nearLand;
    if (v >= farTop)
        return snow ? p.nearLand : p.far;
    if (Distance(u * 2.0f, v, 1.5f, 0.25f) < 0.12f)
        return p.sun;
    // The sky lightens evenly down to the horizon, wherever the land's edge stands.
    return Mix(p.skyTop, p.horizon, v / 0.7f);
}
} // namespace gameatlas

const std::vector<DemoHudAtlasSprite>& GetGameAtlasSprites()
{
    static const std::vector<DemoHudAtlasSprite> sprites = [] {
        std::vector<DemoHudAtlasSprite> list;
        for (const gameatlas::Entry& entry : gameatlas::Entries())
            list.push_back(entry.sprite);
        return list;
    }();
    return sprites;
}

const std::vector<DemoHudAtlasSprite>& GetGameAtlasSmallSprites()
{
    static const std::vector<DemoHudAtlasSprite> sprites = [] {
        std::vector<DemoHudAtlasSprite> list;
        for (const gameatlas::Entry& entry : gameatlas::Entries())
            list.push_back(gameatlas::Halved(entry.sprite));
        return list;
    }();
    return sprites;
}

Texture2D* BuildGameAtlasTexture()
{
    return gameatlas::Build("GameAtlas", kGameAtlasSize, false);
}

Texture2D* BuildGameAtlasSmallTexture()
{
    return gameatlas::Build("GameAtlasSmall", kGameAtlasSmallSize, true);
}

const std::vector<DemoHudAtlasSprite>& GetGameHudAtlasSprites()
{
    static const std::vector<DemoHudAtlasSprite> sprites = gameatlas::HudSprites();
    return sprites;
}

Texture2D* BuildGameHudAtlasTexture()
{
    return gameatlas::BuildHud();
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
        list.push_back({"Backdrop1", [] { return BuildGameBackdropTexture(1); }});
        list.push_back({"Backdrop2", [] { return BuildGameBackdropTexture(2); }});
        list.push_back({"Backdrop3", [] { return BuildGameBackdropTexture(3); }});
        list.push_back({"Backdrop4", [] { return BuildGameBackdropTexture(4); }});
        list.push_back({"Backdrop5", [] { return BuildGameBackdropTexture(5); }});
        return list;
    }();
    return recipes;
}
