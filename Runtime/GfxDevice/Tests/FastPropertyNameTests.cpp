/*
 * Checks how property names become integer IDs and how IDs turn back into names. Built-in names
 * get fixed IDs with the kind in the top two bits, while other names are numbered on first use in
 * a table shared by the whole process. Since that table outlives a single test, the test for the
 * numbering itself runs in a child process. Hash lookup and stored data lead back to the same IDs.
 */
#include "GfxDevice/FastPropertyName.h"

#include "Transfer/Transfer.h"
#include "TestSupport/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Returned as unsigned because matrix and texture IDs have the top bit set and would be negative
// as int.
unsigned ID(const char* name)
{
    return static_cast<unsigned>(FastPropertyName(name).index);
}

TEST(FastPropertyName, BuiltinNamesAndAliasesCarryKindAndIndex)
{
    const struct
    {
        const char* name;
        unsigned id;
        // An alias reads back under the table's own name: glstate_light3_diffuse and
        // orbel_LightColor3 share an ID, so the original spelling is lost.
        const char* readBack;
    } cases[] = {
        {"orbel_LightColor3", 0x40000003u, "orbel_LightColor3"},
        {"glstate_light3_diffuse", 0x40000003u, "orbel_LightColor3"},
        {"_LightTextureB0_TexelSize", 0x40000061u, "_LightTextureB0_TexelSize"},
        {"_glesFogParams", 0x40000075u, "_glesFogParams"},
        {"_World2Shadow", 0x80000005u, "_World2Shadow"},
        {"orbel_World2Shadow0", 0x80000005u, "_World2Shadow"},
        {"orbel_World2Shadow3", 0x80000008u, "_World2Shadow3"},
        {"white", 0xC0000000u, "white"},
        {"orbel_RandomRotation16", 0xC000000Du, "orbel_RandomRotation16"},
    };
    for (const auto& c : cases)
    {
        FastPropertyName name(c.name);
        EXPECT_EQ(static_cast<unsigned>(name.index), c.id) << c.name;
        EXPECT_STREQ(name.GetName(), c.readBack) << c.name;
        EXPECT_TRUE(name.IsBuiltin()) << c.name;
    }
}

TEST(FastPropertyName, OtherNamesAreOrdinaryAndExact)
{
    // Per-draw names, a texture whose texel size is built in, and names differing in case.
    const char* names[] = {"_LightTextureB0", "glstate_matrix_mvp", "orbel_Scale", "White", "_maintex", "_MainTex"};
    for (const char* text : names)
    {
        FastPropertyName name(text);
        EXPECT_LT(name.index, 0x40000000) << text;
        EXPECT_GE(name.index, 0) << text;
        EXPECT_STREQ(name.GetName(), text);
    }
    EXPECT_NE(ID("_maintex"), ID("_MainTex"));
}

TEST(FastPropertyName, UnsetAndUnknownIDsHaveNoName)
{
    EXPECT_STREQ(FastPropertyName().GetName(), "<noninit>");
    FastPropertyName never;
    // Lies in the range of ordinary names but far above any number handed out, so the lookup must
    // check its bounds.
    never.index = 0x3FFFFFF0;
    EXPECT_STREQ(never.GetName(), "<noninit>");
    // Built-in kinds past the end of their tables (any integer can come from scripts).
    for (unsigned id : {0x40000076u, 0x8000000Fu, 0xC000000Eu, 0xFFFFFFFEu})
    {
        // The low bits of the first three, 0x76, 0x0F and 0x0E, are 118, 15 and 14: one past the
        // last vector, matrix and texture.
        never.index = static_cast<int>(id);
        EXPECT_STREQ(never.GetName(), "<noninit>") << std::hex << id;
    }
    FastPropertyName null(nullptr);
    EXPECT_EQ(null.index, -1);
}

