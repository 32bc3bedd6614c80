/*
 * Checks the terrain's splat database: how many alpha maps it keeps for its layers, which colour
 * channel holds which layer's weight, how the base map is blended, and how resolutions are
 * clamped. Layer textures have a single colour, so every pixel of a blended base map has one value
 * that can be worked out by hand. After SetSplatPrototypes the tests read the base map straight
 * away, whereas SetAlphamaps leaves it dirty until RecalculateBasemapIfDirty runs.
 */
#include "TerrainTestSupport.h"

#include "Terrain/SplatDatabase.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <algorithm>

namespace
{
class SplatTest : public TerrainTest
{
protected:
    // A 4 x 4 texture of one colour, without mip maps.
    static Texture2D* SolidTexture(ColorRGBA32 color)
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        std::vector<ColorRGBA32> pixels(16, color);
        texture->SetPixels32(0, pixels.data(), 16);
        return texture;
    }
    // Layers whose one repeat covers the whole terrain.
    static std::vector<SplatPrototype> Layers(const std::vector<Texture2D*>& textures, const Vector3f& size)
    {
        std::vector<SplatPrototype> layers(textures.size());
        for (size_t i = 0; i < textures.size(); ++i)
        {
            layers[i].texture = PPtr<Texture2D>(textures[i]);
            // The tile lies flat on the ground, so its second component takes the terrain's z
            // extent, not its height.
            layers[i].tileSize = {size.x, size.z};
        }
        return layers;
    }
    static std::vector<ColorRGBA32> Pixels(const Texture2D& texture)
    {
        std::vector<ColorRGBA32> pixels(size_t(texture.GetDataWidth()) * size_t(texture.GetDataHeight()));
        // A failed read is recorded, but the helper carries on and returns the pixels as they are.
        EXPECT_TRUE(texture.GetPixels32(0, pixels.data()));
        return pixels;
    }
    static bool AllPixels(const Texture2D& texture, ColorRGBA32 color)
    {
        const std::vector<ColorRGBA32> pixels = Pixels(texture);
        // Compares all four channels exactly. A texture without pixels would pass as well, so its
        // size needs a check of its own where that matters.
        return std::all_of(pixels.begin(), pixels.end(), [&](const ColorRGBA32& p) { return p == color; });
    }
};
} // namespace

