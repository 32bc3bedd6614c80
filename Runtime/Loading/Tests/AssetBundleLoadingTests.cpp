/*
 * Checks how asset bundles are loaded from memory, through requests, from web streams and from
 * disk, which ones are refused and with what message, and how their assets are loaded, collected
 * and unloaded. The fixture makes objects in code, writes them out as bundle members and packs
 * those into bundle bytes, which the tests then load, often after damaging them. Log output is
 * captured and compared as one string, so an unexpected extra message fails a test as well. The
 * persistent manager's table of loaded member files is shared state: a test has to unload its
 * bundle before the same member names can be loaded again.
 */
#include "TestSupport/LoadingTestSupport.h"

#include "Loading/AssetBundleLoading.h"
#include "TestSupport/LogCapture.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/TextAsset.h"
#include "Player/LevelLoading.h"
#include "Player/PreloadManager.h"
#include "Player/UnusedAssetCollection.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "WebFileWriter/WebFileWriter.h"
#include "WebStreams/WebStreamLoader.h"

#include "Foundation/Memory/Allocation.h"

#include <functional>
#include <set>

namespace
{
class AssetBundleLoadingTest : public LoadingTest
{
protected:
    void TearDown() override
    {
        // The preload manager is stopped and then deleted before the base fixture takes down the
        // rest, so no load is still running on what the base removes.
        StopPreloadManager();
        DeletePreloadManager();
        LoadingTest::TearDown();
    }

