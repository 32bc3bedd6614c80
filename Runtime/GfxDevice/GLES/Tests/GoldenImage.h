#pragma once

#include <gtest/gtest.h>

#include <string>

// Compares the back buffer (width x height from the lower left) with the golden image
// Golden/<name>.png beside these tests: every channel within the tolerance, except at most
// one pixel in a hundred (edges may fall either way), and those within four times it. The golden
// images are made by this renderer, so each scene's test also checks a few pixels computed
// without it (clear colours, lighting, fog, texels); to make them again after an intended
// change, run a device test executable with
// ORBEL_UPDATE_GOLDEN_IMAGES=1, for example
//   ORBEL_UPDATE_GOLDEN_IMAGES=1 build/debug/Runtime/GfxDevice/GfxDeviceGLES30Tests --gtest_filter='GoldenImage*'
// which writes the images instead of comparing them.
::testing::AssertionResult MatchesGoldenImage(const std::string& name, int width, int height, int tolerance = 8);
