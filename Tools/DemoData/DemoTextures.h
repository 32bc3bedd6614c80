#pragma once

#include <cstdint>
#include <vector>

class Texture2D;

// The demo's textures, each made from code; the caller owns the new texture (made from code,
// readable, not uploaded).
struct DemoTextureRecipe
{
    const char* name;
    Texture2D* (*build)();
};

// The ground's checker ("GroundChecker": 64 x 64 RGB24 with its mip chain), the decal
// ("Decal": 100 x 60 RGBA32), "SolidBlocks" (16 x 16 DXT1 of solid-colour blocks), the
// sign's disc ("Sign": 64 x 64 RGBA32), the HUD's atlas ("HudAtlas", its demo atlas file's:
// DemoAtlases.h) and the image effects' noise ("NoisePattern": 64 x 64 RGB24, repeating), in the
// order they are stored.
const std::vector<DemoTextureRecipe>& GetDemoTextureRecipes();

Texture2D* BuildDemoCheckerTexture();
Texture2D* BuildDemoDecalTexture();
Texture2D* BuildDemoSolidBlocksTexture();
Texture2D* BuildDemoSignTexture();
// Uniform noise, each channel of each texel on its own: the film grain's pattern and the
// depth occlusion's turns.
Texture2D* BuildDemoNoiseTexture();

// The sign's disc: texels whose centres lie within kDemoSignRadius texels of the texture's
// centre are opaque, white within kDemoSignInnerRadius and dark grey in the rim beyond; the rest
// are transparent black.
const int kDemoSignSize = 64;
const float kDemoSignRadius = 30.0f;
const float kDemoSignInnerRadius = 25.0f;
extern const uint8_t kDemoSignRim[3];

// The checker's two colours (RGB) and its square side in texels: texel (x, y) of level 0 is
// light where (x / 8 + y / 8) is even.
extern const uint8_t kDemoCheckerLight[3];
extern const uint8_t kDemoCheckerDark[3];
const int kDemoCheckerSquare = 8;

// The 5:6:5 colour of block (bx, by) of the solid blocks (bottom row first).
uint16_t DemoSolidBlockColor(int bx, int by);
// A DXT1 block whose sixteen texels all have the 5:6:5 colour.
void EncodeSolidDXT1Block(uint16_t color565, uint8_t out[8]);

// The lightmap of one of the four scene variants (1 to 4), "LevelVariantLightmap<variant>": 16 x 16
// RGBA32, every texel the variant's colour (kDemoVariantLightmapColors[variant - 1]).
constexpr int kDemoVariantLightmapSize = 16;
constexpr uint8_t kDemoVariantLightmapColors[4][4] = {{255, 240, 210, 255}, {200, 220, 255, 255}, {255, 200, 160, 255}, {180, 255, 190, 255}};
Texture2D* BuildDemoVariantLightmap(int variant);
