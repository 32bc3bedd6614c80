/*
 * Runs WebStreamLoader end to end on files that WriteWebFile builds in memory. A test feeds the
 * bytes with FeedData, a worker thread takes them chunk by chunk, and the test then compares
 * levels, progress, errors and stream contents with what the file should give. The fixture swaps
 * the loader's sleep function for a short one that counts the producer's waits, which shows
 * whether feeding was held up. Loaders must be released before TearDown, which expects an empty
 * registry.
 */
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/Thread.h"
#include "TestSupport/LogCapture.h"
#include "WebFileWriter/WebFileWriter.h"
#include "Foundation/Utilities/Crc32.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebStreamLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// The thread that feeds the loader in the running test: the test's own thread unless the test
// feeds from a thread of its own. Only its waits are counted; the worker idles through the same
// sleep function whenever it finds no full chunk, as often as the scheduler lets it.
std::atomic<std::thread::id> gProducerId;
std::atomic<int> gProducerSleeps{0};

// The loader's 0.05 s waits, made short; the producer's counted.
void ShortSleep(double)
{
    if (std::this_thread::get_id() == gProducerId.load())
        ++gProducerSleeps;
    ThreadSleep(0.0005);
}

// The term i / 1000 breaks the 256-byte period that i * 7 alone would have. With seed 2, byte 0 is
// 2, byte 1 is 9 and byte 1000 is 7003 modulo 256, which is 91.
std::vector<uint8_t> Bytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + seed + i / 1000);
    return bytes;
}

// One running checksum over the members' bytes in order; their names and the file's header stay
// out of it.
uint32_t CrcOf(const std::vector<WebFileMember>& members)
{
    uint32_t crc = Crc32Begin();
    for (const WebFileMember& m : members)
        crc = Crc32Update(crc, m.bytes.data(), m.bytes.size());
    return Crc32End(crc);
}

// A loader owned by the test (one reference).
struct Loader
{
    WebStreamLoader* loader;
    explicit Loader(uint32_t crc = 0, const std::string& cacheUrl = "")
        : loader(ORBEL_NEW(WebStreamLoader, kMemFile)(cacheUrl, 0, crc))
    {
        // Pairs with the Release in the destructor. A copy of this struct would share the pointer
        // without a Retain of its own, so pass it by reference.
        loader->Retain();
    }
    ~Loader() { loader->Release(); }
    WebStreamLoader* operator->() { return loader; }
};

// Waits until the worker has handed that many data-area bytes to the stream (or failed).
void WaitForProcessed(WebStreamLoader& loader, uint32_t bytes)
{
    // Gives up after 200000 sleeps, nominally 20 s, so a stalled worker fails the test instead of
    // hanging it.
    for (int i = 0; i < 200000 && loader.GetBytesProcessed() < bytes && !loader.HasError(); ++i)
        ThreadSleep(0.0001);
    ASSERT_GE(loader.GetBytesProcessed(), bytes);
}

class WebStreamLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gProducerId = std::this_thread::get_id();
        gProducerSleeps = 0;
        SetWebStreamSleepFunction(&ShortSleep);
    }
    void TearDown() override
    {
        SetWebStreamSleepFunction(nullptr);
        SetDiskCachedStreamFactory(nullptr);
        // The test body's locals are gone by now, so a stream still listed here means a reference
        // was not released.
        EXPECT_EQ(GetRegisteredWebStreamCount(), 0);
    }
};

TEST_F(WebStreamLoaderTest, SmallFileFedOnceIsProcessedFromItsPartialChunk)
{
    for (bool compressed : {false, true})
    {
        const std::vector<WebFileMember> members = {{"CAB-small", Bytes(400, 1)}};
        WebFileWriterOptions options;
        options.compressed = compressed;
        const std::vector<uint8_t> file = WriteWebFile(members, options);
        // Keeps the file far below one chunk, so the worker never has a full chunk to take.
        ASSERT_LT(file.size(), 600u);
        Loader loader;
        EXPECT_TRUE(loader->IsRegistered());
        EXPECT_EQ(loader->GetProgress(), 0.0f);
        loader->FeedData(file.data(), file.size(), 1);
        loader->FinishWebStreamLoading();
        EXPECT_TRUE(loader->IsDone());
        EXPECT_TRUE(loader->IsFinished());
        EXPECT_EQ(loader->GetError(), "");
        EXPECT_EQ(loader->GetLevelsAvailable(), 1);
        EXPECT_FALSE(loader->IsRegistered());
        EXPECT_EQ(loader->GetProgress(), 1.0f);
        ASSERT_TRUE(loader->GetStream());
        ASSERT_EQ(loader->GetStream()->GetFiles().size(), 1u);
        EXPECT_EQ(loader->GetStream()->GetFiles()[0].name, "CAB-small");
        EXPECT_EQ(loader->GetBytesProcessed(), file.size() - loader->GetHeader().headerSize);
    }
}

