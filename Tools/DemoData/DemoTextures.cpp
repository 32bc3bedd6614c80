/*
 * Makes the demo's textures from constants and arithmetic, with no image files, so their texels
 * are the same on every run. The builders here create a texture through MakeTexture and then write
 * its level 0 straight into the raw image data, with a pointer that moves by the format's texel or
 * block size. The recipe list pairs each stored name with its builder; the variant lightmaps stand
 * outside it because their builder takes a number.
 */
#include "DemoData/DemoTextures.h"
#include "DemoData/DemoAtlases.h"

#include "Textures/Texture2D.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <cmath>
#include <cstring>
#include <string>

const uint8_t kDemoCheckerLight[3] = {200, 200, 190};
const uint8_t kDemoCheckerDark[3] = {60, 90, 50};
const uint8_t kDemoSignRim[3] = {50, 50, 55};

namespace
{
// Shared first step of the builders here. It sets up the texture's name, size and format but
// writes no texels, so each builder must fill all of level 0 itself.
Texture2D* MakeTexture(const char* name, int width, int height, int format, bool mipMaps)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->SetName(name);
    texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1);
    return texture;
}
} // namespace

const std::vector<DemoTextureRecipe>& GetDemoTextureRecipes()
{
    // Each name is repeated in its builder, so a rename has to change both. The atlas needs a
    // lambda because its builder takes a name; capturing nothing, it still converts to the plain
    // function pointer.
    static const std::vector<DemoTextureRecipe> recipes = {
        {"GroundChecker", &BuildDemoCheckerTexture},
        {"Decal", &BuildDemoDecalTexture},
        {"SolidBlocks", &BuildDemoSolidBlocksTexture},
        {"Sign", &BuildDemoSignTexture},
        {"HudAtlas", [] { return BuildAtlasTexture("HudAtlas"); }},
        {"NoisePattern", &BuildDemoNoiseTexture},
    };
    return recipes;
}

Texture2D* BuildDemoCheckerTexture()
{
    const int size = 64;
    Texture2D* texture = MakeTexture("GroundChecker", size, size, kTexFormatRGB24, true);
    uint8_t* texel = texture->GetRawImageData();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x, texel += 3)
            std::memcpy(texel, ((x / kDemoCheckerSquare + y / kDemoCheckerSquare) % 2 == 0) ? kDemoCheckerLight : kDemoCheckerDark, 3);
    // Must follow the loop, since the smaller levels are made from the finished level 0.
    texture->RebuildMipMap();
    return texture;
}

Texture2D* BuildDemoNoiseTexture()
{
    // Every channel of every texel its own value of a fixed-seed generator (the high byte of a
    // 32-bit linear congruential step), so the pattern is the same in every build.
    const int size = 64;
    Texture2D* texture = MakeTexture("NoisePattern", size, size, kTexFormatRGB24, false);
    uint8_t* texel = texture->GetRawImageData();
    uint32_t state = 12345u;
    for (int i = 0; i < size * size * 3; ++i)
    {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The low bits of
        // such a generator repeat after short periods, hence the high byte below.
        state = state * 1664525u + 1013904223u;
        texel[i] = uint8_t(state >> 24);
    }
    return texture;
}

Texture2D* BuildDemoDecalTexture()
{
    // An orange disc fading out towards its rim, transparent outside.
    const int width = 100, height = 60;
    Texture2D* texture = MakeTexture("Decal", width, height, kTexFormatRGBA32, false);
    uint8_t* texel = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, texel += 4)
        {
            // Both axes are divided by half the height, 30 texels, so the disc stays round in the
            // wider image and spans x from 20 to 80.
            const float dx = (x + 0.5f - width * 0.5f) / (height * 0.5f);
            const float dy = (y + 0.5f - height * 0.5f) / (height * 0.5f);
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Half way out the alpha is 1 - 0.25 = 0.75, stored as 191. The cut at 1 keeps it from
            // going negative, which would wrap in the byte.
            const float alpha = distance >= 1.0f ? 0.0f : 1.0f - distance * distance;
            // The orange is written even where alpha is 0, so filtering at the rim doesn't mix in
            // a dark colour.
            texel[0] = 240;
            texel[1] = 140;
            texel[2] = 30;
            texel[3] = uint8_t(std::lround(alpha * 255.0f));
        }
    return texture;
}

