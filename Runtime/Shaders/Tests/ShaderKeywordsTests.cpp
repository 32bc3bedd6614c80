/*
 * Checks how keyword names are turned into indexes and how those indexes become bits in a keyword
 * set. The registry is global: the built-in names hold 0 to 18, new names take the next free
 * number up to 63, and 64 is the answer when no place is left. The fixture empties it around each
 * test, because the expected numbers depend on what was asked before. The set stores the 64 bits
 * as two 32-bit words.
 */
#include "Shaders/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ShaderKeywords : public ::testing::Test
{
protected:
    void SetUp() override { CleanupShaderKeywordRegistry(); }
    void TearDown() override { CleanupShaderKeywordRegistry(); }
};

TEST_F(ShaderKeywords, BuiltinsHaveFixedIndexesWhateverIsAskedFirst)
{
    // Asked first on an empty registry, yet the answer is 3 and not 0: the built-in names are
    // entered before the request is served.
    EXPECT_EQ(GetShaderKeywordIndex("POINT"), 3);
    EXPECT_EQ(GetShaderKeywordIndex("SPOT"), 0);
    const struct
    {
        const char* name;
        int index;
    } builtins[] = {{"DIRECTIONAL_COOKIE", 2}, {"SHADOWS_SCREEN", 7}, {"SHADOWS_NATIVE", 11}, {"LIGHTMAP_ON", 13},
                    {"VERTEXLIGHT_ON", 16}, {"HDR_LIGHT_PREPASS_ON", 18}};
    for (const auto& b : builtins)
        EXPECT_EQ(GetShaderKeywordIndex(b.name), b.index) << b.name;

    // The first name that is not built in gets 19. Asking again must find it and not use up
    // another number.
    EXPECT_EQ(GetShaderKeywordIndex("ENABLE_LOD_FADE"), 19);
    EXPECT_EQ(GetShaderKeywordIndex("ENABLE_LOD_FADE"), 19);
    EXPECT_EQ(GetShaderKeywordIndex("spot"), 20);   // letter case matters
    EXPECT_EQ(GetShaderKeywordIndex(""), 21);
}

TEST_F(ShaderKeywords, AFullRegistryAnswers64AndKeepsItsNames)
{
    // These 45 names take 19 to 63 and fill the registry. The loop stops at the first wrong index,
    // as all later ones would be off too.
    for (int i = 19; i < 64; ++i)
        ASSERT_EQ(GetShaderKeywordIndex("KEY_" + std::to_string(i)), i);
    // A refused name is not stored, so a second unknown name gets 64 as well, while names already
    // held keep their indexes.
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 64);
    EXPECT_EQ(GetShaderKeywordIndex("ANOTHER"), 64);
    EXPECT_EQ(GetShaderKeywordIndex("KEY_40"), 40);
    EXPECT_EQ(GetShaderKeywordIndex("SOFTPARTICLES_ON"), 17);

    // After the clean-up the built-ins come back first and other names are numbered anew.
    CleanupShaderKeywordRegistry();
    EXPECT_EQ(GetShaderKeywordIndex("KEY_40"), 19);
    EXPECT_EQ(GetShaderKeywordIndex("SHADOWS_SOFT"), 9);
}

TEST_F(ShaderKeywords, SetBitsSpanTwoWords)
{
    ShaderKeywordSet set;
    // Index 40 lies in the upper word: 40 - 32 = 8, so bit 8 of high is set and low stays 0.
    set.Enable(40);
    EXPECT_EQ(set.high, 1u << 8);
    EXPECT_EQ(set.low, 0u);
    set.Enable(31);
    EXPECT_EQ(set.low, 0x80000000u);
    // Both lie outside 0 to 63 and must change nothing. Since 64 is what a full registry answers,
    // a keyword without a place can be passed on without setting a stray bit.
    set.Enable(64);
    set.Enable(-1);
    EXPECT_EQ(set.low, 0x80000000u);
    EXPECT_EQ(set.high, 1u << 8);
    EXPECT_TRUE(set.IsEnabled(40));
    EXPECT_FALSE(set.IsEnabled(64));
    set.Disable(40);
    // Disabling an index out of range is ignored too, so bit 31 of the lower word must still be
    // set afterwards.
    set.Disable(64);
    EXPECT_EQ(set.high, 0u);
    EXPECT_EQ(set.low, 0x80000000u);
}
}
