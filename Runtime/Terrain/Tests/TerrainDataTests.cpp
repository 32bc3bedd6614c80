/*
 * Checks the exact bytes a TerrainData asset is written as, what loading those bytes accepts,
 * repairs or refuses, and how the asset tracks and notifies its users. Most tests build an asset
 * in code, then either inspect the words the writer produced or send it through a level file and
 * examine the object that comes back. Bad input is made in two ways: by giving a live object
 * values that do not fit together, or by overwriting words in its written bytes and storing the
 * result as a raw object. Offsets are worked out by hand from the field order with arrays padded
 * to 4 bytes, so a stored field added or resized ahead of a checked one moves the numbers after
 * it.
 */
#include "TerrainTestSupport.h"

#include "Terrain/TerrainData.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <cstring>

namespace
{
// Copies with memcpy because an offset need not be aligned for a uint32_t. A word that would run
// past the end reads as 0, so a comparison with a nonzero value fails instead of reading out of
// bounds. The bytes are taken in the host's order.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t word = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

// Holds the temporary folder and a file counter, so that repeated writes within one test get
// different paths.
class TerrainDataTest : public TerrainTest
{
protected:
    // The objects written into one file and read back as a level is read.
    std::vector<Object*> WriteAndRead(const std::vector<Object*>& objects)
    {
        const std::string path = m_Folder.Path() + "/terrain" + std::to_string(++m_Files);
        // The callback deletes the originals, so a caller must use only the returned objects
        // afterwards. The log is cleared after the deletions, which keeps their messages out of
        // later error counts.
        return WriteAndLoadLevel(path, {}, objects, [&] {
            for (Object* object : objects)
                DeleteObjectNow(object);
            ClearLog();
        });
    }
    // The class ID test is what makes the static_cast valid. The list must hold no null entries.
    // With no terrain data in it the result is nullptr, which callers assert on before going
    // further.
    static TerrainData* FirstTerrainData(const std::vector<Object*>& objects)
    {
        for (Object* object : objects)
            if (object->GetClassID() == TerrainData::kClassID)
                return static_cast<TerrainData*>(object);
        return nullptr;
    }

    ScopedTempFolder m_Folder;
    int m_Files = 0;
};
} // namespace

TEST_F(TerrainDataTest, ANewAssetIsStoredInItsLayoutAndReadsBackWithItsDefaults)
{
    TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    // Asking for 0 still gives a 33 x 33 heightmap, as the sample count of 1089 below shows.
    data->GetHeightmap().SetResolution(0);
    SerializedFileWriter writer;
    const std::vector<uint8_t> bytes = writer.WriteObjectData(*data);
    // Name (4), splat record (16), detail record (60), then the heights: 33 x 33 samples.
    EXPECT_EQ(0u, WordAt(bytes, 0));
    // The name is empty, so it is only its 4-byte count. The splat record therefore covers bytes 4
    // to 19, and its two resolutions are the last two words, at 12 and 16.
    EXPECT_EQ(512u, WordAt(bytes, 12));
    EXPECT_EQ(512u, WordAt(bytes, 16));
    EXPECT_EQ(8u, WordAt(bytes, 32));
    EXPECT_EQ(1089u, WordAt(bytes, 80));
    // 2178 bytes of samples and 2 of padding, then the five errors of one level.
    EXPECT_EQ(5u, WordAt(bytes, 84 + 2178 + 2));
    // 1089 two-byte samples make 2178 bytes, which is not a multiple of 4. The two padding bytes
    // must be zero, and they put the next array's count at 2264.
    EXPECT_EQ(0u, bytes[84 + 2178]);
    EXPECT_EQ(0u, bytes[84 + 2179]);
    EXPECT_EQ(10u, WordAt(bytes, 84 + 2180 + 4 + 5 * 4));
    // Then the material (8), width, height, levels and the scale.
    const size_t sizes = 84 + 2180 + 4 + 20 + 4 + 40 + 8;
    EXPECT_EQ(33u, WordAt(bytes, sizes));
    EXPECT_EQ(33u, WordAt(bytes, sizes + 4));
    EXPECT_EQ(1u, WordAt(bytes, sizes + 8));
    // The start of the sizes works out at 2340. Three words and a three-float scale follow, so the
    // object ends at 2364 with nothing after the scale.
    EXPECT_EQ(sizes + 12 + 12, bytes.size());

    TerrainData* read = FirstTerrainData(WriteAndRead({data}));
    ASSERT_NE(nullptr, read);
    EXPECT_TRUE(LoggedErrors().empty());
    const Heightmap& heightmap = read->GetHeightmap();
    EXPECT_EQ(33, heightmap.GetWidth());
    EXPECT_EQ(1, heightmap.GetLevels());
    EXPECT_EQ(1089u, heightmap.GetRawHeights().size());
    EXPECT_EQ((Vector3f{1, 1, 1}), heightmap.GetScale());
    EXPECT_EQ(512, read->GetSplatDatabase().GetAlphamapResolution());
    EXPECT_EQ(512, read->GetSplatDatabase().GetBaseMapResolution());
    const DetailDatabase& details = read->GetDetailDatabase();
    EXPECT_EQ(8, details.GetPatchSamples());
    EXPECT_EQ(0, details.GetPatchCount());
    EXPECT_FLOAT_EQ(0.7f, details.GetWavingGrassTint().r);
    EXPECT_FLOAT_EQ(0.5f, details.GetWavingGrassTint().b);
    EXPECT_FLOAT_EQ(0.0f, details.GetWavingGrassTint().a);
    EXPECT_FLOAT_EQ(0.5f, details.GetWavingGrassSpeed());
}

