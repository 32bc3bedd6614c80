// Cached downloads of a bundle served by a local HTTP server: misses, downloads around and
// through the download cache, hits that make no request, and entries the loader cannot use.
#include "TestSupport/LoadingTestSupport.h"
#include "TestSupport/LocalHttpServer.h"
#include "TestSupport/LogCapture.h"

#include "Loading/AssetBundleLoading.h"
#include "Loading/WWWCached.h"
#include "Network/HttpClient.h"
#include "ObjectModel/TextAsset.h"
#include "Player/PreloadManager.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "WebFileWriter/WebFileWriter.h"
#include "WebRequests/iPhoneWWW.h"
#include "WebStreams/Caching/Cache.h"
#include "WebStreams/WebStreamLoader.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/PathLock.h"
#include "Foundation/Memory/Allocation.h"
#include "TestSupport/TempFolder.h"

#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace
{
// Holds the cache's scan back until the test lets it go.
struct ScanGate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
};
ScanGate gScanGate;

void WaitAtScanGate()
{
    std::unique_lock<std::mutex> lock(gScanGate.mutex);
    gScanGate.changed.wait_for(lock, std::chrono::seconds(20), [] { return gScanGate.open; });
}

void SetScanGate(bool open)
{
    std::lock_guard<std::mutex> lock(gScanGate.mutex);
    gScanGate.open = open;
    gScanGate.changed.notify_all();
}