    // A bundle of two members: "CAB-ride" (the bundle object, then a text listed under
    // "assets/Notes.txt" in lower case) and "CAB-ride.more" (a second text, listed too).
    static std::vector<WebFileMember> BundleMembers(bool withBundleObject = true, uint32_t runtimeCompatibility = 1)
    {
        TextAsset* notes = MakeText("notes", "ride notes");
        TextAsset* more = MakeText("more", "more text");
        std::vector<Object*> first = {notes};
        if (withBundleObject)
        {
            // The bundle object is put in front of the text, so it is the first object of the
            // first member. With withBundleObject false the file holds the texts alone, which the
            // compatibility check refuses.
            AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
            bundle->SetName("ride");
            bundle->m_RuntimeCompatibility = runtimeCompatibility;
            // The one container entry, and the key TextAt looks up. It points to the first text;
            // the second member is there so that loading, refusing and closing have two files to
            // deal with.
            bundle->m_Container.insert({"assets/notes.txt", Info(notes)});
            first.insert(first.begin(), bundle);
        }
        std::vector<WebFileMember> members;
        // The order matters: a bundle is recognised by the name of its first member, so the CAB-
        // name has to come first.
        members.push_back({"CAB-ride", WriteToMemoryAndForget(first)});
        // The second file's text is listed in the bundle through an external reference: keep it
        // simple, its own file only.
        members.push_back({"CAB-ride.more", WriteToMemoryAndForget({more})});
        return members;
    }
    static std::vector<uint8_t> WebFile(const std::vector<WebFileMember>& members, bool compressed)
    {
        WebFileWriterOptions options;
        options.compressed = compressed;
        return WriteWebFile(members, options);
    }
    static std::string TextAt(AssetBundle& bundle, const char* path)
    {
        // The pair is a range of entries for the path, and equal ends mean there is none. If
        // several entries matched, the first would be taken. Resolving its asset loads the object
        // when it is not in memory yet, so this also tests reading from the member file.
        const AssetBundle::Range range = bundle.GetPathRange(path);
        if (range.first == range.second)
            return "<none>";
        TextAsset* text = dynamic_cast<TextAsset*>(range.first->second.asset.Resolve());
        // A pointer that resolves to nothing, or to something other than a text, gives a marker
        // different from that of a missing path, so a failed comparison shows which of the two
        // happened.
        return text ? text->GetScriptText().c_str() : "<not loaded>";
    }
    // What the unloading service does for the tests: the bundle's objects and files go.
    static void Unload(AssetBundle* bundle, const std::vector<std::string>& members)
    {
        // The IDs are collected while the files are still registered, and the files are closed
        // last. The bundle's own ID is added because a bundle made for a file without one does not
        // come from a member; the set keeps it from being deleted twice when it does.
        std::set<int> loaded;
        for (const std::string& name : members)
            GetPersistentManager().CollectLoadedInstanceIDsOfFile(name, loaded);
        loaded.insert(bundle->GetInstanceID());
        for (int id : loaded)
            DeleteObjectByInstanceID(id);
        for (const std::string& name : members)
            GetPersistentManager().CloseFileOfPath(name);
    }
    static std::vector<uint8_t> KitBundle();
    static std::string Messages()
    {
        // Each message is followed by a bar: messages "a" and "b" give "a|b|". An empty result
        // therefore means that nothing was logged.
        std::string text;
        for (const auto& entry : LogCapture::s_Entries)
            text += entry.message + "|";
        return text;
    }
};

TEST_F(AssetBundleLoadingTest, BundlesLoadEveryWayAndASecondLoadIsRefusedWhileTheFirstIsLoaded)
{
    const std::vector<WebFileMember> members = BundleMembers();
    const std::vector<std::string> names = {"CAB-ride", "CAB-ride.more"};
    const std::string onDisk = PathOf("ride.orbel3d");
    ASSERT_TRUE(WriteBytesToFile(onDisk, WriteUncompressedBundleFile(members)));
    const std::vector<uint8_t> compressed = WebFile(members, true);
    const std::vector<uint8_t> raw = WebFile(members, false);

    // A request is not done until the preload manager has processed it, and waiting for all
    // operations completes it here. The bundle is fetched before the request is released and stays
    // loaded without it.
    auto fromRequest = [&](const std::vector<uint8_t>& bytes) -> AssetBundle* {
        AssetBundleCreateRequest* request = ORBEL_NEW(AssetBundleCreateRequest, kMemManager)(bytes.data(), bytes.size());
        EXPECT_FALSE(request->IsDone());
        GetPreloadManager().WaitForAllOperations();
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->GetProgress(), 1.0f);
        AssetBundle* bundle = request->GetAssetBundle();
        request->Release();
        return bundle;
    };
    // The ways from memory have no path to report and say '<unknown>'; the one from disk names its
    // file, and its message ends in a full stop.
    const struct
    {
        const char* way;
        std::function<AssetBundle*()> load;
        std::string alreadyLoaded;
    } ways[] = {
        {"memory, compressed", [&] { return CreateAssetBundleFromMemoryImmediate(compressed.data(), compressed.size(), true); },
         "The asset bundle '<unknown>' can't be loaded because another asset bundle with the same files are already loaded|"},
        {"memory, raw", [&] { return CreateAssetBundleFromMemoryImmediate(raw.data(), raw.size(), true); },
         "The asset bundle '<unknown>' can't be loaded because another asset bundle with the same files are already loaded|"},
        {"request", [&] { return fromRequest(compressed); },
         "The asset bundle '<unknown>' can't be loaded because another asset bundle with the same files are already loaded|"},
        {"file", [&] { return LoadUncompressedAssetBundle(onDisk); },
         "The asset bundle '" + onDisk + "' can't be loaded because another asset bundle with the same files are already loaded.|"},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        LogCapture log;
        AssetBundle* bundle = way.load();
        ASSERT_TRUE(bundle);
        EXPECT_EQ(Messages(), "");
        EXPECT_STREQ(bundle->GetName(), "ride");
        // The entry is stored as "assets/notes.txt", so this lookup passes only if the path's
        // letter case is ignored.
        EXPECT_EQ(TextAt(*bundle, "Assets/NOTES.txt"), "ride notes");
        for (const std::string& name : names)
            EXPECT_TRUE(GetPersistentManager().IsFileLoaded(name)) << name;
        // The same load again while the first bundle holds the member names. The log was empty
        // until now, so the comparison below sees the refusal's message alone.
        EXPECT_EQ(way.load(), nullptr);
        EXPECT_EQ(Messages(), way.alreadyLoaded);
        // The refused second load left the first one's files in place.
        EXPECT_EQ(TextAt(*bundle, "assets/notes.txt"), "ride notes");
        // Frees the member names for the next way in the table, whose first load would otherwise
        // be refused.
        Unload(bundle, names);
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded(names[0]));
    }
}