uint16_t DemoSolidBlockColor(int bx, int by)
{
    // Red rising to the right, green upwards, blue on alternate blocks.
    const unsigned red = unsigned(bx * 10), green = unsigned(by * 21), blue = unsigned(((bx + by) % 2) * 31);
    // For blocks 0 to 3 each part fits its field: red reaches 30 of 31, green 63 of 63. Block (3,
    // 2) has red 30, green 42 and blue 31, packed as 0xF55F. A larger index would spill into the
    // neighbouring field.
    return uint16_t((red << 11) | (green << 5) | blue);
}

void EncodeSolidDXT1Block(uint16_t color565, uint8_t out[8])
{
    // Both end points the colour and every index 0: the block decodes to the colour alone.
    out[0] = out[2] = uint8_t(color565 & 0xFF);
    out[1] = out[3] = uint8_t(color565 >> 8);
    out[4] = out[5] = out[6] = out[7] = 0;
}

Texture2D* BuildDemoSolidBlocksTexture()
{
    // DXT1 packs 4 x 4 texels into 8 bytes, so the image is 4 x 4 blocks and the pointer moves 8
    // bytes for each.
    const int size = 16, blocks = size / 4;
    Texture2D* texture = MakeTexture("SolidBlocks", size, size, kTexFormatDXT1, false);
    uint8_t* block = texture->GetRawImageData();
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx, block += 8)
            EncodeSolidDXT1Block(DemoSolidBlockColor(bx, by), block);
    return texture;
}

Texture2D* BuildDemoSignTexture()
{
    const int size = kDemoSignSize;
    Texture2D* texture = MakeTexture("Sign", size, size, kTexFormatRGBA32, false);
    // Clamped: the disc's transparent surround does not wrap into its opposite edge.
    texture->GetSettingsForWrite().m_WrapMode = 1;
    uint8_t* texel = texture->GetRawImageData();
    const float centre = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x, texel += 4)
        {
            const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            const float distance = std::sqrt(dx * dx + dy * dy);
            static const uint8_t kWhite[3] = {255, 255, 255}, kNone[3] = {0, 0, 0};
            // In the row just above the centre, a texel 27.5 across from it falls in the rim and
            // one 30.5 across falls outside. The alpha below uses the same outer radius, so colour
            // and opacity end together.
            const uint8_t* rgb = distance < kDemoSignInnerRadius ? kWhite : distance < kDemoSignRadius ? kDemoSignRim : kNone;
            std::memcpy(texel, rgb, 3);
            texel[3] = distance < kDemoSignRadius ? 255 : 0;
        }
    return texture;
}

Texture2D* BuildDemoVariantLightmap(int variant)
{
    // Numbers outside 1 to 4 are pulled to the nearest end: 0 gives index 0 and 9 gives index 3.
    // The name is made from the index, so variant 9 is called "LevelVariantLightmap4".
    const int index = variant < 1 ? 0 : variant > 4 ? 3 : variant - 1;
    const std::string name = "LevelVariantLightmap" + std::to_string(index + 1);
    const int size = kDemoVariantLightmapSize;
    Texture2D* texture = MakeTexture(name.c_str(), size, size, kTexFormatRGBA32, false);
    uint8_t* texel = texture->GetRawImageData();
    for (int i = 0; i < size * size; ++i, texel += 4)
        std::memcpy(texel, kDemoVariantLightmapColors[index], 4);
    return texture;
}
