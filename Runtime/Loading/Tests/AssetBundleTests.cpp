#include "TestSupport/LoadingTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "WebStreams/WebStreamLoader.h"
#include "ObjectModel/TextAsset.h"
#include "Transfer/TypeTree/TypeTree.h"
#include "Transfer/TypeTreeBuilder.h"

#include <climits>

namespace
{
class AssetBundleTest : public LoadingTest
{
protected:
    // A bundle file: the bundle (local ID 1), then texts "a" (2), "b" (3), "c" (4). The bundle
    // lists "c" under one path, "a" and "b" under one shared path (b first), and preloads a and b
    // before its main asset c.
    void WriteBundleFile(const std::string& path)
    {
        AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
        bundle->SetName("bundle");
        TextAsset* a = MakeText("a", "text of a");
        TextAsset* b = MakeText("b", "text of b");
        TextAsset* c = MakeText("c", "text of c");
        bundle->m_PreloadTable = {PPtr<Object>(a), PPtr<Object>(b)};
        bundle->m_Container.insert({"assets/shared.txt", Info(b)});
        bundle->m_Container.insert({"assets/shared.txt", Info(a)});
        bundle->m_Container.insert({"assets/main.txt", Info(c, 0, 2)});
        bundle->m_MainAsset = Info(c, 0, 2);
        bundle->m_ScriptCompatibility = {{"Rider", "Game", "GameScripts", 0x12345678u}};
        bundle->m_ClassCompatibility = {{1, 0xCAFEu}, {4, 0xBEEFu}};
        bundle->m_RuntimeCompatibility = 7;
        ASSERT_TRUE(WriteAndForget(path, {bundle, a, b, c}));
    }

