/*
 * Writes small serialized files with SerializedFileWriter and checks what SerializedDataFile makes
 * of them, from header and metadata to whole objects, memory blocks and arrays kept in resource
 * images. A typical test fills a writer, sets its options to the variant or damage it is about,
 * opens the result and compares the answers and often the captured log. Damaged metadata is
 * refused when the file is opened, while a mismatch in an object's own data shows up in
 * ReadObject, which can still deliver the object. The last test covers the name conversion
 * registry and needs no file.
 */
#include "SerializationTestClasses.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Foundation/Memory/Allocation.h"
#include "Transfer/ResourceImage.h"
#include "Transfer/BinaryReadTransfer.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/TransferFlags.h"
#include "Foundation/Utilities/Word.h"
#include "TestSupport/LogCapture.h"

#include <cstdio>
#include <fstream>

namespace
{
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // reader can open the file right after the call. An existing file of that name is replaced.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Gives each byte its own index as value, wrapping after 255, so the content is the same in every
// run.
std::vector<uint8_t> RawObject(size_t size)
{
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = uint8_t(i);
    return data;
}

class SerializedFileTest : public SerializationTest
{
protected:
    // Writes the file and opens it with a fresh reader.
    bool Open(SerializedFileWriter& writer, uint32_t options = 0, const char* name = "file.assets")
    {
        const std::string path = PathOf(name);
        writer.WriteToFile(path);
        // Assigning the new reader destroys the one from an earlier call, which lets a test call
        // Open repeatedly, as the case loops do.
        m_File = std::make_unique<SerializedDataFile>();
        return m_File->InitializeRead(path, nullptr, kFileCacheBlockSize, 2, options, 0);
    }
    std::unique_ptr<SerializedDataFile> m_File;
};
} // namespace

TEST_F(SerializedFileTest, MetadataRoundTripsInEveryVersionAndByteOrder)
{
    for (uint32_t version : {2u, 5u, 6u, 7u, 8u, 9u})
        for (bool bigEndian : {false, true})
        {
            SerializedFileWriter writer;
            writer.GetOptions().version = version;
            writer.GetOptions().bigEndian = bigEndian;
            // The local IDs 3 and 7 leave a gap on purpose: 4 lies between two listed IDs and must
            // still be reported as unavailable.
            writer.AddRawObject(3, 28, RawObject(12));
            writer.AddRawObject(7, 1, RawObject(5));
            writer.AddExternalFile("library/shared.assets");
            writer.AddExternalFile("other.assets");
            // Files before version 7 carry no engine version: read them as built-in data.
            ASSERT_TRUE(Open(writer, version < 7 ? uint32_t(kTransferBuiltinResources) : 0u)) << version << bigEndian;
            EXPECT_EQ(m_File->IsOtherByteOrder(), bigEndian);
            ASSERT_EQ(m_File->GetObjects().size(), 2u);
            EXPECT_TRUE(m_File->IsAvailable(3));
            EXPECT_FALSE(m_File->IsAvailable(4));
            EXPECT_EQ(m_File->ClassIDOfLocalID(7), 1);
            // The size comes back as the exact 5 bytes that were added, without any padding the
            // writer may place between objects.
            EXPECT_EQ(m_File->GetObjects()[1].byteSize, 5);
            EXPECT_EQ(m_File->HighestLocalID(), 7);
            // Only versions 8 and 9 give back a build target here. For versions 2 to 7 the reader
            // answers -2.
            EXPECT_EQ(m_File->GetBuildTarget(), version >= 8 ? 9 : -2);
            ASSERT_EQ(m_File->GetExternalRefs().size(), 2u);
            EXPECT_EQ(m_File->GetExternalRefs()[1].pathName, "other.assets");
        }
}