TEST_F(SplatTest, AlphaMapsComeAndGoWithTheLayersAndNoLayersGiveAWhiteBaseMap)
{
    TerrainData& data = MakeTerrainData(33, {32, 10, 32});
    SplatDatabase& splats = data.GetSplatDatabase();
    ASSERT_NE(nullptr, splats.GetBasemap());
    EXPECT_EQ(512, splats.GetBasemap()->GetDataWidth());
    EXPECT_TRUE(AllPixels(*splats.GetBasemap(), {255, 255, 255, 255}));
    EXPECT_TRUE(splats.GetAlphaTextures().empty());

    splats.SetAlphamapResolution(16);
    Texture2D* grey = SolidTexture({128, 128, 128, 255});
    // Four layers share one alpha map, so five layers need two.
    splats.SetSplatPrototypes(Layers({grey, grey, grey, grey, grey}, {32, 10, 32}));
    ASSERT_EQ(2u, splats.GetAlphaTextures().size());
    Texture2D* first = splats.GetAlphamapTexture(0);
    Texture2D* second = splats.GetAlphamapTexture(1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_STREQ("SplatAlpha 0", first->GetName());
    EXPECT_STREQ("SplatAlpha 1", second->GetName());
    EXPECT_EQ(kTexFormatARGB32, first->GetTextureFormat());
    EXPECT_EQ(16, first->GetDataWidth());
    // Red holds the weight of layer 0: new alpha maps show the first layer at full weight
    // everywhere and the others not at all.
    EXPECT_TRUE(AllPixels(*first, {255, 0, 0, 0}));
    EXPECT_TRUE(AllPixels(*second, {0, 0, 0, 0}));
    // Going down to three layers destroys the second alpha map, so its ID is kept to look it up
    // without following the old pointer.
    const int secondID = second->GetInstanceID();
    splats.SetSplatPrototypes(Layers({grey, grey, grey}, {32, 10, 32}));
    EXPECT_EQ(1u, splats.GetAlphaTextures().size());
    EXPECT_EQ(nullptr, FindObjectByInstanceID(secondID));

    // Past 128 layers nothing changes.
    ClearLog();
    // The whole list is refused rather than cut to 128: the three layers set before remain.
    splats.SetSplatPrototypes(std::vector<SplatPrototype>(129));
    EXPECT_TRUE(LoggedError("at most 128 texture layers"));
    EXPECT_EQ(3u, splats.GetSplatPrototypes().size());
}

TEST_F(SplatTest, WeightsReadAndWriteOnlyTheChannelsOfExistingLayers)
{
    TerrainData& data = MakeTerrainData(33, {32, 10, 32});
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    Texture2D* grey = SolidTexture({128, 128, 128, 255});
    splats.SetSplatPrototypes(Layers({grey}, {32, 10, 32}));
    // Weights lie between 0 and 1, so any -1 left over would show a value that was not written.
    // One layer over 2 x 2 cells makes four values.
    float one[4] = {-1, -1, -1, -1};
    splats.GetAlphamaps(2, 3, 2, 2, one);
    EXPECT_EQ((std::vector<float>{1, 1, 1, 1}), std::vector<float>(one, one + 4));

    splats.SetSplatPrototypes(Layers({grey, grey, grey, grey, grey, grey}, {32, 10, 32}));
    std::vector<float> full(6, 1.0f);
    splats.SetAlphamaps(5, 6, 1, 1, full.data());
    EXPECT_TRUE(splats.IsBasemapDirty());
    const std::vector<ColorRGBA32> second = Pixels(*splats.GetAlphamapTexture(1));
    // Cell (5, 6) is pixel 6 x 16 + 5 = 101. Layers 4 and 5 are the red and green of the second
    // map; blue and alpha belong to no layer and stay 0.
    EXPECT_EQ((ColorRGBA32{255, 255, 0, 0}), second[6 * 16 + 5]);
    std::vector<float> read(6, -1.0f);
    splats.GetAlphamaps(5, 6, 1, 1, read.data());
    EXPECT_EQ(full, read);
}

TEST_F(SplatTest, TheBaseMapBlendsLayersByWeightAndSaturatesEachChannel)
{
    const Vector3f size{32, 10, 32};
    TerrainData& data = MakeTerrainData(33, size);
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    Texture2D* colour = SolidTexture({200, 100, 50, 255});
    // The single layer starts at weight 255, so red is 51000 >> 8 = 199, green 25500 >> 8 = 99 and
    // blue 12750 >> 8 = 49.
    splats.SetSplatPrototypes(Layers({colour}, size));
    // (255 x c) >> 8 of each channel, alpha 0.
    EXPECT_TRUE(AllPixels(*splats.GetBasemap(), {199, 99, 49, 0}));

    // Two layers at full weight each: 398 red is held at 255, not carried into green.
    splats.SetSplatPrototypes(Layers({colour, colour}, size));
    // Both layers get weight 1 in each cell, so the weights add up to 2 and are not scaled back to
    // 1.
    std::vector<float> weights(16 * 16 * 2, 1.0f);
    splats.SetAlphamaps(0, 0, 16, 16, weights.data());
    EXPECT_TRUE(splats.RecalculateBasemapIfDirty());
    EXPECT_FALSE(splats.RecalculateBasemapIfDirty());
    // Each layer is rounded down before the sum: green is 99 + 99 = 198, where shifting the total
    // would give 199.
    EXPECT_TRUE(AllPixels(*splats.GetBasemap(), {255, 198, 98, 0}));

    // A missing layer texture samples white.
    ClearLog();
    std::vector<SplatPrototype> missing = Layers({colour}, size);
    // White at full weight gives (255 x 255) >> 8 = 254, not 255.
    missing[0].texture = PPtr<Texture2D>();
    splats.SetSplatPrototypes(missing);
    EXPECT_TRUE(LoggedError("Terrain splat 0 is null."));
    EXPECT_TRUE(AllPixels(*splats.GetBasemap(), {254, 254, 254, 0}));
}

TEST_F(SplatTest, ResolutionsAreClampedAndTheBaseMapFollowsItsOwn)
{
    TerrainData& data = MakeTerrainData(33, {32, 10, 32});
    SplatDatabase& splats = data.GetSplatDatabase();
    const struct
    {
        int requested, stored;
    } kCases[] = {{3, 16}, {5000, 2048}, {64, 64}, {-1, 16}};
    // Both resolutions share the limits 16 and 2048, and the base map texture takes its new size
    // at once.
    for (const auto& c : kCases)
    {
        splats.SetBaseMapResolution(c.requested);
        EXPECT_EQ(c.stored, splats.GetBaseMapResolution());
        EXPECT_EQ(c.stored, splats.GetBasemap()->GetDataWidth());
        splats.SetAlphamapResolution(c.requested);
        EXPECT_EQ(c.stored, splats.GetAlphamapResolution());
    }
}
