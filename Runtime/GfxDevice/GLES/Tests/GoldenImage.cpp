/*
 * Compares the back buffer with a stored PNG, or rewrites that PNG when ORBEL_UPDATE_GOLDEN_IMAGES
 * is set. MatchesGoldenImage captures the pixels first, then either writes them and succeeds, or
 * reads the golden image, checks its size and counts the pixels that differ. Both PNG helpers keep
 * rows bottom first in memory, so the two images can be compared index by index.
 */
#include "GoldenImage.h"

#include "GfxDevice/GfxDevice.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
std::string GoldenPath(const std::string& name)
{
    return std::string(ORBEL_GOLDEN_IMAGE_DIR) + "/" + name + ".png";
}

// Rows bottom first, as GL reads them; the file holds them top first.
bool WritePNG(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height)
{
    png_image image;
    // libpng's simplified interface expects a zeroed structure with its version set before the
    // first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // A negative row stride tells the library the rows in memory run bottom first.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), -width * 4, nullptr) != 0;
}

bool ReadPNG(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set between reading the header and sizing the buffer: PNG_IMAGE_SIZE depends on the format,
    // and the library converts whatever the file holds to four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    width = image.width;
    height = image.height;
    rgba.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, rgba.data(), -width * 4, nullptr) != 0;
    png_image_free(&image);
    return ok;
}
}

::testing::AssertionResult MatchesGoldenImage(const std::string& name, int width, int height, int tolerance)
{
    std::vector<uint8_t> pixels(width * height * 4);
    if (!GetGfxDevice().CaptureScreenshot(0, 0, width, height, pixels.data()))
        return ::testing::AssertionFailure() << "the back buffer could not be read";
    const std::string path = GoldenPath(name);
    // Only the variable's presence counts, so setting it to 0 also rewrites the images.
    if (std::getenv("ORBEL_UPDATE_GOLDEN_IMAGES"))
    {
        if (!WritePNG(path, pixels, width, height))
            return ::testing::AssertionFailure() << "could not write " << path;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    std::vector<uint8_t> golden;
    int goldenWidth = 0, goldenHeight = 0;
    if (!ReadPNG(path, golden, goldenWidth, goldenHeight))
        return ::testing::AssertionFailure() << "no golden image " << path;
    if (goldenWidth != width || goldenHeight != height)
        return ::testing::AssertionFailure() << path << " is " << goldenWidth << " x " << goldenHeight;
    int different = 0, worst = 0, worstX = 0, worstY = 0;
    for (int i = 0; i < width * height; ++i)
    {
        int largest = 0;
        for (int c = 0; c < 4; ++c)
            largest = std::max(largest, std::abs(int(pixels[i * 4 + c]) - int(golden[i * 4 + c])));
        // A pixel is judged by its worst channel and so counts once, however many channels are
        // off.
        if (largest > tolerance)
            ++different;
        if (largest > worst)
        {
            worst = largest;
            worstX = i % width;
            worstY = i / width;
        }
    }
    // Edge pixels may fall either way by a little; none may differ by more than the edge bound.
    const int edgeTolerance = 4 * tolerance;
    // For 64 x 64 = 4096 pixels, 40 differing ones pass (4000) and 41 fail (4100). With a
    // tolerance of 8, a single channel off by 33 fails the image on its own.
    if (different * 100 > width * height || worst > edgeTolerance)
    {
        // The image drawn, beside the golden one, for a look at what changed.
        const std::string actual = std::string(::testing::TempDir()) + name + ".actual.png";
        WritePNG(actual, pixels, width, height);
        return ::testing::AssertionFailure() << different << " pixels of " << name << " differ from the golden image by more than " << tolerance
                                             << " (worst by " << worst << " at " << worstX << ", " << worstY << ", at most " << edgeTolerance
                                             << " allowed); drawn: " << actual;
    }
    return ::testing::AssertionSuccess();
}