TEST_F(TerrainDataTest, ColoursAreStoredByFieldAndPatchBytesArePadded)
{
    TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    DetailDatabase& details = data->GetDetailDatabase();
    DetailPatch patch;
    patch.layerIndices = {4, 5, 6};
    patch.numberOfObjects = {1, 2};
    details.GetPatchesForWriting().push_back(patch);
    // One patch agrees with a patch count of 1 x 1, so the count is not what gets this patch
    // refused on loading.
    details.SetPatchCount(1);
    TreePrototype prototype;
    // The tree needs a prototype to refer to, since loading removes trees whose prototype index is
    // not in the list.
    data->GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    TreeInstance tree;
    tree.color = {1, 2, 3, 4};
    data->GetTreeDatabase().GetInstances().push_back(tree);
    SerializedFileWriter writer;
    const std::vector<uint8_t> bytes = writer.WriteObjectData(*data);
    // Patches start after the name and the splat record: count, bounds (24), 3 indices, 1 pad.
    EXPECT_EQ(1u, WordAt(bytes, 20));
    // The patch count is at 20 and the bounds fill 24 to 47, so the index count is at 48 and the
    // indices at 52 to 54. The pad at 55 brings the next count to 56.
    EXPECT_EQ(3u, WordAt(bytes, 48));
    EXPECT_EQ(4u, bytes[52]);
    EXPECT_EQ(6u, bytes[54]);
    EXPECT_EQ(0u, bytes[55]);
    EXPECT_EQ(2u, WordAt(bytes, 56));
    // numberOfObjects (2 bytes, 2 pad), prototypes, count, samples, rotations, the float tint,
    // three floats, then the one tree: its colour is a single word.
    const size_t trees = 64 + 4 + 4 + 4 + 4 + 16 + 12;
    EXPECT_EQ(1u, WordAt(bytes, trees));
    // The tree count is at 108 and the first tree at 112, with its colour 20 bytes in. Red is the
    // lowest byte of the word, so {1, 2, 3, 4} reads as 0x04030201.
    EXPECT_EQ(0x04030201u, WordAt(bytes, trees + 4 + 20));

    // Read back, the patch (three slots of 8 x 8 counts held in 2 bytes, prototypes that do not
    // exist) is refused; the trees are read.
    TerrainData* read = FirstTerrainData(WriteAndRead({data}));
    ASSERT_NE(nullptr, read);
    EXPECT_TRUE(read->GetDetailDatabase().GetPatches().empty());
    ASSERT_EQ(1u, read->GetTreeDatabase().GetInstances().size());
    EXPECT_EQ(3, read->GetTreeDatabase().GetInstances()[0].color.b);
}

