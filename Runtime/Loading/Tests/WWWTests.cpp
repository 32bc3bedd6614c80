#include "TestSupport/LoadingTestSupport.h"

#include "Loading/AssetBundleLoading.h"
#include "Loading/WWW.h"
#include "TestSupport/LogCapture.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/TextAsset.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "WebFileWriter/WebFileWriter.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebStreamLoader.h"

#include "Foundation/Memory/Allocation.h"

#include <cmath>
#include <limits>

namespace
{
// A platform request fed from memory by the test: Receive appends bytes as a transfer would,
// End finishes the transfer.
class MemoryRequest : public WWW
{
public:
    static int s_Deleted;
    MemoryRequest(const std::string& url, bool cached, int version, uint32_t crc) : WWW(cached, version, crc), m_Url(url) {}
    ~MemoryRequest() override { ++s_Deleted; }

    void Receive(const uint8_t* bytes, size_t length)
    {
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + length);
        FeedWebStreamBytes(false);
    }
    void End()
    {
        m_Ended = true;
        FeedWebStreamBytes(true);
    }

    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() const override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    size_t GetPartialSize() const override { return m_Bytes.size(); }
    double GetETA() const override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return m_Ended ? 1.0f : 0.5f; }
    float GetUploadProgress() const override { return 1.0f; }
    const std::string& GetUrl() const override { return m_Url; }
    bool IsDownloadingDone() const override { return m_Ended; }
    int GetRequestType() const override { return kPlainDownload; }
    bool IsTransferDone() const override { return m_Ended; }

private:
    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
    bool m_Ended = false;
};
int MemoryRequest::s_Deleted = 0;

WWW::HeaderMap gLastHeaders;
WWW* MakeMemoryRequest(const std::string& url, const uint8_t*, int, const WWW::HeaderMap& headers, bool cached,
                       int version, uint32_t crc)
{
    gLastHeaders = headers;
    return ORBEL_NEW(MemoryRequest, kMemNetwork)(url, cached, version, crc);
}

MemoryRequest* NewRequest(const char* url = "http://127.0.0.1/ride.orbel3d", uint32_t crc = 0)
{
    return static_cast<MemoryRequest*>(WWW::Create(url, nullptr, -1, {}, false, 0, crc));
}

double gNow = 0;
double FakeClock() { return gNow; }

class WWWTest : public LoadingTest
{
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        WWW::SetPlatformFactory(&MakeMemoryRequest);
        MemoryRequest::s_Deleted = 0;
    }
    void TearDown() override
    {
        WWW::SetPlatformFactory(nullptr);
        LoadingTest::TearDown();
    }
    static std::vector<uint8_t> BundleFile(WebFileWriterOptions options = {})
    {
        TextAsset* notes = MakeText("notes", "ride notes");
        AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
        bundle->SetName("ride");
        bundle->m_Container.insert({"assets/notes.txt", Info(notes)});
        return WriteWebFile({{"CAB-ride", WriteToMemoryAndForget({bundle, notes})}}, options);
    }
};

TEST_F(WWWTest, TheVersionHeaderGoesToHttpAddressesOnly)
{
    const struct
    {
        const char* url;
        WWW::HeaderMap given;
        WWW::HeaderMap expected;
    } cases[] = {
        {"http://host/a", {{"Accept", "*/*"}}, {{"Accept", "*/*"}, {"X-Orbel-Version", "4.5.3p2"}}},
        {"https://host/a", {}, {{"X-Orbel-Version", "4.5.3p2"}}},
        {"http", {}, {{"X-Orbel-Version", "4.5.3p2"}}},
        {"htt", {}, {}},
        {"file:///tmp/a", {{"A", "b"}}, {{"A", "b"}}},
        {"ftp://http/a", {}, {}},
        {"http://host/a", {{"X-Orbel-Version", "1.0"}}, {{"X-Orbel-Version", "4.5.3p2"}}},
        {"http://host/a", {{"x-orbel-version", "1.0"}}, {{"X-Orbel-Version", "4.5.3p2"}}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WWW::PrepareHeaders(c.url, c.given), c.expected) << c.url;
        WWW* request = WWW::Create(c.url, nullptr, -1, c.given);
        ASSERT_TRUE(request);
        EXPECT_EQ(gLastHeaders, c.expected) << c.url;
        request->Release();
    }
}

