/*
 * Checks how build settings name their levels and how they are laid out in bytes. The fixture adds
 * the BuildSettings class to the base fixture's runtime, and Make hands out objects that TearDown
 * deletes. One test fills the level list and queries it by index and by name, and the other writes
 * an object, looks at fixed byte offsets and reads the bytes into a second object. Both call
 * OnLoadedOrCreated after filling the fields and before querying the levels.
 */
#include "ObjectTestClasses.h"
#include "TestSupport/SettingsTestSupport.h"

#include "Foundation/Utilities/Word.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"

#include <cstring>

namespace
{
class BuildSettingsTest : public ObjectRuntimeTest
{
protected:
    void SetUp() override
    {
        ObjectRuntimeTest::SetUp();
        RegisterClass_BuildSettings();
        // The base SetUp has already run the registrations once, so they run again to take in the
        // class added just above.
        RunClassRegistrations();
    }
    void TearDown() override
    {
        // The objects must go while the object runtime is still up, so this comes before the base
        // TearDown.
        for (BuildSettings* settings : made)
            DeleteObjectNow(settings);
        ObjectRuntimeTest::TearDown();
    }
    BuildSettings& Make()
    {
        made.push_back(static_cast<BuildSettings*>(Object::CreateObjectOfClass(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        // The reference is to the object, not to the vector's element, so it stays valid when a
        // later Make grows the vector.
        return *made.back();
    }
    std::vector<BuildSettings*> made;
};
} // namespace

TEST_F(BuildSettingsTest, LevelNamesFilesAndIndexes)
{
    BuildSettings& settings = Make();
    settings.levels = {"Assets/Scenes/Menu.level", "Assets/Scenes/Ride.level"};
    settings.OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_EQ(settings.GetLevelFileName(0), "mainData");
    EXPECT_EQ(settings.GetLevelFileName(1), "level0");
    EXPECT_EQ(settings.GetLevelName(1), "Ride");
    EXPECT_EQ(settings.GetLevelIndexByName("ride"), 1);
    EXPECT_EQ(settings.GetLevelIndexByName("Scenes"), -1);
    for (int index : {-1, 2})
    {
        EXPECT_EQ(settings.GetLevelFileName(index), "");
        EXPECT_EQ(settings.GetLevelName(index), "");
    }
    settings.levels.push_back("Assets/Hill.level");
    settings.OnLoadedOrCreated(kDidLoadFromMainThread);
    // Index 0 is mainData, so the number in a file name is the index minus one: index 2 gives
    // level1.
    EXPECT_EQ(settings.GetLevelFileName(2), "level1");

    BuildSettings& empty = Make();
    empty.OnLoadedOrCreated(kDidLoadFromMainThread);
    // An empty list counts as one level with no name after loading.
    EXPECT_EQ(empty.GetLevelCount(), 1);
    EXPECT_EQ(empty.GetLevelName(0), "");
    EXPECT_EQ(empty.GetLevelFileName(0), "mainData");
    EXPECT_EQ(empty.GetRuntimeClassHash(1), 0u);
}

TEST_F(BuildSettingsTest, StoredFieldOrderAndVersionNumber)
{
    BuildSettings& settings = Make();
    EXPECT_EQ(settings.versionNumber, int(VersionStringToNumber("1.6.0")));
    settings.levels = {"A"};
    settings.hasRenderTexture = false; // first flag
    settings.usesOnMouseEvents = false; // last flag
    settings.m_Version = "4.5.3p2";
    settings.runtimeClassHashes = {{4, 0xAABBCCDDu}, {1, 7u}};
    const std::vector<uint8_t> bytes = WriteObjectBytes(settings);
    // levels: count 1, length 1, "A", aligned; 14 flags, aligned to 4.
    ASSERT_GE(bytes.size(), 12u + 16u);
    // The level list takes 4 + 4 + 1 + 3 padding = 12 bytes, so the fourteen flags fill bytes 12
    // to 25 and the next field starts at 28.
    EXPECT_EQ(bytes[12], 0); // hasRenderTexture
    EXPECT_EQ(bytes[13], 0); // reservedFlag1
    EXPECT_EQ(bytes[19], 1); // hasShadows
    EXPECT_EQ(bytes[23], 1); // enableDynamicBatching
    EXPECT_EQ(bytes[25], 0); // usesOnMouseEvents
    int32_t versionLength = 0;
    std::memcpy(&versionLength, &bytes[28], 4);
    EXPECT_EQ(versionLength, 7);
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 39), "4.5.3p2");

    BuildSettings& read = Make();
    EXPECT_EQ(ReadObjectBytes(bytes, read), bytes.size());
    read.OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_FALSE(read.hasRenderTexture);
    EXPECT_FALSE(read.usesOnMouseEvents);
    EXPECT_TRUE(read.hasShadows);
    EXPECT_EQ(read.m_Version, "4.5.3p2");
    EXPECT_EQ(read.versionNumber, int(VersionStringToNumber("4.5.3p2")));
    EXPECT_EQ(read.GetRuntimeClassHash(4), 0xAABBCCDDu);
    EXPECT_EQ(read.GetRuntimeClassHash(1), 7u);
    EXPECT_EQ(read.GetLevelFileName(0), "mainData");
}
