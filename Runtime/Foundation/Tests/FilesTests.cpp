/*
 * Checks path strings, whole-file helpers, the File stream and folder operations, using a real
 * temporary folder where files are needed. The TempFolder fixture makes that folder the base
 * folder, so relative paths in a test land inside it, and TearDown clears the base, deletes the
 * folder and resets the retry sleep. The base folder and the sleep function outlive a single test,
 * so a test that changes one must have it put back.
 */
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/File.h"
#include "Foundation/Files/PathUtilities.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(PathUtilities, JoinExtensionAndComponents)
{
    struct { const char* a; const char* b; const char* joined; } joins[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"}, {"a", "", "a"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}};
    for (const auto& j : joins)
        EXPECT_EQ(j.joined, JoinPath(j.a, j.b)) << j.a << " + " << j.b;

    // Only a dot after the last slash starts an extension, so dir.v2/file has none; of two dots
    // the last one counts.
    struct { const char* path; const char* ext; const char* stripped; } exts[] = {
        {"dir.v2/file", "", "dir.v2/file"}, {"file.tar.gz", "gz", "file.tar"}, {"a/b.txt", "txt", "a/b"}, {"noext", "", "noext"}};
    for (const auto& e : exts)
    {
        EXPECT_EQ(e.ext, GetPathExtension(e.path)) << e.path;
        EXPECT_EQ(e.stripped, StripPathExtension(e.path)) << e.path;
    }
    EXPECT_EQ("a.b", AppendPathExtension("a", "b"));
    EXPECT_EQ("a", AppendPathExtension("a", ""));

    EXPECT_EQ("a/b", PathParent("a/b/c"));
    EXPECT_EQ("", PathParent("c"));
    EXPECT_EQ("c", PathLastComponent("a/b/c"));
    EXPECT_EQ("c", PathLastComponent("c"));
    const char buffer[] = "x/y/zz";
    // This overload returns a pointer into the caller's buffer: zz starts at index 4 of x/y/zz.
    EXPECT_EQ(buffer + 4, PathLastComponent(buffer, 6));

    // Empty pieces from leading, doubled and trailing slashes are dropped.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), SplitString("/a//b/c/", 8, '/'));
    EXPECT_TRUE(SplitString("", 0, '/').empty());
}

TEST(PathUtilities, PathInFolderMatchesAtBoundaryIgnoringCase)
{
    // AssetsX/Foo begins with Assets, but the next character isn't a slash, so it is outside. A
    // folder counts as inside itself, and an empty folder name takes in anything.
    struct { const char* path; const char* folder; bool in; } cases[] = {
        {"Assets/Foo", "assets", true}, {"Assets", "ASSETS", true}, {"AssetsX/Foo", "Assets", false},
        {"Assets/Foo", "Assets/", true}, {"anything", "", true}, {"As", "Assets", false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.in, IsPathInFolder(c.path, c.folder)) << c.path << " in " << c.folder;
}

TEST(PathUtilities, RelativePathsResolveAgainstBaseFolder)
{
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_TRUE(IsAbsolutePath("/x"));
    SetBaseFolder("/data");
    EXPECT_EQ("/data/level0", MakeAbsolutePath("level0"));
    EXPECT_EQ("/abs", MakeAbsolutePath("/abs"));
    // Cleared again because the base folder outlives the test; without one a relative path comes
    // back unchanged.
    ClearBaseFolder();
    EXPECT_EQ("level0", MakeAbsolutePath("level0"));
}

namespace
{
struct TempFolder : ::testing::Test
{
    std::string root;
    void SetUp() override
    {
        root = MakeTemporaryFolder("orbel-files-");
        ASSERT_FALSE(root.empty());
        SetBaseFolder(root);
    }
    void TearDown() override
    {
        ClearBaseFolder();
        RemovePathRecursively(root);
        File::SetRetrySleepFunction(nullptr);
    }
    void Write(const std::string& relative, const std::string& text)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its failure
        // recorded.
        ASSERT_TRUE(WriteWholeFile(text.data(), text.size(), relative));
    }
};

// Global because the sleep hook is a plain function with nowhere else to keep its calls. Recording
// instead of waiting keeps the retry test quick.
std::vector<double> s_Sleeps;
void RecordSleep(double seconds) { s_Sleeps.push_back(seconds); }
} // namespace

TEST_F(TempFolder, WholeFileHelpersRoundTrip)
{
    Write("a.txt", "hello world");
    EXPECT_TRUE(FileExistsAtPath("a.txt"));
    EXPECT_TRUE(FileExistsAtPath(root + "/a.txt"));
    EXPECT_EQ(11u, FileSizeAtPath("a.txt"));
    EXPECT_EQ(0u, FileSizeAtPath("missing"));

    std::string text;
    EXPECT_TRUE(ReadWholeFile("a.txt", text));
    EXPECT_EQ("hello world", text);
    char head[5];
    EXPECT_TRUE(ReadFileBytes("a.txt", head, 5));
    EXPECT_EQ("hello", std::string(head, 5));
    char tooMany[20];
    // The file has 11 bytes; a short read counts as a failure.
    EXPECT_FALSE(ReadFileBytes("a.txt", tooMany, 20));
    text = "stale";
    LogCapture capture;
    // On failure the old text is cleared and one log entry is written, unlike ReadRegularFile in
    // the next test, which stays silent.
    EXPECT_FALSE(ReadWholeFile("missing", text));
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_TRUE(text.empty());
}

TEST_F(TempFolder, RegularFileReadRefusesFoldersAndPipesWithoutWaiting)
{
    Write("a.txt", "hello world");
    ASSERT_TRUE(CreateDirectoryRecursive(root + "/folder"));
    // Nothing ever writes to the pipe: a read that opened it for real would never return.
    ASSERT_EQ(0, mkfifo((root + "/pipe").c_str(), 0600));
    LogCapture capture;
    std::string text = "stale";
    EXPECT_TRUE(ReadRegularFile("a.txt", text));
    EXPECT_EQ("hello world", text);
    // /dev/zero can be opened but never ends, so reading it to the end wouldn't return.
    for (const char* other : {"folder", "pipe", "missing", "/dev/zero"})
    {
        text = "stale";
        EXPECT_FALSE(ReadRegularFile(other, text)) << other;
        EXPECT_TRUE(text.empty()) << other;
    }
    EXPECT_TRUE(LogCapture::s_Entries.empty());
}

TEST_F(TempFolder, PositionTracksReadsWritesAndAppend)
{
    Write("f.bin", "0123456789");
    File f;
    ASSERT_TRUE(f.Open("f.bin", kAppendPermission));
    EXPECT_EQ(10, f.GetPosition());
    EXPECT_TRUE(f.Write("ab", 2));
    EXPECT_EQ(12, f.GetPosition());
    f.Close();
    EXPECT_EQ("", f.GetPath());

    ASSERT_TRUE(f.Open("f.bin", kReadPermission));
    EXPECT_EQ("f.bin", f.GetPath());
    char buf[8];
    // ReadAt moves the position to the end of what it read: 10 + 2 = 12 here, and 2 + 3 = 5
    // further down.
    EXPECT_EQ(2u, f.ReadAt(10, buf, 8)); // a read at the end returns what was there
    EXPECT_EQ("ab", std::string(buf, 2));
    EXPECT_EQ(12, f.GetPosition());
    EXPECT_EQ(0u, f.Read(buf, 8));
    EXPECT_EQ(3u, f.ReadAt(2, buf, 3));
    EXPECT_EQ("234", std::string(buf, 3));
    EXPECT_EQ(5, f.GetPosition());
    EXPECT_EQ(2u, f.Read(buf, 2)); // a plain read goes on from there
    EXPECT_EQ("56", std::string(buf, 2));
    EXPECT_EQ(7, f.GetPosition());
    EXPECT_FALSE(f.Write("x", 1)); // read-only stream
    f.Close();

    ASSERT_TRUE(f.Open("f.bin", kReadWritePermission));
    // Read-write mode keeps the contents: only bytes 4 and 5 are replaced and the length stays 12.
    EXPECT_TRUE(f.WriteAt(4, "XY", 2));
    EXPECT_EQ(6, f.GetPosition());
    f.Close();
    std::string text;
    ReadWholeFile("f.bin", text);
    EXPECT_EQ("0123XY6789ab", text);
}

TEST_F(TempFolder, OpenRetriesFiveTimesAndClosedFileRefusesIo)
{
    LogCapture capture;
    File::SetRetrySleepFunction(RecordSleep);
    s_Sleeps.clear();
    File f;
    EXPECT_FALSE(f.Open("missing", kReadPermission, kFileOpenRetry | kFileOpenQuiet));
    // Five attempts have four pauses between them.
    EXPECT_EQ((std::vector<double>{0.2, 0.2, 0.2, 0.2}), s_Sleeps);
    s_Sleeps.clear();
    EXPECT_FALSE(f.Open("missing", 7, kFileOpenQuiet)); // no such mode
    EXPECT_TRUE(s_Sleeps.empty());
    EXPECT_TRUE(LogCapture::s_Entries.empty()); // quiet

    EXPECT_FALSE(f.Open("missing", kReadPermission));
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_EQ("Failed to open file at path: missing", LogCapture::s_Entries[0].message);
    EXPECT_EQ(kLogTypeError, LogCapture::s_Entries[0].logType);

    char buf[4];
    EXPECT_EQ(0u, f.Read(buf, 4));
    EXPECT_EQ(0u, f.ReadAt(0, buf, 4));
    EXPECT_FALSE(f.Write(buf, 4));
    EXPECT_FALSE(f.WriteAt(0, buf, 4));
    // Closing a file that isn't open succeeds and logs nothing: the 5 entries are one open, two
    // reads and two writes.
    EXPECT_TRUE(f.Close());
    ASSERT_EQ(5u, LogCapture::s_Entries.size());
    EXPECT_EQ("Reading failed because the file was not opened", LogCapture::s_Entries[1].message);
    EXPECT_EQ("Reading failed because the file was not opened", LogCapture::s_Entries[2].message);
    EXPECT_EQ("Writing failed because the file was not opened", LogCapture::s_Entries[3].message);
    EXPECT_EQ("Writing failed because the file was not opened", LogCapture::s_Entries[4].message);
}

TEST_F(TempFolder, ListingSkipsIgnoredNames)
{
    // CVS, .svn, backup~ and x.TMP are left out of the listing; a file called just tmp has no
    // extension and stays.
    for (const char* name : {"keep.txt", "CVS", ".svn", "backup~", "x.TMP", "tmp", "z"})
        Write(name, "x");
    ASSERT_TRUE(CreateDirectoryAtPath("sub"));
    std::set<std::string> entries;
    EXPECT_TRUE(ListDirectoryEntries("", entries));
    EXPECT_EQ((std::set<std::string>{"keep.txt", "sub", "tmp", "z"}), entries);
    entries.clear();
    // Entries carry the folder as it was passed in: bare names for an empty path, full paths for
    // root.
    EXPECT_TRUE(ListDirectoryEntries(root, entries));
    EXPECT_EQ(1u, entries.count(root + "/keep.txt"));
    EXPECT_FALSE(ListDirectoryEntries("nowhere", entries));
}

TEST_F(TempFolder, CreateRecursiveRenameAndRemove)
{
    EXPECT_TRUE(CreateDirectoryRecursive(root + "/x/y/z"));
    EXPECT_TRUE(DirectoryExistsAtPath("x/y/z"));
    EXPECT_TRUE(CreateDirectoryRecursive("x/y/z")); // exists already
    EXPECT_TRUE(CreateDirectoryRecursive("top"));
    EXPECT_TRUE(DirectoryExistsAtPath("top"));

    Write("x/file", "data");
    // A file in the way of a folder is an error, whether it sits at the folder's own path or at
    // one of its parents.
    EXPECT_FALSE(CreateDirectoryAtPath("x/file"));
    EXPECT_FALSE(CreateDirectoryRecursive("x/file/deeper"));

    // Points out of the tree that is about to be removed, so following it would delete top as
    // well.
    ASSERT_EQ(0, symlink((root + "/top").c_str(), (root + "/x/y/link").c_str()));
    EXPECT_TRUE(RenamePath(root + "/x/file", root + "/x/y/z/moved"));
    EXPECT_TRUE(FileExistsAtPath("x/y/z/moved"));
    EXPECT_TRUE(RemovePathRecursively("x"));
    EXPECT_FALSE(DirectoryExistsAtPath("x"));
    EXPECT_TRUE(DirectoryExistsAtPath("top")); // the link was removed, not followed
    EXPECT_FALSE(RemovePathRecursively("x"));
}

TEST_F(TempFolder, FileInUseWhileAnotherHolderLocksIt)
{
    CreateDirectoryAtPath("d");
    Write("d/f", "x");
    EXPECT_FALSE(IsFileOrDirectoryInUse("d"));
    const int fd = open((root + "/d/f").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // flock ties the lock to this open of the file, so a second open in the same process finds it
    // held by someone else; close releases it.
    ASSERT_EQ(0, flock(fd, LOCK_EX));
    EXPECT_TRUE(IsFileOrDirectoryInUse("d/f"));
    // A folder is in use as soon as a file inside it is.
    EXPECT_TRUE(IsFileOrDirectoryInUse("d"));
    close(fd);
    EXPECT_FALSE(IsFileOrDirectoryInUse("d/f"));
    EXPECT_FALSE(IsFileOrDirectoryInUse("missing"));
}
