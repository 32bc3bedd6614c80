/*
 * Covers the lifetime of files known to the persistent manager: data files opened on demand,
 * streams registered under a name of their own, and streams held in memory. Each test writes a
 * file with a single texture under local ID 1, removes the texture, and loads it back through its
 * path, so a result can only come from the file. Console output and the serialization log are
 * captured separately, since unloading reports to the first and faults go to the second.
 */
#include "SerializationTestClasses.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/LogCapture.h"

#include <cstdarg>
#include <cstdio>

namespace
{
std::string gConsole;
int CaptureConsole(int, const char* format, va_list arguments)
{
    // vsnprintf cuts longer messages at 511 characters and still terminates them.
    char buffer[512];
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    gConsole += buffer;
    return 0;
}

class RegisteredFilesTest : public SerializationTest
{
protected:
    PersistentManager& PM() { return GetPersistentManager(); }
    // A file holding one texture (local ID 1) of the given width; only the file stays.
    void WriteTexture(const std::string& path, int width)
    {
        TestTexture* texture = Make<TestTexture>();
        texture->m_Width = width;
        SerializedFileWriter writer;
        writer.AddObject(texture, 1);
        ASSERT_TRUE(writer.WriteToFile(path));
        DeleteObjectNow(texture);
    }
    // Asking for the ID opens nothing; Resolve opens the file if necessary and gives null when the
    // object cannot be read.
    TestTexture* Load(const std::string& path) { return PPtr<TestTexture>(PM().InstanceIDFromPathAndLocalID(path, 1)).Resolve(); }
};

TEST_F(RegisteredFilesTest, UnusedDataFilesCloseAndReopenWhileOutsideFilesStay)
{
    LogCapture log;
    SetConsoleHook(&CaptureConsole);
    gConsole.clear();
    WriteTexture(PathOf("data.assets"), 1);
    WriteTexture(PathOf("outside.bin"), 2);
    // Noted before the file is first opened, to compare with the ID after closing and reopening.
    const int dataID = PM().InstanceIDFromPathAndLocalID(PathOf("data.assets"), 1);
    ASSERT_TRUE(Load(PathOf("data.assets")));
    // The first argument is the name under which the objects are addressed, the second the file on
    // disk. Load therefore uses "bundle/outside" from here on.
    ASSERT_TRUE(PM().LoadExternalStream("bundle/outside", PathOf("outside.bin")));
    EXPECT_TRUE(PM().IsStreamRegisteredExternally("bundle/outside"));
    ASSERT_EQ(Load("bundle/outside")->m_Width, 2);

    PM().UnloadUnusedFiles();
    // Data file and outside file were both open: one is closed, and the registered one is the one
    // still loaded.
    EXPECT_EQ(gConsole, "Unloading 1 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized files: 0)\n");
    EXPECT_FALSE(PM().IsFileLoaded(PathOf("data.assets")));
    EXPECT_TRUE(PM().IsFileLoaded("bundle/outside"));
    // The closed file opens again on the next read, under the same identity.
    EXPECT_EQ(PM().InstanceIDFromPathAndLocalID(PathOf("data.assets"), 1), dataID);
    // This query opens the closed file again, as the next check confirms.
    EXPECT_TRUE(PM().IsObjectObtainable(dataID));
    EXPECT_TRUE(PM().IsFileLoaded(PathOf("data.assets")));

    // An explicit close also ends the registration, unlike UnloadUnusedFiles. The path keeps its
    // table entry, so ForgetSerializedFile still finds it below.
    PM().CloseFileOfPath("bundle/outside");
    EXPECT_FALSE(PM().IsStreamRegisteredExternally("bundle/outside"));
    EXPECT_FALSE(PM().IsFileLoaded("bundle/outside"));
    // A path never registered: nothing happens, no index is made.
    PM().CloseFileOfPath("never/seen");
    EXPECT_EQ(PM().PathToFileIndex("never/seen", false), -1);
    EXPECT_FALSE(PM().ForgetSerializedFile("never/seen"));
    EXPECT_TRUE(PM().ForgetSerializedFile("bundle/outside"));
    SetConsoleHook(nullptr);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(RegisteredFilesTest, RegisteringAgainReplacesTheOpenFile)
{
    LogCapture log;
    WriteTexture(PathOf("first.bin"), 10);
    WriteTexture(PathOf("second.bin"), 20);
    ASSERT_TRUE(PM().LoadExternalStream("stream", PathOf("first.bin")));
    // The old file is closed before the new one takes the slot (the leak check sees it).
    ASSERT_TRUE(PM().LoadExternalStream("stream", PathOf("second.bin")));
    EXPECT_TRUE(log.Contains("Tryng to load a stream which is already loaded."));
    // Width 20 instead of 10 shows that the name now leads to the second file.
    EXPECT_EQ(Load("stream")->m_Width, 20);
    // At an offset, an occupied slot is refused without a message; a missing file fails too.
    EXPECT_FALSE(PM().LoadExternalStreamAtOffset("stream", PathOf("first.bin"), 0x100, 0));
    EXPECT_FALSE(PM().LoadExternalStream("other", PathOf("missing.bin")));
    EXPECT_FALSE(PM().IsFileLoaded("other"));
    // The one message is from the replacement; both refused calls added none.
    EXPECT_EQ(log.Count(), 1u);
}

TEST_F(RegisteredFilesTest, MemoryStreamIsKeptAndItsObjectsRead)
{
    TestTexture* texture = Make<TestTexture>();
    texture->m_Width = 7;
    SerializedFileWriter writer;
    writer.AddObject(texture, 1);
    std::vector<uint8_t> bytes = writer.WriteToMemory();
    DeleteObjectNow(texture);
    // Pads the data with zeros to one whole block, which assumes that it fits in a single block.
    // The pointer is taken only afterwards, because resizing may move the buffer.
    bytes.resize(kMemoryBlockSize);
    uint8_t* blocks[] = {bytes.data()};
    ASSERT_TRUE(PM().LoadStreamFromMemoryBlocks("web/stream", blocks, 0, bytes.size()));
    {
        LogCapture quiet;
        // The stream survives the cleanup as a registered file does, and its texture can still be
        // loaded afterwards.
        PM().UnloadUnusedFiles();
    }
    EXPECT_TRUE(PM().IsFileLoaded("web/stream"));
    TestTexture* loaded = Load("web/stream");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_Width, 7);
    std::set<int> ids;
    PM().CollectLoadedInstanceIDsOfFile("web/stream", ids);
    EXPECT_EQ(ids, std::set<int>{loaded->GetInstanceID()});
}

TEST_F(RegisteredFilesTest, ReloadFromDiskReadsTheObjectAgainInPlace)
{
    LogCapture log;
    WriteTexture(PathOf("tex.assets"), 33);
    TestTexture* texture = Load(PathOf("tex.assets"));
    ASSERT_TRUE(texture);
    // Changes the live object only; the file still says 33, so getting 33 back proves that it was
    // read again.
    texture->m_Width = 1;
    // Drops the wake-up of the first load. The reload must add exactly one, on the same object.
    gAwakeLog.clear();
    EXPECT_TRUE(PM().ReloadFromDisk(*texture));
    EXPECT_EQ(texture->m_Width, 33);
    EXPECT_EQ(gAwakeLog, (std::vector<std::pair<int, int>>{{texture->GetInstanceID(), int(kDidLoadFromMainThread)}}));

    TestTexture* runtime = Make<TestTexture>();
    // A run-time object has no file behind it, so the call returns false and logs a message.
    EXPECT_FALSE(PM().ReloadFromDisk(*runtime));
    EXPECT_TRUE(log.Contains("Trying to reload asset from disk that is not stored on disk"));
}
} // namespace
