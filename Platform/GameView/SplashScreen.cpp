/*
 * Picks the launch image's name, checks that its file exists, and keeps the state of the splash
 * screen and the activity indicator. SetBundleInfo has to come before CreateSplashScreen, which
 * reads the declared orientations once and stores them with the device facts and the data folder.
 * Each updateOrientation then builds the name from these stored values. The indicator has its own
 * flag and style and does not depend on the splash screen's lifetime.
 */
#include "GameView/SplashScreen.h"

#include "Application/PlatformValueJSON.h"
#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/PlayerSettings.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
PlatformValueRef gBundleInfo;
std::string gDataFolder;
// Owned here: CreateSplashScreen makes it, HideSplashScreen deletes it, and null means that none
// is shown.
SplashScreen* gSplash = nullptr;
LaunchScreenFacts gFacts;
DeclaredOrientations gOrientations;
bool gIndicatorShown = false;
int gIndicatorStyle = -1;
} // namespace

PlatformValueRef LoadBundleInfo(const std::string& dataFolder)
{
    const std::string path = dataFolder + "/Info.json";
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        ErrorStringMsg("The bundle's information file %s is missing; the defaults apply", path.c_str());
        return PlatformValue::Dictionary();
    }
    std::stringstream text;
    text << in.rdbuf();
    PlatformValueRef info;
    std::string error;
    // Valid JSON of another kind, such as a list, is refused too. It leaves the error text empty,
    // which is why the message below has its own words for that case.
    if (!ParsePlatformValueJSON(text.str(), info, error) || !info || !info->Is(PlatformValue::kDictionary))
    {
        ErrorStringMsg("The bundle's information file %s cannot be read (%s); the defaults apply", path.c_str(),
                       error.empty() ? "not a dictionary" : error.c_str());
        return PlatformValue::Dictionary();
    }
    return info;
}

void SetBundleInfo(PlatformValueRef info)
{
    gBundleInfo = std::move(info);
}

const PlatformValueRef& GetBundleInfo()
{
    // Filled on first use, so callers can read keys without a null check. The reference is to the
    // global itself and shows whatever a later SetBundleInfo stores.
    if (!gBundleInfo)
        gBundleInfo = PlatformValue::Dictionary();
    return gBundleInfo;
}

DeclaredOrientations ReadDeclaredOrientations(const PlatformValueRef& info)
{
    // The index is the interface orientation: landscape right is 3 and landscape left is 4. Slot 0
    // is null and must not be compared with a string, so the loop starts at 1.
    static const char* const kNames[5] = {nullptr, "UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown",
                                          "UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"};
    DeclaredOrientations out;
    PlatformValueRef list = info ? info->Get("UIDeclaredOrientations") : nullptr;
    // Without a list no orientation is allowed, and a pad then gets the "-Landscape" image.
    if (!list || !list->Is(PlatformValue::kArray))
        return out;
    for (const PlatformValueRef& e : list->elements())
        for (int o = 1; o <= 4; ++o)
            if (e && e->Is(PlatformValue::kString) && e->text() == kNames[o])
                out.allowed[o] = true;
    return out;
}

int DeclaredOrientationMask(const DeclaredOrientations& o)
{
    // The bit is 1 shifted by the orientation: portrait and orientation 4 together give 2 + 16 =
    // 18.
    return (o.allowed[1] ? 2 : 0) | (o.allowed[2] ? 4 : 0) | (o.allowed[3] ? 8 : 0) | (o.allowed[4] ? 16 : 0);
}

std::string LaunchImageName(const LaunchScreenFacts& facts, const DeclaredOrientations& o, int orientation)
{
    // The order of the suffixes is part of the file name: a pad with system 7, scale 2 and
    // portrait gives "LaunchImage-700-Portrait@2x~ipad".
    std::string name = "LaunchImage";
    if (facts.systemAtLeast7)
        name += "-700";
    if (facts.pad)
    {
        const bool portraitAllowed = o.allowed[1] || o.allowed[2];
        const bool landscapeAllowed = o.allowed[3] || o.allowed[4];
        const bool heldLandscape = orientation == 3 || orientation == 4;
        // The way the device is held matters just when both kinds are allowed. A portrait-only
        // bundle held in landscape still gets "-Portrait".
        name += portraitAllowed && (!heldLandscape || !landscapeAllowed) ? "-Portrait" : "-Landscape";
    }
    else if (facts.screenHeight == 568)
        name += "-568h";
    if (facts.screenScale > 1.0f)
        name += "@2x";
    if (facts.pad)
        name += "~ipad";
    return name;
}

SplashScreen* SplashScreen::Instance()
{
    return gSplash;
}

void SplashScreen::updateOrientation(int orientation)
{
    m_ImageName = LaunchImageName(gFacts, gOrientations, orientation);
    unloadImage();
    const std::string path = gDataFolder + "/" + m_ImageName + ".png";
    // Opening the file is the whole check: the temporary stream closes at once and no pixels are
    // read.
    m_HasImage = bool(std::ifstream(path, std::ios::binary));
    m_Orient = orientation;
    // A missing image leaves the splash screen empty, without an error.
    std::printf("Splash screen: %s%s\n", m_ImageName.c_str(), m_HasImage ? "" : " (no such image: empty)");
}

void SplashScreen::unloadImage()
{
    m_HasImage = false;
}

void CreateSplashScreen(const LaunchScreenFacts& facts, const std::string& dataFolder, int orientation)
{
    // Deletes a splash screen that is still up, which would otherwise leak when gSplash is
    // overwritten.
    HideSplashScreen();
    gFacts = facts;
    gDataFolder = dataFolder;
    // Read once: a later SetBundleInfo does not affect a splash screen already shown.
    gOrientations = ReadDeclaredOrientations(GetBundleInfo());
    gSplash = new SplashScreen();
    gSplash->updateOrientation(orientation);
}

void HideSplashScreen()
{
    if (!gSplash)
        return;
    gSplash->unloadImage();
    delete gSplash;
    gSplash = nullptr;
}

bool IsSplashScreenShown()
{
    return gSplash != nullptr;
}

void ShowActivityIndicator(int style)
{
    // A second call keeps the first style: style 1 followed by style 2 stays at 1 until the
    // indicator is hidden.
    if (gIndicatorShown || style < 0)
        return;
    gIndicatorShown = true;
    gIndicatorStyle = style;
    std::printf("Activity indicator: shown (style %d)\n", style);
}

void HideActivityIndicator()
{
    if (!gIndicatorShown)
        return;
    gIndicatorShown = false;
    gIndicatorStyle = -1;
    std::printf("Activity indicator: hidden\n");
}

bool IsActivityIndicatorShown()
{
    return gIndicatorShown;
}

int GetActivityIndicatorStyleShown()
{
    return gIndicatorStyle;
}

void StartActivityIndicator()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the style is -1, which shows nothing.
    ShowActivityIndicator(settings ? settings->iosShowActivityIndicatorOnLoading : -1);
}

void StopActivityIndicator()
{
    HideActivityIndicator();
}