TEST_F(WebStreamLoaderTest, LevelsBecomeAvailableOneByOneWithTheirProgress)
{
    // Two levels, one needed before ready; the first three full chunks hold all of level 0.
    const std::vector<WebFileMember> members = {{"CAB-a", Bytes(300000, 2)}, {"CAB-b", Bytes(300000, 3)}};
    for (uint32_t crc : {0u, CrcOf(members), CrcOf(members) ^ 1u})
    {
        SCOPED_TRACE(crc);
        WebFileWriterOptions options;
        options.compressed = false;
        // The counts are cumulative: level 0 ends after one member, level 1 after both.
        options.levelMemberCounts = {1, 2};
        options.levelsBeforeReady = 1;
        const std::vector<uint8_t> file = WriteWebFile(members, options);
        Loader loader(crc);
        const size_t first = 3 * WebStreamLoader::kChunkSize;
        loader->FeedData(file.data(), first, 0);
        // Signature, version, the two texts, four words, two levels, the two words of version 3.
        const uint32_t headerSize = 9 + 4 + 6 + 8 + 4 * 4 + 2 * 8 + 4 + 4;
        // The header comes to 67 bytes, each text counted with its NUL. It is subtracted because
        // GetBytesProcessed counts data-area bytes only; waiting for all of `first` would run into
        // the timeout.
        WaitForProcessed(*loader.loader, uint32_t(first) - headerSize);
        ASSERT_EQ(loader->GetHeader().headerSize, headerSize);
        UpdateAllWebStreams();
        EXPECT_EQ(loader->GetLevelsAvailable(), 1);
        EXPECT_TRUE(loader->IsReady());
        EXPECT_TRUE(loader->IsRegistered());
        EXPECT_EQ(loader->IsDone(), crc == 0); // with a checksum, not before it was checked
        ASSERT_EQ(loader->GetStream()->GetFiles().size(), 1u);
        EXPECT_EQ(loader->GetProgressForLevel(0), 1.0f);
        // Overall progress is full although level 1 is still loading: only the one level needed
        // before ready counts here.
        EXPECT_EQ(loader->GetProgress(), 1.0f);
        const float expected = float(first - headerSize) / float(loader->GetHeader().levels[1].streamEnd);
        EXPECT_FLOAT_EQ(loader->GetProgressForLevel(1), expected);
        {
            LogCapture log;
            EXPECT_EQ(loader->GetProgressForLevel(-1), 0.0f);
            EXPECT_EQ(loader->GetProgressForLevel(2), 0.0f);
            ASSERT_EQ(LogCapture::s_Entries.size(), 2u);
            EXPECT_EQ(LogCapture::s_Entries[0].message, "GetProgressForLevel level index is out of range");
        }

        loader->FeedData(file.data() + first, file.size() - first, 1);
        loader->FinishWebStreamLoading();
        EXPECT_TRUE(loader->IsDone());
        // A failed stream stays registered (never complete) until released.
        EXPECT_EQ(loader->IsRegistered(), crc == (CrcOf(members) ^ 1u));
        if (crc == (CrcOf(members) ^ 1u))
        {
            EXPECT_TRUE(loader->HasError());
            EXPECT_NE(loader->GetError().find("CRC"), std::string::npos) << loader->GetError();
        }
        else
        {
            EXPECT_EQ(loader->GetError(), "");
            EXPECT_EQ(loader->GetLevelsAvailable(), 2);
            EXPECT_EQ(loader->GetStream()->GetFiles().size(), 2u);
        }
    }
}

