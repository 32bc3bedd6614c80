/*
 * Feeds generated data areas, packed and plain, to the in-memory streams and compares the listed
 * members, their bytes and the error texts. The helpers build a directory with its members,
 * compress it when needed and hand it over in pieces; the members are then read back through the
 * block arrays. Besides whole downloads, the tests cover cut, damaged and oversized input, a
 * second thread that reads the directory during writing, and the decoder memory that streams
 * share.
 */
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/MemoryLabels.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Utilities/Crc32.h"
#include "WebStreams/FileStream.h"
#include "WebFileWriter/WebFileWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef WebFileMember Member;

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    // Highest byte first, as the directory stores its numbers: 0x01020304 becomes 01 02 03 04. The
    // shift is signed so that it can drop below 0 and end the loop.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// An unpacked data area: the directory, then the members in directory order.
std::vector<uint8_t> DataArea(const std::vector<Member>& members)
{
    return BuildWebFileDataArea(members);
}

// The data area as one LZMA stream with the 13-byte header (dictionary of the given size).
std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, uint32_t dictionary = 1u << 20)
{
    std::vector<uint8_t> out = CompressLzmaAlone(data, dictionary);
    EXPECT_FALSE(out.empty());
    return out;
}

// The same seed gives the same bytes on every platform, since the standard fixes this generator's
// sequence. Bytes 0 to 511 are 0, 512 to 1023 are noise, 1024 to 1535 are 2, and so on.
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    // Half noise, half runs, so the data compresses somewhat.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (i / 512) % 2 ? uint8_t(random()) : uint8_t(i / 512);
    return bytes;
}

// Feeds the bytes in random pieces (single bytes among them).
void Feed(FileStream& stream, const std::vector<uint8_t>& bytes, uint32_t seed)
{
    std::mt19937 random(seed);
    size_t at = 0;
    while (at < bytes.size())
    {
        // One piece in four is a single byte; the others have 0 to 29999 bytes, so an empty piece
        // can occur too. A compressed stream needs its 13 header bytes in the first piece and
        // fails otherwise, so a new seed for such a stream must not begin with a shorter one.
        const size_t piece = std::min(bytes.size() - at, random() % 4 == 0 ? size_t(1) : size_t(random() % 30000));
        stream.Write(bytes.data() + at, piece);
        at += piece;
    }
}

std::vector<uint8_t> MemberBytes(const StreamFileEntry& file)
{
    // Walks the data area byte by byte, because a member may cross blocks: position 250000 is byte
    // 45200 of block 2. This needs an entry that has a block array and whose bytes have all
    // arrived.
    std::vector<uint8_t> out;
    for (uint32_t p = file.start; p < file.end; ++p)
        out.push_back(file.blocks[p / kStreamBlockSize][p % kStreamBlockSize]);
    return out;
}

// Covers the members' bytes in directory order and leaves out the directory itself, which is how
// the streams calculate it.
uint32_t CrcOfMembers(const std::vector<Member>& members)
{
    uint32_t crc = Crc32Begin();
    for (const Member& m : members)
        crc = Crc32Update(crc, m.bytes.data(), m.bytes.size());
    return Crc32End(crc);
}

const std::vector<Member>& TestMembers()
{
    // Built once and shared by the tests, so a test that wants damage has to change a copy. The
    // first and last members are larger than a block, the middle one has only 3 bytes.
    static const std::vector<Member> members = {
        {"CAB-0123/CAB-0123", RandomBytes(250000, 1)},
        {"CAB-0123/CAB-0123.resS", RandomBytes(3, 2)},
        {"level1", RandomBytes(120001, 3)},
    };
    return members;
}
}

