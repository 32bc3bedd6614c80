/*
 * Runs the download cache against real folders in a fresh temporary library folder, with a
 * hand-set clock in place of the real time. A test plants entries on disk or streams a generated
 * web file through a loader, then compares three things: the returned answers, the in-memory index
 * and the files left behind. The manager, the cache list, the clock and the library folder are
 * shared by the whole process, so the fixture sets them up before a test and takes them down after
 * it. Planted files have to be in place before the cache or manager that should find them is
 * opened, and the index is compared only once the scan is over.
 */
#include "WebStreams/Caching/Cache.h"
#include "WebStreams/Caching/DiskCachedFileStream.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebStreamLoader.h"

#include "WebFileWriter/WebFileWriter.h"

#include "TestSupport/ChildProcessLock.h"
#include "TestSupport/LogCapture.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathLock.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/Thread.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// The time in seconds that the cache sees. Tests move it by hand, so ages and expiries can be
// compared exactly, with no tolerance for how long a test takes.
int64_t gCacheTestNow = 1000000000;

int64_t FakeCacheClock()
{
    return gCacheTestNow;
}

// A file that cannot be opened gives an empty text, not a failure. Comparing with a non-empty text
// therefore also proves that the file exists; where the expected content is empty, existence needs
// its own check.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    // An output stream does not create folders, so without this a write into a new entry folder
    // would be lost silently. The temporary stream below closes at the end of its statement, so
    // the text is in the file when the function returns.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

bool LoggedContaining(const std::string& text)
{
    return LogCapture::Contains(text);
}

// Bytes that show when a piece landed in the wrong place. `i * 13` alone repeats after 256 bytes;
// the `i / 777` term makes a shift by, say, 1024 bytes change the values. With seed 5, byte 777 is
// 10101 + 5 + 1 = 10107, stored as 123. Different seeds tell members and rounds apart.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 13 + seed + i / 777);
    return bytes;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    const std::string text = ReadText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Streams a whole web file through a loader caching it under the address; the loader, done.
WebStreamLoader* LoadCached(const std::vector<uint8_t>& file, const std::string& url)
{
    // The reference taken here belongs to the caller, who gives it back with Release(). Callers
    // pass `file` as a temporary that dies soon after the return, so loading has to be finished
    // inside this function.
    WebStreamLoader* loader = ORBEL_NEW(WebStreamLoader, kMemFile)(url, 0, 0);
    loader->Retain();
    loader->FeedData(file.data(), file.size(), 1);
    loader->FinishWebStreamLoading();
    return loader;
}

// Waits for a cache's scan: it finishes on its own, so the wait ends without a deadline.
void WaitUntilReady(const Cache& cache)
{
    while (!cache.IsReady())
        ThreadSleep(0.001);
}

class CacheTest : public ::testing::Test
{
protected:
    // The library folder is set before a test touches the cache, because the cache root is derived
    // from it. The clock variable is set again since a test may have advanced it.
    void SetUp() override
    {
        m_Library = MakeTemporaryFolder("cachetest");
        SetLibraryFolder(m_Library);
        SetCacheClock(&FakeCacheClock);
        gCacheTestNow = 1000000000;
        // Spelled out by hand, so it must agree with the root that the cache code makes under the
        // library folder; planted entries are found only then.
        m_Root = m_Library + "/OrbelCache";
    }
    // The shared objects go first, while the clock and folder they worked with are still set. The
    // files are removed last, when the cache no longer points at them.
    void TearDown() override
    {
        DestroyCachingManagerForTests();
        ReleaseCacheIndex();
        SetCacheClock(nullptr);
        SetLibraryFolder(std::string());
        std::filesystem::remove_all(m_Library);
    }
    // An entry folder of the "Shared" cache with members of the given size and an info file.
    std::string MakeEntry(const std::string& name, int64_t time, size_t bytes)
    {
        // This touches the disk only: an index learns of the entry through AddOrExpireEntry or a
        // scan. The member file is written first because that creates the folder the information
        // file goes into. `bytes` leaves out the information file, which a scan counts as well.
        const std::string folder = m_Root + "/Shared/" + name;
        WriteText(folder + "/data", std::string(bytes, 'x'));
        Cache::WriteEntryInfo(folder, {"data"}, time);
        return folder;
    }

