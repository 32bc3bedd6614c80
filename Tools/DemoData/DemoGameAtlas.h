#pragma once
// The game's interface art, drawn from code into one atlas texture a device size: "GameAtlas"
// (256 x 256 RGBA32) for every device but the small ones, and "GameAtlasSmall" (128 x 128), the
// same pictures drawn again at half the size for the older, smaller devices. Both hold the same
// sprite names: the bar's frame and fill, panels, buttons, pips, stars, medals, the completion
// mark, the HUD's icons and their mode pairs, the on-screen controls and the tutorials' hint
// pictures. Rectangles in texels from the texture's top-left corner, y down.
#include "DemoData/DemoTextures.h"

#include <vector>

class Texture2D;

constexpr int kGameAtlasSize = 256;
constexpr int kGameAtlasSmallSize = 128;

// The sprites of the standard atlas; the small atlas's are the same halved.
const std::vector<DemoHudAtlasSprite>& GetGameAtlasSprites();
const std::vector<DemoHudAtlasSprite>& GetGameAtlasSmallSprites();
Texture2D* BuildGameAtlasTexture();
Texture2D* BuildGameAtlasSmallTexture();
// The demo's textures and the game's two atlases, in the order the game folder stores them.
const std::vector<DemoTextureRecipe>& GetGameTextureRecipes();