TEST(FileStream, PiecesFedFromAnotherThreadDecodeIntoBlocksOfTheMembers)
{
    const std::vector<Member>& members = TestMembers();
    const std::vector<uint8_t> area = DataArea(members);
    for (bool compressed : {true, false})
    {
        CompressedFileStreamMemory lzma;
        UncompressedFileStream raw;
        // A plain area does not state its own size, so it is given here; the compressed stream
        // reads it from its header.
        raw.SetExpectedSize(uint32_t(area.size()));
        FileStream& stream = compressed ? static_cast<FileStream&>(lzma) : raw;
        // Set before the worker starts, because the expected CRC is an ordinary field with no lock
        // around it.
        stream.SetExpectedCrc(CrcOfMembers(members));
        const std::vector<uint8_t> input = compressed ? Compress(area) : area;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            Feed(stream, input, compressed ? 11 : 12);
            done = true;
        });
        // Meanwhile the main thread probes, as the loader's per-frame registration does.
        size_t listed = 0;
        while (!done)
        {
            // The answer may be false while the directory is incomplete, so it is ignored. What
            // matters is that such an early read leaves no error behind.
            const bool read = compressed ? lzma.ReadDirectoryFromBlocks(true) : raw.ReadDirectoryFromBlocks(true);
            (void)read;
            EXPECT_EQ("", stream.GetError());
            const size_t now = stream.GetFiles().size();
            EXPECT_GE(now, listed) << "members once listed stay listed";
            listed = now;
        }
        // Finish may run only after the last Write, so the worker has to end first. Finish then
        // reads the directory for good and checks the CRC.
        worker.join();
        stream.Finish();
        EXPECT_EQ("", stream.GetError()) << compressed;
        EXPECT_EQ(area.size(), stream.GetProcessedSize());
        const std::vector<StreamFileEntry> files = stream.GetFiles();
        ASSERT_EQ(members.size(), files.size()) << compressed;
        for (size_t i = 0; i < files.size(); ++i)
        {
            EXPECT_EQ(members[i].name, files[i].name);
            EXPECT_TRUE(MemberBytes(files[i]) == members[i].bytes) << members[i].name;
        }
    }
}

TEST(FileStream, ShortOrBadLzmaHeadersAndCorruptData)
{
    const std::vector<uint8_t> good = Compress(DataArea(TestMembers()));
    {
        CompressedFileStreamMemory stream;
        stream.Write(good.data(), 12);
        EXPECT_EQ("Invalid Orbel Web File (LZMA header to short, got 12, needed 13).", stream.GetError());
        stream.Write(good.data(), good.size());
        EXPECT_EQ(0u, stream.GetProcessedSize()) << "a failed stream ignores further data";
    }
    {
        std::vector<uint8_t> badProperties = good;
        badProperties[0] = 0xFF; // lc/lp/pb out of range
        CompressedFileStreamMemory stream;
        stream.Write(badProperties.data(), badProperties.size());
        // Only the start is compared, because the number that follows is the library's own error
        // code.
        EXPECT_EQ(0u, stream.GetError().find("Invalid Orbel Web File (Couldn't Decode LZMA Header, Error ")) << stream.GetError();
        EXPECT_NE(std::string::npos, stream.GetError().find(", props: ff0000"));
    }
    {
        std::vector<uint8_t> corrupt = good;
        // Starts beyond the 13-byte header, so the header is still accepted and the failure comes
        // from decoding.
        for (size_t i = 40; i < corrupt.size(); i += 7)
            corrupt[i] ^= 0x5A;
        CompressedFileStreamMemory stream;
        Feed(stream, corrupt, 5);
        EXPECT_EQ("Invalid Orbel Web File (Decompression Failure).", stream.GetError());
    }
}

// A header may claim a dictionary of up to 4 GiB. Past the encoder's largest (64 MiB) the
// decoder takes no more than the unpacked size; when that is claimed past it too, the file is
// refused with the reason.
TEST(FileStream, HostileDictionarySizesAreBoundedByWhatTheDataNeeds)
{
    std::vector<uint8_t> hostile = Compress(RandomBytes(5000, 11));
    // Bytes 1 to 4 hold the dictionary size, which becomes 4294967295.
    for (int i = 1; i <= 4; ++i)
        hostile[i] = 0xFF;
    const long long before = GetEngineMemoryManager().GetLabelAllocatedBytes(kMemFile);
    {
        CompressedFileStreamMemory stream;
        // 20 bytes hold the whole header and a little data, enough for the decoder to take its
        // memory, which is measured before the rest arrives.
        stream.Write(hostile.data(), 20);
        EXPECT_LT(GetEngineMemoryManager().GetLabelAllocatedBytes(kMemFile) - before, 4ll << 20) << "a dictionary for 5000 bytes";
        stream.Write(hostile.data() + 20, hostile.size() - 20);
        EXPECT_EQ("", stream.GetError());
        EXPECT_EQ(5000u, stream.GetProcessedSize());
    }
    // Bytes 5 to 8 are the low half of the unpacked size. With them at 4294967295 too, the data's
    // size no longer limits the dictionary.
    for (int i = 5; i <= 8; ++i)
        hostile[i] = 0xFF;
    CompressedFileStreamMemory refused;
    refused.Write(hostile.data(), hostile.size());
    EXPECT_EQ("Invalid Orbel Web File (LZMA dictionary of 4294967295 bytes for 4294967295 unpacked bytes; at most 67108864 are allowed).",
              refused.GetError());
    EXPECT_EQ(0u, refused.GetProcessedSize());
}

