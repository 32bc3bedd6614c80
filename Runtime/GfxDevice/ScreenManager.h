#pragma once

#include <vector>

class Texture;

// The engine's screen manager: screen size, full-screen state, orientation and the orientations
// allowed for auto-rotation, cursor state, requested resolution changes and the texture that
// draws a lower-resolution frame to the screen. A platform subclass answers for its screen;
// the engine keeps one global instance. Main thread only.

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

// Bits of the auto-rotation mask.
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
    ScreenManager() = default;
    // Deletes the blit texture when it is still alive.
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Records the request (-1 stands for "none" in each value); ApplyRequestedChanges hands
    // it to SetResolutionImmediate.
    virtual void RequestResolution(int width, int height, bool fullscreen, int refreshRate);
    // Once per frame: a requested size (both sides given) is applied with its full-screen state
    // and refresh rate, else a full-screen request alone; true when there was one.
    virtual bool ApplyRequestedChanges();
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate);
    // The resolutions the screen offers: none here.
    virtual std::vector<ScreenResolution> GetResolutions() const { return {}; }
    virtual ScreenResolution GetCurrentResolution() const { return {GetWidth(), GetHeight(), 0}; }
    // The cursor is always shown and never locked; the setters change nothing.
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    // Stores the flag, then shows or hides the cursor again as it is set.
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullScreen() const { return m_IsFullscreen; }
    virtual bool IsStereoscopic() const { return false; }
    virtual void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_Orientation; }
    virtual void SetScreenOrientation(int orientation) { m_Orientation = orientation; }
    // Each side rounded to the nearest pixel; a side that is NaN, infinite, negative or beyond
    // the integers becomes 0.
    virtual void SetSizeFromFloats(float width, float height);
    // Sets or clears the mask bits, then lets the app shell re-check the allowed orientations.
    virtual void SetAutorotation(int mask, bool enabled);

    // A full-screen change to make at the next ApplyRequestedChanges.
    void SetFullscreenRequest(bool fullscreen) { m_RequestedFullscreen = fullscreen ? 1 : 0; }
    // Forbidding the lock also unlocks the cursor.
    void SetAllowCursorLock(bool allow);
    // The texture a lower-resolution frame is drawn with, made on first use by the texture
    // module's factory; null while no factory is installed.
    Texture* GetLowerResBlitTexture();
    // Bits 1, 2, 8 and 4 from the player settings' allowed orientations 0 to 3 (portrait,
    // upside down, landscape right, landscape left); nothing without player settings.
    void InitAutorotationFromPlayerSettings();
    // Settings 0, 1, 2, 3 request orientations 1, 2, 4, 3; other settings change nothing.
    void SetDefaultOrientation(int setting);

    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    // -1 when none, else 0 or 1.
    int GetRequestedFullscreen() const { return m_RequestedFullscreen; }
    int GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }
    bool GetShowCursorFlag() const { return m_ShowCursorFlag; }
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    int GetAutorotationMask() const { return m_AutorotationMask; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }

protected:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullscreen = -1;
    int m_RequestedRefreshRate = -1;
    bool m_ShowCursorFlag = true;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_IsFullscreen = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_AutorotationMask = 0;
    int m_Orientation = kPortrait;
    int m_RequestedOrientation = 0;
    // Held with its instance ID: the object may be deleted by the object system first (at
    // shutdown), and then a new one is made on the next use.
    Texture* m_BlitTexture = nullptr;
    int m_BlitTextureInstanceID = 0;
};

// The platform's subclass is made by the factory it installs; without one the base serves.
typedef ScreenManager* (*ScreenManagerFactory)();
void SetScreenManagerFactory(ScreenManagerFactory factory);
typedef void (*OrientationsChangedCallback)();
// The app shell's re-check of the allowed orientations, run after every auto-rotation change.
void SetOrientationsChangedCallback(OrientationsChangedCallback callback);
// The texture module's maker of blit textures: a new texture with an instance ID (handed back
// through the out argument).
typedef Texture* (*LowerResBlitTextureFactory)(int& outInstanceID);
void SetLowerResBlitTextureFactory(LowerResBlitTextureFactory factory);
LowerResBlitTextureFactory GetLowerResBlitTextureFactory();

void InitScreenManager();
void ReleaseScreenManager();
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerUnchecked();