    std::string m_Library;
    std::string m_Root;
    LogCapture m_Log;
};
} // namespace

// Scheme, host, port, leading folders and query play no part in the name, so the same file name
// from two servers shares one entry. Version 0 hashes the bare file name; version 5 hashes it with
// "@5" appended, which gives a separate entry.
TEST_F(CacheTest, EntryNamesHashTheLastPathSegmentAndTheVersion)
{
    Cache cache;
    // SHA-1 of "level2.bundle" and of "level2.bundle@5", worked out apart from the engine.
    const std::string plain = "8bfa4413c70328a25701439e83fa47cb33c0a4de";
    const std::string five = "324d38cdcbb0ca858a9b89140bdf9b6e92b5bc42";
    const struct
    {
        const char* url;
        int version;
        const std::string& name;
    } cases[] = {
        {"http://one.example/games/level2.bundle", 0, plain},
        {"https://two.example:8080/a/b/level2.bundle?session=12&x=y", 0, plain},
        {"level2.bundle", 0, plain},
        {"http://one.example/games/level2.bundle", 5, five},
        {"https://two.example/other/level2.bundle?q=1", 5, five},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, MakeCacheEntryName(cache, c.url, c.version)) << c.url << " " << c.version;
}

TEST_F(CacheTest, EntryInfoFilesAreValidOnlyInTheirLayoutAndWithTheirNames)
{
    const std::string folder = m_Library + "/entry";
    const struct
    {
        const char* text;
        // The expected answers when the member names are asked for and when they are not. Without
        // names only the marker, the time and the count have to be right: a count of 2 followed by
        // the single name "a" is refused with names and accepted without. A count of 0 with
        // nothing after it behaves the same way.
        bool validWithFiles;
        bool validWithoutFiles;
        std::vector<std::string> files;
    } cases[] = {
        {"-1\n100\n2\na\nb\n", true, true, {"a", "b"}},
        {"-1\n100\n2\na\nb\nc\n", true, true, {"a", "b"}},
        {"-1\n\n100\n\n1\nf\n\n", true, true, {"f"}}, // empty lines are dropped
        {"1\n100\n0\nx\n", false, false, {}},          // an older layout
        {"-1\n100\n2\na\n", false, true, {}},
        {"-1\n100\n0\n", false, true, {}},
        {"-1\n100\n0\nextra\n", true, true, {}},
        {"-1\n100\n", false, false, {}},
        {"", false, false, {}},
        {"-1\nnoon\n1\na\n", false, false, {}},
        {"-1\n100\n-3\na\n", false, false, {}},
        {"-1\n100\n99999999999999999999999\na\n", false, false, {}},
        {"-x\n100\n1\na\n", false, false, {}},
        {"-1\n100\n1\n..\n", false, true, {}}, // a member name that leaves the entry
    };
    for (const auto& c : cases)
    {
        WriteText(folder + "/__info", c.text);
        // Fresh outputs for each case, so values left by an earlier valid text cannot make a later
        // one pass.
        std::vector<std::string> files;
        int64_t time = 0;
        EXPECT_EQ(c.validWithFiles, Cache::ReadEntryInfo(folder, &time, &files)) << c.text;
        // The outputs are compared only after a successful read; the test asks nothing of them
        // when the answer is false.
        if (c.validWithFiles)
        {
            EXPECT_EQ(c.files, files) << c.text;
            EXPECT_EQ(100, time) << c.text;
        }
        EXPECT_EQ(c.validWithoutFiles, Cache::ReadEntryInfo(folder, nullptr, nullptr)) << c.text;
    }
    EXPECT_FALSE(Cache::ReadEntryInfo(m_Library + "/missing", nullptr, nullptr));

    // Times past 2038 and the written layout read back whole.
    ASSERT_GT(Cache::WriteEntryInfo(folder, {"x", "y"}, 5000000000), 0u);
    // The layout is one value per line: the marker -1, the time, the number of names, then the
    // names. 5000000000 fits neither a signed nor an unsigned 32-bit integer, so a narrowed time
    // would read back differently.
    EXPECT_EQ("-1\n5000000000\n2\nx\ny\n", ReadText(folder + "/__info"));
    int64_t time = 0;
    EXPECT_TRUE(Cache::ReadEntryInfo(folder, &time, nullptr));
    EXPECT_EQ(5000000000, time);
}