TEST(FileStream, DirectoryReadsListOnlyCompleteMembersAndProbesForgiveShortDirectories)
{
    // A 24-byte directory: "a" at 24 of 10 bytes, "b" at 34 of 5 bytes; the area is 39 bytes.
    std::vector<uint8_t> area = DataArea({{"a", std::vector<uint8_t>(10, 1)}, {"b", std::vector<uint8_t>(5, 2)}});
    ASSERT_EQ(39u, area.size());
    // Pairs of bytes received and members listed. "a" ends at 34 and "b" at 39, so one byte less
    // than either leaves that member out.
    const std::pair<size_t, size_t> received[] = {{33, 0}, {34, 1}, {38, 1}, {39, 2}};
    for (const auto& r : received)
    {
        UncompressedFileStream stream;
        stream.SetExpectedSize(39);
        stream.Write(area.data(), r.first);
        EXPECT_TRUE(stream.ReadDirectoryFromBlocks(false));
        EXPECT_EQ(r.second, stream.GetFiles().size()) << "members ending at or before " << r.first;
    }
    // The second entry's size field cut off: the first entry stays listed with the error, which
    // a probe clears again.
    UncompressedFileStream stream;
    stream.SetExpectedSize(39);
    stream.Write(area.data(), area.size());
    // 22 of the 24 directory bytes: the count, all of "a", then the name and offset of "b" with
    // only 2 of its 4 size bytes.
    EXPECT_FALSE(stream.ReadDirectory(area.data(), 4 + 2 + 8 + 2 + 6));
    EXPECT_EQ("Invalid Orbel Web File (Can't read Directory).", stream.GetError());
    EXPECT_EQ(1u, stream.GetFiles().size());
    UncompressedFileStream early;
    early.SetExpectedSize(39);
    EXPECT_TRUE(early.ReadDirectoryFromBlocks(true)) << "no blocks yet";
    early.Write(area.data(), 3);
    EXPECT_FALSE(early.ReadDirectoryFromBlocks(true));
    EXPECT_EQ("", early.GetError());
    // Finish forgives nothing: no more data will come, so the same short directory is now an
    // error.
    early.Finish();
    EXPECT_EQ("Invalid Orbel Web File (Can't read Directory).", early.GetError());
}

TEST(FileStream, MembersThatWrapOrPassTheDataAreaAreNeverListed)
{
    std::vector<uint8_t> area;
    PutWord(area, 2);
    for (const char* name : {"w", "p"})
    {
        area.push_back(uint8_t(name[0]));
        area.push_back(0);
        // 0xFFFFFFF0 + 0x20 is 0x100000010. Cut to 32 bits the end would be 0x10, well inside the
        // 64 received bytes; kept in 64 bits it lies far outside. The other member ends at 10 +
        // 100 = 110.
        PutWord(area, name[0] == 'w' ? 0xFFFFFFF0u : 10u); // offset + size wraps to 0x10
        PutWord(area, name[0] == 'w' ? 0x20u : 100u);      // or ends past the area
    }
    area.resize(64, 0);
    UncompressedFileStream stream;
    stream.SetExpectedSize(uint32_t(area.size()));
    stream.Write(area.data(), area.size());
    // The directory itself is whole, so reading it succeeds; the impossible members are dropped
    // without an error.
    EXPECT_TRUE(stream.ReadDirectoryFromBlocks(false));
    EXPECT_TRUE(stream.GetFiles().empty());
}