TEST_F(AssetBundleLoadingTest, TheSameWebStreamGivesTheSameBundle)
{
    const std::vector<uint8_t> file = WebFile(BundleMembers(), true);
    // The test takes a reference of its own, so that the loader survives the failed attempt below
    // and its count can be checked later.
    WebStreamLoader* loader = ORBEL_NEW(WebStreamLoader, kMemFile)(std::string(), 0, 0u);
    loader->Retain();
    EXPECT_EQ(CreateAssetBundleFromWebStream(loader, "x", true), nullptr); // no stream yet
    loader->FeedData(file.data(), file.size(), 1);
    loader->FinishWebStreamLoading();
    AssetBundle* bundle = CreateAssetBundleFromWebStream(loader, "https://example.invalid/ride", true);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetWebStream(), loader);
    // One reference is the test's and the other the bundle's. The test's is dropped below, and the
    // text must still be readable through the bundle's alone.
    EXPECT_EQ(loader->GetRefCount(), 2);
    EXPECT_EQ(CreateAssetBundleFromWebStream(loader, "https://example.invalid/ride", true), bundle);
    loader->Release();
    // The bundle keeps the stream (and its blocks) alive.
    EXPECT_EQ(TextAt(*bundle, "assets/notes.txt"), "ride notes");
    Unload(bundle, {"CAB-ride", "CAB-ride.more"});
}

TEST_F(AssetBundleLoadingTest, MemberNameRules)
{
    // The first name decides: {"Other", "CAB-1"} fails although its second name fits, and an empty
    // list fails too. "cab-1" shows that the prefix is case-sensitive. A leading "sharedassets" is
    // accepted from memory but not from disk.
    const struct
    {
        std::vector<std::string> names;
        bool fromMemory;
        bool fromDisk;
    } rules[] = {
        {{"CAB-1"}, true, true},
        {{"CustomAssetBundle-9", "x"}, true, true},
        {{"BuildPlayer-level1"}, true, true},
        {{"sharedassets", "BuildPlayer-x"}, true, false},
        {{"BuildPlayer-x"}, true, true},
        {{"cab-1"}, false, false},
        {{"Other"}, false, false},
        {{"Other", "CAB-1"}, false, false},
        {{}, false, false},
    };
    for (const auto& rule : rules)
    {
        EXPECT_EQ(AreAssetBundleMemberNamesValid(rule.names, false), rule.fromMemory) << rule.names.size();
        EXPECT_EQ(AreAssetBundleMemberNamesValid(rule.names, true), rule.fromDisk) << rule.names.size();
    }
    // Reserved names match as a whole and in any letter case. The number is required: "level0" and
    // "sharedassets3.assets" are reserved, "level" and "sharedassets.assets" are not. Trailing
    // letters, as in "level1x", or a prefix, as in "CAB-level0", make the name free again.
    const struct
    {
        const char* name;
        bool reserved;
    } names[] = {
        {"mainData", true},      {"MAINDATA", true},          {"level0", true},           {"Level12", true},
        {"level", false},        {"level1x", false},          {"sharedassets3.assets", true}, {"SharedAssets10.ASSETS", true},
        {"sharedassets.assets", false}, {"sharedassets3.asset", false}, {"CAB-level0", false},
        {"Library/orbel default resources", true}, {"library/ORBEL_WEB_OLD", true},
    };
    for (const auto& n : names)
        EXPECT_EQ(IsReservedAssetBundleMemberName(n.name), n.reserved) << n.name;

    // End to end: a bundle whose first member is no bundle name, and one that would shadow a level.
    for (const char* second : {"Other", "level1"})
    {
        std::vector<WebFileMember> members = BundleMembers();
        // For "Other" both members get that name, so the rule for the first name refuses the
        // bundle. For "level1" the first member keeps its valid name, so the load gets past that
        // rule and fails on the reserved one.
        members[0].name = std::string(second) == "Other" ? "Other" : "CAB-ride";
        members[1].name = second;
        const std::vector<uint8_t> file = WebFile(members, false);
        LogCapture log;
        EXPECT_EQ(CreateAssetBundleFromMemoryImmediate(file.data(), file.size(), true), nullptr) << second;
        EXPECT_EQ(Messages(), std::string(second) == "Other"
                                  ? "The orbel3d file is not a valid asset bundle.|"
                                  : "The asset bundle '<unknown>' can't be loaded because its member 'level1' has the name of a player file.|");
        // Both refusals must come without leaving the first member registered.
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-ride"));
    }
}