TEST_F(CacheTest, FreeSpaceEvictsTheLeastRecentlyUsedEntriesNotInUse)
{
    Cache cache;
    ASSERT_TRUE(cache.Open("Shared", false));
    // The sizes handed to AddOrExpireEntry below are what counts against this maximum, not the
    // bytes on disk: 40 + 40 + 10 = 90 leaves 10 free, although the information files take space
    // too.
    cache.SetMaximumSize(100);
    // Added out of order; b and c share a time and keep the order they were indexed in.
    const std::string b = MakeEntry("b", gCacheTestNow - 20, 40);
    const std::string a = MakeEntry("a", gCacheTestNow - 30, 40);
    const std::string c = MakeEntry("c", gCacheTestNow - 20, 10);
    cache.AddOrExpireEntry(b, 40);
    cache.AddOrExpireEntry(a, 40);
    cache.AddOrExpireEntry(c, 10);
    ASSERT_EQ(90, cache.GetSpaceOccupied());
    EXPECT_EQ(10, cache.GetSpaceFree());

    // 90 + 10 reaches the maximum of 100 exactly, which is allowed, so no entry has to go.
    EXPECT_TRUE(cache.FreeSpace(10)) << "room to spare";
    EXPECT_EQ(3u, cache.GetIndex().size());

    // 90 + 30 would be 120. Dropping a, the oldest, leaves 50, and 50 + 30 = 80 fits, so eviction
    // stops there and b stays.
    EXPECT_TRUE(cache.FreeSpace(30));
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_TRUE(std::filesystem::exists(b));
    ASSERT_EQ(2u, cache.GetIndex().size());
    EXPECT_EQ(b, cache.GetIndex()[0].folder);

    // Touching b makes c the oldest.
    cache.TouchEntry(b, gCacheTestNow);
    EXPECT_EQ(c, cache.GetIndex()[0].folder);
    // 50 + 60 would be 110. Dropping c leaves 40, and 40 + 60 = 100 just fits. Had the touch not
    // moved b behind c, b would have been deleted instead.
    EXPECT_TRUE(cache.FreeSpace(60));
    EXPECT_FALSE(std::filesystem::exists(c));
    EXPECT_TRUE(std::filesystem::exists(b));

    // More than the maximum: every entry not in use goes and the answer is no. One held open
    // under a shared lock, as a loader holds the members it reads, stays.
    const std::string held = MakeEntry("held", gCacheTestNow - 50, 5);
    cache.AddOrExpireEntry(held, 5);
    // A flock lock belongs to the opened file and not to the process, so this descriptor conflicts
    // with a lock attempt made through another one, even in the same process. The entry is also
    // the oldest, so eviction has to pass over it and go on to b.
    const int fd = open((held + "/data").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, flock(fd, LOCK_SH));
    EXPECT_FALSE(cache.FreeSpace(200));
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_TRUE(std::filesystem::exists(held));
    // An entry that could not be deleted keeps its place in the index and its 5 bytes in the
    // total; otherwise the cache would lose track of space that is still used.
    ASSERT_EQ(1u, cache.GetIndex().size());
    EXPECT_EQ(5, cache.GetSpaceOccupied());
    close(fd);
}

