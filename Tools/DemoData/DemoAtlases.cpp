// The atlases: their files read, their pictures drawn by kind and their textures made.
#include "DemoData/DemoAtlases.h"
#include "DemoData/ContentFields.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"

#include "Textures/Texture2D.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

// Both names are joined to their folder with a slash in UseAtlasContent. The header's extern
// declarations give these constants external linkage; without that header, a const at namespace
// scope would be private to this source.
const char kDemoAtlasContentFile[] = "HudAtlas.yaml";
const char kGameAtlasContentFile[] = "Atlases.yaml";

namespace atlascontent
{
using Colour = std::array<uint8_t, 4>;
// Where a picture draws nothing.
const Colour kClear = {0, 0, 0, 0};

// A picture: the colour at (u, v) in 0 … 1 across the sprite (v down); `texel` is a texel of the
// sprite across as its own atlas draws it (a halving atlas's: its source's), so that edges take
// the same share of the sprite at both sizes.
using Picture = std::function<Colour(float u, float v, float texel)>;

// Measured in shares of the sprite and not in texels, so a shape built on it stretches with the
// rectangle: a disc of radius 0.45 spans 28.8 texels across and 14.4 down in a 32 x 16 sprite.
float Distance(float u, float v, float cu, float cv)
{
    return std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
}

// Even-odd test: counts the edges that a ray from (u, v) towards greater u crosses, and an odd
// count means inside. The points may run in either direction and the polygon may have notches, as
// the star has.
bool InPolygon(float u, float v, const std::vector<std::array<float, 2>>& points)
{
    bool inside = false;
    // `j` trails `i` by one and starts at the last point, so the closing edge is tested too. With
    // no points the size minus one wraps round, but the loop never runs and the answer is false.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const auto& a = points[i];
        const auto& b = points[j];
        // The first half holds only for an edge with one end below `v` and one not, so the
        // division is never by zero, and a corner lying exactly at `v` is not counted twice. For
        // Pedal's triangle at (0.5, 0.5), the left edge crosses at 0.36, which is not to the
        // right, and one slanted edge crosses at 0.72, which is: one crossing, inside.
        if ((a[1] > v) != (b[1] > v) && u < (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

// All four sides belong to the box.
bool Box(float u, float v, float u0, float v0, float u1, float v1)
{
    return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}

// The five-pointed star about the centre, its points at radius 0.48, its notches at 0.2.
std::vector<std::array<float, 2>> StarPoints()
{
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 10; ++i)
    {
        // Steps of 36 degrees, starting a quarter turn back, so that point 0 is the top one (v
        // runs down): (0.5, 0.52 - 0.48) = (0.5, 0.04). Even steps are points and odd ones
        // notches.
        const float angle = float(i) * 3.14159265f / 5.0f - 3.14159265f / 2.0f;
        const float r = i % 2 == 0 ? 0.48f : 0.2f;
        points.push_back({0.5f + r * std::cos(angle), 0.52f + r * std::sin(angle)});
    }
    return points;
}

// The icons' marks by shape name, each on the icon's round ground.
using Mark = bool (*)(float u, float v);
// The names are those an atlas file may give as an icon's `shape`. ReadPicture looks them up here
// and keeps only the function pointer, so a mark must be a lambda that captures nothing.
const std::map<std::string, Mark>& IconShapes()
{
    // Menu's bars repeat every 0.17 and are 0.08 thick: 0.30 to 0.38, 0.47 to 0.55 and 0.64 to
    // 0.72. Its test v > 0.3 is needed because fmod of a negative number is negative and would
    // pass as part of a bar.
    static const std::map<std::string, Mark> shapes = {
        {"Pause", [](float u, float v) { return Box(u, v, 0.32f, 0.28f, 0.44f, 0.72f) || Box(u, v, 0.56f, 0.28f, 0.68f, 0.72f); }},
        {"Menu", [](float u, float v) { return u > 0.28f && u < 0.72f && std::fmod(v - 0.3f, 0.17f) < 0.08f && v > 0.3f && v < 0.72f; }},
        {"Restart",
         [](float u, float v) {
             // A ring with its upper right quarter left open.
             const float d = Distance(u, v, 0.5f, 0.5f);
             return d > 0.2f && d < 0.3f && !(u > 0.5f && v < 0.5f);
         }},
        {"Record", [](float u, float v) { return Distance(u, v, 0.5f, 0.5f) < 0.22f; }},
        {"Stop", [](float u, float v) { return Box(u, v, 0.32f, 0.32f, 0.68f, 0.68f); }},
        {"Pedal", [](float u, float v) { return InPolygon(u, v, {{0.36f, 0.28f}, {0.72f, 0.5f}, {0.36f, 0.72f}}); }},
        {"Throttle",
         [](float u, float v) {
             return InPolygon(u, v, {{0.26f, 0.3f}, {0.5f, 0.5f}, {0.26f, 0.7f}}) || InPolygon(u, v, {{0.5f, 0.3f}, {0.74f, 0.5f}, {0.5f, 0.7f}});
         }},
        {"Mode", [](float u, float v) { return std::fabs(u - 0.5f) + std::fabs(v - 0.5f) < 0.24f; }},
        // Lean back and lean forward: an arrow to the left and one to the right.
        {"Lean Back",
         [](float u, float v) { return InPolygon(u, v, {{0.26f, 0.5f}, {0.5f, 0.28f}, {0.5f, 0.72f}}) || Box(u, v, 0.48f, 0.42f, 0.74f, 0.58f); }},
        {"Lean Forward",
         [](float u, float v) { return InPolygon(u, v, {{0.74f, 0.5f}, {0.5f, 0.28f}, {0.5f, 0.72f}}) || Box(u, v, 0.26f, 0.42f, 0.52f, 0.58f); }},
        // The menu pages' close buttons: a cross.
        {"Cross", [](float u, float v) { return u > 0.28f && u < 0.72f && (std::fabs(u - v) < 0.08f || std::fabs(u + v - 1.0f) < 0.08f); }},
    };
    return shapes;
}

// A frame: the edge colour `border` texels deep, the inside colour within.
Picture Frame(float border, Colour edge, Colour inside)
{
    return [=](float u, float v, float texel) {
        // The border is given in texels and turned into a share of the sprite. A border of 2 on a
        // 32 texel sprite is 0.0625, which takes the texel centres at 0.016 and 0.047. Halved to
        // 16 texels the share is still 0.0625 and takes only the centre at 0.031, so one texel.
        const float b = border * texel;
        return u < b || v < b || u > 1.0f - b || v > 1.0f - b ? edge : inside;
    };
}

// The circle itself is outside, and there is no blending at the edge: a texel is wholly the colour
// or wholly clear.
Picture Disc(float radius, Colour colour)
{
    return [=](float u, float v, float) { return Distance(u, v, 0.5f, 0.5f) < radius ? colour : kClear; };
}

// `width` is measured inwards from `outer`. When it is greater than `outer` the inner bound is
// negative and the ring becomes a full disc.
Picture Ring(float outer, float width, Colour colour)
{
    return [=](float u, float v, float) {
        const float d = Distance(u, v, 0.5f, 0.5f);
        return d < outer && d > outer - width ? colour : kClear;
    };
}

Picture Star(bool filled, Colour colour)
{
    return [=](float u, float v, float texel) {
        // Built at the first star texel drawn and shared by every star, since the shape depends on
        // neither the colour nor the style.
        static const std::vector<std::array<float, 2>> points = StarPoints();
        if (!InPolygon(u, v, points))
            return kClear;
        if (filled)
            return colour;
        // The outline: inside, but a rim's width (two texels) from some point outside.
        const float rim = 2.0f * texel;
        // Only the four diagonal neighbours are tried; one of them outside the star is enough to
        // make this texel part of the outline. A texel with all four inside belongs to the hollow
        // middle and stays clear.
        for (float du : {-rim, rim})
            for (float dv : {-rim, rim})
                if (!InPolygon(u + du, v + dv, points))
                    return colour;
        return kClear;
    };
}

// A medal: a disc of the metal hung from a ribbon that widens upwards.
Picture Medal(Colour metal, Colour ribbon)
{
    return [=](float u, float v, float) {
        // The ribbon's half width grows from 0.15 at v = 0.35 to 0.22 at the top edge. It is
        // tested before the disc, whose top reaches v = 0.26, so the ribbon lies over the metal
        // where they meet.
        if (v < 0.35f && std::fabs(u - 0.5f) < 0.15f + 0.2f * (0.35f - v))
            return ribbon;
        return Distance(u, v, 0.5f, 0.62f) < 0.36f ? metal : kClear;
    };
}

// The completion mark: a tick on a disc.
Picture Completed(Colour ground, Colour tick)
{
    return [=](float u, float v, float) {
        // The ground's bound comes first, so the tick can never show outside the disc.
        if (Distance(u, v, 0.5f, 0.5f) >= 0.47f)
            return kClear;
        // The tick: two strokes, down to (0.42, 0.7) and up to (0.75, 0.3).
        auto nearSegment = [&](float au, float av, float bu, float bv) {
            const float du = bu - au, dv = bv - av;
            // How far along the stroke the nearest point lies, from 0 at its start to 1 at its
            // end. Clamping keeps that point on the stroke, which gives round ends and a joined
            // corner where the two strokes share (0.42, 0.7). Both strokes have a length, so the
            // divisor is not zero.
            const float t = std::clamp(((u - au) * du + (v - av) * dv) / (du * du + dv * dv), 0.0f, 1.0f);
            return Distance(u, v, au + t * du, av + t * dv) < 0.07f;
        };
        return nearSegment(0.25f, 0.5f, 0.42f, 0.7f) || nearSegment(0.42f, 0.7f, 0.75f, 0.3f) ? tick : ground;
    };
}

// An icon: its shape's mark on a round ground.
Picture Icon(Mark mark, Colour colour, Colour ground)
{
    return [=](float u, float v, float) {
        // Clear outside the ground whatever the mark says, so a shape need not keep itself within
        // the circle.
        if (Distance(u, v, 0.5f, 0.5f) >= 0.48f)
            return kClear;
        return mark(u, v) ? colour : ground;
    };
}

// A hint picture: a panel, its edge two texels deep, with `columns` x `rows` marks within.
Picture Hint(int columns, int rows, Colour edge, Colour inside, Colour mark)
{
    return [=](float u, float v, float texel) {
        if (u < 2.0f * texel || v < 2.0f * texel || u > 1.0f - 2.0f * texel || v > 1.0f - 2.0f * texel)
            return edge;
        // The marks share the middle 0.8 of the sprite, and the larger count sets the cell for
        // both directions. With 4 columns and 2 rows a cell is 0.2: the columns fill 0.1 to 0.9,
        // the rows only 0.1 to 0.5. ReadPicture keeps both counts at 1 or more, so this does not
        // divide by zero.
        const float cell = 0.8f / float(std::max(columns, rows));
        const float du = u - 0.1f, dv = v - 0.1f;
        const int column = int(du / cell), row = int(dv / cell);
        // The tests for du and dv below zero are needed because the conversion to int cuts towards
        // zero: -0.05 in a cell of 0.2 would also count as column 0. A mark fills the first 0.7 of
        // its cell each way, and the rest is the gap to the next.
        if (du >= 0 && dv >= 0 && column < columns && row < rows && std::fmod(du, cell) < cell * 0.7f && std::fmod(dv, cell) < cell * 0.7f)
            return mark;
        return inside;
    };
}

// A sprite as read from the file, complete enough to be drawn at any later time: the picture holds
// its colours by value and needs neither the palette nor the parsed nodes.
struct PaintedSprite
{
    // Unique within its atlas. The atlas's table points at this string's characters, so it must
    // not change once that table is filled.
    std::string name;
    // Texels of its own atlas, with y down from the top. Border and padding stay 0 when the file
    // leaves them out.
    int x = 0, y = 0, width = 0, height = 0, border = 0, padding = 0;
    Picture picture;
    // The sprite's size as its picture's edges are measured (a halved sprite's source's).
    int drawnWidth = 0, drawnHeight = 0;
    // Where the sprite stands in its file, for faults found later, such as a second sprite of the
    // same name or odd texels when the atlas is halved.
    ContentMark mark;
};

// One texture to make. ReadAtlasFile fills all but the table, which AddAtlasFile adds once the
// atlas rests in its final place.
struct Atlas
{
    std::string texture;
    int width = 0, height = 0;
    std::vector<PaintedSprite> sprites;
    // The sprites as the content's sprite records take them (their names point into `sprites`).
    std::vector<DemoHudAtlasSprite> table;
};

using Palette = std::map<std::string, Colour>;

// Looks up the colour that `node` names. `owner` is the place handed on with the node for the
// reader's messages, and `what` begins the message about an unknown name. `out` is written only on
// success.
bool ColourNamed(const ContentNode* node, const ContentMark& owner, const std::string& what, const Palette& palette, Colour& out,
                 std::string* error)
{
    std::string name;
    if (!ReadContentName(node, owner, what, name, error))
        return false;
    const auto found = palette.find(name);
    if (found == palette.end())
        return ContentFaultAt(error, node->mark, what + " names colour '" + name + "', which the file's colours do not have");
    out = found->second;
    return true;
}

// Fills `out` with the file's colours and stops at the first fault, leaving the ones read before
// it in place; the caller then gives up the whole file.
bool ReadPalette(const ContentNode* node, const ContentMark& owner, Palette& out, std::string* error)
{
    if (node == nullptr || node->kind != ContentNode::kMap)
        return ContentFaultAt(error, node ? node->mark : owner, "an atlas file's 'colours' is a mapping of names to [red, green, blue, alpha]");
    // A mapping's keys, key marks and items are parallel lists: entry i of each belongs together.
    for (size_t i = 0; i < node->keys.size(); ++i)
    {
        const ContentNode& value = node->items[i];
        const std::string what = "colour '" + node->keys[i] + "'";
        if (value.kind != ContentNode::kList || value.items.size() != 4)
            return ContentFaultAt(error, value.mark, what + " is [red, green, blue, alpha], each 0 to 255");
        Colour colour;
        for (size_t c = 0; c < 4; ++c)
        {
            int channel = 0;
            if (!ReadContentIntIn(&value.items[c], value.mark, what, 0, 255, channel, error))
                return false;
            colour[c] = uint8_t(channel);
        }
        // emplace leaves an existing entry alone and reports it, which is how a repeated name is
        // caught. The fault is placed at the second name.
        if (!out.emplace(node->keys[i], colour).second)
            return ContentFaultAt(error, node->keyMarks[i], "two colours are named '" + node->keys[i] + "'");
    }
    return true;
}

// A sprite's picture: a mapping of one key, the kind, to its parameters.
bool ReadPicture(const ContentNode* node, const ContentMark& owner, const std::string& sprite, const Palette& palette, Picture& out,
                 std::string* error)
{
    // Told apart from a picture of the wrong form because there is no node whose place the message
    // could give; the sprite's own is used.
    if (node == nullptr)
        return ContentFaultAt(error, owner, "sprite '" + sprite + "' has no picture");
    // The count of keys is tested before the first item is looked at, so an empty mapping is
    // refused here and never indexed.
    if (node->kind != ContentNode::kMap || node->keys.size() != 1 || node->items[0].kind != ContentNode::kMap)
        return ContentFaultAt(error, node->mark, "the picture of sprite '" + sprite + "' is a mapping of its kind to its parameters ({disc: {radius: 0.45, colour: Gold}})");
    const std::string& kind = node->keys[0];
    const ContentNode& p = node->items[0];
    const std::string what = kind + " of sprite '" + sprite + "'";
    // These two helpers name the parameter, the kind and the sprite in their faults. In the
    // branches below they are chained with ||, so reading stops at the first fault and its message
    // is the one kept.
    auto colour = [&](const char* key, Colour& c) { return ColourNamed(p.Get(key), p.mark, std::string("the ") + key + " of the " + what, palette, c, error); };
    auto number = [&](const char* key, float high, float& f) {
        return ReadContentFloatIn(p.Get(key), p.mark, std::string("the ") + key + " of the " + what, 0.0f, high, f, error);
    };
    Colour a, b, c;
    float f = 0, g = 0;
    if (kind == "frame")
    {
        // The border is in texels, hence its bound of 1024. Disc and ring take shares of the
        // sprite instead, bounded by 1.
        if (!CheckContentKeys(p, {"border", "edge", "inside"}, "a frame", error) || !number("border", 1024.0f, f) || !colour("edge", a) ||
            !colour("inside", b))
            return false;
        out = Frame(f, a, b);
    }
    else if (kind == "disc")
    {
        if (!CheckContentKeys(p, {"radius", "colour"}, "a disc", error) || !number("radius", 1.0f, f) || !colour("colour", a))
            return false;
        out = Disc(f, a);
    }
    else if (kind == "ring")
    {
        if (!CheckContentKeys(p, {"outer", "width", "colour"}, "a ring", error) || !number("outer", 1.0f, f) || !number("width", 1.0f, g) ||
            !colour("colour", a))
            return false;
        out = Ring(f, g, a);
    }
    else if (kind == "star")
    {
        std::string style;
        if (!CheckContentKeys(p, {"style", "colour"}, "a star", error) ||
            !ReadContentName(p.Get("style"), p.mark, "the style of the " + what, style, error) || !colour("colour", a))
            return false;
        // Any name passes the read above, so the style is held to its two words here. The node is
        // known to exist by now, because a name was read from it.
        if (style != "filled" && style != "outline")
            return ContentFaultAt(error, p.Get("style")->mark, "the style of the " + what + " is 'filled' or 'outline', not '" + style + "'");
        out = Star(style == "filled", a);
    }
    else if (kind == "medal")
    {
        if (!CheckContentKeys(p, {"metal", "ribbon"}, "a medal", error) || !colour("metal", a) || !colour("ribbon", b))
            return false;
        out = Medal(a, b);
    }
    else if (kind == "completed")
    {
        if (!CheckContentKeys(p, {"ground", "tick"}, "a completion mark", error) || !colour("ground", a) || !colour("tick", b))
            return false;
        out = Completed(a, b);
    }
    else if (kind == "icon")
    {
        std::string shape;
        if (!CheckContentKeys(p, {"shape", "colour", "ground"}, "an icon", error) ||
            !ReadContentName(p.Get("shape"), p.mark, "the shape of the " + what, shape, error))
            return false;
        // The shape is settled before the colours are read, so an unknown shape is reported ahead
        // of a bad colour. The map lives as long as the program, and the picture keeps the
        // function found in it.
        const auto found = IconShapes().find(shape);
        if (found == IconShapes().end())
            return ContentFaultAt(error, p.Get("shape")->mark, "the " + what + " has shape '" + shape + "', which no icon has");
        if (!colour("colour", a) || !colour("ground", b))
            return false;
        out = Icon(found->second, a, b);
    }
    else if (kind == "hint")
    {
        int columns = 0, rows = 0;
        if (!CheckContentKeys(p, {"columns", "rows", "edge", "inside", "mark"}, "a hint", error) ||
            !ReadContentIntIn(p.Get("columns"), p.mark, "the columns of the " + what, 1, 64, columns, error) ||
            !ReadContentIntIn(p.Get("rows"), p.mark, "the rows of the " + what, 1, 64, rows, error) || !colour("edge", a) ||
            !colour("inside", b) || !colour("mark", c))
            return false;
        out = Hint(columns, rows, a, b, c);
    }
    else
        return ContentFaultAt(error, node->keyMarks[0],
                     "sprite '" + sprite + "' has a picture of kind '" + kind + "', which is none of frame, disc, ring, star, medal, completed, icon or hint");
    return true;
}

// Appends the listed sprites to `atlas`, whose texture name and size must be set already: the
// messages use the name, and the size bounds every rectangle.
bool ReadSprites(const ContentNode& list, const Palette& palette, Atlas& atlas, std::string* error)
{
    for (const ContentNode& item : list.items)
    {
        if (item.kind != ContentNode::kMap)
            return ContentFaultAt(error, item.mark, "a sprite of atlas '" + atlas.texture + "' is a mapping");
        // Made afresh for each item, so a border or padding left out is 0 and not the previous
        // sprite's.
        PaintedSprite s;
        s.mark = item.mark;
        if (!CheckContentKeys(item, {"name", "x", "y", "width", "height", "border", "padding", "picture"}, "a sprite", error) ||
            !ReadContentName(item.Get("name"), item.mark, "a sprite's name", s.name, error))
            return false;
        const std::string what = "sprite '" + s.name + "' of atlas '" + atlas.texture + "'";
        // A border or padding left out is none.
        const auto optional = [&](const char* key, int& out) {
            const std::string named = "the " + std::string(key) + " of " + what;
            return item.Get(key) == nullptr || ReadContentIntIn(item.Get(key), item.mark, named, 0, 1024, out, error);
        };
        if (!ReadContentIntIn(item.Get("x"), item.mark, "the x of " + what, 0, atlas.width - 1, s.x, error) ||
            !ReadContentIntIn(item.Get("y"), item.mark, "the y of " + what, 0, atlas.height - 1, s.y, error) ||
            !ReadContentIntIn(item.Get("width"), item.mark, "the width of " + what, 1, atlas.width, s.width, error) ||
            !ReadContentIntIn(item.Get("height"), item.mark, "the height of " + what, 1, atlas.height, s.height, error) ||
            !optional("border", s.border) || !optional("padding", s.padding) ||
            !ReadPicture(item.Get("picture"), item.mark, s.name, palette, s.picture, error))
            return false;
        // Each value alone may be in range while the sum is not: in an atlas 64 wide, x 40 and
        // width 32 both pass above, but reach 72. BuildAtlasTexture writes texels without a test
        // of its own and relies on this one.
        if (s.x + s.width > atlas.width || s.y + s.height > atlas.height)
            return ContentFaultAt(error, item.mark,
                         what + " (" + std::to_string(s.width) + " x " + std::to_string(s.height) + " at " + std::to_string(s.x) + ", " +
                             std::to_string(s.y) + ") reaches outside the atlas's " + std::to_string(atlas.width) + " x " +
                             std::to_string(atlas.height) + " texels");
        for (const PaintedSprite& other : atlas.sprites)
            if (other.name == s.name)
                return ContentFaultAt(error, item.mark, "atlas '" + atlas.texture + "' has two sprites named '" + s.name + "' (the first at " + other.mark.Text() + ")");
        // An atlas with its own sprites draws them at their own size; only a halved copy has a
        // drawn size that differs from its rectangle.
        s.drawnWidth = s.width;
        s.drawnHeight = s.height;
        atlas.sprites.push_back(std::move(s));
    }
    return true;
}

// An atlas that halves `source`: its sprites the source's, every rectangle and border halved,
// their pictures the same (their edges measured at the source's size).
bool Halve(const Atlas& source, const ContentMark& mark, Atlas& atlas, std::string* error)
{
    // Compared by doubling, so a source of odd width or height can never be halved: no whole
    // number doubled gives 65.
    if (atlas.width * 2 != source.width || atlas.height * 2 != source.height)
        return ContentFaultAt(error, mark,
                     "atlas '" + atlas.texture + "' halves '" + source.texture + "', so it is " + std::to_string(source.width / 2) + " x " +
                         std::to_string(source.height / 2) + " texels");
    for (const PaintedSprite& s : source.sprites)
    {
        // Refused, since half of an odd place or size would fall between texels. The fault points
        // at the source's sprite, where the numbers are written.
        if (s.x % 2 || s.y % 2 || s.width % 2 || s.height % 2)
            return ContentFaultAt(error, s.mark, "sprite '" + s.name + "' of atlas '" + source.texture + "', which '" + atlas.texture +
                                            "' halves, does not lie on even texels");
        // The copy keeps drawnWidth and drawnHeight, and so the edges' share. A 32 texel sprite
        // halved twice is 8 texels wide and still drawn as 32. Border and padding are divided as
        // whole numbers: 5 becomes 2.
        PaintedSprite half = s;
        half.x /= 2, half.y /= 2, half.width /= 2, half.height /= 2, half.border /= 2, half.padding /= 2;
        atlas.sprites.push_back(std::move(half));
    }
    return true;
}

// Reads one file into `atlases`, which the caller passes empty. On a fault the list may hold the
// atlases before it, so it must be thrown away, as AddAtlasFile does.
bool ReadAtlasFile(const std::string& path, std::vector<Atlas>& atlases, std::string* error)
{
    ContentNode root;
    if (!ReadContentFile(path, root, error))
        return false;
    if (root.kind != ContentNode::kMap)
        return ContentFaultAt(error, root.mark, "an atlas file is a mapping of 'colours' and 'atlases'");
    if (!CheckContentKeys(root, {"colours", "atlases"}, "an atlas file", error))
        return false;
    // Needed only while the file is read: each picture takes copies of its colours.
    Palette palette;
    if (!ReadPalette(root.Get("colours"), root.mark, palette, error))
        return false;
    const ContentNode* list = root.Get("atlases");
    if (list == nullptr || list->kind != ContentNode::kList)
        return ContentFaultAt(error, list ? list->mark : root.mark, "an atlas file's 'atlases' is a list of atlases");
    for (const ContentNode& item : list->items)
    {
        if (item.kind != ContentNode::kMap)
            return ContentFaultAt(error, item.mark, "an atlas is a mapping of its texture, width, height and sprites");
        Atlas atlas;
        if (!CheckContentKeys(item, {"texture", "width", "height", "sprites", "halves"}, "an atlas", error) ||
            !ReadContentName(item.Get("texture"), item.mark, "an atlas's texture", atlas.texture, error))
            return false;
        const std::string what = "atlas '" + atlas.texture + "'";
        if (!ReadContentIntIn(item.Get("width"), item.mark, "the width of " + what, 1, 4096, atlas.width, error) ||
            !ReadContentIntIn(item.Get("height"), item.mark, "the height of " + what, 1, 4096, atlas.height, error))
            return false;
        // Compares only within this file. AddAtlasFile compares with the files read earlier.
        for (const Atlas& other : atlases)
            if (other.texture == atlas.texture)
                return ContentFaultAt(error, item.mark, "two atlases of the file are of texture '" + atlas.texture + "'");
        const ContentNode* sprites = item.Get("sprites");
        const ContentNode* halves = item.Get("halves");
        // True when both are given and also when neither is, so just one of the two passes.
        if ((sprites == nullptr) == (halves == nullptr))
            return ContentFaultAt(error, item.mark, what + " has its 'sprites' or 'halves' another atlas, one of them");
        if (sprites)
        {
            if (sprites->kind != ContentNode::kList)
                return ContentFaultAt(error, sprites->mark, "the sprites of " + what + " are a list");
            if (!ReadSprites(*sprites, palette, atlas, error))
                return false;
        }
        else
        {
            std::string name;
            if (!ReadContentName(halves, item.mark, "the atlas " + what + " halves", name, error))
                return false;
            // Only atlases already finished are searched. An atlas therefore cannot halve itself
            // or one further down, and no circle can arise.
            const auto source = std::find_if(atlases.begin(), atlases.end(), [&](const Atlas& a) { return a.texture == name; });
            if (source == atlases.end())
                return ContentFaultAt(error, halves->mark, what + " halves '" + name + "', which no atlas before it in the file is");
            // `source` points into `atlases`, so the new atlas is pushed only after this call;
            // growing the vector sooner could leave the source dangling.
            if (!Halve(*source, halves->mark, atlas, error))
                return false;
        }
        atlases.push_back(std::move(atlas));
    }
    return true;
}

// What has been read so far, one for the whole program.
struct AtlasContent
{
    // Guards all the fields below. It is not recursive: whoever holds it must not call
    // UseAtlasContent or FindAtlas.
    std::mutex mutex;
    // Each flag is set only after its file was added whole, and its folder means nothing before
    // that.
    bool demoRead = false;
    bool gameRead = false;
    std::string demoFolder;
    std::string gameFolder;
    // Added to, never changed: the tables handed out and their names stay where they point.
    std::deque<Atlas> atlases;
};

// Made at the first call, so it is ready even for a caller that runs while other globals are still
// being set up.
AtlasContent& Content()
{
    static AtlasContent content;
    return content;
}

// The file's atlases added to those read, unless the file has a fault or makes a texture another
// file made.
bool AddAtlasFile(AtlasContent& content, const std::string& path, std::string* error)
{
    // Read into a list of its own first, so that a fault anywhere in the file leaves the shared
    // content as it was. The caller holds the mutex.
    std::vector<Atlas> atlases;
    if (!ReadAtlasFile(path, atlases, error))
        return false;
    // Every atlas is compared before the first one is added, so the file goes in whole or not at
    // all.
    for (const Atlas& atlas : atlases)
        for (const Atlas& other : content.atlases)
            if (atlas.texture == other.texture)
                return SetError(error, path + ": makes texture '" + atlas.texture + "', which another atlas file makes"), false;
    for (Atlas& atlas : atlases)
    {
        // Moved in before its table is built, so that the names pointed to are those of the stored
        // sprites. Pushing onto the end of a deque leaves references to its earlier elements
        // valid, which a vector would not.
        content.atlases.push_back(std::move(atlas));
        Atlas& added = content.atlases.back();
        for (const PaintedSprite& s : added.sprites)
            added.table.push_back({s.name.c_str(), s.x, s.y, s.width, s.height, s.border, s.padding});
    }
    return true;
}

// The atlas of that texture, the files read from the default folders when they were not yet.
const Atlas* FindAtlas(const std::string& texture)
{
    AtlasContent& content = Content();
    // A folder already read stays the one read; the one not yet read is the default.
    std::string demoFolder = kDemoContentFolder, gameFolder = kGameContentFolder;
    {
        // Held only for this block. UseAtlasContent below takes the same mutex and would lock
        // against this thread if it were still held. The atlas returned remains valid without the
        // lock, since stored atlases neither move nor change.
        const std::lock_guard<std::mutex> lock(content.mutex);
        for (const Atlas& atlas : content.atlases)
            if (atlas.texture == texture)
                return &atlas;
        // With both files read there is nowhere left to look. Before that, a name not found makes
        // the remaining file be read.
        if (content.demoRead && content.gameRead)
            return nullptr;
        if (content.demoRead)
            demoFolder = content.demoFolder;
        if (content.gameRead)
            gameFolder = content.gameFolder;
    }
    std::string error;
    if (!UseAtlasContent(demoFolder, gameFolder, &error))
    {
        // Only a caller that skipped the folder's own read (which reports the fault) comes here.
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    // Searches again now that the files are in. Once both are marked as read, that search ends
    // with the atlas or with null.
    return FindAtlas(texture);
}
} // namespace atlascontent


// May be called repeatedly: a folder already read is not read again, and the mutex is held
// throughout, so two threads cannot read the same file twice.
bool UseAtlasContent(const std::string& demoFolder, const std::string& gameFolder, std::string* error)
{
    atlascontent::AtlasContent& content = atlascontent::Content();
    const std::lock_guard<std::mutex> lock(content.mutex);
    // Folders are compared as text, so the same folder written with a trailing slash counts as
    // another one.
    if (content.demoRead && demoFolder != content.demoFolder)
        return SetError(error, "the demo's atlases were read from " + content.demoFolder + ", not from " + demoFolder), false;
    if (!content.demoRead)
    {
        if (!atlascontent::AddAtlasFile(content, demoFolder + "/" + kDemoAtlasContentFile, error))
            return false;
        // Set before the game's file is tried. If that one fails, the demo's atlases stay, and a
        // later call goes straight on to the game's.
        content.demoRead = true;
        content.demoFolder = demoFolder;
    }
    // The demo alone was asked for. The game's file may still be added later: a call with ("a",
    // "") followed by ("a", "b") reads only b's file the second time.
    if (gameFolder.empty())
        return true;
    if (content.gameRead)
    {
        if (gameFolder == content.gameFolder)
            return true;
        return SetError(error, "the game's atlases were read from " + content.gameFolder + ", not from " + gameFolder), false;
    }
    if (!atlascontent::AddAtlasFile(content, gameFolder + "/" + kGameAtlasContentFile, error))
        return false;
    content.gameRead = true;
    content.gameFolder = gameFolder;
    return true;
}

// The reference stays valid for the rest of the program. A texture that no file makes gives an
// empty list, whereas BuildAtlasTexture stops the program for it.
const std::vector<DemoHudAtlasSprite>& GetAtlasSprites(const std::string& texture)
{
    static const std::vector<DemoHudAtlasSprite> none;
    const atlascontent::Atlas* atlas = atlascontent::FindAtlas(texture);
    return atlas ? atlas->table : none;
}

// Draws a new texture at every call; nothing is kept between calls.
Texture2D* BuildAtlasTexture(const std::string& texture)
{
    const atlascontent::Atlas* atlas = atlascontent::FindAtlas(texture);
    if (atlas == nullptr)
    {
        std::fprintf(stderr, "no atlas file makes texture '%s'\n", texture.c_str());
        std::abort();
    }
    Texture2D* made = CreateObjectFromCode<Texture2D>();
    made->SetName(atlas->texture.c_str());
    made->InitTexture(atlas->width, atlas->height, kTexFormatRGBA32, 0, 1);
    // Clamped and unfiltered: no sprite bleeds into its neighbour, the frames' corners stay sharp.
    made->GetSettingsForWrite().m_WrapMode = 1;
    made->GetSettingsForWrite().m_FilterMode = 0;
    uint8_t* texels = made->GetRawImageData();
    // Four zero bytes are the clear colour, so what no sprite covers is already finished.
    std::memset(texels, 0, size_t(atlas->width) * size_t(atlas->height) * 4);
    // Sprites are written in the table's order without blending: where two rectangles overlap, the
    // later one's texels replace the earlier one's, clear ones included.
    for (const atlascontent::PaintedSprite& s : atlas->sprites)
    {
        // Edges are as wide a share of the sprite at every size: a texel of the size it is drawn at.
        const float texel = 1.0f / float(std::max(s.drawnWidth, s.drawnHeight));
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
            {
                // The half places the sample at the texel's centre: an 8 texel sprite is sampled
                // from 0.0625 to 0.9375, the same distance from both sides, which keeps
                // symmetrical shapes symmetrical.
                const atlascontent::Colour c = s.picture((x + 0.5f) / s.width, (y + 0.5f) / s.height, texel);
                // Rows of the texture run from the bottom; the rectangles from the top.
                const int row = atlas->height - 1 - (s.y + y);
                // In a 64 x 64 atlas the first texel of a sprite at (8, 10) goes to row 63 - 10 =
                // 53, so to byte (53 * 64 + 8) * 4 = 13600.
                std::memcpy(texels + (size_t(row) * size_t(atlas->width) + size_t(s.x + x)) * 4, c.data(), 4);
            }
    }
    return made;
}

// An atlas's sprite records as the content gives them, each a UISpriteData by field name: its
// name, its rectangle in the atlas's pixels, the same border and the same padding on every side.
ContentNode AtlasSpriteRecords(const std::vector<DemoHudAtlasSprite>& sprites)
{
    ContentNode records;
    records.kind = ContentNode::kList;
    for (const DemoHudAtlasSprite& sprite : sprites)
    {
        // Every value is given as text, numbers too, in the form of a content file's scalars. One
        // node each serves all four sides.
        const ContentNode border = ContentText(std::to_string(sprite.border)), padding = ContentText(std::to_string(sprite.padding));
        records.items.push_back(ContentMapping({{"name", ContentText(sprite.name)},
                                                {"x", ContentText(std::to_string(sprite.x))},
                                                {"y", ContentText(std::to_string(sprite.y))},
                                                {"width", ContentText(std::to_string(sprite.width))},
                                                {"height", ContentText(std::to_string(sprite.height))},
                                                {"leftBorder", border},
                                                {"rightBorder", border},
                                                {"topBorder", border},
                                                {"bottomBorder", border},
                                                {"leftPadding", padding},
                                                {"rightPadding", padding},
                                                {"topPadding", padding},
                                                {"bottomPadding", padding}}));
    }
    return records;
}