TEST_F(AssetBundleLoadingTest, CompatibilityChecks)
{
    BuildSettings* settings = CreateObjectFromCode<BuildSettings>();
    SetManagerInContext(kBuildSettingsIndex, settings);
    // Class 49 has a hash to compare with. Class 1 is listed with hash 0, which counts as unknown:
    // the second case below gives it 0x3333 and still passes, as does class 4, which is not listed
    // at all.
    settings->runtimeClassHashes = {{49, 0x1111u}, {1, 0u}};
    // A differing class hash is both logged, with the two values as eight hex digits, and returned
    // as an error; 0x1112 against 0x1111 prints 00001112 and 00001111. A runtime compatibility of
    // 0 gives only the error. 7 passes, so the number need not equal the 1 used elsewhere.
    const struct
    {
        const char* name;
        std::vector<std::pair<int32_t, uint32_t>> classes;
        uint32_t runtime;
        bool passes;
        std::string messages;
        std::string error;
    } cases[] = {
        {"matching hashes", {{49, 0x1111u}}, 1, true, "", ""},
        {"unknown classes pass", {{4, 0x2222u}, {1, 0x3333u}}, 1, true, "", ""},
        {"a class hash differs", {{49, 0x1112u}, {4, 5u}}, 1, false,
         "AssetBundle loading failed because the TextAsset class serialization hash does not match. Supported: 00001111, loading: "
         "00001112\n|",
         "The asset bundle 'b' could not be loaded because it contains run-time classes of incompatible version. Rebuild the "
         "AssetBundle to fix this error."},
        {"runtime compatibility 0", {}, 0, false, "",
         "The asset bundle 'b' could not be loaded because it is not compatible with this newer version of the Orbel runtime. "
         "Rebuild the AssetBundle to fix this error."},
        {"runtime compatibility 7", {}, 7, true, "", ""},
    };
    for (const auto& c : cases)
    {
        AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
        bundle->m_ClassCompatibility = c.classes;
        bundle->m_RuntimeCompatibility = c.runtime;
        LogCapture log;
        // Starts with text in it so that the passing cases, which expect an empty error, prove
        // that the check clears it.
        std::string error = "stale";
        EXPECT_EQ(CheckAssetBundleCompatibility(*bundle, "b", error), c.passes) << c.name;
        EXPECT_EQ(Messages(), c.messages) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        DeleteObjectNow(bundle);
    }
    // Empties the manager slot again, so the hashes set here do not affect a later test.
    SetManagerInContext(kBuildSettingsIndex, nullptr);
}

TEST_F(AssetBundleLoadingTest, BundleWithoutItsObjectIsRefusedUnlessChecksAreOff)
{
    // No bundle object is written, only the two texts, so loading has to make up a bundle of its
    // own. That one has runtime compatibility 0, which is why the refusal has the same wording as
    // for an incompatible bundle.
    const std::vector<uint8_t> file = WebFile(BundleMembers(false), true);
    {
        LogCapture log;
        EXPECT_EQ(CreateAssetBundleFromMemoryImmediate(file.data(), file.size(), true), nullptr);
        EXPECT_EQ(Messages(), "The asset bundle '<unknown>' could not be loaded because it is not compatible with this newer version of "
                              "the Orbel runtime. Rebuild the AssetBundle to fix this error.|");
        // Refused bundles leave nothing behind: a retry is no "already loaded".
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-ride"));
    }
    // A second capture, started after the first has ended, so the refusal's message is not counted
    // against the load without checks.
    LogCapture log;
    AssetBundle* bundle = CreateAssetBundleFromMemoryImmediate(file.data(), file.size(), false);
    ASSERT_TRUE(bundle);
    // The list of assets is stored in the bundle object, so a bundle made without one loads but
    // names nothing.
    EXPECT_TRUE(bundle->GetAllEntries().empty());
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 0u);
    EXPECT_EQ(Messages(), "");
    Unload(bundle, {"CAB-ride", "CAB-ride.more"});
}

TEST_F(AssetBundleLoadingTest, AFailedRegistrationClosesTheMembersRegisteredBeforeIt)
{
    std::vector<WebFileMember> members = BundleMembers();
    // The first member stays valid, so it is registered before the second one fails and has to be
    // closed again.
    members[1].bytes.assign(40, 0xEE); // not a serialized file
    const std::vector<uint8_t> file = WebFile(members, false);
    // Two attempts, because a member left registered by the first would turn the second's message
    // into the one about files already loaded.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        LogCapture log;
        EXPECT_EQ(CreateAssetBundleFromMemoryImmediate(file.data(), file.size(), true), nullptr);
        EXPECT_EQ(Messages(), "The asset bundle '<unknown>' can't be loaded because it was not built with the right version or build "
                              "target.|")
            << attempt;
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-ride"));
    }
}