TEST(FileStream, CrcIsCheckedOnlyWhenExpected)
{
    const std::vector<Member>& members = TestMembers();
    std::vector<uint8_t> area = DataArea(members);
    // The directory stays intact, so the members are still listed and only the CRC can reveal the
    // change.
    area.back() ^= 1; // damage the last member
    const uint32_t provided = CrcOfMembers(members);
    for (uint32_t expected : {0u, provided})
    {
        UncompressedFileStream stream;
        stream.SetExpectedSize(uint32_t(area.size()));
        stream.SetExpectedCrc(expected);
        stream.Write(area.data(), area.size());
        stream.Finish();
        if (expected == 0)
        {
            EXPECT_EQ("", stream.GetError());
            continue;
        }
        std::vector<Member> damaged = members;
        // Repeats the damage on a copy of the members to work out the value the stream should
        // report.
        damaged.back().bytes.back() ^= 1;
        char message[200];
        std::snprintf(message, sizeof(message),
                      "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle", provided,
                      CrcOfMembers(damaged));
        EXPECT_EQ(message, stream.GetError());
    }
}

TEST(FileStream, BlocksAreSizedByTheUnpackedSizeAndAllocatedAsWritten)
{
    // 204,800 bytes: three blocks (one spare).
    CompressedFileStreamMemory exact;
    Feed(exact, Compress(RandomBytes(204800, 4)), 6);
    // 204800 / 102400 + 1 = 3. The data fills two blocks exactly and the third is never written.
    EXPECT_EQ(3, exact.Blocks().Count());
    EXPECT_EQ(204800u, exact.GetProcessedSize());

    // A raw stream that claims 3 GB holds only the blocks its bytes reached.
    UncompressedFileStream huge;
    huge.SetExpectedSize(3000000000u);
    const std::vector<uint8_t> piece(150000, 7);
    huge.Write(piece.data(), piece.size());
    // 150000 bytes reach into blocks 0 and 1. The array has room for 29297 block pointers, but the
    // other blocks are not allocated.
    EXPECT_EQ(2, huge.Blocks().AllocatedCount());

    // More than expected: logged, the piece dropped and the total kept increased.
    UncompressedFileStream small;
    small.SetExpectedSize(100);
    small.Write(piece.data(), 60);
    small.Write(piece.data(), 60);
    // 60 + 60 passes the expected 100, so the second piece is not stored, yet its length still
    // counts.
    EXPECT_EQ(120u, small.GetProcessedSize());
    EXPECT_EQ(1, small.Blocks().AllocatedCount());
}

TEST(FileStream, TwoStreamsTakeTheSharedDictionaryInTurn)
{
    // The 8 MiB dictionary makes the decoder ask for exactly the size that the shared buffer
    // serves; the default of Compress would not use it.
    const std::vector<uint8_t> data = Compress(RandomBytes(5000, 9), 8u << 20);
    auto* first = new CompressedFileStreamMemory;
    auto* second = new CompressedFileStreamMemory;
    first->Write(data.data(), 20);
    EXPECT_TRUE(IsSharedLzmaDictionaryInUse());
    second->Write(data.data(), 20); // an ordinary allocation: the shared one is taken
    second->Write(data.data() + 20, data.size() - 20);
    first->Write(data.data() + 20, data.size() - 20);
    EXPECT_EQ(5000u, first->GetProcessedSize());
    EXPECT_EQ(5000u, second->GetProcessedSize());
    second->Finish();
    EXPECT_TRUE(IsSharedLzmaDictionaryInUse()) << "the second never held it";
    // Finish already gives the decoder's memory back, while the stream itself still exists.
    first->Finish();
    EXPECT_FALSE(IsSharedLzmaDictionaryInUse());
    CompressedFileStreamMemory third;
    third.Write(data.data(), data.size());
    EXPECT_TRUE(IsSharedLzmaDictionaryInUse()) << "the next stream gets it again";
    // This stream outlives the call that frees the shared dictionary below, so it has to let go of
    // it here and not in its destructor.
    third.Finish();
    delete first;
    delete second;
    FreeSharedLzmaDictionary();
}