std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFileText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class CachedDownloadTest : public LoadingTest
{
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        InstallPlatformWebRequests();
        SetScanGate(true);
        SetCacheScanHookForTests(&WaitAtScanGate);
        m_Library = MakeTemporaryFolder("cachedwww");
        SetLibraryFolder(m_Library);
        // Two members: the bundle with its notes, and a second file of text.
        TextAsset* notes = MakeText("notes", "ride notes");
        AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
        bundle->SetName("ride");
        bundle->m_Container.insert({"assets/notes.txt", Info(notes)});
        m_First = WriteToMemoryAndForget({bundle, notes});
        m_Second = WriteToMemoryAndForget({MakeText("extra", "more notes")});
        WebFileWriterOptions options;
        m_WebFile = WriteWebFile({{"CAB-ride", m_First}, {"CAB-extra", m_Second}}, options);
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, m_First.data(), uInt(m_First.size()));
        crc = crc32(crc, m_Second.data(), uInt(m_Second.size()));
        m_Crc = uint32_t(crc);
    }
    void TearDown() override
    {
        SetScanGate(true);
        if (PreloadManager* preload = GetPreloadManagerPtr())
            preload->WaitForAllOperations();
        DeletePreloadManager();
        DestroyCachingManagerForTests();
        ReleaseCacheIndex();
        SetCacheScanHookForTests(nullptr);
        SetLibraryFolder(std::string());
        WWW::SetPlatformFactory(nullptr);
        LoadingTest::TearDown();
        std::filesystem::remove_all(m_Library);
    }

    std::string Url(const std::string& host = "127.0.0.1") const
    {
        return "http://" + host + ":" + std::to_string(server.GetPort()) + "/bundles/ride.orbel3d";
    }
    size_t Requests() { return server.GetRequests().size(); }
    std::string EntryFolder(int version)
    {
        Cache& cache = GetCachingManager().GetCurrentCache();
        return cache.GetEntryFolder(MakeCacheEntryName(cache, Url(), version), false);
    }
    static WWWCached* NewCached(const std::string& url, int version, uint32_t crc)
    {
        return ORBEL_NEW(WWWCached, kMemNetwork)(url, version, crc);
    }
    // Runs the client, the web streams and the preload queue as frames do until the request is
    // done (bounded: a request that never ends fails the test).
    static bool RunUntilDone(WWW* request)
    {
        // Frames run back to back (the player loop does not sleep), so the request gets a time
        // budget rather than a count of frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!request->IsDone() && std::chrono::steady_clock::now() < deadline)
        {
            HttpClient::Get().Pump(5);
            UpdateAllWebStreams();
            GetPreloadManager().UpdateFromPlayerLoop();
        }
        return request->IsDone();
    }
    static bool WaitUntilScanned()
    {
        for (int i = 0; i < 20000 && !GetCachingManager().IsReady(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return GetCachingManager().IsReady();
    }
    // The request's bundle, checked to hold the notes.
    static AssetBundle* NotesBundle(WWW& request)
    {
        AssetBundle* bundle = GetAssetBundleFromWWW(request);
        if (bundle == nullptr)
            return nullptr;
        const AssetBundle::Range range = bundle->GetPathRange("assets/notes.txt");
        if (range.first == range.second)
            return nullptr;
        TextAsset* text = dynamic_cast<TextAsset*>(range.first->second.asset.Resolve());
        return text && text->GetScriptText() == "ride notes" ? bundle : nullptr;
    }
    // Downloads (or loads) the bundle once, checks it and unloads it again.
    void FetchAndUnload(const std::string& url, int version, uint32_t crc)
    {
        WWWCached* request = NewCached(url, version, crc);
        ASSERT_TRUE(RunUntilDone(request));
        ASSERT_EQ(request->GetError(), nullptr) << request->GetError();
        AssetBundle* bundle = NotesBundle(*request);
        ASSERT_TRUE(bundle);
        UnloadAssetBundle(*bundle, true);
        request->Release();
    }

    LocalHttpServer server{[this](const HttpServerRequest& request, HttpServerConnection& connection) {
        if (request.target == "/bundles/ride.orbel3d")
            connection.Respond(200, "OK", std::string(m_WebFile.begin(), m_WebFile.end()));
        else
            connection.Respond(404, "Not Found", "");
    }};
    std::string m_Library;
    std::vector<uint8_t> m_First;
    std::vector<uint8_t> m_Second;
    std::vector<uint8_t> m_WebFile;
    uint32_t m_Crc = 0;
    LogCapture m_Log;
};

TEST_F(CachedDownloadTest, AMissBeforeTheScanGoesAroundTheCacheAfterItThroughTheCacheAndAHitMakesNoRequest)
{
    // With a user and password in the address, which the console never shows.
    const std::string url = "http://rider:secret@127.0.0.1:" + std::to_string(server.GetPort()) + "/bundles/ride.orbel3d";
    SetScanGate(false);
    WWWCached* first = NewCached(url, 3, 0);
    EXPECT_FALSE(GetCachingManager().IsReady());
    ASSERT_TRUE(RunUntilDone(first));
    EXPECT_EQ(first->GetError(), nullptr);
    EXPECT_FALSE(first->IsReloadingFromCache());
    AssetBundle* plain = NotesBundle(*first);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->m_CachedMemberNames.empty());
    EXPECT_EQ(Requests(), 1u);
    SetScanGate(true);
    ASSERT_TRUE(WaitUntilScanned());
    EXPECT_FALSE(std::filesystem::exists(EntryFolder(3))) << "nothing was written before the scan";
    UnloadAssetBundle(*plain, true);
    first->Release();

    // After the scan: downloaded through the cache, then loaded from the new entry.
    WWWCached* second = NewCached(url, 3, 0);
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_EQ(second->GetError(), nullptr);
    EXPECT_TRUE(second->IsReloadingFromCache());
    EXPECT_EQ(Requests(), 2u);
    const std::string entry = EntryFolder(3);
    std::vector<std::string> members;
    ASSERT_TRUE(Cache::ReadEntryInfo(entry, nullptr, &members));
    EXPECT_EQ(members, (std::vector<std::string>{"CAB-ride", "CAB-extra"}));
    AssetBundle* cached = NotesBundle(*second);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->m_CachedMemberNames, members);
    EXPECT_EQ(cached->m_CachedVersion, 3);
    EXPECT_EQ(second->GetProgress(), 1.0f);
    // A loaded entry is in use: eviction passes it by.
    EXPECT_TRUE(IsPathLocked(entry));
    EXPECT_FALSE(GetCachingManager().GetCurrentCache().FreeSpace(uint64_t(INT64_MAX)));
    EXPECT_TRUE(std::filesystem::exists(entry));
    UnloadAssetBundle(*cached, true);
    EXPECT_FALSE(IsPathLocked(entry));
    second->Release();
    const std::string printed = m_Log.AllText();
    EXPECT_NE(printed.find("starting www download: http://127.0.0.1:"), std::string::npos) << printed;
    EXPECT_NE(printed.find("loading from cache: http://127.0.0.1:"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("secret"), std::string::npos) << printed;

    // Another host, same file and version: from the cache, without a request.
    WWWCached* hit = NewCached(Url("localhost"), 3, m_Crc);
    ASSERT_TRUE(RunUntilDone(hit));
    EXPECT_EQ(Requests(), 2u);
    EXPECT_EQ(hit->GetInnerDownload(), nullptr);
    EXPECT_EQ(hit->GetProgress(), 1.0f);
    EXPECT_EQ(hit->GetETA(), 0.0);
    LogCapture::s_Entries.clear();
    EXPECT_EQ(hit->GetData(), nullptr);
    EXPECT_EQ(hit->GetSize(), 0u);
    ASSERT_FALSE(LogCapture::s_Entries.empty());
    EXPECT_EQ(LogCapture::s_Entries[0].message, "WWWCached data can only be accessed using the assetBundle property!");
    AssetBundle* again = NotesBundle(*hit);
    ASSERT_TRUE(again);
    UnloadAssetBundle(*again, true);
    hit->Release();

    // With caching off: a plain download that reads and writes nothing of the cache.
    GetCachingManager().SetEnabled(false);
    WWWCached* plainAgain = NewCached(Url(), 4, 0);
    ASSERT_TRUE(RunUntilDone(plainAgain));
    EXPECT_EQ(Requests(), 3u);
    ASSERT_TRUE(NotesBundle(*plainAgain));
    EXPECT_FALSE(std::filesystem::exists(EntryFolder(4)));
    UnloadAssetBundle(*NotesBundle(*plainAgain), true);
    plainAgain->Release();
}