TEST_F(AssetBundleLoadingTest, BadBytesInMemoryAndOnDisk)
{
    const std::vector<WebFileMember> members = BundleMembers();
    const std::vector<uint8_t> good = WebFile(members, true);
    std::vector<uint8_t> notWeb = good;
    // Byte 5 is the W of the signature 'OrbelWeb', so the loader sees 'OrbelXeb' and refuses the
    // bytes as no web file.
    notWeb[5] = 'X';
    // Two lengths for two failures: 30 bytes end inside the header, while 100 bytes hold the
    // header but not all of the data behind it.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + 30);
    const std::vector<uint8_t> firstHundred(good.begin(), good.begin() + 100);
    // An empty buffer is refused without a message; the others each have their own.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } memory[] = {
        {"empty", {}, ""},
        {"not a web file", notWeb, "Error parsing asset bundle|"},
        {"header cut", cut, "Asset bundle is incomplete|"},
        {"data cut", firstHundred, "Bad file length.|"},
    };
    for (const auto& c : memory)
    {
        LogCapture log;
        EXPECT_EQ(CreateAssetBundleFromMemoryImmediate(c.bytes.data(), c.bytes.size(), true), nullptr) << c.name;
        EXPECT_EQ(Messages(), c.message) << c.name;
        // The same bytes through a request: a failed load must still end as done, with a null
        // bundle, or a script waiting for it would wait forever. The log is not compared for this
        // part.
        AssetBundleCreateRequest* request = ORBEL_NEW(AssetBundleCreateRequest, kMemManager)(c.bytes.data(), c.bytes.size());
        GetPreloadManager().WaitForAllOperations();
        EXPECT_TRUE(request->IsDone()) << c.name;
        EXPECT_EQ(request->GetAssetBundle(), nullptr) << c.name;
        request->Release();
    }

    const std::vector<uint8_t> bundle = WriteUncompressedBundleFile(members);
    // Works on a copy and overwrites bytes in place, so the length stays the same and each case
    // has only its own damage.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> copy = bundle;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + long(at));
        return copy;
    };
    // headerSize follows the signature, the version, the two texts and the reserved word.
    const size_t headerSizeAt = 9 + 4 + 6 + 8 + 4;
    // The value is stored with its high byte first: the bytes 0, 0, 0, 46 read as 46, and 0x7F, 0,
    // 0, 0 as 2130706432, far past the end of the file.
    const uint32_t headerSize = uint32_t(bundle[headerSizeAt]) << 24 | uint32_t(bundle[headerSizeAt + 1]) << 16 |
                                uint32_t(bundle[headerSizeAt + 2]) << 8 | bundle[headerSizeAt + 3];
    WebFileWriterOptions web;
    // The patches follow the layout. At headerSize stands the member count, which becomes
    // 268435456. Skipping its 4 bytes and the 9 of "CAB-ride" with its terminator leads to the
    // first member's offset. The two cases with a wrong header size are refused without a message.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    } disk[] = {
        {"shorter than the fixed header", std::vector<uint8_t>(bundle.begin(), bundle.begin() + 42), "Error while reading asset bundle header!|"},
        {"compressed", WriteWebFile(members, web),
         "This asset bundle was not created with UncompressedAssetBundle flag, expected id 'OrbelRaw', got 'OrbelWeb'|"},
        {"header of 46 bytes", patched(headerSizeAt, {0, 0, 0, 46}), ""},
        {"header past the file", patched(headerSizeAt, {0x7F, 0, 0, 0}), ""},
        {"directory count beyond the bytes", patched(headerSize, {0x10, 0, 0, 0}), "Failed to parsed asset bundle header|"},
        {"member past the file", patched(headerSize + 4 + 9, {0x7F, 0, 0, 0}), "Failed to parsed asset bundle header|"},
    };
    // Proves the layout the last patch depends on. If the first name stood elsewhere, the patch
    // would damage other bytes and its case would test something else.
    ASSERT_EQ(std::string(bundle.begin() + long(headerSize) + 4, bundle.begin() + long(headerSize) + 12), "CAB-ride");
    for (const auto& c : disk)
    {
        const std::string path = PathOf("bad.orbel3d");
        ASSERT_TRUE(WriteBytesToFile(path, c.bytes));
        LogCapture log;
        EXPECT_EQ(LoadUncompressedAssetBundle(path), nullptr) << c.name;
        EXPECT_EQ(Messages(), c.message) << c.name;
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-ride")) << c.name;
    }
    LogCapture log;
    // A file that does not exist gives null and no message, so callers have to report it
    // themselves.
    EXPECT_EQ(LoadUncompressedAssetBundle(PathOf("missing.orbel3d")), nullptr);
    EXPECT_EQ(Messages(), "");
}

