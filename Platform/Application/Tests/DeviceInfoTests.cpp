#include "Application/DeviceInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
TEST(DeviceInfoTest, InstallationIdentifierIsMadeOnceAndKept)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("install-id-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string first = ReadOrMakeInstallationIdentifier(folder.string());
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(first[14], '4') << "a random identifier";
    EXPECT_EQ(ReadOrMakeInstallationIdentifier(folder.string()), first);

    // A damaged file is replaced by a new identifier.
    for (const char* damaged : {"", "not an identifier", "0123456789ABCDEF0123456789ABCDEF0123"})
    {
        std::ofstream(folder / "InstallationIdentifier") << damaged;
        const std::string made = ReadOrMakeInstallationIdentifier(folder.string());
        EXPECT_EQ(made.size(), 36u) << damaged;
        EXPECT_NE(made, first) << damaged;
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
    for (const auto& c : cases)
        EXPECT_EQ(IsSystemVersionInRange(c.version, c.minimum, c.maximum), c.inside)
            << c.version << " " << (c.minimum ? c.minimum : "null") << " " << c.maximum;
}

TEST(DeviceInfoTest, VibrationIsCounted)
{
    const int before = GetVibrationCount();
    Vibrate();
    Vibrate();
    EXPECT_EQ(GetVibrationCount(), before + 2);
}
} // namespace
