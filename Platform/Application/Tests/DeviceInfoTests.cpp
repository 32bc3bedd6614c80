/*
 * Checks device queries that rest on state outside the test: a file, an environment variable,
 * process-wide version flags and a counter. The tests remove or reset what they set, or measure
 * from the earlier value, so that they can share one process.
 */
#include "Application/DeviceInfo.h"
#include "Foundation/Utilities/SystemVersionFlags.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
TEST(DeviceInfoTest, InstallationIdentifierIsMadeOnceAndKept)
{
    // The process id keeps simultaneous runs apart; the folder is still removed first because ids
    // are reused. The first call therefore has to create it.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("install-id-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string first = ReadOrMakeInstallationIdentifier(folder.string());
    ASSERT_EQ(first.size(), 36u);
    // Index 14 opens the third group of the 8-4-4-4-12 form, where a UUID carries its version.
    EXPECT_EQ(first[14], '4') << "a random identifier";
    EXPECT_EQ(ReadOrMakeInstallationIdentifier(folder.string()), first);

    // A damaged file is replaced by a new identifier.
    for (const char* damaged : {"", "not an identifier", "0123456789ABCDEF0123456789ABCDEF0123"})
    {
        // The third damaged text has the right length, 36, but no dashes, so a length check alone
        // would not catch it. The temporary stream closes at the end of the statement, so the text
        // is written before the next read.
        std::ofstream(folder / "InstallationIdentifier") << damaged;
        const std::string made = ReadOrMakeInstallationIdentifier(folder.string());
        EXPECT_EQ(made.size(), 36u) << damaged;
        EXPECT_NE(made, first) << damaged;
        // Reading the same value again shows that the replacement was saved, not just returned.
        EXPECT_EQ(ReadOrMakeInstallationIdentifier(folder.string()), made) << damaged;
    }
    // An unwritable place still answers an identifier for the run.
    EXPECT_EQ(ReadOrMakeInstallationIdentifier("/proc/no-such-folder").size(), 36u);
    std::filesystem::remove_all(folder);

    EXPECT_EQ(GetDeviceUniqueIdentifier(), GetVendorIdentifier());
    EXPECT_EQ(GetAdvertisingIdentifier(), "");
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());
}

TEST(DeviceInfoTest, SystemVersionRanges)
{
    // The minimum is inside the range and the maximum outside: 6.0 passes and 7.0 does not.
    const struct
    {
        const char *version, *minimum, *maximum;
        bool inside;
    } cases[] = {
        {"6.1.0", "6.0", "7.0", true},   {"6.0", "6.0", "7.0", true},  {"7.0", "6.0", "7.0", false},
        {"5.9", "6.0", "7.0", false},    {"6.10", "6.9", "6.11", true}, {"6.1.0-13-amd64", "6", "6.2", true},
        // Text that is not a number counts as 0.
        {"6.1", "abc", "7", true},       {"6.1", "6", "xyz", false},    {"6.1", nullptr, "7", true},
    };
    // A null minimum sets no lower bound, and the message must not stream a null pointer.
    for (const auto& c : cases)
        EXPECT_EQ(IsSystemVersionInRange(c.version, c.minimum, c.maximum), c.inside)
            << c.version << " " << (c.minimum ? c.minimum : "null") << " " << c.maximum;
}

TEST(DeviceInfoTest, VibrationIsCounted)
{
    // The counter is shared by the whole process, so only the difference is tested.
    const int before = GetVibrationCount();
    Vibrate();
    Vibrate();
    EXPECT_EQ(GetVibrationCount(), before + 2);
}
} // namespace

TEST(DeviceInfoTest, SystemVersionFlagsFollowTheStatedPhoneVersion)
{
    unsetenv("ORBEL_PHONE_SYSTEM_VERSION");
    EXPECT_EQ(GetPhoneSystemVersion(), "8.0") << "not the kernel release";
    setenv("ORBEL_PHONE_SYSTEM_VERSION", "7.1", 1);
    EXPECT_EQ(GetPhoneSystemVersion(), "7.1");
    unsetenv("ORBEL_PHONE_SYSTEM_VERSION");
    // Parts compare as numbers: "4.10" is at least 4.3, while "4.2.1" is not.
    const struct
    {
        const char* version;
        bool at42, at43, at5, at6, at7, at8;
    } cases[] = {{"8.0", true, true, true, true, true, true},    {"8.1", true, true, true, true, true, true},
                 {"10.0", true, true, true, true, true, true},   {"7.1", true, true, true, true, true, false},
                 {"4.2.1", true, false, false, false, false, false}, {"4.10", true, true, false, false, false, false},
                 {"3.2", false, false, false, false, false, false}};
    for (const auto& c : cases)
    {
        SetSystemVersionFlags(c.version);
        EXPECT_EQ(SystemVersionAtLeast4_2, c.at42) << c.version;
        EXPECT_EQ(SystemVersionAtLeast4_3, c.at43) << c.version;
        EXPECT_EQ(SystemVersionAtLeast5_0, c.at5) << c.version;
        EXPECT_EQ(SystemVersionAtLeast6_0, c.at6) << c.version;
        EXPECT_EQ(SystemVersionAtLeast7_0, c.at7) << c.version;
        EXPECT_EQ(SystemVersionAtLeast8_0, c.at8) << c.version;
    }
    // The flags are global, so they are set back to the lowest version for later tests.
    SetSystemVersionFlags("0");
}
