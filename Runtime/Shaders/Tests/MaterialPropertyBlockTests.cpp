// Material property blocks: appends, replaces with their shape rule, look-ups by shape, colour
// conversion and a clear that keeps the storage.
#include "Shaders/MaterialPropertyBlock.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerSettings.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ShaderTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Constructed before the first test body runs, and so before the object runtime is started.
const FastPropertyName kName("_BlockValue");

// Adding does not look for an earlier record: both floats stay in the block under one name, and
// the look-up answers 1, the older one.
TEST(MaterialPropertyBlock, AddsAppendAndLookUpsTakeTheFirstRecordOfTheShape)
{
    MaterialPropertyBlock block;
    block.AddFloat(kName, 1.0f);
    block.AddFloat(kName, 2.0f);
    const float vector[4] = {1, 2, 3, 4};
    block.AddVector(FastPropertyName("_Vec"), vector);
    EXPECT_EQ(block.GetProperties().size(), 3u);
    ASSERT_NE(block.GetFloat(kName), nullptr);
    EXPECT_EQ(*block.GetFloat(kName), 1.0f);
    EXPECT_EQ(block.GetVector(kName), nullptr) << "shapes must match";
    EXPECT_EQ(block.GetFloat(FastPropertyName("_Vec")), nullptr);
    EXPECT_EQ(block.GetVector(FastPropertyName("_Vec"))[3], 4.0f);
    // Offsets count floats in one shared value array. The two floats take 0 and 1, so the vector
    // starts at 2.
    EXPECT_EQ(block.GetProperties()[2].offset, 2);

    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i);
    block.AddMatrix(FastPropertyName("_M"), matrix);
    EXPECT_EQ(block.GetMatrix(FastPropertyName("_M"))[15], 15.0f);
    // 1 + 1 + 4 + 16 = 22 floats.
    EXPECT_EQ(block.GetValues().size(), 22u);

    block.AddTexture(FastPropertyName("_Tex"), 2, 77);
    block.AddFloat(FastPropertyName("_Plain"), 5.0f);
    // A texture look-up answers the ID itself, with 0 for no record, so a float record under the
    // name counts as missing.
    EXPECT_EQ(block.GetTexture(FastPropertyName("_Tex")), 77);
    EXPECT_EQ(block.GetTexture(FastPropertyName("_Plain")), 0) << "no texture record";
    EXPECT_EQ(block.GetTexture(FastPropertyName("_Missing")), 0);
}

TEST(MaterialPropertyBlock, ReplacesKeepTheStoredShapeOrAddTheName)
{
    MaterialPropertyBlock block;
    const float vector[4] = {1, 2, 3, 4};
    block.AddVector(kName, vector);
    {
        LogCapture log;
        // A replace does not change a record's shape. The float is refused with a message and the
        // four stored values stay.
        block.ReplaceFloat(kName, 9.0f);
        ASSERT_EQ(LogCapture::s_Entries.size(), 1u);
        EXPECT_EQ(LogCapture::s_Entries[0].message, "The material property is different from already stored property.");
        block.ReplaceTexture(kName, 2, 5);
        EXPECT_EQ(LogCapture::s_Entries.size(), 2u);
    }
    EXPECT_EQ(block.GetProperties().size(), 1u);
    EXPECT_EQ(block.GetVector(kName)[0], 1.0f) << "the vector is kept";

    const float other[4] = {5, 6, 7, 8};
    block.ReplaceVector(kName, other);
    // One float of the stored record changes: {5, 6, 7, 8} becomes {5, 0.5, 7, 8}.
    block.ReplaceComponent(kName, 0.5f, 4, 1);
    EXPECT_EQ(block.GetVector(kName)[0], 5.0f);
    EXPECT_EQ(block.GetVector(kName)[1], 0.5f);
    EXPECT_EQ(block.GetProperties().size(), 1u);

    // A name not yet in the block gets a whole vector, with zeros in the components that were not
    // given.
    block.ReplaceComponent(FastPropertyName("_New"), 0.5f, 4, 2);
    const float* added = block.GetVector(FastPropertyName("_New"));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added[0] == 0 && added[1] == 0 && added[2] == 0.5f && added[3] == 0);

    block.ReplaceTexture(FastPropertyName("_Tex"), 2, 5);
    // Another dimension is no other shape: the texture record is replaced in place and takes the
    // new dimension as well.
    block.ReplaceTexture(FastPropertyName("_Tex"), 3, 6);
    EXPECT_EQ(block.GetTexture(FastPropertyName("_Tex")), 6);
    EXPECT_EQ(block.GetProperties()[block.GetProperties().size() - 1].textureDimension, 3);

    LogCapture log;
    for (int component : {-1, 4})
        block.ReplaceComponent(FastPropertyName("_Other"), 1.0f, 4, component);
    // One message for each of -1 and 4. The check after it shows that a refused index does not add
    // an empty vector either.
    EXPECT_EQ(LogCapture::s_Entries.size(), 2u) << "component indices outside the columns are refused";
    EXPECT_EQ(block.GetVector(FastPropertyName("_Other")), nullptr);
}

TEST(MaterialPropertyBlock, ClearKeepsStorageAndStartsAgainAtOffsetZero)
{
    MaterialPropertyBlock block;
    for (int i = 0; i < 10; ++i)
        block.AddFloat(kName, float(i));
    // The address is kept across the clear, to compare once a value has been added again.
    const float* storage = block.GetValues().data();
    block.Clear();
    EXPECT_EQ(block.GetFloat(kName), nullptr);
    EXPECT_TRUE(block.IsEmpty());
    block.AddFloat(FastPropertyName("_Next"), 3.0f);
    EXPECT_EQ(block.GetProperties()[0].offset, 0);
    EXPECT_EQ(block.GetValues().data(), storage) << "no new allocation";
}

TEST(MaterialPropertyBlock, ColoursAreLinearInTheBlockOnlyInLinearSpace)
{
    MaterialPropertyBlock gamma;
    gamma.AddColor(kName, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    // With no player settings made yet, the colour goes into the block as given.
    EXPECT_EQ(gamma.GetVector(kName)[0], 0.5f);

    InitObjectRuntime();
    RegisterClass_PlayerSettings();
    RunClassRegistrations();
    InitManagerContext();
    {
        // The inner braces end the linear scope while the object runtime is still up.
        LinearColorSpaceScope linear;
        MaterialPropertyBlock block;
        block.AddColor(kName, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
        const float* stored = block.GetVector(kName);
        // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4, about 0.2140. Alpha is left at 0.5.
        EXPECT_NEAR(stored[0], 0.2140f, 1e-3f);
        EXPECT_NEAR(stored[2], 0.2140f, 1e-3f);
        EXPECT_EQ(stored[3], 0.5f);
        ColorRGBAf back{};
        // GetColor undoes the conversion, so the caller gets gamma values back.
        EXPECT_TRUE(block.GetColor(kName, back));
        EXPECT_NEAR(back.r, 0.5f, 1e-4f);
        EXPECT_EQ(back.a, 0.5f);
        EXPECT_FALSE(block.GetColor(FastPropertyName("_Missing"), back));
        // One component, alpha included, is converted.
        block.ReplaceColorComponent(kName, 0.5f, 4, 3);
        // A single component has no such exception for alpha: component 3 goes through the same
        // curve as the others.
        EXPECT_NEAR(block.GetVector(kName)[3], 0.2140f, 1e-3f);
    }
    CleanupObjectRuntime();
}
}