TEST_F(WWWTest, WithoutAPlatformRequestNothingIsMade)
{
    LogCapture log;
    WWW::SetPlatformFactory(nullptr);
    EXPECT_EQ(WWW::Create("http://host/a", nullptr, -1, {}), nullptr);
    ASSERT_EQ(LogCapture::s_Entries.size(), 1u);
}

TEST_F(WWWTest, ReleasingFromTwoDeletesOnceOnTheSecond)
{
    WWW* request = NewRequest();
    request->Retain();
    request->Release();
    EXPECT_EQ(MemoryRequest::s_Deleted, 0);
    request->Release();
    EXPECT_EQ(MemoryRequest::s_Deleted, 1);
}

TEST_F(WWWTest, TheStartOfTheDataDecidesWhetherItIsAWebFile)
{
    const std::vector<uint8_t> web = BundleFile();
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool checked;
        bool webStream;
    } cases[] = {
        {"start of the signature", {'O', 'r', 'b', 'e', 'l', 'R', 'a'}, false, false},
        {"other text", {'<', 'h', 't', 'm', 'l', '>', 0, 'x'}, true, false},
        {"nothing yet", {}, false, false},
        {"whole web file", web, true, true},
        {"web-file header only", std::vector<uint8_t>(web.begin(), web.begin() + 80), true, true},
    };
    for (const auto& c : cases)
    {
        MemoryRequest* request = NewRequest();
        request->Receive(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(request->IsWebStreamChecked(), c.checked) << c.name;
        EXPECT_EQ(request->GetWebStream() != nullptr, c.webStream) << c.name;
        request->End();
        EXPECT_TRUE(request->IsWebStreamChecked()) << c.name;
        request->FinishWebStream();
        request->Release();
    }
}

TEST_F(WWWTest, AWebFileDownloadIsDoneOnlyOnceItsStreamIs)
{
    const std::vector<uint8_t> web = BundleFile();
    MemoryRequest* request = NewRequest();
    // Fed in small pieces, as a transfer delivers them.
    for (size_t at = 0; at < web.size(); at += 97)
        request->Receive(web.data() + at, std::min<size_t>(97, web.size() - at));
    ASSERT_TRUE(request->GetWebStream());
    EXPECT_FALSE(request->IsDone()); // the transfer has not ended
    request->End();
    // The transfer has ended, but only the main thread makes the stream's levels available.
    EXPECT_TRUE(request->IsTransferDone());
    EXPECT_FALSE(request->IsDone());
    request->FinishWebStream();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetWebStreamCompleteSize(), web.size());
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(request->GetWebStream()->GetStream()->GetFiles().size(), 1u);
    request->Release();
}

TEST_F(WWWTest, AnExpectedCrcHoldsDoneUntilItIsChecked)
{
    LogCapture log;
    const std::vector<uint8_t> web = BundleFile();
    MemoryRequest* request = NewRequest("http://127.0.0.1/ride.orbel3d", 0x12345678u);
    request->Receive(web.data(), web.size());
    request->End();
    request->FinishWebStream();
    UpdateAllWebStreams();
    // The member's CRC is not the expected one: done, failed, with the address.
    EXPECT_TRUE(request->IsDone());
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_NE(std::string(request->GetError()).find(" URL: http://127.0.0.1/ride.orbel3d"), std::string::npos);
    request->Release();
}

TEST_F(WWWTest, ErrorsOfTheRequestComeBeforeTheStreamsAndTheStreamsNameTheAddress)
{
    std::vector<uint8_t> web = BundleFile([] {
        WebFileWriterOptions raw;
        raw.compressed = false;
        return raw;
    }());
    web.resize(web.size() - 10);
    // The address is named without its user and password.
    MemoryRequest* request = NewRequest("http://rider:secret@127.0.0.1/short.orbel3d");
    request->Receive(web.data(), web.size());
    request->End();
    request->FinishWebStream();
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(), "Bad file length. URL: http://127.0.0.1/short.orbel3d");
    request->Release();

    MemoryRequest* failed = NewRequest();
    failed->SetError("404: Not Found");
    failed->End();
    EXPECT_STREQ(failed->GetError(), "404: Not Found");
    failed->Release();
}

