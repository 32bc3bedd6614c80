/*
 * Holds the engine's single screen manager and the base behaviour that platform subclasses build
 * on. Resolution and full-screen changes are recorded first and carried out later by
 * ApplyRequestedChanges, with -1 marking an empty request. Factories and a callback installed
 * through file-wide pointers supply the platform's manager, the blit texture and the reaction to
 * orientation changes. InitScreenManager must run before GetScreenManager, which dereferences the
 * pointer unchecked.
 */
#include "GfxDevice/ScreenManager.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryLabels.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/PlayerSettings.h"

#include <climits>
#include <cmath>

namespace
{
ScreenManager* gScreenManager = nullptr;
ScreenManagerFactory gFactory = nullptr;
OrientationsChangedCallback gOrientationsChanged = nullptr;
LowerResBlitTextureFactory gBlitTextureFactory = nullptr;

// Rounds to the nearest pixel; what cannot become a size is 0.
int PixelSizeFromFloat(float value)
{
    // Adding a half and truncating rounds to nearest: 1079.5 becomes 1080. The sum is made in
    // double, which holds INT_MAX exactly. The negated comparison also catches NaN, for which
    // every ordered comparison is false, and the range test must come before the cast because
    // converting an out-of-range value to int is undefined.
    const double rounded = double(value) + 0.5;
    if (!(rounded >= 0.0) || rounded >= double(INT_MAX))
        return 0;
    return int(rounded);
}
} // namespace

ScreenManager::~ScreenManager()
{
    // The object system may have deleted the texture already, so the ID is looked up rather than
    // trusting the pointer.
    if (m_BlitTexture && FindObjectByInstanceID(m_BlitTextureInstanceID))
        DeleteObjectByInstanceID(m_BlitTextureInstanceID);
}

void ScreenManager::RequestResolution(int width, int height, bool fullscreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen ? 1 : 0;
    m_RequestedRefreshRate = refreshRate;
}

bool ScreenManager::ApplyRequestedChanges()
{
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1)
    {
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedFullscreen == 1, m_RequestedRefreshRate);
        // Cleared after the call, so the request getters still answer during the change, and a
        // request recorded from inside it is dropped. The result of SetResolutionImmediate is
        // ignored: the request is used up either way.
        m_RequestedWidth = m_RequestedHeight = m_RequestedFullscreen = m_RequestedRefreshRate = -1;
        return true;
    }
    if (m_RequestedFullscreen != -1)
    {
        const bool fullscreen = m_RequestedFullscreen == 1;
        // A request for the state the screen already has changes nothing, yet it is consumed and
        // reported as true.
        if (fullscreen != IsFullScreen())
            SetResolutionImmediate(GetWidth(), GetHeight(), fullscreen, 0);
        m_RequestedFullscreen = -1;
        return true;
    }
    return false;
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int)
{
    return false;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // Setting the cursor to its own present state looks idle, but it lets a subclass's
    // SetShowCursor act on the new flag.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetSizeFromFloats(float width, float height)
{
    m_Width = PixelSizeFromFloat(width);
    m_Height = PixelSizeFromFloat(height);
}

void ScreenManager::SetAutorotation(int mask, bool enabled)
{
    if (enabled)
        m_AutorotationMask |= mask;
    else
        m_AutorotationMask &= ~mask;
    // Called after the mask is updated, so the callback sees the new value; it runs even when no
    // bit changed.
    if (gOrientationsChanged)
        gOrientationsChanged();
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

Texture* ScreenManager::GetLowerResBlitTexture()
{
    // A stale pointer is dropped first, which lets the factory below make a replacement and store
    // its new ID.
    if (m_BlitTexture && !FindObjectByInstanceID(m_BlitTextureInstanceID))
        m_BlitTexture = nullptr;
    if (!m_BlitTexture && gBlitTextureFactory)
        m_BlitTexture = gBlitTextureFactory(m_BlitTextureInstanceID);
    return m_BlitTexture;
}

void ScreenManager::InitAutorotationFromPlayerSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (!settings)
        return;
    static const int kBits[4] = {kAutorotateToPortrait, kAutorotateToPortraitUpsideDown, kAutorotateToLandscapeRight, kAutorotateToLandscapeLeft};
    for (int orientation = 0; orientation < 4; ++orientation)
        SetAutorotation(kBits[orientation], settings->IsAutorotationAllowed(orientation));
}

void ScreenManager::SetDefaultOrientation(int setting)
{
    static const int kOrientations[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    if (setting >= 0 && setting < 4)
        SetRequestedOrientation(kOrientations[setting]);
}

void SetScreenManagerFactory(ScreenManagerFactory factory) { gFactory = factory; }
void SetOrientationsChangedCallback(OrientationsChangedCallback callback) { gOrientationsChanged = callback; }
void SetLowerResBlitTextureFactory(LowerResBlitTextureFactory factory) { gBlitTextureFactory = factory; }
LowerResBlitTextureFactory GetLowerResBlitTextureFactory() { return gBlitTextureFactory; }

void InitScreenManager()
{
    // The previous manager is destroyed before the next is made, so a repeated call doesn't leak
    // it and two never exist together.
    ReleaseScreenManager();
    gScreenManager = gFactory ? gFactory() : ORBEL_NEW(ScreenManager, kMemManager)();
}

void ReleaseScreenManager()
{
    // A manager from an installed factory is deleted here too, under the same label as the default
    // one, so the factory hands over ownership.
    ORBEL_DELETE(gScreenManager, kMemManager);
    gScreenManager = nullptr;
}

ScreenManager& GetScreenManager() { return *gScreenManager; }
ScreenManager* GetScreenManagerUnchecked() { return gScreenManager; }
