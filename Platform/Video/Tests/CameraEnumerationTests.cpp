// The camera layer's Video4Linux side without a device: what a driver enumerates turned into the
// layer's records, the choices over them, the BGR conversion, and the device scan finding nothing.
#include "Video/CameraCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// A discrete size is a range whose smallest and largest sides are equal, with the steps left at
// their defaults. The code under test then reads discrete and stepwise entries through the same
// fields.
CameraFrameSizeEnumeration Discrete(int width, int height, std::vector<CameraFrameIntervalEnumeration> intervals)
{
    CameraFrameSizeEnumeration size;
    size.minWidth = size.maxWidth = width;
    size.minHeight = size.maxHeight = height;
    size.intervals = std::move(intervals);
    return size;
}

// One discrete interval of numerator/denominator seconds.
CameraFrameIntervalEnumeration Every(uint32_t numerator, uint32_t denominator)
{
    // Both ends of the range hold the same fraction of a second, so the interval becomes a single
    // rate: Every(1, 15) is one frame in 1/15 s, or 15 to 15 frames a second.
    return {numerator, denominator, numerator, denominator};
}

std::string SizesText(const CameraDeviceInfo& device)
{
    std::string text;
    for (const CameraFrameSize& size : device.sizes)
        text += std::to_string(size.width) + "x" + std::to_string(size.height) + " ";
    return text;
}

// Rates are printed in tenths and cut, not rounded, so 30000/1001 = 29.97 prints as 299 and 7.5 as
// 75. The space after the last range is part of the expected text.
std::string RatesText(const CameraDeviceInfo& device)
{
    std::string text;
    for (const CameraFrameRateRange& range : device.rates)
        text += std::to_string(int(range.minRate * 10)) + "-" + std::to_string(int(range.maxRate * 10)) + " ";
    return text;
}
} // namespace

