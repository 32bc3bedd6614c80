/*
 * Checks the choice of launch image, the single activity indicator and the reading of the bundle's
 * Info.json. The JSON is parsed into a platform value, the declared orientations are read from it,
 * and together with the device facts and the held orientation they decide the image name. Bundle
 * info, splash screen and indicator are process-wide, so the tests clear them when done.
 */
#include "GameView/SplashScreen.h"

#include "Application/PlatformValueJSON.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
DeclaredOrientations Declared(const char* json)
{
    PlatformValueRef info;
    std::string error;
    // EXPECT and not ASSERT, since the fatal form can't be used in a function that returns a
    // value.
    EXPECT_TRUE(ParsePlatformValueJSON(json, info, error)) << error;
    return ReadDeclaredOrientations(info);
}

TEST(SplashScreenTest, LaunchImageNames)
{
    const char* all = R"({"UIDeclaredOrientations": ["UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown",
                         "UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"]})";
    const char* portraitOnly = R"({"UIDeclaredOrientations": ["UIInterfaceOrientationPortrait"]})";
    // The name is put together in a fixed order: "-700" on system 7, "-568h" for the 568-point
    // phone, the orientation for a pad, "@2x" at scale 2, "~ipad". A phone held in landscape gets
    // no orientation part.
    const struct
    {
        LaunchScreenFacts facts;
        const char* declared;
        int orientation;
        const char* name;
    } cases[] = {
        // A 568-point phone at scale 2 on system 7.
        {{false, true, 568, 2}, all, 1, "LaunchImage-700-568h@2x"},
        // A retina pad on system 6 held in landscape, everything declared.
        {{true, false, 1024, 2}, all, 3, "LaunchImage-Landscape@2x~ipad"},
        // A pad declaring only portrait, held in landscape.
        {{true, false, 1024, 1}, portraitOnly, 4, "LaunchImage-Portrait~ipad"},
        {{true, true, 1024, 2}, portraitOnly, 4, "LaunchImage-700-Portrait@2x~ipad"},
        {{false, false, 480, 1}, all, 3, "LaunchImage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaunchImageName(c.facts, Declared(c.declared), c.orientation), c.name) << c.name;
    // Each declared orientation sets the bit 1 << its value, so portrait alone is 2. A value that
    // is not a list counts as nothing declared.
    EXPECT_EQ(DeclaredOrientationMask(Declared(all)), 2 | 4 | 8 | 16);
    EXPECT_EQ(DeclaredOrientationMask(Declared(portraitOnly)), 2);
    EXPECT_EQ(DeclaredOrientationMask(Declared(R"({"UIDeclaredOrientations": 3})")), 0);
}

TEST(SplashScreenTest, OneActivityIndicatorAtMost)
{
    HideActivityIndicator();
    // A negative style means no indicator at all.
    ShowActivityIndicator(-1);
    EXPECT_FALSE(IsActivityIndicatorShown());
    ShowActivityIndicator(2);
    ShowActivityIndicator(0);
    EXPECT_TRUE(IsActivityIndicatorShown());
    EXPECT_EQ(GetActivityIndicatorStyleShown(), 2) << "the second show kept the first indicator";
    HideActivityIndicator();
    EXPECT_FALSE(IsActivityIndicatorShown());
    // Hiding with nothing shown is allowed.
    HideActivityIndicator();
}

TEST(SplashScreenTest, BundleInfoFileFallsBackToDefaults)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("splash-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        LogCapture capture;
        PlatformValueRef info = LoadBundleInfo(folder.string());
        EXPECT_EQ(info->size(), 0u);
        // A missing file gives an empty dictionary, not null, and one log entry.
        EXPECT_EQ(capture.s_Entries.size(), 1u);
    }
    for (const char* text : {"{not json", "[1, 2]", ""})
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before it is loaded.
        std::ofstream(folder / "Info.json") << text;
        LogCapture capture;
        EXPECT_EQ(LoadBundleInfo(folder.string())->size(), 0u) << text;
        EXPECT_EQ(capture.s_Entries.size(), 1u) << text;
    }
    std::ofstream(folder / "Info.json") << R"({"UIDeclaredOrientations": ["UIInterfaceOrientationLandscapeLeft"]})";
    SetBundleInfo(LoadBundleInfo(folder.string()));
    // A missing launch image leaves the splash empty, without an error.
    {
        LogCapture capture;
        CreateSplashScreen({false, false, 320, 1}, folder.string(), 4);
        // Fatal on failure, because the following checks go through the instance.
        ASSERT_TRUE(SplashScreen::Instance());
        EXPECT_EQ(SplashScreen::Instance()->imageName(), "LaunchImage");
        EXPECT_FALSE(SplashScreen::Instance()->hasImage());
        EXPECT_TRUE(capture.s_Entries.empty());
    }
    std::ofstream(folder / "LaunchImage.png") << "png";
    CreateSplashScreen({false, false, 320, 1}, folder.string(), 4);
    // The file holds three letters and no picture, so this tells that it was found, not that it
    // can be decoded. The second create took the place of the first splash without a hide in
    // between.
    EXPECT_TRUE(SplashScreen::Instance()->hasImage());
    EXPECT_EQ(SplashScreen::Instance()->splashImageOrient(), 4);
    HideSplashScreen();
    EXPECT_FALSE(IsSplashScreenShown());
    SetBundleInfo(nullptr);
    std::filesystem::remove_all(folder);
}
} // namespace