TEST_F(TerrainDataTest, UsersAreKeptOnceInAscendingOrderAndHearOfDestructionFirst)
{
    TerrainData& data = MakeTerrainData(33, {32, 10, 32});
    GameObject& b = MakeObject("b", {});
    GameObject& a = MakeObject("a", {});
    GameObject& gone = MakeObject("gone", {});
    // The recorders are what make notifications visible: each message shows up in gTerrainMessages
    // as the object's name and the change flags.
    for (GameObject* user : {&a, &b, &gone})
        Add<TerrainChangeRecorder>(*user);
    data.AddUser(&a);
    data.AddUser(&b);
    data.AddUser(&b);
    data.AddUser(&gone);
    data.AddUser(nullptr);
    // A null user is kept as ID 0, and adding b twice leaves one entry. RemoveUser returns how
    // many entries it removed, hence 1 and then 0 for null.
    EXPECT_EQ((std::set<int>{0, b.GetInstanceID(), a.GetInstanceID(), gone.GetInstanceID()}), data.GetUsers());
    EXPECT_EQ(1, data.RemoveUser(nullptr));
    EXPECT_EQ(0, data.RemoveUser(nullptr));
    EXPECT_TRUE(data.HasUser(&a));

    // A destroyed user must not break the notification: only the two remaining objects may receive
    // it.
    DestroyGameObjectHierarchy(gone);
    gTerrainMessages.clear();
    data.NotifyUsers(TerrainData::kTreeInstancesChanged);
    // In ascending instance IDs, whatever order they were added in.
    const bool bFirst = b.GetInstanceID() < a.GetInstanceID();
    const std::vector<std::string> order = bFirst ? std::vector<std::string>{"b", "a"} : std::vector<std::string>{"a", "b"};
    EXPECT_EQ((std::vector<std::string>{order[0] + " 2", order[1] + " 2"}), gTerrainMessages);

    // While each user hears of the destruction, the asset is whole.
    int widthSeen = -1;
    // The lambda runs inside DeleteObjectNow, while data is still readable. It holds references to
    // data and widthSeen, so it must not be called after that. A widthSeen of -1 would mean that
    // no message arrived.
    a.GetComponent<TerrainChangeRecorder>()->onMessage = [&](int) { widthSeen = data.GetHeightmap().GetWidth(); };
    gTerrainMessages.clear();
    DeleteObjectNow(&data);
    EXPECT_EQ((std::vector<std::string>{order[0] + " 256", order[1] + " 256"}), gTerrainMessages);
    EXPECT_EQ(33, widthSeen);
}

TEST_F(TerrainDataTest, StoredHeightsThatDoNotFitAreRefusedWithOneErrorNamingTheAsset)
{
    // Offsets count from the width word: width at 0, height at 4, levels at 8 and the first scale
    // float at 12. 0x7F800000 is the bit pattern of a float infinity.
    const struct
    {
        const char* what;
        size_t offset; // of the word to change in a 33 x 33 asset's bytes
        uint32_t value;
    } kCases[] = {
        // The width word: off the size rule, and above 4097 with the height to match.
        {"width off the rule", 0, 34},
        {"levels that do not fit", 8, 2},
        {"scale not finite", 12, 0x7F800000u},
    };
    for (const auto& c : kCases)
    {
        TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
        data->SetName("Broken");
        data->GetHeightmap().SetResolution(33);
        // Details over it, which go with the heightmap.
        DetailDatabase& details = data->GetDetailDatabase();
        details.GetDetailPrototypesForWriting().resize(1);
        details.GetPatchesForWriting().resize(4);
        // Four patches match 2 x 2, and the last has one layer of 8 x 8 = 64 counts for an
        // existing prototype. The details are valid in themselves, so they are dropped only
        // because the heightmap is refused.
        details.SetPatchCount(2);
        details.GetPatchesForWriting()[3].layerIndices = {0};
        details.GetPatchesForWriting()[3].numberOfObjects.assign(64, 9);
        SerializedFileWriter sizer;
        std::vector<uint8_t> bytes = sizer.WriteObjectData(*data);
        // The last 24 bytes are width, height, levels and the scale. Counting from the end makes
        // the position independent of the lengths of the name and the details.
        const size_t sizes = bytes.size() - 24;
        std::memcpy(bytes.data() + sizes + c.offset, &c.value, 4);
        DeleteObjectNow(data);
        SerializedFileWriter writer;
        // Storing the bytes raw puts the altered word into the file without a live object having
        // to hold it.
        writer.AddRawObject(1, TerrainData::kClassID, bytes);
        const std::string path = m_Folder.Path() + "/mutant" + std::to_string(++m_Files);
        ASSERT_TRUE(writer.WriteToFile(path));
        ClearLog();
        TerrainData* read = FirstTerrainData(ReadLevelFile(path));
        ASSERT_NE(nullptr, read) << c.what;
        EXPECT_EQ(1, CountErrors("Terrain data 'Broken' is refused")) << c.what;
        EXPECT_EQ(0, read->GetHeightmap().GetWidth()) << c.what;
        EXPECT_TRUE(read->GetHeightmap().GetRawHeights().empty());
        // With no samples left, a height query must return 0 and not index the empty array.
        EXPECT_EQ(0.0f, read->GetHeightmap().GetInterpolatedHeight(0.5f, 0.5f));
        EXPECT_EQ(0, read->GetDetailDatabase().GetPatchCount()) << c.what;
        EXPECT_TRUE(read->GetDetailDatabase().GetPatches().empty()) << c.what;
        DeleteObjectNow(read);
    }

    // A short heights array: one sample less, the rest shifted.
    TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    data->SetName("Short");
    data->GetHeightmap().SetResolution(33);
    SerializedFileWriter sizer;
    std::vector<uint8_t> bytes = sizer.WriteObjectData(*data);
    DeleteObjectNow(data);
    // The name "Short" takes 12 bytes (count, 5 characters, padding), so the heights' count is at 88.
    const uint32_t shorter = 1088;
    // Confirms the computed offset before it is overwritten; a changed layout stops the test here
    // instead of corrupting some other field. Width and height stay 33, so 1088 samples no longer
    // match 1089.
    ASSERT_EQ(1089u, WordAt(bytes, 88));
    std::memcpy(bytes.data() + 88, &shorter, 4);
    // 2176 bytes of samples need no padding: the stored 2178 and 2 become 2176.
    bytes.erase(bytes.begin() + 92, bytes.begin() + 96);
    SerializedFileWriter writer;
    writer.AddRawObject(1, TerrainData::kClassID, bytes);
    const std::string path = m_Folder.Path() + "/short";
    ASSERT_TRUE(writer.WriteToFile(path));
    ClearLog();
    TerrainData* read = FirstTerrainData(ReadLevelFile(path));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(1, CountErrors("Terrain data 'Short' is refused: the heights are not width x height samples."));
}