TEST(FastPropertyName, NewNamesAreNumberedInOrderOfFirstUse)
{
    // A fresh process: the first ordinary name of a run is 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program afresh for the child, so names used by earlier
    // tests are not in its table. The result comes back as the exit code. The built-in "white"
    // between the first two names must use up no number, which is why _Second gets 1.
    EXPECT_EXIT(
        {
            bool ok = ID("_First") == 0 && ID("white") == 0xC0000000u && ID("_Second") == 1 && ID("_First") == 0 &&
                      ID("_Third") == 2;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FastPropertyName, HashIsTheLow28BitsOfCrc32)
{
    EXPECT_EQ(ComputePropertyNameHash("abc"), 0x52441C2u);   // CRC-32 of "abc" is 0x352441C2
    EXPECT_EQ(ComputePropertyNameHash(""), 0u);
    EXPECT_EQ(ComputePropertyNameHash("123456789"), 0xBF43926u);   // the CRC-32 check value 0xCBF43926

    FastPropertyName found;
    // The name has to be initialised before its hash can be found.
    const int tint = FastPropertyName("_HashTint").index;
    found.InitFromHash(ComputePropertyNameHash("_HashTint"));
    EXPECT_EQ(found.index, tint);
    // An unknown hash must reset the ID to -1 and not leave the one found just before.
    found.InitFromHash(ComputePropertyNameHash("_NeverRegistered"));
    EXPECT_EQ(found.index, -1);
    // Only names that were initialised are registered, aliases under their own text.
    const int alias = FastPropertyName("glstate_light2_diffuse").index;
    found.InitFromHash(ComputePropertyNameHash("glstate_light2_diffuse"));
    EXPECT_EQ(found.index, alias);
    // Same ID as the alias, but this text itself was never initialised, so its hash is unknown.
    // The check holds only while no other test in the same program uses this name.
    found.InitFromHash(ComputePropertyNameHash("orbel_LightColor2"));
    EXPECT_EQ(found.index, -1);
}

TEST(FastPropertyName, CleanupForgetsNamesButNotTheCount)
{
    // Keeps an ID across the clean-up to show that its text is gone afterwards.
    const FastPropertyName before("_BeforeCleanup");
    const int next = FastPropertyName("_JustBeforeCleanup").index;
    CleanupPropertyNames();
    EXPECT_STREQ(before.GetName(), "<noninit>");
    FastPropertyName missing;
    missing.InitFromHash(ComputePropertyNameHash("_BeforeCleanup"));
    EXPECT_EQ(missing.index, -1);
    // Counting goes on where it stopped, so the same text gets a new number and an old ID can
    // never come to mean a different name.
    EXPECT_EQ(FastPropertyName("_BeforeCleanup").index, next + 1);
    // Built-in IDs come from fixed tables and survive the clean-up.
    EXPECT_EQ(ID("orbel_LightColor3"), 0x40000003u);
    CleanupPropertyNames();
    CleanupPropertyNames();   // a second clean-up finds nothing to free
}

TEST(FastPropertyName, StoredAsItsNameText)
{
    FastPropertyName name("_StoredName");
    // The 11 characters are padded to 12, and with the 4 length bytes that makes 16.
    const std::vector<uint8_t> bytes = WriteTransferBytes(name);
    // int32 length, the text, alignment to 4.
    ASSERT_EQ(bytes.size(), 4u + 12u);
    EXPECT_EQ(bytes[0], 11);
    EXPECT_EQ(std::memcmp(bytes.data() + 4, "_StoredName", 11), 0);

    // Reading initialises the name: a new text gets an ID, a known one its first ID.
    const char* texts[] = {"_StoredName", "_ReadBackName", "orbel_World2Shadow1"};
    for (const char* text : texts)
    {
        // Rounds the text length up to a multiple of 4, so the 13 characters of _ReadBackName take
        // 16 bytes. The zero fill supplies the padding and the upper three length bytes.
        std::vector<uint8_t> stored(4 + ((std::strlen(text) + 3) & ~size_t(3)), 0);
        stored[0] = static_cast<uint8_t>(std::strlen(text));
        std::memcpy(stored.data() + 4, text, std::strlen(text));
        FastPropertyName read;
        // The reader must also consume the padding, or the next field would start at the wrong
        // place.
        EXPECT_EQ(ReadTransferBytes(stored, read), stored.size()) << text;
        EXPECT_EQ(read.index, FastPropertyName(text).index) << text;
    }

    // The type description must match the stored bytes: one string called name and not the integer
    // ID, which can differ from run to run.
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, &name, sizeof(name));
    builder.Transfer(name, "Base");
    EXPECT_EQ(tree.m_Type, "FastPropertyName");
    const TypeTree* field = FindTypeTreeNodeByPath(tree, "name");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_Type, "string");
}
}