TEST_F(CachedDownloadTest, ACrcMismatchDeletesTheEntryAndDownloadsAGoodCopy)
{
    GetCachingManager();
    ASSERT_TRUE(WaitUntilScanned());
    FetchAndUnload(Url(), 1, m_Crc);
    EXPECT_EQ(Requests(), 1u);
    const std::string member = EntryFolder(1) + "/CAB-extra";
    const std::string good = ReadFileText(member);
    std::string bad = good;
    bad[bad.size() / 2] ^= 0x5a;
    WriteFileText(member, bad);

    // Asked for its bundle at once: the wait runs the cache load, the download and the reload.
    WWWCached* request = NewCached(Url(), 1, m_Crc);
    AssetBundle* bundle = NotesBundle(*request);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Requests(), 2u);
    EXPECT_TRUE(request->IsReloadingFromCache()) << "downloaded again through the cache";
    EXPECT_EQ(ReadFileText(member), good);
    UnloadAssetBundle(*bundle, true);
    request->Release();
}

TEST_F(CachedDownloadTest, ACancelDuringTheCacheLoadUnloadsTheBundle)
{
    GetCachingManager();
    ASSERT_TRUE(WaitUntilScanned());
    FetchAndUnload(Url(), 2, 0);
    WWWCached* request = NewCached(Url(), 2, 0);
    request->Cancel();
    EXPECT_TRUE(request->IsDone());
    std::vector<Object*> bundles;
    Object::CollectDerivedObjects(AssetBundle::kClassID, bundles, false);
    EXPECT_TRUE(bundles.empty());
    EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-ride"));
    EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-extra"));
    EXPECT_FALSE(IsPathLocked(EntryFolder(2)));
    EXPECT_EQ(Requests(), 1u);
    request->Release();
}