TEST_F(CacheTest, OpeningScansTheEntriesExpiresStaleOnesAndReadsTheStoredExpiry)
{
    const std::string fresh = MakeEntry("fresh", gCacheTestNow - 100, 7);
    // One second older than the longest delay, so just past the limit, while "fresh" is only 100
    // seconds old.
    const std::string stale = MakeEntry("stale", gCacheTestNow - Cache::kMaxExpirationDelay - 1, 3);
    WriteText(m_Root + "/Shared/unknown/data", "12345");
    // The cache's own information file, whose first line is the expiry. It lies beside the entry
    // folders and must not be taken for an entry.
    WriteText(m_Root + "/Shared/__info", "4000000000\n1\n0\n");

    Cache cache;
    ASSERT_TRUE(cache.Open("Shared", true));
    // Asked before the wait, because the expiry has to be known as soon as Open returns, whether
    // or not the scan has ended.
    EXPECT_EQ(4000000000, cache.GetExpiry()) << "read from the stored file, past 2038";
    WaitUntilReady(cache);
    EXPECT_FALSE(std::filesystem::exists(stale));
    const std::vector<Cache::Entry> index = cache.GetIndex();
    ASSERT_EQ(2u, index.size());
    // An entry without a valid information file is indexed at time 0, first to go. Each size
    // counts the member files and the information file.
    EXPECT_EQ(m_Root + "/Shared/unknown", index[0].folder);
    // Time 0 is far older than the stale entry, yet this one is kept: an entry is not expired for
    // lacking an information file, it is only put first in line for eviction.
    EXPECT_EQ(0, index[0].time);
    EXPECT_EQ(5, index[0].size);
    EXPECT_EQ(fresh, index[1].folder);
    EXPECT_EQ(int64_t(7 + ReadText(fresh + "/__info").size()), index[1].size);
    EXPECT_EQ(index[0].size + index[1].size, cache.GetSpaceOccupied());
    // The scan's end writes the cache's information file, and nothing goes into the root.
    EXPECT_EQ("4000000000\n1\n0\n", ReadText(m_Root + "/Shared/__info"));
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/__info"));

    // An expiration delay above the largest is refused with the message and clamped; setting
    // one renews the expiry.
    cache.SetExpirationDelay(20000000);
    EXPECT_TRUE(LoggedContaining("Cache expiration may not be higher then 12960000"));
    EXPECT_EQ(12960000, cache.GetExpirationDelay());
    // The expiry counts from the current time with the clamped delay, 1000000000 + 12960000 =
    // 1012960000, and replaces the later one read from the file.
    EXPECT_EQ(gCacheTestNow + 12960000, cache.GetExpiry());
    cache.SetExpirationDelay(60);
    // A new delay reaches the file at once, here as 1000000060, without another scan.
    EXPECT_EQ(std::to_string(gCacheTestNow + 60) + "\n1\n0\n", ReadText(m_Root + "/Shared/__info"));
}

