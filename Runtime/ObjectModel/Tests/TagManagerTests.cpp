/*
 * Checks the tag, layer and sorting layer tables that TagManager fills when it is read. Stored
 * builds the byte form by hand, ReadObjectBytes loads it into the manager in the context slot, and
 * the static lookups then answer from the resulting tables. These tables are global and outlast
 * the manager, so TearDown cleans them up separately. Names and numbers are looked up in both
 * directions, including gaps, duplicates and values out of range.
 */
#include "ObjectModel/TagManager.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectTestClasses.h"
#include "TestSupport/SettingsTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace
{
// A TagManager in context slot 2, read from bytes its own write transfer produced.
class TagManagerTest : public ObjectRuntimeTest
{
protected:
    void SetUp() override
    {
        ObjectRuntimeTest::SetUp();
        RegisterClass_TagManager();
        RunClassRegistrations();
        m_Manager = static_cast<TagManager*>(Object::CreateObjectOfClass(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kTagManagerIndex, m_Manager);
    }
    void TearDown() override
    {
        DeleteObjectNow(m_Manager);
        CleanupTagTables();
        ObjectRuntimeTest::TearDown();
    }

    // The stored form with these user tags, layer names and sorting layers.
    static std::vector<uint8_t> Stored(const std::vector<std::string>& tags, const std::map<int, std::string>& layers,
                                       const std::vector<SortingLayerEntry>& sorting)
    {
        // The parts follow the order in which TagManager reads them: tag list, one string per
        // layer, sorting layers. A change of order there has to be followed here.
        std::vector<uint8_t> bytes;
        MemoryCacheWriter cache(bytes);
        BinaryWriteTransfer transfer(0);
        transfer.GetWriter().InitWrite(cache);
        std::vector<std::string> tagList = tags;
        transfer.Transfer(tagList, "tags");
        for (int layer = 0; layer < kLayerCount; ++layer)
        {
            auto found = layers.find(layer);
            // An unnamed layer still takes an empty string, since the layers are stored without a
            // count and the reader expects all 32.
            std::string name = found == layers.end() ? "" : found->second;
            transfer.Transfer(name, "layer");
        }
        std::vector<SortingLayerEntry> entries = sorting;
        transfer.Transfer(entries, "m_SortingLayers");
        transfer.GetWriter().CompleteWriting();
        return bytes;
    }
    static SortingLayerEntry Entry(const char* name, uint32_t userID, uint32_t uniqueID)
    {
        SortingLayerEntry entry;
        entry.name = name;
        entry.userID = userID;
        entry.uniqueID = uniqueID;
        return entry;
    }

    TagManager* m_Manager = nullptr;
};
} // namespace

TEST_F(TagManagerTest, UserTagsAndLayersRoundTrip)
{
    LogCapture log;
    const std::vector<uint8_t> bytes = Stored({"A", "B"}, {{3, "Three"}, {9, "Nine"}, {10, "Nine"}}, {Entry("Default", 0, 0)});
    EXPECT_EQ(ReadObjectBytes(bytes, *m_Manager), bytes.size());
    // User tags are numbered from 20000 in list order, so "A" is 20000 and "B" 20001.
    EXPECT_EQ(TagManager::StringToTag("B"), 20001);
    EXPECT_EQ(TagManager::StringToTag("Player"), 6);
    EXPECT_EQ(TagManager::TagToString(5), "MainCamera");
    // 4 is a gap among the built-in tags; a number without a tag gives an empty text, an unknown
    // name gives -1.
    EXPECT_EQ(TagManager::TagToString(4), "");
    EXPECT_EQ(TagManager::StringToTag("Nope"), -1);
    // Built-in layer range ignores stored names; duplicate user layers keep the lower one.
    EXPECT_EQ(TagManager::LayerToName(3), "");
    EXPECT_EQ(TagManager::StringToLayer("Three"), -1);
    EXPECT_EQ(TagManager::StringToLayer("Nine"), 9);
    // Layer 10 keeps its name although the lookup by name finds 9. This clash causes the one log
    // entry below.
    EXPECT_EQ(TagManager::LayerToName(10), "Nine");
    EXPECT_EQ(TagManager::StringToLayer("Ignore Raycast"), 2);
    ASSERT_EQ(LogCapture::s_Entries.size(), 1u);
    EXPECT_EQ(LogCapture::s_Entries[0].message, "Default GameObject BitMask: Nine already registered");

    // Written back: the user tags and one empty tag.
    std::vector<uint8_t> written = WriteObjectBytes(*m_Manager);
    // Drops the user tags, so finding "A" again can come only from the second read.
    TagManager::RegisterDefaultTagsAndLayers();
    EXPECT_EQ(TagManager::StringToTag("A"), -1);
    ReadObjectBytes(written, *m_Manager);
    EXPECT_EQ(TagManager::StringToTag("A"), 20000);
    // The empty tag written after "A" and "B" takes the next number.
    EXPECT_EQ(TagManager::StringToTag(""), 20002);
    EXPECT_EQ(TagManager::TagToString(20003), "");
    // A second write gives the same bytes, so empty tags do not pile up with each save.
    EXPECT_EQ(written, WriteObjectBytes(*m_Manager));
}

TEST_F(TagManagerTest, NoUserTagsWriteOneEmptyTag)
{
    TagManager::RegisterDefaultTagsAndLayers();
    std::vector<uint8_t> written = WriteObjectBytes(*m_Manager);
    // The tag list: a count of 1 and an empty string.
    ASSERT_GE(written.size(), 8u);
    // Low byte of the count, then of the string length at offset 4.
    EXPECT_EQ(written[0], 1);
    EXPECT_EQ(written[4], 0);
}

TEST_F(TagManagerTest, SortingLayersRelativeToTheDefault)
{
    // The list has no "Default", so one is put in front, and "Mid" stands two places after it.
    ReadObjectBytes(Stored({}, {}, {Entry("Back", 5, 50), Entry("Mid", 6, 60)}), *m_Manager);
    ASSERT_EQ(m_Manager->m_SortingLayers.size(), 3u);
    EXPECT_EQ(m_Manager->m_SortingLayers[0].name, "Default");
    EXPECT_EQ(GetSortingLayerValueFromName("Mid"), 2);

    ReadObjectBytes(Stored({}, {}, {Entry("Back", 5, 50), Entry("Mid", 6, 60), Entry("Default", 0, 0), Entry("Front", 7, 70)}), *m_Manager);
    // Values count from the default layer's index 2: "Back" is -2, "Mid" -1, "Default" 0 and
    // "Front" 1. Value 2 would be index 4, past the end, and gives an empty name.
    EXPECT_EQ(m_Manager->m_DefaultSortingLayerPosition, 2);
    EXPECT_EQ(GetSortingLayerName(0), "Default");
    EXPECT_EQ(GetSortingLayerName(-2), "Back");
    EXPECT_EQ(GetSortingLayerName(2), "");
    EXPECT_EQ(GetSortingLayerUserID(1), 7u);
    EXPECT_EQ(GetSortingLayerValueFromUniqueID(60), -1);
    EXPECT_EQ(GetSortingLayerValueFromUniqueID(0), 0);
    EXPECT_EQ(GetSortingLayerUniqueIDFromUserID(7), 70u);
    EXPECT_EQ(GetSortingLayerValueFromName(""), 0);
    // An unknown name falls back to the default layer's 0; "Mi" shows that a prefix does not
    // match.
    EXPECT_EQ(GetSortingLayerValueFromName("Mi"), 0);
}

TEST_F(TagManagerTest, LayerOutOfRangeIsAnError)
{
    LogCapture log;
    // Layers run from 0 to 31; the call just past each end logs its own error.
    EXPECT_EQ(TagManager::LayerToName(32), "");
    EXPECT_EQ(TagManager::LayerToName(-1), "");
    ASSERT_EQ(LogCapture::s_Entries.size(), 2u);
    EXPECT_EQ(LogCapture::s_Entries[1].message, "Layer index out of bounds");
    EXPECT_EQ(LogCapture::s_Entries[1].logType, kLogTypeError);
}

TEST_F(TagManagerTest, TypeTreeNamesTheLayerFields)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    m_Manager->TransferTypeTree(builder);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    // The tags, 32 layers and the sorting layers make 34 fields. Layer n sits at index n + 1, so
    // index 9 holds layer 8.
    ASSERT_EQ(names.size(), 34u);
    EXPECT_EQ(names[0], "tags");
    EXPECT_EQ(names[1], "Builtin Layer 0");
    EXPECT_EQ(names[9], "User Layer 8");
    EXPECT_EQ(names[33], "m_SortingLayers");
    EXPECT_EQ(tree.m_Children.front().m_MetaFlag & 0x800u, 0x800u);
}