TEST_F(CachedDownloadTest, EntriesTheLoaderCannotUseAreMissesAndADownloadReplacesThem)
{
    GetCachingManager();
    ASSERT_TRUE(WaitUntilScanned());
    const std::string first(m_First.begin(), m_First.end());
    const std::string second(m_Second.begin(), m_Second.end());
    const struct
    {
        const char* name;
        const char* info;
        std::string secondMember;
    } cases[] = {
        {"a negative count", "-1\n100\n-2\nCAB-ride\nCAB-extra\n", second},
        {"a huge count", "-1\n100\n4000000000\nCAB-ride\nCAB-extra\n", second},
        {"a count past 64 bits", "-1\n100\n99999999999999999999999\nCAB-ride\n", second},
        {"a time that is not a number", "-1\nsoon\n2\nCAB-ride\nCAB-extra\n", second},
        {"too few names", "-1\n100\n3\nCAB-ride\nCAB-extra\n", second},
        {"no names", "-1\n100\n0\n\n", second},
        {"an older layout", "1\n100\n2\nCAB-ride\nCAB-extra\n", second},
        {"a name leaving the entry", "-1\n100\n2\nCAB-ride\n../CAB-extra\n", second},
        {"a truncated second member", "-1\n100\n2\nCAB-ride\nCAB-extra\n", second.substr(0, 20)},
        {"an empty second member", "-1\n100\n2\nCAB-ride\nCAB-extra\n", ""},
    };
    size_t requests = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string entry = EntryFolder(7);
        std::filesystem::remove_all(entry);
        WriteFileText(entry + "/__info", c.info);
        WriteFileText(entry + "/CAB-ride", first);
        WriteFileText(entry + "/CAB-extra", c.secondMember);
        WWWCached* request = NewCached(Url(), 7, 0);
        ASSERT_TRUE(RunUntilDone(request));
        EXPECT_EQ(request->GetError(), nullptr);
        EXPECT_EQ(Requests(), ++requests);
        AssetBundle* bundle = NotesBundle(*request);
        ASSERT_TRUE(bundle);
        // The download went through the cache and left a whole entry.
        std::vector<std::string> members;
        EXPECT_TRUE(Cache::ReadEntryInfo(entry, nullptr, &members));
        EXPECT_EQ(ReadFileText(entry + "/CAB-extra"), second);
        UnloadAssetBundle(*bundle, true);
        request->Release();
    }
}

TEST_F(CachedDownloadTest, AMemberLoadedFromAnotherBundleEndsTheRequestWithoutADownload)
{
    GetCachingManager();
    ASSERT_TRUE(WaitUntilScanned());
    FetchAndUnload(Url(), 5, 0);
    // The same files, loaded from a plain download.
    GetCachingManager().SetEnabled(false);
    WWWCached* plain = NewCached(Url(), 5, 0);
    ASSERT_TRUE(RunUntilDone(plain));
    AssetBundle* loaded = NotesBundle(*plain);
    ASSERT_TRUE(loaded);
    GetCachingManager().SetEnabled(true);
    const size_t before = Requests();

    WWWCached* request = NewCached(Url(), 5, 0);
    ASSERT_TRUE(RunUntilDone(request));
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(),
                 "Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.");
    EXPECT_EQ(Requests(), before);
    EXPECT_EQ(GetAssetBundleFromWWW(*request), nullptr);
    EXPECT_FALSE(IsPathLocked(EntryFolder(5)));
    request->Release();
    UnloadAssetBundle(*loaded, true);
    plain->Release();
}

TEST_F(CachedDownloadTest, WithAnUnwritableRootTheBundleIsDownloadedAroundTheCache)
{
    WriteFileText(m_Library + "/OrbelCache", "a file where the cache's folder belongs");
    GetCachingManager();
    ASSERT_TRUE(WaitUntilScanned());
    WWWCached* request = NewCached(Url(), 1, m_Crc);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_FALSE(request->IsReloadingFromCache());
    AssetBundle* bundle = NotesBundle(*request);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_Library + "/OrbelCache"));
    UnloadAssetBundle(*bundle, true);
    request->Release();
}
} // namespace