TEST_F(CacheTest, NamesThatAreNotOnePathComponentAreRefused)
{
    for (const char* name : {"../outside", "a/b", "..", "."})
    {
        // Forgets the messages of the name before, so the check below is met only by a message for
        // this name.
        LogCapture::s_Entries.clear();
        EXPECT_EQ("", GetCacheFolder(name, true)) << name;
        EXPECT_TRUE(LoggedContaining("Refused the cache name")) << name;
        Cache cache;
        EXPECT_FALSE(cache.Open(name, false)) << name;
        EXPECT_FALSE(CleanCacheFolder(name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_Library + "/outside"));
    Cache cache;
    ASSERT_TRUE(cache.Open("Shared", false));
    EXPECT_EQ("", cache.GetEntryFolder("../../x", true));
    // No library folder: no root, nothing is cached.
    SetLibraryFolder(std::string());
    EXPECT_EQ("", GetCacheRootFolder());
    // The cache was opened while a library folder was set, yet it gives no folder now: the root is
    // looked up at the time of the call, not remembered from Open.
    EXPECT_EQ("", cache.GetEntryFolder("abc", false));
    EXPECT_FALSE(GetCachingManager().IsVersionCached("http://x/level2.bundle", 0));
}

TEST_F(CacheTest, TheManagerFindsMarksAndFlagsEntriesAndCleansTemporaryFolders)
{
    // Two interrupted downloads: one without its "__lock", one whose "__lock" another process
    // still holds.
    const std::string loose = m_Root + "/Temp/00000000000000000000000000000001";
    const std::string locked = m_Root + "/Temp/00000000000000000000000000000002";
    WriteText(loose + "/data", "x");
    WriteText(locked + "/__lock", "");
    ChildProcessLock child(locked + "/__lock");
    // Without the child's lock both folders would look abandoned and the comparison below would
    // show nothing, so the test stops here if it is not held.
    ASSERT_TRUE(child.IsHeld());

    Cache probe;
    probe.Open("Shared", false);
    // Planted before the manager exists, so that the manager's own scan finds it. The probe cache
    // serves only to work out the folder name.
    const std::string entry = MakeEntry(MakeCacheEntryName(probe, "http://host/level2.bundle", 3), gCacheTestNow - 10, 4);
    // The first call makes the manager, which clears the temporary folders. The folder with no
    // lock file goes; the one locked by a live process may be a download in progress and stays.
    CachingManager& manager = GetCachingManager();
    EXPECT_TRUE(manager.GetEnabled());
    EXPECT_FALSE(std::filesystem::exists(loose));
    EXPECT_TRUE(std::filesystem::exists(locked));
    child.Release();

    WaitUntilReady(manager.GetCurrentCache());
    EXPECT_TRUE(manager.IsVersionCached("https://other/path/level2.bundle", 3));
    EXPECT_FALSE(manager.IsVersionCached("https://other/path/level2.bundle", 4));
    // Moves the clock away from the planted time, so a time that was not rewritten would show.
    gCacheTestNow += 500;
    // Marking has to renew the time in both places, the information file and the index, where the
    // entry moves to the back as the most recently used.
    EXPECT_TRUE(manager.MarkAsUsed("http://host/level2.bundle", 3));
    int64_t time = 0;
    ASSERT_TRUE(Cache::ReadEntryInfo(entry, &time, nullptr));
    EXPECT_EQ(gCacheTestNow, time);
    EXPECT_EQ(gCacheTestNow, manager.GetCurrentCache().GetIndex().back().time);
    EXPECT_FALSE(manager.MarkAsUsed("http://host/level3.bundle", 3));

    // The backup mark, where the file system keeps extended attributes.
    if (SetNoBackupAttribute(entry) && ResetNoBackupAttribute(entry))
    {
        // The condition above tries both calls on the folder and leaves it unmarked, so the mark
        // found next on the member file can come only from the manager.
        manager.SetNoBackupFlag("http://host/level2.bundle", 3);
        EXPECT_TRUE(HasNoBackupAttribute(entry + "/data"));
        manager.ResetNoBackupFlag("http://host/level2.bundle", 3);
        EXPECT_FALSE(HasNoBackupAttribute(entry + "/data"));
    }
}

TEST_F(CacheTest, TheScriptsCacheListSkipsTemporaryFoldersAndDeletesExpiredCaches)
{
    MakeEntry("e", gCacheTestNow, 6);
    // An expiry one second in the past is enough for the whole cache folder to be deleted while
    // the list is made.
    WriteText(m_Root + "/Old/__info", std::to_string(gCacheTestNow - 1) + "\n1\n0\n");
    WriteText(m_Root + "/Temp/x/__lock", "");
    const std::vector<Cache*>& list = GetCacheIndex();
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("Shared", list[0]->GetName());
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/Old"));
    WaitUntilReady(*list[0]);
    // More than the 6 member bytes, since the information file is counted too.
    EXPECT_GT(list[0]->GetSpaceOccupied(), 6);
    ReleaseCacheIndex();

    // Cleaning everything takes the root, temporary folders included.
    EXPECT_TRUE(CleanCacheFolder(""));
    EXPECT_FALSE(std::filesystem::exists(m_Root));
}

TEST_F(CacheTest, CachedDownloadsAreWrittenMemberByMemberIntoTheirEntry)
{
    CachingManager& manager = GetCachingManager();
    WaitUntilReady(manager.GetCurrentCache());
    const std::string url = "http://host.example/games/level2.bundle?token=secret";
    // The digest of "level2.bundle" alone, as in the naming test: the query is dropped and version
    // 0 adds nothing.
    const std::string entry = m_Root + "/Shared/8bfa4413c70328a25701439e83fa47cb33c0a4de";
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed);
        // A member larger than one written piece, an empty one, and a small one; each round
        // replaces the entry the one before left.
        const std::vector<WebFileMember> members = {
            {"CAB-large", Pattern(300000, compressed ? 1 : 2)}, {"CAB-empty", {}}, {"CAB-small", Pattern(1000, 3)}};
        WebFileWriterOptions options;
        options.compressed = compressed;
        // Printed text gathers across rounds, so it is emptied to let the checks below see this
        // round's output only.
        LogCapture::s_Printed.clear();
        WebStreamLoader* loader = LoadCached(WriteWebFile(members, options), url);
        EXPECT_EQ("", loader->GetError());
        EXPECT_EQ(url, loader->GetCacheUrl());
        EXPECT_EQ(compressed ? FileStream::kCompressedDiskCache : FileStream::kUncompressedDiskCache, loader->GetStream()->GetKind());
        loader->Release();

        for (const WebFileMember& member : members)
        {
            // ReadBytes gives the same empty result for a missing file as for an empty one, so
            // CAB-empty needs this check of its own.
            EXPECT_TRUE(std::filesystem::exists(entry + "/" + member.name)) << member.name;
            EXPECT_EQ(member.bytes, ReadBytes(entry + "/" + member.name)) << member.name;
        }
        std::vector<std::string> files;
        ASSERT_TRUE(Cache::ReadEntryInfo(entry, nullptr, &files));
        // The information file lists the names in directory order, the empty member included.
        EXPECT_EQ((std::vector<std::string>{"CAB-large", "CAB-empty", "CAB-small"}), files);
        EXPECT_FALSE(std::filesystem::exists(entry + "/__lock"));
        EXPECT_TRUE(manager.IsVersionCached("https://elsewhere/level2.bundle", 0));
        // The console names the address without its query.
        const std::string printed = m_Log.AllText();
        EXPECT_NE(std::string::npos, printed.find("http://host.example/games/level2.bundle cached to " + entry)) << printed;
        EXPECT_EQ(std::string::npos, printed.find("secret"));
    }
    // Indexed with the members' bytes and the information file, once per round.
    const std::vector<Cache::Entry> index = manager.GetCurrentCache().GetIndex();
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(entry, index.back().folder);
    // 300000 + 0 + 1000 member bytes, plus the information file as it is on disk.
    EXPECT_EQ(int64_t(301000 + ReadText(entry + "/__info").size()), index.back().size);
    EXPECT_TRUE(std::filesystem::is_empty(m_Root + "/Temp")) << "no temporary folder is left";
}