TEST_F(AssetBundleLoadingTest, BundleDirectoryParsing)
{
    // After the count of 2, each entry is a name ending in 0, a four-byte offset and a four-byte
    // size, high byte first: "a" at 4 with size 9, then "bc" at 256 with size 3.
    std::vector<uint8_t> bytes = {0, 0, 0, 2, 'a', 0, 0, 0, 0, 4, 0, 0, 0, 9, 'b', 'c', 0, 0, 0, 1, 0, 0, 0, 0, 3};
    std::vector<AssetBundleFileEntry> directory;
    // The last argument is added to the stored offsets: 4 becomes 104 and 256 becomes 356. Sizes
    // are left as they are.
    ASSERT_TRUE(ParseBundleDirectory(directory, bytes.data(), bytes.data() + bytes.size(), 100));
    ASSERT_EQ(directory.size(), 2u);
    EXPECT_EQ(directory[1].name, "bc");
    EXPECT_EQ(directory[0].offset, 104u);
    EXPECT_EQ(directory[1].offset, 356u);
    EXPECT_EQ(directory[1].size, 3u);
    // Cuts the 25 bytes at each shorter length. Even a cut after 14 bytes, where the first entry
    // is complete, must fail and leave the directory empty, not half filled. The first round also
    // shows that the entries of the earlier parse are cleared.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        EXPECT_FALSE(ParseBundleDirectory(directory, bytes.data(), bytes.data() + cut, 0)) << cut;
        EXPECT_TRUE(directory.empty());
    }
}
// A bundle of one member "CAB-kit": the bundle object, then "notes" and "decal" (local IDs 2 and
// 3), its preload table [notes, decal]; the main asset needs both.
std::vector<uint8_t> AssetBundleLoadingTest::KitBundle()
{
    TextAsset* notes = MakeText("notes", "ride notes");
    TextAsset* decal = MakeText("decal", "a decal");
    AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
    bundle->SetName("kit");
    bundle->m_PreloadTable = {PPtr<Object>(notes), PPtr<Object>(decal)};
    // The two numbers are the start and the length of a range in the preload table, where notes is
    // at 0 and decal at 1. This entry needs notes alone, the next one decal alone.
    bundle->m_Container.insert({"assets/notes.txt", Info(notes, 0, 1)});
    bundle->m_Container.insert({"assets/decal.txt", Info(decal, 1, 1)});
    // From here on the ranges are empty or outside the table of 2. (1, 5) would end at 6.
    // 0x7fffffff + 2 does not fit in a 32-bit int, so a check that adds the two numbers first
    // could wrap around and accept it. The last two have a negative start and a negative length.
    bundle->m_Container.insert({"assets/bare.txt", Info(decal, 0, 0)});
    bundle->m_Container.insert({"assets/bad.txt", Info(decal, 1, 5)});
    bundle->m_Container.insert({"assets/wrapping.txt", Info(decal, 0x7fffffff, 2)});
    bundle->m_Container.insert({"assets/before.txt", Info(decal, -1, 1)});
    bundle->m_Container.insert({"assets/negative.txt", Info(decal, 1, -1)});
    bundle->m_MainAsset = Info(notes, 0, 2);
    WebFileWriterOptions options;
    options.compressed = false;
    // The order of the objects gives their local IDs: the bundle is 1, notes 2 and decal 3. Tests
    // look the texts up by these numbers, so reordering the list breaks them.
    return WriteWebFile({{"CAB-kit", WriteToMemoryAndForget({bundle, notes, decal})}}, options);
}