    static std::string TextOf(Object* object)
    {
        return object && object->Is<TextAsset>() ? std::string(static_cast<TextAsset*>(object)->GetScriptText().c_str()) : "<none>";
    }
};

TEST_F(AssetBundleTest, NewBundleIsCompatibleHiddenAndHasTheClassTrait)
{
    Object* made = Object::CreateObjectOfClass(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(made);
    AssetBundle& bundle = *static_cast<AssetBundle*>(made);
    EXPECT_EQ(bundle.m_RuntimeCompatibility, 1u);
    EXPECT_EQ(bundle.GetHideFlags(), 4);
    EXPECT_TRUE(bundle.HasClassTrait());
    EXPECT_TRUE(IsDerivedFrom(AssetBundle::kClassID, NamedObject::kClassID));
    EXPECT_STREQ(Object::ClassNameOfID(142), "AssetBundle");
    EXPECT_TRUE(bundle.GetAllEntries().empty());
    EXPECT_EQ(bundle.GetMainAsset(), nullptr);
}

TEST_F(AssetBundleTest, StoredBundleReadsBackEveryFieldWithSharedPathsInStoredOrder)
{
    const std::string path = PathOf("bundle.assets");
    WriteBundleFile(path);
    AssetBundle* bundle = dynamic_cast<AssetBundle*>(Load(path, 1));
    ASSERT_TRUE(bundle);
    EXPECT_STREQ(bundle->GetName(), "bundle");
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 7u);
    ASSERT_EQ(bundle->m_ScriptCompatibility.size(), 1u);
    EXPECT_EQ(bundle->m_ScriptCompatibility[0].className, "Rider");
    EXPECT_EQ(bundle->m_ScriptCompatibility[0].nameSpace, "Game");
    EXPECT_EQ(bundle->m_ScriptCompatibility[0].assemblyName, "GameScripts");
    EXPECT_EQ(bundle->m_ScriptCompatibility[0].hash, 0x12345678u);
    EXPECT_EQ(bundle->m_ClassCompatibility, (std::vector<std::pair<int32_t, uint32_t>>{{1, 0xCAFEu}, {4, 0xBEEFu}}));
    EXPECT_EQ(bundle->m_MainAsset.preloadIndex, 0);
    EXPECT_EQ(bundle->m_MainAsset.preloadSize, 2);
    EXPECT_EQ(bundle->m_MainAsset.asset.GetInstanceID(), InstanceIDOf(path, 4));
    ASSERT_EQ(bundle->m_PreloadTable.size(), 2u);
    EXPECT_EQ(bundle->m_PreloadTable[0].GetInstanceID(), InstanceIDOf(path, 2));
    EXPECT_EQ(bundle->m_PreloadTable[1].GetInstanceID(), InstanceIDOf(path, 3));

    // Path lookups: capitals fold to the stored lower case; any other difference finds nothing.
    struct Case
    {
        const char* path;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"assets/shared.txt", {"text of b", "text of a"}},
        {"Assets/SHARED.txt", {"text of b", "text of a"}},
        {"ASSETS/MAIN.TXT", {"text of c"}},
        {"assets/main.txt ", {}},
        {"assets/main", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> texts;
        for (AssetBundle::Range range = bundle->GetPathRange(c.path); range.first != range.second; ++range.first)
            texts.push_back(TextOf(range.first->second.asset.Resolve()));
        EXPECT_EQ(texts, c.texts) << c.path;
        EXPECT_EQ(bundle->Contains(c.path), !c.texts.empty()) << c.path;
    }
    EXPECT_EQ(bundle->GetAllEntries().size(), 3u);
}

TEST_F(AssetBundleTest, MainAssetLoadsItsPreloadRangeFirstOnlyWhenNotLoaded)
{
    const std::string path = PathOf("bundle.assets");
    WriteBundleFile(path);
    AssetBundle* bundle = dynamic_cast<AssetBundle*>(Load(path, 1));
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(IsLoaded(path, 2) || IsLoaded(path, 3) || IsLoaded(path, 4));
    EXPECT_EQ(TextOf(bundle->GetMainAsset()), "text of c");
    EXPECT_TRUE(IsLoaded(path, 2) && IsLoaded(path, 3));

    // Loaded already: its range is not walked again.
    const std::string other = PathOf("other.assets");
    WriteBundleFile(other);
    ASSERT_TRUE(Load(other, 4));
    AssetBundle* second = dynamic_cast<AssetBundle*>(Load(other, 1));
    ASSERT_TRUE(second);
    EXPECT_EQ(TextOf(second->GetMainAsset()), "text of c");
    EXPECT_FALSE(IsLoaded(other, 2) || IsLoaded(other, 3));
}

TEST_F(AssetBundleTest, PreloadRangeOutsideTheTableIsRefusedAndLoadsNothing)
{
    const std::string path = PathOf("bundle.assets");
    WriteBundleFile(path);
    AssetBundle* bundle = dynamic_cast<AssetBundle*>(Load(path, 1));
    ASSERT_TRUE(bundle);
    const std::pair<int, int> bad[] = {{-1, 1}, {1, 2}, {0, 3}, {0, -1}, {INT_MAX, 2}, {2, INT_MAX}, {INT_MIN, INT_MAX}};
    for (const auto& range : bad)
    {
        LogCapture log;
        AssetInfo info = bundle->m_MainAsset;
        info.preloadIndex = range.first;
        info.preloadSize = range.second;
        bundle->PreloadAssetDependencies(info);
        ASSERT_EQ(LogCapture::s_Entries.size(), 1u) << range.first << " " << range.second;
        EXPECT_NE(LogCapture::s_Entries[0].message.find("outside its preload table of 2"), std::string::npos);
        EXPECT_FALSE(IsLoaded(path, 2) || IsLoaded(path, 3));
    }
    // An empty range at the table's end is inside it.
    LogCapture log;
    AssetInfo empty;
    empty.preloadIndex = 2;
    bundle->PreloadAssetDependencies(empty);
    EXPECT_TRUE(LogCapture::s_Entries.empty());
}

TEST_F(AssetBundleTest, TypeTreeHasVersionThreeAndTheStoredFieldOrder)
{
    AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    bundle->TransferTypeTree(builder);
    EXPECT_EQ(root.m_Type, "AssetBundle");
    EXPECT_EQ(root.m_Version, 3);
    std::vector<std::string> fields;
    for (const TypeTree& child : root.m_Children)
        fields.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name:string", "m_PreloadTable:vector", "m_Container:map", "m_MainAsset:AssetInfo",
                                                "m_ScriptCompatibility:vector", "m_ClassCompatibility:vector",
                                                "m_RuntimeCompatibility:unsigned int"}));
    const struct
    {
        const char* path;
        const char* type;
        int size;
    } nodes[] = {
        {"m_PreloadTable.Array.data", "PPtr<Object>", -1},
        {"m_PreloadTable.Array.data.m_FileID", "int", 4},
        {"m_Container.Array.data", "pair", -1},
        {"m_Container.Array.data.first", "string", -1},
        {"m_Container.Array.data.second", "AssetInfo", -1},
        {"m_Container.Array.data.second.preloadIndex", "int", 4},
        {"m_Container.Array.data.second.asset.m_PathID", "int", 4},
        {"m_MainAsset.preloadSize", "int", 4},
        {"m_ScriptCompatibility.Array.data", "AssetBundleScriptInfo", -1},
        {"m_ScriptCompatibility.Array.data.assemblyName", "string", -1},
        {"m_ScriptCompatibility.Array.data.hash", "unsigned int", 4},
        {"m_ClassCompatibility.Array.data.first", "int", 4},
        {"m_ClassCompatibility.Array.data.second", "unsigned int", 4},
        {"m_RuntimeCompatibility", "unsigned int", 4},
    };
    for (const auto& n : nodes)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(root, n.path);
        ASSERT_TRUE(node) << n.path;
        EXPECT_EQ(node->m_Type, n.type) << n.path;
        if (n.size > 0)
        {
            EXPECT_EQ(node->m_ByteSize, n.size) << n.path;
        }
    }
}
} // namespace

namespace
{
TEST_F(AssetBundleTest, ThePlayerLoopAdvancesTheWebStreamsWhileTheClassIsInitialised)
{
    // The fixture ran the classes' initialise callbacks.
    EXPECT_EQ(GetPlayerLoopStep(kStepWebStreams), &UpdateAllWebStreams);
    RunClassCleanupCallbacks();
    EXPECT_EQ(GetPlayerLoopStep(kStepWebStreams), nullptr);
}
} // namespace