TEST_F(CacheTest, DownloadsTheCacheCannotTakeStayInMemory)
{
    CachingManager& manager = GetCachingManager();
    WaitUntilReady(manager.GetCurrentCache());
    const struct
    {
        // Each name would break something if it were used as a file. "../escape" climbs out of its
        // folder, "__info" collides with the entry's own information file, and a line break would
        // turn one name into two lines of that file. "CAB-fine" is a usable name whose 5000 bytes
        // exceed a maximum of 1000.
        const char* name;
        int64_t maximum;
    } cases[] = {
        {"CAB-fine", 1000}, // more than the cache may ever hold
        {"../escape", INT64_MAX},
        {"__info", INT64_MAX},
        {"bad\nname", INT64_MAX},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager.SetMaximumDiskSpace(c.maximum);
        WebFileWriterOptions options;
        const std::vector<WebFileMember> members = {{c.name, Pattern(5000, 9)}};
        WebStreamLoader* loader = LoadCached(WriteWebFile(members, options), "http://host/level9.bundle");
        // Being refused by the cache is not a loading error: the stream falls back to memory and
        // the cache address stays empty.
        EXPECT_EQ("", loader->GetError());
        EXPECT_EQ("", loader->GetCacheUrl());
        EXPECT_EQ(FileStream::kCompressedMemory, loader->GetStream()->GetKind());
        loader->Release();
        EXPECT_FALSE(manager.IsVersionCached("http://host/level9.bundle", 0));
    }
    // Joined to a folder directly under the root, "../escape" would land here. Joined to a
    // temporary folder it would land in Temp, which the next check covers.
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/escape"));
    EXPECT_TRUE(std::filesystem::is_empty(m_Root + "/Temp"));
}

