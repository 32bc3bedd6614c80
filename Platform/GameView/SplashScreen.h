#pragma once

#include "Application/PlatformValue.h"

#include <string>

// The splash screen shown from launch until the game's first frame: the launch image for the
// orientation the device is held in, chosen by the orientations the bundle's information file
// declares; and the activity indicator, shown over it while loading and by scripts later. There
// is no image drawing here: the chosen image is looked up in the data folder, and its name (or
// its absence) is logged. Main thread only.

// The bundle's information file, "Info.json" in the data folder (the data builder writes it):
// a JSON dictionary of the platform's keys. Missing or malformed: one error, then an empty
// dictionary.
PlatformValueRef LoadBundleInfo(const std::string& dataFolder);
// The information the splash screen reads (null until set: an empty dictionary).
void SetBundleInfo(PlatformValueRef info);
const PlatformValueRef& GetBundleInfo();

// The interface orientations the information file lists under
// "UIDeclaredOrientations": 1 portrait, 2 upside down, 3 and 4 the landscapes.
struct DeclaredOrientations
{
    bool allowed[5] = {}; // by interface orientation; [0] unused
};
DeclaredOrientations ReadDeclaredOrientations(const PlatformValueRef& info);
// As a platform mask: portrait 2, upside down 4, orientation 3 -> 8, orientation 4 -> 16.
int DeclaredOrientationMask(const DeclaredOrientations& orientations);

struct LaunchScreenFacts
{
    bool pad = false;          // the device is not a phone
    bool systemAtLeast7 = false;
    float screenHeight = 0;    // main screen bounds, points
    float screenScale = 1;
};
// "LaunchImage%s%s%s%s" for the engine orientation the image is shown in.
std::string LaunchImageName(const LaunchScreenFacts& facts, const DeclaredOrientations& orientations, int orientation);

class SplashScreen
{
public:
    static SplashScreen* Instance();
    // Loads the image for the orientation: "<name>.png" of the data folder, none when missing.
    void updateOrientation(int orientation);
    void unloadImage();

    int splashImageOrient() const { return m_Orient; }
    const std::string& imageName() const { return m_ImageName; }
    bool hasImage() const { return m_HasImage; }

private:
    int m_Orient = 0;
    std::string m_ImageName;
    bool m_HasImage = false;
};

// Shows the splash screen (facts and data folder of the app shell) in the given orientation.
void CreateSplashScreen(const LaunchScreenFacts& facts, const std::string& dataFolder, int orientation);
void HideSplashScreen();
bool IsSplashScreenShown();

// At most one indicator; a negative style shows none.
void ShowActivityIndicator(int style);
void HideActivityIndicator();
bool IsActivityIndicatorShown();
int GetActivityIndicatorStyleShown(); // -1 when none
// Over the game view with the player setting "iosShowActivityIndicatorOnLoading" as style.
void StartActivityIndicator();
void StopActivityIndicator();