TEST_F(WebStreamLoaderTest, BadInputEndsTheWorkerWithTheError)
{
    const std::vector<WebFileMember> members = {{"CAB-x", Bytes(1000, 4)}};
    WebFileWriterOptions raw;
    raw.compressed = false;
    std::vector<uint8_t> truncated = WriteWebFile(members, raw);
    truncated.resize(truncated.size() - 10);
    std::vector<uint8_t> notWeb = WriteWebFile(members, raw);
    // No signature begins with 'X', so ParseWebFileHeader returns kWebFileInvalid from the first
    // byte on.
    notWeb[0] = 'X';
    WebFileWriterOptions lzma;
    std::vector<uint8_t> corrupt = WriteWebFile(members, lzma);
    // Only the tail is damaged, so the header still parses and the failure comes from the
    // decompression. The options above are left at their defaults, which compress.
    for (size_t i = corrupt.size() - 200; i < corrupt.size(); ++i)
        corrupt[i] ^= 0x5A;
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"nothing", {}, "Invalid Orbel Web File (Can't parse header)."},
        {"not a web file", notWeb, "Invalid Orbel Web File (Can't parse header)."},
        {"header cut", std::vector<uint8_t>(notWeb.begin() + 0, notWeb.begin() + 20), "Invalid Orbel Web File (Can't parse header)."},
        {"short data", truncated, "Bad file length."},
        {"corrupt data", corrupt, "Invalid Orbel Web File (Decompression Failure)."},
    };
    for (const auto& c : cases)
    {
        Loader loader;
        std::vector<uint8_t> bytes = c.bytes;
        // The cut bytes come from notWeb, so the first letter is put back. The 20 bytes then hold
        // the signature (9), the version (4), the first text (6) and one byte of the second text.
        // The parser asks for more instead of rejecting them, and the error comes from the input
        // ending there. Without this line the case would repeat the one before it.
        if (std::string(c.name) == "header cut")
            bytes[0] = 'O';
        loader->FeedData(bytes.data(), bytes.size(), 1);
        loader->FinishWebStreamLoading();
        EXPECT_TRUE(loader->IsDone()) << c.name;
        EXPECT_TRUE(loader->HasError()) << c.name;
        EXPECT_EQ(loader->GetError(), c.error) << c.name;
        UpdateAllWebStreams();
        EXPECT_EQ(loader->GetLevelsAvailable(), 0) << c.name;
        // The registry still lists it until it is released: it never became complete.
        EXPECT_TRUE(loader->IsRegistered());
    }
}

// A disk-cached stream stand-in whose writes wait at a gate the test opens.
struct GatedStream : FileStream
{
    // Static because the factory creates the stream on the loader's behalf and the test holds no
    // pointer to it. The values outlive a test, so a test resets them before use.
    static std::mutex s_Mutex;
    static std::condition_variable s_Changed;
    static bool s_Open;
    static int s_Writes;
    static size_t s_Bytes;
    uint32_t m_Expected;
    explicit GatedStream(uint32_t expected) : m_Expected(expected) {}
    void AddFile(const std::string&, uint64_t, uint64_t) override {}
    void Finish() override {}
    void Write(const uint8_t*, size_t length) override
    {
        // The write is counted and announced before it blocks, so the test can tell that the
        // worker has arrived. The wait gives up the mutex, which lets the test lock it and open
        // the gate. Once open, later writes pass straight through.
        std::unique_lock<std::mutex> lock(s_Mutex);
        ++s_Writes;
        s_Changed.notify_all();
        s_Changed.wait(lock, [] { return s_Open; });
        s_Bytes += length;
    }
    Kind GetKind() const override { return kUncompressedDiskCache; }
    uint32_t GetExpectedSize() const override { return m_Expected; }
    uint32_t GetProcessedSize() const override { return uint32_t(s_Bytes); }
};
std::mutex GatedStream::s_Mutex;
std::condition_variable GatedStream::s_Changed;
bool GatedStream::s_Open = false;
int GatedStream::s_Writes = 0;
size_t GatedStream::s_Bytes = 0;

FileStream* MakeGatedStream(bool, const std::string&, int, const WebFileHeader& header)
{
    // The size of the data area. It cannot wrap for format version 2 and up, where the parser
    // rejects a completeFileSize below headerSize.
    return ORBEL_NEW(GatedStream, kMemFile)(header.completeFileSize - header.headerSize);
}