TEST_F(SerializedFileTest, HeaderFailuresAreSilent)
{
    LogCapture log;
    SerializedFileWriter good;
    good.AddRawObject(1, 28, RawObject(8));
    const std::vector<uint8_t> bytes = good.WriteToMemory();
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"19 bytes", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 19)});
    // Returns a copy of the valid file with one 32-bit header field overwritten, high byte first,
    // so each case carries a single change. For example, patched(8, 10) puts 0, 0, 0, 10 at
    // offsets 8 to 11, where the version lies. The other offsets used are 0 for the metadata size,
    // 4 for the file size and 12 for the data offset.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = bytes;
        b[at] = uint8_t(value >> 24), b[at + 1] = uint8_t(value >> 16), b[at + 2] = uint8_t(value >> 8), b[at + 3] = uint8_t(value);
        return b;
    };
    cases.push_back({"version 10", patched(8, 10)});
    cases.push_back({"version 1", patched(8, 1)});
    cases.push_back({"metadata size all ones", patched(0, 0xFFFFFFFF)});
    cases.push_back({"metadata beyond the file", patched(0, 0xFFFFFF00)});
    // One byte more than the file really has is already enough to be refused.
    cases.push_back({"file size beyond the data", patched(4, uint32_t(bytes.size() + 1))});
    cases.push_back({"data offset beyond the file", patched(12, uint32_t(bytes.size() + 4))});
    std::vector<uint8_t> order = bytes;
    order[16] = 2;
    cases.push_back({"byte order 2", order});
    for (const Case& c : cases)
    {
        WriteBytes(PathOf("bad"), c.bytes);
        // The reader lives inside the loop body, so it is gone before the next case writes over
        // the same file.
        SerializedDataFile file;
        EXPECT_FALSE(file.InitializeRead(PathOf("bad"), nullptr, kFileCacheBlockSize, 2, 0)) << c.what;
    }
    // Checked once after all cases: a single message from any of them fails the test. Files with a
    // bad header are turned down by the return value alone.
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(SerializedFileTest, BuildTargetAndEngineVersionChecks)
{
    LogCapture log;
    {
        SerializedFileWriter writer;
        writer.GetOptions().buildTarget = 5;
        writer.AddRawObject(1, 28, RawObject(4));
        EXPECT_FALSE(Open(writer));
        EXPECT_TRUE(log.Contains("The file can not be loaded because it was created for another build target that is not compatible "
                                 "with this platform.\nPlease make sure to build asset bundles using the build target platform that "
                                 "it is used by.\nFile's Build target is: 5\n"));
    }
    struct Case
    {
        const char* version;
        bool objects;
        bool accepted;
    };
    // The engine version only counts when the file holds objects: "4.5.3p1" is refused with one
    // object and accepted with none. In a version with a line break the part after it decides, so
    // "anything" followed by 1 passes and followed by 2 does not.
    const Case cases[] = {
        {"4.5.3p2", true, true}, {"anything\n1", true, true}, {"anything\n2", true, false},
        {"4.5.3p1", true, false}, {"4.5.3p1", false, true},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriter writer;
        writer.GetOptions().engineVersion = c.version;
        if (c.objects)
            writer.AddRawObject(1, 28, RawObject(4));
        // Cleared for each case, so that a message left by an earlier one cannot satisfy the
        // checks below.
        log.Entries().clear();
        EXPECT_EQ(Open(writer), c.accepted) << c.version;
        if (!c.accepted)
        {
            EXPECT_TRUE(log.Contains(FormatString("Invalid serialized file version. File: \"%s\". Expected version: 4.5.3p2. Actual "
                                                  "version: %s.",
                                                  PathOf("file.assets").c_str(), c.version)));
            EXPECT_TRUE(log.Contains("Failed to read file '" + PathOf("file.assets") + "' because it is corrupted."));
        }
    }
    // A version 6 file has no version string: it fails the check unless read as built-in data.
    SerializedFileWriter old;
    old.GetOptions().version = 6;
    old.AddRawObject(1, 28, RawObject(4));
    EXPECT_FALSE(Open(old));
    EXPECT_TRUE(Open(old, kTransferBuiltinResources));
}