TEST_F(AssetBundleLoadingTest, AssetLoadsReadTheEntrysPreloadRangeOrAreDoneAtOnce)
{
    const std::vector<uint8_t> file = KitBundle();
    AssetBundle* bundle = CreateAssetBundleFromMemoryImmediate(file.data(), file.size(), true);
    ASSERT_TRUE(bundle);
    // The IDs are worked out from the member file without loading the objects, so the tests below
    // can tell whether a load has read them.
    const int notes = InstanceIDOf("CAB-kit", 2), decal = InstanceIDOf("CAB-kit", 3);

    // Names that match nothing, empty ranges and ranges outside the table read nothing.
    const struct
    {
        const char* name;
        const char* error;
    } atOnce[] = {
        {"assets/none.txt", ""},
        {"Assets/Bare.TXT", ""},
        {"assets/bad.txt", "The asset bundle 'kit' has a preload range (1, 5) outside its preload table of 2.|"},
        {"assets/wrapping.txt", "The asset bundle 'kit' has a preload range (2147483647, 2) outside its preload table of 2.|"},
        {"assets/before.txt", "The asset bundle 'kit' has a preload range (-1, 1) outside its preload table of 2.|"},
        {"assets/negative.txt", "The asset bundle 'kit' has a preload range (1, -1) outside its preload table of 2.|"},
    };
    for (const auto& load : atOnce)
    {
        SCOPED_TRACE(load.name);
        LogCapture log;
        // The operation must be done as soon as it is returned, with no wait for the preload
        // manager, and neither text may have been read. A range outside the table is logged; a
        // missing name or an empty range is not an error.
        PreloadLevelOperation* operation = CreateAssetBundleLoadOperation(*bundle, load.name);
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(operation->GetProgress(), 1.0f);
        operation->Release();
        EXPECT_EQ(Messages(), load.error);
        EXPECT_EQ(FindObjectByInstanceID(notes), nullptr);
        EXPECT_EQ(FindObjectByInstanceID(decal), nullptr);
    }

    PreloadLevelOperation* operation = CreateAssetBundleLoadOperation(*bundle, "Assets/DECAL.txt");
    // The range (1, 1) selects decal alone, so notes must still be missing after the load.
    EXPECT_EQ(operation->GetPreloadList(), std::vector<int>({decal}));
    GetPreloadManager().WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_NE(FindObjectByInstanceID(decal), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(notes), nullptr);
    // Loaded now: the second load is done at once.
    operation = CreateAssetBundleLoadOperation(*bundle, "assets/decal.txt");
    EXPECT_TRUE(operation->IsDone());
    operation->Release();

    // The main asset's range, on the main thread.
    LoadAssetBundleAssetDependencies(*bundle, "");
    // The empty name stands for the main asset, whose range (0, 2) covers both texts. Decal is in
    // memory already, so notes shows that the range was read, and it is there without a wait.
    EXPECT_NE(FindObjectByInstanceID(notes), nullptr);
    UnloadAssetBundle(*bundle, true);
}

TEST_F(AssetBundleLoadingTest, CollectionsKeepTheBundleButNotWhatOnlyTheBundleNames)
{
    const std::vector<uint8_t> file = KitBundle();
    AssetBundle* bundle = CreateAssetBundleFromMemoryImmediate(file.data(), file.size(), true);
    ASSERT_TRUE(bundle);
    const int bundleID = bundle->GetInstanceID(), notes = InstanceIDOf("CAB-kit", 2), decal = InstanceIDOf("CAB-kit", 3);
    // Loads both texts through the main asset's range. After that only the bundle's own tables
    // refer to them, which is the situation the collection is tested with.
    LoadAssetBundleAssetDependencies(*bundle, "");
    ASSERT_NE(FindObjectByInstanceID(notes), nullptr);
    ASSERT_NE(FindObjectByInstanceID(decal), nullptr);
    {
        LogCapture log;
        CollectUnusedAssets();
    }
    // The bundle itself survives, but its preload table, container and main asset do not count as
    // uses of the texts, or nothing loaded from a bundle could be collected while it is open.
    EXPECT_EQ(FindObjectByInstanceID(bundleID), bundle);
    EXPECT_EQ(FindObjectByInstanceID(notes), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(decal), nullptr);
    // The bundle still names them: they load again from its member.
    EXPECT_EQ(TextAt(*bundle, "assets/decal.txt"), "a decal");
    UnloadAssetBundle(*bundle, true);
}