TEST_F(TerrainDataTest, ALoadedTreeOfAMissingPrototypeIsRemovedWithTheError)
{
    TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    data->GetHeightmap().SetResolution(33);
    data->GetTreeDatabase().GetTreePrototypes().resize(2);
    TreeInstance tree;
    // With two prototypes, 1 and 0 are valid and 7 is not. The bad tree sits in the middle, so
    // finding index 0 in second place afterwards shows that the others keep their order.
    for (int index : {1, 7, 0})
    {
        tree.index = index;
        data->GetTreeDatabase().GetInstances().push_back(tree);
    }
    TerrainData* read = FirstTerrainData(WriteAndRead({data}));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(1, CountErrors("Tree removed: invalid prototype index 7"));
    ASSERT_EQ(2u, read->GetTreeDatabase().GetInstances().size());
    EXPECT_EQ(0, read->GetTreeDatabase().GetInstances()[1].index);
}

TEST_F(TerrainDataTest, StoredDetailPatchesThatDoNotFitAreRefusedWithOneErrorNamingTheAsset)
{
    // Two patches a side of 8 samples, two prototypes; each case spoils one thing.
    const struct
    {
        const char* what;
        int patchCount;
        size_t slotBytes;
        uint8_t prototype;
        const char* problem;
    } kCases[] = {
        {"fits", 2, 64, 1, nullptr},
        {"short slot", 2, 63, 1, "a detail patch's layers do not hold samples x samples counts each"},
        {"prototype past the list", 2, 64, 2, "a detail patch names a prototype past the list"},
        {"patch count", 3, 64, 1, "the detail patches are not patch count x patch count"},
    };
    // The first case is the control: it proves the shared setup loads, so each later refusal comes
    // from the one value changed. For example, a patch count of 3 calls for 9 patches where 4 are
    // stored.
    for (const auto& c : kCases)
    {
        TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
        data->SetName("Meadow");
        data->GetHeightmap().SetResolution(33);
        DetailDatabase& details = data->GetDetailDatabase();
        details.GetDetailPrototypesForWriting().resize(2);
        details.GetPatchesForWriting().resize(4);
        details.SetPatchCount(c.patchCount);
        DetailPatch& patch = details.GetPatchesForWriting()[3];
        patch.layerIndices = {c.prototype};
        patch.numberOfObjects.assign(c.slotBytes, 9);
        ClearLog();
        TerrainData* read = FirstTerrainData(WriteAndRead({data}));
        ASSERT_NE(nullptr, read) << c.what;
        DetailDatabase& readDetails = read->GetDetailDatabase();
        if (c.problem == nullptr)
        {
            EXPECT_EQ(0, CountErrors("is refused")) << c.what;
            ASSERT_EQ(4u, readDetails.GetPatches().size());
            int value = -1;
            // Cell (15, 15) lies in patch 15 / 8 = 1 on both axes, which is index 1 + 1 * 2 = 3,
            // the one filled above. The value starts at -1 so that an unwritten result is noticed.
            readDetails.GetLayer(15, 15, 1, 1, 1, &value);
            EXPECT_EQ(9, value);
            continue;
        }
        EXPECT_EQ(1, CountErrors(std::string("Terrain data 'Meadow' is refused: ") + c.problem + ".")) << c.what;
        // The wider search catches a second refusal with a different reason, which the exact
        // message above would miss.
        EXPECT_EQ(1, CountErrors("is refused")) << c.what;
        EXPECT_TRUE(readDetails.GetPatches().empty()) << c.what;
        EXPECT_EQ(0, readDetails.GetPatchCount()) << c.what;
        // Patch (1, 1) existed before the refusal; asking for its mesh now must give null, because
        // the patch list is empty.
        EXPECT_EQ(nullptr, readDetails.CreatePatchMesh(1, 1, {32, 1, 32}, 2, 1.0f)) << c.what;
    }
}