TEST_F(WWWTest, TimeLeftAtTheRateSoFar)
{
    const struct
    {
        size_t done, total;
        double start, now, expected;
    } cases[] = {
        {100, 300, 0.0, 2.0, 4.0},   // 50 bytes/s, 200 left
        {100, 300, 5.0, 5.0, 0.2},   // elapsed taken as 0.1 s: 1000 bytes/s
        {300, 300, 0.0, 1.0, 0.0},   // nothing left
        {400, 300, 0.0, 1.0, 0.0},   // more than announced
        {1, 1000001, 0.0, 1.0, 1e6}, // 1 byte/s
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EstimateTimeLeftAt(c.done, c.total, c.start, c.now), c.expected, 1e-9) << c.done << "/" << c.total;
    EXPECT_EQ(EstimateTimeLeftAt(0, 10, 0.0, 1.0), std::numeric_limits<double>::infinity());
}

TEST_F(WWWTest, ABundleComesFromAFinishedDownloadOnly)
{
    LogCapture log;
    const std::vector<uint8_t> web = BundleFile();
    MemoryRequest* request = NewRequest("http://127.0.0.1/ride.orbel3d");
    request->Receive(web.data(), web.size());
    EXPECT_EQ(GetAssetBundleFromWWW(*request), nullptr);
    request->End();
    AssetBundle* bundle = GetAssetBundleFromWWW(*request);
    ASSERT_TRUE(bundle);
    const AssetBundle::Range range = bundle->GetPathRange("Assets/Notes.txt");
    ASSERT_NE(range.first, range.second);
    TextAsset* text = dynamic_cast<TextAsset*>(range.first->second.asset.Resolve());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetScriptText(), "ride notes");
    // Asking again gives the same bundle.
    EXPECT_EQ(GetAssetBundleFromWWW(*request), bundle);
    EXPECT_TRUE(LogCapture::s_Entries.empty());
    DeleteObjectNow(bundle);
    GetPersistentManager().CloseFileOfPath("CAB-ride");
    request->Release();
}

// Waiting for a request in the player loop: polled after the update passes from the next frame
// on, completion once, then the request released and the clean-up run.
class WWWWaitTest : public WWWTest
{
protected:
    void SetUp() override
    {
        WWWTest::SetUp();
        SetTimeSinceStartupSource(&FakeClock);
        gNow = 1.0;
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, time);
        SetManagerInContext(kDelayedCallManagerIndex, calls);
        time->Update();
        time->Update();
    }
    void TearDown() override
    {
        SetManagerInContext(kDelayedCallManagerIndex, nullptr);
        DeleteObjectNow(calls);
        SetManagerInContext(kTimeManagerIndex, nullptr);
        DeleteObjectNow(time);
        SetTimeSinceStartupSource(nullptr);
        WWWTest::TearDown();
    }
    void Frame()
    {
        gNow += 0.02;
        time->Update();
        calls->Update(kRunStartupFrame);
        calls->Update(kRunDynamicFrameRate);
        calls->Update(kRunDynamicFrameRate);
        calls->Update(kEndOfFrame);
    }
    static void Completed(Object*, void* count) { ++static_cast<int*>(count)[0]; }
    static void CleanedUp(void* count) { ++static_cast<int*>(count)[1]; }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
};

TEST_F(WWWWaitTest, CompletionRunsOnceAfterTheRequestIsDoneAndTheCleanupReleasesIt)
{
    Object* behaviour = CreateObjectFromCode<EditorExtension>();
    MemoryRequest* request = NewRequest();
    int counts[2] = {0, 0};
    WWW::CallWhenDone(request, &Completed, behaviour, counts, &CleanedUp);
    EXPECT_EQ(request->GetRefCount(), 2);
    request->End(); // done at once, but not polled before the next frame
    calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(counts[0], 0);
    Frame();
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(request->GetRefCount(), 1);
    Frame();
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(calls->GetPendingCallCount(), 0);
    request->Release();

    // A waiting behaviour destroyed before the download ends: only the clean-up runs.
    MemoryRequest* pending = NewRequest();
    int dropped[2] = {0, 0};
    WWW::CallWhenDone(pending, &Completed, behaviour, dropped, &CleanedUp);
    Frame();
    DeleteObjectNow(behaviour);
    pending->End();
    Frame();
    EXPECT_EQ(dropped[0], 0);
    EXPECT_EQ(dropped[1], 1);
    EXPECT_EQ(pending->GetRefCount(), 1);
    pending->Release();
}
} // namespace