TEST_F(AssetBundleLoadingTest, UnloadingKeepsOrDeletesTheLoadedObjects)
{
    const std::vector<uint8_t> file = KitBundle();
    // Both rounds load the same bytes, so the second also checks that the first unload closed the
    // member file even though it kept the text.
    for (bool unloadAll : {false, true})
    {
        SCOPED_TRACE(unloadAll);
        AssetBundle* bundle = CreateAssetBundleFromMemoryImmediate(file.data(), file.size(), true);
        ASSERT_TRUE(bundle) << "the previous unload closed the member files";
        const int bundleID = bundle->GetInstanceID();
        // Loads notes, so that the unload has an object to keep or to delete.
        EXPECT_EQ(TextAt(*bundle, "assets/notes.txt"), "ride notes");
        // Both IDs are taken before the unload; afterwards the bundle pointer may no longer be
        // used, and the member file is closed.
        const int notes = InstanceIDOf("CAB-kit", 2);
        LogCapture log;
        UnloadAssetBundle(*bundle, unloadAll);
        EXPECT_EQ(Messages(), "");
        EXPECT_EQ(FindObjectByInstanceID(bundleID), nullptr);
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-kit"));
        Object* kept = FindObjectByInstanceID(notes);
        if (unloadAll)
        {
            EXPECT_EQ(kept, nullptr);
            continue;
        }
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(static_cast<TextAsset*>(kept)->GetScriptText(), "ride notes");
        EXPECT_FALSE(kept->IsPersistent()) << "detached from the unloaded file";
        // With its bundle gone the kept text belongs to nobody, so the test deletes it itself.
        DeleteObjectByInstanceID(notes);
    }

    // A bundle without member files is left alone.
    AssetBundle* orphan = CreateObjectFromCode<AssetBundle>();
    LogCapture log;
    UnloadAssetBundle(*orphan, true);
    EXPECT_EQ(Messages(), "Resource file has already been unloaded.|");
    EXPECT_EQ(FindObjectByInstanceID(orphan->GetInstanceID()), orphan);
    DeleteObjectByInstanceID(orphan->GetInstanceID());
}
} // namespace

namespace
{
// Returns no bytes when the file cannot be opened. The caller notices this because loading an
// empty buffer gives a null bundle.
std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        uint8_t buffer[4096];
        // Reads in blocks until one comes back empty: a file of 5000 bytes arrives as 4096, then
        // 904, then 0. Only the n bytes read are appended, not the rest of the buffer.
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return bytes;
}

TEST_F(AssetBundleLoadingTest, TheDataFoldersBundlesLoadFromDiskAndFromMemory)
{
    LogCapture log;
    // The plain bundle is read from disk directly. The compressed one below goes through memory,
    // because LoadUncompressedAssetBundle refuses such files.
    AssetBundle* plain = LoadUncompressedAssetBundle(std::string(ORBEL_DATA_DIR) + "/Raw/demo.orbel3d");
    ASSERT_TRUE(plain);
    EXPECT_EQ(TextAt(*plain, "Assets/Readme.txt"), "Bundled with the demo data, stored plain.");
    const std::vector<uint8_t> packed = ReadWholeFile(std::string(ORBEL_DATA_DIR) + "/Raw/demo-compressed.orbel3d");
    // Loaded while the first bundle is still open, which works because their member files,
    // CAB-demo and CAB-demo-compressed, have different names.
    AssetBundle* compressed = CreateAssetBundleFromMemoryImmediate(packed.data(), packed.size(), true);
    ASSERT_TRUE(compressed);
    EXPECT_STREQ(compressed->GetName(), "demo-compressed");
    TextAsset* main = dynamic_cast<TextAsset*>(compressed->GetMainAsset());
    ASSERT_TRUE(main);
    EXPECT_STREQ(main->GetScriptText().c_str(), "Bundled with the demo data, compressed.");
    // One capture covers both loads and both texts, so a warning from any of these steps fails
    // here.
    EXPECT_EQ(Messages(), "");
    Unload(plain, {"CAB-demo"});
    Unload(compressed, {"CAB-demo-compressed"});
}
} // namespace