// Files are outside input: every inconsistent metadata fails the parse with the
// corruption message, without reading past the buffer or allocating what the file claims.
TEST_F(SerializedFileTest, CorruptMetadataFailsCleanly)
{
    LogCapture log;
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing and only
        // work on the writer they are given.
        void (*setup)(SerializedFileWriter&);
    };
    const Case cases[] = {
        {"object overruns the file", [](SerializedFileWriter& w) { w.GetOptions().lastObjectOverrun = 64; }},
        {"object overruns the metadata", [](SerializedFileWriter& w) { w.GetOptions().version = 8, w.GetOptions().lastObjectOverrun = 4; }},
        {"negative object count", [](SerializedFileWriter& w) { w.GetOptions().useObjectCountValue = true, w.GetOptions().objectCountValue = -1; }},
        {"object count beyond the metadata", [](SerializedFileWriter& w) { w.GetOptions().useObjectCountValue = true, w.GetOptions().objectCountValue = 0x7FFFFFFF; }},
        {"external count beyond the metadata", [](SerializedFileWriter& w) { w.GetOptions().useExternalCountValue = true, w.GetOptions().externalCountValue = 1 << 28; }},
        {"negative external count", [](SerializedFileWriter& w) { w.GetOptions().useExternalCountValue = true, w.GetOptions().externalCountValue = -5; }},
        {"string without NUL", [](SerializedFileWriter& w) { w.GetOptions().unterminatedLastString = true; }},
        {"one local ID listed twice", [](SerializedFileWriter& w) { w.AddRawObject(2, 28, RawObject(16)); }},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriter writer;
        writer.AddRawObject(1, 28, RawObject(16));
        writer.AddRawObject(2, 28, RawObject(16));
        writer.AddExternalFile("x.assets");
        // Runs when the writer already describes a valid file with two objects and one external
        // file. The case with the repeated local ID therefore adds a second entry for ID 2, and
        // the others only change writer options.
        c.setup(writer);
        log.Entries().clear();
        EXPECT_FALSE(Open(writer)) << c.what;
        EXPECT_TRUE(log.Contains("Failed to read file '" + PathOf("file.assets") + "' because it is corrupted.")) << c.what;
    }
    // Truncated: the header claims more than the file holds.
    SerializedFileWriter truncated;
    truncated.AddRawObject(1, 28, RawObject(64));
    // The object alone needs 64 bytes, so a file cut to 60 is bound to lack some of its data,
    // wherever the writer places it.
    truncated.GetOptions().truncateTo = 60;
    EXPECT_FALSE(Open(truncated));
}

TEST_F(SerializedFileTest, ReadObjectChecksSizeAndHonoursDestroyed)
{
    LogCapture log;
    TestTexture* texture = Make<TestTexture>();
    texture->m_Width = 64;
    texture->m_Data = {1, 2, 3};
    SerializedFileWriter writer;
    std::vector<uint8_t> data = writer.WriteObjectData(*texture);
    std::vector<uint8_t> longer = data;
    // The eight extra bytes belong to no field. Reading object 2 stops before them, which gives
    // the difference between bytes read and bytes expected in the message checked below.
    longer.resize(data.size() + 8, 0xAB);
    writer.AddRawObject(1, TestTexture::kClassID, data);
    writer.AddRawObject(2, TestTexture::kClassID, longer);
    // The unknown class does not stop the file from opening. It only matters once this object is
    // read.
    writer.AddRawObject(3, 77, data); // no such class
    ASSERT_TRUE(Open(writer));

    Object* first = nullptr;
    // Starts as true so that the check for false below proves that ReadObject wrote the answer.
    bool layoutChanged = true;
    m_File->ReadObject(1, 100, kCreateObjectDefault, true, &layoutChanged, first);
    ASSERT_TRUE(first);
    EXPECT_EQ(static_cast<TestTexture*>(first)->m_Width, 64);
    EXPECT_EQ(static_cast<TestTexture*>(first)->m_Data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(first->IsPersistent());
    EXPECT_FALSE(layoutChanged);
    EXPECT_EQ(first->GetInstanceID(), 100);
    EXPECT_EQ(log.Count(), 0u);

    Object* second = nullptr;
    m_File->ReadObject(2, 102, kCreateObjectDefault, true, nullptr, second);
    // A size mismatch is reported but is not fatal: the object is still created and handed out.
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains(FormatString("Mismatched serialization in the builtin class 'TestTexture'. (Read %d bytes but expected %d bytes)",
                                          int(data.size()), int(longer.size()))));
    Object* none = nullptr;
    m_File->ReadObject(3, 104, kCreateObjectDefault, true, nullptr, none);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Contains("Could not produce class with ID 77"));

    m_File->MarkDestroyed(1);
    // No entry of the file has local ID 9. Marking it is allowed all the same and raises the
    // highest local ID from 3 to 9, so a destroyed ID still counts towards that maximum.
    m_File->MarkDestroyed(9);
    EXPECT_FALSE(m_File->IsAvailable(1));
    EXPECT_FALSE(m_File->IsAvailable(9));
    EXPECT_EQ(m_File->HighestLocalID(), 9);
    Object* unchanged = nullptr;
    m_File->ReadObject(1, 106, kCreateObjectDefault, true, nullptr, unchanged);
    EXPECT_EQ(unchanged, nullptr);
    std::vector<int32_t> ids;
    m_File->CollectLocalIDs(ids);
    // Of the entries 1, 2 and 3 only 2 is left: 1 was marked destroyed, and 3, whose class could
    // not be produced, is not listed either.
    EXPECT_EQ(ids, (std::vector<int32_t>{2}));
}

