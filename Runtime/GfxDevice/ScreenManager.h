#pragma once

#include <vector>

// The engine's screen manager: screen size, resolution and orientation requests, the
// orientations enabled for auto-rotation and the sleep timeout. A platform subclass answers
// for its screen; the engine keeps one global instance. Main thread only.

// Engine orientations: 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape right,
// 5 auto-rotation (a request only).
enum ScreenOrientation
{
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5
};

// Bits of the enabled-orientations mask.
enum
{
    kAutorotateToPortrait = 1,
    kAutorotateToPortraitUpsideDown = 2,
    kAutorotateToLandscapeLeft = 4,
    kAutorotateToLandscapeRight = 8
};

struct ScreenResolution
{
    int width;
    int height;
    int refreshRate;
};

class ScreenManager
{
public:
    virtual ~ScreenManager() = default;

    // Records the request; ApplyPendingResolution hands it to SetResolutionImmediate.
    virtual void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate);
    virtual ScreenResolution GetCurrentResolution() const { return {0, 0, 0}; }
    // The resolutions the screen offers: none here.
    virtual std::vector<ScreenResolution> GetResolutions() const { return {}; }
    // The cursor is always shown and never locked; the setters change nothing.
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    virtual int GetWidth() const { return 0; }
    virtual int GetHeight() const { return 0; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullScreen() const { return m_IsFullscreen; }
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_RequestedOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_RequestedOrientation = orientation; }

    // True when a pending request was applied.
    bool ApplyPendingResolution();
    bool HasPendingResolution() const { return m_PendingResolution; }
    // A full-screen change to make: -1 when none, else 0 or 1.
    void SetFullscreenRequest(bool fullScreen) { m_RequestedFullscreen = fullScreen ? 1 : 0; }
    int GetFullscreenRequest() const { return m_RequestedFullscreen; }

    // Sets or clears mask bits, then lets the platform re-evaluate the shown orientation.
    void SetIsOrientationEnabled(int mask, bool enabled);
    int GetEnabledOrientations() const { return m_EnabledOrientations; }
    void EnableOrientationsFromPlayerSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft);
    // Settings 0, 1, 2, 3 request orientations 1, 2, 4, 3; other values request nothing.
    void RequestOrientationFromSetting(int setting);
    int GetRequestedOrientation() const { return m_RequestedOrientation; }

protected:
    int m_RequestedOrientation = 0;
    int m_EnabledOrientations = 0;
    bool m_PendingResolution = false;
    int m_PendingWidth = 0;
    int m_PendingHeight = 0;
    bool m_PendingFullScreen = false;
    int m_PendingRefreshRate = 0;
    int m_RequestedFullscreen = -1;
    bool m_IsFullscreen = false;
};

// The platform's subclass is made by the factory it installs; without one the base serves.
typedef ScreenManager* (*ScreenManagerFactory)();
void SetScreenManagerFactory(ScreenManagerFactory factory);
typedef void (*OrientationsChangedCallback)();
// Called whenever an orientation is enabled or disabled.
void SetOrientationsChangedCallback(OrientationsChangedCallback callback);

void InitScreenManager();
void ReleaseScreenManager();
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();
