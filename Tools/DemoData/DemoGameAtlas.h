#pragma once
// The game's interface art: one atlas texture a device size, "GameAtlas" (256 x 256 RGBA32) for
// every device but the small ones, and "GameAtlasSmall" (128 x 128), the same pictures drawn again
// at half the size for the older, smaller devices, both with the same sprite names (the bar's
// frame and fill, panels, buttons, pips, stars, medals, the completion mark, the HUD's icons and
// their mode pairs, the on-screen controls and the tutorials' hint pictures), and the levels' HUD
// atlas; their sprites and pictures are the game's atlas file's (DemoAtlases.h). Rectangles in
// texels from the texture's top-left corner, y down. Besides them, the menus' backdrops and the
// message line's band, drawn by code.
#include "DemoData/DemoAtlases.h"
#include "DemoData/DemoTextures.h"

#include <vector>

class Texture2D;

constexpr int kGameAtlasSize = 256;
constexpr int kGameAtlasSmallSize = 128;

// The sprites of the standard atlas; the small atlas's are the same halved (the file's tables).
const std::vector<DemoHudAtlasSprite>& GetGameAtlasSprites();
const std::vector<DemoHudAtlasSprite>& GetGameAtlasSmallSprites();
Texture2D* BuildGameAtlasTexture();
Texture2D* BuildGameAtlasSmallTexture();
// The levels' HUD atlas "GameHudAtlas" (RGBA32, 32 texels high): the HUD atlas's bar frame and
// fill where that atlas has them (its top rows), then in a row the on-screen controls' icons
// ("Icon Pause", "Icon Pedal", "Icon Lean Back" …) and the eight mode icons (the control and rider
// mode pairs the HUD's icons switch between), drawn as in the game atlas.
const std::vector<DemoHudAtlasSprite>& GetGameHudAtlasSprites();
Texture2D* BuildGameHudAtlasTexture();
// The menus' backdrops, one landscape of each world ("Backdrop1" … "Backdrop5", 128 x 64
// RGBA32, clamped): the meadow's green hills, the canyon's red mesas, the harbour's sea and pier,
// the quarry's grey terraces, the summit's snowy peaks, each under its own sky.
constexpr int kGameBackdropWidth = 128;
constexpr int kGameBackdropHeight = 64;
Texture2D* BuildGameBackdropTexture(int world);
// The band under the HUD's message line ("MessageUnderlay", RGBA32, clamped): the panels' dark
// translucent inside, fading out towards its left and right ends.
constexpr int kGameMessageUnderlayWidth = 32;
constexpr int kGameMessageUnderlayHeight = 8;
Texture2D* BuildGameMessageUnderlayTexture();
// The demo's textures, the game's two atlases and its backdrops, in the order the game folder
// stores them.
const std::vector<DemoTextureRecipe>& GetGameTextureRecipes();
