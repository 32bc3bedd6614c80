#pragma once

#include <vector>

// Windows, views and screens as plain objects: sizes in points, a scale from points to pixels.
struct PlatformView
{
    int width = 0;          // points
    int height = 0;
    float contentScale = 1.0f;
    int autoresizingMask = 0;
    int PixelWidth() const { return int(width * contentScale); }
    int PixelHeight() const { return int(height * contentScale); }
};

struct PlatformWindow
{
    PlatformView* rootView = nullptr;
    std::vector<PlatformView*> subviews;
    bool keyAndVisible = false;
};

struct PlatformScreen
{
    int width = 0;          // points
    int height = 0;
    float scale = 1.0f;
    bool isMain = false;
    int displayIndex = 0;   // the window system's display (0 headless)
};

// The main screen: the player's screen, the window's size in a window and headless alike,
// 960 x 640 points at scale 1. External screens: the other SDL displays in a window, none
// headless.
std::vector<PlatformScreen> QueryScreens(bool window);

// Screens connecting and disconnecting while the player runs: the scripted input's screen lines
// headless, the window system's displays in a window. The app shell's display manager listens
// (main thread); without a listener the news is dropped.
class ScreenConnectionObserver
{
public:
    virtual void ScreenDidConnect(const PlatformScreen& screen) = 0;
    // The screen of that window-system display, or the newest external screen for -1.
    virtual void ScreenDidDisconnect(int displayIndex) = 0;

protected:
    ~ScreenConnectionObserver() = default;
};
void SetScreenConnectionObserver(ScreenConnectionObserver* observer);
void PostScreenDidConnect(const PlatformScreen& screen);
void PostScreenDidDisconnect(int displayIndex);