// An object whose stored data is shorter than its fields need reads zeros past its end
// and never reads its neighbour's bytes.
TEST_F(SerializedFileTest, TruncatedObjectDataStopsAtItsEntry)
{
    LogCapture log;
    TestTexture* texture = Make<TestTexture>();
    texture->m_Data = std::vector<uint8_t>(40, 7);
    SerializedFileWriter writer;
    std::vector<uint8_t> data = writer.WriteObjectData(*texture);
    // Width and image source alone take 8 bytes, so at most 2 of these 10 remain for the four-byte
    // count of m_Data. The array therefore comes back empty instead of with its 40 elements.
    data.resize(10);
    writer.AddRawObject(1, TestTexture::kClassID, data);
    // The neighbour is filled with a nonzero byte, so a read that ran on into it would find a
    // nonzero count and m_Data would not stay empty.
    writer.AddRawObject(2, TestTexture::kClassID, std::vector<uint8_t>(64, 0x55));
    ASSERT_TRUE(Open(writer));
    Object* object = nullptr;
    m_File->ReadObject(1, 100, kCreateObjectDefault, true, nullptr, object);
    ASSERT_TRUE(object);
    EXPECT_TRUE(static_cast<TestTexture*>(object)->m_Data.empty());
    EXPECT_TRUE(log.Contains("[Position out of bounds!"));
    EXPECT_TRUE(log.Contains("Mismatched serialization in the builtin class 'TestTexture'"));
}

TEST_F(SerializedFileTest, BuiltinResourcesGetHideFlags)
{
    SerializedFileWriter writer;
    TestTexture* texture = Make<TestTexture>();
    writer.AddObject(texture, 1);
    // With an object in the file this version string would be refused in a normal open. It passes
    // here because the file is opened as built-in data.
    writer.GetOptions().engineVersion = "not checked";
    ASSERT_TRUE(Open(writer, kTransferBuiltinResources));
    EXPECT_EQ(m_File->GetReadingOptions(), 0x1000100u);
    Object* object = nullptr;
    m_File->ReadObject(1, 100, kCreateObjectDefault, true, nullptr, object);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetHideFlags(), 0xF);
}

TEST_F(SerializedFileTest, MemoryBlocksServeTheSameFile)
{
    TestTexture* texture = Make<TestTexture>();
    texture->m_Data = std::vector<uint8_t>(250000, 3);
    // A single different byte deep inside the array shows whether the right block and offset are
    // used. Among equal bytes a wrong position would go unnoticed.
    texture->m_Data[150000] = 9;
    SerializedFileWriter writer;
    writer.AddObject(texture, 1);
    std::vector<uint8_t> bytes = writer.WriteToMemory();
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> pointers;
    // Cuts the file image into pieces of kMemoryBlockSize. The minimum shortens the last piece to
    // what is left when the size is no exact multiple.
    for (size_t s = 0; s < bytes.size(); s += kMemoryBlockSize)
        blocks.emplace_back(bytes.begin() + s, bytes.begin() + std::min(bytes.size(), s + kMemoryBlockSize));
    for (auto& b : blocks)
        pointers.push_back(b.data());
    // Declared after the blocks and therefore destroyed before them, so the memory behind the
    // pointers outlasts the reader.
    SerializedDataFile file;
    ASSERT_TRUE(file.InitializeMemoryBlocks(pointers.data(), bytes.size(), 0, 0));
    EXPECT_TRUE(file.IsMemoryBacked());
    Object* object = nullptr;
    file.ReadObject(1, 100, kCreateObjectDefault, true, nullptr, object);
    ASSERT_TRUE(object);
    EXPECT_EQ(static_cast<TestTexture*>(object)->m_Data.size(), 250000u);
    EXPECT_EQ(static_cast<TestTexture*>(object)->m_Data[150000], 9);
}

