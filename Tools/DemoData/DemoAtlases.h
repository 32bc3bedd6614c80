#pragma once
// The atlases the builder draws, from the content folders' atlas files: the demo's
// (kDemoAtlasContentFile: the HUD's atlas "HudAtlas") and the game's (kGameAtlasContentFile:
// "GameAtlas", "GameAtlasSmall" and the levels' "GameHudAtlas"). A file names its palette's
// colours and, for each atlas, its texture's name and size and its sprites: each by name with its
// rectangle (texels from the texture's top-left corner, y down), its border and padding, and its
// picture, a kind of picture the code draws (a frame, a disc, a ring, a star, a medal, the
// completion mark, an icon of a shape by name, a hint panel) with its parameters. An atlas may
// instead halve another: the same pictures drawn again at half the size.
#include <string>
#include <vector>

class Texture2D;

// A sprite of an atlas as the content's sprite records take it: its name, its rectangle in texels
// from the texture's top-left corner (y down), the same border and the same padding on every side.
struct DemoHudAtlasSprite
{
    const char* name;
    int x, y, width, height;
    int border;
    int padding;
};

extern const char kDemoAtlasContentFile[];
extern const char kGameAtlasContentFile[];

// Reads the atlas files, the demo's from `demoFolder` and, when `gameFolder` is not empty, the
// game's from that folder; the sprite tables and textures below are then those files'. False
// with "file:line:col: message" for a file that cannot be read, a key it does not know, a value
// missing, of the wrong kind or out of range, a sprite outside its atlas, two sprites (or atlases)
// of one name, or a picture kind, icon shape or colour that names nothing. The tables handed out
// stay those first read: a later call naming another folder fails.
bool UseAtlasContent(const std::string& demoFolder, const std::string& gameFolder, std::string* error);

// An atlas's sprites by its texture's name, in its file's order (a halving atlas's: its source's
// halved). Read from the default folders on first use when UseAtlasContent was not called; a
// builder that cannot read them stops with the file's fault.
const std::vector<DemoHudAtlasSprite>& GetAtlasSprites(const std::string& texture);
// The atlas texture of that name (RGBA32, clamped, unfiltered): each sprite's picture sampled at
// its texels' centres, clear between them.
Texture2D* BuildAtlasTexture(const std::string& texture);

// An atlas's sprite records as a content file gives them to the toolkit's atlas (each a
// UISpriteData by field name), for the content that lists an atlas's sprites by calling for them.
struct ContentNode;
ContentNode AtlasSpriteRecords(const std::vector<DemoHudAtlasSprite>& sprites);