// Sizes and rates keep the order in which they first appear, and repeats are dropped. In the first
// case the second 640x480 and its 1/30 add nothing, so the rates stay 30, 15, 10. Limits work on a
// range's ends: 1/60 s to 4 s is 60 down to 0.25 frames a second, and the low end is raised to 1,
// giving 10-600.
TEST(CameraEnumeration, DriverListsBecomeTheLayersRecords)
{
    CameraFrameSizeEnumeration stepwise;
    // Widths 320, 640, 960, 1280 and heights 240, 480, 720, 960 are on the steps, so 1280x720
    // counts as offered although the driver never names it.
    stepwise.minWidth = 320, stepwise.maxWidth = 1280, stepwise.stepWidth = 320;
    stepwise.minHeight = 240, stepwise.maxHeight = 960, stepwise.stepHeight = 240;
    // The shorter interval comes first and gives the higher rate, so the ends swap on the way to a
    // range of 1 to 60.
    stepwise.intervals = {{1, 60, 1, 1}}; // 1/60 s to 1 s a frame
    struct Case
    {
        const char* what;
        std::vector<CameraFrameSizeEnumeration> sizes;
        CameraFrameSize current;
        const char* sizesText; // sizes in order
        const char* ratesText; // tenths of frames a second
    } cases[] = {
        {"discrete sizes, each once, their intervals as single rates",
         {Discrete(640, 480, {Every(1, 30), Every(1, 15)}), Discrete(1280, 720, {Every(1, 10), Every(1, 30)}),
          Discrete(640, 480, {Every(1, 30)})},
         {0, 0}, "640x480 1280x720 ", "300-300 150-150 100-100 "},
        // 192, 480 and 1920 are off the steps or outside; 640x480 and 1280x720 are on them.
        {"a stepwise range: the presets on its steps, then its largest", {stepwise}, {0, 0}, "640x480 1280x720 1280x960 ", "10-600 "},
        {"fractions that are not whole rates", {Discrete(640, 480, {Every(1001, 30000), Every(2, 15)})}, {0, 0}, "640x480 ",
         "299-299 75-75 "},
        {"rates past 240 are cut, below 1 and empty fractions dropped",
         {Discrete(320, 240, {Every(1, 1000), Every(2, 1), Every(0, 30), Every(1, 0), {1, 60, 4, 1}})}, {0, 0}, "320x240 ",
         "2400-2400 10-600 "},
        {"sides past 8192 or empty are left out", {Discrete(9000, 480, {}), Discrete(0, 0, {}), Discrete(800, 600, {})}, {0, 0},
         "800x600 ", "10-300 "},
        {"no sizes: the driver's current one, rates 1 to 30", {}, {352, 288}, "352x288 ", "10-300 "},
        {"nothing at all: 640 x 480", {}, {0, 0}, "640x480 ", "10-300 "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CameraDeviceInfo device = CameraDeviceFromEnumeration("USB Camera", "/dev/video3", c.sizes, c.current);
        EXPECT_EQ(SizesText(device), c.sizesText);
        EXPECT_EQ(RatesText(device), c.ratesText);
        EXPECT_EQ(device.name, "USB Camera");
        EXPECT_EQ(device.devicePath, "/dev/video3");
        EXPECT_FALSE(device.frontFacing);
    }
    const std::string longName(300, 'n');
    // A name of 300 characters is cut to 255.
    EXPECT_EQ(CameraDeviceFromEnumeration(longName, "/dev/video0", {}, {640, 480}).name, std::string(255, 'n'));
}

// The preset is looked up by width alone and returned as a row of the preset table, while the rate
// is returned as an index into the device's own ranges. A width of 1600 is 320 from both 1280 and
// 1920, and the smaller is expected. A width of 100 gives 192x144, which the device does not list.
TEST(CameraEnumeration, PresetAndRateAreChosenOverAnEnumeratedDevice)
{
    const CameraDeviceInfo device = CameraDeviceFromEnumeration(
        "Cam", "/dev/video0",
        {Discrete(640, 480, {Every(1, 30), Every(1, 15)}), Discrete(1280, 720, {Every(1, 10)}),
         Discrete(1920, 1080, {{1, 60, 1, 2}})},
        {0, 0});
    // Ranges in order: 30, 15, 10, 2-60.
    struct Case
    {
        int width;
        float rate;
        int presetWidth, presetHeight;
        int range;
    } cases[] = {
        {700, 60, 640, 480, 3},   // 60 is inside 2-60 only
        {1000, 30, 1280, 720, 0}, // 30 is the first range and inside the last: the first
        {1600, 12, 1280, 720, 3}, // 12 is inside 2-60
        {5000, 1, 1920, 1080, 3}, // nearest 1 is the range starting at 2
        {100, 240, 192, 144, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        const int row = ChooseCameraPreset(c.width, device.sizes);
        // Checked before the cast below, where a negative row would turn into a huge index.
        ASSERT_GE(row, 0);
        EXPECT_EQ(GetCameraPresetTable()[size_t(row)].width, c.presetWidth);
        EXPECT_EQ(GetCameraPresetTable()[size_t(row)].height, c.presetHeight);
        // A rate outside the ranges goes to the nearest end: 240 is 180 from 60 but 210 from 30,
        // so range 3 is expected.
        EXPECT_EQ(ChooseCameraFrameRateRange(c.rate, device.rates), c.range);
    }
    // Without the last size, a rate of 12 lies between 10 and 15: 10 is nearer.
    const CameraDeviceInfo fixed = CameraDeviceFromEnumeration(
        "Cam", "/dev/video0", {Discrete(640, 480, {Every(1, 30), Every(1, 15)}), Discrete(1280, 720, {Every(1, 10)})}, {0, 0});
    EXPECT_EQ(ChooseCameraFrameRateRange(12, fixed.rates), 2);
    // 13 is 2 from 15 and 3 from 10, so the choice moves to index 1.
    EXPECT_EQ(ChooseCameraFrameRateRange(13, fixed.rates), 1);
}

// Three bytes a pixel become four, with 255 added as alpha and the blue, green, red order kept.
// Two pixels use 6 of a row's 8 bytes; a 99 in the result would mean that the padding was read as
// colour.
TEST(CameraEnumeration, BgrRowsBecomeOpaqueBgraWithTheStrideSkipped)
{
    // Two rows of two pixels, each row padded to 8 bytes.
    const uint8_t bgr[16] = {1, 2, 3, 4, 5, 6, 99, 99, 7, 8, 9, 10, 11, 12, 99, 99};
    CameraFrame frame;
    frame.pixels.assign(100, 0xee); // an older, larger frame's buffer
    CameraFrameFromBgr(bgr, 2, 2, 8, frame);
    EXPECT_EQ(frame.width, 2);
    EXPECT_EQ(frame.height, 2);
    const std::vector<uint8_t> expected = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
    // The whole vector is compared, so the buffer must also have shrunk from 100 bytes to 16.
    EXPECT_EQ(frame.pixels, expected);
}

TEST(CameraEnumeration, WithoutVideoDevicesTheListedCamerasAreUsedUnchanged)
{
    namespace fs = std::filesystem;
    // Nodes that are no devices: a file, a directory, a name that is not video<N>.
    const fs::path dir = fs::temp_directory_path() / ("orbel-cameras-" + std::to_string(getpid()));
    // This makes the parent folder as well, which the two files below need.
    fs::create_directories(dir / "video2");
    std::ofstream(dir / "video0") << "not a device";
    std::ofstream(dir / "video1x") << "";
    EXPECT_TRUE(FindVideo4LinuxCameras(dir.string().c_str()).empty());
    EXPECT_TRUE(FindVideo4LinuxCameras((dir / "missing").string().c_str()).empty());
    EXPECT_TRUE(FindVideo4LinuxCameras(nullptr).empty());
    fs::remove_all(dir);

    // With real cameras the listed ones would not be used, so the rest of the test has nothing to
    // check. The temporary folder is already removed by then.
    if (!FindVideo4LinuxCameras("/dev").empty())
        GTEST_SKIP() << "this machine has video devices";
    const char* saved = std::getenv("ORBEL_WEBCAMS");
    // Copied now, because the changes to the environment below may invalidate the pointer from
    // getenv.
    const std::string savedText = saved ? saved : "";
    unsetenv("ORBEL_WEBCAMS");
    // A null list makes the layer read its cameras from the environment again, so this call has to
    // follow a change of the variable.
    SetCameraDevices(nullptr);
    EXPECT_TRUE(GetCameraDevices().empty());
    // Semicolons part the cameras and colons the fields: name, facing, size, rates. The second
    // entry has only a name and is not front facing.
    setenv("ORBEL_WEBCAMS", "Front Cam:front:1280x720:2-30;Back", 1);
    SetCameraDevices(nullptr);
    const std::vector<CameraDeviceInfo> listed = GetCameraDevices();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "Front Cam");
    EXPECT_TRUE(listed[0].frontFacing);
    EXPECT_EQ(SizesText(listed[0]), "1280x720 ");
    EXPECT_EQ(RatesText(listed[0]), "20-300 ");
    EXPECT_TRUE(listed[0].devicePath.empty());
    EXPECT_EQ(listed[1].name, "Back");
    EXPECT_FALSE(listed[1].frontFacing);
    // A variable that was unset is removed again instead of being left empty, and the list is then
    // rebuilt for the tests that follow.
    if (saved)
        setenv("ORBEL_WEBCAMS", savedText.c_str(), 1);
    else
        unsetenv("ORBEL_WEBCAMS");
    SetCameraDevices(nullptr);
}
