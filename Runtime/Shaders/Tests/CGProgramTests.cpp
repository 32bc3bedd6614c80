/*
 * Checks that a CG program object is stored and read back as a plain text asset. The script's raw
 * bytes must survive a write and a read, and the type tree must carry the program's own class name
 * above the text asset's fields. The fixture starts the object runtime and the class registry for
 * each test, then deletes the objects the test made before it takes the registry down.
 */
#include "Shaders/CGProgram.h"

#include "ObjectModel/ClassRegistry.h"
#include "TestSupport/SettingsTestSupport.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <gtest/gtest.h>

namespace
{
class CGProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitObjectRuntime();
        RegisterClass_CGProgram();   // its base, the text asset, is registered on demand
        RunClassRegistrations();
    }
    void TearDown() override
    {
        // Objects go first, while their class is still registered and the runtime is up.
        for (Object* object : m_Made)
            DeleteObjectNow(object);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
    }
    CGProgram& Make()
    {
        m_Made.push_back(Object::CreateObjectOfClass(CGProgram::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        return *static_cast<CGProgram*>(m_Made.back());
    }
    std::vector<Object*> m_Made;
};

TEST_F(CGProgramTest, StoredExactlyAsATextAsset)
{
    ASSERT_NE(Object::FindClassRecord(TextAsset::kClassID), nullptr);
    CGProgram& written = Make();
    EXPECT_EQ(written.GetClassID(), 109);
    const std::string text = "!!GLES\n#ifdef VERTEX\nvoid main () {}\n#endif\n\xC3";   // not valid UTF-8: kept raw
    written.SetScriptTextRaw(text);

    CGProgram& read = Make();
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);
    // The reader must use up exactly the bytes written; another count would mean that the two
    // sides disagree on the layout.
    EXPECT_EQ(ReadObjectBytes(bytes, read), bytes.size());
    EXPECT_EQ(std::string(read.GetScriptText().c_str(), read.GetScriptText().size()), text);
    EXPECT_EQ(read.GetScriptClassName(), "");

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, &read, sizeof(read));
    read.TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "CGProgram");
    ASSERT_NE(FindTypeTreeNodeByPath(tree, "m_Script"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Script")->m_Type, "string");
    ASSERT_NE(FindTypeTreeNodeByPath(tree, "m_PathName"), nullptr);
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "m_Name"), nullptr);
}
}