TEST_F(WebStreamLoaderTest, ProducerWaitsAfterNineChunksInFlight)
{
    GatedStream::s_Open = false;
    GatedStream::s_Writes = 0;
    GatedStream::s_Bytes = 0;
    SetDiskCachedStreamFactory(&MakeGatedStream);
    WebFileWriterOptions options;
    options.compressed = false;
    // The 200 bytes leave room for what the writer adds around the member, so the file ends inside
    // its 20th chunk and gives the 20 writes expected below.
    const std::vector<uint8_t> file = WriteWebFile({{"CAB-big", Bytes(20 * WebStreamLoader::kChunkSize - 200, 5)}}, options);
    Loader loader(0, "https://example.invalid/big.orbel3d");
    // Feeding needs its own thread: FeedData blocks at the limit until the gate opens, and this
    // test's thread is the one that opens it. Until the join below use only EXPECT, since an early
    // return would destroy a joinable std::thread and terminate the process.
    std::thread producer([&] {
        gProducerId = std::this_thread::get_id();
        loader->FeedData(file.data(), file.size(), 1);
    });
    {
        // The worker is held in its first write while the producer fills the queue.
        std::unique_lock<std::mutex> lock(GatedStream::s_Mutex);
        GatedStream::s_Changed.wait(lock, [] { return GatedStream::s_Writes == 1; });
    }
    // The producer's first sleep shows that it has hit the limit, so the count of writes can be
    // checked without guessing a delay.
    while (gProducerSleeps == 0)
        ThreadSleep(0.0001);
    // Held: one chunk with the worker, eight queued, none more taken while it waits.
    {
        // The flag changes under the mutex; otherwise the worker could test it, miss the
        // notification and then sleep on.
        std::lock_guard<std::mutex> lock(GatedStream::s_Mutex);
        EXPECT_EQ(GatedStream::s_Writes, 1);
        GatedStream::s_Open = true;
    }
    GatedStream::s_Changed.notify_all();
    producer.join();
    loader->FinishWebStreamLoading();
    EXPECT_EQ(loader->GetError(), "");
    EXPECT_EQ(GatedStream::s_Writes, 20);
    EXPECT_EQ(GatedStream::s_Bytes, file.size() - loader->GetHeader().headerSize);
    EXPECT_TRUE(loader->IsFinished());
    EXPECT_EQ(loader->GetCacheUrl(), "https://example.invalid/big.orbel3d");
    // Disk-cached members count once the stream is finished.
    UpdateAllWebStreams();
    EXPECT_TRUE(loader->IsReady());
}

TEST_F(WebStreamLoaderTest, FeedingAfterTheWorkerEndedStopsInsteadOfWaitingForEver)
{
    WebFileWriterOptions options;
    options.compressed = false;
    const std::vector<uint8_t> file = WriteWebFile({{"CAB-y", Bytes(100, 6)}}, options);
    Loader loader;
    loader->FeedData(file.data(), file.size(), 1);
    loader->FinishWebStreamLoading();
    ASSERT_TRUE(loader->IsDone());
    // Twelve chunks exceed the eight that can queue, so the limit is certainly reached. SetUp made
    // this thread the producer, so a wait would be counted.
    const std::vector<uint8_t> more(12 * WebStreamLoader::kChunkSize, 0);
    loader->FeedData(more.data(), more.size(), 1);
    // The worker has ended, so the producer never waits for room: it stops at the limit.
    EXPECT_EQ(gProducerSleeps.load(), 0);
    EXPECT_EQ(loader->GetError(), "");
}

TEST_F(WebStreamLoaderTest, CachedDownloadWithoutADiskCacheStaysInMemory)
{
    WebFileWriterOptions options;
    const std::vector<uint8_t> file = WriteWebFile({{"CAB-z", Bytes(5000, 7)}}, options);
    Loader loader(0, "https://example.invalid/z");
    loader->FeedData(file.data(), file.size(), 1);
    loader->FinishWebStreamLoading();
    EXPECT_TRUE(loader->IsDone());
    EXPECT_EQ(loader->GetError(), "");
    // With no factory set the URL is dropped, while the gated test above, which sets one, reads
    // its URL back.
    EXPECT_EQ(loader->GetCacheUrl(), "");
    EXPECT_EQ(loader->GetStream()->GetKind(), FileStream::kCompressedMemory);
}
} // namespace
