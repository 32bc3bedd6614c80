#include "Foundation/Utilities/Word.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"
#include "Transfer/Cache/CachedReader.h"
#include "Transfer/Cache/FileCacherRead.h"
#include "Transfer/Cache/MemoryCache.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <numeric>
#include <unistd.h>

static std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 7 + i / 251);
    return v;
}

static const char* kCorrupt = "The file '%s' is corrupted! Remove it and launch orbel again!\n[Position out of bounds! %zu %s %zu]";

struct TempFile
{
    std::string path;
    explicit TempFile(const std::vector<uint8_t>& bytes)
    {
        path = TemporaryRoot() + "/serialcacheXXXXXX";
        const int fd = mkstemp(path.data());
        EXPECT_GE(fd, 0) << "cannot make a temporary file " << path;
        if (fd < 0)
            return;
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        close(fd);
    }
    ~TempFile() { unlink(path.c_str()); }
};

TEST(CachedReader, ReadAcrossBlockBoundaryHoldsNextBlock)
{
    auto data = Pattern(512);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, 512);
    reader.SetPosition(254);
    uint32_t value = 0;
    reader.Read(value);
    uint32_t expected;
    std::memcpy(&expected, &data[254], 4);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(reader.GetPosition(), 258u);
    EXPECT_EQ(cache.GetLockCount(), 1);
    EXPECT_EQ(reader.End(), 258u);
    EXPECT_EQ(cache.GetLockCount(), 0);
}

TEST(CachedReader, LargeReadMatchesSourceAtEveryOffset)
{
    auto data = Pattern(3000);
    MemoryCacheReader cache(data);
    for (size_t start : {0u, 3u, 255u, 256u, 700u})
    {
        CachedReader reader;
        reader.InitRead(cache, start, data.size() - start);
        std::vector<uint8_t> out(data.size() - start);
        reader.Read(out.data(), out.size());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + start)) << start;
        EXPECT_EQ(reader.End(), data.size());
    }
}

TEST(CachedReader, OutOfRangeReadLogsAndReturnsZeros)
{
    LogCapture log;
    auto data = Pattern(1000);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 100, 20);
    reader.SetPosition(118);
    uint32_t value = 0xFFFFFFFF;
    reader.Read(value);
    EXPECT_EQ(value, 0u);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Message(0), FormatString(kCorrupt, "MemoryStream", size_t(122), ">", size_t(120)));
    // Later reads, even ones that would lie in range, stay zero and do not log again.
    reader.SetPosition(100);
    uint8_t byte = 1;
    reader.Read(byte);
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(reader.End(), 118u);
}

TEST(CachedReader, EmptySourceFailsFirstRead)
{
    LogCapture log;
    MemoryCacheReader cache(nullptr, 0);
    CachedReader reader;
    reader.InitRead(cache, 0, 0);
    uint32_t value = 7;
    reader.Read(value);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(log.Count(), 2u); // beyond the data and beyond the range
}

// A range that reaches into a later block must still stop reads at its end, on the fast
// path too: the block is clipped to the range.
TEST(CachedReader, RangeEndEnforcedInLaterBlocks)
{
    LogCapture log;
    auto data = Pattern(1024);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 200, 100); // ends at 300, inside block 1
    reader.SetPosition(290);
    uint8_t buffer[16];
    reader.Read(buffer, 16);
    EXPECT_TRUE(reader.IsPastEnd());
    EXPECT_TRUE(log.Contains("[Position out of bounds! 306 > 300]"));
    for (uint8_t b : buffer)
        EXPECT_EQ(b, 0);
}

TEST(CachedReader, HugeLengthsDoNotWrap)
{
    LogCapture log;
    auto data = Pattern(600);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, 600);
    reader.SetPosition(10);
    reader.Skip(SIZE_MAX - 4);
    EXPECT_TRUE(reader.IsPastEnd());
    CachedReader second;
    second.InitRead(cache, 16, SIZE_MAX);
    uint8_t byte = 5;
    second.SetPosition(599);
    second.Read(byte);
    EXPECT_EQ(byte, data[599]);
    uint32_t word = 5;
    second.Read(word); // past the data: caught by the data-length check
    EXPECT_EQ(word, 0u);
}

TEST(CachedWriter, BlockBoundariesAndCompletion)
{
    std::vector<uint8_t> out;
    MemoryCacheWriter cache(out);
    CachedWriter writer;
    writer.InitWrite(cache);
    auto data = Pattern(256);
    writer.Write(data.data(), data.size());
    EXPECT_EQ(out.size(), 512u); // already holds block 1
    EXPECT_EQ(writer.GetPosition(), 256u);
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(out.size(), 256u);
    EXPECT_EQ(out.capacity(), 256u);
    EXPECT_EQ(out, data);
    EXPECT_EQ(cache.GetLockCount(), 0);
}