TEST_F(SerializedFileTest, ResourceImageArrays)
{
    LogCapture log;
    const std::string base = PathOf("level.assets");
    WriteBytes(base + ".res", {10, 20, 30, 40});
    WriteBytes(base + ".resS", {1});
    // The position in this array is the number a texture stores in m_ImageSource. The image
    // created with true keeps its path but has no data in memory, unlike the one at index 1.
    ResourceImage* images[3] = {nullptr, ORBEL_NEW(ResourceImage, kMemResource)(base + ".res", false),
                              ORBEL_NEW(ResourceImage, kMemResource)(base + ".resS", true)};
    EXPECT_EQ(images[1]->GetSize(), 4u);
    EXPECT_EQ(images[2]->GetData(), nullptr);
    EXPECT_EQ(images[2]->GetPath(), base + ".resS");

    TestTexture* fromImage = Make<TestTexture>();
    fromImage->m_ImageSource = 1;
    // Only the length of this array reaches the file. The zeros differ from the image content, so
    // finding 10, 20, 30, 40 later proves that the bytes came from the image.
    fromImage->m_Data = {0, 0, 0, 0};
    TestTexture* fromStreamed = Make<TestTexture>();
    fromStreamed->m_ImageSource = 2;
    fromStreamed->m_Data = {0};
    TestTexture* tooLong = Make<TestTexture>();
    tooLong->m_ImageSource = 1;
    // Five bytes are one more than the image at index 1 holds, so the request cannot be met.
    tooLong->m_Data = std::vector<uint8_t>(5);
    SerializedFileWriter writer;
    writer.AddObject(fromImage, 1);
    writer.AddObject(fromStreamed, 2);
    writer.AddObject(tooLong, 3);
    writer.WriteToFile(base);
    SerializedDataFile file;
    ASSERT_TRUE(file.InitializeRead(base, images, kFileCacheBlockSize, 2, 0));

    Object* object = nullptr;
    file.ReadObject(1, 100, kCreateObjectDefault, true, nullptr, object);
    EXPECT_EQ(static_cast<TestTexture*>(object)->m_Data, (std::vector<uint8_t>{10, 20, 30, 40}));
    EXPECT_EQ(log.Count(), 0u);
    // Both objects are still created, with an empty m_Data: 2 because its image has no data in
    // memory, 3 because it asks for too much. They get the instance IDs 104 and 106.
    for (int32_t id : {2, 3})
    {
        Object* failed = nullptr;
        file.ReadObject(id, 100 + 2 * id, kCreateObjectDefault, true, nullptr, failed);
        EXPECT_TRUE(static_cast<TestTexture*>(failed)->m_Data.empty());
    }
    EXPECT_TRUE(log.Contains("Resource image for '" + base + "' couldn't be loaded!"));

    // Streamed data keeps only where it lies: (size, offset) read into a record.
    std::vector<uint8_t> stored = {12, 0, 0, 0, 64, 0, 0, 0};
    MemoryCacheReader cache(stored);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, stored.size());
    // The images have to be set before one of them is made active, as the active one is chosen by
    // its index among them.
    transfer.GetReader().SetResourceImages(images);
    transfer.GetReader().SetActiveResourceImage(2);
    StreamedResource record;
    transfer.TransferStreamedResource(record);
    EXPECT_EQ(record.size, 12u);
    EXPECT_EQ(record.offset, 64u);
    EXPECT_EQ(record.path, base + ".resS");
    // The transfer uses up the active image, so a later array does not take its bytes from it by
    // accident. It has to be selected again for each use.
    EXPECT_EQ(transfer.GetReader().GetActiveResourceImage(), nullptr);
    transfer.GetReader().End();
}

TEST(NameConversions, Registry)
{
    RegisterBuiltinTypeNameConversions();
    // The whole list is compared, so the order of the alternatives matters as well as their names.
    EXPECT_EQ(GetTypeNameConversions("PPtr<FileTexture>"), (std::vector<std::string>{"PPtr<Texture2D>", "PPtr<Texture>"}));
    EXPECT_EQ(GetTypeNameConversions("Generic Mono").size(), 3u);
    // Registered as old name, then new name, but looked up by the new one: asking for
    // "orthographic" yields the older spellings to search for in stored data.
    RegisterFieldNameConversion("Camera", "is ortho graphic", "orthographic");
    ASSERT_TRUE(GetFieldNameConversions("Camera", "orthographic"));
    EXPECT_EQ(GetFieldNameConversions("Camera", "orthographic")->front(), "is ortho graphic");
    // Clearing removes the built-in conversions along with the added one. Afterwards an unknown
    // type yields an empty list, whereas an unknown field yields a null pointer, which callers
    // must check before use.
    ClearNameConversions();
    EXPECT_TRUE(GetTypeNameConversions("PPtr<FileTexture>").empty());
    EXPECT_EQ(GetFieldNameConversions("Camera", "orthographic"), nullptr);
}
