#include "TestSupport/ChildProcessLock.h"
#include "Foundation/Files/PathLock.h"
#include "Foundation/Utilities/UUID.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace
{
TEST(PathLock, LocksHeldByAnotherProcessAreSeenAndNothingStaysLocked)
{
    const std::string folder = MakeTemporaryFolder("pathlock");
    std::filesystem::create_directories(folder + "/entry/deeper");
    const std::string lockFile = folder + "/entry/deeper/__lock";
    std::ofstream(lockFile) << "";
    std::ofstream(folder + "/plain") << "x";
    EXPECT_FALSE(IsPathLocked(folder));
    EXPECT_FALSE(IsPathLocked(lockFile));
    // Asking releases what it took: asking again still sees the file free.
    EXPECT_FALSE(IsPathLocked(lockFile));

    ChildProcessLock child(lockFile);
    ASSERT_TRUE(child.IsHeld());
    EXPECT_TRUE(IsPathLocked(lockFile));
    EXPECT_TRUE(IsPathLocked(folder + "/entry"));
    EXPECT_TRUE(IsPathLocked(folder));
    EXPECT_FALSE(IsPathLocked(folder + "/plain"));
    child.Release();
    EXPECT_FALSE(IsPathLocked(folder));

    // A reader's shared lock marks the file in use until it is released.
    const int shared = LockPathShared(folder + "/plain");
    ASSERT_GE(shared, 0);
    EXPECT_TRUE(IsPathLocked(folder + "/plain"));
    EXPECT_TRUE(IsPathLocked(folder));
    UnlockPath(shared);
    EXPECT_FALSE(IsPathLocked(folder));
    EXPECT_EQ(LockPathShared(folder + "/missing"), -1);

    // A file that cannot be opened counts as in use; a path that is neither file nor folder not.
    chmod((folder + "/plain").c_str(), 0);
    if (geteuid() != 0)
    {
        EXPECT_TRUE(IsPathLocked(folder + "/plain"));
    }
    EXPECT_FALSE(IsPathLocked(folder + "/missing"));
    EXPECT_FALSE(IsPathLocked("/dev/null"));
    std::filesystem::remove_all(folder);
}

TEST(UUID, HexTextWritesEachLittleEndianWordFromItsLowestBits)
{
    const uint8_t bytes[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x00, 0x00, 0x00, 0x80, 0xff, 0x0f, 0xf0, 0x12};
    // Word 0 is 0x67452301: nibbles from the lowest, 1 0 3 2 5 4 7 6.
    EXPECT_EQ(UUIDToHexString(bytes), "10325476" "98badcfe" "00000008" "fff00f21");
    uint8_t a[16], b[16];
    GenerateUUIDBytes(a);
    GenerateUUIDBytes(b);
    EXPECT_NE(UUIDToHexString(a), UUIDToHexString(b));
    EXPECT_EQ(a[6] >> 4, 4);     // version 4
    EXPECT_EQ(a[8] & 0xC0, 0x80); // the variant bits
}
} // namespace