TEST(CachedWriter, AlignWritesZeros)
{
    std::vector<uint8_t> out;
    MemoryCacheWriter cache(out);
    CachedWriter writer;
    writer.InitWrite(cache);
    auto data = Pattern(13);
    writer.Write(data.data(), 13);
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 16u);
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 16u);
    writer.CompleteWriting();
    EXPECT_EQ(out[13] | out[14] | out[15], 0);
}

TEST(FileCacherRead, ReadsTenThousandBytesThroughEvictingBlocks)
{
    auto data = Pattern(10000);
    TempFile file(data);
    FileCacherRead cache(file.path, 7168, 2);
    EXPECT_EQ(cache.GetDataLength(), 10000u);
    uint8_t* b = nullptr;
    uint8_t* e = nullptr;
    cache.AcquireBlock(0, &b, &e);
    EXPECT_EQ(e - b, 7168);
    cache.ReleaseBlock(0);
    cache.AcquireBlock(1, &b, &e);
    EXPECT_EQ(e - b, 2832);
    EXPECT_TRUE(std::equal(b, e, data.begin() + 7168));
    cache.ReleaseBlock(1);

    // Byte-wise reads through the buffered reader cross the block boundary.
    CachedReader reader;
    reader.InitRead(cache, 0, data.size());
    std::vector<uint8_t> out(data.size());
    for (size_t i = 0; i < out.size(); i += 3)
        reader.Read(&out[i], std::min<size_t>(3, out.size() - i));
    EXPECT_EQ(reader.End(), 10000u);
    EXPECT_EQ(out, data);
    EXPECT_LE(cache.GetCachedBlockCount(), 2u);
}

TEST(FileCacherRead, EvictsLeastRecentlyUsedUnlockedBlock)
{
    TempFile file(Pattern(4 * 64));
    FileCacherRead cache(file.path, 64, 2);
    uint8_t *b, *e;
    cache.AcquireBlock(0, &b, &e);
    cache.ReleaseBlock(0);
    cache.AcquireBlock(1, &b, &e);
    cache.ReleaseBlock(1);
    cache.AcquireBlock(2, &b, &e);
    EXPECT_FALSE(cache.IsBlockCached(0));
    EXPECT_TRUE(cache.IsBlockCached(1));
    cache.ReleaseBlock(2);

    FileCacherRead locked(file.path, 64, 2);
    locked.AcquireBlock(0, &b, &e);
    locked.AcquireBlock(1, &b, &e);
    locked.AcquireBlock(2, &b, &e);
    EXPECT_EQ(locked.GetCachedBlockCount(), 3u);
    locked.ReleaseBlock(1);
    EXPECT_EQ(locked.GetCachedBlockCount(), 2u);
    EXPECT_FALSE(locked.IsBlockCached(1));
    locked.ReleaseBlock(0);
    locked.ReleaseBlock(2);
}

TEST(FileCacherRead, MissingFileAndShortReads)
{
    LogCapture log;
    FileCacherRead missing("/nonexistent/file.bin", 7168, 2);
    EXPECT_EQ(missing.GetDataLength(), 0u);
    EXPECT_TRUE(log.Contains("Could not open file /nonexistent/file.bin for read"));
    EXPECT_EQ(missing.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(log.Contains("GetAddressOfMemory called on CacheReaderBase which does not support it"));

    auto data = Pattern(100);
    TempFile file(data);
    FileCacherRead cache(file.path, 64, 2);
    std::vector<uint8_t> out(50, 0xEE);
    cache.ReadDirect(out.data(), 80, 50);
    EXPECT_TRUE(log.Contains("m_FileSize - position < size"));
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 20, data.begin() + 80));
    EXPECT_EQ(out[20], 0xEE);
}

TEST(MemoryCacherReadBlocks, BlockWalk)
{
    const size_t blockSize = 102400, length = 250000;
    auto data = Pattern(length);
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> pointers;
    for (size_t s = 0; s < length; s += blockSize)
        blocks.emplace_back(data.begin() + s, data.begin() + std::min(length, s + blockSize));
    for (auto& b : blocks)
        pointers.push_back(b.data());
    MemoryCacherReadBlocks cache(pointers.data(), length, blockSize);
    uint8_t *b, *e;
    cache.AcquireBlock(2, &b, &e);
    EXPECT_EQ(e - b, 45200);
    uint8_t out[10];
    cache.ReadDirect(out, 102395, 10);
    EXPECT_TRUE(std::equal(out, out + 10, data.begin() + 102395));
    EXPECT_STREQ(cache.GetSourceName(), "none");
}