TEST_F(CacheTest, TheWriterHoldsItsFolderLockedAndSplitsPiecesAtMemberEnds)
{
    // Makes the manager now, so its clearing of temporary folders is over before the writers
    // create theirs.
    GetCachingManager();
    // Declared outside the block, because the path is needed after the writer that owned the
    // folder is gone.
    std::string temp;
    {
        DiskCacheWriter dropped("http://host/dropped.bundle", 0);
        temp = dropped.GetTempFolder();
        ASSERT_FALSE(temp.empty());
        EXPECT_TRUE(IsPathLocked(temp));
    }
    EXPECT_FALSE(std::filesystem::exists(temp)) << "a stream that never finished leaves nothing";

    DiskCacheWriter writer("http://host/pieces.bundle", 2);
    EXPECT_TRUE(IsPathLocked(writer.GetTempFolder()));
    // A covers bytes 0 to 9, Z is empty at 10, and B covers 10 to 29. The block pointers are null
    // because the bytes are handed over with each piece.
    const std::vector<StreamFileEntry> files = {{"A", 10, nullptr, 0}, {"Z", 10, nullptr, 10}, {"B", 30, nullptr, 10}};
    const std::vector<uint8_t> data = Pattern(30, 5);
    std::string error;
    // The first 15 bytes cross a member end: 10 complete A and 5 begin B. The second piece starts
    // at 15, so the rest has to be appended to B. Z receives no bytes and still has to exist as an
    // empty file.
    writer.WritePiece(files, 0, data.data(), 15, error);
    writer.WritePiece(files, 15, data.data() + 15, 15, error);
    ASSERT_TRUE(writer.Finish(files, error)) << error;
    EXPECT_EQ("", error);
    Cache probe;
    probe.Open("Shared", false);
    const std::string entry = m_Root + "/Shared/" + MakeCacheEntryName(probe, "pieces.bundle", 2);
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 10), ReadBytes(entry + "/A"));
    EXPECT_TRUE(std::filesystem::exists(entry + "/Z"));
    EXPECT_EQ(0u, std::filesystem::file_size(entry + "/Z"));
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 10, data.end()), ReadBytes(entry + "/B"));
    // The writer is still alive here, so it is Finish and not the destructor that gives up the
    // lock.
    EXPECT_FALSE(IsPathLocked(entry));
}
